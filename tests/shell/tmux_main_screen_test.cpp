// End to end: `veltrm` on a filled demo setup inside tmux, driven by real
// terminal keys. The area list is the home screen; an area's message list,
// the reader, the help viewer, an input line with its history, the question
// before quitting and the area-state file are used as a user would.
//
// The demo folder is copied once per run and filled by its setup.sh (sample
// mail in every base format, the compiled nodelist); each test works on a
// fresh copy of that. The expected counts follow from setup.sh: FIDO.TECH is
// the third echo of its loop (3 % 4 + 2 = 5 notes) and Demo Sysop's JAM
// last-read record stands at message 1; FIDO.SYSOP got 4 notes and no
// last-read record (a JAM base counts that as all read); R50.GENERAL, a Squish
// echo, got 5 notes and nothing read; FIDO.TEST holds two messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scoped_environment.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

using vt::testing::capture;
using vt::testing::quote;
using vt::testing::readFile;
using vt::testing::startTmuxSession;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The pane line that holds the text, or an empty string.
std::string lineWith(const std::string& screen, const std::string& text) {
  for (const std::string& line : linesOf(screen)) {
    if (line.find(text) != std::string::npos) return line;
  }
  return {};
}

// The words of a line, split at blanks and the frame's vertical bars.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ') {
      flush();
      ++i;
    } else if (line.compare(i, 3, "\u2551") == 0 || line.compare(i, 3, "\u2502") == 0 ||
               line.compare(i, 3, "\u2588") == 0 || line.compare(i, 3, "\u2591") == 0 ||
               line.compare(i, 3, "\u2592") == 0 || line.compare(i, 3, "\u2593") == 0) {
      flush();
      i += 3;
    } else {
      word += line[i++];
    }
  }
  flush();
  return words;
}

// The column of a text in a pane line, counted in cells (UTF-8 sequences
// count once); -1 when it is not there.
int cellColumn(const std::string& line, const std::string& text) {
  const size_t at = line.find(text);
  if (at == std::string::npos) return -1;
  int cells = 0;
  for (size_t i = 0; i < at; ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++cells;
  }
  return cells;
}

class TmuxMainScreen : public ::testing::Test {
 protected:
  // The filled demo, made once for all tests of the run.
  static fs::path& prepared() {
    static fs::path path;
    return path;
  }
  static std::string& preparationError() {
    static std::string error;
    return error;
  }

  static void TearDownTestSuite() {
    if (!prepared().empty()) fs::remove_all(prepared());
    prepared().clear();
  }

  // Copies the programs and the demo and runs setup.sh; answers an error.
  static std::string prepare(const fs::path& top) {
    const fs::path built = fs::path(VT_BINARY_DIR) / "bin";
    const fs::path bin = top / "bin";
    fs::create_directories(bin);
    // The programs with their data files: the editor stamps the language
    // file beside itself, and the build's own must stay fresh.
    for (const auto& entry : fs::directory_iterator(built)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), bin / entry.path().filename());
    }
    fs::copy(fs::path(VT_SOURCE_DIR) / "data" / "demo", top / "demo", fs::copy_options::recursive);
    const std::string command = "cd " + quote((top / "demo").string()) + " && bash ./setup.sh " +
                                quote(bin.string()) + " > setup.log 2>&1";
    if (std::system(command.c_str()) != 0) {
      return "setup.sh failed:\n" + readFile(top / "demo" / "setup.log");
    }
    fs::remove(top / "demo" / "setup.log");
    return {};
  }

  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const fs::path built = fs::path(VT_BINARY_DIR) / "bin";
    for (const char* needed : {"veltrm", "vtbase", "vtnc", "veltrm.lng", "veltrm.hlp"}) {
      if (!fs::exists(built / needed)) GTEST_SKIP() << needed << " is not built";
    }
    if (prepared().empty() && preparationError().empty()) {
      const fs::path top =
          fs::temp_directory_path() / ("veltrm-main-screen-" + std::to_string(getpid()));
      fs::remove_all(top);
      preparationError() = prepare(top);
      prepared() = top;
    }
    ASSERT_EQ(preparationError(), "");
    program_ = prepared() / "bin" / "veltrm";
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    run_ = prepared() / name;
    fs::remove_all(run_);
    fs::copy(prepared() / "demo", run_, fs::copy_options::recursive);
    socketName_ = "veltrm-main-" + std::to_string(getpid());
    tmux_ = "tmux -u -f /dev/null -L " + quote(socketName_);
  }

  void TearDown() override {
    if (!tmux_.empty()) {
      std::system((tmux_ + " kill-server >/dev/null 2>&1").c_str());
      // tmux leaves its socket file behind.
      const char* base = std::getenv("TMUX_TMPDIR");
      fs::path socket = fs::path(base && *base ? base : "/tmp") /
                        ("tmux-" + std::to_string(getuid())) / socketName_;
      std::error_code ignored;
      fs::remove(socket, ignored);
    }
    if (!run_.empty()) fs::remove_all(run_);
  }

  // Starts the editor in the run folder in a pane of the size; the shell
  // around it records the terminal settings and the exit status.
  void start(int width, int height, const std::string& config = "veltrm.cfg") {
    fs::remove(run_ / "done");
    const std::string script = "cd " + quote(run_.string()) + " && stty -a > before.txt && " +
                               quote(program_.string()) + " -c " + quote(config) +
                               "; echo $? > status.txt; stty -a > after.txt; touch done; " +
                               "exec sleep 60";
    ASSERT_TRUE(startTmuxSession(tmux_, "-s vt -x " + std::to_string(width) + " -y " +
                                            std::to_string(height) + " " +
                                            quote("sh -c " + quote(script))));
  }

  // Starts the editor and waits for the area list with its start-up scan done.
  void startOnAreaList(int width = 80, int height = 24, const std::string& config = "veltrm.cfg") {
    start(width, height, config);
    const std::string screen = waitForPane(kAreaListTitle, 15);
    ASSERT_NE(screen.find(kAreaListTitle), std::string::npos) << screen;
    // The scans of the start-up are done when the status line tells the
    // focused area's counts.
    const std::string status = waitForPane(": last read ", 15);
    ASSERT_NE(status.find(": last read "), std::string::npos) << status;
  }

  std::string pane() { return capture(tmux_ + " capture-pane -p -J -t vt"); }

  // Types keys as tmux names them ("Enter", "Escape", "M-r", "F1").
  void keys(const std::string& names) {
    ASSERT_EQ(std::system((tmux_ + " send-keys -t vt " + names).c_str()), 0);
  }
  // Types a text letter by letter.
  void type(const std::string& text) {
    ASSERT_EQ(std::system((tmux_ + " send-keys -t vt -l " + quote(text)).c_str()), 0);
  }

  // From the header dialog: F10 accepts it, the menu after the header picks
  // the internal editor; answers the editor's screen.
  std::string acceptHeaderIntoTheEditor() {
    keys("F10");
    std::string screen = waitForPane("Internal editor");
    EXPECT_NE(screen.find("Internal editor"), std::string::npos) << screen;
    keys("Enter");
    screen = waitForPane("VELTRM.MSG");
    EXPECT_NE(screen.find("VELTRM.MSG"), std::string::npos) << screen;
    return screen;
  }
  // From the editor: F2 ends it, F2 in the menu after editing saves; waits
  // until the editor is gone and answers the screen.
  std::string saveThroughTheMenu() {
    keys("F2");
    const std::string screen = waitForPane("save the message");
    EXPECT_NE(screen.find("save the message"), std::string::npos) << screen;
    keys("F2");
    return waitForGone("VELTRM.MSG");
  }

  // Waits until the pane shows the text (or the time is up); answers the pane.
  std::string waitForPane(const std::string& text, int seconds = 10) {
    std::string shown;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      shown = pane();
      if (shown.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return shown;
  }
  // Waits until the pane no longer shows the text; answers the pane.
  std::string waitForGone(const std::string& text, int seconds = 10) {
    std::string shown;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      shown = pane();
      if (shown.find(text) == std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return shown;
  }

  // Waits until the editor has ended.
  bool waitForEnd(int seconds = 15) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end && !fs::exists(run_ / "done")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fs::exists(run_ / "done");
  }

  // Quits at once (the area list's Ctrl+Q) and waits for the end.
  void quitNow() {
    keys("C-q");
    ASSERT_TRUE(waitForEnd()) << "veltrm did not end\n" << pane();
    EXPECT_EQ(readFile(run_ / "status.txt"), "0\n");
  }

  // Focuses an area by typing its tag and waits for the status line.
  std::string focus(const std::string& tag) {
    type(tag);
    return waitForPane(tag + ": last read ");
  }

  // A new netmail: the sysop name typed into the recipient field opens the
  // nodelist browser on the demo's compiled nodelist; Enter takes the node,
  // and the header dialog shows its address.
  void lookUpARecipientWhileWritingNetmail(int width, int height) {
    startOnAreaList(width, height);
    focus("NETMAIL");
    keys("Enter");
    waitForPane("Welcome to Veltrim");
    keys("e");
    std::string screen = waitForPane("in NETMAIL");
    ASSERT_NE(screen.find("in NETMAIL"), std::string::npos) << screen;
    type("Lena Lang");
    keys("Enter");
    screen = waitForPane("Reading Room");
    ASSERT_NE(screen.find(" Lena Lang "), std::string::npos) << "the search text on top\n"
                                                             << screen;
    // Two Lena Langs: a point first, then the node; the second is chosen and
    // described at the bottom.
    EXPECT_NE(lineWith(screen, "Lena Lang, Reading Room").find("Phone -Unpublished-"),
              std::string::npos)
        << screen;
    keys("Down");
    screen = waitForPane("Lena Lang, Neckar Mail");
    EXPECT_NE(lineWith(screen, "Lena Lang, Neckar Mail").find("Phone 49-711-5550001"),
              std::string::npos)
        << screen;
    EXPECT_NE(lineWith(screen, "Stuttgart  ").find("33600,CM,XA,IBN"), std::string::npos) << screen;
    keys("Enter");
    screen = waitForGone("Neckar Mail");
    EXPECT_NE(lineWith(screen, "Lena Lang").find("2:241/1"), std::string::npos) << screen;
    // The header dialog is left without writing; Esc leaves the list, and
    // the editor ends.
    keys("Escape");
    waitForGone("Lena Lang");
    keys("Escape");
    waitForPane(kAreaListTitle);
    quitNow();
  }

  static constexpr const char* kAreaListTitle = " Veltrim area list ";

  fs::path program_, run_;
  std::string socketName_;
  std::string tmux_;
};

