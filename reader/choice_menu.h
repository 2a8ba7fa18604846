// A menu that offers one choice out of a list of texts, with the current one
// preselected: the reader's choices of address, user, charset, origin,
// tagline, tear line, markup mode and filter action.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Where the reader's menus open.
inline constexpr int kChoiceMenuX = 4;
inline constexpr int kChoiceMenuY = 7;

// Runs a menu at (x, y) with the title (empty: none) and one item per text,
// the item at `current` focused first (the first item when it is out of
// range). Answers the index of the chosen item, or -1 for Esc. Texts are cut
// to the screen width minus 10 characters and at most screen height - 4
// items are offered, so the menu always fits on the screen.
int runChoiceMenu(std::string_view title, const std::vector<std::string>& texts, int current,
                  int x = kChoiceMenuX, int y = kChoiceMenuY);

}  // namespace vt
