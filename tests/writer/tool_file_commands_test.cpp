// The editor's tool commands on files, run as key bindings with their file
// names: the text written without tear and origin and loaded back with
// them, files deleted (links themselves, never their targets), and the
// message for a file that cannot be read.
#include "writer/tool_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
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
#include "tests/support/scratch_directory.h"
#include "tests/writer/editor_test_script.h"
#include "writer/message_editor.h"
#include "writer/tool_files.h"
#include "writer/writing_command_handler.h"

namespace vt::test {
namespace {

// Runs the editor's file commands the way a key press does: each test opens a TMessageEditor over
// a fresh message base in a scratch echomail area, binds one command with its arguments to a
// single key in the editor context 'E', and lets handleCommand run it. SetUp installs the writing
// commands and clears put-aside lines; TearDown resets every global it touched, bindings, hooks,
// handlers, language texts and settings, because later tests share them. An emptyReads count of
// zero is taken to mean no prompt was shown.
constexpr KeyCode kBoundKey = 0x2F16;  // Ctrl+V

class ToolFileCommands : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    resetSettings(folder.path(), 80);
    // All other language texts stay empty; only the cannot-open message gets a format, with %s for
    // the file name, so the unreadable-file test can find it on screen.
    std::vector<std::string> texts(400, std::string());
    texts[static_cast<size_t>(Text::CannotOpenFile)] = "Cannot open file %s.";
    setLanguageTexts(texts);
    area.tag = "TEST.AREA";
    area.path = folder.path();
    area.setBaseType(kBaseMsg);
    area.setKind(kKindEchomail);
    area.profile = &defaultProfile();
    std::string why;
    // createMessageBase gives its reason through why, which the assertion prints if no base was
    // made.
    base = createMessageBase(area, settings(), &why);
    ASSERT_TRUE(base) << why;
    installWritingCommands();
    // Put-aside tear and origin lines persist between calls, so they are cleared to keep an
    // earlier test's lines from being appended by this one's load.
    forgetPutAsideLines();
  }
  void TearDown() override {
    // The editor goes first, while the screen, base and hooks it was built with still exist.
    editor.reset();
    clearBindings();
    editorHooks() = {};
    setWritingCommandHandler(nullptr);
    setListWritingHandler(nullptr);
    setAreaFileDeletion(nullptr);
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  // The editor is built over the fixture's line list, so its commands change lines and the tests
  // read their results from there.
  TMessageEditor& open(const std::vector<std::string>& text) {
    setLines(lines, text);
    editor = std::make_unique<TMessageEditor>(lines, base.get(), nullptr);
    editor->open(1);
    return *editor;
  }
  // Runs the command as the key binding would, with these arguments.
  void runBound(int32_t command, std::vector<std::string> arguments) {
    BindingEntry binding;
    binding.key = kBoundKey;
    binding.context = 'E';
    binding.commands.push_back({command, std::move(arguments)});
    // Clearing first leaves this the only binding, so nextCommand must resolve the key to exactly
    // this command before handleCommand runs it.
    clearBindings();
    addBinding(binding);
    ASSERT_EQ(nextCommand(kBoundKey, 'E'), command);
    EXPECT_TRUE(editor->handleCommand(command));
  }

  testing::ScratchDirectory folder;
  AreaRecord area;
  std::unique_ptr<MessageBase> base;
  TextLineList lines;
  std::unique_ptr<TMessageEditor> editor;
};

TEST_F(ToolFileCommands, PlainTextOutAndTheEditedFileBackWithTearAndOrigin) {
  open({"Hello\n", "--- Tosser\n", " * Origin: home (1:2/3)\n"});
  // [AreaTag] becomes TEST.AREA, so the text lands in TEST.AREA.txt and holds only the body line.
  runBound(editor_command::kWriteTextPlain, {folder / "[AreaTag].txt"});
  EXPECT_EQ(testing::ScratchDirectory::read(folder / "TEST.AREA.txt"), "Hello\n");
  EXPECT_EQ(emptyReads, 0) << "no prompt";

  // The file is changed by hand with a CR LF ending and loaded through the lower-case macro; both
  // endings split lines, and the tear and origin put aside by the write are appended after them.
  folder.write("TEST.AREA.txt", "Changed\r\nby hand\n");
  runBound(editor_command::kLoadEditedFile, {folder / "[areatag].txt"});
  EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"Changed\n", "by hand\n", "--- Tosser\n",
                                                      " * Origin: home (1:2/3)\n"}));
}

