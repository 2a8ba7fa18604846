// Views, groups and dialogs: placement, the modal loop and its focus keys,
// saving and restoring the screen, separators, static text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "ui/dialog.h"
#include "ui/event.h"
#include "ui/key_codes.h"
#include "ui/separator.h"
#include "ui/static_text.h"
#include "ui/view.h"

namespace vt::test {
namespace {

// A control that can take the focus and records what happens to it.
class Probe : public TControl {
 public:
  // The probe keeps a reference to the caller's log, so that vector must outlive it. With canFocus
  // false, ofSelectable stays unset and the focus keys pass the probe by.
  Probe(const TRect& bounds, std::string name, std::vector<std::string>& log, bool canFocus = true)
      : TControl(bounds), name_(std::move(name)), log_(log) {
    if (canFocus) options |= ofSelectable;
    eventMask = evKey;
  }
  void onFocus() override { log_.push_back("focus " + name_); }
  // Fills the probe's whole width with '*' while it holds the focus and '-' otherwise. Four
  // one-cell probes at x 1 to 4 therefore read "*---" when the first is focused, which is what the
  // focus test compares.
  void draw() override {
    fill(0, width, focused() ? '*' : '-', 0x07);
    writeLine(0, 0, width, 1);
  }
  // Only the focused probe turns its chosen key into command 0x1234. The loop test expects
  // execute() to return exactly that code.
  void handleEvent(TEvent& event) override {
    if (event.kind == evKey && event.code == keyToCommand && focused()) {
      event.kind = evCommand;
      event.code = 0x1234;
    }
  }
  // Stays 0 unless a test sets it.
  KeyCode keyToCommand = 0;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class ViewsTest : public HeadlessScreen {
 protected:
  // Queues the keys one by one in this order, so execute() reads them in the same order.
  void pressKeys(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) console->typeKeys({key});
  }
  // Each cell gets letter 'a' + (x + y) % 26 with attribute y, so neighbouring cells differ and a
  // restore that is shifted by one shows up. For example, (3,2) gets 'f' with attribute 2.
  void paintBackground() {
    for (int y = 0; y < screenHeight(); ++y) {
      for (int x = 0; x < screenWidth(); ++x) {
        fillCells(x, 1, static_cast<uint8_t>('a' + (x + y) % 26), static_cast<uint8_t>(y));
      }
      writeRows(0, y, screenWidth(), 1);
    }
  }
  std::vector<Cell> screenCells() const { return console->cells(); }
  // The focused probe, by its drawn mark.
  std::string focusMarks(int y, int count) { return console->textAt(0, y, count); }
};

// The dialog corner (10,5) is added to the control's rectangle (1,2)-(5,2), giving left 11, top 7
// and right 15. Width counts both ends, so 11..15 is 5 cells. The first control added becomes the
// current one.
TEST_F(ViewsTest, InsertMovesControlsByTheGroupCorner) {
  TDialog dialog(TRect(10, 5, 40, 15), 0x1F, 0x1E, 1, 0);
  auto* control = dialog.add(std::make_unique<TControl>(TRect(1, 2, 5, 2)));
  EXPECT_EQ(control->left, 11);
  EXPECT_EQ(control->top, 7);
  EXPECT_EQ(control->right, 15);
  EXPECT_EQ(control->width, 5);
  EXPECT_EQ(control->height, 1);
  EXPECT_EQ(control->owner, &dialog);
  EXPECT_EQ(dialog.current, control);
}

// The rectangle (3,4)-(12,8) is 10 by 5 cells. Centring across 80 columns gives (80 - 10) / 2 =
// 35, and down 25 rows gives (25 - 5) / 2 = 10. Without a flag the given corner stays.
TEST_F(ViewsTest, CentringFlagsPlaceTheWindow) {
  struct Case {
    uint32_t flags;
    int left, top;
  };
  const Case cases[] = {
      {0, 3, 4}, {wfCentreX, 35, 4}, {wfCentreY, 3, 10}, {wfCentreX | wfCentreY, 35, 10}};
  for (const Case& c : cases) {
    TDialog dialog(TRect(3, 4, 12, 8), 0x1F, 0x1E, 1, c.flags);
    EXPECT_EQ(dialog.left, c.left) << c.flags;
    EXPECT_EQ(dialog.top, c.top) << c.flags;
    EXPECT_EQ(dialog.right, c.left + 9) << c.flags;
    EXPECT_EQ(dialog.bottom, c.top + 4) << c.flags;
  }
}

// Probe c is not selectable, so Tab from b lands on d. Arrows move too: in "up and left go back",
// Down goes a to b, Right goes b to d, and Up goes back to b. Esc is appended to every case so the
// loop ends with cmCancel.
TEST_F(ViewsTest, FocusKeysWalkTheSelectableControlsAndWrap) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;  // before the closing key
    std::string marks;          // which probe holds the focus afterwards
  };
  const Case cases[] = {
      {"start", {}, "*---"},
      {"tab", {kbTab}, "-*--"},
      {"tab skips the unselectable", {kbTab, kbTab}, "---*"},
      {"tab wraps to the first", {kbTab, kbTab, kbTab}, "*---"},
      {"shift tab wraps to the last", {kbShiftTab}, "---*"},
      {"up and left go back", {kbDown, kbRight, kbUp}, "-*--"},
      {"left from the second", {kbTab, kbLeft}, "*---"},
      {"other keys are ignored", {0x1E61, kbEnter}, "*---"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    TDialog dialog(TRect(0, 0, 20, 6), 0x1F, 0x1E, 1, 0);
    dialog.add(std::make_unique<Probe>(TRect(1, 1, 1, 1), "a", log));
    dialog.add(std::make_unique<Probe>(TRect(2, 1, 2, 1), "b", log));
    dialog.add(std::make_unique<Probe>(TRect(3, 1, 3, 1), "c", log, false));
    dialog.add(std::make_unique<Probe>(TRect(4, 1, 4, 1), "d", log));
    dialog.resetCurrent(0);
    dialog.drawWindow();
    std::vector<KeyCode> keys = c.keys;
    keys.push_back(kbEsc);
    pressKeys(keys);
    EXPECT_EQ(dialog.execute(), cmCancel) << c.name;
    EXPECT_EQ(console->textAt(1, 1, 4), c.marks) << c.name;
    // After the loop the cursor is left hidden.
    EXPECT_FALSE(console->cursor().visible) << c.name;
  }
}

TEST_F(ViewsTest, TheLoopEndsOnEscOkKeysOrACommand) {
  struct Case {
    KeyCode key;
    int32_t result;
  };
  // Esc gives cmCancel, and Ctrl+Enter and F10 give cmOK. Key 0x1F13 is turned into command 0x1234
  // by the probe, and the loop returns that code.
  const Case cases[] = {{kbEsc, cmCancel}, {kbCtrlEnter, cmOK}, {kbF10, cmOK}, {0x1F13, 0x1234}};
  for (const Case& c : cases) {
    std::vector<std::string> log;
    TDialog dialog(TRect(0, 0, 20, 6), 0x1F, 0x1E, 1, 0);
    auto* probe = dialog.add(std::make_unique<Probe>(TRect(1, 1, 1, 1), "a", log));
    probe->keyToCommand = 0x1F13;
    dialog.resetCurrent(0);
    pressKeys({c.key});
    EXPECT_EQ(dialog.execute(), c.result) << std::hex << c.key;
    // Whichever way the loop ends, the modal flag is cleared afterwards.
    EXPECT_FALSE(modalFlag());
  }
}

// Tab and Shift+Tab have no selectable control to move to, yet the loop must neither hang nor
// fail, and it still ends on Esc.
TEST_F(ViewsTest, ADialogWithoutSelectableControlsStillRuns) {
  std::vector<std::string> log;
  TDialog dialog(TRect(0, 0, 20, 6), 0x1F, 0x1E, 1, 0);
  dialog.add(std::make_unique<Probe>(TRect(1, 1, 1, 1), "a", log, false));
  dialog.resetCurrent(0);
  pressKeys({kbTab, kbShiftTab, kbEsc});
  EXPECT_EQ(dialog.execute(), cmCancel);
}

TEST_F(ViewsTest, TheIdleTaskRunsWhileTheLoopWaits) {
  // Static so the captureless lambda can reach it. It is reset here because a static keeps its
  // value between runs.
  static int idleCalls;
  idleCalls = 0;
  setIdleTask([] { ++idleCalls; });
  std::vector<std::string> log;
  TDialog dialog(TRect(0, 0, 20, 6), 0x1F, 0x1E, 1, 0);
  dialog.add(std::make_unique<Probe>(TRect(1, 1, 1, 1), "a", log));
  dialog.resetCurrent(0);
  // No key waiting: the loop polls, running the idle task, until the
  // console hands out an Esc.
  EXPECT_EQ(dialog.execute(), cmCancel);
  // Cleared before the check so that later tests do not run this task.
  setIdleTask(nullptr);
  EXPECT_GE(idleCalls, 1000);
}

// The inner window must put back the outer window's cells, not the background. The '!' rows 10 to
// 12 drawn over both windows stay wherever they lie outside the rectangle being restored.
TEST_F(ViewsTest, NestedDialogsRestoreExactlyTheCellsUnderThem) {
  paintBackground();
  const std::vector<Cell> before = screenCells();
  {
    auto outer = std::make_unique<TDialog>(TRect(5, 3, 60, 20), 0x1F, 0x1E, 2, 0);
    outer->drawWindow();
    const std::vector<Cell> withOuter = screenCells();
    {
      TDialog inner(TRect(20, 8, 75, 23), 0x4F, 0x4E, 1, 0);
      inner.drawWindow();
      // Something else draws over both meanwhile.
      fillCells(0, 80, '!', 0x70);
      writeRows(0, 10, 80, 3);
    }
    // Only the inner block comes back; the row drawn outside it stays.
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < 80; ++x) {
        // The inner rectangle is (20,8)-(75,23), inclusive on all sides, and cells are indexed y *
        // 80 + x.
        bool insideInner = x >= 20 && x <= 75 && y >= 8 && y <= 23;
        if (insideInner) {
          ASSERT_EQ(console->cellAt(x, y), withOuter[static_cast<size_t>(y * 80 + x)])
              << x << "," << y;
        }
      }
    }
    // Cell (2,11) lies outside both windows, so no restore touches it.
    EXPECT_EQ(console->characterAt(2, 11), '!');
  }
  // The outer block is back as it was before; the stray row outside the
  // outer window is the only difference.
  for (int y = 3; y <= 20; ++y) {
    for (int x = 5; x <= 60; ++x) {
      ASSERT_EQ(console->cellAt(x, y), before[static_cast<size_t>(y * 80 + x)]) << x << "," << y;
    }
  }
}

