// Saving written messages into bases of every format: one message per area,
// recipient and file-list piece, the origin per area, the reply links, the
// tosser notices, Esc and replacing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "areas/message_reading.h"
#include "base/version.h"
#include "tests/writer/saving_fixture.h"
#include "ui/key_codes.h"

namespace vt::test {
namespace {

// The tear line the saving writes in place of any typed one: "--- ", the program's version string
// and a newline.
const std::string kTear = std::string("--- ") + kVersionString + "\n";

// One message read back: its header and its body lines as plain strings.
struct Saved {
  MessageHeader header;
  std::vector<std::string> lines;  // control lines first
};

// Opens its own base on the area and reads messages 1 to messageCount in order, skipping any that
// readWholeMessage rejects; a base that cannot be made or opened gives an empty list, which the
// tests then see as a wrong count.
std::vector<Saved> readAll(const AreaRecord& area) {
  std::vector<Saved> all;
  std::unique_ptr<MessageBase> base = createMessageBase(area);
  if (!base || !base->open()) return all;
  for (uint32_t i = 1; i <= base->messageCount(); ++i) {
    if (!readWholeMessage(*base, i)) continue;
    Saved s;
    // The lines are copied before the header is moved out, since bodyLines belongs to that header.
    s.lines = linesOf(base->header().bodyLines);
    s.header = std::move(base->header());
    all.push_back(std::move(s));
  }
  base->close();
  return all;
}

// Exact comparison with the trailing newline included, so callers must spell the newline.
bool hasLine(const Saved& s, const std::string& line) {
  for (const std::string& l : s.lines) {
    if (l == line) return true;
  }
  return false;
}

// Answers the text between the first control line starting with the name and that line's last
// character. Example: "\x01FMPT 4\n" with "FMPT " gives substr(6, 8 - 5 - 2) = "4". When no line
// matches, the answer is "", which the tests also read as absent.
std::string controlValue(const Saved& s, const std::string& name) {
  for (const std::string& l : s.lines) {
    if (l.starts_with("\x01" + name)) return l.substr(name.size() + 1, l.size() - name.size() - 2);
  }
  return "";
}

const uint8_t kFormats[] = {kBaseMsg, kBaseHudson, kBaseJam, kBaseSquish};

class Saving : public SavingScreen {
 protected:
  // A fixed stamp, so every save writes the same date; fields not set here keep their defaults.
  BrokenDownTime now() const {
    BrokenDownTime t;
    t.day = 16;
    t.month = 11;
    t.year = 26;
    t.hour = 20;
    return t;
  }
  // Fills the member text, lets the saving see the open source base (used for reply links and
  // replacing), and saves with the fixed stamp. prepareText is only EXPECTed, so a failed
  // preparation still goes on to saveMessage. composeFor must reset the context first.
  bool save(const std::vector<std::string>& lines, MessageBase* source = nullptr,
            bool replace = false) {
    fillLines(text, lines);
    context.sourceBase = source;
    EXPECT_TRUE(prepareText(text, context));
    return saveMessage(text, context, now(), replace);
  }
  TextLineList text;
};

TEST_F(Saving, NetmailGoesToEveryRecipient) {
  for (uint8_t format : kFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    // Each format starts from an empty area list, and the tag carries the format number so each
    // base gets its own directory (Hudson areas share dir/hudson).
    areaList().clear();
    AreaRecord& net =
        addTestArea("NET" + std::to_string(format), format, kKindNetmail, "2:5020/1.4");
    composeFor(net, "Joe Recipient", "2:5020/2");
    // Three downs and Enter pick the fourth entry of the copy menu, the summary line.
    script({kbDown, kbDown, kbDown, kbEnter});  // one summary line
    ASSERT_TRUE(save({"CC: Ann Smith 2:5020/3, Bob Jones 3:4/5.6\n", "Body\n"}));
    const std::vector<Saved> all = readAll(net);
    // One message per recipient: the addressee first, then the CC names in their order.
    ASSERT_EQ(all.size(), 3u);
    const char* names[] = {"Joe Recipient", "Ann Smith", "Bob Jones"};
    const char* addresses[] = {"2:5020/2", "2:5020/3", "3:4/5.6"};
    for (size_t i = 0; i < 3; ++i) {
      const Saved& s = all[i];
      EXPECT_EQ(s.header.toName, names[i]);
      EXPECT_EQ(formatAddress4D(s.header.destAddress), addresses[i]);
      EXPECT_EQ(formatAddress4D(s.header.origAddress), "2:5020/1.4");
      EXPECT_EQ(s.header.fromName, "Sysop Writer");
      EXPECT_EQ(s.header.subject, "Test subject");
      // Every copy carries the same summary line naming all three recipients, without addresses.
      EXPECT_TRUE(hasLine(s, "CC: Joe Recipient, Ann Smith, Bob Jones\n"));
      EXPECT_TRUE(hasLine(s, "Body\n"));
      EXPECT_TRUE(hasLine(s, kTear));
      // FMPT carries the point of the sender 2:5020/1.4, the same in all three messages.
      EXPECT_EQ(controlValue(s, "FMPT "), "4");
      EXPECT_EQ(controlValue(s, "MSGID: ").substr(0, 11), "2:5020/1.4 ");
    }
    // Only Bob's 3:4/5.6 has a point, so only the third message gets TOPT 6. Its INTL gives the
    // destination node and then the origin node, with the points dropped.
    EXPECT_EQ(controlValue(all[2], "TOPT "), "6");
    EXPECT_EQ(controlValue(all[2], "INTL "), "3:4/5 2:5020/1");
  }
  // The mask checks the netmail bit alone; SetUp cleared the bits beforehand.
  EXPECT_EQ(savedMailExitBits() & kExitNetmail, kExitNetmail);
}

TEST_F(Saving, FileListsAreSplitOverSubjects) {
  AreaRecord& net = addTestArea("NETMAIL", kBaseMsg, kKindNetmail, "2:5020/1");
  composeFor(net, "Joe", "2:5020/2");
  ComposeRecord& r = composeRecord();
  r.files = ComposeFiles();
  r.filesKind = kFilesAttached;
  // Seven names of 21 characters each. Three joined by spaces take 65 characters, and a fourth
  // would make 87, past the 71 allowed. So the subjects hold 3, 3 and 1 names: three messages.
  for (int i = 0; i < 7; ++i)
    r.files->attached.push_back("/files/archive-" + std::to_string(i) + "x.zip");
  ASSERT_TRUE(save({"Body\n"}));
  const std::vector<Saved> all = readAll(net);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].header.subject,
            "/files/archive-0x.zip /files/archive-1x.zip /files/archive-2x.zip");
  EXPECT_EQ(all[2].header.subject, "/files/archive-6x.zip");
  for (const Saved& s : all) EXPECT_LE(s.header.subject.size(), 71u);
  // Only the first piece carries the typed body.
  EXPECT_TRUE(hasLine(all[0], "Body\n"));
  EXPECT_FALSE(hasLine(all[1], "Body\n"));
  EXPECT_FALSE(hasLine(all[2], "Body\n"));