TEST_F(ToolFileCommands, DeletingNamedFilesRemovesLinksNotTheirTargets) {
  const std::string target = folder.write("keep/target.txt", "keep\n");
  std::filesystem::create_symlink(target, folder / "link.txt");
  const std::string other = folder.write("other.txt", "x");
  open({"text\n"});
  // Three names in one binding, a link, a file that does not exist and a plain file, each handled
  // in turn; the missing one neither stops the others nor raises a message.
  runBound(editor_command::kDeleteFile, {folder / "link.txt", folder / "missing.txt", other});
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.txt"));
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_EQ(testing::ScratchDirectory::read(target), "keep\n");
  EXPECT_EQ(emptyReads, 0) << "no prompt, and a missing file is not reported";
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"text\n"});
}

TEST_F(ToolFileCommands, AFileThatCannotBeReadIsReportedAndTheTextStays) {
  open({"text\n"});
  bool told = false;
  // The error message waits for a key: when input runs dry, the callback scans every screen row
  // for the message with the full path, then pushes a key record so the command can finish.
  console->setWhenInputEmpty([&](platform::HeadlessConsole& c) {
    for (int y = 0; y < c.height(); ++y) {
      told = told || c.rowText(y).find("Cannot open file " + folder.path() + "/none.txt.") !=
                         std::string::npos;
    }
    c.pushInput(keyRecord(0x0D, 0x1C, 0x0D));
  });
  runBound(editor_command::kLoadFile, {folder / "none.txt"});
  EXPECT_TRUE(told);
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"text\n"});
}

TEST_F(ToolFileCommands, WithoutANamedFileTheUserIsAskedWhichToDelete) {
  const std::string doomed = folder.write("doomed.txt", "x");
  open({"text\n"});
  // With no argument the command prompts for a name; the path is queued as key codes followed by
  // Enter, each char going through uint8_t first so a byte above 127 does not become a negative
  // code.
  for (char c : doomed) console->typeKeys({static_cast<uint16_t>(static_cast<uint8_t>(c))});
  console->typeKeys({kbEnter});
  runBound(editor_command::kDeleteFile, {});
  EXPECT_FALSE(std::filesystem::exists(doomed));
  // Esc at the prompt deletes nothing.
  const std::string kept = folder.write("kept.txt", "x");
  // Escape is queued instead, so the prompt is cancelled and kept.txt must survive.
  console->typeKeys({kbEsc});
  runBound(editor_command::kDeleteFile, {});
  EXPECT_TRUE(std::filesystem::exists(kept));
}

TEST_F(ToolFileCommands, TheAreaListsDeletionSeesTheAreasMacros) {
  // The area list and the message list delete through the installed hook,
  // with the area's values in the macros and no message.
  ASSERT_TRUE(areaFileDeletion());
  const std::string doomed = folder.write("TEST.AREA.tmp", "x");
  BindingEntry binding;
  binding.key = kBoundKey;
  binding.context = 'A';
  // The binding sits in the area-list context 'A' with a code used only here; once nextCommand
  // selects it, calling the hook with the area deletes the file its argument names after [areatag]
  // becomes TEST.AREA.
  binding.commands.push_back({0x1234, {folder / "[areatag].tmp"}});
  clearBindings();
  addBinding(binding);
  ASSERT_EQ(nextCommand(kBoundKey, 'A'), 0x1234);
  areaFileDeletion()(&area);
  EXPECT_FALSE(std::filesystem::exists(doomed));
}

}  // namespace
}  // namespace vt::test
