/*
 * Constructors of a menu item, which owns the rest of its chain through next, and the destructor
 * that frees that chain.
 */
#include "ui/menu_item.h"

namespace vt {

TMenuItem::TMenuItem(std::string_view itemText, std::string_view right, uint32_t bits,
                     int32_t itemCommand, KeyCode key, std::unique_ptr<TMenuItem> following)
    : text(itemText),
      rightText(right),
      command(itemCommand),
      shortcut(key),
      checkBits(bits),
      next(std::move(following)) {}

TMenuItem::TMenuItem(std::string_view itemText, std::string_view right, int32_t itemCommand,
                     KeyCode key, std::unique_ptr<TMenuItem> following)
    : TMenuItem(itemText, right, 0, itemCommand, key, std::move(following)) {}

// A separator keeps empty texts, command 0 and no check bits.
TMenuItem::TMenuItem(std::unique_ptr<TMenuItem> following)
    : separator(true), next(std::move(following)) {}

// Each item's next is moved out before the item is destroyed, so its own destructor finds an empty
// chain.
TMenuItem::~TMenuItem() {
  // Long chains are freed one item at a time rather than by recursion.
  std::unique_ptr<TMenuItem> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

}  // namespace vt
