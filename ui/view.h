// A drawable rectangle. Drawing in the classic way fills the draw buffer from
// index 0 and writes finished cells at positions relative to the view;
// beneath that, every view can paint itself into a canvas whose origin is its
// upper-left corner, so that it can be drawn again at any time (after a
// resize, or when a window over it closes).
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/canvas.h"
#include "ui/rect.h"
#include "ui/screen_place.h"

namespace vt {

class TView : public TRect {
 public:
  TView() = default;
  explicit TView(const TRect& bounds) { TRect::assign(bounds); }

  virtual void fill(int index, int count, uint8_t character, uint8_t attribute);
  virtual void putCStr(int index, std::string_view text, uint16_t attributePair);
  virtual void putStr(int index, std::string_view text, uint8_t attribute);
  // The first count cells of the draw buffer at (left + x, top + y), rows times.
  virtual void writeLine(int x, int y, int count, int rows);
  virtual void frame(int x, int y, int frameWidth, int frameHeight, uint8_t attribute, int style);
  // putCStr at index 0, then writeLine of its visible length.
  virtual void writeCStr(int x, int y, std::string_view text, uint16_t attributePair);
  virtual void setCursor(int x, int y, int shape);

  // Paints the view into canvas: origin at the view's upper-left corner,
  // clipped to the view. Nothing in the base.
  virtual void draw(TCanvas& canvas);
  // Shows the whole view on the screen now: draw on the view's canvas.
  // Windows draw their controls as well. The screen calls it for every open
  // view when it draws them again.
  virtual void drawView();
  // The screen has a new size: a view that follows it (a centred window, the
  // status line) takes its new place here. Nothing in the base.
  virtual void screenResized() {}
  // Moves the view, and what it holds, by dx, dy cells.
  virtual void moveBy(int dx, int dy);
  // The view has become part of another view, which covers its cells: a
  // view that saved the cells under it leaves the screen's open views and
  // will not put them back. Nothing in the base.
  virtual void detachFromScreen() {}

  // The view's canvas: origin at its upper-left corner, clipped to the view
  // and to the view it lies in.
  TCanvas canvas() const;
  // Where writeLine and frame write: the same origin, clipped only to the
  // view it lies in (the screen for a view of its own), since some controls
  // draw past their rectangle (a list viewer's frame lies one row below it).
  TCanvas surface() const;

  // The view this one is drawn inside (its group), or null for a view that
  // lies on the screen itself.
  TView* container = nullptr;
};

// A view that keeps the screen block under it from construction and puts it
// back when destroyed: the base of full screens and pop-ups that are not
// dialogs. It is one of the screen's open views meanwhile; to be drawn again
// after a resize, a subclass paints itself in draw.
class TSavedView : public TView {
 public:
  explicit TSavedView(const TRect& bounds);
  ~TSavedView() override;
  TSavedView(const TSavedView&) = delete;
  TSavedView& operator=(const TSavedView&) = delete;

  void detachFromScreen() override { place_.detach(); }

 private:
  TScreenPlace place_;
};

}  // namespace vt
