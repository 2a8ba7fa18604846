/*
 * Tests how parseControlLine turns single control lines into header fields and how
 * parseControlLines applies a whole list. A kludge line starts with \x01 and ends with a newline;
 * the origin line has no mark. The fixture sets mainAddress() to 2:240/5 before each test and
 * restores it after, so every case runs against the same main address. The third argument is a
 * base type; "0/0" in the expectations means the address was never set.
 */
#include "fido/control_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fido/address.h"

namespace vt {
namespace {

// Passed as the base type; with kHudson an origin line leaves the address unset.
constexpr int kJam = 3;
constexpr int kHudson = 2;

// Wraps text in the \x01 mark and trailing newline that a kludge line carries.
std::string kludge(const std::string& text) {
  return "\x01" + text + "\n";
}

class ControlLines : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = mainAddress();
    mainAddress() = FidoAddress{2, 240, 5, 0, ""};
  }
  void TearDown() override { mainAddress() = saved_; }
  FidoAddress saved_;
};

TEST_F(ControlLines, AddressesFromMsgidIntlPointsAndOrigin) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int baseType;
    const char* orig5D;
    const char* dest4D;
  };
  // INTL gives destination first and origin second, and FMPT/TOPT points seen before it survive:
  // FMPT 7 with origin 4:5/6 gives 4:5/6.7. A later origin line overrides an earlier MSGID; MSGID
  // without a zone sets nothing.
  const Case cases[] = {
      {"msgid with domain",
       {kludge("MSGID: 2:240/5.3@fidonet 1a2b3c4d")},
       kJam,
       "2:240/5.3@fidonet",
       "0/0"},
      {"msgid internet identity",
       {kludge("MSGID: <abc@example.org> 12345678")},
       kJam,
       "0/0",
       "0/0"},
      {"msgid without a zone is no address", {kludge("MSGID: 1/2 abcd")}, kJam, "0/0", "0/0"},
      {"fmpt then intl keeps points",
       {kludge("FMPT 7"), kludge("TOPT 3"), kludge("INTL 1:2/3 4:5/6")},
       kJam,
       "4:5/6.7",
       "1:2/3.3"},
      {"intl with a bad origin", {kludge("INTL 1:2/3 junk")}, kJam, "0/0", "1:2/3"},
      {"origin line", {" * Origin: My BBS (2:240/5.1)\n"}, kJam, "2:240/5.1", "0/0"},
      {"origin line in hudson area", {" * Origin: My BBS (2:240/5.1)\n"}, kHudson, "0/0", "0/0"},
      {"origin with a name in brackets", {" * Origin: The (Best) BBS\n"}, kJam, "0/0", "0/0"},
      {"origin with reversed brackets", {" * Origin: x )2:240/5( \n"}, kJam, "0/0", "0/0"},
      {"origin line decides after msgid",
       {kludge("MSGID: 1:1/1 1"), "text\n", " * Origin: x (3:3/3)\n"},
       kJam,
       "3:3/3",
       "0/0"},
      {"lower-case names", {kludge("msgid: 1:2/3.4 99"), kludge("fmpt 9")}, kJam, "1:2/3.9", "0/0"},
      {"negative point", {kludge("FMPT -1")}, kJam, "0/0.-1", "0/0"},
      {"no kludge mark", {"MSGID: 1:2/3 1\n"}, kJam, "0/0", "0/0"},
  };
  for (const Case& c : cases) {
    MessageHeader header;
    for (const std::string& line : c.lines) parseControlLine(line, header, c.baseType);
    EXPECT_EQ(formatAddress5D(header.origAddress), c.orig5D) << c.name;
    EXPECT_EQ(formatAddress4D(header.destAddress), c.dest4D) << c.name;
  }
}

