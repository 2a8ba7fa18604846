// `vtbase relink` on areas of each format, and vtbase on a Squish area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/json_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using vt::testing::JsonValue;
using vt::testing::ProgramResult;
using vt::testing::runProgram;

// The path of the vtbase binary in the build tree.
const std::string kVtbase = std::string(VT_BINARY_DIR) + "/bin/vtbase";

TEST(VtbaseRelink, LinksAnAnswerInEachFormat) {
  // Each format gets a fresh scratch directory and the same area options.
  for (const char* type : {"squish", "jam", "msg"}) {
    SCOPED_TRACE(type);
    vt::testing::ScratchDirectory dir;
    const std::vector<std::string> area = {kVtbase,      "--type", type,      "--path",
                                           dir / "area", "--kind", "echomail"};
    auto run = [&](std::vector<std::string> more, const std::string& input = "") {
      std::vector<std::string> args = area;
      args.insert(args.end(), more.begin(), more.end());
      return runProgram(args, input);
    };
    auto post = [&](const std::string& subject, const std::string& replyId) {
      std::vector<std::string> args = {"post",      "--from", "Joe",    "--to",   "All",
                                       "--subject", subject,  "--orig", "2:240/5"};
      if (!replyId.empty()) {
        args.push_back("--replyid");
        args.push_back(replyId);
      }
      ProgramResult r = run(args, "Text\n");
      EXPECT_EQ(r.status, 0) << r.err;
      // The first line of post's output is the new message's number, later passed to show and
      // compared as a number.
      return r.out.substr(0, r.out.find('\n'));
    };
    auto show = [&](const std::string& number) {
      ProgramResult r = run({"show", number});
      EXPECT_EQ(r.status, 0) << r.err;
      // Output that fails to parse gives an empty value, so the later checks fail instead of the
      // test crashing.
      return vt::testing::parseJson(r.out).value_or(JsonValue());
    };

    std::string first = post("Hello", "");
    std::string msgId = show(first)["msgid"].text;
    ASSERT_FALSE(msgId.empty());
    std::string second = post("Re: Hello", msgId);
    // This third, unrelated message is counted by relink but linked to nothing.
    post("Something else", "");

    ProgramResult r = run({"relink"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the answer carries a reply id, so exactly one link is made.
    EXPECT_EQ(r.out, "messages=3 linked=1 skipped=0\n");
    EXPECT_EQ(show(second)["replyTo"].number, std::stoll(first));
    ASSERT_EQ(show(first)["replies"].items.size(), 1u);
    EXPECT_EQ(show(first)["replies"].items[0].number, std::stoll(second));
  }
}

}  // namespace
}  // namespace vt
