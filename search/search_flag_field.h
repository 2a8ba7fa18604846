// The flag field of an entry as a dialog control: it shows "(BKFTS WCN)"
// with dashes for the flags not set, and Enter or Space opens the flag menu.
#pragma once

#include <cstdint>

#include "ui/action_view.h"

namespace vt {

// The check-bit menu of the flags: the five fields (and all of them at
// once), then whole word, case and negate. F10 takes the flags, Esc keeps
// them; the menu comes back, after a word on it, until at least one field
// is set.
void editSearchFlags(uint32_t& flags);

class TSearchFlagField : public TActionView {
 public:
  explicit TSearchFlagField(const TRect& bounds);

  void draw() override;
  void press(TEvent& event) override;
  // The flags, 32 bits.
  void getData(void* destination) override;
  void setData(const void* source) override;
  int dataSize() override { return 4; }

  uint32_t flags = 0;
};

}  // namespace vt
