// The drawing model beneath the views: canvases that translate and clip,
// groups that hold views and other groups, the screen's stack of open views
// redrawn after a resize, one flush per turn of the event loop, and the
// headless console's key queue with a loop stepped one event at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "ui/canvas.h"
#include "ui/dialog.h"
#include "ui/event.h"
#include "ui/key_codes.h"
#include "ui/static_text.h"
#include "ui/status_line.h"

namespace vt::test {
namespace {

// A selectable control showing '*' while it has the focus, '-' otherwise.
class Mark : public TControl {
 public:
  explicit Mark(const TRect& bounds) : TControl(bounds) {
    options |= ofSelectable;
    eventMask = evKey;
  }
  using TControl::draw;
  void draw(TCanvas& canvas) override { canvas.fill(0, 0, width, focused() ? '*' : '-', 0x70); }
};

// A plain view that paints itself with one character.
class Patch : public TView {
 public:
  Patch(const TRect& bounds, char c) : TView(bounds), c_(c) {}
  void draw(TCanvas& canvas) override {
    canvas.fillRect(0, 0, width, height, static_cast<uint8_t>(c_), 0x2A);
  }

 private:
  char c_;
};

platform::LocalTime noon() {
  platform::LocalTime time{};
  time.hour = 12;
  return time;
}

// A console that counts its flushes.
class CountingConsole : public HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;
  void flush() override { ++flushes; }
  int flushes = 0;
};

class DrawingModelTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    setColour(Colour::StatusLine, 0x30);
    setColour(Colour::StatusClock, 0x3F);
    setColour(Colour::DialogWindow, 0x1F);
    setColour(Colour::InfoText, 0x4E);
    TMainStatusLine::setTimeSource(noon);
  }
  void TearDown() override {
    TMainStatusLine::setTimeSource(nullptr);
    HeadlessScreen::TearDown();
  }

  // The scene of the resize test: the status line, a centred window with a
  // text, and a centred dialog over it with a text and two marks, the
  // second focused.
  struct Scene {
    std::unique_ptr<TMainStatusLine> line;
    std::unique_ptr<TDialog> window;
    std::unique_ptr<TDialog> dialog;
  };
  static Scene openScene() {
    Scene scene;
    scene.line = std::make_unique<TMainStatusLine>("Title");
    scene.line->setText("status");
    scene.window =
        std::make_unique<TDialog>(TRect(0, 0, 59, 15), 0x17, 0x1B, 2, wfCentreX | wfCentreY);
    scene.window->add(std::make_unique<TStaticText>(TRect(2, 1, 40, 2), "window\nsecond",
                                                    colourPairOf(Colour::DialogWindow)));
    scene.window->drawWindow();
    scene.dialog =
        std::make_unique<TDialog>(TRect(0, 0, 29, 7), 0x4F, 0x4E, 1, wfCentreX | wfCentreY);
    const std::string centred = std::string(1, TStaticText::kCentre) + "dialog";
    scene.dialog->add(
        std::make_unique<TStaticText>(TRect(1, 1, 27, 1), centred, colourPairOf(Colour::InfoText)));
    scene.dialog->add(std::make_unique<Mark>(TRect(2, 3, 4, 3)));
    auto* second = scene.dialog->add(std::make_unique<Mark>(TRect(6, 3, 8, 3)));
    scene.dialog->resetCurrent(0);
    scene.dialog->selectView(second);
    scene.dialog->drawWindow();
    return scene;
  }

  // What a screen of the given size shows when the scene is opened on it from
  // the start, and the dialog or the window closed again.
  static std::vector<Cell> freshScreen(int width, int height, bool withWindow, bool withDialog) {
    auto owned = std::make_unique<HeadlessConsole>(width, height);
    HeadlessConsole* fresh = owned.get();
    TScreen other(std::move(owned));
    Scene scene = openScene();
    if (!withDialog) scene.dialog.reset();
    if (!withWindow) scene.window.reset();
    return fresh->cells();
  }
};

