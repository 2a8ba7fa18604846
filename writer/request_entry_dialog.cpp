/*
 * Shows a small centred dialog with a name line and a password line, filled from a RequestEntry
 * and written back to it only when the dialog ends with cmOK. The password line is a TInputLine
 * whose draw puts one asterisk in place of each character, with the colours a focused line uses
 * for its text and selection. F1 is taken by the dialog itself for help, and every other event
 * goes to TDialog.
 */
#include "writer/request_entry_dialog.h"

#include <algorithm>
#include <memory>

#include "base/colour_table.h"
#include "config/language.h"
#include "ui/dialog.h"
#include "ui/help_request.h"
#include "ui/key_codes.h"
#include "ui/label.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr int kDialogWidth = 60;
constexpr int kDialogHeight = 5;
constexpr int kHelpTopic = 10;
// Both lines take as many characters as RequestEntry::name can hold, so the password has the
// name's limit too.
constexpr int kFieldLength = static_cast<int>(decltype(RequestEntry::name)::kMaxLength);
constexpr uint8_t kFocusedFill = 0xB0;  // as every input line marks its room

// Label colours: row, focused normal and highlight, unfocused normal and
// highlight.
constexpr uint8_t kNameLabelPalette[5] = {48, 50, 50, 50, 48};
// Same as the name label's colours except the second entry, the focused normal colour.
constexpr uint8_t kPasswordLabelPalette[5] = {48, 51, 50, 50, 48};

class RequestEntryDialog : public TDialog {
 public:
  // The dialog is centred across the screen: on an 80-column screen it spans columns 10 to 69,
  // since (80 - 60) / 2 = 10 and 10 + 60 - 1 = 69.
  explicit RequestEntryDialog(const RequestEntry& entry)
      : TDialog(TRect((screenWidth() - kDialogWidth) / 2, (screenHeight() - 4) / 2,
                      (screenWidth() - kDialogWidth) / 2 + kDialogWidth - 1,
                      (screenHeight() - 4) / 2 + kDialogHeight - 1),
                colour(Colour::InfoWindow), colour(Colour::InfoBorder),
                colour(Colour::InfoFrameStyle), 0) {
    name_ = add(std::make_unique<TInputLine>(TRect(18, 2, 54, 2), kFieldLength, nullptr));
    add(std::make_unique<TLabel>(TRect(4, 2, 16, 2), languageText(Text::RequestEntryName), name_))
        ->palette = kNameLabelPalette;
    password_ = add(std::make_unique<TSecretInputLine>(TRect(18, 3, 54, 3), kFieldLength, nullptr));
    // Only the password line is set to accept on Enter.
    password_->acceptOnEnter = true;
    add(std::make_unique<TLabel>(TRect(4, 3, 16, 3), languageText(Text::RequestEntryPassword),
                                 password_))
        ->palette = kPasswordLabelPalette;
    name_->setText(entry.name);
    password_->setText(entry.password);
    // Focus starts on the name line, whatever the password holds.
    current = name_;
  }

  // F1 is answered here and not passed on: help for topic 10 is requested, the dialog is drawn
  // again, and the event is cleared so TDialog does not also act on it.
  void handleEvent(TEvent& event) override {
    if (event.kind == evKey && event.code == kbF1) {
      requestHelp(kHelpTopic);
      drawWindow();
      event.clear();
      return;
    }
    TDialog::handleEvent(event);
  }

  void store(RequestEntry& entry) const {
    entry.name = name_->text();
    entry.password = password_->text();
  }

 private:
  TInputLine* name_ = nullptr;
  TInputLine* password_ = nullptr;
};

}  // namespace

// Keeps only the length: "abc" gives "***", and an empty secret gives an empty string.
std::string maskedSecret(std::string_view secret) {
  return std::string(secret.size(), '*');
}

void TSecretInputLine::draw() {
  if (width <= 0) return;
  // A focused line is filled with kFocusedFill and its asterisks take the highlight or selection
  // colour; an unfocused line is blanks with plain asterisks.
  const bool active = focused();
  fill(0, width, active ? kFocusedFill : ' ', colour(Colour::DialogWindow));
  // Asterisks are drawn from the scroll offset, for at most width - 1 cells: width 36 with a text
  // of 5 and first 0 gives 5, and a first past the end gives a negative count that is clamped to
  // 0.
  const int shown =
      std::clamp(std::min(width - 1, static_cast<int>(text().size()) - first), 0, width);
  for (int i = 0; i < shown; ++i) {
    const int index = first + i;
    Colour entry = Colour::DialogWindow;
    if (active) {
      const bool selected = hasSelection() && index >= selectionStart && index <= selectionEnd;
      entry = selected ? Colour::DialogSelection : Colour::DialogHighlight;
    }
    fill(i, 1, '*', colour(entry));
  }
  writeLine(0, 0, width, 1);
  setCursor(cursor, 0, overwrite + 1);
}

// The entry is changed only on cmOK; any other end of execute leaves it as it was and answers
// false.
bool requestEntryDialog(RequestEntry& entry) {
  RequestEntryDialog dialog(entry);
  dialog.drawWindow();
  if (dialog.execute() != cmOK) return false;
  dialog.store(entry);
  return true;
}

}  // namespace vt
