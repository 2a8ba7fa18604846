// The editor's file commands on the headless screen, as the program installs
// them: the insert menu with the file prompt, the clipboard when no helper
// can read it, and writing the marked lines with the overwrite-or-append
// menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "config/settings.h"
#include "reader/writing_commands.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scratch_directory.h"
#include "tests/writer/editor_test_script.h"
#include "ui/key_codes.h"
#include "writer/edit_step.h"
#include "writer/header_hooks.h"
#include "writer/message_editor.h"
#include "writer/paragraph_wrap.h"
#include "writer/writing_command_handler.h"

namespace vt::test {
namespace {

// Tests the message editor's file commands on a headless screen by queuing keys on the console
// before each handleCommand call, so the menus and prompts that the command opens consume them in
// order. The fixture sets up settings, a language table, the insert header and footer templates
// and a message base in a scratch folder, then installs the writing commands. TearDown clears
// every global hook and setting again so nothing carries into the next test. Each test checks the
// resulting lines and that emptyReads stayed at zero.
KeyCode typedKey(char c) {
  return static_cast<KeyCode>(0x1E00 | static_cast<uint8_t>(c));
}

class EditorFiles : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    resetSettings(folder.path(), 80);
    // Every entry starts empty; only the texts these tests look for on screen or use as menu
    // titles are filled in.
    std::vector<std::string> texts(400, std::string());
    texts[static_cast<size_t>(Text::CannotOpenFile)] = "Cannot open file %s.";
    texts[static_cast<size_t>(Text::InsertMenuTitle)] = "Insert";
    texts[static_cast<size_t>(Text::InsertFilePrompt)] = "Insert file";
    texts[static_cast<size_t>(Text::WriteBlockToFilePrompt)] = "Write block to file";
    texts[static_cast<size_t>(Text::FileExistsMenuTitle)] = "File exists";
    texts[static_cast<size_t>(Text::FileExistsAppend)] = "Append";
    setLanguageTexts(texts);
    area.tag = "TEST.AREA";
    area.path = folder.path();
    area.setBaseType(kBaseMsg);
    area.setKind(kKindEchomail);
    area.profile = &defaultProfile();
    // "[@filename]" expands to the bare file name: inserting notes.txt gives the line
    // "[notes.txt]".
    defaultProfile().insertHeader = "[@filename]\n";
    defaultProfile().insertFooter = "[end]\n";
    std::string why;
    base = createMessageBase(area, settings(), &why);
    ASSERT_TRUE(base) << why;
    installWritingCommands();
  }
  // The editor is destroyed first, while the base, hooks and settings it was built with still
  // exist.
  void TearDown() override {
    editor.reset();
    editorHooks() = {};
    editStepHooks() = {};
    headerHooks() = {};
    setWritingCommandHandler(nullptr);
    setListWritingHandler(nullptr);
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  // The same line list and editor members are reused, so an earlier editor must be reset before
  // this one replaces it.
  TMessageEditor& open(const std::vector<std::string>& text) {
    setLines(lines, text);
    editor = std::make_unique<TMessageEditor>(lines, base.get(), nullptr);
    editor->open(1);
    return *editor;
  }
  void typeText(const std::string& text) {
    // Each character goes in as its own key, built by typedKey with the character in the low byte.
    for (char c : text) console->typeKeys({typedKey(c)});
  }
  bool screenShows(const std::string& text) {
    for (int y = 0; y < console->height(); ++y) {
      if (console->rowText(y).find(text) != std::string::npos) return true;
    }
    return false;
  }

  testing::ScratchDirectory folder;
  AreaRecord area;
  std::unique_ptr<MessageBase> base;
  TextLineList lines;
  std::unique_ptr<TMessageEditor> editor;
};

TEST_F(EditorFiles, TheInsertMenuPutsAFileAfterTheCursorLine) {
  const std::string file = folder.write("notes.txt", "one\ntwo\n");
  const std::string data = folder.write("data.bin", "abc");
  struct Case {
    int downs;  // menu items passed over
    std::vector<std::string> inserted;
  };
  // The menu item order is plain text, quoted with " > ", uuencoded, then base64 MIME; "abc"
  // encodes to "YWJj".
  const Case cases[] = {
      {0, {"[notes.txt]\n", "one\n", "two\n", "[end]\n"}},
      {1, {"[notes.txt]\n", " > one\n", " > two\n", "[end]\n"}},
      {2, {"begin 644 data.bin\n", "#86)C\n", "`\n", "end\n"}},
      {3,
       {"Content-Type: application/octet-stream; name=\"data.bin\"\n",
        "Content-transfer-encoding: base64\n", "\n", "YWJj\n", "\n"}},
  };
  for (const Case& c : cases) {
    TMessageEditor& e = open({"first\n", "last\n"});
    for (int i = 0; i < c.downs; ++i) console->typeKeys({kbDown});
    console->typeKeys({kbEnter});
    // The first two items insert text, so they read notes.txt; the encoded ones read data.bin.
    typeText(c.downs >= 2 ? data : file);
    console->typeKeys({kbEnter});
    EXPECT_TRUE(e.handleCommand(editor_command::kInsertFile));
    std::vector<std::string> expected{"first\n"};
    expected.insert(expected.end(), c.inserted.begin(), c.inserted.end());
    expected.push_back("last\n");
    EXPECT_EQ(linesOf(lines), expected) << c.downs;
    EXPECT_EQ(e.text().lineIndex(), 0u) << "the cursor stays on its line";
    EXPECT_EQ(emptyReads, 0);
    editor.reset();
  }
}

TEST_F(EditorFiles, AFileNamedByTheKeyBindingGoesInWithoutAPrompt) {
  const std::string file = folder.write("sig.txt", "-- \nSysop\n");
  BindingEntry binding;
  binding.key = 0x2F16;  // Ctrl+V
  binding.context = 'E';
  // The binding carries the file name as its argument, so the command never opens the prompt.
  binding.commands.push_back({editor_command::kInsertFile, {file}});
  clearBindings();
  addBinding(binding);
  TMessageEditor& e = open({"text\n"});
  // The bound key in the editor context ('E') must resolve to the insert command before it is run.
  ASSERT_EQ(nextCommand(0x2F16, 'E'), editor_command::kInsertFile);
  EXPECT_TRUE(e.handleCommand(editor_command::kInsertFile));
  EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"text\n", "-- \n", "Sysop\n"}));
  EXPECT_EQ(emptyReads, 0) << "no prompt";
  clearBindings();
}

