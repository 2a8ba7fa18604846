// A virtual console in memory: any size, which the caller may change, a
// first-in-first-out queue of input records (or key codes) fed by the caller,
// and the screen readable as text and attributes. Used by tests and whenever
// standard output is not a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace vt::platform {

class HeadlessConsole : public Console {
 public:
  HeadlessConsole(int width, int height);

  int width() const override { return width_; }
  int height() const override { return height_; }
  void writeCells(int x, int y, const Cell* cells, int count) override;
  void readCells(int x, int y, Cell* cells, int count) const override;
  void setCursorPosition(int x, int y) override;
  void setCursorInfo(bool visible, int size) override;
  CursorState cursor() const override { return cursor_; }
  void setTitle(std::string_view title) override { title_ = title; }
  bool waitForInput(int timeoutMs) override;
  bool readInput(InputRecord& record) override;
  // Runs the program without input; its output and errors are kept (the
  // last kMaxProgramOutput bytes of each run) for the test to read.
  ProgramRun runProgram(const ProgramRequest& request) override;
  static constexpr size_t kMaxProgramOutput = 65536;
  const std::string& programOutput() const { return programOutput_; }
  // The requests of the programs run, in order.
  const std::vector<ProgramRequest>& programsRun() const { return programsRun_; }

  // Input side: records are read in the order they were queued.
  void pushInput(const InputRecord& record) { input_.push_back(record); }
  // Queues the record of each PC key code (scan code in the high byte,
  // character in the low byte), which the keyboard driver reads back as that
  // code.
  void typeKeys(std::initializer_list<uint16_t> keyCodes);
  size_t pendingInput() const { return input_.size(); }
  // Whether the read that found the queue empty was a poll (a wait of 0 ms,
  // as a loop asks whether Esc was pressed) rather than a wait for a key.
  bool polling() const { return polling_; }
  // Called when a read finds the queue empty, so a test can end a loop
  // that would otherwise wait for keys forever.
  void setWhenInputEmpty(std::function<void(HeadlessConsole&)> callback) {
    whenEmpty_ = std::move(callback);
  }

  // Screen side.
  Cell cellAt(int x, int y) const;
  uint8_t characterAt(int x, int y) const { return static_cast<uint8_t>(cellAt(x, y) & 0xFF); }
  uint8_t attributeAt(int x, int y) const { return static_cast<uint8_t>(cellAt(x, y) >> 8); }
  // Row y as its raw character bytes.
  std::string rowText(int y) const;
  // count bytes of row y from column x.
  std::string textAt(int x, int y, int count) const;
  const std::vector<Cell>& cells() const { return cells_; }
  const std::string& title() const { return title_; }
  void fill(Cell cell);
  // A new size, as when the user resizes the window: the cells that fit are
  // kept, new ones are blank, and a resize record is queued.
  void resize(int width, int height);

 private:
  int width_;
  int height_;
  std::vector<Cell> cells_;
  CursorState cursor_;
  std::string title_;
  std::deque<InputRecord> input_;
  std::function<void(HeadlessConsole&)> whenEmpty_;
  bool polling_ = false;
  std::string programOutput_;
  std::vector<ProgramRequest> programsRun_;
};

}  // namespace vt::platform
