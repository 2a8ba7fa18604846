// A scroll bar: vertical when one column wide, else horizontal. The arrows
// sit at its ends and the track with its thumb between them, all inside its
// rectangle.
#pragma once

#include <cstdint>

#include "ui/control.h"

namespace vt {

class TScrollBar : public TControl {
 public:
  TScrollBar(const TRect& bounds, uint8_t attribute);

  // Arrows and track.
  void draw() override;
  // The thumb's cell on the track, counted from 1.
  virtual int thumbPos();
  // Shows value out of count (0 .. count - 1) on the track.
  virtual void setValue(int value, int count);

  bool vertical() const { return width == 1; }

  uint8_t attribute;
  int value = 0;
  int maximum = 0;

 private:
  // Cells of the track between the arrows.
  int trackLength() const;
};

}  // namespace vt
