#include "shell/console_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "areas/hudson_size_check.h"
#include "base/data_directory.h"
#include "base/version.h"
#include "config/language.h"
#include "config/report.h"
#include "config/settings.h"
#include "platform/clock.h"
#include "platform/console/code_page.h"
#include "platform/console/headless_console.h"
#include "platform/console/terminal_console.h"
#include "platform/console/terminal_mode.h"
#include "platform/environment.h"
#include "platform/out_of_memory.h"
#include "reader/program_runner.h"
#include "shell/idle_task.h"
#include "shell/input_histories.h"
#include "shell/startup_screen.h"
#include "ui/dialog.h"
#include "ui/event.h"
#include "ui/file_prompt.h"
#include "ui/help_request.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/ui_texts.h"

namespace vt {
namespace {

constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 25;

struct ConsoleSession {
  SavedCursor savedCursor;
  std::unique_ptr<TMainStatusLine> statusLine;
  std::unique_ptr<TDialog> startupScreen;
  bool boxingReports = false;
  ReportSink previousSink;
};

ConsoleSession& session() {
  static ConsoleSession s;
  return s;
}

// The terminal back in its normal state (which shows the user's own screen
// again: nothing of the editor stays on it), Text::OutOfMemory, status 1.
// Nothing is saved, and nothing here allocates.
void outOfMemoryExit() {
  static bool exiting = false;
  if (screenConsole() && !exiting) {
    exiting = true;
    screenConsole()->release();
  }
  const std::string& text = languageText(Text::OutOfMemory);
  std::fputs(text.empty() ? "Out of memory.\n" : text.c_str(), stdout);
  std::fflush(stdout);
  std::_Exit(kExitOutOfMemory);
}

// While a terminal shows the screens, configuration reports appear in a
// message box the user acknowledges (printed, they would land on the
// editor's screen and vanish with it).
void showReportsInBoxes() {
  platform::Console* console = screenConsole();
  if (!console || !console->isInteractive() || session().boxingReports) return;
  session().boxingReports = true;
  session().previousSink = setReportSink([](const Report& r) { messageBox(r.text); });
}

void restoreReportSink() {
  ConsoleSession& s = session();
  if (!s.boxingReports) return;
  s.boxingReports = false;
  setReportSink(std::move(s.previousSink));
}

// The language file's text for the framework's dialogs.
std::string frameworkText(Text text) {
  return languageText(text);
}

}  // namespace

void openConsoleOn(std::unique_ptr<platform::Console> console, ProgramState& state) {
  console->setTitle(kProgramTitle);
  state.screenWidth = console->width();
  state.screenHeight = console->height();
  initScreen(std::move(console));
  initKeyboard();
  platform::setOutOfMemoryHandler(outOfMemoryExit);
}

bool openConsole(ProgramState& state) {
  const bool terminal = isatty(STDOUT_FILENO);
  int width = state.screenWidth;
  int height = state.screenHeight;
  int terminalWidth = 0, terminalHeight = 0;
  if (terminal &&
      platform::terminal_mode::windowSize(STDOUT_FILENO, terminalWidth, terminalHeight)) {
    if (width <= 0) width = terminalWidth;
    if (height <= 0) height = terminalHeight;
  }
  if (width <= 0) width = kDefaultWidth;
  if (height <= 0) height = kDefaultHeight;

  // The screens speak the sequences of xterm and its kin; a terminal that
  // says it understands none would show them as garbage.
  const auto term = platform::environmentVariable("TERM");
  const bool dumb = !term || term->empty() || *term == "dumb";
  if (terminal && dumb && !state.writeMode) {
    std::fprintf(stderr,
                 "veltrm: the terminal type (TERM) is %s; the editor needs a terminal that "
                 "understands cursor movement and colours (for example xterm or linux).\n",
                 term && !term->empty() ? "dumb" : "not set");
    return false;
  }
  const bool tooSmall = width < kMinimumScreenWidth || height < kMinimumScreenHeight;
  if (terminal && tooSmall && !state.writeMode) {
    std::fprintf(stderr,
                 "veltrm: the screen is %d x %d characters; the editor needs at least %d x %d.\n",
                 width, height, kMinimumScreenWidth, kMinimumScreenHeight);
    return false;
  }
  if (terminal && !tooSmall) {
    platform::TerminalConsole::Options options;
    options.inputFd = isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
    options.outputFd = STDOUT_FILENO;
    options.width = width;
    options.height = height;
    options.codePage = platform::codePageFromEnvironment();
    // Unless the command line gave a size, the screens follow the terminal's,
    // never below the smallest the editor draws on.
    options.followTerminalSize = state.screenWidth <= 0 && state.screenHeight <= 0;
    options.minimumWidth = kMinimumScreenWidth;
    options.minimumHeight = kMinimumScreenHeight;
    openConsoleOn(std::make_unique<platform::TerminalConsole>(options), state);
  } else {
    // Nothing to draw on (a script, cron): the screens go nowhere.
    openConsoleOn(
        std::make_unique<platform::HeadlessConsole>(std::max(width, 1), std::max(height, 1)),
        state);
  }
  return true;
}

void beginScreens(ProgramState& state) {
  auto prompt = platform::environmentVariable("PROMPT");
  state.shellPrompt = makeShellPrompt(prompt ? prompt->c_str() : nullptr);
  // The command shell gets the entry's text as its prompt.
  setShellPrompt(state.shellPrompt.substr(state.shellPrompt.find('=') + 1));
  saveCursor(session().savedCursor);
  setCursorShape(0);
  std::srand(static_cast<unsigned>(platform::secondsSince1970()));
  session().statusLine = std::make_unique<TMainStatusLine>(kProgramTitle);
  setMainStatusLine(session().statusLine.get());
  session().statusLine->setText("");
  createInputHistories();
  setIdleTask(idleTask);
  setUiTextSource(frameworkText);
  // F1 in a dialog opens the help viewer; its prompt for another help file
  // shares the file-name history.
  setHelpHandler(showHelp);
  setHelpFileHistory(&inputHistories()->fileNames);
  setFileNameHistory(&inputHistories()->fileNames);
  showReportsInBoxes();
}

void showStartupScreen() {
  session().startupScreen = makeStartupScreen();
  session().startupScreen->drawWindow();
  showStatusText(Text::ReadingConfiguration);
}

void showStatusText(Text text) {
  if (TMainStatusLine* line = mainStatusLine()) line->setText(languageText(text));
}

void applyStatusLineSettings() {
  TMainStatusLine* line = mainStatusLine();
  if (!line) return;
  line->showClock = settings().showClock;
  line->showVersion = settings().showVersion;
  line->setText("");
}

void applyHelpFileSettings() {
  setHelpFileName(shippedFile(settings().homeDirectory, settings().dataDirectory, "veltrm.hlp"));
}

void closeStartupScreen(ProgramState& state) {
  if (!state.configurationIncomplete) {
    if (TMainStatusLine* line = mainStatusLine()) line->setText("");
    checkHudsonTextSize(settings());
  }
  session().startupScreen.reset();
  if (!state.configurationIncomplete) state.started = 1;
}

void releaseConsole() {
  if (platform::Console* console = screenConsole()) console->release();
}

void endScreens() {
  session().startupScreen.reset();
  setIdleTask(nullptr);
  setMainStatusLine(nullptr);
  session().statusLine.reset();
  if (platform::Console* console = screenConsole()) {
    restoreCursor(session().savedCursor);
    // The terminal goes back to normal here, so that the exit banner that
    // follows is printed on the user's own screen.
    console->release();
  }
  restoreReportSink();
  setHelpHandler(nullptr);
  setUiTextSource(nullptr);
}

void closeConsole() {
  setHelpFileHistory(nullptr);
  setFileNameHistory(nullptr);
  deleteInputHistories();
  doneKeyboard();
  doneScreen();
}

}  // namespace vt
