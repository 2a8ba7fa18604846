/*
 * Mirrors the screen in a cell buffer in memory and tracks the changed rows
 * (dirtyFirst_..dirtyLast_) and cursor changes; flush hands these to writer_, which renders them
 * as terminal output. The terminal is taken lazily by flush and given back by release, runProgram
 * or the destructor. Input comes from polling inputFd: readBytes feeds the bytes to decoder_, and
 * escapeDeadline_ settles the partial sequences it holds back. A pending resize is reported as a
 * record of its own before any key. handleSignals picks up resize and resume notices and is called
 * on every flush and wait.
 */
#include "platform/console/terminal_console.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"
#include "platform/console/terminal_mode.h"
#include "platform/termination.h"

namespace vt::platform {

TerminalConsole::TerminalConsole(const Options& options)
    : options_(options),
      width_(std::max(options.width, 1)),
      height_(std::max(options.height, 1)),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_), kBlankCell),
      writer_(options.codePage),
      decoder_(options.codePage,
               options.inputFd >= 0 ? terminal_mode::eraseCharacter(options.inputFd) : 0x7F) {}

TerminalConsole::~TerminalConsole() {
  release();
}

bool TerminalConsole::takeTerminal() {
  if (taken_) return true;
  // Raw mode is set on the input descriptor when it is a terminal, otherwise on the output one.
  int ttyFd =
      options_.inputFd >= 0 && isatty(options_.inputFd) ? options_.inputFd : options_.outputFd;
  if (!terminal_mode::enter(ttyFd, options_.outputFd)) return false;
  taken_ = true;
  int width = 0, height = 0;
  // The writer learns the terminal's real size, which can differ from the buffer's. invalidate
  // keeps the next render from assuming anything about what the terminal shows.
  if (terminal_mode::windowSize(options_.outputFd, width, height)) {
    writer_.setTerminalSize(width, height);
  }
  writer_.invalidate();
  // A title set while the terminal was not taken is sent now.
  if (!title_.empty()) send(titleSequence(title_, options_.codePage));
  return true;
}

void TerminalConsole::release() {
  if (!taken_) return;
  taken_ = false;
  // Queued scroll sequences refer to the screen being left, so they are dropped.
  scrolls_.clear();
  terminal_mode::leave();
  writer_.invalidate();
}

ProgramRun TerminalConsole::runProgram(const ProgramRequest& request) {
  flush();
  const bool wasTaken = taken_;
  release();
  // Sent after release, so the clearing happens on the screen the program runs on.
  if (request.clearScreen) send("\x1b[H\x1b[2J");
  ProgramRun run = platform::runProgram(request, -1);
  // The pause follows only a program that started.
  if (run.started && !request.pauseText.empty()) {
    waitForAnyKey(request.pauseText);
    run.paused = true;
  }
  // The terminal is taken back only if it was held before. Every row and the cursor are then
  // marked changed, so the flush redraws what the program overwrote.
  if (wasTaken && takeTerminal()) {
    dirtyFirst_ = 0;
    dirtyLast_ = height_ - 1;
    cursorDirty_ = true;
    flush();
  }
  return run;
}

// Below the program's output, still on the main screen: the text in reverse
// video, then one key read without echo.
void TerminalConsole::waitForAnyKey(const std::string& text) {
  send("\r\n\x1b[7m" + text + "\x1b[0m");
  const int fd = options_.inputFd;
  struct termios settings;
  // Without a terminal to read from, the text is shown and the wait is skipped.
  if (fd < 0 || tcgetattr(fd, &settings) != 0) {
    send("\r\n");
    return;
  }
  struct termios single = settings;
  // Non-canonical, no echo, VMIN 1 and VTIME 0: read returns as soon as a key's bytes arrive,
  // taking up to 64 of them together.
  single.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  single.c_cc[VMIN] = 1;
  single.c_cc[VTIME] = 0;
  // TCSAFLUSH discards input typed before the prompt, so an earlier keystroke does not answer it.
  tcsetattr(fd, TCSAFLUSH, &single);
  char buffer[64];
  ssize_t n = 0;
  do {
    n = ::read(fd, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  tcsetattr(fd, TCSADRAIN, &settings);
  send("\r\n");
}

void TerminalConsole::writeCells(int x, int y, const Cell* cells, int count) {
  if (y < 0 || y >= height_) return;
  for (int i = 0; i < count; ++i) {
    int column = x + i;
    if (column >= 0 && column < width_) {
      cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(column)] =
          cells[i];
    }
  }
  // Row y is marked changed even when every column fell outside; a y out of range returned above
  // and marks nothing.
  dirtyFirst_ = dirtyFirst_ < 0 ? y : std::min(dirtyFirst_, y);
  dirtyLast_ = std::max(dirtyLast_, y);
}

void TerminalConsole::readCells(int x, int y, Cell* cells, int count) const {
  for (int i = 0; i < count; ++i) {
    int column = x + i;
    cells[i] = (y >= 0 && y < height_ && column >= 0 && column < width_)
                   ? cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                            static_cast<size_t>(column)]
                   : kBlankCell;
  }
}

