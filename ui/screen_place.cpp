/*
 * Saves the cells a view covers when it opens and writes them back when it closes, keeping the
 * view on its screen's stack of open views in between. If the screen's size generation has changed
 * by the time it closes, the remaining views are drawn again instead. detach drops the saved cells
 * without writing them.
 */
#include "ui/screen_place.h"

#include <algorithm>

#include "ui/rect.h"
#include "ui/screen.h"

namespace vt {

void TScreenPlace::open(TView& view, const TRect& area) {
  // Opening again first restores whatever an earlier open saved.
  close();
  TScreen* screen = currentScreen();
  if (!screen) return;
  screen_ = screen;
  view_ = &view;
  left_ = area.left;
  top_ = area.top;
  width_ = std::max(area.width, 0);
  height_ = std::max(area.height, 0);
  sizeGeneration_ = screen->sizeGeneration();
  cells_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int row = 0; row < height_ && width_ > 0; ++row) {
    screen->readCells(left_, top_ + row, cells_.data() + static_cast<size_t>(row) * width_, width_);
  }
  screen->openViews_.push_back(this);
}

void TScreenPlace::leaveStack() {
  std::vector<TScreenPlace*>& stack = screen_->openViews_;
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void TScreenPlace::close() {
  if (!screen_) return;
  TScreen* screen = screen_;
  // Leaving the stack first keeps redrawOpenViews below from drawing this closing view.
  leaveStack();
  screen_ = nullptr;
  // A resize makes the saved cells stale.
  if (sizeGeneration_ == screen->sizeGeneration()) {
    for (int row = 0; row < height_ && width_ > 0; ++row) {
      screen->writeCells(left_, top_ + row, cells_.data() + static_cast<size_t>(row) * width_,
                         width_);
    }
  } else {
    screen->redrawOpenViews();
  }
  cells_.clear();
  cells_.shrink_to_fit();
}

void TScreenPlace::detach() {
  if (!screen_) return;
  leaveStack();
  screen_ = nullptr;
  cells_.clear();
  cells_.shrink_to_fit();
}

}  // namespace vt
