// The internal editor on the headless screen: the layout and top row, the
// colours of its lines, the cursor shapes, the keys of the editor context,
// saving and aborting, the hooks and the recovery text.
#include "writer/message_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "base/colour_table.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/key_events.h"
#include "config/language.h"
#include "config/settings.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch_directory.h"
#include "tests/writer/editor_test_script.h"
#include "ui/event.h"
#include "ui/help_request.h"
#include "ui/status_line.h"
#include "writer/edit_step.h"
#include "writer/line_stores.h"

namespace vt::test {
namespace {

constexpr int kTopRow = 4;  // the editor's top row under the header panel

// Goes through unsigned char so bytes above 127 become key codes 128 to 255 instead of negative
// values.
KeyCode key(char c) {
  return static_cast<KeyCode>(static_cast<unsigned char>(c));
}

class EditorScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    prepare();
  }
  // Rebuilds every global the editor reads: settings sized to the current console width, numbered
  // colours, language texts, key bindings, the status line and a freshly opened message base. A
  // test that changes the screen size calls it again so the settings follow the new width.
  void prepare() {
    resetSettings("", console->width());
    setNumberedColours();
    setColour(Colour::ReaderFrameStyle, 1);  // a single rule
    // The table holds 400 empty texts so every Text index used below is in range; only the five
    // texts the editor shows are filled in.
    texts.assign(400, std::string());
    texts[static_cast<size_t>(Text::EditorInsertMode)] = "Insert";
    texts[static_cast<size_t>(Text::EditorOverwriteMode)] = "Overwrite";
    texts[static_cast<size_t>(Text::AbortEditing)] = "Abort?";
    texts[static_cast<size_t>(Text::EditorStatus)] = "Editing the text";
    texts[static_cast<size_t>(Text::YesNoPrompt)] = "Y/N";
    setLanguageTexts(texts);
    clearBindings();
    addDefaultBindings();
    installKeyBindingEvents();
    statusLine = std::make_unique<TMainStatusLine>("Veltrim");
    setMainStatusLine(statusLine.get());
    // The text "before" lets a test check that the editor puts the main status line back once it
    // finishes.
    statusLine->setText("before");
    area.tag = "TEST.AREA";
    area.path = folder.path();
    area.setBaseType(kBaseMsg);
    area.setKind(kKindEchomail);
    area.profile = &defaultProfile();
    std::string why;
    base = createMessageBase(area, settings(), &why);
    // ASSERT_TRUE returns only from prepare, so on failure the rest of the setup is skipped and
    // the test is marked failed.
    ASSERT_TRUE(base) << why;
    ASSERT_TRUE(base->open());
    // The deleted-line store, the block buffer and both hook sets are process-wide, so they are
    // emptied here and again in TearDown to keep one test's state out of the next.
    deletedLines().clear();
    blockBuffer().clear();
    editorHooks() = {};
    editStepHooks() = {};
  }
  void TearDown() override {
    // The editor and base go first, before the status line and settings they were built against
    // are torn down.
    editor.reset();
    base.reset();
    setMainStatusLine(nullptr);
    statusLine.reset();
    setHelpHandler(nullptr);
    editorHooks() = {};
    editStepHooks() = {};
    setEventSource(nullptr);
    clearBindings();
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  // An editor on the lines, opened on line 1 (not running its loop).
  TMessageEditor& open(const std::vector<std::string>& text) {
    setLines(lines, text);
    editor = std::make_unique<TMessageEditor>(lines, base.get(), nullptr);
    editor->open(1);
    return *editor;
  }

  std::string row(int y) { return console->rowText(y); }
  // Text row r of the editor (1 = first) without the scroll bar's column
  // and trailing blanks.
  std::string textRow(int r) {
    // The row's last cell is the scroll bar's column; pop_back relies on rowText returning the
    // full console width, never an empty string.
    std::string text = row(kTopRow + r);
    text.pop_back();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  int colourAt(int x, int y) { return console->attributeAt(x, y); }

  testing::ScratchDirectory folder;
  std::vector<std::string> texts;
  AreaRecord area;
  std::unique_ptr<MessageBase> base;
  std::unique_ptr<TMainStatusLine> statusLine;
  TextLineList lines;
  std::unique_ptr<TMessageEditor> editor;
};

TEST_F(EditorScreen, TopRowShowsWorkFilePositionModeAndArea) {
  TMessageEditor& e = open({"Hello world\n", "second\n"});
  const std::string top = row(kTopRow);
  EXPECT_EQ(top.substr(1, 10), "VELTRM.MSG");
  // The position is line:column counted from 1, so the starting cursor reads 1:1, with the mode
  // name after a blank.
  EXPECT_EQ(top.substr(17, 10), "1:1 Insert");
  // The area tag is right-aligned two cells short of the 80-column edge: 80 - 2 - 9 puts it in
  // columns 69 to 77.
  EXPECT_EQ(top.substr(80 - 2 - 9, 9), "TEST.AREA");
  EXPECT_EQ(static_cast<uint8_t>(top[0]), 0xC4) << "a rule";
  EXPECT_EQ(colourAt(0, kTopRow), 91);
  EXPECT_EQ(colourAt(1, kTopRow), 92);
  EXPECT_EQ(colourAt(17, kTopRow), 92);
  EXPECT_EQ(textRow(1), "Hello world");
  EXPECT_EQ(textRow(2), "second");
  EXPECT_EQ(textRow(3), "");
  EXPECT_NE(statusLine->text().find("Editing the text"), std::string::npos);

  // Line down then line end puts the cursor after "second" at column 7; the console's x counts
  // from 0, so it reads 6.
  e.handleCommand(editor_command::kLineDown);
  e.handleCommand(editor_command::kLineEnd);
  e.handleCommand(editor_command::kToggleInsert);
  EXPECT_EQ(row(kTopRow).substr(17, 13), "2:7 Overwrite");
  EXPECT_EQ(console->cursor().size, 49) << "a block cursor in overwrite mode";
  EXPECT_EQ(console->cursor().x, 6);
  EXPECT_EQ(console->cursor().y, kTopRow + 2);
  e.handleCommand(editor_command::kToggleInsert);
  EXPECT_EQ(console->cursor().size, 12);
}

TEST_F(EditorScreen, LinesAreDrawnInTheirColours) {
  TMessageEditor& e =
      open({"plain *bold* text\n", " JD> quoted\n", "\x01MSGID: 1:2/3 4\n", "marked\n"});
  // Plain text, *markup*, quotes and kludge lines each get their own attribute, and markup is
  // drawn with no option set.
  EXPECT_EQ(colourAt(0, kTopRow + 1), 93);
  EXPECT_EQ(colourAt(6, kTopRow + 1), 22 + 1) << "markup is always on";
  EXPECT_EQ(colourAt(1, kTopRow + 2), 93);
  // The quote colour starts at column 3, the "JD" before the '>', while the leading blank keeps
  // the plain colour.
  EXPECT_EQ(colourAt(3, kTopRow + 2), 96) << "the quote colour from the >";
  EXPECT_EQ(colourAt(0, kTopRow + 3), 94) << "a kludge line";
  EXPECT_EQ(console->characterAt(0, kTopRow + 3), 1) << "byte 1 shown as a cell";
  // TextEnd reaches the last line and MarkBlock marks it; the marked colour fills the row past the
  // text's end while the other rows keep theirs.
  e.handleCommand(editor_command::kTextEnd);
  e.handleCommand(editor_command::kMarkBlock);
  EXPECT_EQ(colourAt(0, kTopRow + 4), 121);
  EXPECT_EQ(colourAt(40, kTopRow + 4), 121) << "the whole row";
  EXPECT_EQ(colourAt(0, kTopRow + 1), 93);
}

TEST_F(EditorScreen, ControlBytesAreDrawnAsGlyphs) {
  open(
      {std::string("a\x02\x1b[31m\r\x7f"
                   "b\n")});
  // Each control byte, escape included, lands in its own cell as the byte itself, so the row stays
  // exactly ten cells wide and no sequence reaches the terminal.
  EXPECT_EQ(console->textAt(0, kTopRow + 1, 10), std::string("a\x02\x1b[31m\r\x7f"
                                                             "b"));
}

TEST_F(EditorScreen, VisibleSpacesShowBlanksAndTheLineEnd) {
  // With hard returns shown, the blank and the line end are each drawn as a visible glyph in their
  // own cell.
  defaultProfile().editorShowsHardReturns = true;
  open({"a b\n"});
  EXPECT_EQ(console->textAt(0, kTopRow + 1, 4),
            "a\xFA"
            "b\x14");
}

TEST_F(EditorScreen, WideScreenShowsALongLineWhole) {
  useScreen(200, 30);
  // useScreen changes the console width, so prepare runs again to size the settings and the editor
  // to 200 columns.
  prepare();
  defaultProfile().lineWidth = 190;
  std::string line;
  while (line.size() < 170) line += "word" + std::to_string(line.size()) + " ";
  line += "end";
  open({line + "\n"});
  EXPECT_EQ(lines.size(), 1u) << "the margin follows the line width";
  EXPECT_EQ(textRow(1), line);
}

TEST_F(EditorScreen, TheMarginNeverPassesTheView) {
  // A width of 300 is clamped to the view: 80 columns less one for the scroll bar and one for the
  // last cell leaves 78.
  defaultProfile().lineWidth = 300;
  TMessageEditor& e = open({"x\n"});
  EXPECT_EQ(e.text().margin(), 78u) << "80 columns less the scroll bar and the last cell";
}

TEST_F(EditorScreen, FullScreenEditorStartsOnRowZero) {
  defaultProfile().fullScreenEditor = true;
  open({"first\n"});
  EXPECT_EQ(row(0).substr(1, 10), "VELTRM.MSG");
  EXPECT_EQ(console->textAt(0, 1, 5), "first");
}

TEST_F(EditorScreen, TypingWrapsAndDrawsTheNextRow) {
  defaultProfile().lineWidth = 20;
  // The first line ends in a blank with no newline, a soft break that lets the paragraph rewrap.
  // Typing XY at its start gives 21 characters, past the 20-column width, so "four" moves down to
  // join "five six".
  TMessageEditor& e = open({"one two three four ", "five six\n"});
  e.handleKey(key('X'));
  e.handleKey(key('Y'));
  EXPECT_EQ(textRow(1), "XYone two three");
  EXPECT_EQ(textRow(2), "four five six");
  EXPECT_EQ(console->cursor().x, 2);
  EXPECT_EQ(console->cursor().y, kTopRow + 1);
}

TEST_F(EditorScreen, MovingPastTheLastRowScrollsByOneRow) {
  std::vector<std::string> text;
  for (int i = 1; i <= 40; ++i) text.push_back("line " + std::to_string(i) + "\n");
  TMessageEditor& e = open(text);
  const int rows = e.textRows();  // 25 - 1 status - 4 panel - 1 top row
  for (int i = 0; i < rows; ++i) e.handleCommand(editor_command::kLineDown);
  EXPECT_EQ(e.topIndex(), 1u);
  EXPECT_EQ(textRow(1), "line 2");
  EXPECT_EQ(textRow(rows), "line " + std::to_string(rows + 1));
  EXPECT_EQ(console->cursor().y, kTopRow + rows);
  e.handleCommand(editor_command::kPageDown);
  EXPECT_EQ(e.cursorRow(), 1);
  EXPECT_EQ(textRow(1), "line " + std::to_string(rows + 1 + rows - 1));
  e.handleCommand(editor_command::kTextStart);
  EXPECT_EQ(textRow(1), "line 1");
}

TEST_F(EditorScreen, SavingEndsWithTheEndingRulesAndTheCursorLine) {
  defaultProfile().lineWidth = 20;
  setLines(lines, {" JD> quoted text ", "longerword plain ", "longerwordxxxxx\n"});
  console->typeKeys({kbDown, key('!'), 0x3C00 /* F2 */});
  int startLine = 1;
  EXPECT_TRUE(runEditor(lines, startLine, base.get(), nullptr));
  // A quoted line gets its line end; a plain soft line keeps its soft break.
  EXPECT_EQ(linesOf(lines), (std::vector<std::string>{" JD> quoted text \n", "!longerword plain ",
                                                      "longerwordxxxxx\n"}));
  EXPECT_EQ(startLine, 2);
  EXPECT_EQ(statusLine->text(), "before") << "the status line comes back";
  // After a normal save no recovery text is left behind.
  EXPECT_EQ(editorRecoveryText(), "");
}

TEST_F(EditorScreen, EscapeAsksBeforeAborting) {
  setLines(lines, {"text\n"});
  // The first Esc asks and 'n' refuses, so editing goes on and 'a' is typed at the line start. The
  // second Esc asks again and Enter answers it, ending in the abort.
  console->typeKeys({kbEsc, key('n'), key('a'), kbEsc, kbEnter});
  int startLine = 1;
  EXPECT_FALSE(runEditor(lines, startLine, base.get(), nullptr));
  // Aborting returns false, yet the typed 'a' stays in lines because the editor works on the
  // caller's list in place.
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"atext\n"});
}

