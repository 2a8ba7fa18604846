// The help viewer on a headless screen over a help file made by the
// producer: keys, references, drawing, and the files and topics that cannot
// be shown.
#include "ui/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "tests/support/scratch_directory.h"
#include "tests/ui/control_keys.h"
#include "tools/help_source.h"
#include "ui/event.h"
#include "ui/help_request.h"
#include "ui/message_box.h"
#include "ui/ui_texts.h"

namespace vt {
namespace {

using platform::HeadlessConsole;
using test::dropScriptedKeys;
using test::HeadlessScreen;
using test::scriptKeys;
using test::textKeys;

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

const char kCannotShow[] = "cannot show";

std::string texts(Text text) {
  switch (text) {
    case Text::HelpTitle:
      return " Help ";
    case Text::HelpCannotBeShown:
      return kCannotShow;
    case Text::HelpFilePrompt:
      return "Help file";
    default:
      return "";
  }
}

// What the dialogs showed while they waited for a key: the idle task keeps
// the screen's rows, then types the next answer (Enter when none is left).
struct Waits {
  HeadlessConsole* console = nullptr;
  std::vector<std::vector<KeyCode>> answers;
  std::vector<std::vector<std::string>> screens;
};

Waits& waits() {
  static Waits recorded;
  return recorded;
}

void readScreenAndAnswer() {
  Waits& w = waits();
  std::vector<std::string> rows;
  for (int row = 0; row < w.console->height(); ++row) rows.push_back(w.console->rowText(row));
  w.screens.push_back(rows);
  if (w.screens.size() > 20) {
    pushKey(kbEsc);  // a loop that keeps waiting ends
  } else if (!w.answers.empty()) {
    scriptKeys(w.answers.front());
    w.answers.erase(w.answers.begin());
  } else {
    pushKey(kbEnter);
  }
}

// How many of the waits were the message box saying the help cannot be shown.
int cannotShowBoxes() {
  const TRect box = messageBoxBounds(kCannotShow);
  int boxes = 0;
  for (const auto& rows : waits().screens) {
    const std::string& row = rows[static_cast<size_t>(box.top + 2)];
    if (row.compare(static_cast<size_t>(box.left + 3), std::size(kCannotShow) - 1, kCannotShow) ==
        0) {
      ++boxes;
    }
  }
  return boxes;
}

std::string bindings(std::string_view name) {
  if (name == "ReadReplyMsg") return "@R, ^R(*)";
  if (name == "Long") return "@A, @B, @C, @D";
  return "n/a";
}

class HelpViewerTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    setAllColours(0x07);
    setColour(Colour::HelpFrameStyle, 2);
    setColour(Colour::HelpReference, 0x1F);
    setColour(Colour::HelpSelector, 0x30);
    setColour(Colour::HelpScrollBar, 0x4E);
    setUiTextSource(texts);
    waits() = Waits{};
    waits().console = console;
    setIdleTask(readScreenAndAnswer);
    setKeyNamesSource(bindings);
    path_ = scratch_.write("veltrm.hlp", helpFileFrom(kSource));
    setHelpFileName(path_);
  }
  void TearDown() override {
    dropScriptedKeys();
    setIdleTask(nullptr);
    setUiTextSource(nullptr);
    setHelpHandler(nullptr);
    setHelpFileHistory(nullptr);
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

  // Column x of rows first .. last.
  std::string column(int x, int first, int last) {
    std::string cells;
    for (int y = first; y <= last; ++y) cells += static_cast<char>(console->characterAt(x, y));
    return cells;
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
  EXPECT_TRUE(waits().screens.empty());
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

TEST_F(HelpViewerTest, DrawsFrameTitleTextKeysReferencesAndScrollBar) {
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
  // The scroll bar on the right frame column, rows 1 to 7, shows line 9 of
  // 13: the thumb on the fourth of the five track cells. The frame goes on
  // below it.
  EXPECT_EQ(column(79, 0, 9), "\xBB\x1E\xB2\xB2\xB2\xFE\xB2\x1F\xBA\xBC");
  EXPECT_EQ(console->attributeAt(79, 1), 0x4E);
  EXPECT_EQ(console->attributeAt(79, 5), 0x4E);
  EXPECT_EQ(console->attributeAt(79, 8), 0x07);
  help->handleKey(kbUp);  // the reference is no longer under the cursor
  EXPECT_EQ(console->attributeAt(9, 8), 0x1F);
  help->handleKey(kbPgUp);  // line 1: the thumb at the top of the track
  EXPECT_EQ(column(79, 1, 7), "\x1E\xFE\xB2\xB2\xB2\xB2\x1F");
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
  showHelp(1234);
  ASSERT_EQ(waits().screens.size(), 1u);
  EXPECT_EQ(cannotShowBoxes(), 1);
  EXPECT_EQ(console->cells(), before);
  {
    THelpViewer help(TRect(0, 0, 79, 23), std::make_unique<THelpFile>(path_), 1234);
    EXPECT_EQ(help.run(), cmCancel);
  }
  EXPECT_EQ(cannotShowBoxes(), 2);
  EXPECT_EQ(console->cells(), before);
}

TEST_F(HelpViewerTest, MissingFileShowsTheMessage) {
  setHelpFileName(scratch_ / "absent.hlp");
  showHelp(1);
  EXPECT_EQ(waits().screens.size(), 1u);
  EXPECT_EQ(cannotShowBoxes(), 1);
  THelpViewer help(TRect(0, 0, 79, 23), std::make_unique<THelpFile>(helpFileName()), 1);
  EXPECT_EQ(help.run(), cmCancel);
  EXPECT_EQ(cannotShowBoxes(), 2);
}

TEST_F(HelpViewerTest, RunsOnTypedKeysUntilEscAndPutsTheScreenBack) {
  console->fill(0x4141);
  auto before = console->cells();
  console->typeKeys({kbTab, kbEnter, kbDown, kbEsc});
  showHelp(1);
  EXPECT_EQ(console->pendingInput(), 0u);
  EXPECT_EQ(console->cells(), before);
  console->typeKeys({kbTab, kbEnter, kbDown, kbEsc});
  {
    THelpViewer help(TRect(0, 0, 79, 23), std::make_unique<THelpFile>(path_), 1);
    EXPECT_EQ(help.run(), cmCancel);
    EXPECT_EQ(help.topic()->number(), 20);
    EXPECT_EQ(help.currentLine(), 1);
  }
  EXPECT_TRUE(waits().screens.empty()) << "nothing waited: no message box";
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
  EXPECT_EQ(cannotShowBoxes(), 1);
}

TEST_F(HelpViewerTest, AltROpensAnotherHelpFileAtItsContents) {
  TStringList history(1, 2);
  setHelpFileHistory(&history);
  auto help = viewer(20);
  // The prompt (a 60-column input box at (5, 10)) starts from the mask.
  waits().answers = {{kbEsc}};  // Esc at the prompt: the viewer goes on
  EXPECT_EQ(help->handleKey(0x1300), 0);
  EXPECT_EQ(help->topic()->number(), 20);
  ASSERT_EQ(waits().screens.size(), 1u);
  EXPECT_EQ(waits().screens[0][10].substr(7, 11), " Help file ");
  EXPECT_NE(waits().screens[0][12].find("*.HLP"), std::string::npos);
  EXPECT_EQ(console->textAt(1, 1, 6), "Second") << "the viewer shows again";

  // Typing replaces the mask; an existing file is taken at once.
  const std::string other = scratch_.write("other.hlp", helpFileFrom(kOtherSource));
  std::vector<KeyCode> typed = textKeys(other);
  typed.push_back(kbEnter);
  waits().answers = {typed};
  EXPECT_EQ(help->handleKey(0x1700), 0);  // Alt+I does the same
  EXPECT_EQ(waits().screens.size(), 2u);
  EXPECT_NE(waits().screens[1][12].find("*.HLP"), std::string::npos);
  ASSERT_NE(help->topic(), nullptr);
  EXPECT_EQ(help->topic()->line(2), "hello");
  EXPECT_EQ(console->textAt(1, 3, 5), "hello");
  EXPECT_EQ(cannotShowBoxes(), 0);
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.at(0), other);

  // A file that is no help file: the message, and the viewer closes.
  std::vector<KeyCode> junk = textKeys(scratch_.write("junk.hlp", "not a help file"));
  junk.push_back(kbEnter);
  waits().answers = {junk};
  EXPECT_EQ(help->handleKey(0x1800), cmCancel);
  EXPECT_EQ(cannotShowBoxes(), 1);
}

// F1 in an input box with a help topic opens the viewer on that topic; Esc
// there returns to the same input with its text.
TEST_F(HelpViewerTest, F1InAnInputBoxShowsItsTopicAndReturns) {
  setHelpHandler(showHelp);
  std::string buffer = "keep me";
  scriptKeys({kbF1});
  waits().answers = {{kbEsc}, {kbEnter}};
  EXPECT_TRUE(inputBox("Name", buffer, 20, nullptr, 20));
  EXPECT_EQ(buffer, "keep me");
  ASSERT_EQ(waits().screens.size(), 2u);
  const std::vector<std::string>& shown = waits().screens[0];
  EXPECT_EQ(shown[0].substr(36, 6), " Help ");
  EXPECT_EQ(shown[1].substr(1, 6), "Second");
  EXPECT_EQ(shown[3].substr(1, 2), "l2");
  EXPECT_EQ(shown[23].substr(0, 1), "\xC8") << "the viewer ends above the last row";
  // The input box again, as it was: the prompt in its border, the text.
  const std::vector<std::string>& back = waits().screens[1];
  EXPECT_EQ(back[10].substr(27, 6), " Name ");
  EXPECT_NE(back[12].find("keep me"), std::string::npos);
  EXPECT_EQ(back[1].find("Second"), std::string::npos);
}

}  // namespace
}  // namespace vt
