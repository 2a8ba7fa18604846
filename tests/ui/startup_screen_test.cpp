// The start-up screen, and the console through start-up and shut-down, on a
// headless console.
#include "shell/startup_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/language.h"
#include "config/report.h"
#include "config/settings.h"
#include "platform/console/terminal_console.h"
#include "platform/out_of_memory.h"
#include "shell/console_session.h"
#include "shell/input_histories.h"
#include "shell/program_state.h"
#include "tests/support/headless_screen.h"
#include "tests/ui/pty_harness.h"
#include "ui/event.h"
#include "ui/help_request.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/status_line.h"

namespace vt::test {
namespace {

// Every colour starts at 0x07, so only colours a test sets differ. The status clock reads from the
// fixture's clock, which a test sets, for example second = 59 below.
class StatusAndStartupTest : public FixedClockScreen {
 protected:
  void SetUp() override {
    FixedClockScreen::SetUp();
    setAllColours(0x07);
    setColour(Colour::StatusLine, 0x30);
    setColour(Colour::StatusClock, 0x3F);
  }
  std::string lastRow() { return console->rowText(screenHeight() - 1); }
};

// The layout is checked at three screen sizes. The separator column 52, the version line and the
// credits column 54 stay fixed, while the bottom-right corner follows the width and the
// second-last row.
TEST_F(StatusAndStartupTest, StartupScreenLayout) {
  struct Size {
    int width, height;
  };
  for (Size size : {Size{80, 25}, Size{80, 24}, Size{200, 60}}) {
    useScreen(size.width, size.height);
    setColour(Colour::StartupWindow, 0x17);
    setColour(Colour::StartupBorder, 0x1B);
    setColour(Colour::StartupFrameStyle, 2);
    setColour(Colour::StartupLogo, 0x1E);
    setColour(Colour::StartupVersion, 0x1F);
    setColour(Colour::StartupCredits, 0x1A);
    console->fill(platform::makeCell('.', 0x07));
    const std::vector<Cell> before = console->cells();
    {
      auto startup = makeStartupScreen();
      startup->drawWindow();
      // The window stops one row above the bottom because the last row belongs to the status line
      // and must stay untouched.
      const int w = size.width, bottom = size.height - 2;
      const std::string at = std::to_string(w) + "x" + std::to_string(size.height);
      EXPECT_EQ(console->characterAt(0, 0), 0xC9) << at;
      EXPECT_EQ(console->characterAt(w - 1, bottom), 0xBC) << at;
      EXPECT_EQ(console->attributeAt(0, 0), 0x1B) << at;
      EXPECT_EQ(console->rowText(size.height - 1), std::string(static_cast<size_t>(w), '.'))
          << at << ": the status line row is left alone";
      // Separators join the frame and each other.
      EXPECT_EQ(console->characterAt(52, 0), 0xD1) << at;
      EXPECT_EQ(console->characterAt(52, 3), 0xB3) << at;
      EXPECT_EQ(console->characterAt(52, 7), 0xC1) << at;
      EXPECT_EQ(console->characterAt(0, 7), 0xC7) << at;
      EXPECT_EQ(console->characterAt(w - 1, 7), 0xB6) << at;
      EXPECT_EQ(console->characterAt(30, 7), 0xC4) << at;
      // The version line, centred in columns 4..46 of row 6.
      EXPECT_EQ(console->textAt(4, 6, 43),
                std::string(11, ' ') + "Veltrim/Linux 1.51.1" + std::string(12, ' '))
          << at;
      EXPECT_EQ(console->attributeAt(20, 6), 0x1F) << at;
      // Five logo rows in box-drawing characters.
      for (int y = 1; y <= 5; ++y) {
        std::string row = console->textAt(3, y, 48);
        EXPECT_NE(row.find_first_of("\xBA\xCD"), std::string::npos) << at << " logo row " << y;
        EXPECT_EQ(row.find_first_not_of(" \xBA\xBB\xBC\xC8\xC9\xCA\xCB\xCC\xCD\xD2"),
                  std::string::npos)
            << at << " logo row " << y;
      }
      EXPECT_EQ(console->attributeAt(3, 1), 0x1E) << at;
      // Credits.
      std::string credits = console->textAt(54, 2, w - 56);
      EXPECT_NE(credits.find("Veltrim Msg Editor"), std::string::npos) << at;
      EXPECT_EQ(console->attributeAt(54, 2), 0x1A) << at;
      std::string notice;
      // The notice rows 3..6 are joined with blanks, so words wrapped across rows can still be
      // found.
      for (int y = 3; y <= 6; ++y) notice += console->textAt(54, y, w - 56) + " ";
      EXPECT_NE(notice.find("Copyright"), std::string::npos) << at;
      EXPECT_NE(notice.find("developers"), std::string::npos) << at;
      // An inner cell away from the logo and separators is blank in the window colour 0x17.
      EXPECT_EQ(console->characterAt(10, 12), ' ') << at;
      EXPECT_EQ(console->attributeAt(10, 12), 0x17) << at;
    }
    // Destroying the startup screen at the end of the block puts back every cell it covered.
    EXPECT_EQ(console->cells(), before) << "closing restores the screen";
  }
}

TEST_F(StatusAndStartupTest, CreditsAreBrokenToFitTheirBlock) {
  EXPECT_EQ(creditsText(24),
            "\x03Veltrim Msg Editor\n\x03"
            "Copyright (c) 2026 The\n\x03Veltrim developers");
  EXPECT_EQ(creditsText(100),
            "\x03Veltrim Msg Editor\n\x03"
            "Copyright (c) 2026 The Veltrim developers");
  EXPECT_EQ(creditsText(8),
            "\x03Veltrim Msg Editor\n\x03"
            "Copyrigh\n\x03t (c)\n\x03"
            "2026 The\n\x03Veltrim\n\x03"
            "develope\n\x03rs");
}

TEST_F(StatusAndStartupTest, StartupAndShutdownOnTheConsole) {
  std::vector<std::string> texts(300);
  texts[static_cast<size_t>(Text::ReadingConfiguration)] = "Reading configuration ...";
  texts[static_cast<size_t>(Text::ConfigurationRead)] = "Configuration read.";
  setLanguageTexts(texts);
  setColour(Colour::StartupFrameStyle, 1);

  // The session makes its own screen; the fixture's goes first.
  screen.reset();
  // openConsoleOn takes ownership, so c keeps a raw pointer for the checks, and console is pointed
  // at it so the fixture's helpers read the session's console.
  auto owned = std::make_unique<HeadlessConsole>(100, 30);
  HeadlessConsole* c = owned.get();
  c->fill(platform::makeCell('~', 0x05));
  c->setCursorPosition(12, 13);
  const std::vector<Cell> before = c->cells();
  ProgramState state;
  // configurationIncomplete is set before opening; the session started counter is checked after
  // closeStartupScreen.
  state.configurationIncomplete = true;
  openConsoleOn(std::move(owned), state);
  console = c;
  EXPECT_EQ(state.screenWidth, 100);
  EXPECT_EQ(state.screenHeight, 30);
  EXPECT_EQ(c->title(), "Veltrim/Linux 1.51.1");

  beginScreens(state);
  EXPECT_FALSE(c->cursor().visible);
  EXPECT_NE(inputHistories(), nullptr);
  // rfind with position 0 only matches at the start, so this checks that the prompt begins with
  // the text.
  EXPECT_EQ(state.shellPrompt.rfind("PROMPT=[Type 'EXIT' to return to Veltrim]\n\r", 0), 0u);
  // The status line on bottom row 29 opens with the version and a separator.
  EXPECT_EQ(c->textAt(1, 29, 22), "Veltrim/Linux 1.51.1 \xB3");

  showStartupScreen();
  EXPECT_EQ(c->characterAt(0, 0), 0xDA);
  EXPECT_EQ(c->textAt(24, 29, 25), "Reading configuration ...");
  showStatusText(Text::ConfigurationRead);
  // The shorter text is padded with blanks over the end of "Reading configuration ...".
  EXPECT_EQ(c->textAt(24, 29, 20), "Configuration read. ");
  clock().second = 59;
  runIdleTask();
  // The idle task redraws the clock at the right end: columns 89..99 hold a separator and the
  // fixed time.
  EXPECT_EQ(c->textAt(89, 29, 11), "\xB3 09:05:59 ");

  closeStartupScreen(state);
  EXPECT_EQ(state.started, 0u) << "no-screen mode never starts";
  // closeStartupScreen restores the '~' cells that were under the window.
  EXPECT_EQ(c->characterAt(0, 0), '~');
  endScreens();
  EXPECT_EQ(mainStatusLine(), nullptr);
  // endScreens restores every cell and the cursor position and visibility captured before
  // openConsoleOn.
  EXPECT_EQ(c->cells(), before);
  EXPECT_EQ(c->cursor().x, 12);
  EXPECT_TRUE(c->cursor().visible);
  closeConsole();
  console = nullptr;
  EXPECT_EQ(inputHistories(), nullptr);
  EXPECT_EQ(screenConsole(), nullptr);
  // The fixture's screen was reset above, so a new one is made for the tear-down.
  useScreen(80, 25);  // for the fixture's tear-down
}

// A console that says it is a terminal.
class ShownConsole : public HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;
  // Claiming to be interactive is what sends reports to message boxes in the case table below.
  bool isInteractive() const override { return true; }
};

// What a report's message box showed: the idle task runs while the box waits
// for a key, keeps the screen's text and answers with Enter.
std::vector<std::string> boxScreens;
HeadlessConsole* boxConsole = nullptr;
// Runs as the idle task while a box waits. It records every row of the screen, then pushes Enter
// so the box closes and the report returns. Globals are used because this is passed as a plain
// function.
void readBoxAndPressEnter() {
  std::string text;
  for (int row = 0; row < boxConsole->height(); ++row) text += boxConsole->rowText(row) + "\n";
  boxScreens.push_back(text);
  pushKey(kbEnter);
}

TEST_F(StatusAndStartupTest, ReportsShowInMessageBoxesWhileTheTerminalShowsTheScreens) {
  struct Case {
    bool terminal;
    size_t printed;  // reports that reached the printing sink
    size_t boxes;
  };
  // On a terminal both reports open boxes and none reach the sink; otherwise both are printed and
  // no box opens.
  const Case cases[] = {{true, 0, 2}, {false, 2, 0}};
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    // setReportSink answers the sink it replaced; that sink is put back at the end of each case.
    ReportSink previous = setReportSink([&](const Report& r) { seen.push_back(r.text); });
    ProgramState state;
    std::unique_ptr<HeadlessConsole> owned = c.terminal ? std::make_unique<ShownConsole>(80, 25)
                                                        : std::make_unique<HeadlessConsole>(80, 25);
    boxConsole = owned.get();
    boxScreens.clear();
    openConsoleOn(std::move(owned), state);
    beginScreens(state);
    setIdleTask(readBoxAndPressEnter);
    showStartupScreen();
    report(Text{9998}, {});  // numbers without a text: the report says "message N"
    report(Text{9999}, {});
    EXPECT_EQ(seen.size(), c.printed) << c.terminal;
    ASSERT_EQ(boxScreens.size(), c.boxes) << c.terminal;
    if (c.terminal) {
      EXPECT_NE(boxScreens[0].find("message 9998"), std::string::npos) << boxScreens[0];
      EXPECT_NE(boxScreens[1].find("message 9999"), std::string::npos) << boxScreens[1];
    }
    closeStartupScreen(state);
    endScreens();
    // Afterwards reports are printed again.
    report(Text{9997}, {});
    EXPECT_EQ(seen.back(), "message 9997");
    closeConsole();
    setReportSink(previous);
  }
  boxConsole = nullptr;
  console = nullptr;
  useScreen(80, 25);
}

