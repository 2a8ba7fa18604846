/*
 * Runs the modal dialog that edits one search entry and the pop-up list that edits the entries of
 * one group. The list holds a reference to the caller's group and changes it in place. Enter and
 * Ins call editSearchEntry, which builds a fresh SearchEntryDialog on each pass, loads the entry
 * into its text line and flag field, and copies both back after execute whatever the outcome. A
 * new entry is appended only when its dialog is accepted, so a cancelled add leaves the group as
 * it was.
 */
#include "search/search_entry_dialog.h"

#include <memory>
#include <string>

#include "base/colour_table.h"
#include "config/language.h"
#include "search/search_flag_field.h"
#include "ui/dialog.h"
#include "ui/help_request.h"
#include "ui/input_line.h"
#include "ui/key_codes.h"
#include "ui/list_viewer.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr int kDialogWidth = 66;
constexpr int kDialogHeight = 5;
constexpr int kEntryHelpTopic = 1007;
constexpr int kListHelpTopic = 1006;
constexpr int kListWidth = 51;
constexpr int kListHeight = 11;
constexpr size_t kListTextCells = 33;
constexpr int kListFlagCell = 35;

// Title, frame, item, focused item, scroll bar, frame style.
constexpr uint8_t kEntryListPalette[6] = {50, 49, 48, 40, 49, 52};

// True when the text holds anything but spaces and tabs; "" and " \t " both give false, so a blank
// text never counts as a search text.
bool hasText(const std::string& text) {
  return text.find_last_not_of(" \t") != std::string::npos;
}

class SearchEntryDialog : public TDialog {
 public:
  // The left edge is centred for a width of 65 and the right edge is then set from kDialogWidth:
  // on an 80-column screen left = (80 - 65) / 2 = 7 and right = 7 + 66 - 1 = 72.
  SearchEntryDialog()
      : TDialog(TRect((screenWidth() - 65) / 2, (screenHeight() - 4) / 2,
                      (screenWidth() - 65) / 2 + kDialogWidth - 1,
                      (screenHeight() - 4) / 2 + kDialogHeight - 1),
                colour(Colour::DialogWindow), colour(Colour::DialogBorder),
                colour(Colour::DialogFrameStyle), wfCentreX | wfCentreY) {
    // The input line takes at most kMaxText characters, the same limit store cuts to, so text
    // typed here is never lost when it is stored.
    text_ = add(std::make_unique<TInputLine>(TRect(3, 2, 51, 2),
                                             static_cast<int>(SearchEntry::kMaxText), nullptr));
    text_->acceptOnEnter = true;
    flags_ = add(std::make_unique<TSearchFlagField>(TRect(54, 2, 64, 2)));
    // Focus starts on the text line, not on the flag field.
    current = text_;
  }

  void load(const SearchEntry& entry) {
    text_->setText(entry.text);
    flags_->flags = entry.flags;
  }

  // Cuts the text to kMaxText bytes and drops any flag bit outside kUsed, so the entry always fits
  // the 72-byte saved-set record.
  void store(SearchEntry& entry) const {
    entry.text = text_->text().substr(0, SearchEntry::kMaxText);
    entry.flags = flags_->flags & search_flag::kUsed;
  }

  // F1 opens this dialog's help topic and then redraws the dialog over the help. The event is
  // cleared so the base dialog never sees it.
  void handleEvent(TEvent& event) override {
    if (event.kind == evKey && event.code == kbF1) {
      requestHelp(kEntryHelpTopic);
      drawWindow();
      event.clear();
      return;
    }
    TDialog::handleEvent(event);
  }

 private:
  TInputLine* text_ = nullptr;
  TSearchFlagField* flags_ = nullptr;
};

// The pop-up list of a group's entries: each row the start of the text and
// the flag field.
class SearchEntryList : public TListViewer {
 public:
  // The list is centred for a 50 × 10 box and raised two rows: on a 25-row screen top = (25 - 10)
  // / 2 - 2 = 5 and bottom = 5 + 11 - 1 = 15.
  explicit SearchEntryList(SearchGroup& group)
      : TListViewer(TRect((screenWidth() - 50) / 2, (screenHeight() - 10) / 2 - 2,
                          (screenWidth() - 50) / 2 + kListWidth - 1,
                          (screenHeight() - 10) / 2 - 2 + kListHeight - 1),
                    "", nullptr, nullptr),
        group_(group) {
    palette = kEntryListPalette;
  }

  int count() const override { return static_cast<int>(group_.size()); }

  void drawItem(int index, uint8_t attribute) override {
    if (index < 0 || index >= count()) return;
    const SearchEntry& entry = group_[static_cast<size_t>(index)];
    // The text is cut to 33 cells starting at cell 1, which leaves cell 34 blank before the flag
    // field at cell 35.
    putStr(1, std::string_view(entry.text).substr(0, kListTextCells), attribute);
    putStr(kListFlagCell, flagField(entry.flags), attribute);
  }

  // Only key events reach this list while it has focus; any other event returns at once without
  // going to the base viewer.
  void handleEvent(TEvent& event) override {
    if (!focused() || event.kind != evKey) return;
    switch (static_cast<KeyCode>(event.code)) {
      case kbEnter:
        if (group_.empty()) {
          addEntry();
        } else {
          editSearchEntry(group_[static_cast<size_t>(focusedItem)]);
        }
        break;
      case kbIns:
        addEntry();
        break;
      case kbDel:
        // After the erase, the same index is focused again; it now holds the entry that followed
        // the removed one.
        if (!group_.empty()) group_.erase(group_.begin() + focusedItem);
        focusItem(focusedItem);
        break;
      case kbF1:
        requestHelp(kListHelpTopic);
        break;
      case kbF10:
      case kbCtrlEnter:
        // F10 and Ctrl+Enter are rewritten to Esc and returned uncleared. The pop-up's loop then
        // sees an Esc and closes.
        event.code = kbEsc;  // the pop-up closes on Esc
        return;
      default:
        TListViewer::handleEvent(event);
        return;
    }
    // Every key handled above redraws the list and consumes the event.
    draw();
    event.clear();
  }

 private:
  // The entry is appended only when its dialog is accepted, and focus moves to the new last row.
  void addEntry() {
    SearchEntry entry;
    if (!editSearchEntry(entry)) return;
    group_.push_back(entry);
    focusItem(count() - 1);
  }

  SearchGroup& group_;
};

}  // namespace

// The dialog lives in its own block, so it is destroyed before the text is checked and before any
// message box appears.
bool editSearchEntry(SearchEntry& entry) {
  while (true) {
    int32_t result = 0;
    {
      SearchEntryDialog dialog;
      dialog.load(entry);
      dialog.drawWindow();
      result = dialog.execute();
      dialog.store(entry);
    }
    // The text is tested before the result, so Esc with a text still accepts: typing "foo" and
    // pressing Esc returns true with "foo" stored.
    if (hasText(entry.text)) return true;
    if (result == cmCancel) return false;
    messageBox(languageText(Text::SearchNeedsAText));
  }
}

// runPopup keeps the list modal until it closes; any changes have already been made in the
// caller's group.
void editSearchGroup(SearchGroup& group) {
  SearchEntryList list(group);
  list.runPopup();
}

}  // namespace vt
