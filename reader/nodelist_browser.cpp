/*
 * A page-at-a-time browser over a nodelist lookup, where typing builds a search text that moves
 * the lookup to the match. The window is filled with entries around the match, and the arrow and
 * page keys move a cursor or scroll the page. page_ holds the shown entries and cursor_ is the
 * selected row. at_ is the row whose entry the lookup currently stands on, so every scroll first
 * walks the lookup to the page's edge through standOn. browseNodelist opens the browser from the
 * settings, seeds the search, runs it and copies out the chosen address and name.
 */
#include "reader/nodelist_browser.h"

#include <algorithm>
#include <cstdio>

#include "base/colour_table.h"
#include "config/keywords.h"
#include "config/language.h"
#include "config/settings.h"
#include "ui/event.h"
#include "ui/frame.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace vt {

namespace {

// Rows of the window that are not entries: the top and bottom borders and
// the two detail rows.
constexpr int kRowsBesideEntries = 4;

// With details there are three columns of 25, 24 and 24 cells, otherwise two of 45 and 30. The
// widest row is 77 characters, so the buffer never truncates.
std::string rowText(const NodelistEntry& e) {
  char text[128];
  const std::string address = formatAddress4D(e.address);
  if (e.hasDetails) {
    std::snprintf(text, sizeof text, " %-25.25s %-24.24s %-24.24s ", e.sysopName.c_str(),
                  address.c_str(), e.systemName.c_str());
  } else {
    std::snprintf(text, sizeof text, " %-45.45s %-30.30s ", e.sysopName.c_str(), address.c_str());
  }
  return text;
}

// A detail row: the left text from the left edge, the right text against the
// right edge; the left one gives way where both would meet.
void putDetail(TCanvas& canvas, int y, int width, const std::string& left, const std::string& right,
               uint8_t attribute) {
  // Example with width 80: inner is 78, and a 9-character right text gives rightX 69, ending at
  // column 77. leftRoom is 66, so the left text, starting at column 2, stops two cells before it.
  const int inner = width - 2;
  canvas.fill(1, y, inner, ' ', attribute);
  const int rightLength = std::min(static_cast<int>(right.size()), inner - 2);
  const int rightX = 1 + inner - 1 - rightLength;
  const int leftRoom = std::max(0, rightX - 3);
  canvas.putStr(2, y, std::string_view(left).substr(0, static_cast<size_t>(leftRoom)), attribute);
  if (rightLength > 0) {
    canvas.putStr(rightX, y, std::string_view(right).substr(0, static_cast<size_t>(rightLength)),
                  attribute);
  }
}

NodelistFiles configuredFiles() {
  const Settings& s = settings();
  NodelistFiles files;
  // Both user-list keywords map to one kind, and any unknown keyword gives None, which
  // openNodelistBrowser turns into a message.
  switch (s.nodelistKind) {
    case word::kCompiled:
      files.kind = NodelistFiles::Kind::Compiled;
      break;
    case word::kFidoUserList:
    case word::kFidoUser:
      files.kind = NodelistFiles::Kind::UserList;
      break;
    case word::kVersion7:
      files.kind = NodelistFiles::Kind::Version7;
      break;
    default:
      files.kind = NodelistFiles::Kind::None;
      break;
  }
  files.path = s.nodelistPath;
  files.dataName = s.nodelistDataName;
  files.indexName = s.nodelistIndexName;
  if (!s.akaList.empty()) {
    // The first AKA serves as the main address, with its domain dropped.
    files.mainAddress = s.akaList.front();
    files.mainAddress.domain.clear();
  }
  files.nodeTypeNames = s.nodeTypeNames;
  files.nodeFlagNames = s.nodeFlagNames;
  return files;
}

}  // namespace

NodelistBrowser::NodelistBrowser(const TRect& bounds, std::unique_ptr<NodelistLookup> lookup)
    : TSavedView(bounds), lookup_(std::move(lookup)) {}

NodelistBrowser::~NodelistBrowser() = default;

void NodelistBrowser::setSearchText(std::string_view text) {
  search_ = std::string(text.substr(0, kMaxSearchText));
}

size_t NodelistBrowser::pageRows() const {
  // At least one row, even when the window is too short for any entry.
  return static_cast<size_t>(std::max(1, height - kRowsBesideEntries));
}

FidoAddress NodelistBrowser::selectedAddress() const {
  // An empty page leaves the cursor past the end, so a default address or an empty name comes
  // back.
  return cursor_ < page_.size() ? page_[cursor_].address : FidoAddress();
}

std::string NodelistBrowser::selectedName() const {
  return cursor_ < page_.size() ? page_[cursor_].sysopName : std::string();
}