void TerminalConsole::scrollRows(int x, int count, int top, int bottom, int lines) {
  top = std::max(top, 0);
  bottom = std::min(bottom, height_ - 1);
  // The rows are clamped to the buffer first. A block of one row or less has nothing to move.
  if (count <= 0 || lines == 0 || top >= bottom) return;
  Console::scrollRows(x, count, top, bottom, lines);
  // Scrolling whole rows of the terminal moves the cells beside the block
  // too; the render puts those back. Worth it for a wide block only.
  const int shown = std::min(width_, writer_.terminalWidth());
  // With a terminal 100 wide and a buffer 80 wide, shown is 80. A block of 40 columns scrolls the
  // terminal (80 >= 80); one of 39 does not and is redrawn by the render instead.
  if (taken_ && 2 * std::min(count, shown) >= shown)
    writer_.scrollRows(top, bottom, lines, scrolls_);
}

void TerminalConsole::setCursorPosition(int x, int y) {
  cursor_.x = x;
  cursor_.y = y;
  cursorDirty_ = true;
}

void TerminalConsole::setCursorInfo(bool visible, int size) {
  cursor_.visible = visible;
  if (size >= 1 && size <= 100) cursor_.size = size;
  cursorDirty_ = true;
}

void TerminalConsole::setTitle(std::string_view title) {
  title_ = title;
  // Sent at once while the terminal is taken; otherwise takeTerminal sends it later.
  if (taken_) send(titleSequence(title_, options_.codePage));
}

void TerminalConsole::handleSignals() {
  bool redraw = false;
  if (terminal_mode::takeResized()) {
    int width = 0, height = 0;
    if (terminal_mode::windowSize(options_.outputFd, width, height)) {
      writer_.setTerminalSize(width, height);
      // Without followTerminalSize the buffer keeps its size and only the writer learns the new
      // one.
      if (options_.followTerminalSize) {
        // A 30x10 terminal with a minimum of 80x25 gives an 80x25 buffer.
        resizeBuffer(std::max(width, options_.minimumWidth),
                     std::max(height, options_.minimumHeight));
      }
    }
    redraw = true;
  }
  if (terminal_mode::takeResumed()) redraw = true;
  // After a resize or resume the terminal's contents are unknown, so every row is redrawn.
  if (redraw && taken_) {
    writer_.invalidate();
    dirtyFirst_ = 0;
    dirtyLast_ = height_ - 1;
  }
}

void TerminalConsole::resizeBuffer(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size queues no resize record.
  if (width == width_ && height == height_) return;
  std::vector<Cell> resized(static_cast<size_t>(width) * static_cast<size_t>(height), kBlankCell);
  // readCells uses the old width_, so the copy comes before width_ and height_ change.
  for (int y = 0; y < std::min(height, height_); ++y) {
    readCells(0, y, resized.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
              std::min(width, width_));
  }
  cells_ = std::move(resized);
  width_ = width;
  height_ = height;
  resizePending_ = true;
}

