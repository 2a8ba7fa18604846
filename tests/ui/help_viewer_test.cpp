// The help viewer on a headless screen over a help file made by the
// producer: keys, references, drawing, and the files and topics that cannot
// be shown.
#include "ui/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/ui/headless_screen.h"
#include "tools/help_source.h"
#include "ui/event.h"

namespace vt {
namespace {

// Topic 20 is longer than the viewer's 8 text rows.
const char kSource[] =
    "@topic 1 Contents\n"
    "{Second|20} and {Third|30}\n"
    "@topic 20 Second\n"
    "l2\nl3\nl4\nl5\nl6\nl7\n"
    "  <<ReadReplyMsg>> reply\n"
    "back to {contents|1}\n"
    "l10\nl11\nl12\n"
    "@topic 30 Third\n"
    "no references here\n";

const char kOtherSource[] = "@topic 1 Other file\nhello\n";

std::string helpFileFrom(const std::string& source) {
  std::vector<help::TopicRecord> topics;
  std::string file;
  std::string error;
  EXPECT_TRUE(help::parseHelpSource(source, "fixture", topics, error)) << error;
  EXPECT_TRUE(help::encodeHelpFile(topics, file, error)) << error;
  return file;
}

struct Calls {
  std::vector<std::string> messages;
  std::vector<std::string> prompts;  // the buffer each file prompt started with
  std::string answer;                // the file the prompt gives, or empty for Esc
  int scrollValue = -1;
  int scrollCount = -1;
};

Calls& calls() {
  static Calls recorded;
  return recorded;
}

std::string bindings(std::string_view name) {
  if (name == "ReadReplyMsg") return "@R, ^R(*)";
  if (name == "Long") return "@A, @B, @C, @D";
  return "n/a";
}

class HelpViewerTest : public test::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    setAllColours(0x07);
    setColour(Colour::HelpFrameStyle, 2);
    setColour(Colour::HelpReference, 0x1F);
    setColour(Colour::HelpSelector, 0x30);
    calls() = Calls{};
    HelpViewerHooks hooks;
    hooks.text = [](Text text) {
      return text == Text::HelpTitle ? std::string(" Help ") : std::string("cannot");
    };
    hooks.messageBox = [](std::string_view text) { calls().messages.emplace_back(text); };
    hooks.askFileName = [](std::string& buffer, Text, int) {
      calls().prompts.push_back(buffer);
      buffer = calls().answer;
      return !buffer.empty();
    };
    hooks.drawScrollBar = [](const TRect&, uint8_t, int value, int count) {
      calls().scrollValue = value;
      calls().scrollCount = count;
    };
    setHelpViewerHooks(hooks);
    setKeyNamesSource(bindings);
    path_ = scratch_.write("veltrm.hlp", helpFileFrom(kSource));
    setHelpFileName(path_);
  }
  void TearDown() override {
    setHelpViewerHooks({});
    setKeyNamesSource(nullptr);
    setHelpFileName("veltrm.hlp");
    HeadlessScreen::TearDown();
  }

  // A viewer of width x 10 cells (8 text rows) at (0, 0) on the topic.
  std::unique_ptr<THelpViewer> viewer(int topic, int width = 40) {
    auto made = std::make_unique<THelpViewer>(TRect(0, 0, width - 1, 9),
                                              std::make_unique<THelpFile>(path_), topic);
    EXPECT_TRUE(made->start());
    return made;
  }

  vt::testing::ScratchDirectory scratch_;
  std::string path_;
};

std::string padded(const std::string& text, size_t width) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

TEST(HelpCommandSpanTest, BecomesTheBoundKeysInTheSameWidth) {
  setKeyNamesSource(bindings);
  const std::string m = "\x80";
  struct Case {
    std::string line;
    std::string shown;
  } cases[] = {
      {"a" + m + "ReadReplyMsg    " + m + "b", "a" + padded("@R, ^R(*)", 18) + "b"},
      // Blanks around the name are not part of it.
      {m + " ReadReplyMsg " + m + "|", padded("@R, ^R(*)", 16) + "|"},
      // Keys longer than the span are cut to its length minus one.
      {m + "Long" + m + "|", "@A, @ |"},
      {m + "Unbound  " + m + "x", padded("n/a", 11) + "x"},
      {"no span", "no span"},
      {"one " + m + " marker", "one " + m + " marker"},
      // Only the first span of a line is replaced.
      {m + "ReadReplyMsg    " + m + m + "X" + m, padded("@R, ^R(*)", 18) + m + "X" + m},
  };
  for (const Case& c : cases) EXPECT_EQ(expandCommandSpan(c.line), c.shown) << c.line;
  setKeyNamesSource(nullptr);
  EXPECT_EQ(expandCommandSpan(m + "ReadReplyMsg" + m), padded("n/a", 14));
}

