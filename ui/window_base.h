// A framed area that owns the screen block under it: read when it is built,
// written back when it is destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/view.h"

namespace vt {

// Constructor flags.
inline constexpr uint32_t wfCentreX = 0x01;
inline constexpr uint32_t wfCentreY = 0x02;

class TWindowBase : public TView {
 public:
  // Frame and background in colourPair(1), double frame.
  TWindowBase(const TRect& bounds, uint32_t flags);
  TWindowBase(const TRect& bounds, uint8_t background, uint8_t frameAttribute, int frameStyle,
              uint32_t flags);
  ~TWindowBase() override;
  TWindowBase(const TWindowBase&) = delete;
  TWindowBase& operator=(const TWindowBase&) = delete;

  // Background and border; with frame style 0 nothing at all.
  virtual void drawWindow();
  // A separator line in the window's frame style and attribute that joins
  // the border where it touches it (bounds in screen cells; left = right is
  // a vertical line).
  virtual void drawSeparator(const TRect& line);

  uint8_t frameAttribute;
  int frameStyle;
  uint8_t background;
  uint32_t flags;

 private:
  void place();

  std::vector<uint16_t> savedCells_;
};

}  // namespace vt
