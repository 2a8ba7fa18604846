// A view's place on the screen while it is open: its entry in the screen's
// stack of open views and the cells it covers, read when it opens and written
// back when it closes. After a resize the saved cells mean nothing; closing
// then draws the views that stay open again instead.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/console.h"

namespace vt {

class TRect;
class TScreen;
class TView;

class TScreenPlace {
 public:
  TScreenPlace() = default;
  ~TScreenPlace() { close(); }
  TScreenPlace(const TScreenPlace&) = delete;
  TScreenPlace& operator=(const TScreenPlace&) = delete;

  // Opens view on the current screen: saves the cells under area and puts
  // the view on top of the stack. Without a screen nothing is saved.
  void open(TView& view, const TRect& area);
  // Takes the view off the stack and puts back what was under it.
  void close();
  // Takes the view off the stack and forgets the saved cells: the view has
  // become part of another view, which covers those cells itself.
  void detach();

  bool isOpen() const { return screen_ != nullptr; }
  TView* view() const { return view_; }

 private:
  friend class TScreen;  // forgets its screen when the screen goes first

  void leaveStack();

  TScreen* screen_ = nullptr;
  TView* view_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<platform::Cell> cells_;
  uint32_t sizeGeneration_ = 0;
};

}  // namespace vt