  // Requests: names with their passwords.
  areaList().clear();
  AreaRecord& net2 = addTestArea("NET2", kBaseMsg, kKindNetmail, "2:5020/1");
  composeFor(net2, "Joe", "2:5020/2");
  composeRecord().files = ComposeFiles();
  composeRecord().filesKind = kFilesRequested;
  // A request with a password is written as its name followed by "!" and the password.
  RequestEntry a, b;
  a.name = "FILES";
  b.name = "SECRET.ZIP";
  b.password = "pw";
  composeRecord().files->requested = {a, b};
  ASSERT_TRUE(save({"\n"}));
  ASSERT_EQ(readAll(net2).size(), 1u);
  EXPECT_EQ(readAll(net2)[0].header.subject, "FILES SECRET.ZIP !pw");
}

TEST_F(Saving, CrosspostsCarryTheirOwnOriginAddress) {
  AreaRecord& echo1 = addTestArea("ECHO1", kBaseMsg, kKindEchomail, "2:5020/1");
  AreaRecord& echo2 = addTestArea("ECHO2", kBaseJam, kKindEchomail, "2:5020/2.7");
  AreaRecord& echo3 = addTestArea("ECHO3", kBaseSquish, kKindEchomail, "1:2/3");
  AreaRecord& echo4 = addTestArea("ECHO4", kBaseHudson, kKindEchomail, "3:4/5");
  composeFor(echo1, "All");
  // The '#' hides ECHO3. In every copy, the typed origin address 9:9/9 is replaced by that area's
  // own address.
  ASSERT_TRUE(save({"XP: ECHO2, #ECHO3, ECHO4\n", "Body\n", " * Origin: Typed (9:9/9)\n"}));
  struct Expect {
    AreaRecord* area;
    const char* origin;
  } expects[] = {{&echo1, " * Origin: Typed (2:5020/1)\n"},
                 {&echo2, " * Origin: Typed (2:5020/2.7)\n"},
                 {&echo3, " * Origin: Typed (1:2/3)\n"},
                 {&echo4, " * Origin: Typed (3:4/5)\n"}};
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.area->tag);
    const std::vector<Saved> all = readAll(*e.area);
    ASSERT_EQ(all.size(), 1u);
    const Saved& s = all[0];
    ASSERT_GE(s.lines.size(), 4u);
    EXPECT_EQ(s.lines.back(), e.origin);
    EXPECT_EQ(s.lines[s.lines.size() - 2], kTear);
    // SetUp chose the note mode. The notes name the first area and the visible crossposts; the
    // hidden ECHO3 is named in none of them, not even in its own copy.
    EXPECT_TRUE(hasLine(s, "Original message posted in ECHO1\n"));
    EXPECT_TRUE(hasLine(s, "Crossposted in ECHO2\n"));
    EXPECT_TRUE(hasLine(s, "Crossposted in ECHO4\n"));
    EXPECT_FALSE(hasLine(s, "Crossposted in ECHO3\n"));
    // MSGID starts with the area's own address in 5D form.
    EXPECT_EQ(controlValue(s, "MSGID: ").substr(0, formatAddress5D(e.area->address).size()),
              formatAddress5D(e.area->address));
  }
  // The tosser's notices.
  const std::string log = testing::ScratchDirectory::read(dir / "echotoss.log");
  EXPECT_EQ(log, "ECHO1\nECHO3\n");
  // The JAM area is noted by its path followed by " 1".
  EXPECT_EQ(testing::ScratchDirectory::read(dir / "echomail.jam"), echo2.path + " 1\n");
  // The Hudson notice file holds two bytes; their content is not checked.
  EXPECT_EQ(testing::ScratchDirectory::read(dir / "hudson/echomail.bbs").size(), 2u);
  EXPECT_EQ(savedMailExitBits(), kExitEchomail);
}

