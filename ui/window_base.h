// A framed area that owns the screen block under it: read when it is built,
// written back when it is destroyed. Meanwhile it is one of the screen's open
// views, drawn again from itself after a resize.
#pragma once

#include <cstdint>

#include "ui/view.h"

namespace vt {

// Constructor flags.
inline constexpr uint32_t wfCentreX = 0x01;
inline constexpr uint32_t wfCentreY = 0x02;

class TWindowBase : public TView {
 public:
  // Frame and background in the default window colour, double frame.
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

  // Background and border into the canvas (what drawWindow shows).
  void draw(TCanvas& canvas) override;
  // A window shows itself through drawWindow.
  void drawView() override { drawWindow(); }
  // A centred window centres itself again.
  void screenResized() override;
  void detachFromScreen() override { place_.detach(); }

  uint8_t frameAttribute;
  int frameStyle;
  uint8_t background;
  uint32_t flags;

 private:
  // The upper-left corner the centring flags give at the current screen size.
  void centre(int32_t& l, int32_t& t) const;

  TScreenPlace place_;
};

}  // namespace vt
