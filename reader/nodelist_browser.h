// The nodelist browser: a window over a nodelist look-up that opens at the
// best match for a search text, pages through the neighbouring entries,
// refines the search as the user types and gives back the chosen node.
//
//   if (auto browser = openNodelistBrowser(bounds)) {
//     browser->setSearchText("John Smith");
//     if (browser->run() == cmOK) use(browser->selectedAddress(), browser->selectedName());
//   }
//
// Every row is an entry; the two rows above the bottom border describe the
// entry under the cursor. Texts from the nodelist are drawn as glyphs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fido/address.h"
#include "nodelist/nodelist_entry.h"
#include "nodelist/nodelist_lookup.h"
#include "ui/key_codes.h"
#include "ui/view.h"

namespace vt {

class NodelistBrowser : public TSavedView {
 public:
  static constexpr size_t kMaxSearchText = 79;

  // Over the bounds, on an open look-up; a null look-up makes the browser
  // unavailable.
  NodelistBrowser(const TRect& bounds, std::unique_ptr<NodelistLookup> lookup);
  ~NodelistBrowser() override;

  void setSearchText(std::string_view text);
  const std::string& searchText() const { return search_; }
  bool unavailable() const { return lookup_ == nullptr; }

  // Locates the search text and lets the user choose: cmOK with an entry
  // chosen, cmCancel otherwise. An unavailable browser shows why and
  // answers cmCancel at once.
  int run();

  // The entry under the cursor (valid after run answered cmOK).
  FidoAddress selectedAddress() const;
  std::string selectedName() const;

  void draw(TCanvas& canvas) override;

 private:
  // Entries on the page: the window's height less the borders and the two
  // detail rows.
  size_t pageRows() const;
  // One key; cmOK or cmCancel when it ends the browser, 0 otherwise.
  int handleKey(KeyCode key);

  // Positions the page so that the located entry stands in its middle.
  void locate();
  void home();
  void end();
  void lineDown();
  void lineUp();
  void pageDown();
  void pageUp();
  // Scrolls by up to `count` entries; answers how many it scrolled.
  size_t scrollDown(size_t count);
  size_t scrollUp(size_t count);
  // Fills the page from the look-up's position on; then, while the page has
  // room and entries lie before it, from before it.
  void fillPage();
  // Moves the look-up to the entry of a page row; false when a step fails.
  bool standOn(size_t row);

  void drawRow(TCanvas& canvas, size_t row);
  void drawDetails(TCanvas& canvas);

  std::unique_ptr<NodelistLookup> lookup_;
  std::string search_;
  std::vector<NodelistEntry> page_;
  size_t cursor_ = 0;
  // The page row the look-up stands on; page_.size() when none.
  size_t at_ = 0;
};

// The browser for the configured nodelist over the bounds. For a kind that
// has no look-up (none, or FrontDoor) no browser is made: message 173 is
// shown and the answer is null. A look-up whose files are missing or broken
// gives an unavailable browser.
std::unique_ptr<NodelistBrowser> openNodelistBrowser(const TRect& bounds);

// What the node information of a message searches for: the address when it
// is a full one, else the name.
std::string nodeSearchText(std::string_view name, const FidoAddress& address);

// Runs the configured browser over the bounds on the search text; true with
// the chosen entry (its address and sysop name) when the user chose one.
bool browseNodelist(const TRect& bounds, std::string_view searchText, NodelistEntry& chosen);

}  // namespace vt
