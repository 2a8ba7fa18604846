// The wait box, the progress window with its bar, and the Esc check of long
// operations.
#include "ui/progress_window.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_screen.h"
#include "ui/info_window.h"
#include "ui/key_codes.h"
#include "ui/ui_texts.h"
#include "ui/wait_box.h"

namespace vt::test {
namespace {

class ProgressWindowTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    setUiTextSource([](Text text) {
      return text == Text::WaitBox ? std::string("Please wait ...") : std::string();
    });
    setColour(Colour::InfoFrameStyle, 2);
    setColour(Colour::InfoText, 0x1F);
    setColour(Colour::InfoProgressBar, 0x1E);
  }
  void TearDown() override {
    closeProgress();
    setUiTextSource(nullptr);
    HeadlessScreen::TearDown();
  }
};

TEST_F(ProgressWindowTest, TheWaitBoxIsCentredAndPutsTheScreenBack) {
  console->fill(static_cast<Cell>(0x0700 | 'x'));
  showWaitBox();
  // 15 characters of text: a box 19 wide and 3 high in the middle of 80x25.
  const int x = (80 - 19) / 2;
  const int y = (25 - 3) / 2;
  EXPECT_EQ(console->characterAt(x, y), 0xC9);
  EXPECT_EQ(console->textAt(x + 2, y + 1, 15), "Please wait ...");
  EXPECT_EQ(console->attributeAt(x + 2, y + 1), 0x1E);
  EXPECT_EQ(console->characterAt(x + 18, y + 2), 0xBC);
  // Closing the progress window closes the wait box as well: one slot.
  closeProgress();
  EXPECT_EQ(console->characterAt(x, y), 'x');
}

TEST_F(ProgressWindowTest, TheBarFillsWithTheProgressAndTheTextIsOutsideTextDrawnAsIs) {
  showWaitBox();
  updateProgress(1, 4, "Scanning \x08\x1b[2J");
  EXPECT_TRUE(progressShown()) << "the progress window replaced the wait box";
  const int x = (80 - 61) / 2;
  const int y = (25 - 4) / 2;
  EXPECT_EQ(console->textAt(x + 2, y + 1, 14), "Scanning \x08\x1b[2J");
  // 57 bar cells; a quarter of them are full.
  EXPECT_EQ(console->textAt(x + 2, y + 2, 57), std::string(14, '\xB2') + std::string(43, '\xB0'));
  updateProgress(4, 4, "done");
  EXPECT_EQ(console->textAt(x + 2, y + 2, 57), std::string(57, '\xB2'));
  EXPECT_EQ(console->textAt(x + 2, y + 1, 6), "done  ");
  closeWaitBox();
  EXPECT_FALSE(progressShown());
}

TEST_F(ProgressWindowTest, UserAbortedAnswersEscAndDropsOtherKeys) {
  EXPECT_FALSE(userAborted()) << "nothing waits";
  console->typeKeys({kbEnter, kbEsc});
  EXPECT_FALSE(userAborted());
  EXPECT_TRUE(userAborted()) << "Enter was dropped, Esc read";
  EXPECT_FALSE(userAborted());
  EXPECT_EQ(console->pendingInput(), 0u);
}

}  // namespace
}  // namespace vt::test
