// Where a view draws: a part of the screen with its own origin. Coordinates
// are relative to the origin and every write is clipped to the canvas's clip
// rectangle (never larger than the screen), so a view draws without knowing
// where it lies and cannot spill over what it was given.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console/console.h"

namespace vt {

using platform::Cell;

class TScreen;

class TCanvas {
 public:
  // A canvas without a screen: every write is dropped.
  TCanvas() = default;
  // The whole screen, origin at its upper-left cell.
  explicit TCanvas(TScreen& screen);

  // The area of width x height cells at (x, y) of this canvas: its origin is
  // the area's upper-left corner and it clips to the area (within this
  // canvas's clip).
  TCanvas part(int x, int y, int width, int height) const;
  // The same area as its origin and size, but clipped only as this canvas
  // is: for drawing that reaches past its own rectangle (a list viewer's frame
  // lies one row below it).
  TCanvas reaching(int x, int y, int width, int height) const;

  // The size of the area the canvas was made for.
  int width() const { return width_; }
  int height() const { return height_; }
  bool hasScreen() const { return screen_ != nullptr; }

  void writeCells(int x, int y, const Cell* cells, int count);
  void fill(int x, int y, int count, uint8_t character, uint8_t attribute);
  void fillRect(int x, int y, int width, int height, uint8_t character, uint8_t attribute);
  // One cell per byte.
  void putStr(int x, int y, std::string_view text, uint8_t attribute);
  // As putStr; each byte 0x08 switches between the normal (low byte) and the
  // highlight (high byte) attribute of the pair and takes no cell.
  void putCStr(int x, int y, std::string_view text, uint16_t attributePair);
  // The border of a box in a frame style (0 blanks, 1 single, 2 double); the
  // inside is not touched.
  void frame(int x, int y, int width, int height, uint8_t attribute, int style);

 private:
  TScreen* screen_ = nullptr;
  int originX_ = 0;  // screen cell of the canvas's (0, 0)
  int originY_ = 0;
  int width_ = 0;
  int height_ = 0;
  // The clip in screen cells; right and bottom are exclusive.
  int clipLeft_ = 0;
  int clipTop_ = 0;
  int clipRight_ = 0;
  int clipBottom_ = 0;
};

}  // namespace vt
