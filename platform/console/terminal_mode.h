// Taking a terminal for full-screen use and giving it back: raw mode without
// flow control or signal keys, the alternate screen, no autowrap. The
// terminal is given back on every way out: a normal end, exit(), SIGTERM,
// SIGHUP and the crash signals; SIGTSTP gives it back before stopping and
// SIGCONT takes it again.
#pragma once

namespace vt::platform::terminal_mode {

// Saves the terminal's settings (ttyFd) the first time, switches to raw mode
// and writes the full-screen sequences to outFd. False when ttyFd is not a
// terminal.
bool enter(int ttyFd, int outFd);
// Restores the saved settings and leaves the alternate screen.
void leave();
bool active();

// Flags set by signals since the last call: the window changed its size;
// the process was continued after a stop (the terminal was taken again and
// must be redrawn).
bool takeResized();
bool takeResumed();

// The byte the terminal's Backspace key sends (its erase character; 0x7F
// when fd is not a terminal or has none).
unsigned char eraseCharacter(int fd);

// Size of the terminal on fd; false when it cannot be read.
bool windowSize(int fd, int& width, int& height);

}  // namespace vt::platform::terminal_mode
