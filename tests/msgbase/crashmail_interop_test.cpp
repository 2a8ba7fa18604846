// The *.MSG base against a real tosser: crashmail tosses packets made with
// crashwrite into *.MSG areas that MsgBase reads, and scans messages that
// vtbase posted, exporting them into packets that are checked here.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "fido/control_lines.h"
#include "msgbase/msg_base.h"
#include "tests/support/crashmail_setup.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using vt::testing::findProgram;
using vt::testing::PackedMessage;
using vt::testing::ProgramResult;
using vt::testing::runProgram;
using vt::testing::ScratchDirectory;

// The vtbase program of this build, run as a separate process to post into *.MSG areas that
// crashmail then scans.
const std::string kVtbase = std::string(VT_BINARY_DIR) + "/bin/vtbase";

class CrashmailInterop : public ::testing::Test {
 protected:
  // Runs once before the suite. When crashmail is missing and apt-get exists, it tries to install
  // it and ignores the result. The check afterwards needs both crashmail and crashwrite; if either
  // is missing, skipReason_ is set and every test skips instead of failing.
  static void SetUpTestSuite() {
    if (findProgram("crashmail").empty() && !findProgram("apt-get").empty()) {
      runProgram({"apt-get", "install", "-y", "-q", "crashmail"});
    }
    if (findProgram("crashmail").empty() || findProgram("crashwrite").empty()) {
      skipReason_ =
          "crashmail is not installed and could not be installed "
          "(apt-get install -y crashmail)";
    }
  }

  void SetUp() override {
    // Skipping comes first, so when the tools are missing nothing is written into dir_.
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    prefs_ = testing::writeCrashmailSetup(dir_);
  }

  void crashmail(const char* mode) {
    // The settings file written in SetUp decides where crashmail reads packets and keeps areas.
    // `mode` is a word such as TOSS or SCAN. On a nonzero status both output streams go into the
    // failure message.
    ProgramResult r = runProgram({"crashmail", "SETTINGS", prefs_, mode});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }

  // Writes the text to text.txt in dir_, then has crashwrite put a packet from 2:240/1 to 2:240/5
  // into dir_/in. The caller's arguments come after these fixed ones.
  void crashwrite(std::vector<std::string> args, const std::string& text) {
    std::string textFile = dir_.write("text.txt", text);
    std::vector<std::string> all = {"crashwrite",  "DIR",     dir_ / "in", "TEXT",   textFile,
                                    "PKTFROMADDR", "2:240/1", "PKTTOADDR", "2:240/5"};
    all.insert(all.end(), args.begin(), args.end());
    ProgramResult r = runProgram(all);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }

  // Reads the only message of an area with its text, completing the header
  // from its control lines; the lines go to `lines` without line feeds.
  void readOnly(const std::string& area, MessageHeader& header, std::vector<std::string>& lines) {
    MsgBase base(dir_ / area, "lastread", 0);
    ASSERT_TRUE(base.open());
    ASSERT_EQ(base.messageCount(), 1u);
    ASSERT_TRUE(base.selectMessage(1));
    ASSERT_TRUE(base.readMessage(kReadText));
    // Fills header fields such as msgId from the kludge lines in the body; without this, msgId
    // stays as the base read it, and the tests compare against the body's MSGID line.
    parseControlLines(base.header().bodyLines, base.header(), kBaseMsgType);
    for (const TextLine& line : base.header().bodyLines) {
      // Drops the last character, the line feed; "Line one\n" becomes "Line one".
      lines.push_back(line.text.substr(0, line.text.size() - 1));
    }
    // The header is moved out only after the lines have been copied from its bodyLines.
    header = std::move(base.header());
  }

  std::vector<PackedMessage> exportedMessages() { return testing::exportedMessages(dir_); }

  static constexpr int kBaseMsgType = 1;
  // Inline static: one value shared by every test, set once in SetUpTestSuite.
  static inline std::string skipReason_;
  ScratchDirectory dir_;
  std::string prefs_;
};

int currentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so the remainder gives the two-digit year the header keeps; a
  // tm_year of 125 gives 25.
  return local.tm_year % 100;
}

TEST_F(CrashmailInterop, TossedNetmailReadsBackWithPointsAndText) {
  // The sender is a point, 2:240/1.7. The text holds bytes above 0x7F, which must come back
  // unchanged.
  crashwrite({"FROMNAME", "Point Writer", "FROMADDR", "2:240/1.7", "TONAME", "Test Sysop", "TOADDR",
              "2:240/5", "SUBJECT", "From a point"},
             "Line one\nZeile zwei \x84\x94\x81\n\nlast\n");
  crashmail("TOSS");

  MessageHeader h;
  std::vector<std::string> lines;
  readOnly("netmail", h, lines);
  EXPECT_EQ(h.fromName, "Point Writer");
  EXPECT_EQ(h.toName, "Test Sysop");
  EXPECT_EQ(h.subject, "From a point");
  EXPECT_EQ(formatAddress4D(h.origAddress), "2:240/1.7");
  EXPECT_EQ(formatAddress4D(h.destAddress), "2:240/5");
  EXPECT_EQ(h.dateWritten.year, currentYear());
  EXPECT_GE(h.dateWritten.day, 1);
  EXPECT_TRUE(h.attributes & attr::kPrivate);
  EXPECT_FALSE(h.attributes & (attr::kLocal | attr::kUnsent));
  EXPECT_EQ(h.msgId.substr(0, 10), "2:240/1.7 ");
  // Three kludge lines and four text lines, the empty one included. INTL carries only the node
  // addresses, and the point number travels in FMPT.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0],
            "\x01"
            "FMPT 7");
  EXPECT_EQ(lines[1],
            "\x01"
            "INTL 2:240/5 2:240/1");
  // The MSGID line in the body must agree with the msgId parsed from it.
  EXPECT_EQ(lines[2], "\x01MSGID: " + h.msgId);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
            (std::vector<std::string>{"Line one", "Zeile zwei \x84\x94\x81", "", "last"}));
}

TEST_F(CrashmailInterop, TossedEchomailReadsBackWithOriginAndTrailer) {
  crashwrite({"FROMNAME", "Echo Writer", "FROMADDR", "2:240/1", "TONAME", "All", "TOADDR",
              "2:240/5", "SUBJECT", "Echo in", "AREA", "TEST.ECHO", "ORIGIN", "Far BBS"},
             "Hello echo\n");
  crashmail("TOSS");

  MessageHeader h;
  std::vector<std::string> lines;
  readOnly("echo", h, lines);
  EXPECT_EQ(h.fromName, "Echo Writer");
  EXPECT_EQ(h.toName, "All");
  EXPECT_EQ(h.subject, "Echo in");
  EXPECT_EQ(formatAddress4D(h.origAddress), "2:240/1");  // from the origin line
  EXPECT_EQ(h.msgId.substr(0, 10), "2:240/1.0 ");
  // MSGID kludge, the text, a tear line, the origin line built from ORIGIN plus the sender's
  // address, and the PATH line crashmail added.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "\x01MSGID: " + h.msgId);
  EXPECT_EQ(lines[1], "Hello echo");
  EXPECT_EQ(lines[2].substr(0, 4), "--- ");
  EXPECT_EQ(lines[3], " * Origin: Far BBS (2:240/1.0)");
  EXPECT_EQ(lines[4], "\x01PATH: 240/5");
}