TEST_F(ControlLines, ValueFields) {
  struct Case {
    std::string line;
    std::string msgId;
    std::string replyId;
    std::string charset;
    std::string replyAddress;
    std::string gatewayReplyTo;
  };
  const std::string longId(150, 'x');
  // Trailing spaces, tabs and \r are trimmed; the charset keeps at most 15 characters
  // ("AVERYLONGCHARSE") and MSGID at most 99. REPLYTO is read with or without the colon.
  const Case cases[] = {
      {kludge("MSGID: 2:240/5 1a2b3c4d  "), "2:240/5 1a2b3c4d", "", "", "", ""},
      {kludge("REPLY:\t1:1/1 deadbeef\r"), "", "1:1/1 deadbeef", "", "", ""},
      {kludge("CHRS: CP866 2"), "", "", "CP866 2", "", ""},
      {kludge("CHARSET: LATIN-1"), "", "", "LATIN-1", "", ""},
      {kludge("CHRS: AVERYLONGCHARSETNAME 2"), "", "", "AVERYLONGCHARSE", "", ""},
      {kludge("REPLYADDR joe@example.org  \r"), "", "", "", "joe@example.org", ""},
      {kludge("REPLYTO: \t 2:292/854 UUCP \r"), "", "", "", "", "2:292/854 UUCP"},
      {kludge("REPLYTO 2:292/854 UUCP"), "", "", "", "", "2:292/854 UUCP"},
      {kludge("MSGID: " + longId), std::string(99, 'x'), "", "", "", ""},
      {"\x01", "", "", "", "", ""},
      {"", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    MessageHeader header;
    parseControlLine(c.line, header, kJam);
    EXPECT_EQ(header.msgId, c.msgId) << c.line;
    EXPECT_EQ(header.replyId, c.replyId) << c.line;
    EXPECT_EQ(header.charset, c.charset) << c.line;
    EXPECT_EQ(header.replyAddress, c.replyAddress) << c.line;
    EXPECT_EQ(header.gatewayReplyTo, c.gatewayReplyTo) << c.line;
  }
}

// FLAGS only ORs bits into the attributes; an empty FLAGS line removes none.
TEST_F(ControlLines, FlagsOnlyAddBits) {
  MessageHeader header;
  header.attributes = attr::kPrivate;
  parseControlLine(kludge("flags dir imm"), header, kJam);
  EXPECT_EQ(header.attributes, attr::kPrivate | attr::kDirect | attr::kImmediate);
  parseControlLine(kludge("FLAGS"), header, kJam);
  EXPECT_EQ(header.attributes, attr::kPrivate | attr::kDirect | attr::kImmediate);
}

// Worked limit: "\x01FLAGS " is 7 characters, so 240 spaces push "DIR" to positions 247-249 and
// only "DI" is inside the 249, giving no flags. The origin address after 11 + 280 characters is
// likewise unseen.
TEST_F(ControlLines, OnlyTheFirst249CharactersCount) {
  // A REPLYADDR value that starts inside the first 249 characters is cut
  // there; one that starts behind them is not seen at all.
  std::string inside = "\x01REPLYADDR " + std::string(230, 'a') + std::string(70, 'b');
  MessageHeader header;
  parseControlLine(inside, header, kJam);
  EXPECT_EQ(header.replyAddress, std::string(99, 'a'));

  std::string origin = " * Origin: " + std::string(280, 'x') + " (2:240/5)";
  MessageHeader other;
  parseControlLine(origin, other, kJam);
  EXPECT_EQ(formatAddress4D(other.origAddress), "0/0");

  std::string flags =
      "\x01"
      "FLAGS " +
      std::string(240, ' ') + "DIR IMM";
  MessageHeader third;
  parseControlLine(flags, third, kJam);
  EXPECT_EQ(third.attributes, 0u);
}

TEST_F(ControlLines, WalkingAListAppliesEveryLine) {
  TextLineList lines;
  lines.append(kludge("INTL 1:2/3 4:5/6"));
  lines.append(kludge("FMPT 1"));
  lines.append(kludge("TOPT 2"));
  lines.append(kludge("MSGID: 4:5/6.1 00000001"));
  lines.append("Hello\n");
  MessageHeader header;
  // Lines are applied in order; the plain "Hello" line changes nothing.
  parseControlLines(lines, header, 1);
  EXPECT_EQ(formatAddress4D(header.origAddress), "4:5/6.1");
  EXPECT_EQ(formatAddress4D(header.destAddress), "1:2/3.2");
  EXPECT_EQ(header.msgId, "4:5/6.1 00000001");
}

}  // namespace
}  // namespace vt
