// vtbase and the place of a base: reading commands never create one, posting
// makes the base and its folder, and a configured area lends its address.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/json_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using vt::testing::JsonValue;
using vt::testing::parseJson;
using vt::testing::ProgramResult;
using vt::testing::runProgram;
using vt::testing::ScratchDirectory;

// VT_BINARY_DIR comes from the build, so these tests run the vtbase binary built alongside them.
const std::string kVtbase = std::string(VT_BINARY_DIR) + "/bin/vtbase";

// Lists every file and folder below folder, at any depth; an empty result means that nothing was
// created there.
std::vector<std::string> everything(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().string());
  }
  return names;
}

TEST(VtbasePaths, ReadingCommandsCreateNoBase) {
  struct Command {
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* err;
  };
  const Command commands[] = {
      {{"count"}, 0, "count=0 lastread=0\n", ""},
      {{"list"}, 0, "", ""},
      {{"show", "1"}, 1, "", "no message number 1"},
  };
  for (const char* type : {"msg", "jam", "squish", "hudson"}) {
    // In a folder that exists, and in one that does not.
    for (const char* where : {"area", "missing/area"}) {
      for (const Command& c : commands) {
        SCOPED_TRACE(std::string(type) + " " + where + " " + c.args[0]);
        // A fresh scratch directory for each combination, so leftovers from one run cannot hide
        // those of another.
        ScratchDirectory dir;
        // "missing/area" names a folder that does not exist, so a command that created the base
        // would have to create that folder as well.
        std::vector<std::string> args = {kVtbase, "--type", type, "--path", dir / where};
        // Hudson areas take a board number; 1 passes the --board check that rejects 0.
        if (std::string(type) == "hudson") args.insert(args.end(), {"--board", "1"});
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramResult r = runProgram(args);
        // Checked before the status, so a base created even by a failing command is caught.
        EXPECT_EQ(everything(dir.path()), std::vector<std::string>{});
        if (std::string(type) == "hudson") {
          // A Hudson base is the tosser's to make: its absence is told.
          EXPECT_EQ(r.status, 1);
          EXPECT_NE(r.err.find("cannot open the area"), std::string::npos) << r.err;
          continue;
        }
        // For the other types an absent base reads as empty: count answers 0, list prints nothing,
        // and show 1 exits with 1 and names the number it did not find.
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
      }
    }
  }
}

TEST(VtbasePaths, PostMakesTheBaseAndItsFolder) {
  for (const char* type : {"msg", "squish", "jam"}) {
    SCOPED_TRACE(type);
    ScratchDirectory dir;
    const std::vector<std::string> area = {kVtbase, "--type", type, "--path",
                                           dir / "new/deeper/area"};
    std::vector<std::string> post = area;
    post.insert(post.end(),
                {"post", "--from", "A", "--to", "B", "--subject", "S", "--orig", "2:240/5"});
    ProgramResult posted = runProgram(post, "text\n");
    ASSERT_EQ(posted.status, 0) << posted.err;
    std::vector<std::string> count = area;
    count.push_back("count");
    // Only the count is compared here; the lastread part of the line is left unchecked.
    EXPECT_EQ(runProgram(count).out.substr(0, 8), "count=1 ");
  }
}

TEST(VtbasePaths, OrigDefaultsToTheConfiguredAreasAddress) {
  ScratchDirectory dir;
  const std::string config = dir.write("veltrm.cfg",
                                       "USERNAME Test Sysop\n"
                                       "ADDRESS 2:240/5.2\n"
                                       "AREADEF OWN \"Own\" A LOCAL SQUISH " +
                                           (dir / "own") +
                                           " 1:135/7.3\n"
                                           "AREADEF MAIN \"Main\" A LOCAL JAM " +
                                           (dir / "main") + " .\n");
  struct Case {
    const char* tag;
    const char* orig;
  };
  for (const Case& c : {Case{"OWN", "1:135/7.3"}, Case{"MAIN", "2:240/5.2"}}) {
    SCOPED_TRACE(c.tag);
    const std::vector<std::string> area = {kVtbase, "-c", config, "--area", c.tag};
    std::vector<std::string> post = area;
    post.insert(post.end(), {"post", "--from", "A", "--to", "B", "--subject", "S"});
    ProgramResult posted = runProgram(post, "text\n");
    ASSERT_EQ(posted.status, 0) << posted.err;
    std::vector<std::string> show = area;
    // post prints the new message's number on its first output line, and show is asked for exactly
    // that number.
    show.insert(show.end(), {"show", posted.out.substr(0, posted.out.find('\n'))});
    std::optional<JsonValue> m = parseJson(runProgram(show).out);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ((*m)["orig"].text, c.orig);
    // The MSGID starts with the same address that orig shows.
    EXPECT_EQ((*m)["msgid"].text.substr(0, std::string(c.orig).size()), c.orig);
  }
  // A --type area has no address of its own.
  ProgramResult r = runProgram({kVtbase, "--type", "msg", "--path", dir / "typed", "post", "--from",
                                "A", "--to", "B", "--subject", "S"});
  // Status 2 marks a usage error: without --orig and without a configured area, the post has no
  // origin address to use.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("post needs --orig"), std::string::npos) << r.err;
}

TEST(VtbasePaths, AMessageWithoutArrivalDateShowsNull) {
  for (const char* type : {"squish", "jam", "msg"}) {
    SCOPED_TRACE(type);
    ScratchDirectory dir;
    const std::vector<std::string> area = {kVtbase, "--type", type, "--path", dir / "area"};
    std::vector<std::string> post = area;
    post.insert(post.end(),
                {"post", "--from", "A", "--to", "B", "--subject", "S", "--orig", "2:240/5"});
    ProgramResult posted = runProgram(post, "text\n");
    ASSERT_EQ(posted.status, 0) << posted.err;
    std::vector<std::string> list = area;
    list.push_back("list");
    // The area holds one message, so the output of list is a single JSON object.
    std::optional<JsonValue> m = parseJson(runProgram(list).out);
    ASSERT_TRUE(m.has_value());
    // A freshly posted message has no arrival date, and the JSON shows null rather than some zero
    // date.
    EXPECT_EQ((*m)["arrived"].kind, JsonValue::Kind::Null);
  }
}

}  // namespace
}  // namespace vt
