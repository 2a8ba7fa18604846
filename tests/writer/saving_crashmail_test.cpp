// Messages saved by the editor into *.MSG areas, scanned and exported by a
// real tosser (crashmail): the packets carry the addresses, the control
// lines, the tear line and the origin the saving wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/version.h"
#include "tests/support/crashmail_setup.h"
#include "tests/support/run_program.h"
#include "tests/writer/saving_fixture.h"

namespace vt::test {
namespace {

using vt::testing::findProgram;
using vt::testing::PackedMessage;
using vt::testing::ProgramResult;
using vt::testing::runProgram;

// Exact match; the exported lines carry no newline.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

std::string startingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& l : lines) {
    if (l.starts_with(prefix)) return l;
  }
  return "";
}

class SavedForCrashmail : public SavingScreen {
 protected:
  void SetUp() override {
    SavingScreen::SetUp();
    // The tests are skipped when no crashmail program is found.
    if (findProgram("crashmail").empty()) GTEST_SKIP() << "crashmail is not installed";
    // Writes the tosser's configuration into the scratch directory; its path is passed to each
    // run.
    prefs_ = testing::writeCrashmailSetup(dir);
    net_ = &addMsgArea("NETMAIL", kKindNetmail, dir / "netmail");
    echo_ = &addMsgArea("TEST.ECHO", kKindEchomail, dir / "echo");
  }

  // An area on the directory the tosser's configuration names.
  AreaRecord& addMsgArea(const std::string& tag, uint8_t kind, const std::string& path) {
    // A *.MSG area with the fixed address 2:240/5.
    auto record = testing::makeAreaRecord(tag, kBaseMsg, kind, path);
    record->address = addressOf("2:240/5");
    AreaRecord* raw = record.get();
    EXPECT_TRUE(vt::addArea(std::move(record)));
    return *raw;
  }

  std::vector<PackedMessage> scan() {
    // Runs one scan; the output and errors are printed if it does not exit with 0.
    ProgramResult r = runProgram({"crashmail", "SETTINGS", prefs_, "SCAN"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return testing::exportedMessages(dir);
  }

  // Prepares and saves, with a fixed stamp, into the area that composeFor aimed at.
  void save(const std::vector<std::string>& lines) {
    TextLineList text;
    fillLines(text, lines);
    ASSERT_TRUE(prepareText(text, context));
    BrokenDownTime t;
    t.day = 16;
    t.month = 11;
    t.year = 26;
    t.hour = 20;
    ASSERT_TRUE(saveMessage(text, context, t, false));
  }

  std::string prefs_;
  AreaRecord* net_ = nullptr;
  AreaRecord* echo_ = nullptr;
};

TEST_F(SavedForCrashmail, NetmailIsExportedWithItsControlLines) {
  composeFor(*net_, "Far Away", "2:240/1.3");
  composeRecord().fromAddress = "2:240/5.1";
  composeRecord().setAttribute(attr::kPrivate, true);
  // A reply text makes the saving write a REPLY control line.
  context.replyText = "2:240/1.3 1234abcd";
  save({"First line\n", "--- typed tear\n"});

  std::vector<PackedMessage> messages = scan();
  ASSERT_EQ(messages.size(), 1u);
  const PackedMessage& m = messages[0];
  EXPECT_EQ(m.from, "Sysop Writer");
  EXPECT_EQ(m.to, "Far Away");
  EXPECT_EQ(m.subject, "Test subject");
  // The packet fields hold net and node only; the points of 2:240/5.1 and 2:240/1.3 are not in
  // them.
  EXPECT_EQ(m.origNet, 240);
  EXPECT_EQ(m.origNode, 5);
  EXPECT_EQ(m.destNet, 240);
  EXPECT_EQ(m.destNode, 1);
  const std::vector<std::string> lines = m.lines();
  ASSERT_GE(lines.size(), 8u);
  // The control lines come in order: FMPT 1 and TOPT 3 from the two points, INTL with the
  // destination node first, then MSGID, REPLY and PID.
  EXPECT_EQ(lines[0],
            "\x01"
            "FMPT 1");
  EXPECT_EQ(lines[1], "\x01TOPT 3");
  EXPECT_EQ(lines[2], "\x01INTL 2:240/1 2:240/5");
  // MSGID names the sender with its point: 18 characters of prefix plus the 8-character serial
  // make 26.
  EXPECT_EQ(lines[3].substr(0, 18), "\x01MSGID: 2:240/5.1 ");
  EXPECT_EQ(lines[3].size(), 26u);
  EXPECT_EQ(lines[4], "\x01REPLY: 2:240/1.3 1234abcd");
  EXPECT_EQ(lines[5], std::string("\x01PID: ") + kPidString);
  EXPECT_TRUE(contains(lines, "First line"));
  EXPECT_TRUE(contains(lines, std::string("--- ") + kVersionString));
  // The typed tear line was replaced by the program's own.
  EXPECT_FALSE(contains(lines, "--- typed tear"));
}

TEST_F(SavedForCrashmail, EchomailIsExportedWithTearLineAndOrigin) {
  composeFor(*echo_, "All");
  context.replyText = "2:240/1 abcd0001";
  save({"Echo text\n", " * Origin: Home BBS (1:1/1)\n"});

  std::vector<PackedMessage> messages = scan();
  ASSERT_EQ(messages.size(), 1u);
  const PackedMessage& m = messages[0];
  EXPECT_EQ(m.from, "Sysop Writer");
  EXPECT_EQ(m.to, "All");
  EXPECT_EQ(m.origNode, 5);
  const std::vector<std::string> lines = m.lines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "AREA:TEST.ECHO");
  EXPECT_EQ(startingWith(lines, "\x01MSGID: ").substr(0, 16), "\x01MSGID: 2:240/5 ");
  EXPECT_EQ(startingWith(lines, "\x01REPLY: "), "\x01REPLY: 2:240/1 abcd0001");
  EXPECT_EQ(startingWith(lines, "\x01PID: "), std::string("\x01PID: ") + kPidString);
  EXPECT_TRUE(contains(lines, "Echo text"));
  EXPECT_TRUE(contains(lines, std::string("--- ") + kVersionString));
  // The origin keeps its text but gets the area's address 2:240/5 in place of the typed 1:1/1.
  EXPECT_TRUE(contains(lines, " * Origin: Home BBS (2:240/5)"));
  // The node 240/5 appears both in SEEN-BY and in the final PATH line of the exported message.
  EXPECT_EQ(startingWith(lines, "SEEN-BY: "), "SEEN-BY: 240/1 5");
  EXPECT_EQ(lines.back(), "\x01PATH: 240/5");
}

}  // namespace
}  // namespace vt::test
