/*
 * Draws a scroll bar cell by cell through the draw buffer. draw puts the arrows at both ends and
 * calls setValue, which records value and maximum and redraws only the track with the thumb at
 * thumbPos. A vertical bar writes one cell per row; a horizontal one fills the whole track and
 * writes it at once.
 */
#include "ui/scroll_bar.h"

#include <algorithm>

namespace vt {
namespace {

constexpr uint8_t kUpArrow = 0x1E;
constexpr uint8_t kDownArrow = 0x1F;
constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;
constexpr uint8_t kThumb = 0xFE;
constexpr uint8_t kTrack = 0xB2;

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds, uint8_t barAttribute)
    : TControl(bounds), attribute(barAttribute) {}

int TScrollBar::trackLength() const {
  return std::max((vertical() ? height : width) - 2, 0);
}

int TScrollBar::thumbPos() {
  // With maximum 0 or less (count 1 or none) the thumb sits on the first cell, and the division
  // below never sees zero.
  if (maximum <= 0) return 1;
  // Positions 1 .. trackLength(); the last value puts the thumb on the last
  // cell of the track.
  const int length = trackLength() - 1;
  const int clamped = std::clamp(value, 0, maximum);
  // Rounds to the nearest cell: with a 10-cell track, maximum 99 and value 50, (9*50+49)/99+1 =
  // 5+1 = 6.
  const int position = (length * clamped + maximum / 2) / maximum + 1;
  return std::clamp(position, 1, std::max(trackLength(), 1));
}

void TScrollBar::setValue(int newValue, int count) {
  value = newValue;
  maximum = count - 1;
  const int track = trackLength();
  if (track <= 0) return;
  const int thumb = thumbPos();
  if (vertical()) {
    for (int row = 1; row <= track; ++row) {
      fill(0, 1, row == thumb ? kThumb : kTrack, attribute);
      writeLine(0, row, 1, 1);
    }
  } else {
    fill(0, track, kTrack, attribute);
    fill(thumb - 1, 1, kThumb, attribute);
    writeLine(1, 0, track, height);
  }
}

void TScrollBar::draw() {
  if (width <= 0 || height <= 0) return;
  if (vertical()) {
    fill(0, 1, kUpArrow, attribute);
    writeLine(0, 0, 1, 1);
    setValue(value, maximum + 1);
    if (height > 1) {
      fill(0, 1, kDownArrow, attribute);
      writeLine(0, height - 1, 1, 1);
    }
  } else {
    fill(0, 1, kLeftArrow, attribute);
    writeLine(0, 0, 1, height);
    if (width > 1) {
      fill(0, 1, kRightArrow, attribute);
      writeLine(width - 1, 0, 1, height);
    }
    setValue(value, maximum + 1);
  }
}

}  // namespace vt
