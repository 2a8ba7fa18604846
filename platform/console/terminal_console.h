// The console on a POSIX terminal. The cell buffer lives in memory; the
// terminal is taken (raw mode, alternate screen) only when the first cell is
// drawn, so text printed before that stays plain. Every write is sent at once,
// as the changed cells only.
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
  };

  explicit TerminalConsole(const Options& options);
  ~TerminalConsole() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void writeCells(int x, int y, const Cell* cells, int count) override;
  void readCells(int x, int y, Cell* cells, int count) const override;
  void setCursorPosition(int x, int y) override;
  void setCursorInfo(bool visible, int size) override;
  CursorState cursor() const override { return cursor_; }
  void setTitle(std::string_view title) override;
  bool waitForInput(int timeoutMs) override;
  bool readInput(InputRecord& record) override;
  void flush() override;
  void release() override;
  bool isInteractive() const override { return true; }

 private:
  bool takeTerminal();
  void handleSignals();
  void readBytes();
  void send(const std::string& bytes);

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
  TerminalScreenWriter writer_;
  TerminalInputDecoder decoder_;
  uint64_t escapeDeadline_ = 0;  // when held-back bytes are taken as typed
};

}  // namespace vt::platform
