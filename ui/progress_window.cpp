/*
 * Keeps the progress window in the info-window slot it shares with the wait box. showProgress
 * replaces whatever the slot holds, updateProgress sets the text and bar and then flushes, and
 * closeProgress empties the slot.
 */
#include "ui/progress_window.h"

#include "ui/info_window.h"
#include "ui/key_codes.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace vt {
namespace {

constexpr int kProgressWidth = 61;
constexpr int kProgressHeight = 4;

}  // namespace

void showProgress() {
  std::unique_ptr<TInfoWindow>& slot = infoWindowSlot();
  slot.reset();
  slot = std::make_unique<TInfoWindow>(kProgressWidth, kProgressHeight, true);
  slot->drawView();
}

void updateProgress(uint32_t current, uint32_t total, std::string_view text) {
  std::unique_ptr<TInfoWindow>& slot = infoWindowSlot();
  // A wait box in the slot has no bar, so it is replaced too.
  if (!slot || !slot->withBar) showProgress();
  slot->text.assign(text);
  const uint64_t cells = slot->barWidth() > 0 ? static_cast<uint64_t>(slot->barWidth()) : 0;
  // The 64-bit product keeps current × cells from overflowing. A total of 0 leaves the bar empty,
  // and current above total fills it. Example: 3 of 4 on 50 cells gives 37.
  uint64_t filled = total == 0 ? 0 : static_cast<uint64_t>(current) * cells / total;
  if (filled > cells) filled = cells;
  slot->barCells = static_cast<int>(filled);
  slot->drawView();
  flushScreen();
}

void closeProgress() {
  infoWindowSlot().reset();
}

bool progressShown() {
  const std::unique_ptr<TInfoWindow>& slot = infoWindowSlot();
  return slot && slot->withBar;
}

bool userAborted() {
  if (TMainStatusLine* line = mainStatusLine()) line->update();
  if (!keyPressed()) return false;
  const KeyCode key = readKey();
  if (key == kbEsc) return true;
  // A key typed ahead is kept for the screen that reads next.
  if (key != 0) keepTypedKey(key);
  return false;
}

}  // namespace vt
