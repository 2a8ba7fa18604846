// The tool macros: file names confined, command lines split into arguments
// before the values go in, the "[param]" prompt and the work file.
#include "writer/tool_macros.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/area_record.h"
#include "platform/program_output.h"
#include "reader/program_runner.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scratch_directory.h"
#include "tests/writer/tool_base_fixture.h"
#include "writer/work_file.h"

namespace vt {
namespace {

using testing::HeaderOnlyBase;
using testing::ScopedEnvironment;
using testing::ScratchDirectory;

// Exercises tool macro expansion: expandFileNameMacros makes each value fit one file-name part,
// splitWords and expandCommandMacros keep every value inside the argument it was written in, a
// function set with setParameterAsker answers [param], and [file] writes the message to a WorkFile
// under XDG_RUNTIME_DIR, falling back to a private folder in the home directory. echoArea supplies
// the tag and directory most expectations use; HeaderOnlyBase carries the header fields.
AreaRecord echoArea() {
  AreaRecord area;
  area.tag = "FIDO.TEST";
  area.path = "/var/spool/fido/test";
  return area;
}

TEST(ToolMacrosTest, FileNameValuesAreConfinedToOneNameComponent) {
  struct Case {
    const char* subject;
    const char* name;
  };
  // Slashes, backslashes, colons, tabs and newlines become '_' and leading dots and dashes are
  // dropped; "../../x" loses its two leading dots, then each slash becomes '_', giving "_.._x".
  const Case cases[] = {
      {"../../x", "_.._x.txt"},
      {"/etc/passwd", "_etc_passwd.txt"},
      {"a/b", "a_b.txt"},
      {".hidden", "hidden.txt"},
      {"-rf", "rf.txt"},
      {"C:\\autoexec", "C__autoexec.txt"},
      {"tab\there\nnew", "tab_here_new.txt"},
  };
  const AreaRecord area = echoArea();
  HeaderOnlyBase base(&area);
  for (const Case& c : cases) {
    base.header().subject = c.subject;
    EXPECT_EQ(expandFileNameMacros("[subj].txt", &base), c.name) << c.subject;
  }
}

TEST(ToolMacrosTest, EveryMacroInAnyCaseAndValuesAreNotSearchedAgain) {
  const AreaRecord area = echoArea();
  HeaderOnlyBase base(&area);
  MessageHeader& h = base.header();
  h.fromName = "Ann Sender";
  h.toName = "Bob";
  // The subject is itself macro text and must come out literally.
  h.subject = "[oname]";
  h.origAddress = FidoAddress{2, 240, 5, 1, "fidonet"};
  EXPECT_EQ(expandFileNameMacros("[AREATAG]-[areatag].[Subj]", &base),
            "FIDO.TEST-FIDO.TEST.[oname]");
  // Macro names match in any case; [oaddr] gives 2:240/5.1@fidonet with ':' and '/' turned into
  // '_', hence 2_240_5.1@fidonet.
  EXPECT_EQ(expandFileNameMacros("[oname]+[DNAME]+[oaddr]", &base),
            "Ann Sender+Bob+2_240_5.1@fidonet");
  // The area's directory comes from the configuration and keeps its slashes.
  EXPECT_EQ(expandFileNameMacros("[areadir]/x [nomacro]", &base),
            "/var/spool/fido/test/x [nomacro]");
  // Without a base every message macro expands to nothing.
  EXPECT_EQ(expandFileNameMacros("[subj]", nullptr), "");
}

TEST(ToolMacrosTest, CommandWordsTable) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
  };
  // Words split on runs of spaces and tabs; double quotes group and may sit mid-word, joining
  // their neighbours, an empty pair yields an empty word, a backslash escapes a quote but stays
  // literal before anything else, and an empty line gives no words.
  const Case cases[] = {
      {"edit  a\tb ", {"edit", "a", "b"}},
      {"grep \"two words\" x", {"grep", "two words", "x"}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"a \"\" b", {"a", "", "b"}},
      {"a\"b c\"d", {"ab cd"}},
      {"back\\slash", {"back\\slash"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitWords(c.command), c.words) << c.command;
}

TEST(ToolMacrosTest, AHostileSubjectReachesTheProgramAsOneArgument) {
  ScratchDirectory dir;
  // The script prints each argument followed by a NUL byte, so the output shows exactly where each
  // argument begins and ends.
  const std::string script =
      dir.write("args.sh", "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done\n");
  ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
  const AreaRecord area = echoArea();
  HeaderOnlyBase base(&area);
  // The subject is full of shell syntax: quotes, a command substitution that would create pwned,
  // backticks and a newline followed by another command.
  base.header().subject = "a b \"q\" ; $(touch " + dir.path() + "/pwned) `id` 'x'\nrm -rf ~";
  // Splitting gives three words, the script, -s[subj]- and "[areatag] x", and the subject goes in
  // afterwards, staying inside the second.
  const std::vector<std::string> argv =
      expandCommandMacros(script + " -s[subj]- \"[areatag] x\"", &base);
  ASSERT_EQ(argv.size(), 3u);
  std::string output;
  // runForOutput gets a time limit and an output cap and must report that the program finished.
  ASSERT_EQ(platform::runForOutput(argv, 5000, 65536, output), platform::ProgramOutcome::Done);
  // Only the newline became '_'; slashes, quotes and the rest reach the script unchanged, and
  // pwned never appearing shows none of it ran as shell code.
  const std::string subject = "a b \"q\" ; $(touch " + dir.path() + "/pwned) `id` 'x'_rm -rf ~";
  EXPECT_EQ(output, std::string("-s") + subject + "-" + '\0' + "FIDO.TEST x" + '\0');
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

// Counts how often the asker is called across the parameter test.
int asked = 0;
// Accepts the prompt with an answer that contains a space.
bool acceptTwoWords(std::string& text) {
  ++asked;
  text = "p q";
  return true;
}
// Declines the prompt, as Esc would.
bool refuse(std::string&) {
  ++asked;
  return false;
}

TEST(ToolMacrosTest, ParameterIsAskedOnceAndEscLeavesTheMacro) {
  asked = 0;
  setParameterAsker(acceptTwoWords);
  // Both spellings of [param] take the one answer, asked once, and "p q" stays a single argument
  // despite its space.
  EXPECT_EQ(expandCommandMacros("prog [param] [PARAM]", nullptr),
            (std::vector<std::string>{"prog", "p q", "p q"}));
  EXPECT_EQ(asked, 1);
  setParameterAsker(refuse);
  // After a refusal the macro text is left exactly as written.
  EXPECT_EQ(expandFileNameMacros("[param].txt", nullptr), "[param].txt");
  EXPECT_EQ(expandFileNameMacros("none.txt", nullptr), "none.txt");
  EXPECT_EQ(asked, 2);  // not asked without the macro
  // The asker is global, so it is cleared to keep later tests from prompting.
  setParameterAsker(nullptr);
}

// Points XDG_RUNTIME_DIR and the settings' home directory at scratch folders so work files land
// where the tests can inspect them; TearDown puts the saved home directory back.
class WorkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.set("XDG_RUNTIME_DIR", runtime_.path());
    savedHome_ = settings().homeDirectory;
    settings().homeDirectory = home_.path();
  }
  void TearDown() override { settings().homeDirectory = savedHome_; }

  ScratchDirectory runtime_;
  ScratchDirectory home_;
  ScopedEnvironment environment_;
  std::string savedHome_;
};

TEST_F(WorkFileTest, PrivateFileWithTheTextAndGoneAfterwards) {
  TextLineList lines;
  // The kludge is dropped and the soft break joined in the work file, as readBack shows.
  lines.append("\x01MSGID: 1:2/3 abcd\n");
  lines.append("first paragraph ");
  lines.append("wrapped\n");
  lines.append("last\n");
  std::string path;
  {
    WorkFile work;
    ASSERT_TRUE(work.create(lines));
    path = work.path();
    EXPECT_EQ(path.rfind(runtime_.path() + "/veltrm/", 0), 0u) << path;
    EXPECT_EQ(std::filesystem::path(path).filename(), "veltrm.msg");
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The enclosing directory must be owner-only too, mode 0700.
    ASSERT_EQ(::stat((runtime_.path() + "/veltrm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string text;
    ASSERT_TRUE(work.readBack(text));
    EXPECT_EQ(text, "first paragraph wrapped\nlast\n");
  }
  // Destroying the WorkFile removes both the file and its directory.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
}

TEST_F(WorkFileTest, APlantedLinkIsNeverFollowed) {
  ScratchDirectory elsewhere;
  // The runtime location is taken in advance by a symbolic link to another scratch directory.
  std::filesystem::create_directory_symlink(elsewhere.path(), runtime_ / "veltrm");
  WorkFile work;
  ASSERT_TRUE(work.createWithText("text\n"));
  // The linked directory is refused; the home directory's private one is used.
  EXPECT_EQ(work.path().rfind(home_.path() + "/.veltrm-work/", 0), 0u) << work.path();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST_F(WorkFileTest, FileMacroWritesTheMessageAndReplacesTheLastWorkFile) {
  const AreaRecord area = echoArea();
  HeaderOnlyBase base(&area);
  base.header().bodyLines.append("\x01PID: x\n");
  base.header().bodyLines.append("Hello\n");
  // [file] and [FILE] in one command share one work file, which becomes the current toolWorkFile.
  const std::vector<std::string> first = expandCommandMacros("edit [file] [FILE]", &base);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[1], first[2]);
  ASSERT_NE(toolWorkFile(), nullptr);
  EXPECT_EQ(first[1], toolWorkFile()->path());
  // The body is written without its \x01 kludge line.
  EXPECT_EQ(ScratchDirectory::read(first[1]), "Hello\n");
  // A second [file] expansion makes a fresh work file and deletes the previous one.
  const std::string second = expandFileNameMacros("[file]", &base);
  EXPECT_NE(second, first[1]);
  EXPECT_FALSE(std::filesystem::exists(first[1]));
  EXPECT_TRUE(std::filesystem::exists(second));
}

}  // namespace
}  // namespace vt
