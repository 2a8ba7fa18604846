/*
 * Runs the full-screen search editor: a list of the process-wide search groups above a summary of
 * the current options. SearchScreen is a dialog holding a SearchGroupList and its scroll bar.
 * While the list has focus, keys go first to listKey, which edits, adds and removes groups or
 * opens the options dialog, quick search or the saved sets. Each group edit goes through
 * editGroup, which drops a group left empty. F10 and Ctrl+Enter end the screen with cmListPick,
 * which editSearch turns into true only while at least one group remains. groupRowText joins a
 * group's entries into one list row.
 */
#include "search/search_screen.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "base/colour_table.h"
#include "config/area_list.h"
#include "config/language.h"
#include "search/quick_search.h"
#include "search/saved_search_sets.h"
#include "search/search_entry_dialog.h"
#include "search/search_options_dialog.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/help_request.h"
#include "ui/key_codes.h"
#include "ui/list_viewer.h"
#include "ui/screen.h"
#include "ui/scroll_bar.h"

namespace vt {
namespace {

constexpr KeyCode kbCtrlO = 0x180F;
constexpr KeyCode kbCtrlS = 0x1F13;
constexpr KeyCode kbAltF2 = 0x6900;
constexpr KeyCode kbAltF3 = 0x6A00;
constexpr int kHelpTopic = 1005;
constexpr uint16_t kOptionPair = 0x1410;
constexpr int kLeftColumn = 2;
constexpr int kRightColumn = 37;
constexpr int kListTextColumn = 3;
// A following entry must end this many cells before the row's end.
constexpr int kFollowingEntryMargin = 22;
constexpr int kTextMargin = 10;
const std::string kMore = "& ...";

// Rows counted from the screen's bottom edge.
int optionsRow() {
  // On a 25-row screen the options fill rows 18 and 19, the rule is row 20 and the hints fill rows
  // 21 and 22.
  return screenHeight() - 7;
}
int hintRow() {
  return screenHeight() - 4;
}

// A text for the cells: control bytes (which the highlight marks use) as '?'.
std::string printable(std::string_view text) {
  // Works on a copy, turning bytes below 0x20 and the byte 0x7F into '?'.
  std::string shown(text);
  for (char& c : shown) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

// The language text of a value among count texts from first; empty for a
// value outside them (a set file may hold any number).
std::string valueText(Text first, int value, int count) {
  // A stored scope of 5 with three scope texts gives "", so a value from a saved set never indexes
  // past its own texts.
  if (value < 0 || value >= count) return std::string();
  return languageText(static_cast<Text>(static_cast<int>(first) + value));
}

std::string actionText(const SearchOptions& options) {
  const int action = options.action;
  // An action of 1, for which search_action has no constant, shows no text.
  if (action == 1) return std::string();
  // The action value counts on from SearchActionShow, so kMark (2) takes the third text after it;
  // only values 0 to 5 get a text.
  std::string text = valueText(Text::SearchActionShow, action, search_action::kMove + 1);
  if (action != search_action::kCopy && action != search_action::kMove) return text;
  const AreaList& areas = areaList();
  // A target outside the area list shows "(-)"; a valid target shows its area's tag in
  // parentheses.
  if (options.targetArea < 0 || options.targetArea >= areas.count()) return text + " (-)";
  return text + " (" + areas.at(options.targetArea).tag + ")";
}

std::string optionPair(Text label, const std::string& value) {
  // The label is padded or cut to 14 characters and the value is placed between two '\b' marks.
  // printable turns any control byte inside the value into '?', so the value cannot add marks of
  // its own. A result longer than the 300-byte buffer is cut.
  char text[300];
  std::snprintf(text, sizeof text, "%-14.14s \b%s\b", languageText(label).c_str(),
                printable(value).c_str());
  return text;
}

class SearchGroupList : public TListViewer {
 public:
  SearchGroupList(const TRect& bounds, TScrollBar* bar, TWindowBase& screen)
      : TListViewer(bounds, languageText(Text::SearchTitle), nullptr, bar), screen_(screen) {}

  int count() const override { return static_cast<int>(searchList().size()); }

  void draw() override {
    TListViewer::draw();
    // The list's frame lines are the screen's rules.
    screen_.drawSeparator(TRect(screen_.left, top + 1, screen_.right, top + 1));
    screen_.drawSeparator(TRect(screen_.left, top + height, screen_.right, top + height));
    // The key hint is written on the list's row height, and the empty-list notice on row 2 only
    // when there are no groups.
    writeCStr(kListTextColumn, height, languageText(Text::SearchListKeys), colourPair(palette[1]));
    if (count() == 0) {
      writeCStr(kListTextColumn, 2, languageText(Text::SearchNoEntries), colourPair(palette[2]));
    }
  }

  void drawItem(int index, uint8_t attribute) override {
    if (index < 0 || index >= count()) return;
    // A row gets the list width less two cells.
    putStr(1, groupRowText(searchList()[static_cast<size_t>(index)], width - 2), attribute);
  }

 private:
  TWindowBase& screen_;
};

class SearchScreen : public TDialog {
 public:
  // The screen covers every row but the last. The scroll bar sits in the last column, on rows 3 to
  // h - 9, beside the list, which spans rows 1 to h - 9.
  SearchScreen()
      : TDialog(TRect(0, 0, screenWidth() - 1, screenHeight() - 2), colour(Colour::DialogWindow),
                colour(Colour::DialogBorder), colour(Colour::DialogFrameStyle), 0) {
    const int w = screenWidth();
    const int h = screenHeight();
    auto* bar = add(std::make_unique<TScrollBar>(
        TRect(w - 1, 3, w - 1, h - 9), static_cast<uint8_t>(colourPair(TListViewer::kPalette[4]))));
    list_ = add(std::make_unique<SearchGroupList>(TRect(0, 1, w - 1, h - 9), bar, *this));
    current = list_;
  }

  void draw(TCanvas& canvas) override {
    TDialog::draw(canvas);
    rule(canvas, screenHeight() - 5);
    const SearchOptions& options = searchOptions();
    const int row = optionsRow();
    const uint16_t pair = colourPair(kOptionPair);
    // All four rows are blanked before writing, so shorter values leave no trace of older ones.
    for (int y : {row, row + 1, hintRow(), hintRow() + 1}) {
      canvas.fill(1, y, std::max(width - 2, 0), ' ', colour(Colour::DialogWindow));
    }
    canvas.putCStr(kLeftColumn, row,
                   optionPair(Text::SearchScopeLabel,
                              valueText(Text::SearchScopeCurrentArea, options.scope, 3)),
                   pair);
    canvas.putCStr(kRightColumn, row,
                   optionPair(Text::SearchStartLabel,
                              valueText(Text::SearchStartCurrentMessage, options.fromStart, 2)),
                   pair);
    canvas.putCStr(kLeftColumn, row + 1,
                   optionPair(Text::SearchDirectionLabel,
                              valueText(Text::SearchDirectionForward, options.backward, 2)),
                   pair);
    canvas.putCStr(kRightColumn, row + 1, optionPair(Text::SearchActionLabel, actionText(options)),
                   pair);
    canvas.putCStr(kLeftColumn, hintRow(), languageText(Text::SearchOptionsHint), pair);
    canvas.putCStr(kLeftColumn, hintRow() + 1, languageText(Text::EscClosesWindow), pair);
  }

  void handleEvent(TEvent& event) override {
    // List keys are tried first, and only while the list has focus. A key listKey does not use
    // falls through to the checks below.
    if (event.kind == evKey && list_->focused() && listKey(static_cast<KeyCode>(event.code))) {
      event.clear();
      return;
    }
    // F10 and Ctrl+Enter become the cmListPick command and are returned without the base dialog
    // seeing them; editSearch counts only that result as accepted.
    if (event.kind == evKey && (event.code == kbF10 || event.code == kbCtrlEnter)) {
      event.kind = evCommand;
      event.code = cmListPick;
      return;
    }
    TDialog::handleEvent(event);
  }

 private:
  // A horizontal frame line across the full width, with junction characters at both ends that meet
  // the side frames.
  void rule(TCanvas& canvas, int y) const {
    canvas.fill(0, y, width, frameChar(kHorizontal, frameStyle), frameAttribute);
    canvas.fill(0, y, 1, frameChar(kHorizontalMeetsLeft, frameStyle), frameAttribute);
    canvas.fill(width - 1, y, 1, frameChar(kHorizontalMeetsRight, frameStyle), frameAttribute);
  }

  // A key of the group list; true when it was used.
  bool listKey(KeyCode key) {
    std::vector<SearchGroup>& groups = searchList();
    switch (key) {
      case kbEnter:
        if (groups.empty()) {
          addGroup();
        } else {
          editGroup(list_->focusedItem);
        }
        break;
      case kbIns:
        addGroup();
        break;
      case kbDel:
        if (!groups.empty()) groups.erase(groups.begin() + list_->focusedItem);
        break;
      case kbCtrlO:
        editSearchOptions(searchOptions());
        break;
      case kbCtrlS:
        quickSearch();
        break;
      case kbAltF2:
        savedSets(true);
        break;
      case kbAltF3:
        savedSets(false);
        break;
      case kbF1:
        requestHelp(kHelpTopic);
        break;
      default:
        return false;
    }
    // After any used key the same index is focused again, because the list may have shrunk. The
    // whole window is then redrawn, so the options summary shows changes made with Ctrl+O.
    list_->focusItem(list_->focusedItem);
    drawWindow();
    return true;
  }

  // A new empty group is appended, focused and drawn, then edited. If it is still empty
  // afterwards, editGroup removes it, so a cancelled add leaves the list as it was.
  void addGroup() {
    searchList().emplace_back();
    const int index = static_cast<int>(searchList().size()) - 1;
    list_->focusItem(index);
    list_->draw();
    editGroup(index);
  }

  // index must name an existing group; after editing, a group with no entries left is erased.
  void editGroup(int index) {
    std::vector<SearchGroup>& groups = searchList();
    editSearchGroup(groups[static_cast<size_t>(index)]);
    if (groups[static_cast<size_t>(index)].empty()) groups.erase(groups.begin() + index);
  }

  SearchGroupList* list_ = nullptr;
};

}  // namespace

// The first entry's text keeps room for its flag field: with rowWidth 78 and an 11-character
// field, room = 78 - 10 - 1 - 11 - 1 = 55. A later entry is added only while 1 plus the row and
// the piece stays at most 78 - 22 = 56; the first piece that does not fit becomes " & ..." and
// ends the row. An empty group gives "".
std::string groupRowText(const SearchGroup& group, int rowWidth) {
  std::string row;
  for (const SearchEntry& entry : group) {
    const std::string flags = flagField(entry.flags);
    if (row.empty()) {
      // Cell 0 stays blank; the text ends where its flag field still fits.
      const int room = rowWidth - kTextMargin - 1 - static_cast<int>(flags.size()) - 1;
      const size_t textCells = static_cast<size_t>(std::max(room, 0));
      row = std::string(entry.text).substr(0, textCells) + " " + flags;
      continue;
    }
    const std::string piece = " & " + entry.text + " " + flags;
    if (1 + static_cast<int>(row.size() + piece.size()) > rowWidth - kFollowingEntryMargin) {
      row += " " + kMore;
      break;
    }
    row += piece;
  }
  return row;
}

// The screen lives in its own block, so it is destroyed before the result is tested; true needs
// cmListPick and a non-empty search list.
bool editSearch() {
  int32_t result = 0;
  {
    SearchScreen screen;
    screen.drawWindow();
    result = screen.execute();
  }
  return result == cmListPick && !searchList().empty();
}

}  // namespace vt