// On an 80x24 screen the window (60,20)-(99,30) is cut at the edges. Its corner is drawn at
// (60,20) and (79,23) is cleared. After it closes the whole screen must match, so the off-screen
// part neither saves nor restores anything.
TEST_F(ViewsTest, WindowsClippedAtTheScreenEdgeRestoreWhatIsOnScreen) {
  useScreen(80, 24);
  paintBackground();
  const std::vector<Cell> before = screenCells();
  {
    TDialog dialog(TRect(60, 20, 99, 30), 0x1F, 0x1E, 2, 0);
    dialog.drawWindow();
    EXPECT_EQ(console->characterAt(60, 20), 0xC9);
    EXPECT_EQ(console->characterAt(79, 23), ' ');
  }
  EXPECT_EQ(screenCells(), before);
}

// Style 0 leaves every cell as it was.
TEST_F(ViewsTest, FrameStyleZeroDrawsNothing) {
  paintBackground();
  const std::vector<Cell> before = screenCells();
  TDialog dialog(TRect(5, 5, 20, 10), 0x1F, 0x1E, 0, 0);
  dialog.drawWindow();
  EXPECT_EQ(screenCells(), before);
}

// The \b markers take no cells and mark "H" as highlighted. The highlight uses the pair's high
// byte 0x4F, and the other text uses the low byte 0x1E. Leaving the block restores everything
// under it.
TEST_F(ViewsTest, SavedViewPutsBackTheBlock) {
  paintBackground();
  const std::vector<Cell> before = screenCells();
  {
    TSavedView view(TRect(0, 0, 79, 23));
    view.fill(0, 80, ' ', 0x07);
    view.writeLine(0, 0, 80, 24);
    view.writeCStr(3, 2, "\bH\bello", 0x4F1E);
    EXPECT_EQ(console->textAt(3, 2, 6), "Hello ");
    EXPECT_EQ(console->attributeAt(3, 2), 0x4F);
  }
  EXPECT_EQ(screenCells(), before);
}

