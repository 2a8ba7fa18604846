// The status line on the last screen row, and the editor's main status line
// with its version prefix and clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "ui/view.h"

namespace vt {

class TStatusLine : public TView {
 public:
  explicit TStatusLine(const TRect& bounds) : TView(bounds) {}

  // Keeps at most 255 characters, cut at screen width - 1, and shows them at
  // once (status lines report progress while no event loop runs).
  virtual void setText(std::string_view text);
  virtual void update() { drawLine(); }
  virtual void drawLine() {}

  const std::string& text() const { return text_; }

  static constexpr size_t kMaxText = 255;

 protected:
  std::string text_;
};

class TMainStatusLine : public TStatusLine {
 public:
  // Over the last screen row, with the program title and a bar as its version
  // prefix; the cells under it come back on destruction.
  explicit TMainStatusLine(std::string_view programTitle);
  ~TMainStatusLine() override;
  TMainStatusLine(const TMainStatusLine&) = delete;
  TMainStatusLine& operator=(const TMainStatusLine&) = delete;

  // The clock, when the time shown has changed.
  void update() override;
  // The row: version prefix and text; the clock's cells are left alone.
  void drawLine() override;

  // The whole row with the clock.
  void draw(TCanvas& canvas) override;
  // The line moves to the new last row.
  void screenResized() override;
  void detachFromScreen() override { place_.detach(); }

  bool showVersion = true;
  bool showClock = true;

  static constexpr int kClockWidth = 11;

  // Where the clock reads the time (tests give their own).
  using TimeSource = platform::LocalTime (*)();
  static void setTimeSource(TimeSource source);

 private:
  void drawText(TCanvas& canvas);
  void drawClock(TCanvas& canvas, const platform::LocalTime& now);

  std::string versionPrefix_;
  TScreenPlace place_;
  int shownHour_ = -1;
  int shownMinute_ = -1;
  int shownSecond_ = -1;
};

// The main status line while the editor runs (null before start-up step 11
// and after shut-down).
TMainStatusLine* mainStatusLine();
void setMainStatusLine(TMainStatusLine* line);

}  // namespace vt