int NodelistBrowser::run() {
  // The lookup may have failed to open even though a kind was configured.
  if (unavailable()) {
    messageBox(languageText(Text::NoNodelistForLookup));
    return cmCancel;
  }
  // No cursor while the browser is up; the one of the screen below after.
  struct CursorKept {
    SavedCursor saved;
    CursorKept() {
      saveCursor(saved);
      setCursorShape(0);
    }
    ~CursorKept() { restoreCursor(saved); }
  } cursor;
  locate();
  drawView();
  while (true) {
    TEvent event;
    // The modal flag is set only while waiting for the event.
    setModalFlag(true);
    getEvent(event, kDialogContext);
    setModalFlag(false);
    // Non-key events other than cmCancel are ignored, and any nonzero result from handleKey ends
    // the loop.
    if (event.kind == evCommand && event.code == cmCancel) return cmCancel;
    if (event.kind != evKey) continue;
    if (const int result = handleKey(static_cast<KeyCode>(event.code)); result != 0) return result;
    drawView();
  }
}

int NodelistBrowser::handleKey(KeyCode key) {
  switch (key) {
    case kbEsc:
      return cmCancel;
    case kbEnter:
    case kbCtrlEnter:
    case kbF10:
      // Nothing to choose in an empty list.
      return page_.empty() ? cmCancel : cmOK;
    case kbBackspace:
      if (!search_.empty()) {
        search_.pop_back();
        locate();
      }
      return 0;
    case kbHome:
    case kbCtrlPgUp:
      home();
      return 0;
    case kbEnd:
    case kbCtrlPgDn:
      end();
      return 0;
    case kbDown:
      lineDown();
      return 0;
    case kbUp:
      lineUp();
      return 0;
    case kbPgDn:
      pageDown();
      return 0;
    case kbPgUp:
      pageUp();
      return 0;
    default:
      break;
  }
  // Only the low byte is looked at. A printable byte (0x20 and above but not 0x7F) is appended
  // while the text is shorter than kMaxSearchText, and every change to the text locates again.
  const auto c = static_cast<unsigned char>(key & 0xFF);
  if (c >= 0x20 && c != 0x7F && search_.size() < kMaxSearchText) {
    search_.push_back(static_cast<char>(c));
    locate();
  }
  return 0;
}

// ---- the page ----

bool NodelistBrowser::standOn(size_t row) {
  // Moves the lookup one step at a time until it stands on `row`, keeping at_ in step. It fails on
  // an empty page or when the lookup cannot move, and at_ then holds how far it got.
  if (at_ >= page_.size()) return false;
  while (at_ < row) {
    if (!lookup_->next()) return false;
    ++at_;
  }
  while (at_ > row) {
    if (!lookup_->previous()) return false;
    --at_;
  }
  return true;
}

void NodelistBrowser::fillPage() {
  const size_t rows = pageRows();
  page_.clear();
  // The lookup's current entry becomes row 0, and the entries after it are read until the page is
  // full or the list ends.
  page_.push_back(lookup_->entry());
  at_ = 0;
  while (page_.size() < rows && lookup_->next()) {
    page_.push_back(lookup_->entry());
    ++at_;
  }
  // No blank rows at the bottom while entries lie above the page.
  if (page_.size() < rows && standOn(0)) {
    while (page_.size() < rows && lookup_->previous()) {
      page_.insert(page_.begin(), lookup_->entry());
      // Prepending shifts rows down, so cursor_ grows with them to stay on the same entry. at_
      // stays 0 because the lookup stands on the new first row.
      ++cursor_;
    }
  }
}

void NodelistBrowser::locate() {
  // With no match the page is left empty with the cursor at 0.
  page_.clear();
  at_ = cursor_ = 0;
  if (!lookup_->locate(search_)) return;
  // Half a page of the entries before the match stands above it.
  size_t before = 0;
  while (before < pageRows() / 2 && lookup_->previous()) ++before;
  // Example with 10 page rows: up to 5 entries are stepped back over, so the match lands on row 5
  // and the cursor with it.
  cursor_ = before;
  fillPage();
}

void NodelistBrowser::home() {
  if (!lookup_->first()) return;
  cursor_ = 0;
  fillPage();
}

void NodelistBrowser::end() {
  if (!lookup_->last()) return;
  size_t before = 0;
  while (before + 1 < pageRows() && lookup_->previous()) ++before;
  cursor_ = 0;
  fillPage();
  cursor_ = page_.empty() ? 0 : page_.size() - 1;
}

size_t NodelistBrowser::scrollDown(size_t count) {
  // Scrolling reads past the last row, so the lookup is first walked there.
  if (page_.empty() || !standOn(page_.size() - 1)) return 0;
  size_t moved = 0;
  while (moved < count && lookup_->next()) {
    page_.push_back(lookup_->entry());
    // The page keeps its size by dropping the top row. The count returned is below `count` when
    // the list ends.
    if (page_.size() > pageRows()) page_.erase(page_.begin());
    at_ = page_.size() - 1;
    ++moved;
  }
  return moved;
}

