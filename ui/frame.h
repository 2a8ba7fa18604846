// Box-drawing pieces (code page 437) in three styles: 0 blanks, 1 single
// lines, 2 double lines; and drawing a box's border from them.
#pragma once

#include <cstdint>

namespace vt {

enum FramePiece : int {
  kTopLeft = 0,
  kTopEdge = 1,
  kTopRight = 2,
  kLeftEdge = 3,
  kInside = 4,
  kRightEdge = 5,
  kBottomLeft = 6,
  kBottomEdge = 7,
  kBottomRight = 8,
  kVerticalMeetsTop = 9,
  kVerticalStart = 10,
  kVertical = 11,
  kVerticalMeetsBottom = 12,
  kVerticalEnd = 13,
  kHorizontalMeetsLeft = 14,
  kHorizontalStart = 15,
  kHorizontal = 16,
  kHorizontalMeetsRight = 17,
  kHorizontalEnd = 18,
  kFramePieceCount = 19,
};

// The character of a piece; a blank for style 0, an unknown style or piece.
uint8_t frameChar(int piece, int style);

// The border of a box at (x, y) of width x height cells; the inside is not
// touched.
void drawFrame(int x, int y, int width, int height, uint8_t attribute, int style);

}  // namespace vt
