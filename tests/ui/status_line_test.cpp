// The main status line: its layout with and without version and clock, and
// a clock that is redrawn only when the time shown changes.
#include "ui/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "ui/event.h"

namespace vt::test {
namespace {

constexpr char kTitle[] = "Veltrim/Linux 1.51.1";

class StatusLineTest : public FixedClockScreen {
 protected:
  void SetUp() override {
    FixedClockScreen::SetUp();
    setColour(Colour::StatusLine, 0x30);
    setColour(Colour::StatusClock, 0x3F);
  }
  std::string lastRow() { return console->rowText(screenHeight() - 1); }
};

TEST_F(StatusLineTest, MainStatusLineLayout) {
  const std::string prefix = " Veltrim/Linux 1.51.1 \xB3 ";
  struct Case {
    bool version;
    bool clock;
    std::string text;
    std::string row;  // the whole 80-cell row
  };
  const std::string clock = "\xB3 09:05:07 ";
  const std::string longText(100, 'x');
  const Case cases[] = {
      {true, true, "Reading", prefix + "Reading" + std::string(80 - 24 - 7 - 11, ' ') + clock},
      {false, true, "Reading", " Reading" + std::string(80 - 8 - 11, ' ') + clock},
      {true, false, "Reading", prefix + "Reading" + std::string(80 - 24 - 7, ' ')},
      {true, true, longText, prefix + std::string(80 - 24 - 11, 'x') + clock},
      {true, false, longText, prefix + std::string(55, 'x') + " "},
      {false, false, longText, " " + std::string(79, 'x')},
  };
  for (const Case& c : cases) {
    console->fill(platform::makeCell('#', 0x07));
    TMainStatusLine line(kTitle);
    line.showVersion = c.version;
    line.showClock = c.clock;
    line.setText(c.text);
    EXPECT_EQ(lastRow(), c.row) << c.version << c.clock << c.text.size();
    EXPECT_EQ(console->attributeAt(5, 24), 0x30);
    if (c.clock) {
      EXPECT_EQ(console->attributeAt(75, 24), 0x3F);
    }
    EXPECT_LE(line.text().size(), 79u);
  }
  // The row comes back when the line goes.
  EXPECT_EQ(lastRow(), std::string(80, '#'));
}

TEST_F(StatusLineTest, ClockIsRedrawnOnlyWhenTheTimeChanges) {
  TMainStatusLine line(kTitle);
  line.setText("");
  EXPECT_EQ(console->textAt(69, 24, 11), "\xB3 09:05:07 ");
  // Something draws over the clock; the same second does not redraw it.
  console->writeCells(69, 24, std::vector<Cell>(11, platform::makeCell('!', 0x07)).data(), 11);
  line.update();
  EXPECT_EQ(console->textAt(69, 24, 11), std::string(11, '!'));
  clock().second = 8;
  runIdleTask();  // not installed: nothing happens
  EXPECT_EQ(console->textAt(69, 24, 11), std::string(11, '!'));
  line.update();
  EXPECT_EQ(console->textAt(69, 24, 11), "\xB3 09:05:08 ");
  // Setting the text leaves the clock cells alone.
  console->writeCells(69, 24, std::vector<Cell>(11, platform::makeCell('!', 0x07)).data(), 11);
  line.setText("new");
  EXPECT_EQ(console->textAt(69, 24, 11), std::string(11, '!'));
  line.showClock = false;
  clock().hour = 23;
  line.update();
  EXPECT_EQ(console->textAt(69, 24, 11), std::string(11, '!'));
}

}  // namespace
}  // namespace vt::test
