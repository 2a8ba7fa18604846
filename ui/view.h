// A drawable rectangle: drawing goes through the draw buffer, from index 0,
// and finished cells are written at positions relative to the view.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/rect.h"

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
};

// A view that keeps the screen block under it from construction and puts it
// back when destroyed: the base of full screens and pop-ups that are not
// dialogs.
class TSavedView : public TView {
 public:
  explicit TSavedView(const TRect& bounds);
  ~TSavedView() override;
  TSavedView(const TSavedView&) = delete;
  TSavedView& operator=(const TSavedView&) = delete;

 private:
  std::vector<uint16_t> savedCells_;
};

}  // namespace vt