TEST_F(EditorScreen, HelpAndRecoveryTextWhileEditing) {
  // Statics let the captureless handler lambda record into the test without capturing anything.
  static int topic = 0;
  static std::string recovered;
  setHelpHandler([](int t) {
    topic = t;
    recovered = editorRecoveryText();
  });
  setLines(lines, {"one ", "two\n"});
  console->typeKeys({key('x'), kbF1, 0x3C00});
  int startLine = 1;
  EXPECT_TRUE(runEditor(lines, startLine, base.get(), nullptr));
  EXPECT_EQ(topic, kEditorHelpTopic);
  // The recovery text at the moment F1 is pressed joins the soft-broken lines, with the typed 'x'
  // included.
  EXPECT_EQ(recovered, "xone two\n");
}

TEST_F(EditorScreen, CommandsOfOtherPartsGoToTheHook) {
  std::vector<int32_t> seen;
  // A command the editor does not carry out itself, here F3's insert file, reaches this hook with
  // its code.
  editorHooks().command = [&seen](TMessageEditor& e, int32_t code) {
    seen.push_back(code);
    // A hook that loads a text tells the editor.
    e.text().lines().clear();
    e.text().lines().append("loaded\n");
    // textReplaced tells the editor its lines were swapped, so what gets saved is the loaded text.
    e.textReplaced();
  };
  setLines(lines, {"text\n"});
  console->typeKeys({0x3D00 /* F3: insert a file */, 0x3C00});
  int startLine = 1;
  EXPECT_TRUE(runEditor(lines, startLine, base.get(), nullptr));
  EXPECT_EQ(seen, std::vector<int32_t>{editor_command::kInsertFile});
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"loaded\n"});
}