TEST_F(DrawingModelTest, CanvasesTranslateAndClip) {
  console->fill(platform::makeCell('.', 0x07));
  TCanvas whole(*screen);
  TCanvas area = whole.part(10, 5, 6, 3);
  EXPECT_EQ(area.width(), 6);
  area.putStr(-2, 0, "abcdefghij", 0x1F);  // starts left of the area
  area.fill(0, -1, 6, '#', 0x07);          // the rows above and below
  area.fill(0, 3, 6, '#', 0x07);
  area.putCStr(4, 2, "x\by\bz", 0x4F1E);  // runs past the right edge
  EXPECT_EQ(console->textAt(8, 5, 10), "..cdefgh..");
  EXPECT_EQ(console->textAt(10, 4, 6), "......");
  EXPECT_EQ(console->textAt(10, 8, 6), "......");
  EXPECT_EQ(console->textAt(14, 7, 3), "xy.");
  EXPECT_EQ(console->attributeAt(15, 7), 0x4F);

  // A part of a part stays inside both; reaching keeps only the outer clip.
  TCanvas inner = area.part(3, 1, 10, 1);
  inner.fill(0, 0, 10, '+', 0x07);
  EXPECT_EQ(console->textAt(10, 6, 8), "...+++..");
  area.reaching(0, 2, 6, 1).fill(0, 0, 6, '=', 0x07);
  area.reaching(0, 3, 6, 1).fill(0, 0, 6, '=', 0x07);
  EXPECT_EQ(console->textAt(10, 7, 6), "======");
  EXPECT_EQ(console->textAt(10, 8, 6), "......");

  // Frames are clipped at the screen edge; a canvas without a screen draws
  // nothing and does not fail.
  whole.frame(77, 23, 5, 4, 0x1E, 2);
  EXPECT_EQ(console->textAt(77, 23, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(console->textAt(77, 24, 3), "\xBA..");
  TCanvas nowhere;
  nowhere.putStr(0, 0, "lost", 0x07);
  EXPECT_FALSE(nowhere.hasScreen());
}

TEST_F(DrawingModelTest, ControlsDrawClippedToTheirWindow) {
  console->fill(platform::makeCell('.', 0x07));
  TDialog dialog(TRect(10, 5, 29, 9), 0x1F, 0x1E, 1, 0);
  // A static text wider than the window, and a view that reaches past it.
  dialog.add(std::make_unique<TStaticText>(TRect(1, 1, 40, 1), std::string(40, 't'),
                                           colourPairOf(Colour::DialogWindow)));
  dialog.add(std::make_unique<Patch>(TRect(15, 3, 30, 10), 'p'));
  dialog.drawWindow();
  EXPECT_EQ(console->textAt(11, 6, 20), std::string(19, 't') + ".");
  EXPECT_EQ(console->textAt(25, 8, 6), "ppppp.");
  EXPECT_EQ(console->textAt(25, 9, 6), "ppppp.") << "over the frame, drawn before it";
  EXPECT_EQ(console->textAt(25, 10, 5), ".....") << "nothing below the window";
}

TEST_F(DrawingModelTest, GroupsHoldGroupsAndTheFocusWalksThroughThem) {
  TDialog outer(TRect(10, 5, 49, 19), 0x1F, 0x1E, 2, 0);
  outer.add(std::make_unique<Mark>(TRect(1, 1, 1, 1)));
  auto inner = std::make_unique<TGroup>(TRect(2, 3, 21, 8), 0x2F, 0x2E, 1, 0);
  auto* x = inner->add(std::make_unique<Mark>(TRect(1, 1, 1, 1)));
  inner->add(std::make_unique<Mark>(TRect(2, 1, 2, 1)));
  auto* innerGroup = outer.add(std::move(inner));
  outer.add(std::make_unique<Mark>(TRect(1, 12, 1, 12)));

  // The inner group and its controls lie relative to the outer corner, and
  // the inner group is no window of its own.
  EXPECT_EQ(innerGroup->left, 12);
  EXPECT_EQ(innerGroup->top, 8);
  EXPECT_EQ(x->left, 13);
  EXPECT_EQ(x->top, 9);
  EXPECT_EQ(screen->openViews().size(), 1u);

  outer.resetCurrent(0);
  outer.drawWindow();
  EXPECT_EQ(console->characterAt(12, 8), 0xDA) << "the inner frame";
  EXPECT_EQ(console->attributeAt(15, 10), 0x2F) << "the inner background";

  // Which marks are focused: outer first, inner two, outer last.
  auto marks = [&] {
    return std::string(1, static_cast<char>(console->characterAt(11, 6))) +
           console->textAt(13, 9, 2) + static_cast<char>(console->characterAt(11, 17));
  };
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::string marks;
  };
  const Case cases[] = {
      {"start", {}, "*---"},
      {"into the group", {kbTab}, "-*--"},
      {"inside the group", {kbTab, kbTab}, "--*-"},
      {"out of the group", {kbTab, kbTab, kbTab}, "---*"},
      {"round to the first", {kbTab, kbTab, kbTab, kbTab}, "*---"},
      {"back into the group, at its current control", {kbShiftTab, kbShiftTab}, "-*--"},
      {"back out of the group", {kbShiftTab, kbShiftTab, kbShiftTab}, "*---"},
      {"back inside the group", {kbTab, kbTab, kbShiftTab}, "-*--"},
  };
  for (const Case& c : cases) {
    outer.selectView(outer.first);
    innerGroup->resetCurrent(0);
    outer.drawWindow();
    int32_t result = 0;
    for (KeyCode key : c.keys) {
      console->typeKeys({key});
      EXPECT_FALSE(outer.step(result)) << c.name;
    }
    EXPECT_EQ(marks(), c.marks) << c.name;
  }
}

TEST_F(DrawingModelTest, AResizeRedrawsTheOpenViewsAtTheNewSize) {
  struct Size {
    int width, height;
  };
  for (Size size : {Size{100, 30}, Size{80, 24}, Size{132, 50}}) {
    useScreen(80, 25);
    setColour(Colour::StatusLine, 0x30);
    Scene scene = openScene();
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);

    // The terminal is resized and shows nothing useful any more.
    console->resize(size.width, size.height);
    console->fill(platform::makeCell('?', 0x07));
    int32_t result = 0;
    EXPECT_FALSE(scene.dialog->step(result)) << at;

    EXPECT_EQ(screenWidth(), size.width) << at;
    EXPECT_EQ(console->cells(), freshScreen(size.width, size.height, true, true)) << at;
    // Both windows are centred again, the dialog over the window, and the
    // status line lies on the new last row.
    const int windowLeft = (size.width - 60) / 2, windowTop = (size.height - 16) / 2;
    const int dialogLeft = (size.width - 30) / 2, dialogTop = (size.height - 8) / 2;
    EXPECT_EQ(console->characterAt(windowLeft, windowTop), 0xC9) << at;
    EXPECT_EQ(console->textAt(windowLeft + 2, windowTop + 1, 6), "window") << at;
    EXPECT_EQ(console->characterAt(dialogLeft, dialogTop), 0xDA) << at;
    EXPECT_EQ(console->textAt(dialogLeft + 11, dialogTop + 1, 6), "dialog") << at;
    EXPECT_EQ(console->textAt(dialogLeft + 2, dialogTop + 3, 7), "--- ***") << at;
    EXPECT_EQ(console->textAt(1, size.height - 1, 14), "Title \xB3 status") << at;
    EXPECT_EQ(console->textAt(size.width - 9, size.height - 1, 8), "12:00:00") << at;

    // Closing the dialog shows the window under it, drawn again rather than
    // from cells saved at the old size; closing the window leaves only the
    // status line.
    scene.dialog.reset();
    EXPECT_EQ(console->cells(), freshScreen(size.width, size.height, true, false)) << at;
    scene.window.reset();
    EXPECT_EQ(console->cells(), freshScreen(size.width, size.height, false, false)) << at;
    scene.line.reset();
    EXPECT_EQ(console->cells(), std::vector<Cell>(static_cast<size_t>(size.width * size.height),
                                                  platform::kBlankCell))
        << at;
  }
}