// An area row's Unread and Msgs columns and whether it shows the star for
// personal mail, which follows the Msgs count.
struct Counts {
  std::string unread, messages;
  bool personal = false;
  bool operator==(const Counts&) const = default;
  // The two counts alone.
  std::string numbers() const { return unread + "/" + messages; }
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.unread << "/" << c.messages << (c.personal ? "*" : "");
}

Counts countsOf(const std::string& screen, const std::string& tag) {
  std::vector<std::string> words = wordsOf(lineWith(screen, " " + tag + " "));
  size_t at = 0;
  while (at < words.size() && words[at] != tag) ++at;
  if (at < 2 || at >= words.size()) return {"?", "?"};
  Counts counts{words[at - 2], words[at - 1]};
  if (!counts.messages.empty() && counts.messages.back() == '*') {
    counts.messages.pop_back();
    counts.personal = true;
  }
  return counts;
}

TEST_F(TmuxMainScreen, StartsOnTheAreaListWithTheCountsOfTheDemoMail) {
  startOnAreaList();
  std::string screen = pane();
  // The default columns: the description 34 cells from cell 7, the New
  // (unread) column five wide, Msgs six, the tag 18; counts and their
  // headings right-aligned.
  const std::string headings = lineWith(screen, "Description");
  EXPECT_EQ(cellColumn(headings, "Description"), 8) << headings;
  EXPECT_EQ(cellColumn(headings, "New"), 44) << headings;
  EXPECT_EQ(cellColumn(headings, "Msgs"), 49) << headings;
  EXPECT_EQ(cellColumn(headings, "Echo tag"), 55) << headings;
  EXPECT_EQ(cellColumn(headings, "Grp"), 74) << headings;
  // The first groups with their separator rows, tags and descriptions.
  for (const char* text :
       {" Netmail ", " Echomail ", " Local ", "NETMAIL", "EMAIL", "Internet mail", "FIDO.TEST",
        "FidoNet test echo", "VELTRIM.SUPPORT", "Veltrim support", "LOCAL.NOTES", "Local notes"}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  }
  EXPECT_NE(lineWith(screen, " Echomail ").find("\u2500\u2500\u2500"), std::string::npos)
      << "a separator row is a line with the group's name\n"
      << screen;
  // setup.sh posted two messages in NETMAIL (nobody has read them), two in
  // the JAM echo FIDO.TEST (no last-read record: all read), two in the Squish
  // echo VELTRIM.SUPPORT, one on Hudson board 1 (LOCAL.NOTES).
  EXPECT_EQ(countsOf(screen, "NETMAIL"), (Counts{"2", "2"})) << screen;
  EXPECT_EQ(countsOf(screen, "FIDO.TEST"), (Counts{"0", "2"})) << screen;
  EXPECT_EQ(countsOf(screen, "VELTRIM.SUPPORT"), (Counts{"2", "2"})) << screen;
  EXPECT_EQ(countsOf(screen, "LOCAL.NOTES"), (Counts{"1", "1"})) << screen;

  // Further down: the echoes of setup.sh's loop.
  struct Expected {
    const char* tag;
    Counts counts;
    const char* status;
  };
  // Loop pass n posts n % 4 + 2 notes, note i to Demo Sysop when
  // (n + i) % 5 == 0; the personal scan counts unread mail to the user.
  const Expected expected[] = {
      {"FIDO.TECH", {"4", "5", true}, "FIDO.TECH: last read 1, highest 5"},       // n 3, note 2
      {"FIDO.SYSOP", {"0", "4", false}, "FIDO.SYSOP: last read 4, highest 4"},    // n 2, note 3
      {"R50.GENERAL", {"5", "5", true}, "R50.GENERAL: last read 0, highest 5"},   // n 7, note 3
      {"R50.WEATHER", {"4", "4", false}, "R50.WEATHER: last read 0, highest 4"},  // n 10
      {"BBS.CHAT", {"5", "5", false}, "BBS.CHAT: last read 0, highest 5"},        // Hudson board 2
  };
  for (const Expected& e : expected) {
    keys("Home");
    screen = focus(e.tag);
    EXPECT_NE(screen.find(e.status), std::string::npos) << e.tag << "\n" << screen;
    EXPECT_EQ(countsOf(screen, e.tag), e.counts) << e.tag << "\n" << screen;
  }
  quitNow();
}