// The help file path is the home directory plus "veltrm.hlp". Because that path does not exist,
// the HelpCannotBeShown text appears in a box.
TEST_F(StatusAndStartupTest, HelpRequestsOpenTheHelpFileOfTheHomeDirectory) {
  std::vector<std::string> texts(300);
  texts[static_cast<size_t>(Text::HelpCannotBeShown)] = "No help here.";
  setLanguageTexts(texts);
  const std::string home = settings().homeDirectory;
  screen.reset();
  auto owned = std::make_unique<HeadlessConsole>(80, 25);
  boxConsole = owned.get();
  boxScreens.clear();
  ProgramState state;
  openConsoleOn(std::move(owned), state);
  beginScreens(state);
  // The new home directory only takes effect through applyHelpFileSettings.
  settings().homeDirectory = "/absent/home";
  applyHelpFileSettings();
  EXPECT_EQ(helpFileName(), "/absent/home/veltrm.hlp");
  // F1 in a dialog reaches the viewer, which tells that the file is missing.
  setIdleTask(readBoxAndPressEnter);
  requestHelp(1000);
  ASSERT_EQ(boxScreens.size(), 1u);
  EXPECT_NE(boxScreens[0].find("No help here."), std::string::npos) << boxScreens[0];
  endScreens();
  setIdleTask(readBoxAndPressEnter);
  requestHelp(1000);
  // After endScreens, requestHelp opens no box, so boxScreens keeps its single entry.
  EXPECT_EQ(boxScreens.size(), 1u) << "no viewer after shut-down";
  setIdleTask(nullptr);
  closeConsole();
  // The home directory and help file name go back to their defaults, so later tests see the usual
  // help path.
  settings().homeDirectory = home;
  setHelpFileName("veltrm.hlp");
  boxConsole = nullptr;
  console = nullptr;
  useScreen(80, 25);
}