TEST_F(HelpViewerTest, TabAndShiftTabCycleThroughTheReferences) {
  auto help = viewer(1);
  EXPECT_EQ(help->selectedReference(), -1);
  struct Step {
    KeyCode key;
    int selected;
    int column;
  } steps[] = {{kbTab, 0, 0},       {kbTab, 1, 11},     {kbTab, 0, 0},
               {kbShiftTab, 1, 11}, {kbShiftTab, 0, 0}, {kbShiftTab, 1, 11}};
  for (const Step& step : steps) {
    EXPECT_EQ(help->handleKey(step.key), 0);
    EXPECT_EQ(help->selectedReference(), step.selected);
    EXPECT_EQ(help->currentLine(), 2);
    EXPECT_EQ(help->cursorColumn(), step.column);
  }
}

TEST_F(HelpViewerTest, ShiftTabFirstSelectsTheLastReference) {
  auto help = viewer(1);
  help->handleKey(kbShiftTab);
  EXPECT_EQ(help->selectedReference(), 1);
}

TEST_F(HelpViewerTest, TabWithoutReferencesChangesNothing) {
  auto help = viewer(30);
  help->handleKey(kbDown);
  help->handleKey(kbRight);
  EXPECT_EQ(help->handleKey(kbTab), 0);
  EXPECT_EQ(help->handleKey(kbShiftTab), 0);
  EXPECT_EQ(help->selectedReference(), -1);
  EXPECT_EQ(help->currentLine(), 1);
  EXPECT_EQ(help->cursorColumn(), 1);
}

TEST_F(HelpViewerTest, EnterFollowsTheReferenceUnderTheCursorOnly) {
  auto help = viewer(1);
  help->handleKey(kbTab);
  help->handleKey(kbTab);  // "Third", columns 11-15 of line 2
  help->handleKey(kbLeft);
  EXPECT_EQ(help->handleKey(kbEnter), 0);  // on the blank before it
  EXPECT_EQ(help->topic()->number(), 1);
  help->handleKey(kbEnd);
  EXPECT_EQ(help->cursorColumn(), 16);
  help->handleKey(kbLeft);  // on the last letter
  EXPECT_EQ(help->handleKey(kbEnter), 0);
  ASSERT_NE(help->topic(), nullptr);
  EXPECT_EQ(help->topic()->number(), 30);
  EXPECT_EQ(help->currentLine(), 0);
  EXPECT_EQ(help->cursorColumn(), 0);
  EXPECT_EQ(help->selectedReference(), -1);
  EXPECT_EQ(help->handleKey(kbF1), 0);
  EXPECT_EQ(help->topic()->number(), 1);
  EXPECT_TRUE(calls().messages.empty());
}

TEST_F(HelpViewerTest, LinesAndColumnsStayInRangeAndTheTopFollows) {
  auto help = viewer(20);  // 13 lines, 8 rows, PgUp/PgDn move 7
  struct Step {
    KeyCode key;
    int line;
    int top;
    int column;
  } steps[] = {
      {kbUp, 0, 0, 0},    {kbPgDn, 7, 0, 0}, {kbDown, 8, 1, 0}, {kbPgDn, 12, 5, 0},
      {kbDown, 12, 5, 0}, {kbEnd, 12, 5, 3}, {kbPgUp, 5, 5, 3}, {kbUp, 4, 4, 3},
      {kbHome, 4, 4, 0},  {kbLeft, 4, 4, 0}, {kbPgUp, 0, 0, 0},
  };
  for (const Step& step : steps) {
    help->handleKey(step.key);
    EXPECT_EQ(help->currentLine(), step.line) << step.key;
    EXPECT_EQ(help->topLine(), step.top) << step.key;
    EXPECT_EQ(help->cursorColumn(), step.column) << step.key;
  }
  for (int i = 0; i < 50; ++i) help->handleKey(kbRight);
  EXPECT_EQ(help->cursorColumn(), 35);  // width - 5
}

