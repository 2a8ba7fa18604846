// An invisible control that turns one key into a command. With key and
// command both 0 it only holds the focus (as in a message box).
#pragma once

#include <cstdint>

#include "ui/control.h"
#include "ui/key_codes.h"

namespace vt {

class THotKey : public TControl {
 public:
  THotKey(KeyCode key, int32_t command);

  void draw() override {}
  void handleEvent(TEvent& event) override;

  KeyCode key;
  int32_t command;
};

}  // namespace vt