// The node information of the recipient being written: the browser over
// the editor's rows on the recipient's address, the text drawn again after.
TEST_F(EditorScreen, RecipientNodeInfoOpensTheBrowserOnTheAddress) {
  settings().nodelistKind = 0x5E57;  // a sorted user list: names only
  // The list's two entries give Bob Baker an address for the browser to open on.
  settings().nodelistPath = folder.write("users.lst",
                                         "Abel, Ann            2:240/7\r\n"
                                         "Baker, Bob           2:240/8\r\n");
  setColour(Colour::ListFrameStyle, 1);
  MessageHeader header;
  header.fromName = "Sysop Name";
  header.toName = "Bob Baker";
  setLines(lines, {"text\n"});
  editor = std::make_unique<TMessageEditor>(lines, base.get(), &header);
  editor->open(1);
  bool seen = false;
  // The callback runs when the browser waits for a key. It records whether the top row shows the
  // name and the entry's row has the selector colour, then pushes a key record that ends the
  // browser.
  console->setWhenInputEmpty([&](HeadlessConsole& c) {
    seen = c.rowText(kTopRow).find(" Bob Baker ") != std::string::npos &&
           c.attributeAt(3, kTopRow + 2) == static_cast<uint8_t>(Colour::ListSelector);
    c.pushInput(test::keyRecord(0x1B, 0x01, 0x1B));
  });
  EXPECT_TRUE(editor->handleCommand(editor_command::kRecipientNodeInfo));
  EXPECT_TRUE(seen);
  // The first text row shows "text" again, so the editor was redrawn after the browser closed.
  EXPECT_EQ(textRow(1), "text");
}