TEST_F(CrashmailInterop, PostedNetmailIsExportedWithItsControlLines) {
  ProgramResult posted =
      runProgram({kVtbase,     "--type",   "msg",       "--path",    dir_ / "netmail",
                  "--kind",    "netmail",  "post",      "--from",    "Test Sysop",
                  "--to",      "Far Away", "--subject", "Reply out", "--orig",
                  "2:240/5.1", "--dest",   "2:240/1.3", "--attr",    "PVT LOC CRA"},
                 "First line\nZweite \x84 Zeile\n");
  ASSERT_EQ(posted.status, 0) << posted.err;
  crashmail("SCAN");

  std::vector<PackedMessage> messages = exportedMessages();
  ASSERT_EQ(messages.size(), 1u);
  const PackedMessage& m = messages[0];
  EXPECT_EQ(m.from, "Test Sysop");
  EXPECT_EQ(m.to, "Far Away");
  EXPECT_EQ(m.subject, "Reply out");
  EXPECT_EQ(m.origNet, 240);
  EXPECT_EQ(m.origNode, 5);
  EXPECT_EQ(m.destNet, 240);
  EXPECT_EQ(m.destNode, 1);
  EXPECT_EQ(m.attributes & 0x0003, 0x0003);  // private, crash
  std::vector<std::string> lines = m.lines();
  // At least the three kludges, MSGID, PID and the two text lines; anything after them is not
  // checked.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0],
            "\x01"
            "FMPT 1");
  EXPECT_EQ(lines[1],
            "\x01"
            "TOPT 3");
  EXPECT_EQ(lines[2],
            "\x01"
            "INTL 2:240/1 2:240/5");
  EXPECT_EQ(lines[3].substr(0, 18), "\x01MSGID: 2:240/5.1 ");
  EXPECT_EQ(lines[4], "\x01PID: VTRLNX 1.51");
  EXPECT_EQ(lines[5], "First line");
  EXPECT_EQ(lines[6], "Zweite \x84 Zeile");

  // The tosser marked it sent: no longer an unsent local message.
  MsgBase base(dir_ / "netmail", "lastread", 0);
  ASSERT_TRUE(base.open());
  ASSERT_TRUE(base.selectMessage(base.numberToIndex(2)));
  ASSERT_TRUE(base.readMessage(kReadHeader));
  EXPECT_TRUE(base.header().attributes & attr::kSent);
  EXPECT_FALSE(base.header().attributes & attr::kUnsent);
}

TEST_F(CrashmailInterop, PostedEchomailIsExportedWithSeenByAndPath) {
  ProgramResult posted = runProgram(
      {kVtbase, "--type", "msg", "--path", dir_ / "echo", "--kind", "echomail", "post", "--from",
       "Test Sysop", "--to", "All", "--subject", "Echo out", "--orig", "2:240/5"},
      "Echo text\n--- vtbase\n * Origin: Home (2:240/5)\n");
  ASSERT_EQ(posted.status, 0) << posted.err;
  crashmail("SCAN");

  std::vector<PackedMessage> messages = exportedMessages();
  ASSERT_EQ(messages.size(), 1u);
  const PackedMessage& m = messages[0];
  EXPECT_EQ(m.from, "Test Sysop");
  EXPECT_EQ(m.to, "All");
  EXPECT_EQ(m.subject, "Echo out");
  EXPECT_EQ(m.origNode, 5);
  std::vector<std::string> lines = m.lines();
  // The AREA line, two kludges, the three body lines as posted, then the SEEN-BY and PATH lines
  // crashmail added on export.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "AREA:TEST.ECHO");
  EXPECT_EQ(lines[1].substr(0, 16), "\x01MSGID: 2:240/5 ");
  EXPECT_EQ(lines[2], "\x01PID: VTRLNX 1.51");
  EXPECT_EQ(lines[3], "Echo text");
  EXPECT_EQ(lines[4], "--- vtbase");
  EXPECT_EQ(lines[5], " * Origin: Home (2:240/5)");
  EXPECT_EQ(lines[6], "SEEN-BY: 240/1 5");
  EXPECT_EQ(lines[7], "\x01PATH: 240/5");

  // A second scan exports nothing again.
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "out")) {
    std::filesystem::remove(entry.path());
  }
  crashmail("SCAN");
  EXPECT_TRUE(exportedMessages().empty());
}

}  // namespace
}  // namespace vt
