// The console on a POSIX terminal. The cell buffer lives in memory; writes
// are collected there and sent by flush (and before every wait for input), as
// the changed cells only. The terminal is taken (raw mode, alternate screen)
// only when the first drawn cell is flushed, so text printed before that stays
// plain. When the terminal is resized the buffer can follow its size, and a
// resize record tells the reader of the input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/console/code_page.h"
#include "platform/console/console.h"
#include "platform/console/terminal_input.h"
#include "platform/console/terminal_output.h"

namespace vt::platform {

class TerminalConsole : public Console {
 public:
  struct Options {
    int inputFd = 0;  // -1: no keyboard
    int outputFd = 1;
    int width = 80;  // size of the cell buffer
    int height = 25;
    CodePage codePage = CodePage::Cp437;
    int escapeTimeoutMs = 50;  // a lone ESC is the Esc key after this
    // When set, a resize of the terminal resizes the cell buffer (never below
    // the minimum; a smaller terminal shows what fits) and queues a resize
    // record. Otherwise the buffer keeps its size and what fits is shown.
    bool followTerminalSize = false;
    int minimumWidth = 1;
    int minimumHeight = 1;
  };

  explicit TerminalConsole(const Options& options);
  ~TerminalConsole() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void writeCells(int x, int y, const Cell* cells, int count) override;
  void readCells(int x, int y, Cell* cells, int count) const override;
  // Moves the cells, and when the block spans most of the terminal's width
  // scrolls the terminal's rows as well, so that the next flush sends only
  // what the scroll did not bring: the rows scrolled in and the cells beside
  // the block.
  void scrollRows(int x, int count, int top, int bottom, int lines) override;
  void setCursorPosition(int x, int y) override;
  void setCursorInfo(bool visible, int size) override;
  CursorState cursor() const override { return cursor_; }
  void setTitle(std::string_view title) override;
  bool waitForInput(int timeoutMs) override;
  bool readInput(InputRecord& record) override;
  void flush() override;
  void release() override;
  bool isInteractive() const override { return true; }
  // Gives the terminal back (cooked mode, main screen, cursor shown) while
  // the program runs on it, then takes it again and sends every cell.
  ProgramRun runProgram(const ProgramRequest& request) override;

 private:
  bool takeTerminal();
  void handleSignals();
  void resizeBuffer(int width, int height);
  void readBytes();
  void send(const std::string& bytes);
  void waitForAnyKey(const std::string& text);

  Options options_;
  int width_;
  int height_;
  std::vector<Cell> cells_;
  CursorState cursor_;
  std::string title_;
  bool taken_ = false;
  bool inputClosed_ = false;
  int dirtyFirst_ = -1;  // rows changed since the last flush
  int dirtyLast_ = -1;
  bool cursorDirty_ = false;
  bool resizePending_ = false;  // a resize record waits for the reader
  std::string scrolls_;         // terminal scrolls to send before the next render
  TerminalScreenWriter writer_;
  TerminalInputDecoder decoder_;
  uint64_t escapeDeadline_ = 0;  // when held-back bytes are taken as typed
};

}  // namespace vt::platform