TEST_F(TmuxMainScreen, TypingATagsLettersFocusesThatArea) {
  startOnAreaList();
  const struct {
    const char* typed;
    const char* status;
  } cases[] = {
      {"veltrim", "VELTRIM.SUPPORT: last read 0, highest 2"},
      {"r50.gen", "R50.GENERAL: last read 0, highest 5"},
      {"fido.tech", "FIDO.TECH: last read 1, highest 5"},
      // The tag that holds the letters earliest: R50.TECH before FIDO.TECH.
      {"tech", "R50.TECH: last read 0, highest 0"},
      // A number goes to the area of that number (the first column).
      {"3", "FIDO.TEST: last read 2, highest 2"},
  };
  for (const auto& c : cases) {
    keys("Home");
    type(c.typed);
    const std::string screen = waitForPane(c.status);
    EXPECT_NE(screen.find(c.status), std::string::npos) << c.typed << "\n" << screen;
  }
  // Backspace takes back a letter.
  keys("Home");
  type("fido.tes");
  waitForPane("FIDO.TEST: last read");
  keys("BSpace");
  type("ch");
  const std::string screen = waitForPane("FIDO.TECH: last read");
  EXPECT_NE(screen.find("FIDO.TECH: last read 1, highest 5"), std::string::npos) << screen;
  quitNow();
}

TEST_F(TmuxMainScreen, EnterOpensTheListAndTheReaderAndEscGoesBack) {
  startOnAreaList();
  focus("FIDO.TECH");
  keys("Enter");
  std::string screen = waitForPane("Note 5 in FIDO.TECH");
  for (int i = 1; i <= 5; ++i) {
    const std::string subject = "Note " + std::to_string(i) + " in FIDO.TECH";
    EXPECT_NE(screen.find(subject), std::string::npos) << subject << "\n" << screen;
  }
  EXPECT_EQ(screen.find(kAreaListTitle), std::string::npos) << screen;
  EXPECT_EQ(screen.find("FIDO.SYSOP"), std::string::npos) << "the list of one area\n" << screen;

  // The list stands on the last message read; Enter reads it.
  keys("Enter");
  screen = waitForPane("Message 1 of the demo area FIDO.TECH.");
  EXPECT_NE(screen.find("Message 1 of the demo area FIDO.TECH."), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, " Msg ").find("1 of 5"), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, " From  ").find("Zed Zebra"), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, " To    ").find("All"), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, " Subj  ").find("Note 1 in FIDO.TECH"), std::string::npos) << screen;

  // The next message (ReadGotoNextMsg: Right); message 2 is for Demo Sysop.
  keys("Right");
  screen = waitForPane("Message 2 of the demo area FIDO.TECH.");
  EXPECT_NE(screen.find("Message 2 of the demo area FIDO.TECH."), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Message 1 of the demo area"), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, " Subj  ").find("Note 2 in FIDO.TECH"), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, " To    ").find("Demo Sysop"), std::string::npos) << screen;

  // Esc: the message list, on the message the reader ended on.
  keys("Escape");
  screen = waitForGone("Message 2 of the demo area");
  EXPECT_NE(screen.find("Note 5 in FIDO.TECH"), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, "Note 2 in FIDO.TECH").find("2/5"), std::string::npos)
      << "the title names the focused message\n"
      << screen;
  EXPECT_EQ(screen.find(kAreaListTitle), std::string::npos) << screen;

  // Esc again: the area list, FIDO.TECH still focused, its count moved on.
  keys("Escape");
  screen = waitForPane(kAreaListTitle);
  EXPECT_NE(screen.find(kAreaListTitle), std::string::npos) << screen;
  screen = waitForPane("FIDO.TECH: last read 2, highest 5");
  EXPECT_NE(screen.find("FIDO.TECH: last read 2, highest 5"), std::string::npos) << screen;
  EXPECT_EQ(countsOf(screen, "FIDO.TECH").numbers(), "3/5") << screen;
  quitNow();
}