// The child process runs in its own process group with stdin and stdout on the pty, opens a
// terminal console, shows the startup screen and calls outOfMemory. The parent expects exit status
// 255 and terminal settings equal to those before the child ran.
TEST(OutOfMemory, TheTerminalIsGivenBackBeforeTheMessage) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  pid_t pid = fork();
  // The child branch is expected to end inside outOfMemory; the parent only sees its exit status
  // and output.
  if (pid == 0) {
    setpgid(0, 0);
    dup2(pty.slave, 0);
    dup2(pty.slave, 1);
    std::vector<std::string> texts(3);
    texts[static_cast<size_t>(Text::OutOfMemory)] = "Not enough memory.\n";
    setLanguageTexts(texts);
    platform::TerminalConsole::Options options;
    ProgramState state;
    openConsoleOn(std::make_unique<platform::TerminalConsole>(options), state);
    beginScreens(state);
    showStartupScreen();
    platform::outOfMemory();
  }
  int status = waitChild(pid, pty);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255);
  EXPECT_TRUE(pty.cooked());
  const std::string& out = pty.output;
  // The last leave-alternate-screen sequence must come after the version text, showing that the
  // startup screen was drawn before the terminal was given back.
  size_t leave = out.rfind("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos);
  EXPECT_GT(leave, out.find("Veltrim/Linux 1.51.1"));
  // The message begins 15 bytes after the start of the 8-byte sequence, so exactly 7 more bytes
  // come between them.
  EXPECT_EQ(out.find("Not enough memory.", leave), leave + 15)
      << testing::PrintToString(out.substr(leave));
}

}  // namespace
}  // namespace vt::test
