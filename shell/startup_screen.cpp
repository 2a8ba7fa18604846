#include "shell/startup_screen.h"

#include <algorithm>
#include <string_view>

#include "base/colour_table.h"
#include "base/version.h"
#include "ui/screen.h"
#include "ui/separator.h"
#include "ui/static_text.h"

namespace vt {
namespace {

// The logo in double box lines, written with stand-ins that are replaced by
// the code page 437 pieces: r = top left, 7 = top right, L = bottom left,
// J = bottom right, = horizontal, | vertical, T = tee down, B = tee up,
// E = tee right, H = line start.
constexpr std::string_view kLogo[] = {
    "7   r r==== H     ==T== r===7 =T= r7 r7", "|   | |     |       |   |   |  |  |LTJ|",
    "L7 rJ E===  |       |   E=T=J  |  | | |", " LTJ  |     |       |   | L7   |  |   |",
    "  B   L==== L====   B   B  L= =B= B   B",
};

char boxPiece(char standIn) {
  switch (standIn) {
    case 'r':
      return '\xC9';
    case '7':
      return '\xBB';
    case 'L':
      return '\xC8';
    case 'J':
      return '\xBC';
    case '=':
      return '\xCD';
    case '|':
      return '\xBA';
    case 'T':
      return '\xCB';
    case 'B':
      return '\xCA';
    case 'E':
      return '\xCC';
    case 'H':
      return '\xD2';
    default:
      return standIn;
  }
}

std::string logoText() {
  std::string text;
  for (std::string_view line : kLogo) {
    if (!text.empty()) text += '\n';
    text += TStaticText::kCentre;
    for (char c : line) text += boxPiece(c);
  }
  return text;
}

}  // namespace

std::string creditsText(int width) {
  std::string text;
  text += TStaticText::kCentre;
  text += kCreditsTitle;
  std::string_view rest = kMakerNotice;
  // A width below 1 is treated as 1, so each pass takes at least one character and the loop ends.
  const size_t room = static_cast<size_t>(std::max(width, 1));
  while (!rest.empty()) {
    size_t cut = rest.size();
    if (cut > room) {
      // The search covers room + 1 characters so a space just past a full line still counts as a
      // break. Example: room 10 and "aaaaaaaaaa bb" finds the space at index 10, so ten letters
      // fill the line and "bb" follows once the space is skipped. With no space, or only one at
      // index 0, the line is cut hard at room characters.
      size_t space = rest.substr(0, room + 1).rfind(' ');
      cut = space == std::string_view::npos || space == 0 ? room : space;
    }
    text += '\n';
    text += TStaticText::kCentre;
    text += rest.substr(0, cut);
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  return text;
}

std::unique_ptr<TDialog> makeStartupScreen() {
  const int width = screenWidth();
  const int height = screenHeight();
  // Corners are inclusive, as the one-row and one-column separator rectangles below show, so
  // height - 2 leaves the last row free.
  auto dialog = std::make_unique<TDialog>(
      TRect(0, 0, width - 1, height - 2), colour(Colour::StartupWindow),
      colour(Colour::StartupBorder), colour(Colour::StartupFrameStyle), 0);
  dialog->add(std::make_unique<TStaticText>(TRect(3, 1, 50, 6), logoText(),
                                            colourPairOf(Colour::StartupLogo)));
  dialog->add(std::make_unique<TStaticText>(TRect(4, 6, 46, 6),
                                            std::string(1, TStaticText::kCentre) + kProgramTitle,
                                            colourPairOf(Colour::StartupVersion)));
  // The credits block starts two columns right of the vertical separator and ends two columns
  // before the window's right edge; its width sets where creditsText breaks lines.
  const TRect credits(54, 2, width - 3, 6);
  dialog->add(std::make_unique<TStaticText>(credits, creditsText(credits.width),
                                            colourPairOf(Colour::StartupCredits)));
  dialog->add(std::make_unique<TSeparator>(TRect(0, 7, width - 1, 7)));
  dialog->add(std::make_unique<TSeparator>(TRect(52, 0, 52, 7)));
  return dialog;
}

}  // namespace vt
