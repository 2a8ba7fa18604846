// vtbase on JAM areas, as scripts run it: what it posts is a well-formed base
// with the subfields a tosser expects, and it reads the user's last-read
// record by the CRC of the name given.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/jam_fixture.h"
#include "tests/support/json_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::JsonValue;
using testing::ProgramResult;
using testing::runProgram;

// Path of the vtbase binary in the build tree, built from the VT_BINARY_DIR definition given to
// the test build.
const std::string kVtbase = std::string(VT_BINARY_DIR) + "/bin/vtbase";

TEST(JamTool, PostShowListCountAndDelete) {
  testing::ScratchDirectory dir;
  std::string base = dir / "echo";
  std::vector<std::string> area = {kVtbase,  "--type",   "jam",         "--path", base,
                                   "--kind", "echomail", "--user-name", "Sysop"};
  // Every call starts with the shared area options, so each command acts on the same echomail base
  // as user Sysop; input is fed to the program's standard input.
  auto run = [&](std::vector<std::string> more, const std::string& input = "") {
    std::vector<std::string> args = area;
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(args, input);
  };

  // post prints the new message number, which is 1 for the first message of an empty base.
  ProgramResult posted = run({"post", "--from", "Joe", "--to", "Sysop", "--subject", "Hi", "--orig",
                              "2:240/5", "--date", "2024-03-01 12:30:00"},
                             "Hello\nthere\n");
  ASSERT_EQ(posted.status, 0) << posted.err;
  EXPECT_EQ(posted.out, "1\n");
  // --reply-to 1 has to become the second message's replyTo link, which the decoded base checks
  // below.
  ASSERT_EQ(run({"post", "--from", "Ann", "--to", "All", "--subject", "Two", "--orig", "2:240/6",
                 "--reply-to", "1"},
                "x\n")
                .status,
            0);

  testing::JamDecoded d = testing::decodeJam(base);
  ASSERT_TRUE(d.problems.empty()) << d.problemText();
  ASSERT_EQ(d.messages.size(), 2u);
  const testing::JamDecodedMessage& m = d.messages[0];
  EXPECT_EQ(m.field(2), "Joe");
  EXPECT_EQ(m.field(3), "Sysop");
  EXPECT_EQ(m.field(6), "Hi");
  EXPECT_EQ(m.field(0), "2:240/5");
  EXPECT_FALSE(m.field(4).empty());  // MSGID
  // Body line feeds become CR, and the origin line carries the --orig address.
  EXPECT_EQ(m.text,
            "Hello\rthere\r--- Veltrim/Linux 1.51.1+\r * Origin: Veltrim/Linux 1.51.1 (2:240/5)\r")
      << "echomail gets its tear and origin lines";
  // 1709296200 is 1709251200, the start of 1 March 2024, plus 45000 seconds for 12:30:00.
  EXPECT_EQ(m.dateWritten, 1709296200u);
  // 0x1 is the local bit and 0x01000000 the echomail type bit, as the format tests map them.
  EXPECT_EQ(m.attribute & 0x01000001u, 0x01000001u);  // local, echomail type
  EXPECT_EQ(d.messages[1].replyTo, 1u);

  ProgramResult shown = run({"show", "--raw", "1"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  std::optional<JsonValue> v = testing::parseJson(shown.out);
  ASSERT_TRUE(v.has_value()) << shown.out;
  EXPECT_EQ((*v)["subject"].text, "Hi");
  EXPECT_EQ((*v)["written"].text, "2024-03-01 12:30:00");

  // No record for the user yet: everything counts as read.
  ProgramResult counted = run({"count"});
  EXPECT_EQ(counted.out, "count=2 lastread=2\n");
  // The file is replaced by a single 16-byte record, and count then reports lastread=1, so it uses
  // the record keyed by the --user-name given.
  std::ofstream(base + ".jlr", std::ios::binary)
      << std::string("\xB6\xAD\x4F\x75\0\0\0\0\x01\0\0\0\x02\0\0\0", 16);  // Sysop read 1
  counted = run({"count"});
  EXPECT_EQ(counted.out, "count=2 lastread=1\n");

  ProgramResult deleted = run({"delete", "1"});
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  d = testing::decodeJam(base);
  ASSERT_TRUE(d.problems.empty()) << d.problemText();
  // Delete keeps the header in the base and only marks it deleted; show on that number then exits
  // with status 1.
  EXPECT_TRUE(d.messages[0].deleted);
  ProgramResult missing = run({"show", "1"});
  EXPECT_EQ(missing.status, 1);
}

}  // namespace
}  // namespace vt