void TerminalConsole::flush() {
  handleSignals();
  // Nothing drawn yet: leave the terminal alone.
  if (!taken_ && dirtyFirst_ < 0) return;
  // If taking the terminal fails, nothing is sent and the changed rows wait for the next flush.
  if (!taken_ && !takeTerminal()) return;
  if (dirtyFirst_ < 0 && !cursorDirty_) return;
  // Queued scrolls go first in the same write, so the rendered rows land on the screen as already
  // scrolled.
  std::string out = std::move(scrolls_);
  scrolls_.clear();
  // When only the cursor changed, the first row passed is height_, an empty range.
  writer_.render(cells_, width_, height_, dirtyFirst_ < 0 ? height_ : dirtyFirst_, dirtyLast_,
                 cursor_, out);
  dirtyFirst_ = dirtyLast_ = -1;
  cursorDirty_ = false;
  send(out);
}

void TerminalConsole::send(const std::string& bytes) {
  const char* data = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    ssize_t n = ::write(options_.outputFd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // An output that would block is retried after waiting up to 100 ms for room.
    if (n < 0 && errno == EAGAIN) {
      pollfd wait{options_.outputFd, POLLOUT, 0};
      ::poll(&wait, 1, 100);
      continue;
    }
    if (n <= 0) return;  // the terminal has gone; nothing more to show
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void TerminalConsole::readBytes() {
  char buffer[256];
  while (true) {
    ssize_t n = ::read(options_.inputFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // EIO is treated as a hang-up too.
    if (n == 0 || (n < 0 && errno == EIO)) {
      // End of input on a terminal: it hung up.
      inputClosed_ = true;
      if (rescueHookSet()) noteTermination(SIGHUP);
      return;
    }
    if (n < 0) return;
    decoder_.feed(std::string_view(buffer, static_cast<size_t>(n)));
    // Each arrival restarts the deadline, so a sequence split across reads is held for
    // escapeTimeoutMs after its last byte.
    escapeDeadline_ = tickCountMs() + static_cast<uint64_t>(options_.escapeTimeoutMs);
    // A short read means nothing more is waiting; a full buffer reads again.
    if (static_cast<size_t>(n) < sizeof buffer) return;
  }
}

bool TerminalConsole::waitForInput(int timeoutMs) {
  flush();
  // The flush comes first, so the screen is current before any wait. A queued resize or an already
  // decoded key answers at once.
  if (resizePending_ || decoder_.available() > 0) return true;
  if (options_.inputFd < 0 || inputClosed_) {
    // No keyboard: wait all the same, so that a polling loop does not spin.
    if (timeoutMs > 0) ::poll(nullptr, 0, timeoutMs);
    handleSignals();
    return resizePending_;
  }
  uint64_t now = tickCountMs();
  // A negative timeout becomes 0, so poll only looks and never waits indefinitely.
  int wait = std::max(timeoutMs, 0);
  if (decoder_.holdingBytes()) {
    // While the decoder holds a partial sequence, the wait is cut to the escape deadline. With a
    // timeout of 1000 ms and the deadline 20 ms away, poll waits 20 ms.
    int untilDeadline = escapeDeadline_ > now ? static_cast<int>(escapeDeadline_ - now) : 0;
    wait = std::min(wait, untilDeadline);
  }
  pollfd input{options_.inputFd, POLLIN, 0};
  int ready = ::poll(&input, 1, wait);
  if (ready > 0 && (input.revents & POLLIN)) {
    readBytes();
  } else if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    inputClosed_ = true;  // the keyboard is gone; keep waiting without it
    // A terminal that hung up ends the program as its SIGHUP would.
    if (rescueHookSet()) noteTermination(SIGHUP);
  }
  handleSignals();
  // Held bytes that have formed no key by the deadline are given over by timeout().
  if (decoder_.available() == 0 && decoder_.holdingBytes() && tickCountMs() >= escapeDeadline_) {
    decoder_.timeout();
  }
  return resizePending_ || decoder_.available() > 0;
}

bool TerminalConsole::readInput(InputRecord& record) {
  // When nothing is decoded yet, a wait of 0 ms reads whatever has arrived.
  if (!resizePending_ && decoder_.available() == 0 && !waitForInput(0)) return false;
  // The resize record goes ahead of any keys decoded already.
  if (resizePending_) {
    resizePending_ = false;
    record = InputRecord();
    record.kind = InputRecord::Kind::Resize;
    return true;
  }
  return decoder_.next(record);
}

}  // namespace vt::platform
