#include "reader/relink_progress_window.h"

#include "config/language.h"
#include "ui/progress_window.h"
#include "ui/status_line.h"

namespace vt {
namespace {

// The bar is drawn again every this many steps (and at the last one).
constexpr uint32_t kDrawEvery = 16;

}  // namespace

RelinkProgressWindow::~RelinkProgressWindow() {
  if (open_) end();
}

void RelinkProgressWindow::begin(Text statusText, Text progressText, uint32_t total) {
  if (TMainStatusLine* line = mainStatusLine()) line->setText(languageText(statusText));
  text_ = languageText(progressText);
  total_ = total;
  open_ = true;
  updateProgress(0, total_, text_);
}

void RelinkProgressWindow::advance(uint32_t position) {
  if (position % kDrawEvery == 0 || position >= total_) updateProgress(position, total_, text_);
}

void RelinkProgressWindow::end() {
  open_ = false;
  closeProgress();
  if (TMainStatusLine* line = mainStatusLine()) line->setText("");
}

}  // namespace vt
