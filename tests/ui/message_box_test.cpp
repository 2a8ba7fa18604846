// The stock dialogs: sizes and placement, the keys that answer them, and
// help from the input box.
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_screen.h"
#include "tests/ui/control_keys.h"
#include "ui/help_request.h"
#include "ui/ui_texts.h"

namespace vt::test {
namespace {

// Info boxes get frame style 2. The text source answers only YesNoPrompt, with "Y/N", so every
// other UI text is empty.
class MessageBoxTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    setColour(Colour::InfoFrameStyle, 2);
    setUiTextSource(
        [](Text text) -> std::string { return text == Text::YesNoPrompt ? "Y/N" : ""; });
  }
  // Clears the text source, the help handler and any scripted keys left by a test that stopped
  // early, so none of them reach the next test.
  void TearDown() override {
    setUiTextSource(nullptr);
    setHelpHandler(nullptr);
    dropScriptedKeys();
    HeadlessScreen::TearDown();
  }
};

// For "a\nbb", the widest line is 2 characters, giving width 9, and two lines give height 6. The
// box is placed at left (80 - 2 - 6) / 2 = 36 and top 10.
TEST_F(MessageBoxTest, MessageBoxSize) {
  const TRect small = messageBoxBounds("a\nbb");
  EXPECT_EQ(small.width, 9);
  EXPECT_EQ(small.height, 6);
  EXPECT_EQ(small.left, (80 - 2 - 6) / 2);
  EXPECT_EQ(small.top, 10);
}

// A 200-character line clamps the box to the full 80 columns. The idle task runs while messageBox
// waits: it captures row 12 and pushes Enter to close the box.
TEST_F(MessageBoxTest, AMessageWiderThanTheScreenStaysOnIt) {
  const std::string text = std::string(200, 'x') + "\nend";
  const TRect wide = messageBoxBounds(text);
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.right, 79);
  console->fill(platform::makeCell('#', 0x07));
  // The lambda given to setIdleTask captures nothing, so the console and the captured row live in
  // statics.
  static HeadlessConsole* seen;
  static std::string row;
  seen = console;
  row.clear();
  setIdleTask([] {
    // The empty-row check limits the capture and the Enter to the first idle call.
    if (row.empty()) {
      row = seen->rowText(12);
      pushKey(kbEnter);
    }
  });
  messageBox(text);
  setIdleTask(nullptr);
  // w = 76 characters of the line, between the border and two blanks.
  EXPECT_EQ(row, "\xBA  " + std::string(76, 'x') + "\xBA");
  EXPECT_EQ(console->rowText(12), std::string(80, '#')) << "the screen comes back";
}

// Each of the four closing keys ends the box only after 'x' and Tab were swallowed. Since every
// scripted key is consumed, nothing is left to pop.
TEST_F(MessageBoxTest, MessageBoxEndsOnItsKeysOnly) {
  for (KeyCode key : {kbSpace, kbEnter, kbEsc, kbF10}) {
    scriptKeys({charKey('x'), kbTab, key});
    messageBox("Hello");
    EXPECT_EQ(popKey(), -1) << std::hex << key;
  }
}

TEST_F(MessageBoxTest, ConfirmBoxAnswers) {
  struct Case {
    KeyCode key;
    bool yes;
  };
  // j, y and z in either case and Enter answer yes; n, N and Esc answer no.
  const Case cases[] = {{charKey('j'), true}, {charKey('J'), true},  {charKey('y'), true},
                        {charKey('Y'), true}, {charKey('z'), true},  {charKey('Z'), true},
                        {kbEnter, true},      {charKey('n'), false}, {charKey('N'), false},
                        {kbEsc, false}};
  for (const Case& c : cases) {
    scriptKeys({c.key});
    EXPECT_EQ(confirmBox("Delete it?"), c.yes) << std::hex << c.key;
  }
}

