/*
 * Maps FramePiece indices to box-drawing bytes for the single and double styles. drawFrame hands
 * the actual drawing to a TCanvas over the current screen.
 */
#include "ui/frame.h"

#include "ui/canvas.h"
#include "ui/screen.h"

namespace vt {
namespace {

// One byte per FramePiece, in enum order, for kFramePieceCount pieces.
constexpr uint8_t kSingle[kFramePieceCount] = {0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0,
                                               0xC4, 0xD9, 0xC2, 0xC2, 0xB3, 0xC1, 0xC1,
                                               0xC3, 0xC3, 0xC4, 0xB4, 0xB4};
constexpr uint8_t kDouble[kFramePieceCount] = {0xC9, 0xCD, 0xBB, 0xBA, 0x20, 0xBA, 0xC8,
                                               0xCD, 0xBC, 0xD1, 0xC2, 0xB3, 0xCF, 0xC1,
                                               0xC7, 0xC3, 0xC4, 0xB6, 0xB4};

}  // namespace

// A piece outside 0..18, or any style other than 1 or 2, gives a blank.
uint8_t frameChar(int piece, int style) {
  if (piece < 0 || piece >= kFramePieceCount) return ' ';
  if (style == 1) return kSingle[piece];
  if (style == 2) return kDouble[piece];
  return ' ';
}

void drawFrame(int x, int y, int width, int height, uint8_t attribute, int style) {
  // When there is no current screen, nothing is drawn.
  if (TScreen* screen = currentScreen())
    TCanvas(*screen).frame(x, y, width, height, attribute, style);
}

}  // namespace vt
