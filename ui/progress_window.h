// The progress window of long operations (scans, loops over messages), and
// the check whether the user asked to stop one. It shares its slot with the
// wait box (ui/wait_box.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

// A centred window 61 cells wide and 4 high with an empty bar.
void showProgress();
// The text on the first inside row and the bar filled to current of total.
// Shows the window first when none is open. Cells of outside text are drawn
// as they are (never read as colour switches).
void updateProgress(uint32_t current, uint32_t total, std::string_view text);
// Removes the progress window or the wait box, whichever is open.
void closeProgress();
// True while the progress window is open.
bool progressShown();

// Updates the status-line clock, then reads a waiting key if there is one:
// true when it is Esc. Any other key is kept for the next read (typed ahead,
// it answers the question that follows); nothing waits.
bool userAborted();

}  // namespace vt