// All rows but the status line (its clock may tick).
std::string withoutStatusLine(const std::string& screen) {
  std::vector<std::string> lines = linesOf(screen);
  if (!lines.empty()) lines.pop_back();
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

TEST_F(TmuxMainScreen, F1ShowsTheAreaListHelpAndItsReferencesLead) {
  startOnAreaList();
  focus("FIDO.TECH");
  const std::string before = pane();

  keys("F1");
  std::string screen = waitForPane(" Veltrim help ");
  EXPECT_NE(screen.find(" Veltrim help "), std::string::npos) << screen;
  EXPECT_NE(screen.find("The area list"), std::string::npos) << screen;
  EXPECT_NE(screen.find("The area list is the home screen."), std::string::npos) << screen;
  EXPECT_EQ(screen.find(kAreaListTitle), std::string::npos) << screen;
  // Command names are shown as the keys bound to them.
  EXPECT_NE(lineWith(screen, "open the focused area in the message list").find("Enter"),
            std::string::npos)
      << screen;
  EXPECT_NE(lineWith(screen, "leave the editor (after asking)").find("Esc, @X, @F4"),
            std::string::npos)
      << screen;

  // The first reference of the topic is the message list.
  keys("Tab");
  keys("Enter");
  screen = waitForPane("The message list shows the messages of one area");
  EXPECT_NE(screen.find("The message list shows the messages of one area"), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("The area list is the home screen."), std::string::npos) << screen;

  keys("Escape");
  screen = waitForGone(" Veltrim help ");
  EXPECT_EQ(withoutStatusLine(screen), withoutStatusLine(before));
  EXPECT_NE(screen.find("FIDO.TECH: last read 1, highest 5"), std::string::npos) << screen;
  quitNow();
}

// The help viewer's Alt+R asks for a help file with the file-name history.
TEST_F(TmuxMainScreen, TheFilePromptKeepsItsHistory) {
  fs::copy_file(run_ / "veltrm.hlp", run_ / "second.hlp");
  startOnAreaList();
  keys("F1");
  waitForPane(" Veltrim help ");
  keys("M-r");
  std::string screen = waitForPane("Help file to open");
  ASSERT_NE(screen.find("Help file to open"), std::string::npos) << screen;
  EXPECT_NE(screen.find("*.HLP"), std::string::npos) << screen;
  EXPECT_EQ(lineWith(screen, "*.HLP").find("\u2193"), std::string::npos)
      << "no history yet: no arrow\n"
      << screen;
  // The text is selected: typing replaces it.
  type("second.hlp");
  keys("Enter");
  screen = waitForGone("Help file to open");
  EXPECT_NE(screen.find("Contents"), std::string::npos) << "the new file's contents\n" << screen;

  keys("M-r");
  screen = waitForPane("Help file to open");
  EXPECT_EQ(screen.find("second.hlp"), std::string::npos) << "a fresh prompt\n" << screen;
  EXPECT_NE(lineWith(screen, "*.HLP").find("\u2193"), std::string::npos)
      << "the arrow tells of the history\n"
      << screen;
  keys("Down");
  screen = waitForPane("second.hlp");
  EXPECT_NE(screen.find("second.hlp"), std::string::npos) << "the history pop-up\n" << screen;
  // Enter takes the entry into the line; Enter again opens the file.
  keys("Enter");
  screen = waitForGone("\u2502second.hlp");
  EXPECT_NE(lineWith(screen, "second.hlp").find("\u2551"), std::string::npos)
      << "the entry in the prompt's line\n"
      << screen;
  keys("Enter");
  screen = waitForGone("Help file to open");
  EXPECT_NE(screen.find(" Veltrim help "), std::string::npos) << screen;
  keys("Escape");
  screen = waitForPane(kAreaListTitle);
  EXPECT_NE(screen.find(kAreaListTitle), std::string::npos) << screen;
  quitNow();
}

TEST_F(TmuxMainScreen, EscAsksBeforeQuittingAndTheTerminalComesBack) {
  startOnAreaList();
  EXPECT_EQ(capture(tmux_ + " display -p -t vt '#{alternate_on}'"), "1\n");
  keys("Escape");
  std::string screen = waitForPane("Quit Veltrim?");
  ASSERT_NE(screen.find("Quit Veltrim?"), std::string::npos) << screen;
  keys("n");
  screen = waitForGone("Quit Veltrim?");
  EXPECT_EQ(screen.find("Quit Veltrim?"), std::string::npos) << screen;
  EXPECT_NE(screen.find(kAreaListTitle), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(run_ / "done")) << "the editor still runs";

  keys("Escape");
  screen = waitForPane("Quit Veltrim?");
  ASSERT_NE(screen.find("Quit Veltrim?"), std::string::npos) << screen;
  keys("y");
  ASSERT_TRUE(waitForEnd()) << "veltrm did not end\n" << pane();
  EXPECT_EQ(readFile(run_ / "status.txt"), "0\n");
  EXPECT_EQ(readFile(run_ / "after.txt"), readFile(run_ / "before.txt"))
      << "the terminal settings are back";
  EXPECT_EQ(capture(tmux_ + " display -p -t vt '#{alternate_on} #{cursor_flag}'"), "0 1\n")
      << "main screen, cursor visible";
  const std::string after = pane();
  EXPECT_NE(after.find("Veltrim/Linux 1.51.1\nCopyright"), std::string::npos)
      << "the exit banner is printed on the normal screen\n"
      << after;
  EXPECT_EQ(after.find(kAreaListTitle), std::string::npos) << after;
}

// A second start without any scan shows what the state file kept.
TEST_F(TmuxMainScreen, TheStateFileKeepsTheCountsOfAReadArea) {
  startOnAreaList();
  focus("FIDO.TECH");
  keys("Enter");
  waitForPane("Note 5 in FIDO.TECH");
  keys("Enter");
  waitForPane("Message 1 of the demo area FIDO.TECH.");
  keys("Right");
  waitForPane("Message 2 of the demo area FIDO.TECH.");
  keys("Right");
  waitForPane("Message 3 of the demo area FIDO.TECH.");
  keys("Escape");
  waitForGone("Message 3 of the demo area");
  keys("Escape");
  std::string screen = waitForPane("FIDO.TECH: last read 3, highest 5");
  ASSERT_NE(screen.find("FIDO.TECH: last read 3, highest 5"), std::string::npos) << screen;
  quitNow();
  ASSERT_TRUE(fs::exists(run_ / "veltlast.dat"));
  std::system((tmux_ + " kill-session -t vt >/dev/null 2>&1").c_str());

  // One more message in the base: the state file does not know it, so only
  // the file can explain a count of 5 on the next start.
  const std::string post = "cd " + quote(run_.string()) + " && echo Later. | " +
                           quote((prepared() / "bin" / "vtbase").string()) +
                           " -c veltrm.cfg --area FIDO.TECH post --from 'Zed Zebra' --to All"
                           " --subject 'Note 6 in FIDO.TECH' --orig 2:5020/9999.1 >/dev/null";
  ASSERT_EQ(std::system(post.c_str()), 0);

  // The same configuration with the start-up scans excluded.
  std::ofstream(run_ / "noscan.cfg") << "INCLUDE veltrm.cfg\n"
                                        "AREASCANEXCL *\n"
                                        "AREAPMSCANEXCL *\n";
  startOnAreaList(80, 24, "noscan.cfg");
  screen = pane();
  EXPECT_NE(screen.find("FIDO.TEST"), std::string::npos) << screen;
  EXPECT_EQ(countsOf(screen, "FIDO.TEST"), (Counts{"0", "2"})) << screen;
  screen = focus("FIDO.TECH");
  EXPECT_NE(screen.find("FIDO.TECH: last read 3, highest 5"), std::string::npos) << screen;
  EXPECT_EQ(countsOf(screen, "FIDO.TECH").numbers(), "2/5") << screen;
  keys("Home");
  screen = focus("FIDO.GENERAL");
  EXPECT_NE(screen.find("FIDO.GENERAL: last read 1, highest 3"), std::string::npos) << screen;
  // A scan (AreaScan, Alt+S) counts the base itself.
  // Keys typed while the scan runs go to its abort check, so the tag is
  // typed again until the scan is over (a slow, instrumented build may
  // still be scanning).
  keys("M-s");
  for (int attempt = 0; attempt < 10; ++attempt) {
    keys("Home");
    type("FIDO.TECH");
    screen = waitForPane("FIDO.TECH: last read 3, highest 6", 2);
    if (screen.find("FIDO.TECH: last read 3, highest 6") != std::string::npos) break;
  }
  EXPECT_NE(screen.find("FIDO.TECH: last read 3, highest 6"), std::string::npos) << screen;
  quitNow();

  // Without the state file the same start knows no counts.
  std::system((tmux_ + " kill-session -t vt >/dev/null 2>&1").c_str());
  fs::remove(run_ / "veltlast.dat");
  startOnAreaList(80, 24, "noscan.cfg");
  screen = pane();
  EXPECT_EQ(countsOf(screen, "FIDO.TEST").numbers(), "-/-") << screen;
  quitNow();
}

// A semaphore file of the EXITNOW kind ends the editor at its next idle
// moment as a quit does: the area states are saved, the file is deleted and
// the terminal comes back. Inside the reader the request leaves it too.
TEST_F(TmuxMainScreen, AnExitSemaphoreEndsTheEditorWithTheStatesSaved) {
  std::ofstream(run_ / "exitnow.cfg") << "INCLUDE veltrm.cfg\n"
                                         "SEMAPHORE INTERVAL 1\n"
                                         "SEMAPHORE EXITNOW quit.sem\n";
  fs::remove(run_ / "veltlast.dat");
  startOnAreaList(80, 24, "exitnow.cfg");
  focus("FIDO.TECH");
  keys("Enter");
  waitForPane("Note 5 in FIDO.TECH");
  keys("Enter");
  waitForPane("Message 1 of the demo area FIDO.TECH.");
  keys("Right");
  std::string screen = waitForPane("Message 2 of the demo area FIDO.TECH.");
  ASSERT_NE(screen.find("Message 2 of the demo area FIDO.TECH."), std::string::npos) << screen;

  std::ofstream(run_ / "quit.sem") << "";
  ASSERT_TRUE(waitForEnd(10)) << "the semaphore did not end the editor\n" << pane();
  EXPECT_EQ(readFile(run_ / "status.txt"), "0\n");
  EXPECT_FALSE(fs::exists(run_ / "quit.sem")) << "the semaphore file is deleted";
  ASSERT_TRUE(fs::exists(run_ / "veltlast.dat")) << "the area states are saved";
  EXPECT_EQ(readFile(run_ / "after.txt"), readFile(run_ / "before.txt"));
  std::system((tmux_ + " kill-session -t vt >/dev/null 2>&1").c_str());

  // The next start (no scans) shows what was read before the exit.
  std::ofstream(run_ / "noscan.cfg") << "INCLUDE veltrm.cfg\n"
                                        "AREASCANEXCL *\n"
                                        "AREAPMSCANEXCL *\n";
  startOnAreaList(80, 24, "noscan.cfg");
  screen = focus("FIDO.TECH");
  EXPECT_NE(screen.find("FIDO.TECH: last read 2, highest 5"), std::string::npos) << screen;
  quitNow();
}

TEST_F(TmuxMainScreen, AWidePaneWidensTheListAndTheReader) {
  startOnAreaList(200, 60);
  std::string screen = pane();
  const std::vector<std::string> lines = linesOf(screen);
  ASSERT_GE(lines.size(), 3u) << screen;
  // The title row, the frame with the column headings.
  const std::string headings = lineWith(screen, "Description");
  EXPECT_EQ(cellColumn(headings, "\u2510"), 199) << screen;
  // The description and tag columns grow by half the width beyond 80 each
  // (34 + 60 and 18 + 60 cells): the columns behind them move right.
  EXPECT_EQ(cellColumn(headings, "New"), 44 + 60) << headings;
  EXPECT_EQ(cellColumn(headings, "Echo tag"), 55 + 60) << headings;
  EXPECT_EQ(cellColumn(headings, "Grp"), 74 + 120) << headings;
  // Everything of the demo fits: the last group is on the screen too.
  EXPECT_NE(screen.find("LOCAL.ARCHIVE"), std::string::npos) << screen;
  EXPECT_EQ(countsOf(screen, "FIDO.TECH"), (Counts{"4", "5", true})) << screen;
  const std::string row = lineWith(screen, "FIDO.TECH");
  EXPECT_EQ(cellColumn(row, "\u2502"), 0) << row;

  focus("VELTRIM.SUPPORT");
  keys("Enter");
  screen = waitForPane("Re: How do I compile the nodelist?");
  keys("End");
  keys("Enter");
  screen = waitForPane("Subj");
  screen = waitForPane("which the editor reads.");
  EXPECT_NE(screen.find("Run vtnc in the folder of vtnc.cfg"), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, " Subj  ").find("Re: How do I compile the nodelist?"),
            std::string::npos)
      << screen;
  EXPECT_EQ(linesOf(screen).size(), 60u) << screen;
  // The info row under the header spans the width; the date stands right.
  const std::string info = lineWith(screen, " bytes, key ");
  EXPECT_EQ(cellColumn(info + "|", "|"), 200) << info;
  std::string from = lineWith(screen, " From  ");
  while (!from.empty() && from.back() == ' ') from.pop_back();
  EXPECT_GT(cellColumn(from + "|", "|"), 190) << "the date at the right edge\n" << from;
  quitNow();
}

}  // namespace