TEST_F(EditorScreen, EditStepRepeatsAsThePostEditMenuSays) {
  int passes = 0;
  std::vector<int> answers{kEditAgain, 105};
  // The variant passed to edit reaches the menu unchanged. The answers are kEditAgain, which
  // reopens the editor for a second pass, then 105, which edit returns as its result.
  editStepHooks().postEditMenu = [&](int variant) {
    EXPECT_EQ(variant, 3);
    ++passes;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  };
  console->typeKeys({key('a'), 0x3C00, key('b'), 0x3C00});
  int startLine = 1;
  EXPECT_EQ(edit(lines, startLine, false, base.get(), false, 3, nullptr), 105);
  EXPECT_EQ(passes, 2);
  // The first pass types 'a' into the empty list and the second types 'b' before it, giving "ba".
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"ba"}) << "an empty text gets a line";

  // With the post-edit menu off, edit returns at once: kEditSaved after F2, and kEditAborted after
  // Esc and Enter.
  settings().postEditMenu = false;
  console->typeKeys({key('c'), 0x3C00});
  EXPECT_EQ(edit(lines, startLine, false, base.get(), false, 0, nullptr), kEditSaved);
  console->typeKeys({kbEsc, kbEnter});
  EXPECT_EQ(edit(lines, startLine, false, base.get(), false, 0, nullptr), kEditAborted);
}

}  // namespace
}  // namespace vt::test
