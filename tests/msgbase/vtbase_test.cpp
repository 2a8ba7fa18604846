// The vtbase program, run as scripts run it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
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

const std::string kVtbase = std::string(VT_BINARY_DIR) + "/bin/vtbase";

// Each test gets its own ScratchDirectory in dir_, so the *.MSG area at dir_/area always starts
// empty.
class VtbaseTest : public ::testing::Test {
 protected:
  std::vector<std::string> area(const std::string& kind = "local") const {
    // Every helper uses a *.MSG base; kind picks local, echomail or netmail, and with it the
    // control lines a post writes.
    return {kVtbase, "--type", "msg", "--path", dir_ / "area", "--kind", kind};
  }
  // args is taken by value, so the caller's base arguments stay untouched while more is appended.
  ProgramResult run(std::vector<std::string> args, const std::vector<std::string>& more,
                    const std::string& input = "") const {
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(args, input);
  }
  // Posts and answers the new number (0 on failure).
  uint32_t post(const std::string& kind, const std::vector<std::string>& fields,
                const std::string& text) {
    std::vector<std::string> args = {"post"};
    args.insert(args.end(), fields.begin(), fields.end());
    // text goes to standard input as the body of the message.
    ProgramResult r = run(area(kind), args, text);
    EXPECT_EQ(r.status, 0) << r.err;
    // std::stoul stops at the newline that ends post's output, so "2\n" gives 2.
    return r.status == 0 ? static_cast<uint32_t>(std::stoul(r.out)) : 0;
  }
  JsonValue show(uint32_t number) {
    // show reads through area() with the default local kind, whatever kind the message was posted
    // with.
    ProgramResult r = run(area(), {"show", "--raw", std::to_string(number)});
    EXPECT_EQ(r.status, 0) << r.err;
    std::optional<JsonValue> v = parseJson(r.out);
    EXPECT_TRUE(v.has_value()) << r.out;
    // When parsing fails, the expectation above reports it and a default JsonValue is returned in
    // place of the message.
    return v.value_or(JsonValue());
  }
  std::vector<JsonValue> list() {
    ProgramResult r = run(area(), {"list"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<JsonValue> objects;
    std::istringstream lines(r.out);
    std::string line;
    // list prints one JSON object per line; each line is parsed on its own, and a line that fails
    // is reported and skipped.
    while (std::getline(lines, line)) {
      std::optional<JsonValue> v = parseJson(line);
      EXPECT_TRUE(v.has_value()) << line;
      if (v) objects.push_back(*v);
    }
    return objects;
  }
  ScratchDirectory dir_;
};

TEST_F(VtbaseTest, UsageErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::string path = dir_ / "area";
  const Case cases[] = {
      {{}, "no command"},
      {{"--type", "msg", "--path", path, "frobnicate"}, "unknown command"},
      {{"--type", "msg", "count"}, "--type and --path"},
      {{"--type", "fido", "--path", path, "count"}, "unknown base type"},
      {{"--type", "msg", "--path", path, "--kind", "mail", "count"}, "unknown area kind"},
      {{"--type", "msg", "--path", path, "show"}, "takes 1 operand"},
      {{"--type", "msg", "--path", path, "count", "5"}, "takes 0 operands"},
      {{"--type", "msg", "--path", path, "show", "x7"}, "not a message number"},
      {{"--type", "msg", "--path", path, "--board", "0", "count"}, "--board"},
      {{"--type", "msg", "--path", path, "--colour", "count"}, "unknown option"},
      {{"--type", "msg", "--path"}, "needs a value"},
      {{"--type", "msg", "--path", path, "-c", "x.cfg", "count"}, "either"},
      {{"--type", "msg", "--path", path, "post", "--from", "a"}, "needs --to"},
      {{"--type", "msg", "--path", path, "--kind", "netmail", "post", "--from", "a", "--to", "b",
        "--subject", "c", "--orig", "1:2/3"},
       "netmail needs --dest"},
      {{"--type", "msg", "--path", path, "post", "--from", "a", "--to", "b", "--subject", "c",
        "--orig", "1:2/3", "--date", "2024-13-01 00:00:00"},
       "--date"},
  };
  // Every usage error must exit with 2, name its problem on standard error and print nothing on
  // standard output.
  for (const Case& c : cases) {
    std::vector<std::string> args = {kVtbase};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramResult r = runProgram(args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.says;
  }
  // --help is no error: status 0, with the usage on standard output.
  ProgramResult help = runProgram({kVtbase, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: vtbase"), std::string::npos);
}

TEST_F(VtbaseTest, BaseErrorsExitWithOne) {
  // A regular file named "file" makes file/sub a path that can never be a folder, so the open
  // fails.
  dir_.write("file", "x");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--type", "msg", "--path", dir_ / "area", "show", "5"}, "no message number 5"},
      {{"--type", "msg", "--path", dir_ / "area", "delete", "5"}, "no message number 5"},
      {{"--type", "msg", "--path", dir_ / "file/sub", "count"}, "cannot open"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {kVtbase};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramResult r = runProgram(args);
    // Status 1 separates failures of the base from the usage errors that exit with 2.
    EXPECT_EQ(r.status, 1) << c.says << r.out;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(VtbaseTest, NetmailPostWritesTheControlLinesAndKeepsEveryByte) {
  std::string bytes;
  // All byte values from 1 to 255 except newline, carriage return and 0x8D: 252 bytes that must
  // come back unchanged as a single line.
  for (int b = 1; b < 256; ++b) {
    if (b != '\n' && b != '\r' && b != 0x8D) bytes += static_cast<char>(b);
  }
  // The subject carries a quote, a backslash and two high bytes, all of which the JSON output must
  // give back exactly.
  std::string subject = "Quote \" back\\slash \x84\x94";
  uint32_t number =
      post("netmail",
           {"--from", "J\xf6rg Sender", "--to", "Ann", "--subject", subject, "--orig", "2:240/5.1",
            "--dest", "1:2/3.4", "--attr", "pvt loc dir k/s", "--date", "2024-02-29 23:58:07"},
           "first\n" + bytes + "\n\nlast line");
  // The first message of an empty *.MSG area is numbered 2, as CountListAndDelete also shows.
  EXPECT_EQ(number, 2u);
  JsonValue m = show(number);
  EXPECT_EQ(m["from"].text, "J\xf6rg Sender");
  EXPECT_EQ(m["subject"].text, subject);
  EXPECT_EQ(m["orig"].text, "2:240/5.1");
  EXPECT_EQ(m["dest"].text, "1:2/3.4");
  EXPECT_EQ(m["written"].text, "2024-02-29 23:58:07");
  EXPECT_EQ(m["arrived"].kind, JsonValue::Kind::Null);
  // Attributes come back in a fixed order, not in the order given, and UNS is added though it was
  // not asked for.
  EXPECT_EQ(m["attributes"].texts(), (std::vector<std::string>{"PVT", "K/S", "LOC", "DIR", "UNS"}));
  std::vector<std::string> lines = m["lines"].texts();
  ASSERT_EQ(lines.size(), 10u);
  // The point of orig 2:240/5.1 becomes FMPT 1, and the point of dest 1:2/3.4 becomes TOPT 4.
  EXPECT_EQ(lines[0],
            "\x01"
            "FMPT 1");
  EXPECT_EQ(lines[1],
            "\x01"
            "TOPT 4");
  // INTL names the destination first and then the origin, both without their points.
  EXPECT_EQ(lines[2],
            "\x01"
            "INTL 1:2/3 2:240/5");
  // 18 characters of prefix and address plus an 8-character serial make up the 26 checked next.
  EXPECT_EQ(lines[3].substr(0, 18), "\x01MSGID: 2:240/5.1 ");
  EXPECT_EQ(lines[3].size(), 26u);
  // The msgid field is the MSGID line without its 8-character prefix of control byte, "MSGID:" and
  // space.
  EXPECT_EQ(m["msgid"].text, lines[3].substr(8));
  EXPECT_EQ(lines[4], "\x01PID: VTRLNX 1.51");
  // The dir attribute is also written as a FLAGS line.
  EXPECT_EQ(lines[5],
            "\x01"
            "FLAGS DIR ");
  // Body lines follow the six control lines; a netmail gets no tear or origin line, so "last
  // line", sent without a newline, stays the last line.
  EXPECT_EQ(lines[6], "first");
  EXPECT_EQ(lines[7], bytes);
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "last line");
  const std::vector<std::string> keys = {
      "index",   "number",  "from",    "to",         "subject",   "orig",
      "dest",    "written", "arrived", "attributes", "timesRead", "replyTo",
      "replies", "msgid",   "replyid", "charset",    "textSize",  "lines"};
  // The JSON object's keys must appear in exactly this order.
  EXPECT_EQ(m.keyOrder, keys);
}

TEST_F(VtbaseTest, EchomailPostWithReplyAndCharset) {
  const uint32_t parent =
      post("echomail", {"--from", "Bob", "--to", "All", "--subject", "x", "--orig", "2:240/1"},
           "question\n");
  uint32_t number =
      post("echomail",
           {"--from", "Ann", "--to", "All", "--subject", "Re: x", "--orig", "2:240/5@fidonet",
            "--dest", "2:240/0", "--reply-to", std::to_string(parent), "--replyid",
            "2:240/1 1234abcd", "--charset", "CP866 2"},
           "\x8d\x8e\n");
  JsonValue m = show(number);
  std::vector<std::string> lines = m["lines"].texts();
  ASSERT_EQ(lines.size(), 7u);
  // The domain given with orig is kept in the MSGID.
  EXPECT_EQ(lines[0].substr(0, 24), "\x01MSGID: 2:240/5@fidonet ");
  // --replyid becomes the REPLY line and --charset the CHRS line, in that order, after the MSGID.
  EXPECT_EQ(lines[1], "\x01REPLY: 2:240/1 1234abcd");
  EXPECT_EQ(lines[2], "\x01PID: VTRLNX 1.51");
  EXPECT_EQ(lines[3],
            "\x01"
            "CHRS: CP866 2");
  EXPECT_EQ(lines[4], "\x8d\x8e");  // a letter under a declared charset
  // Echomail ends as the editor ends it.
  EXPECT_EQ(lines[5], "--- Veltrim/Linux 1.51.1+");
  // The origin line gives the address without its @fidonet domain.
  EXPECT_EQ(lines[6], " * Origin: Veltrim/Linux 1.51.1 (2:240/5)");
  EXPECT_EQ(m["replyTo"].number, parent);
  EXPECT_EQ(m["replyid"].text, "2:240/1 1234abcd");
  EXPECT_EQ(m["charset"].text, "CP866 2");
  EXPECT_EQ(m["attributes"].texts(), (std::vector<std::string>{"LOC", "UNS"}));
  // Posting the reply also wrote its number into the parent's replies.
  EXPECT_EQ(show(parent)["replies"].numbers(), (std::vector<int64_t>{number}));
}

TEST_F(VtbaseTest, AReplyTakesTheParentsMsgidAndLinksBoth) {
  const uint32_t parent =
      post("echomail", {"--from", "Bob", "--to", "All", "--subject", "x", "--orig", "2:240/1"},
           "question\n--- other\n * Origin: kept (2:240/1)\n");
  const JsonValue asked = show(parent);
  const std::vector<std::string> parentLines = asked["lines"].texts();
  ASSERT_FALSE(parentLines.empty());
  // A text that already ends with an origin line has none added.
  EXPECT_EQ(parentLines.back(), " * Origin: kept (2:240/1)") << "a text with an origin keeps it";

  const uint32_t first = post("echomail",
                              {"--from", "Ann", "--to", "Bob", "--subject", "Re: x", "--orig",
                               "2:240/5", "--reply-to", std::to_string(parent), "--raw-text"},
                              "answer\n");
  const uint32_t second = post("echomail",
                               {"--from", "Cy", "--to", "Bob", "--subject", "Re: x", "--orig",
                                "2:240/6", "--reply-to", std::to_string(parent)},
                               "another\n");
  const JsonValue reply = show(first);
  // Without --replyid, a reply takes the parent's MSGID as its replyid.
  EXPECT_EQ(reply["replyid"].text, asked["msgid"].text);
  EXPECT_EQ(reply["replyTo"].number, parent);
  EXPECT_EQ(reply["lines"].texts().back(), "answer") << "--raw-text adds no tear or origin line";
  EXPECT_EQ(show(second)["replyTo"].number, parent);
  // *.MSG chains replies: the parent names the first, the first the second.
  EXPECT_EQ(show(parent)["replies"].numbers(), (std::vector<int64_t>{first}));
  EXPECT_EQ(show(first)["replies"].numbers(), (std::vector<int64_t>{second}));

  // A reply to a message that is not there writes nothing.
  ProgramResult r = run(area("echomail"),
                        {"post", "--from", "A", "--to", "B", "--subject", "s", "--orig", "2:240/5",
                         "--reply-to", "99"},
                        "text\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no message 99 to reply to"), std::string::npos) << r.err;
  // The parent and its two replies are still the only messages.
  EXPECT_EQ(list().size(), 3u);
}

TEST_F(VtbaseTest, CountListAndDelete) {
  std::vector<std::string> msgids;
  for (const char* subject : {"one", "two", "three"}) {
    uint32_t n =
        post("local", {"--from", "A", "--to", "B", "--subject", subject, "--orig", "2:240/5"},
             std::string(subject) + "\n");
    // Numbers start at 2, so every new one lies above 1.
    EXPECT_GT(n, 1u);
  }
  ProgramResult count = run(area(), {"count"});
  EXPECT_EQ(count.status, 0);
  EXPECT_EQ(count.out, "count=3 lastread=0\n");

  std::vector<JsonValue> all = list();
  ASSERT_EQ(all.size(), 3u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]["index"].number, static_cast<int64_t>(i + 1));
    // Indexes run 1, 2, 3 while the numbers run 2, 3, 4.
    EXPECT_EQ(all[i]["number"].number, static_cast<int64_t>(i + 2));
    // list leaves the body out and shows null for lines.
    EXPECT_EQ(all[i]["lines"].kind, JsonValue::Kind::Null);
    msgids.push_back(all[i]["msgid"].text);
  }
  EXPECT_EQ(all[1]["subject"].text, "two");
  // For "two": a 24-character MSGID line, a 17-character PID line and "two", each with one byte
  // ending it, then the closing NUL give 25 + 18 + 4 + 1 = 48.
  EXPECT_EQ(all[1]["textSize"].number, 25 + 18 + 4 + 1);  // MSGID, PID, text, NUL
  // Runs one after the other never share a MSGID serial.
  EXPECT_NE(msgids[0], msgids[1]);
  EXPECT_NE(msgids[1], msgids[2]);
  EXPECT_NE(msgids[0], msgids[2]);

  // delete takes a message number, not an index: 3 is the middle message.
  EXPECT_EQ(run(area(), {"delete", "3"}).status, 0);
  all = list();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["number"].number, 2);
  EXPECT_EQ(all[1]["number"].number, 4);
  // The remaining messages keep their numbers 2 and 4 but are now indexed 1 and 2.
  EXPECT_EQ(all[1]["index"].number, 2);
  EXPECT_EQ(run(area(), {"count"}).out, "count=2 lastread=0\n");
}

TEST_F(VtbaseTest, ConfiguredAreaUsesTheUserSettings) {
  const std::string config = dir_.write("veltrm.cfg",
                                        "USERNAME Test Sysop\n"
                                        "ADDRESS 2:240/5.2\n"
                                        "FIDOLASTREAD lr.dat\n"
                                        "FIDOUSERNO 3\n"
                                        "APPHOMEDIR " +
                                            dir_.path() +
                                            "\n"
                                            "SEMAPHORE NETSCAN " +
                                            (dir_ / "net.now") +
                                            "\n"
                                            "AREADEF ECHO.AREA \"Echo\" A ECHO OPUS " +
                                            (dir_ / "echo") +
                                            " 2:240/5\n"
                                            "AREADEF NETMAIL \"Net mail\" A NET OPUS " +
                                            (dir_ / "net") +
                                            " . \"PVT LOC\"\n"
                                            "AREADEF LOCAL.AREA \"Local\" A LOCAL OPUS " +
                                            (dir_ / "local") + " 2:240/5\n");
  // The tag is given in lower case while its AREADEF line says NETMAIL, and the area is still
  // found.
  std::vector<std::string> netmail = {kVtbase, "-c", config, "--area", "netmail"};
  ProgramResult posted = run(netmail,
                             {"post", "--from", "Test Sysop", "--to", "Bob", "--subject", "Hi",
                              "--orig", "2:240/5.2", "--dest", "2:240/1"},
                             "text\n");
  ASSERT_EQ(posted.status, 0) << posted.err;
  // The first message of the netmail area is numbered 2.
  EXPECT_EQ(posted.out, "2\n");
  // The lastread file goes into the netmail area's folder under the name FIDOLASTREAD gives; count
  // then reports lastread as 1, the index of the only message.
  dir_.write("net/lr.dat", std::string("\0\0\0\0\0\0\x02\0", 8));
  EXPECT_EQ(run(netmail, {"count"}).out, "count=1 lastread=1\n");

  ProgramResult shown = run(netmail, {"show", "2"});
  std::optional<JsonValue> m = parseJson(shown.out);
  ASSERT_TRUE(m.has_value()) << shown.out << shown.err;
  // PVT and LOC come from the default attributes of the area's AREADEF line; UNS is added as in
  // every other post here.
  EXPECT_EQ((*m)["attributes"].texts(), (std::vector<std::string>{"PVT", "LOC", "UNS"}));
  std::vector<std::string> lines = (*m)["lines"].texts();
  ASSERT_GE(lines.size(), 2u);
  // Orig 2:240/5.2 gives FMPT 2; dest 2:240/1 has no point, so no TOPT line follows it.
  EXPECT_EQ(lines[0],
            "\x01"
            "FMPT 2");
  EXPECT_EQ(lines[1],
            "\x01"
            "INTL 2:240/1 2:240/5");

  // A local area writes no netmail control lines.
  std::vector<std::string> local = {kVtbase, "-c", config, "--area", "LOCAL.AREA"};
  ASSERT_EQ(
      run(local, {"post", "--from", "A", "--to", "B", "--subject", "C", "--orig", "2:240/5"}, "x\n")
          .status,
      0);
  m = parseJson(run(local, {"show", "2"}).out);
  ASSERT_TRUE(m.has_value());
  // The first line is the MSGID, so no FMPT or INTL line comes before it.
  EXPECT_EQ((*m)["lines"].texts()[0].substr(0, 7), "\x01MSGID:");

  // The tosser's notices, as the editor leaves them.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "net.now")) << "the netmail semaphore";
  std::vector<std::string> echo = {kVtbase, "-c", config, "--area", "ECHO.AREA"};
  ASSERT_EQ(run(echo, {"post", "--from", "A", "--to", "All", "--subject", "C"}, "x\n").status, 0);
  // echotoss.log lies in APPHOMEDIR and receives the tag of the echo area posted to.
  EXPECT_EQ(ScratchDirectory::read(dir_ / "echotoss.log"), "ECHO.AREA\n");
  m = parseJson(run(echo, {"show", "2"}).out);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ((*m)["lines"].texts().back(), " * Origin: Veltrim/Linux 1.51.1 (2:240/5)")
      << "the area's address, the program's name without a configured origin";

  ProgramResult missing = run({kVtbase, "-c", config, "--area", "NOPE"}, {"count"});
  // An unknown area tag is a usage error, with status 2.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no area 'NOPE'"), std::string::npos);
}

TEST_F(VtbaseTest, ConfigurationProblemsAreToldInTheEditorsTexts) {
  const std::string config =
      dir_.write("odd.cfg", "FOO bar\nAREADEF X \"x\" A ECHO OPUS " + (dir_ / "x") + " .\n");
  ProgramResult counted = run({kVtbase, "-c", config, "--area", "X"}, {"count"});
  // An unknown keyword only produces a warning: count still exits with 0.
  EXPECT_EQ(counted.status, 0) << counted.err;
  EXPECT_NE(counted.err.find("unknown keyword FOO in line 1"), std::string::npos) << counted.err;
  // The configuration has no USERNAME line, which is warned about as well.
  EXPECT_NE(counted.err.find("No user name is configured."), std::string::npos) << counted.err;
  EXPECT_EQ(counted.err.find("message "), std::string::npos) << counted.err;
}

}  // namespace
}  // namespace vt
