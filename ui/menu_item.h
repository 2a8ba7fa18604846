// One entry of a pop-up menu, and the chain that follows it. Menus are
// written as nested constructor calls; each item owns the rest of the chain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/key_codes.h"

namespace vt {

class TMenuItem {
 public:
  // text carries 0x08 before its hot letter; checkBits are the bits the item
  // toggles in the menu's check flags (0: a command item).
  TMenuItem(std::string_view text, std::string_view rightText, uint32_t checkBits, int32_t command,
            KeyCode shortcut, std::unique_ptr<TMenuItem> next = nullptr);
  TMenuItem(std::string_view text, std::string_view rightText, int32_t command, KeyCode shortcut,
            std::unique_ptr<TMenuItem> next = nullptr);
  // A separator line.
  explicit TMenuItem(std::unique_ptr<TMenuItem> next);
  virtual ~TMenuItem();
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::string text;
  std::string rightText;
  int32_t command = 0;
  KeyCode shortcut = 0;
  bool separator = false;
  uint32_t checkBits = 0;
  std::unique_ptr<TMenuItem> next;
};

}  // namespace vt