TEST_F(HelpViewerTest, DrawsFrameTitleTextKeysAndReferences) {
  auto help = viewer(20, 80);
  for (int i = 0; i < 4; ++i) help->handleKey(kbDown);
  help->handleKey(kbTab);  // "contents" on line 9: the top moves to 2
  EXPECT_EQ(help->topLine(), 2);
  EXPECT_EQ(console->textAt(0, 0, 2), "\xC9\xCD");  // double frame
  EXPECT_EQ(console->textAt(36, 0, 6), " Help ");   // (80 - 6) / 2 - 1
  EXPECT_EQ(console->textAt(1, 1, 6), "l2    ");
  // The 18-column span, then the blank that followed it in the source.
  EXPECT_EQ(console->textAt(1, 7, 26), "  " + padded("@R, ^R(*)", 18) + " reply");
  EXPECT_EQ(console->textAt(1, 8, 16), "back to contents");
  EXPECT_EQ(console->attributeAt(8, 8), 0x07);
  EXPECT_EQ(console->attributeAt(9, 8), 0x30);  // the reference under the cursor
  EXPECT_EQ(console->cursor().x, 9);
  EXPECT_EQ(console->cursor().y, 8);
  EXPECT_EQ(calls().scrollValue, 9);
  EXPECT_EQ(calls().scrollCount, 13);
  help->handleKey(kbUp);  // the reference is no longer under the cursor
  EXPECT_EQ(console->attributeAt(9, 8), 0x1F);
}

TEST_F(HelpViewerTest, TextAfterTheLastLineFeedIsNotShown) {
  std::string file = helpFileFrom("@topic 1 T\nshown\n");
  file.insert(12 + 2 + 10, "tail");  // after "T\n=\nshown\n", inside the record
  file[12] = static_cast<char>(14);  // the text length now counts the tail
  // The index entry moved with the inserted bytes.
  file[4] = static_cast<char>(file[4] + 4);
  std::string path = scratch_.write("tail.hlp", file);
  THelpViewer help(TRect(0, 0, 39, 9), std::make_unique<THelpFile>(path), 1);
  ASSERT_TRUE(help.start());
  help.drawView();
  EXPECT_EQ(help.topic()->lineCount(), 3);
  EXPECT_EQ(console->textAt(1, 3, 9), "shown    ");
  EXPECT_EQ(console->textAt(1, 4, 9), "         ");
}

TEST_F(HelpViewerTest, TopicMissingFromTheIndexShowsTheMessageAndLeavesTheScreen) {
  console->fill(0x4141);
  auto before = console->cells();
  EXPECT_EQ(showHelp(1234), cmCancel);
  EXPECT_EQ(calls().messages, std::vector<std::string>{"cannot"});
  EXPECT_EQ(console->cells(), before);
}

TEST_F(HelpViewerTest, MissingFileShowsTheMessage) {
  setHelpFileName(scratch_ / "absent.hlp");
  EXPECT_EQ(showHelp(1), cmCancel);
  EXPECT_EQ(calls().messages.size(), 1u);
}

TEST_F(HelpViewerTest, RunsOnTypedKeysUntilEscAndPutsTheScreenBack) {
  console->fill(0x4141);
  auto before = console->cells();
  console->typeKeys({kbTab, kbEnter, kbDown, kbEsc});
  EXPECT_EQ(showHelp(1), cmCancel);
  EXPECT_TRUE(calls().messages.empty());
  EXPECT_EQ(console->cells(), before);
}

TEST_F(HelpViewerTest, FollowingABrokenReferenceClosesWithTheMessage) {
  std::string file = helpFileFrom(kSource);
  // Topic 30 leaves the index: the contents still refer to it.
  size_t index = static_cast<unsigned char>(file[4]) | static_cast<unsigned char>(file[5]) << 8;
  file[index + 2 * 6 + 4] = 99;
  std::string path = scratch_.write("broken.hlp", file);
  THelpViewer help(TRect(0, 0, 39, 9), std::make_unique<THelpFile>(path), 1);
  ASSERT_TRUE(help.start());
  help.handleKey(kbShiftTab);
  EXPECT_EQ(help.handleKey(kbEnter), cmCancel);
  EXPECT_EQ(calls().messages.size(), 1u);
}

TEST_F(HelpViewerTest, AltROpensAnotherHelpFileAtItsContents) {
  auto help = viewer(20);
  calls().answer = "";  // Esc at the prompt: the viewer goes on
  EXPECT_EQ(help->handleKey(0x1300), 0);
  EXPECT_EQ(help->topic()->number(), 20);
  calls().answer = scratch_.write("other.hlp", helpFileFrom(kOtherSource));
  EXPECT_EQ(help->handleKey(0x1700), 0);  // Alt+I does the same
  EXPECT_EQ(calls().prompts, (std::vector<std::string>{"*.HLP", "*.HLP"}));
  ASSERT_NE(help->topic(), nullptr);
  EXPECT_EQ(help->topic()->line(2), "hello");
  EXPECT_TRUE(calls().messages.empty());

  calls().answer = scratch_.write("junk.hlp", "not a help file");
  EXPECT_EQ(help->handleKey(0x1800), cmCancel);
  EXPECT_EQ(calls().messages.size(), 1u);
}

}  // namespace
}  // namespace vt