TEST_F(DrawingModelTest, WindowsOpenedAfterAResizeRestoreTheirCells) {
  Scene scene = openScene();
  console->resize(100, 30);
  TEvent event;
  event.read();
  const std::vector<Cell> redrawn = console->cells();
  {
    TDialog late(TRect(5, 5, 30, 12), 0x70, 0x70, 2, 0);
    late.drawWindow();
    EXPECT_EQ(console->characterAt(5, 5), 0xC9);
  }
  EXPECT_EQ(console->cells(), redrawn);
}

TEST_F(DrawingModelTest, TypedKeysComeOutFirstInFirstOut) {
  console->typeKeys({kbTab, 0x1E61, kbEsc, kbCtrlEnter, kbF10, kbShiftTab, kbUp, 0x0061});
  std::vector<KeyCode> read;
  for (int i = 0; i < 8; ++i) read.push_back(readKey());
  EXPECT_EQ(read, (std::vector<KeyCode>{kbTab, 0x1E61, kbEsc, kbCtrlEnter, kbF10, kbShiftTab, kbUp,
                                        0x0061}));
  EXPECT_EQ(readKey(), 0);
}

TEST_F(DrawingModelTest, OutputIsFlushedOncePerTurnOfTheLoop) {
  auto owned = std::make_unique<CountingConsole>(80, 25);
  CountingConsole* counting = owned.get();
  screen = std::make_unique<TScreen>(std::move(owned));
  console = counting;
  TDialog dialog(TRect(0, 0, 79, 23), 0x1F, 0x1E, 2, 0);
  for (int y = 1; y < 22; ++y) dialog.add(std::make_unique<Mark>(TRect(1, y, 77, y)));
  dialog.resetCurrent(0);
  dialog.drawWindow();
  EXPECT_EQ(counting->flushes, 0) << "drawing alone sends nothing";

  int32_t result = 0;
  counting->typeKeys({kbTab});
  EXPECT_FALSE(dialog.step(result));
  EXPECT_EQ(counting->flushes, 1);

  counting->typeKeys({kbDown, kbDown, kbEsc});
  EXPECT_EQ(dialog.execute(), cmCancel);
  EXPECT_EQ(counting->flushes, 4) << "one per key read";

  // A status line shows progress while no loop runs: its text is sent at
  // once.
  TMainStatusLine line("Title");
  line.setText("working");
  EXPECT_EQ(counting->flushes, 5);
}

}  // namespace
}  // namespace vt::test