TEST_F(Saving, WithoutOriginLineOneIsAdded) {
  AreaRecord& echo = addTestArea("ECHO", kBaseMsg, kKindEchomail, "2:5020/1");
  composeFor(echo, "All");
  // An origin line without an address gets the area's address appended.
  ASSERT_TRUE(save({"Body\n", " * Origin: no address\n"}));
  // Without an origin line, one is built from the origin text that composeFor put in the compose
  // record.
  ASSERT_TRUE(save({"Body\n"}));
  const std::vector<Saved> all = readAll(echo);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].lines.back(), " * Origin: no address (2:5020/1)\n");
  EXPECT_EQ(all[1].lines.back(), " * Origin: Test BBS (2:5020/1)\n");
}

// The reply links as each format keeps them, after two replies.
TEST_F(Saving, RepliesAreLinkedIntoTheChain) {
  for (uint8_t format : kFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    areaList().clear();
    AreaRecord& echo =
        addTestArea("ECHO" + std::to_string(format), format, kKindEchomail, "2:5020/1");
    ASSERT_TRUE(testing::postMessages(echo, settings(), 1, [](int) { return "Sysop Writer"; }));
    std::unique_ptr<MessageBase> source = createMessageBase(echo);
    ASSERT_TRUE(source->open());
    // The stored number of the first message, not its index; the reply links hold numbers.
    const uint32_t answered = source->indexToNumber(1);
    for (int i = 0; i < 2; ++i) {
      composeFor(echo, "Sender 1");
      // composeFor clears the record, so the reply target is set again on each pass.
      composeRecord().replyToUid = answered;
      // With the open source base passed in, the saving writes into that base and links the reply,
      // so its count sees both replies.
      ASSERT_TRUE(save({"Reply\n"}, source.get()));
    }
    ASSERT_EQ(source->messageCount(), 3u);
    const uint32_t first = source->indexToNumber(2), second = source->indexToNumber(3);
    // Closed before readAll opens a second instance of the same base.
    source->close();
    const std::vector<Saved> all = readAll(echo);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].header.replyTo, answered);
    EXPECT_EQ(all[2].header.replyTo, answered);
    const MessageHeader& a = all[0].header;
    const MessageHeader& r1 = all[1].header;
    // MSG and Hudson chain the replies: the original's first link names the first reply, and the
    // first reply's first link names the second. JAM keeps the same chain and records slot 1 on
    // the first reply. Squish keeps both replies on the original, in slots 0 and 1.
    switch (format) {
      case kBaseMsg:
      case kBaseHudson:
        EXPECT_EQ(a.replies[0], first);
        EXPECT_EQ(r1.replies[0], second);
        break;
      case kBaseJam:
        EXPECT_EQ(a.replies[0], first);
        // The second reply hangs on the first as its link-on entry.
        EXPECT_EQ(r1.nextReplySlot, 1u);
        EXPECT_EQ(r1.replies[0], second);
        break;
      case kBaseSquish:
        EXPECT_EQ(a.replies[0], first);
        EXPECT_EQ(a.replies[1], second);
        break;
    }
  }
}