TEST_F(EditorFiles, EscOrCancelInsertsNothingAndAnUnreadableClipboardSaysSo) {
  TMessageEditor& e = open({"first\n"});
  console->typeKeys({kbEsc});
  e.handleCommand(editor_command::kInsertFile);
  // End jumps to the menu's last item, which is Cancel.
  console->typeKeys({kbEnd, kbEnter});  // Cancel
  e.handleCommand(editor_command::kInsertFile);
  // Enter picks the first item and opens the file prompt, which Esc then leaves.
  console->typeKeys({kbEnter, kbEsc});  // a text file, then Esc at the prompt
  e.handleCommand(editor_command::kInsertFile);
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"first\n"});

  // No helper that could read the clipboard.
  testing::ScopedEnvironment environment;
  // With PATH pointing at the empty scratch folder and TMUX unset, no clipboard helper can be
  // found.
  environment.set("PATH", folder.path()).set("TMUX", std::nullopt);
  bool told = false;
  // Once the queued keys run out, the error box must already be on screen; Enter then dismisses
  // it.
  console->setWhenInputEmpty([&](platform::HeadlessConsole& c) {
    for (int y = 0; y < c.height(); ++y) {
      told = told || c.rowText(y).find("Cannot open file clipboard.") != std::string::npos;
    }
    c.pushInput(keyRecord(0x0D, 0x1C, 0x0D));
  });
  // Four Downs pass over the four file formats and reach the clipboard item.
  console->typeKeys({kbDown, kbDown, kbDown, kbDown, kbEnter});
  e.handleCommand(editor_command::kInsertFile);
  EXPECT_TRUE(told);
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"first\n"});
}

TEST_F(EditorFiles, TheMarkedLinesAreWrittenThenAppended) {
  TMessageEditor& e = open({"keep\n", "a wrapped ", "paragraph\n", "end\n"});
  int n = 0;
  // Every line except "keep" is marked.
  for (TextLine& line : lines) line.mark = (n++ > 0) ? kLineMarked : 0;
  const std::string file = folder / "block.txt";
  typeText(file);
  console->typeKeys({kbEnter});
  e.handleCommand(editor_command::kWriteBlock);
  // The soft-ended "a wrapped " and "paragraph\n" are written out as one joined line.
  EXPECT_EQ(testing::ScratchDirectory::read(file), "a wrapped paragraph\nend\n");
  // The file exists now: the menu's first item appends.
  typeText(file);
  // The first Enter answers the file prompt; the second picks Append from the file-exists menu.
  console->typeKeys({kbEnter, kbEnter});
  e.handleCommand(editor_command::kWriteBlock);
  EXPECT_EQ(testing::ScratchDirectory::read(file),
            "a wrapped paragraph\nend\na wrapped paragraph\nend\n");
  EXPECT_EQ(emptyReads, 0);
}

}  // namespace
}  // namespace vt::test