// Row 13 is the box's top row 10 plus 3. Column 32 is (80 - 16) / 2, and the answer text follows
// "last" inside the border.
TEST_F(MessageBoxTest, ConfirmBoxPutsTheAnswerAfterTheLastLine) {
  static HeadlessConsole* seen;
  static std::string row;
  seen = console;
  row.clear();
  setIdleTask([] {
    if (row.empty()) {
      row = seen->rowText(13);
      pushKey(kbEsc);
    }
  });
  // w = 5, n = 1: the box is 16 x 6 at (32, 10).
  EXPECT_FALSE(confirmBox("first\nlast"));
  setIdleTask(nullptr);
  EXPECT_EQ(row.substr(32, 16), "\xBA  last  Y/N   \xBA");
  EXPECT_EQ(confirmBoxBounds("first\nlast").width, 16);
}

// Enter keeps the edited text. Esc leaves the buffer exactly as before, even after 'x' was typed.
TEST_F(MessageBoxTest, InputBoxAcceptsEditsAndCancels) {
  std::string buffer = "start";
  scriptKeys({kbEnd, charKey('!'), kbEnter});
  EXPECT_TRUE(inputBox("Name", buffer, 20, nullptr, 0));
  EXPECT_EQ(buffer, "start!");

  scriptKeys({charKey('x'), kbEsc});
  EXPECT_FALSE(inputBox("Name", buffer, 20, nullptr, 0));
  EXPECT_EQ(buffer, "start!");
}

// With topic 0, F1 calls no handler. With topic 1011 the handler receives the topic, and the
// dialog then carries on with its text unchanged.
TEST_F(MessageBoxTest, InputBoxShowsHelpOnlyWithATopic) {
  static int shownTopic;
  shownTopic = 0;
  setHelpHandler([](int topic) { shownTopic = topic; });

  std::string buffer = "text";
  scriptKeys({kbF1, kbEnter});
  EXPECT_TRUE(inputBox("Name", buffer, 20, nullptr, 0));
  EXPECT_EQ(shownTopic, 0);

  // Help, then the same input: the text is unchanged and Enter accepts it.
  scriptKeys({kbF1, kbEnter});
  EXPECT_TRUE(inputBox("Name", buffer, 20, nullptr, 1011));
  EXPECT_EQ(shownTopic, 1011);
  EXPECT_EQ(buffer, "text");

  // Typing after help still replaces the whole text, as on first entry.
  scriptKeys({kbF1, kbEnd, charKey('s'), kbEnter});
  EXPECT_TRUE(inputBox("Name", buffer, 20, nullptr, 1011));
  EXPECT_EQ(buffer, "texts");
}

// Row 10 is the top border. At x = 5 the prompt follows the corner and one horizontal bar, with a
// blank on each side.
TEST_F(MessageBoxTest, InputBoxPromptStandsInTheBorder) {
  static HeadlessConsole* seen;
  static std::string row;
  seen = console;
  row.clear();
  setIdleTask([] {
    if (row.empty()) {
      row = seen->rowText(10);
      pushKey(kbEsc);
    }
  });
  std::string buffer;
  inputBox("Path", buffer, 250, nullptr, 0);
  setIdleTask(nullptr);
  // w = 60: the box is 71 wide at x = 5, y = 10.
  EXPECT_EQ(row.substr(5, 9), "\xC9\xCD Path \xCD");
}

// The argument is inserted once, and its own %s and %d are not expanded. A template without %s
// ignores the argument. uiText answers "" for a text the fixture's source does not know.
TEST_F(MessageBoxTest, TextSubstitutionIsLiteral) {
  EXPECT_EQ(substituteArgument("%s is not a directory.", "/a/%s%d"), "/a/%s%d is not a directory.");
  EXPECT_EQ(substituteArgument("no argument", "x"), "no argument");
  EXPECT_EQ(uiText(Text::NotADirectory), "");
}

}  // namespace
}  // namespace vt::test
