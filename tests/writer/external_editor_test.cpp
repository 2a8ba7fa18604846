// The external editor on the headless screen: a stand-in editor script runs
// on the private work file; the text comes back with what it changed, comes
// back unchanged when it changed nothing, and the work file is gone after.
#include "writer/external_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scratch_directory.h"
#include "tests/writer/editor_test_script.h"

namespace vt::test {
namespace {

class ExternalEditor : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    resetSettings(home.path(), 80);
    environment.set("XDG_RUNTIME_DIR", std::nullopt);
  }
  void TearDown() override {
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }
  // A stand-in editor: a shell script that gets the work file as "$1" and
  // the line as "$2", records both, and runs `action` on the file.
  void editor(const std::string& action) {
    const std::string script = home.write("editor.sh", "#!/bin/sh\necho \"$1\" > " + home.path() +
                                                           "/seen\necho \"$2\" >> " + home.path() +
                                                           "/seen\n" + action + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    settings().externalEditorProgram = script;
    settings().externalEditorArguments = "[file] +[line]";
  }
  std::vector<std::string> seen() {
    std::vector<std::string> arguments;
    std::ifstream in(home / "seen");
    for (std::string line; std::getline(in, line);) arguments.push_back(line);
    return arguments;
  }

  testing::ScratchDirectory home;
  testing::ScopedEnvironment environment;
  TextLineList lines;
};

TEST_F(ExternalEditor, TheTextComesBackWithWhatTheEditorChanged) {
  editor("printf 'added by the editor\\n' >> \"$1\"");
  setLines(lines, {"\x01MSGID: 1:2/3 4\n", "a wrapped ", "paragraph\n", "end\n"});
  ASSERT_TRUE(runExternalEditor(lines, 3, true));
  EXPECT_EQ(linesOf(lines),
            (std::vector<std::string>{"a wrapped paragraph\n", "end\n", "added by the editor\n"}));
  const std::vector<std::string> args = seen();
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(std::filesystem::path(args[0]).filename(), "veltrm.msg");
  EXPECT_EQ(args[1], "+3");
  EXPECT_FALSE(std::filesystem::exists(args[0])) << "the work file is removed";
  EXPECT_EQ(std::filesystem::path(args[0]).string().find(home.path()), 0u)
      << "under the home folder when there is no runtime folder";
}

TEST_F(ExternalEditor, AnUntouchedFileLeavesTheTextAsItWas) {
  editor("true");
  setLines(lines, {"\x01MSGID: 1:2/3 4\n", "a wrapped ", "paragraph\n"});
  ASSERT_TRUE(runExternalEditor(lines, 1, true));
  EXPECT_EQ(linesOf(lines),
            (std::vector<std::string>{"\x01MSGID: 1:2/3 4\n", "a wrapped ", "paragraph\n"}));
  // On a later pass the file is read back all the same.
  ASSERT_TRUE(runExternalEditor(lines, 1, false));
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"a wrapped paragraph\n"});
}

TEST_F(ExternalEditor, NoEditorOrNoProgramEndsTheFirstPass) {
  setLines(lines, {"text\n"});
  settings().externalEditorProgram.clear();
  EXPECT_FALSE(runExternalEditor(lines, 1, true));
  // Without "[file]" the work file is the last argument.
  editor("true");
  settings().externalEditorArguments = "-x";
  ASSERT_TRUE(runExternalEditor(lines, 1, true));
  ASSERT_EQ(seen().size(), 2u);
  EXPECT_EQ(seen()[0], "-x");
  EXPECT_EQ(std::filesystem::path(seen()[1]).filename(), "veltrm.msg");
  settings().externalEditorProgram = home / "missing-editor";
  settings().externalEditorArguments = "[file]";
  // The start error is shown at the bottom and a key is waited for.
  console->typeKeys({0x011B});
  EXPECT_TRUE(runExternalEditor(lines, 1, true));
  EXPECT_EQ(linesOf(lines), std::vector<std::string>{"text\n"});
}

}  // namespace
}  // namespace vt::test
