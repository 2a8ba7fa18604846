// The window behind the wait box and the progress window: a framed box in
// the information colours that draws one line of text and, optionally, a
// bar. Both helpers keep theirs in one process-wide slot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/window_base.h"

namespace vt {

class TInfoWindow : public TWindowBase {
 public:
  // Centred by width and height at the current screen size; with a bar the
  // window has a bar row under the text row.
  TInfoWindow(int width, int height, bool withBar);

  void draw(TCanvas& canvas) override;
  // Centres itself again at the new size.
  void screenResized() override;

  std::string text;
  bool textIsCaption = false;  // drawn at (2, 1) in the caption colour
  bool withBar;
  int barCells = 0;  // filled cells of the bar
  int barWidth() const { return width - 4; }

 private:
  int boxWidth_;
  int boxHeight_;
};

// The slot both helpers share.
std::unique_ptr<TInfoWindow>& infoWindowSlot();

}  // namespace vt
