/*
 * Keeps a status line on the screen's last row. setText stores the cut text and shows it at once
 * through drawLine, update and a flush. The main line's drawLine repaints only the text part,
 * while update repaints the clock only when the shown second has changed, so both can be called
 * often. A full draw does both, and screenResized moves the line to the new last row. The clock
 * reads the time through a replaceable source, and the main line is tracked in a file-wide
 * pointer.
 */
#include "ui/status_line.h"

#include <algorithm>
#include <cstdio>

#include "base/colour_table.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr char kBar = '\xB3';

platform::LocalTime currentLocalTime() {
  return platform::localTime(platform::secondsSince1970());
}

TMainStatusLine::TimeSource timeSource = currentLocalTime;
TMainStatusLine* mainLine = nullptr;

TRect lastRow() {
  return TRect(0, screenHeight() - 1, screenWidth() - 1, screenHeight() - 1);
}

}  // namespace

void TStatusLine::setText(std::string_view text) {
  // On an 80-column screen the limit is 79, below kMaxText; a zero-width screen keeps nothing.
  size_t limit = std::min<size_t>(kMaxText, static_cast<size_t>(std::max(screenWidth() - 1, 0)));
  text_.assign(text.substr(0, std::min(text.size(), limit)));
  // The row itself is drawn here: update alone only refreshes the clock of
  // the main status line.
  drawLine();
  update();
  flushScreen();
}

TMainStatusLine::TMainStatusLine(std::string_view programTitle)
    : TStatusLine(lastRow()), versionPrefix_(std::string(programTitle) + " " + kBar) {
  place_.open(*this, *this);
}

TMainStatusLine::~TMainStatusLine() {
  // The pointer is cleared so that mainStatusLine is not left pointing at a destroyed line.
  if (mainLine == this) mainLine = nullptr;
  place_.close();
}

void TMainStatusLine::drawText(TCanvas& canvas) {
  // With the clock shown, its cells are left alone.
  TCanvas row = canvas.part(0, 0, showClock ? std::max(width - kClockWidth, 0) : width, 1);
  const uint8_t attribute = colour(Colour::StatusLine);
  // The prefix starts at column 1 and one blank follows it, so the text starts at the prefix
  // length plus 2.
  const int prefixWidth = static_cast<int>(versionPrefix_.size()) + 2;
  row.fill(0, 0, width, ' ', attribute);
  if (showVersion) {
    row.putStr(1, 0, versionPrefix_, attribute);
    int room = std::max(width - prefixWidth - 1, 0);
    row.putStr(prefixWidth, 0, std::string_view(text_).substr(0, static_cast<size_t>(room)),
               attribute);
  } else {
    row.putStr(1, 0, text_, attribute);
  }
}

void TMainStatusLine::drawClock(TCanvas& canvas, const platform::LocalTime& now) {
  shownHour_ = now.hour;
  shownMinute_ = now.minute;
  shownSecond_ = now.second;
  char clock[16];
  std::snprintf(clock, sizeof clock, "%2.2u:%2.2u:%2.2u", static_cast<unsigned>(now.hour) % 100,
                static_cast<unsigned>(now.minute) % 100, static_cast<unsigned>(now.second) % 100);
  const uint8_t attribute = colour(Colour::StatusClock);
  const int x = width - kClockWidth;
  canvas.fill(x, 0, kClockWidth, ' ', attribute);
  canvas.fill(x, 0, 1, static_cast<uint8_t>(kBar), attribute);
  canvas.putStr(x + 2, 0, clock, attribute);
}

void TMainStatusLine::drawLine() {
  TCanvas own = canvas();
  drawText(own);
}

void TMainStatusLine::update() {
  if (!showClock) return;
  platform::LocalTime now = timeSource();
  // Nothing is drawn while the same second is still shown; the initial -1 values make the first
  // call draw.
  if (now.hour == shownHour_ && now.minute == shownMinute_ && now.second == shownSecond_) return;
  TCanvas own = canvas();
  drawClock(own, now);
}

void TMainStatusLine::draw(TCanvas& canvas) {
  drawText(canvas);
  if (showClock) drawClock(canvas, timeSource());
}

void TMainStatusLine::screenResized() {
  TRect row = lastRow();
  setCorners(row.left, row.top, row.right, row.bottom);
}

void TMainStatusLine::setTimeSource(TimeSource source) {
  timeSource = source ? source : currentLocalTime;
}

TMainStatusLine* mainStatusLine() {
  return mainLine;
}
void setMainStatusLine(TMainStatusLine* line) {
  mainLine = line;
}

}  // namespace vt