TEST_F(Saving, ChainWalksStopAtALoop) {
  AreaRecord& echo = addTestArea("ECHO", kBaseMsg, kKindEchomail, "2:5020/1");
  ASSERT_TRUE(testing::postMessages(echo, settings(), 2, [](int) { return "X"; }));
  std::unique_ptr<MessageBase> source = createMessageBase(echo);
  ASSERT_TRUE(source->open());
  // 1 -> 2 -> 1.
  for (uint32_t i = 1; i <= 2; ++i) {
    ASSERT_TRUE(source->selectMessage(i));
    ASSERT_TRUE(source->readMessage(kReadHeader));
    // indexToNumber(3 - i) makes message 1 name message 2 and message 2 name message 1, so a walk
    // down the links never ends by itself.
    source->header().replies[0] = source->indexToNumber(3 - i);
    ASSERT_TRUE(source->rewriteHeader());
    source->releaseMessage();
  }
  composeFor(echo, "X");
  composeRecord().replyToUid = source->indexToNumber(1);
  // The reply must still be saved, and the call must return although the chain loops; the count
  // then rises to 3.
  ASSERT_TRUE(save({"Reply\n"}, source.get()));
  EXPECT_EQ(source->messageCount(), 3u);
  source->close();
}

TEST_F(Saving, EscStopsBeforeTheNextMessage) {
  AreaRecord& net = addTestArea("NETMAIL", kBaseMsg, kKindNetmail, "2:5020/1");
  composeFor(net, "Joe", "2:5020/2");
  fillLines(text, {"Body\n"});
  ASSERT_TRUE(prepareText(text, context));
  // A second copy is added after preparing, so the saving has more than one message to write.
  context.copies.push_back(CopyEntry{"Ann", addressOf("2:5020/3"), false});
  console->typeKeys({kbEsc});
  EXPECT_FALSE(saveMessage(text, context, now(), false));
  // With Esc waiting in the input, saveMessage answers false and the base holds no message at all.
  EXPECT_TRUE(readAll(net).empty());
}

TEST_F(Saving, ReplacingRewritesTheSelectedMessage) {
  AreaRecord& echo = addTestArea("ECHO", kBaseMsg, kKindEchomail, "2:5020/1");
  // Areas write an AREA line, so its absence after the replacement below is meaningful.
  defaultProfile().writeAreaLine = true;
  ASSERT_TRUE(testing::postMessages(echo, settings(), 2, [](int) { return "X"; }));
  std::unique_ptr<MessageBase> source = createMessageBase(echo);
  ASSERT_TRUE(source->open());
  ASSERT_TRUE(source->selectMessage(1));
  composeFor(echo, "Changed");
  ASSERT_TRUE(save({"New text\n"}, source.get(), true));
  // Replacing writes over the selected message at index 1, so the count stays 2.
  EXPECT_EQ(source->messageCount(), 2u);
  source->close();
  const std::vector<Saved> all = readAll(echo);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].header.toName, "Changed");
  EXPECT_TRUE(hasLine(all[0], "New text\n"));
  // The key has no space, so any AREA line, with or without one, would give a non-empty answer:
  // the rewritten message has none.
  EXPECT_EQ(controlValue(all[0], "AREA:"), "");
  // A new message gets the AREA line.
  composeFor(echo, "New");
  ASSERT_TRUE(save({"More\n"}));
  EXPECT_EQ(controlValue(readAll(echo).back(), "AREA: "), "ECHO");
}

}  // namespace
}  // namespace vt::test
