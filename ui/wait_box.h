// The small windows that long operations show: the wait box (one line of
// text) and the progress window (a line of text and a bar). They share one
// process-wide slot: opening either closes the other, and closing either
// closes whichever is open.
#pragma once

namespace vt {

// A centred box with language text WaitBox; it keeps the screen under it.
void showWaitBox();
// Removes the wait box or the progress window, whichever is open; the
// screen below comes back.
void closeWaitBox();

}  // namespace vt
