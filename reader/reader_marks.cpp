// Marks, the marks menu, the read toggle and the reload after a change.
#include "reader/message_reader.h"

#include <algorithm>

namespace vt {

void TMessageReader::toggleMark() {}
void TMessageReader::marksMenu() {}
void TMessageReader::toggleRead() {}
void TMessageReader::reload() {
  if (!base_) return;
  const int oldTop = top_;
  bool keepTop = true;
  const uint32_t count = base_->messageCount();
  if (currentIndex_ < 1 || currentIndex_ > count) {
    currentIndex_ = count;
    keepTop = false;
  }
  setStatusLine();
  const bool mark = markWhenShown;
  markWhenShown = false;
  loadMessage(currentIndex_);
  markWhenShown = mark;
  if (keepTop && textVisible_) top_ = std::min(oldTop, maxTop_);
  updateScrollBar();
  drawView();
}

}  // namespace vt
