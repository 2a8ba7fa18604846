/*
 * Draws the bottom status line, with its text after an optional program-title prefix and a clock
 * at the right end. The clock is redrawn only when the second changes. The main line saves the
 * screen cells under it on construction and restores them on destruction. A file-level pointer set
 * through setMainStatusLine gives other code access to it, and the destructor clears that pointer
 * when it holds this line. The clock reads a replaceable time source, with the real local time as
 * the default.
 */
#include "shell/status_line.h"

#include <algorithm>
#include <cstdio>

#include "base/version.h"
#include "base/colour_table.h"
#include "ui/screen.h"

namespace vt {
namespace {

constexpr int kLineColour = 21;
constexpr int kClockColour = 22;
constexpr char kBar = '\xB3';

platform::LocalTime currentLocalTime() {
  return platform::localTime(platform::secondsSince1970());
}

TMainStatusLine::TimeSource timeSource = currentLocalTime;
TMainStatusLine* mainLine = nullptr;

const std::string& versionPrefix() {
  static const std::string prefix = std::string(kProgramTitle) + " " + kBar;
  return prefix;
}

}  // namespace

void TStatusLine::setText(std::string_view text) {
  // Text is cut to the smaller of kMaxText and one less than the screen width; a width of 1 or
  // less gives a limit of 0.
  size_t limit = std::min<size_t>(kMaxText, static_cast<size_t>(std::max(screenWidth() - 1, 0)));
  text_.assign(text.substr(0, std::min(text.size(), limit)));
  // The row itself is drawn here: update alone only refreshes the clock of
  // the main status line.
  drawLine();
  update();
}

TMainStatusLine::TMainStatusLine()
    : TStatusLine(TRect(0, screenHeight() - 1, screenWidth() - 1, screenHeight() - 1)),
      savedCells_(static_cast<size_t>(std::max(width, 0))) {
  // The row's cells are saved before anything is drawn over them, so the destructor can write the
  // screen's last row back as it was.
  readCells(left, top, width, 1, savedCells_.data());
}

TMainStatusLine::~TMainStatusLine() {
  if (mainLine == this) mainLine = nullptr;
  writeCells(left, top, width, 1, savedCells_.data());
}

void TMainStatusLine::drawLine() {
  const uint8_t attribute = colour(kLineColour);
  // The prefix starts in column 1 and one blank column follows it. Example: a 10-character prefix
  // fills columns 1 to 10, and the text starts at 12.
  const int prefixWidth = static_cast<int>(versionPrefix().size()) + 2;
  fill(0, width, ' ', attribute);
  if (showVersion) {
    putStr(1, versionPrefix(), attribute);
    int room = std::max(width - prefixWidth - 1, 0);
    putStr(prefixWidth, std::string_view(text_).substr(0, static_cast<size_t>(room)), attribute);
  } else {
    putStr(1, text_, attribute);
  }
  // With the clock on, only the columns left of it are written, so the clock cells keep what
  // update last drew.
  writeLine(0, 0, showClock ? std::max(width - kClockWidth, 0) : width, 1);
}

void TMainStatusLine::update() {
  if (!showClock) return;
  platform::LocalTime now = timeSource();
  // An unchanged time skips the redraw, so repeated calls within one second write nothing.
  if (now.hour == shownHour_ && now.minute == shownMinute_ && now.second == shownSecond_) return;
  shownHour_ = now.hour;
  shownMinute_ = now.minute;
  shownSecond_ = now.second;
  char clock[16];
  // Each field is reduced modulo 100 to fit two digits, and the precision pads with zeros: 9:05:03
  // shows as 09:05:03.
  std::snprintf(clock, sizeof clock, "%2.2u:%2.2u:%2.2u", static_cast<unsigned>(now.hour) % 100,
                static_cast<unsigned>(now.minute) % 100, static_cast<unsigned>(now.second) % 100);
  const uint8_t attribute = colour(kClockColour);
  fill(0, kClockWidth, ' ', attribute);
  // The clock's first column holds the bar that divides it from the text part.
  fill(0, 1, static_cast<uint8_t>(kBar), attribute);
  putStr(2, clock, attribute);
  writeLine(width - kClockWidth, 0, kClockWidth, 1);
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