TEST_F(TmuxMainScreen, MarkedMessagesAreCopiedToASquishAreaAndOneIsDeleted) {
  startOnAreaList();
  focus("FIDO.TECH");
  keys("Enter");
  waitForPane("Note 5 in FIDO.TECH");
  keys("Enter");
  std::string screen = waitForPane("Message 1 of the demo area FIDO.TECH.");
  ASSERT_NE(screen.find("Message 1 of the demo area FIDO.TECH."), std::string::npos) << screen;
  // Space marks the message on show; three of them.
  for (int i = 1; i <= 3; ++i) {
    keys("Space");
    if (i < 3) {
      keys("Right");
      waitForPane("Message " + std::to_string(i + 1) + " of the demo area FIDO.TECH.");
    }
  }
  // Alt+M: copy, then the marked messages, into the area chosen in the picker.
  keys("M-m");
  screen = waitForPane("Copy, move or forward");
  ASSERT_NE(screen.find("Copy, move or forward"), std::string::npos) << screen;
  keys("Enter");
  screen = waitForPane("Marked messages");
  ASSERT_NE(screen.find("Marked messages"), std::string::npos) << screen;
  keys("Enter");
  screen = waitForPane("R50.GENERAL");
  type("r50.gen");
  screen = waitForPane("R50.GENERAL: last read");
  keys("Enter");
  screen = waitForPane("Message 3 of the demo area FIDO.TECH.");
  EXPECT_NE(screen.find("Message 3 of the demo area FIDO.TECH."), std::string::npos) << screen;
  EXPECT_NE(lineWith(screen, " Msg ").find("3 of 5"), std::string::npos) << screen;

  // Delete: with marks a menu asks; the second item deletes this message only.
  keys("DC");
  screen = waitForPane("Delete current");
  ASSERT_NE(screen.find("Delete current"), std::string::npos) << screen;
  keys("Down");
  keys("Enter");
  screen = waitForPane("Message 4 of the demo area FIDO.TECH.");
  EXPECT_NE(lineWith(screen, " Msg ").find("3 of 4"), std::string::npos) << screen;

  // The area list counts both areas again.
  keys("M-a");
  screen = waitForPane(kAreaListTitle);
  keys("Home");
  screen = focus("FIDO.TECH");
  EXPECT_EQ(countsOf(screen, "FIDO.TECH").messages, "4") << screen;
  keys("Home");
  screen = focus("R50.GENERAL");
  EXPECT_NE(screen.find("R50.GENERAL: last read 0, highest 8"), std::string::npos) << screen;
  EXPECT_EQ(countsOf(screen, "R50.GENERAL").numbers(), "8/8") << screen;
  // The copies are local messages in an echomail area: the tosser is told
  // by exit bit 2.
  keys("C-q");
  ASSERT_TRUE(waitForEnd()) << "veltrm did not end\n" << pane();
  EXPECT_EQ(readFile(run_ / "status.txt"), "2\n");
}

