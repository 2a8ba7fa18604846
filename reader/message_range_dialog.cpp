/*
 * Asks for a range of message numbers in a centred two-field dialog filled with the caller's
 * values. F1 shows help and returns to the dialog, and only cmOK writes the parsed numbers back.
 */
#include "reader/message_range_dialog.h"

#include <charconv>
#include <memory>
#include <string>

#include "base/colour_table.h"
#include "config/language.h"
#include "ui/dialog.h"
#include "ui/event.h"
#include "ui/help_request.h"
#include "ui/hot_key.h"
#include "ui/input_line.h"
#include "ui/key_codes.h"
#include "ui/screen.h"
#include "ui/static_text.h"

namespace vt {
namespace {

// Parsing starts after leading spaces and stops at the first non-digit, so " 12abc" reads as 12.
// Empty or blank text, a sign, text that starts with a letter, or a value past 4294967295 all read
// as 0.
uint32_t readNumber(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  uint32_t value = 0;
  auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

}  // namespace

bool askMessageRange(uint32_t& from, uint32_t& to) {
  // Centres a frame 60 cells wide and 4 rows high; on an 80-column screen x is 10.
  const int x = (screenWidth() - 60) / 2;
  const int y = (screenHeight() - 4) / 2;
  auto dialog =
      std::make_unique<TDialog>(TRect(x, y, x + 59, y + 3), colour(Colour::DialogWindow),
                                colour(Colour::DialogBorder), colour(Colour::DialogFrameStyle), 0);
  dialog->add(std::make_unique<TStaticText>(TRect(5, 1, 30, 1), languageText(Text::MarkRangeFrom),
                                            colourPairOf(Colour::DialogWindow)));
  dialog->add(std::make_unique<TStaticText>(TRect(32, 1, 57, 1), languageText(Text::MarkRangeTo),
                                            colourPairOf(Colour::DialogWindow)));
  auto* first = dialog->add(std::make_unique<TInputLine>(TRect(5, 2, 25, 2), 20, nullptr));
  auto* last = dialog->add(std::make_unique<TInputLine>(TRect(32, 2, 52, 2), 20, nullptr));
  last->acceptOnEnter = true;
  dialog->add(std::make_unique<THotKey>(kbF1, cmHelp));
  dialog->add(std::make_unique<THotKey>(kbF10, cmOK));
  dialog->resetCurrent(0);
  first->setText(std::to_string(from));
  last->setText(std::to_string(to));
  dialog->drawWindow();
  int32_t result = dialog->execute();
  // Help does not end the dialog: the window is drawn again and the same fields go on with their
  // text.
  while (result == cmHelp) {
    requestHelp(0);
    dialog->drawWindow();
    result = dialog->execute();
  }
  // Any other ending leaves from and to exactly as the caller passed them.
  if (result != cmOK) return false;
  from = readNumber(first->text());
  to = readNumber(last->text());
  return true;
}

}  // namespace vt
