#include "ui/wait_box.h"

#include "ui/info_window.h"
#include "ui/ui_texts.h"

namespace vt {

void showWaitBox() {
  std::unique_ptr<TInfoWindow>& slot = infoWindowSlot();
  slot.reset();
  const std::string text = uiText(Text::WaitBox);
  // The text at (2, 1) with a blank and the frame after it.
  slot = std::make_unique<TInfoWindow>(static_cast<int>(text.size()) + 4, 3, false);
  slot->text = text;
  slot->textIsCaption = true;
  slot->drawView();
}

void closeWaitBox() {
  infoWindowSlot().reset();
}

}  // namespace vt
