/*
 * Builds the stock info dialogs. Each box is sized from its text's longest line and LF count,
 * centred and fitted onto the screen. It is then filled with a static text plus hot keys or an
 * input control, drawn and run modally. The dialog is a local object, so it is gone once the
 * function returns.
 */
#include "ui/message_box.h"

#include <algorithm>
#include <memory>

#include "base/colour_table.h"
#include "ui/dialog.h"
#include "ui/help_request.h"
#include "ui/hot_key.h"
#include "ui/input_line.h"
#include "ui/key_codes.h"
#include "ui/screen.h"
#include "ui/static_text.h"
#include "ui/ui_texts.h"
#include "ui/yes_no.h"

namespace vt {
namespace {

constexpr int kMaxInputWidth = 60;

std::unique_ptr<TDialog> infoDialog(const TRect& bounds) {
  return std::make_unique<TDialog>(bounds, colour(Colour::InfoWindow), colour(Colour::InfoBorder),
                                   colour(Colour::InfoFrameStyle), 0);
}

}  // namespace

// Counts bytes per line, 0x08 included: "ab\ncde" gives 3, and an empty text gives 0.
int textWidth(std::string_view text) {
  int widest = 0;
  while (true) {
    size_t end = text.find('\n');
    widest = std::max(widest, static_cast<int>(std::min(end, text.size())));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return widest;
}

// Counts LF bytes only, so "a\nb" gives 1; a text without a final LF has one more line than this.
int lineCount(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The size is cut first, so std::clamp always gets a lower bound no greater than its upper one.
// Example: a box 20 wide at left 70 on 80 columns moves to left 60.
TRect fitOnScreen(const TRect& bounds) {
  const int sw = screenWidth();
  const int sh = screenHeight();
  const int w = std::min(bounds.width, sw);
  const int h = std::min(bounds.height, sh);
  const int x = std::clamp(bounds.left, 0, std::max(sw - w, 0));
  const int y = std::clamp(bounds.top, 0, std::max(sh - h, 0));
  return TRect(x, y, x + w - 1, y + h - 1);
}

// The box spans w+7 columns. Example: a 10-wide line on 80 columns gives left 32 and right 48.
TRect messageBoxBounds(std::string_view text) {
  const int w = std::min(textWidth(text), std::max(screenWidth() - 4, 0));
  const int n = lineCount(text);
  const int x = (screenWidth() - w - 6) / 2;
  const int y = (screenHeight() - 5) / 2;
  return fitOnScreen(TRect(x, y, x + w + 6, y + n + 4));
}

TRect confirmBoxBounds(std::string_view text) {
  const int w = textWidth(text);
  const int n = lineCount(text);
  // Four more columns than the message box leave room for the yes/no control to the right of the
  // text.
  const int x = (screenWidth() - w - 10) / 2;
  const int y = (screenHeight() - 4) / 2;
  return fitOnScreen(TRect(x, y, x + w + 10, y + n + 4));
}

void messageBox(std::string_view text) {
  const int w = std::min(textWidth(text), std::max(screenWidth() - 4, 0));
  const int n = lineCount(text);
  auto dialog = infoDialog(messageBoxBounds(text));
  dialog->add(std::make_unique<TStaticText>(TRect(3, 2, w + 2, n + 2), text,
                                            colourPairOf(Colour::InfoText)));
  // Each of these keys closes the box with cmOK.
  for (KeyCode key : {kbSpace, kbF10, kbEnter, kbEsc}) {
    dialog->add(std::make_unique<THotKey>(key, cmOK));
  }
  dialog->add(std::make_unique<THotKey>(0, 0));
  dialog->drawWindow();
  dialog->execute();
}

bool confirmBox(std::string_view text) {
  const int w = textWidth(text);
  const int n = lineCount(text);
  auto dialog = infoDialog(confirmBoxBounds(text));
  dialog->add(std::make_unique<TStaticText>(TRect(3, 2, w + 3, n + 3), text,
                                            colourPairOf(Colour::InfoText)));
  // Right of the end of the last line; it takes the focus.
  dialog->add(
      std::make_unique<TYesNo>(TRect(w + 4, n + 2, w + 7, n + 3), uiText(Text::YesNoPrompt)));
  dialog->resetCurrent(0);
  dialog->drawWindow();
  return dialog->execute() == cmOK;
}

bool inputBox(std::string_view prompt, std::string& buffer, int maxLength, TStringList* history,
              int helpTopic) {
  // The field is at most 60 cells wide, while the input line still gets the full maxLength.
  const int w = std::clamp(maxLength, 1, kMaxInputWidth);
  const int x = (screenWidth() - w - 10) / 2;
  const int y = (screenHeight() - 4) / 2;
  auto dialog = infoDialog(fitOnScreen(TRect(x, y, x + w + 10, y + 4)));
  // The prompt stands in the top border like a title.
  const std::string title = " " + std::string(prompt) + " ";
  dialog->add(std::make_unique<TStaticText>(TRect(2, 0, visibleLength(title) + 1, 0), title,
                                            colourPairOf(Colour::InfoText)));
  auto* line = dialog->add(std::make_unique<TInputLine>(TRect(5, 2, w + 5, 2), maxLength, history));
  line->acceptOnEnter = true;
  if (helpTopic != 0) dialog->add(std::make_unique<THotKey>(kbF1, cmHelp));
  dialog->resetCurrent(0);
  line->setText(buffer);
  dialog->drawWindow();
  int32_t result = dialog->execute();
  // Help returns to the same dialog, so the typed text is kept.
  while (result == cmHelp) {
    requestHelp(helpTopic);
    dialog->drawWindow();
    result = dialog->execute();
  }
  // buffer is left unchanged unless the input was accepted.
  if (result != cmOK) return false;
  buffer = line->text();
  return true;
}

}  // namespace vt
