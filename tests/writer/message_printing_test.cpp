// Printing the reader's messages: the target names and control strings as
// tables, then the command on the headless screen writing files and feeding
// a stand-in print spooler placed first on PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "fido/attributes.h"
#include "reader/header_panel.h"
#include "reader/marked_messages.h"
#include "reader/message_reader.h"
#include "reader/writing_commands.h"
#include "tests/writer/composing_fixture.h"
#include "ui/ui_texts.h"
#include "writer/print_target.h"
#include "writer/tool_macros.h"
#include "writer/writing_command_handler.h"

namespace vt::test {
namespace {

using testing::ScratchDirectory;

TEST(PrintTarget, PortNamesArePrintersAndOtherNamesFiles) {
  struct Case {
    const char* name;
    bool printer;
    int port;
  };
  // Port numbers count from 0: LPT2 gives 1 and lpt8 gives 7. PRN, LPT0, LPT9 and LPT1.txt are
  // printers on port 0, while a name with a path or other letters is a file.
  const Case cases[] = {
      {"prn", true, 0},       {"PRN", true, 0},  {"Lpt2", true, 1},         {"LPT2", true, 1},
      {"lpt8", true, 7},      {"LPT0", true, 0}, {"LPT9", true, 0},         {"LPT1.txt", true, 0},
      {"LPTX", false, 0},     {"LPT", false, 0}, {"printer.txt", false, 0}, {"prn.txt", false, 0},
      {"out/LPT1", false, 0}, {"", false, 0},
  };
  for (const Case& c : cases) {
    const PrintTarget target = printTargetOf(c.name);
    EXPECT_EQ(target.printer, c.printer) << c.name;
    EXPECT_EQ(target.port, c.port) << c.name;
  }
}

TEST(PrintTarget, ControlStringsGiveTheirBytes) {
  struct Case {
    const char* text;
    std::string bytes;
  };
  // Quoted text gives its bytes as written, and a backslash with up to three decimal digits gives
  // one byte. For example, \300 keeps 300 - 256 = 44 (0x2C), and \1234 reads 123 (0x7B) and drops
  // the trailing 4, which stands outside quotes.
  const Case cases[] = {
      {R"("\27E")", "\033E"},
      {R"(\27"E")", "\033E"},
      {R"(\27 \12)", "\x1B\x0C"},
      {"reset 42 \\x", ""},  // outside quotes only numbers after `\` count
      {R"("a b" c "d")", "a bd"},
      {R"(\0\255)", std::string("\0\xFF", 2)},
      {R"(\300)", "\x2C"},   // the low eight bits
      {R"(\1234)", "\x7B"},  // three digits count
      {R"("open)", "open"},  // an unclosed quote runs to the end
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(controlStringBytes(c.text), c.bytes) << c.text;
}

// Pads with blanks up to width but never cuts, so a longer text comes back unchanged.
std::string padded(const std::string& text, size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// The separator line is 79 rule bytes and a newline; it is written above and below each printed
// header.
const std::string kRule = std::string(79, '\xC4') + "\n";

// The writing flows' screen with the print texts; boxes are answered from
// `answers` (Esc when none is left) and the screens they showed are kept.
class PrintingScreen : public ComposingScreen {
 protected:
  void SetUp() override {
    ComposingScreen::SetUp();
    std::vector<std::string> texts(400);
    texts[static_cast<size_t>(Text::YesNoPrompt)] = "Y/N";
    texts[static_cast<size_t>(Text::ScanningAreas)] = "Working ...";
    texts[static_cast<size_t>(Text::ExportProgress)] = "Message %u of %u";
    texts[static_cast<size_t>(Text::WriteMessageToFilePrompt)] = "Write message to file";
    texts[static_cast<size_t>(Text::CannotCreateFile)] = "Cannot create file %s.";
    texts[static_cast<size_t>(Text::FileExistsMenuTitle)] = "File exists";
    texts[static_cast<size_t>(Text::FileExistsAppend)] = "Append";
    texts[static_cast<size_t>(Text::FileExistsOverwrite)] = "Overwrite";
    texts[static_cast<size_t>(Text::FileExistsCancel)] = "Cancel";
    setLanguageTexts(texts);
    setUiTextSource([](Text text) { return languageText(text); });
    installWritingCommands();
    // PATH and the current directory are process-wide and tests change them, so both are saved
    // here and restored in TearDown.
    const char* path = std::getenv("PATH");
    savedPath = path != nullptr ? path : "";
    savedDirectory = std::filesystem::current_path();
    // A file named without a directory, such as a port name taken as a file, would land in work,
    // where tests look for it.
    std::filesystem::current_path(work.path());
    console->setWhenInputEmpty([this](HeadlessConsole& c) {
      // Polls, such as the check for Esc between messages, return at once, so they neither record
      // a screen nor use up an answer.
      if (c.polling()) return;
      std::string screenText;
      for (int y = 0; y < 25; ++y) screenText += c.rowText(y) + "\n";
      screens.push_back(screenText);
      if (answers.empty()) {
        // With no answers left, Esc closes whatever box is open, so a test never waits on input.
        c.typeKeys({kbEsc});
        return;
      }
      // Each entry in answers is the whole key sequence for one box.
      for (KeyCode key : answers.front()) c.typeKeys({key});
      answers.pop_front();
    });
  }
  void TearDown() override {
    // The reader is released before the directory and PATH it used are restored.
    reader.reset();
    setUiTextSource(nullptr);
    std::filesystem::current_path(savedDirectory);
    ::setenv("PATH", savedPath.c_str(), 1);
    clearBindings();
    setWritingCommandHandler(nullptr);
    setListWritingHandler(nullptr);
    setAreaFileDeletion(nullptr);
    ComposingScreen::TearDown();
  }

  // Three messages in ECHO.MSG; the reader shows the one at the index.
  TMessageReader& showOf3(uint32_t index) {
    post("ECHO.MSG", "Alice", "Bob", "First", {"one"});
    // The second message has an empty line and a tab-indented line, so printing it shows blank
    // lines kept and the tab expanded.
    post("ECHO.MSG", "Carol", "Dave", "Second", {"Hello", "", "\tworld"});
    post("ECHO.MSG", "Erin", "Frank", "Third", {"three"});
    reader = std::make_unique<TMessageReader>(openBase("ECHO.MSG"), index);
    reader->loadMessage(index);
    return *reader;
  }
  // The print command run through a key binding with the parameter (none:
  // the binding gives none and the command asks).
  void print(const std::optional<std::string>& parameter) {
    BindingEntry binding;
    binding.key = 0x2F16;
    binding.context = 'R';
    binding.commands.push_back({writing_command::kPrint, {}});
    // The binding is in reader context 'R'. When a parameter is given, it rides on the binding as
    // the print command's argument; the ASSERT checks that the key maps back to kPrint before the
    // command runs.
    if (parameter) binding.commands.back().arguments.push_back(*parameter);
    clearBindings();
    addBinding(binding);
    ASSERT_EQ(nextCommand(binding.key, 'R'), writing_command::kPrint);
    EXPECT_TRUE(reader->handleCommand(writing_command::kPrint));
  }
  // A stand-in spooler first on PATH: it keeps its arguments and its input.
  void installSpooler() {
    // The script writes each argument on its own line into arguments and its whole input into job,
    // both beside itself, so a test can read what printing passed.
    spooler.write("lp",
                  "#!/bin/sh\n"
                  "d=$(dirname \"$0\")\n"
                  ": > \"$d/arguments\"\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/arguments\"; done\n"
                  "cat > \"$d/job\"\n");
    // owner_all makes the script runnable when found on PATH.
    std::filesystem::permissions(spooler / "lp", std::filesystem::perms::owner_all);
    ::setenv("PATH", (spooler.path() + ":/usr/bin:/bin").c_str(), 1);
  }
  bool anyScreenShows(const std::string& text) const {
    for (const std::string& s : screens) {
      if (s.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<TMessageReader> reader;
  ScratchDirectory out;
  ScratchDirectory spooler;
  ScratchDirectory work;  // the current directory while a test runs
  std::string savedPath;
  std::filesystem::path savedDirectory;
  std::deque<std::vector<KeyCode>> answers;
  std::vector<std::string> screens;
};

TEST_F(PrintingScreen, WithoutMarksExactlyTheMessageOnShowIsWritten) {
  showOf3(2);
  print(out / "print.txt");
  const MessageHeader& shown = *reader->current();
  // The header shows the written date with a zero time.
  const std::string written = headerDateText(shown.dateWritten) + " 00:00:00";
  const std::string position = "2 von 3 (#" + std::to_string(shown.number) + ")";
  const std::string attributes = attributeDisplayText(shown.attributes);
  // The expected header is the area line, the position padded to 30, attributes right-aligned in
  // 41 columns (min keeps the pad from going negative), sender with address, recipient and
  // subject. The body follows, with the tab expanded to eight blanks.
  const std::string expected =
      kRule + " Area: ECHO.MSG (ECHO.MSG area)\n" + " Msgs: " + padded(position, 30) + " " +
      std::string(41 - std::min<size_t>(41, attributes.size()), ' ') + attributes + "\n" +
      " Von:  " + padded("Carol", 30) + " " + padded("5020/7", 21) + " " + written + "\n" +
      " An  : " + padded("Dave", 30) + " " + padded("", 24) + "\n" +
      " Subj: " + padded("Second", 72) + "\n" + kRule + "Hello\n\n        world\n";
  EXPECT_EQ(ScratchDirectory::read(out / "print.txt"), expected);
  // No box appears because the file is new and its name came with the binding.
  EXPECT_TRUE(screens.empty()) << "nothing asked";
}

TEST_F(PrintingScreen, MarkedMessagesAreWrittenInAscendingOrder) {
  showOf3(2);
  MessageBase& base = *reader->base();
  AreaRecord& echo = area("ECHO.MSG");
  // Marks go on message 3 before message 1, yet the file must still hold First before Third.
  addMark(echo, base.indexToNumber(3));
  addMark(echo, base.indexToNumber(1));
  print(out / "marked.txt");
  const std::string file = ScratchDirectory::read(out / "marked.txt");
  const size_t first = file.find(" Subj: First");
  const size_t third = file.find(" Subj: Third");
  ASSERT_NE(first, std::string::npos) << file;
  ASSERT_NE(third, std::string::npos) << file;
  EXPECT_LT(first, third);
  // Once messages are marked, only those are printed, and the message on show is left out.
  EXPECT_EQ(file.find("Second"), std::string::npos) << "the message on show is not marked";
  EXPECT_EQ(file.find('\x0C'), std::string::npos) << "no form feed into a file";
}

TEST_F(PrintingScreen, AnExistingFileIsAskedForAndAppendedTo) {
  showOf3(1);
  const std::string name = out.write("old.txt", "kept\n");
  answers = {{kbEnter}};  // the first item: append
  print(name);
  const std::string file = ScratchDirectory::read(name);
  // rfind at position 0 checks that the file starts with the old content, followed directly by the
  // new header's rule.
  EXPECT_EQ(file.rfind("kept\n" + kRule, 0), 0u) << file;
  EXPECT_NE(file.find(" Subj: First"), std::string::npos) << file;
  ASSERT_FALSE(screens.empty());
  EXPECT_TRUE(anyScreenShows("File exists")) << screens[0];

  answers = {{kbEsc}};  // cancelled: nothing written
  print(name);
  // Cancelling leaves the file exactly as the first print left it.
  EXPECT_EQ(ScratchDirectory::read(name), file);
}

TEST_F(PrintingScreen, LongLinesAreWrittenAsTheReaderWrapsThem) {
  std::string longLine;
  // Thirty numbered words make one line far past the reader's wrap width.
  for (int i = 0; i < 30; ++i) longLine += (i == 0 ? "word" : " word") + std::to_string(i);
  post("ECHO.MSG", "Alice", "Bob", "Long", {longLine});
  reader = std::make_unique<TMessageReader>(openBase("ECHO.MSG"), 1);
  reader->loadMessage(1);
  print(out / "long.txt");
  const std::string file = ScratchDirectory::read(out / "long.txt");
  // The body is everything after the last rule.
  const std::string text = file.substr(file.rfind(kRule) + kRule.size());
  size_t lines = 0;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    // Each printed line fits the wrap width, and the line count must equal the reader's display
    // lines.
    EXPECT_LE(end - start, static_cast<size_t>(reader->wrapWidth()));
    ++lines;
  }
  EXPECT_EQ(lines, reader->display().size());
  // Every word once, in order: a wrapped piece is written alone.
  std::string words;
  for (char c : text) words += c == '\n' ? ' ' : c;
  // Turning newlines into blanks must rebuild the line, plus one blank from the final newline, so
  // no word was split or repeated.
  EXPECT_EQ(words, longLine + " ");
}

TEST_F(PrintingScreen, APrinterPortFeedsTheSpoolerForItsQueue) {
  installSpooler();
  Settings& s = settings();
  // Lpt2 is port 1, so the second queue, start string and message string apply.
  s.printQueues[1] = "office";
  s.printerStartStrings[1] = R"("\27E")";
  s.printerMessageStrings[1] = R"(\27 "(s1Q")";
  s.printFormFeed = true;
  showOf3(3);
  print("Lpt2");
  // The queue reaches the spooler as the two arguments -d and office.
  EXPECT_EQ(ScratchDirectory::read(spooler / "arguments"), "-d\noffice\n");
  const std::string job = ScratchDirectory::read(spooler / "job");
  // The job starts with the start string's bytes, then the message string's bytes, then the header
  // rule.
  EXPECT_EQ(job.rfind("\033E\033(s1Q" + kRule, 0), 0u) << job;
  EXPECT_NE(job.find(" Subj: Third"), std::string::npos) << job;
  EXPECT_EQ(job.back(), '\x0C') << "a form feed after the message";
  // No file named Lpt2 appears in the current directory, because the port went to the spooler.
  EXPECT_FALSE(std::filesystem::exists(work / "Lpt2"));
  EXPECT_TRUE(screens.empty());

  // PRN is the first port; with no queue the spooler's default queue is
  // used; without the option no form feed.
  s.printFormFeed = false;
  // prn is port 0, which has no queue set, so the spooler gets no arguments.
  print("prn");
  EXPECT_EQ(ScratchDirectory::read(spooler / "arguments"), "");
  const std::string second = ScratchDirectory::read(spooler / "job");
  EXPECT_EQ(second.rfind(kRule, 0), 0u) << second;
  EXPECT_NE(second.back(), '\x0C');
}

TEST_F(PrintingScreen, WithoutASpoolerThePortFailsAndNoFileIsMade) {
  ::setenv("PATH", spooler.path().c_str(), 1);  // an empty folder: no lp
  showOf3(1);
  // One Enter is queued for the box the failure shows.
  answers = {{kbEnter}};
  print("LPT1");
  EXPECT_TRUE(anyScreenShows("Cannot create file LPT1.")) << (screens.empty() ? "" : screens[0]);
  // Neither the current directory nor the spooler folder gets a file, so the port name was not
  // used as a file name.
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
  EXPECT_TRUE(std::filesystem::is_empty(spooler.path()));
}

TEST_F(PrintingScreen, AMacroInTheParameterTakesTheSubjectConfined) {
  // The subject climbs out of its folder with parent-directory steps.
  const std::string hostile = "../../evil/x";
  post("ECHO.MSG", "Alice", "Bob", hostile, {"text"});
  reader = std::make_unique<TMessageReader>(openBase("ECHO.MSG"), 1);
  reader->loadMessage(1);
  // [subj] in the parameter is replaced by the subject passed through confinedFileNamePart.
  print(out / "[subj].txt");
  const std::string name = out / (confinedFileNamePart(hostile) + ".txt");
  EXPECT_NE(ScratchDirectory::read(name).find(" Subj: ../../evil/x"), std::string::npos);
  size_t files = 0;
  // The loop checks that out holds exactly one entry, and that it is the confined name.
  for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
    EXPECT_EQ(entry.path().string(), name);
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(PrintingScreen, WithoutAParameterTheNameIsAskedForWithTheOutputFile) {
  showOf3(1);
  // exportFile is the name the prompt offers.
  defaultProfile().exportFile = out / "export.out";
  answers = {{kbEsc}};
  print(std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(out / "export.out"));
  // Exactly one box was shown, and it offered export.out.
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("Write message to file"), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("export.out"), std::string::npos) << screens[0];

  // Enter accepts the offered name, so the message is written to export.out.
  answers = {{kbEnter}};
  print(std::nullopt);
  EXPECT_NE(ScratchDirectory::read(out / "export.out").find(" Subj: First"), std::string::npos);
}

TEST_F(PrintingScreen, EscBeforeTheFirstMessageWritesNone) {
  showOf3(1);
  AreaRecord& echo = area("ECHO.MSG");
  // All three messages are marked, so printing goes message by message, with a check for Esc in
  // between.
  for (uint32_t index = 1; index <= 3; ++index) addMark(echo, reader->base()->indexToNumber(index));
  console->typeKeys({kbEsc});  // typed ahead, read by the check between messages
  print(out / "stopped.txt");
  // The file is made but stays empty, because the Esc is read before the first message is written.
  EXPECT_EQ(ScratchDirectory::read(out / "stopped.txt"), "");
}

}  // namespace
}  // namespace vt::test