TEST_F(TmuxMainScreen, AQuotedReplyIsWrittenIntoTheAreaAndSetsTheEchomailExitBit) {
  // The demo's sample mail was posted with vtbase, which left the tosser
  // its semaphores: only what the editor leaves counts here.
  fs::remove(run_ / "echomail.now");
  fs::remove(run_ / "netmail.now");
  startOnAreaList();
  focus("FIDO.TECH");
  keys("Enter");
  waitForPane("Note 5 in FIDO.TECH");
  keys("Enter");
  std::string screen = waitForPane("Message 1 of the demo area FIDO.TECH.");
  ASSERT_NE(lineWith(screen, " From  ").find("Zed Zebra"), std::string::npos) << screen;

  // ReadQuoteMsg: the header dialog for message 6 of 6, addressed to the
  // sender answered.
  keys("q");
  screen = waitForPane("of 6 in FIDO.TECH");
  ASSERT_NE(screen.find("of 6 in FIDO.TECH"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Zed Zebra"), std::string::npos) << screen;
  screen = acceptHeaderIntoTheEditor();
  ASSERT_NE(screen.find("VELTRM.MSG"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Message 1 of the demo area FIDO.TECH."), std::string::npos)
      << "the text answered is quoted\n"
      << screen;
  // A paragraph longer than the line width: the editor wraps it as it is
  // typed, and the reader shows it whole.
  type(
      "A reply typed in tmux. It goes on well past the right margin of the "
      "editor so that the paragraph wraps onto a second line.");
  screen = saveThroughTheMenu();

  // The message list holds the reply.
  keys("Escape");
  screen = waitForPane("Note 5 in FIDO.TECH");
  bool found = false;
  for (const std::string& line : linesOf(screen)) {
    if (line.find("Demo Sysop") != std::string::npos &&
        line.find("Zed Zebra") != std::string::npos &&
        line.find("Note 1 in FIDO.TECH") != std::string::npos) {
      found = true;
    }
  }
  EXPECT_TRUE(found) << "a row from Demo Sysop to Zed Zebra\n" << screen;

  // The reply read back: End goes to the last message, the reply.
  keys("End");
  keys("Enter");
  screen = waitForPane("A reply typed in tmux.");
  EXPECT_NE(screen.find("A reply typed in tmux. It goes on well past the right margin"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("second line."), std::string::npos) << screen;
  // Linked both ways: the reply answers message 1, which lists the reply.
  EXPECT_NE(lineWith(screen, " Msg ").find("6 of 6 (#6) -1"), std::string::npos) << screen;
  keys("Escape");
  screen = waitForPane("Note 5 in FIDO.TECH");
  keys("Home");
  keys("Enter");
  screen = waitForPane("Message 1 of the demo area FIDO.TECH.");
  EXPECT_NE(lineWith(screen, " Msg ").find("1 of 6 (#1) +6"), std::string::npos) << screen;
  keys("Escape");
  screen = waitForPane("Note 5 in FIDO.TECH");

  keys("Escape");
  screen = waitForPane(kAreaListTitle);
  keys("C-q");
  ASSERT_TRUE(waitForEnd()) << "veltrm did not end\n" << pane();
  EXPECT_EQ(readFile(run_ / "status.txt"), "2\n") << "echomail was written";
  // What the tosser finds: the JAM export list names the base and the new
  // message, and the echomail semaphore is there.
  EXPECT_NE(readFile(run_ / "mail/hudson/echomail.jam").find("jam/tech 6\n"), std::string::npos)
      << readFile(run_ / "mail/hudson/echomail.jam");
  EXPECT_TRUE(fs::exists(run_ / "echomail.now"));
  EXPECT_FALSE(fs::exists(run_ / "netmail.now"));
}

// The message list writes without opening the reader: a quoted reply to the
// focused message of a Squish echo, after which the list shows it and the
// tosser finds the area's tag in echotoss.log.
TEST_F(TmuxMainScreen, ARecipientIsLookedUpInTheNodelistWhileWritingNetmail) {
  lookUpARecipientWhileWritingNetmail(80, 24);
}

TEST_F(TmuxMainScreen, TheNodelistBrowserFillsALargePane) {
  lookUpARecipientWhileWritingNetmail(200, 60);
}

TEST_F(TmuxMainScreen, AReplyFromTheMessageListStaysInTheList) {
  // The demo's sample mail was posted with vtbase, which logged the tags.
  fs::remove(run_ / "echotoss.log");
  startOnAreaList();
  focus("VELTRIM.SUPPORT");
  keys("Enter");
  std::string screen = waitForPane("How do I compile the nodelist?");
  ASSERT_NE(screen.find("How do I compile the nodelist?"), std::string::npos) << screen;
  keys("Home");
  keys("q");
  screen = waitForPane("of 3 in VELTRIM.SUPPORT");
  ASSERT_NE(screen.find("of 3 in VELTRIM.SUPPORT"), std::string::npos) << screen;
  screen = acceptHeaderIntoTheEditor();
  ASSERT_NE(screen.find("VELTRM.MSG"), std::string::npos) << screen;
  type("Answered from the list.");
  screen = saveThroughTheMenu();
  // Back in the list, which has the reply as its third row.
  screen = waitForPane("Demo Sysop");
  int rows = 0;
  for (const std::string& line : linesOf(screen)) {
    if (line.find("Demo Point") != std::string::npos &&
        line.find("How do I compil") != std::string::npos)
      ++rows;
  }
  EXPECT_EQ(rows, 3) << screen;
  EXPECT_EQ(screen.find("Answered from the list."), std::string::npos)
      << "the list, not the reader\n"
      << screen;

  keys("Escape");
  waitForPane(kAreaListTitle);
  keys("C-q");
  ASSERT_TRUE(waitForEnd()) << "veltrm did not end\n" << pane();
  EXPECT_EQ(readFile(run_ / "status.txt"), "2\n") << "echomail was written";
  EXPECT_EQ(readFile(run_ / "echotoss.log"), "VELTRIM.SUPPORT\n");
}

// Nothing typed is lost: an editor ended from outside (SIGTERM, or the
// terminal going away) leaves its text in a private file in the home
// directory, and the next start names that file.
// F3 in the editor: the insert menu, the file prompt, and the file between
// its begin and end lines after the cursor line; then a uuencoded file.
TEST_F(TmuxMainScreen, AFileIsInsertedIntoTheTextBeingWritten) {
  {
    std::ofstream(run_ / "notes.txt") << "first line of the notes\nsecond line\n";
    std::ofstream(run_ / "data.bin") << "abc";
  }
  startOnAreaList();
  focus("FIDO.TECH");
  keys("Enter");
  waitForPane("Note 5 in FIDO.TECH");
  keys("e");
  waitForPane("of 6 in FIDO.TECH");
  std::string screen = acceptHeaderIntoTheEditor();
  ASSERT_NE(screen.find("VELTRM.MSG"), std::string::npos) << screen;
  keys("F3");
  screen = waitForPane("Uuencoded file");
  ASSERT_NE(screen.find("Quoted text file"), std::string::npos) << screen;
  keys("Enter");
  screen = waitForPane("Insert file");
  ASSERT_NE(screen.find("Insert file"), std::string::npos) << screen;
  // The editor runs in the demo folder: the name as typed.
  type("notes.txt");
  keys("Enter");
  screen = waitForPane("second line");
  EXPECT_NE(screen.find("=== Begin of notes.txt ==="), std::string::npos) << screen;
  EXPECT_NE(screen.find("first line of the notes"), std::string::npos) << screen;
  EXPECT_NE(screen.find("=== End of "), std::string::npos) << screen;
  keys("F3");
  waitForPane("Uuencoded file");
  keys("Down Down Enter");
  waitForPane("Insert file");
  type("data.bin");
  keys("Enter");
  screen = waitForPane("begin 644 data.bin");
  EXPECT_NE(screen.find("begin 644 data.bin"), std::string::npos) << screen;
  EXPECT_NE(screen.find("#86)C"), std::string::npos) << screen;
  // Thrown away: Esc asks, y answers.
  keys("Escape");
  waitForPane("Abort editing");
  type("y");
  waitForGone("VELTRM.MSG");
  keys("Escape");
  waitForPane(kAreaListTitle);
  quitNow();
}

TEST_F(TmuxMainScreen, TextBeingWrittenIsKeptWhenTheEditorIsEndedFromOutside) {
  // The demo's home directory (APPHOMEDIR .) is the folder it runs in.
  const fs::path home = run_;
  auto rescued = [&home] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(home)) {
      if (entry.path().filename().string().rfind("veltrm-rescued-", 0) == 0) {
        files.push_back(entry.path());
      }
    }
    return files;
  };
  auto removeRescued = [&] {
    for (const fs::path& file : rescued()) fs::remove(file);
  };
  removeRescued();
  for (const char* how : {"SIGTERM", "SIGHUP"}) {
    SCOPED_TRACE(how);
    startOnAreaList();
    focus("FIDO.TECH");
    keys("Enter");
    waitForPane("Note 5 in FIDO.TECH");
    keys("Enter");
    waitForPane("Message 1 of the demo area FIDO.TECH.");
    keys("q");
    waitForPane("of 6 in FIDO.TECH");
    std::string screen = acceptHeaderIntoTheEditor();
    ASSERT_NE(screen.find("VELTRM.MSG"), std::string::npos) << screen;
    const std::string typed = std::string("Typed before the end, ") + how;
    type(typed);
    waitForPane(typed);
    if (std::string(how) == "SIGTERM") {
      // The editor is the child of the pane's shell.
      std::string shell = capture(tmux_ + " display -p -t vt '#{pane_pid}'");
      while (!shell.empty() && shell.back() == '\n') shell.pop_back();
      ASSERT_EQ(std::system(("pkill -TERM -x -P " + shell + " veltrm").c_str()), 0);
    } else {
      // The terminal goes away: its processes get SIGHUP.
      std::system((tmux_ + " kill-server >/dev/null 2>&1").c_str());
    }
    std::vector<fs::path> files;
    for (int i = 0; i < 100 && files.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      files = rescued();
    }
    ASSERT_EQ(files.size(), 1u) << pane();
    EXPECT_NE(readFile(files[0]).find(typed), std::string::npos) << readFile(files[0]);
    EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    if (std::string(how) == "SIGTERM") {
      ASSERT_TRUE(waitForEnd()) << pane();
      EXPECT_EQ(readFile(run_ / "status.txt"), "143\n") << "ended by its signal";
      std::system((tmux_ + " kill-server >/dev/null 2>&1").c_str());
      // The next start names the file before the area list.
      start(80, 24);
      screen = waitForPane("was kept in:");
      EXPECT_NE(screen.find("was kept in:"), std::string::npos) << screen;
      EXPECT_NE(screen.find("veltrm-rescued-"), std::string::npos) << screen;
      keys("Enter");
      screen = waitForPane(": last read ", 15);
      keys("C-q");
      EXPECT_TRUE(waitForEnd()) << pane();
      std::system((tmux_ + " kill-server >/dev/null 2>&1").c_str());
    }
    removeRescued();
  }
}

// A new message written in an external editor (a small script that adds a
// line to the work file): the terminal goes to it and comes back, and the
// saved message holds the line.
TEST_F(TmuxMainScreen, AMessageIsWrittenInAnExternalEditor) {
  {
    std::ofstream(run_ / "ed.sh")
        << "#!/bin/sh\nprintf 'Written in the external editor\\n' >> \"$1\"\n";
    std::ofstream(run_ / "veltrm.cfg", std::ios::app)
        << "EDITOR " << (run_ / "ed.sh").string() << " [file]\n";
  }
  fs::permissions(run_ / "ed.sh", fs::perms::owner_all);
  startOnAreaList();
  focus("FIDO.TECH");
  keys("Enter");
  waitForPane("Note 5 in FIDO.TECH");
  keys("e");
  waitForPane("of 6 in FIDO.TECH");
  keys("F10");
  std::string screen = waitForPane("External editor");
  ASSERT_NE(screen.find("External editor"), std::string::npos) << screen;
  keys("Down Enter");
  // The script ran and ended: the menu after editing offers to save.
  screen = waitForPane("save the message");
  ASSERT_NE(screen.find("save the message"), std::string::npos) << screen;
  keys("F2");
  waitForGone("save the message");
  keys("End Enter");
  screen = waitForPane("Written in the external editor");
  EXPECT_NE(screen.find("Written in the external editor"), std::string::npos) << screen;
  keys("Escape");
  waitForPane("Note 5 in FIDO.TECH");
  keys("Escape");
  waitForPane(kAreaListTitle);
  keys("C-q");
  ASSERT_TRUE(waitForEnd()) << "veltrm did not end\n" << pane();
  EXPECT_EQ(readFile(run_ / "status.txt"), "2\n") << "echomail was written";
}

TEST_F(TmuxMainScreen, ABoundProgramAndTheShellRunOnTheTerminalAndTheReaderComesBack) {
  {
    // The demo's key file with one binding more, named by the configuration.
    std::ofstream(run_ / "veltkeys.cfg", std::ios::app)
        << "@J ReadRunExternal \"-PAUSE ./hello.sh one;two $(x)\"\n";
    std::ofstream(run_ / "veltrm.cfg", std::ios::app)
        << "APPKEYFILE " << (run_ / "veltkeys.cfg").string() << "\n";
    std::ofstream(run_ / "hello.sh") << "#!/bin/sh\nfor a in \"$@\"; do echo \"ARG <$a>\"; done\n";
  }
  fs::permissions(run_ / "hello.sh", fs::perms::owner_all);
  vt::testing::ScopedEnvironment environment;
  environment.set("SHELL", std::string("/bin/sh")).set("PROMPT", std::string("sh> "));
  startOnAreaList();
  focus("FIDO.TECH");
  keys("Enter");
  waitForPane("Note 5 in FIDO.TECH");
  keys("Enter");
  const std::string reader = waitForPane("Message 1 of the demo area FIDO.TECH.");
  ASSERT_NE(reader.find("Message 1 of the demo area FIDO.TECH."), std::string::npos) << reader;

  // The program prints its arguments on the terminal, as they were written.
  keys("M-j");
  std::string screen = waitForPane("press any key to continue");
  EXPECT_NE(screen.find("ARG <one;two>"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ARG <$(x)>"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Message 1 of the demo area"), std::string::npos) << screen;
  keys("Space");
  screen = waitForPane("Message 1 of the demo area FIDO.TECH.");
  EXPECT_EQ(withoutStatusLine(screen), withoutStatusLine(reader)) << "no garbage left\n" << screen;

  // The command shell (Alt+O) shows the editor's prompt and ends with exit.
  keys("M-o");
  screen = waitForPane("return to Veltrim]");
  EXPECT_NE(screen.find("[Type 'EXIT' to return to Veltrim]"), std::string::npos) << screen;
  type("echo shell-$((6*7))");
  keys("Enter");
  screen = waitForPane("shell-42");
  EXPECT_NE(screen.find("shell-42"), std::string::npos) << screen;
  type("exit");
  keys("Enter");
  screen = waitForPane("Message 1 of the demo area FIDO.TECH.");
  EXPECT_EQ(withoutStatusLine(screen), withoutStatusLine(reader)) << screen;
  keys("C-q");
  ASSERT_TRUE(waitForEnd()) << "veltrm did not end\n" << pane();
  EXPECT_EQ(readFile(run_ / "status.txt"), "0\n");
  EXPECT_EQ(readFile(run_ / "before.txt"), readFile(run_ / "after.txt"))
      << "the terminal comes back";
}

TEST_F(TmuxMainScreen, ASearchOfAllAreasStepsThroughItsMatchesAndTheMarkedOnesAreWrittenOut) {
  startOnAreaList();
  focus("FIDO.TECH");
  keys("Enter");
  waitForPane("Note 5 in FIDO.TECH");
  keys("Enter");
  waitForPane("Message 1 of the demo area FIDO.TECH.");

  // The search screen: a quick search for one word, then the options for
  // every area from its first message.
  keys("f");
  std::string screen = waitForPane("(no search entries)");
  ASSERT_NE(screen.find("Message search"), std::string::npos) << screen;
  keys("C-s");
  waitForPane("Search for");
  type("nodelist");
  keys("Enter");
  screen = waitForPane("nodelist (BK--- ---)");
  ASSERT_NE(screen.find("nodelist (BK--- ---)"), std::string::npos) << screen;
  keys("C-o");
  waitForPane("Compare:");
  keys("Enter");  // scope: all areas
  keys("Tab");
  keys("Enter");  // start: the first message
  screen = waitForPane("first (or last) message");
  ASSERT_NE(lineWith(screen, "Scope:").find("all areas"), std::string::npos) << screen;
  keys("F10");
  waitForPane("Scope:         all areas");
  keys("F10");

  // The first match is shown; Space marks it and next goes to the next one.
  screen = waitForPane("how do I compile the nodelist");
  ASSERT_NE(lineWith(screen, "Subj").find("How do I compile the nodelist?"), std::string::npos)
      << screen;
  keys("Space");
  keys("Right");
  screen = waitForPane("Run vtnc in the folder");
  EXPECT_NE(lineWith(screen, "Subj").find("Re: How do I compile the nodelist?"), std::string::npos)
      << screen;
  keys("Space");

  // The two marked messages written to a file.
  keys("w");
  waitForPane("Write message to file");
  for (int i = 0; i < 10; ++i) keys("BSpace");
  type("found.txt");
  keys("Enter");
  waitForPane("Run vtnc in the folder");

  // Next goes on into the next area with a match, then finds no more.
  keys("Right");
  screen = waitForPane("Things to do");
  EXPECT_NE(screen.find("- compile the nodelist"), std::string::npos) << screen;
  EXPECT_NE(screen.find("LOCAL.NOTES"), std::string::npos) << screen;
  keys("Right");
  waitForPane("No (more) matching messages found.");
  keys("Enter");
  screen = waitForPane("- compile the nodelist");
  EXPECT_EQ(screen.find("No (more) matching"), std::string::npos) << screen;
  keys("C-q");
  ASSERT_TRUE(waitForEnd()) << "veltrm did not end\n" << pane();

  // Each message: a rule, its header block and the text as the reader shows
  // it (the file holds the OEM box characters).
  const std::string rule(79, '\xC4');
  const std::vector<std::string> written = linesOf(readFile(run_ / "found.txt"));
  ASSERT_EQ(written.size(), 2u * 7 + 6 + 5) << readFile(run_ / "found.txt");
  const struct {
    size_t at;
    std::string number, from, to, subject, firstLine;
  } blocks[] = {
      {0, "1 von 2 (#1)", "Demo Point", "All", "How do I compile the nodelist?", "Hi All,"},
      {13, "2 von 2 (#2)", "Demo Sysop", "Demo Point", "Re: How do I compile the nodelist?",
       "Run vtnc in the folder of vtnc.cfg; it writes nodelist.vtn, nodelist.vti and"},
  };
  for (const auto& b : blocks) {
    EXPECT_EQ(written[b.at], rule);
    EXPECT_EQ(written[b.at + 1], " Area: VELTRIM.SUPPORT (Veltrim support)");
    EXPECT_EQ(written[b.at + 2].rfind(" Msgs: " + b.number, 0), 0u) << written[b.at + 2];
    EXPECT_EQ(written[b.at + 3].rfind(" Von:  " + b.from, 0), 0u) << written[b.at + 3];
    EXPECT_NE(written[b.at + 3].find("2:5020/9999.1"), std::string::npos) << written[b.at + 3];
    EXPECT_EQ(written[b.at + 4].rfind(" An  : " + b.to, 0), 0u) << written[b.at + 4];
    EXPECT_EQ(written[b.at + 5], " Subj: " + b.subject + std::string(72 - b.subject.size(), ' '));
    EXPECT_EQ(written[b.at + 6], rule);
    EXPECT_EQ(written[b.at + 7], b.firstLine);
  }
  EXPECT_EQ(written.back(), " * Origin: Veltrim support - demo origin (2:5020/9999.1)");
}
