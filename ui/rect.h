// A rectangle of character cells with inclusive corners; every view is one.
#pragma once

#include <cstdint>

namespace vt {

class TRect {
 public:
  TRect() = default;
  TRect(int32_t l, int32_t t, int32_t r, int32_t b) { setCorners(l, t, r, b); }
  virtual ~TRect() = default;
  TRect(const TRect&) = default;
  TRect& operator=(const TRect&) = default;

  // Copies the corners of other and recomputes width and height.
  virtual void assign(const TRect& other) {
    setCorners(other.left, other.top, other.right, other.bottom);
  }

  void setCorners(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    width = right - left + 1;
    height = bottom - top + 1;
  }

  int32_t left = 0;
  int32_t top = 0;
  int32_t right = -1;
  int32_t bottom = -1;
  int32_t width = 0;   // right - left + 1
  int32_t height = 0;  // bottom - top + 1
};

}  // namespace vt
