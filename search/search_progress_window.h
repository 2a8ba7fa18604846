// The window the search shows while it runs: the area and the range being
// searched, the message being examined, the place in the list of areas and
// the counts of matches and examined messages. Centred, 41 × 10 cells, in
// the information colours.
#pragma once

#include <cstdint>
#include <string>

#include "ui/window_base.h"

namespace vt {

class TSearchProgressWindow : public TWindowBase {
 public:
  TSearchProgressWindow();

  // A new area: its tag, the first and last numbers of its range and its
  // place in the list of areas (from 1). Draws the window.
  void showArea(const std::string& tag, uint32_t first, uint32_t last, uint32_t position);
  // The message being examined and the counts so far; draws those rows.
  void showMessage(uint32_t number, uint32_t found, uint32_t examined);
  // The closing text centred in the bottom frame row.
  void showFinished();

  void draw(TCanvas& canvas) override;
  void screenResized() override;

 private:
  void drawRows(int from, int to);

  std::string tag_;
  uint32_t first_ = 0;
  uint32_t last_ = 0;
  uint32_t position_ = 0;
  uint32_t number_ = 0;
  uint32_t found_ = 0;
  uint32_t examined_ = 0;
  bool finished_ = false;
};

}  // namespace vt
