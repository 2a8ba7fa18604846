// Test helper: scripted keys for the controls' loops, fed through the key
// push-back stack so that every loop reads them in order.
#pragma once

#include <string_view>
#include <vector>

#include "ui/event.h"
#include "ui/key_codes.h"
#include "ui/keyboard.h"

namespace vt::test {

// A key whose character is c (the controls read the character byte).
inline KeyCode charKey(char c) {
  return static_cast<KeyCode>(0x1E00 | static_cast<uint8_t>(c));
}

inline std::vector<KeyCode> textKeys(std::string_view text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(charKey(c));
  return keys;
}

// The keys are read first to last.
inline void scriptKeys(const std::vector<KeyCode>& keys) {
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) pushKey(*it);
}

inline void dropScriptedKeys() {
  while (popKey() >= 0) {
  }
}

}  // namespace vt::test
