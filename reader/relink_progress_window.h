// The progress of a reply-link rebuild in the progress window, with its
// status text in the main status line; the list and the reader use it.
#pragma once

#include <cstdint>
#include <string>

#include "areas/reply_link_rebuild.h"

namespace vt {

class RelinkProgressWindow : public RelinkProgress {
 public:
  ~RelinkProgressWindow() override;
  void begin(Text statusText, Text progressText, uint32_t total) override;
  void advance(uint32_t position) override;
  void end() override;

 private:
  std::string text_;
  uint32_t total_ = 0;
  bool open_ = false;
};

}  // namespace vt