// Each end of a separator that lies on the frame takes a joining piece that depends on the frame
// style. An end inside the window takes the same piece in both styles, as the short lines at x 3
// and y 2 show. Every separator uses the dialog's second colour, 0x1E.
TEST_F(ViewsTest, SeparatorsJoinTheFrame) {
  struct Case {
    int style;
    TRect line;            // relative to the window
    std::string expected;  // the cells of the line, first to last
  };
  // Window (0,0)-(19,9).
  const Case cases[] = {
      {2, TRect(0, 4, 19, 4), "\xC7" + std::string(18, '\xC4') + "\xB6"},
      {1, TRect(0, 4, 19, 4), "\xC3" + std::string(18, '\xC4') + "\xB4"},
      {2, TRect(3, 4, 10, 4), "\xC3" + std::string(6, '\xC4') + "\xB4"},
      {2, TRect(7, 0, 7, 9), "\xD1" + std::string(8, '\xB3') + "\xCF"},
      {1, TRect(7, 0, 7, 9), "\xC2" + std::string(8, '\xB3') + "\xC1"},
      {2, TRect(7, 2, 7, 5), "\xC2\xB3\xB3\xC1"},
      {2, TRect(7, 0, 7, 4), "\xD1\xB3\xB3\xB3\xC1"},
  };
  for (const Case& c : cases) {
    TDialog dialog(TRect(0, 0, 19, 9), 0x1F, 0x1E, c.style, 0);
    dialog.add(std::make_unique<TSeparator>(c.line));
    dialog.drawWindow();
    std::string drawn;
    // A vertical line is read down its column, one cell per row.
    if (c.line.left == c.line.right) {
      for (int y = c.line.top; y <= c.line.bottom; ++y)
        drawn += static_cast<char>(console->characterAt(c.line.left, y));
    } else {
      drawn = console->textAt(c.line.left, c.line.top, c.line.width);
    }
    EXPECT_EQ(drawn, c.expected) << "style " << c.style << " at " << c.line.left << ","
                                 << c.line.top;
    EXPECT_EQ(console->attributeAt(c.line.left, c.line.top), 0x1E);
  }
}