size_t NodelistBrowser::scrollUp(size_t count) {
  if (page_.empty() || !standOn(0)) return 0;
  size_t moved = 0;
  while (moved < count && lookup_->previous()) {
    page_.insert(page_.begin(), lookup_->entry());
    if (page_.size() > pageRows()) page_.pop_back();
    at_ = 0;
    ++moved;
  }
  return moved;
}

void NodelistBrowser::lineDown() {
  if (cursor_ + 1 < page_.size()) {
    ++cursor_;
  } else {
    scrollDown(1);
  }
}

void NodelistBrowser::lineUp() {
  if (cursor_ > 0) {
    --cursor_;
  } else {
    scrollUp(1);
  }
}

// A page key moves the cursor a page of entries: the page scrolls as far as
// it can, the cursor goes the rest of the way.
void NodelistBrowser::pageDown() {
  // Example with 10 rows, cursor 3 and only 4 entries below the page: the page scrolls 4, rest is
  // 6, and the cursor goes to min(9, 9) = 9.
  const size_t rest = pageRows() - scrollDown(pageRows());
  if (!page_.empty()) cursor_ = std::min(cursor_ + rest, page_.size() - 1);
}

void NodelistBrowser::pageUp() {
  const size_t rest = pageRows() - scrollUp(pageRows());
  // The cursor stops at row 0 rather than going below it.
  cursor_ = cursor_ > rest ? cursor_ - rest : 0;
}

// ---- drawing ----

void NodelistBrowser::draw(TCanvas& canvas) {
  const uint8_t border = colour(Colour::ListBorder);
  canvas.fillRect(0, 0, width, height, ' ', colour(Colour::ListWindow));
  canvas.frame(0, 0, width, height, border, colour(Colour::ListFrameStyle));
  if (!search_.empty()) {
    const std::string title = " " + search_ + " ";
    // The search text is centred in the top border as a title, cut to the inner width.
    const int x = std::max(1, (width - static_cast<int>(title.size())) / 2);
    canvas.putStr(x, 0, std::string_view(title).substr(0, static_cast<size_t>(width - 2)), border);
  }
  for (size_t row = 0; row < pageRows(); ++row) drawRow(canvas, row);
  drawDetails(canvas);
}

void NodelistBrowser::drawRow(TCanvas& canvas, size_t row) {
  const int y = 1 + static_cast<int>(row);
  // Only a row holding an entry gets the selector colour. Rows past the page are blanked in the
  // window colour.
  const uint8_t attribute = row == cursor_ && row < page_.size() ? colour(Colour::ListSelector)
                                                                 : colour(Colour::ListWindow);
  canvas.fill(1, y, width - 2, ' ', attribute);
  if (row >= page_.size()) return;
  const std::string text = rowText(page_[row]);
  canvas.putStr(1, y, std::string_view(text).substr(0, static_cast<size_t>(std::max(0, width - 2))),
                attribute);
}

void NodelistBrowser::drawDetails(TCanvas& canvas) {
  const uint8_t attribute = colour(Colour::ListTitle);
  // The two detail rows sit just above the bottom border.
  const int y = height - 3;
  if (cursor_ >= page_.size()) {
    canvas.fill(1, y, width - 2, ' ', attribute);
    canvas.fill(1, y + 1, width - 2, ' ', attribute);
    return;
  }
  const NodelistEntry& e = page_[cursor_];
  putDetail(canvas, y, width, e.sysopName + ", " + e.systemName,
            std::string(languageText(Text::NodelistPhone)) + " " + e.phone, attribute);
  putDetail(canvas, y + 1, width, e.location, e.baudText + e.flagsText, attribute);
}

// ---- opening ----

std::unique_ptr<NodelistBrowser> openNodelistBrowser(const TRect& bounds) {
  const NodelistFiles files = configuredFiles();
  if (files.kind == NodelistFiles::Kind::None) {
    messageBox(languageText(Text::NoNodelistForLookup));
    return nullptr;
  }
  std::string problem;
  // The lookup is handed over even if it failed to open, since run then reports the missing
  // nodelist.
  return std::make_unique<NodelistBrowser>(bounds, openNodelistLookup(files, problem));
}

std::string nodeSearchText(std::string_view name, const FidoAddress& address) {
  // An address with both a zone and a net is searched as its 4D text; otherwise the name is
  // searched.
  if (address.zone != 0 && address.net != 0) return formatAddress4D(address);
  return std::string(name);
}

bool browseNodelist(const TRect& bounds, std::string_view searchText, NodelistEntry& chosen) {
  std::unique_ptr<NodelistBrowser> browser = openNodelistBrowser(bounds);
  if (!browser) return false;
  browser->setSearchText(searchText);
  if (browser->run() != cmOK) return false;
  // Only the address and the sysop name of `chosen` are set.
  chosen.address = browser->selectedAddress();
  chosen.sysopName = browser->selectedName();
  return true;
}

}  // namespace vt