// \x03 centres a line within the 20 columns 2..21, so "mid" gets (20 - 3) / 2 = 8 leading spaces.
// "Hot!" also starts 8 in, at x 10, which is the highlighted cell. The 200-character line is cut
// to 20 cells. "beyond" would be a sixth row, outside rows 1 to 5, so it is not drawn.
TEST_F(ViewsTest, StaticTextLinesCentringAndHighlight) {
  setColour(Colour::InfoText, 0x1F);
  setColour(Colour::InfoProgressBar, 0x1E);
  TDialog dialog(TRect(0, 0, 29, 7), 0x70, 0x70, 1, 0);
  dialog.add(std::make_unique<TStaticText>(
      TRect(2, 1, 21, 5), "left\n\x03mid\n\x03\bHot\b!\nx\n" + std::string(200, 'y') + "\nbeyond",
      colourPairOf(Colour::InfoText, Colour::InfoProgressBar)));
  dialog.drawWindow();
  EXPECT_EQ(console->textAt(2, 1, 20), "left                ");
  EXPECT_EQ(console->textAt(2, 2, 20), "        mid         ");
  EXPECT_EQ(console->textAt(2, 3, 20), "        Hot!        ");
  EXPECT_EQ(console->attributeAt(10, 3), 0x1E);  // highlighted (the pair's high entry)
  EXPECT_EQ(console->attributeAt(13, 3), 0x1F);
  EXPECT_EQ(console->attributeAt(21, 1), 0x1F);  // the cleared rest of the row
  EXPECT_EQ(console->textAt(2, 5, 20), std::string(20, 'y'));
  EXPECT_EQ(console->textAt(22, 5, 2), "  ") << "the text stays inside its rectangle";
  EXPECT_EQ(console->textAt(2, 6, 6), "      ") << "lines past the last row are not drawn";
}

}  // namespace
}  // namespace vt::test
