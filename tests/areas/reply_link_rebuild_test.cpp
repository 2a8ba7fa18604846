/*
 * Tests the reply-link rebuild and the subject-prefix helpers that its subject method relies on.
 * The prefix tests run tables of subjects through replyPrefix, splitReplyPrefix and threadSubject.
 * Each rebuild test fills an empty area with writeArea, which plants stale links in every header.
 * It then runs rebuildReplyLinks and reads each message back with readLinks. The expected links
 * are written as 1-based indices and turned into message numbers by numbersOf, so the tables stay
 * valid whatever numbering a base uses. Squish and JAM tests build some areas byte by byte to
 * reach damaged cases.
 */
#include "areas/reply_link_rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/area_record.h"
#include "fido/reply_subject.h"
#include "msgbase/hudson_base.h"
#include "msgbase/jam_base.h"
#include "msgbase/msg_base.h"
#include "msgbase/squish_base.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/squish_fixture.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// Only counts of 2 and more are written out, so 0 and 1 give the same plain prefix, and the
// largest uint32 value is printed in full.
TEST(ReplyPrefix, CountsAboveOneAreShown) {
  struct Case {
    uint32_t count;
    const char* prefix;
  };
  const Case cases[] = {
      {0, "Re: "}, {1, "Re: "}, {2, "Re^2: "}, {3, "Re^3: "}, {4294967295u, "Re^4294967295: "}};
  for (const Case& c : cases) EXPECT_EQ(replyPrefix(c.count), c.prefix) << c.count;
}

// The prefix is matched in any letter case, and the colon is required. A caret with no digits
// counts as 1, and only one space after the colon is dropped. A count too large for uint32 is held
// at 4294967294, so adding one for a reply cannot wrap to 0.
TEST(ReplyPrefix, SplitSubjects) {
  struct Case {
    const char* subject;
    const char* rest;
    uint32_t count;
  };
  const Case cases[] = {
      {"Re^2: Hello", "Hello", 2},
      {"RE:Hello", "Hello", 1},
      {"Hello", "Hello", 0},
      {"re: hello", "hello", 1},
      {"Re:  two blanks", " two blanks", 1},  // only one space goes
      {"rE^12:x", "x", 12},
      {"Re^: no number", "no number", 1},
      {"Re^2 without colon", "Re^2 without colon", 0},
      {"Re", "Re", 0},
      {"", "", 0},
      {"Regards: not a prefix", "Regards: not a prefix", 0},
      {"Re^99999999999: huge", "huge", 4294967294u},  // a reply can still count one more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    SplitSubject split = splitReplyPrefix(c.subject);
    EXPECT_EQ(split.rest, c.rest);
    EXPECT_EQ(split.count, c.count);
  }
  // How the composer builds a reply's subject from the answered one.
  SplitSubject answered = splitReplyPrefix("Re^2: Hello");
  // "Re^2: Hello" splits into count 2 and rest "Hello"; replyPrefix(3) + "Hello" gives "Re^3:
  // Hello". A subject with no prefix has count 0, so the reply gets plain "Re: ".
  EXPECT_EQ(replyPrefix(answered.count + 1) + answered.rest, "Re^3: Hello");
  answered = splitReplyPrefix("Hello");
  EXPECT_EQ(replyPrefix(answered.count + 1) + answered.rest, "Re: Hello");
}

// Unlike splitReplyPrefix, threadSubject drops every blank or tab after the colon. It removes only
// one prefix, and it matches only at the very start, so a leading blank keeps the whole subject. A
// bare "Re:" leaves an empty thread.
TEST(ReplyPrefix, ThreadSubjects) {
  struct Case {
    const char* subject;
    const char* thread;
  };
  const Case cases[] = {
      {"Re: Re: Hello", "Re: Hello"},  // one prefix only
      {"RE:\t Hello", "Hello"},
      {"Re^2:Hello", "Hello"},
      {"re^3:   Hello", "Hello"},
      {"Re^2 Hello", "Re^2 Hello"},  // no colon: whole
      {"Hello", "Hello"},
      {"Re:", ""},
      {" Re: Hello", " Re: Hello"},
  };
  for (const Case& c : cases) EXPECT_EQ(threadSubject(c.subject), c.thread) << c.subject;
}

// One message of a test area: a subject, the MSGID and REPLY values, and
// stale links written with it that the rebuild must clear.
struct PlannedMessage {
  std::string subject;
  std::string msgId;
  std::string reply;
  // These defaults are used unless a plan entry gives its own spelling, as message 3 of the Squish
  // test does to check that odd case and extra spaces still match.
  std::string msgIdPrefix = "\x01MSGID: ";
  std::string replyPrefix = "\x01REPLY: ";
};

// Each header is cleared and given the same fixed sender, address and date. Only the subject and
// control lines vary. The links written here (999, 998, 997, slot 2) point at nothing in the area,
// so any that survive the rebuild show up as failures. The final count check assumes the base was
// empty. ASSERT here returns from writeArea only, so callers go on even after a failed write.
void writeArea(MessageBase& base, const std::vector<PlannedMessage>& plan) {
  for (const PlannedMessage& planned : plan) {
    MessageHeader& h = base.header();
    h.clear();
    h.fromName = "From";
    h.toName = "To";
    h.subject = planned.subject;
    h.origAddress.zone = 2;
    h.origAddress.net = 5020;
    h.origAddress.node = 1;
    h.dateWritten.day = 1;
    h.dateWritten.year = 12;
    h.attributes = attr::kLocal;
    // An empty value writes no control line at all, so an entry can have a REPLY without a MSGID.
    if (!planned.msgId.empty()) h.controlLines.append(planned.msgIdPrefix + planned.msgId + "\n");
    if (!planned.reply.empty()) h.controlLines.append(planned.replyPrefix + planned.reply + "\n");
    h.bodyLines.append("Text\n");
    h.replyTo = 999;
    h.replies[0] = 998;
    h.replies[1] = 997;
    h.nextReplySlot = 2;
    ASSERT_TRUE(base.writeMessage(false)) << base.error();
    // The message is released after each write so the next loop can clear and refill the shared
    // header.
    base.releaseMessage();
  }
  ASSERT_EQ(base.messageCount(), plan.size());
}

// Reads the links of a message (mode 1).
const MessageHeader& readLinks(MessageBase& base, uint32_t index) {
  // EXPECT rather than ASSERT, because a function returning a reference cannot return early. The
  // returned header belongs to the base and is overwritten by the next read.
  EXPECT_TRUE(base.selectMessage(index));
  EXPECT_TRUE(base.readMessage(kReadHeader)) << base.error();
  base.releaseMessage();
  return base.header();
}

// The numbers of messages given by index (0 stays 0).
std::vector<uint32_t> numbersOf(MessageBase& base, const std::vector<uint32_t>& indices) {
  std::vector<uint32_t> numbers;
  // Index 0 means "no link" and is passed through as 0 instead of being looked up.
  for (uint32_t index : indices) numbers.push_back(index == 0 ? 0 : base.indexToNumber(index));
  return numbers;
}

// Keeps begin and end in one list and the advance positions in another, so a test can compare the
// whole call order and the progress count separately.
class RecordingProgress : public RelinkProgress {
 public:
  void begin(Text status, Text progress, uint32_t total) override {
    calls.push_back("begin " + std::to_string(static_cast<int>(status)) + " " +
                    std::to_string(static_cast<int>(progress)) + " " + std::to_string(total));
  }
  void advance(uint32_t position) override { positions.push_back(position); }
  void end() override { calls.push_back("end"); }
  std::vector<std::string> calls;
  std::vector<uint32_t> positions;
};

// Subject method: *.MSG and Hudson.
std::unique_ptr<MessageBase> openSubjectBase(const std::string& kind, const ScratchDirectory& dir) {
  std::unique_ptr<MessageBase> base;
  if (kind == "msg") {
    // The *.MSG base lives in its own subfolder of the scratch directory.
    base = std::make_unique<MsgBase>(dir / "msg", "lastread", 0);
  } else {
    // The Hudson base needs its files to exist before open, so an empty set is written first.
    testing::writeHudson(dir.path(), std::vector<testing::HudsonMessage>{});
    base = std::make_unique<HudsonBase>(1, dir.path(), "", 0);
    base->setAreaKind(kKindLocal);
  }
  EXPECT_TRUE(base->open()) << base->error();
  return base;
}

// Thread "Hello" holds 1, 2, 4 and 6. Thread "hello" holds only 3, and thread "Other" holds 5 and
// 7. Message 8 reduces to "Re: Hello", a thread of its own. In each thread every message's replyTo
// is the one before it in index order and its first reply is the one after. That gives 4 linked
// messages: 2, 4, 6 and 7.
TEST(RebuildReplyLinks, BySubjectChainsEachThreadInIndexOrder) {
  const std::vector<PlannedMessage> plan = {
      {"Hello", "", ""},          // 1
      {"Re: Hello", "", ""},      // 2
      {"hello", "", ""},          // 3: case matters
      {"Re^2: Hello", "", ""},    // 4
      {"Other", "", ""},          // 5
      {"RE:Hello", "", ""},       // 6
      {"Re: Other", "", ""},      // 7
      {"Re: Re: Hello", "", ""},  // 8: one prefix dropped, so its own thread
  };
  struct Want {
    uint32_t replyTo;  // indices
    uint32_t next;
  };
  const Want want[] = {{0, 2}, {1, 4}, {0, 0}, {2, 6}, {0, 7}, {4, 0}, {5, 0}, {0, 0}};
  for (const char* kind : {"msg", "hudson"}) {
    SCOPED_TRACE(kind);
    ScratchDirectory dir;
    std::unique_ptr<MessageBase> base = openSubjectBase(kind, dir);
    writeArea(*base, plan);
    RelinkSummary summary;
    ASSERT_TRUE(rebuildReplyLinks(*base, nullptr, &summary));
    EXPECT_EQ(summary.messages, 8u);
    EXPECT_EQ(summary.skipped, 0u);
    EXPECT_EQ(summary.linked, 4u);
    // The same table is checked for both kinds, each in its own scratch directory.
    for (uint32_t i = 1; i <= plan.size(); ++i) {
      SCOPED_TRACE(i);
      const MessageHeader& h = readLinks(*base, i);
      std::vector<uint32_t> expected = numbersOf(*base, {want[i - 1].replyTo, want[i - 1].next});
      EXPECT_EQ(h.replyTo, expected[0]);
      EXPECT_EQ(h.replies[0], expected[1]);
      EXPECT_EQ(h.subject, plan[i - 1].subject);  // subjects are never changed
    }
  }
}

// Message 4 links through REPLY alone, without a MSGID. Messages 5 and 6 get no parent, because an
// unknown MSGID and a message answering itself both leave replyTo at 0. Linked counts 2, 3 and 4
// plus the twelve answers of message 8.
TEST(RebuildReplyLinks, ByControlLinesInSquish) {
  std::vector<PlannedMessage> plan = {
      {"", "2:5020/1 00000001", ""},                                                 // 1
      {"", "2:5020/2 00000002", "2:5020/1 00000001"},                                // 2: answers 1
      {"", "2:5020/3 00000003", "2:5020/1 00000001", "\x01msgid:", "\x01Reply:  "},  // 3: answers 1
      {"", "", "2:5020/2 00000002"},                                                 // 4: answers 2
      {"", "2:5020/5 00000005", "2:5020/9 99999999"},  // 5: answers nothing here
      {"", "2:5020/6 00000006", "2:5020/6 00000006"},  // 6: answers itself
      {"", "", ""},                                    // 7
      {"", "2:5020/8 00000008", ""},                   // 8: twelve answers
  };
  for (int k = 0; k < 12; ++k) {
    // The twelve answers take indices 9 to 20, and all carry a REPLY to message 8.
    plan.push_back({"", "2:5020/10 " + std::to_string(100 + k), "2:5020/8 00000008"});
  }
  ScratchDirectory dir;
  SquishBase base(dir / "area", 0);
  ASSERT_TRUE(base.open());
  writeArea(base, plan);
  // Squish picks the control-line method without being told.
  EXPECT_EQ(base.relinkMethod(), RelinkMethod::ControlLines);
  RelinkSummary summary;
  ASSERT_TRUE(rebuildReplyLinks(base, nullptr, &summary));
  EXPECT_EQ(summary.linked, 3u + 12u);

  struct Want {
    uint32_t replyTo;
    std::vector<uint32_t> replies;
  };
  std::vector<Want> want = {
      {0, {2, 3}}, {1, {4}},
      {1, {}},     {2, {}},
      {0, {}},     {0, {}},
      {0, {}},     {0, {9, 10, 11, 12, 13, 14, 15, 16, 17}},  // the base keeps nine
  };
  for (int k = 0; k < 12; ++k) want.push_back({8, {}});
  for (uint32_t i = 1; i <= plan.size(); ++i) {
    SCOPED_TRACE(i);
    const MessageHeader& h = readLinks(base, i);
    EXPECT_EQ(h.replyTo, numbersOf(base, {want[i - 1].replyTo})[0]);
    std::vector<uint32_t> replies = numbersOf(base, want[i - 1].replies);
    // Padding with zeros checks that every slot the rebuild did not fill was cleared of the
    // planted 998 and 997.
    replies.resize(kReplySlots, 0);
    EXPECT_EQ(std::vector<uint32_t>(h.replies.begin(), h.replies.end()), replies);
  }
}

// Every file of the directory with its bytes.
std::map<std::string, std::string> filesIn(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file())
      files[entry.path().string()] = ScratchDirectory::read(entry.path());
  }
  return files;
}

// The subject method and the control-line method agree on this plan: 2 and 4 belong to message 1's
// thread and also answer it by REPLY. So every base kind links 2 messages. A second rebuild must
// leave every file byte for byte as the first left it.
TEST(RebuildReplyLinks, ASecondRebuildWritesNothing) {
  const std::vector<PlannedMessage> plan = {
      {"Hello", "1:1/1 a1", ""},
      {"Re: Hello", "1:1/1 a2", "1:1/1 a1"},
      {"Other", "1:1/1 a3", ""},
      {"Re: Hello", "1:1/1 a4", "1:1/1 a1"},
  };
  // JAM and Squish are built here as echomail areas; *.MSG and Hudson come from openSubjectBase.
  for (const std::string kind : {"msg", "hudson", "jam", "squish"}) {
    SCOPED_TRACE(kind);
    ScratchDirectory dir;
    std::unique_ptr<MessageBase> base;
    if (kind == "jam") {
      base = std::make_unique<JamBase>(dir / "area", 0);
    } else if (kind == "squish") {
      base = std::make_unique<SquishBase>(dir / "area", 0);
    }
    if (base != nullptr) {
      base->setAreaKind(kKindEchomail);
      ASSERT_TRUE(base->open());
    } else {
      base = openSubjectBase(kind, dir);
    }
    writeArea(*base, plan);
    RelinkSummary first;
    ASSERT_TRUE(rebuildReplyLinks(*base, nullptr, &first));
    EXPECT_EQ(first.linked, 2u);
    const std::map<std::string, std::string> before = filesIn(dir.path());
    RelinkSummary second;
    ASSERT_TRUE(rebuildReplyLinks(*base, nullptr, &second));
    EXPECT_EQ(second.linked, first.linked);
    EXPECT_EQ(second.skipped, 0u);
    EXPECT_TRUE(filesIn(dir.path()) == before);
  }
}

// A header read gives JAM's first-reply and next-sibling links through the reply slots. Message
// 1's answers 2 and 3 become first reply 2, with 3 as 2's sibling. Message 10's answers 8 and 11
// become first reply 8, with 11 as 8's sibling. The 65 answers of message 12 sit at indices 13 to
// 77, each pointing at the next. Linked is 2, 3, 4, 8, 9, 11 and the 65.
TEST(RebuildReplyLinks, ByHeaderCrcsInJam) {
  std::vector<PlannedMessage> plan = {
      {"", "1:1/1 a1", ""},          // 1
      {"", "1:1/1 a2", "1:1/1 a1"},  // 2: answers 1, and is answered by 4
      {"", "1:1/1 a3", "1:1/1 a1"},  // 3: answers 1
      {"", "1:1/1 a4", "1:1/1 a2"},  // 4: answers 2
      {"", "1:1/1 a5", "1:1/1 zz"},  // 5: answers nothing here
      {"", "1:1/1 a6", "1:1/1 a6"},  // 6: answers itself
      {"", "", ""},                  // 7
      {"", "1:1/1 b1", "1:1/1 b3"},  // 8: answers 10, answered by 9
      {"", "1:1/1 b2", "1:1/1 b1"},  // 9: answers 8
      {"", "1:1/1 b3", ""},          // 10: answered by 8 and 11
      {"", "", "1:1/1 b3"},          // 11: answers 10
      {"", "1:1/1 c0", ""},          // 12: 65 answers
  };
  for (int k = 0; k < 65; ++k) plan.push_back({"", "1:1/1 d" + std::to_string(k), "1:1/1 c0"});
  ScratchDirectory dir;
  JamBase base(dir / "area", 0);
  base.setAreaKind(kKindEchomail);
  ASSERT_TRUE(base.open()) << base.error();
  writeArea(base, plan);
  RelinkSummary summary;
  ASSERT_TRUE(rebuildReplyLinks(base, nullptr, &summary));
  EXPECT_EQ(summary.linked, 3u + 3u + 65u);

  struct Want {
    uint32_t replyTo;
    uint32_t firstReply;
    uint32_t nextReply;
  };
  std::vector<Want> want = {
      {0, 2, 0}, {1, 4, 3},  // 2 keeps its sibling link beside its first reply
      {1, 0, 0}, {2, 0, 0},   {0, 0, 0},  {0, 0, 0},
      {0, 0, 0}, {10, 9, 11},  // 8 got its first reply before its sibling link
      {8, 0, 0}, {0, 8, 0},   {10, 0, 0}, {0, 13, 0},
  };
  // Answer k sits at index 13+k, and its sibling is the next answer, 14+k; the last one has none.
  for (int k = 0; k < 65; ++k) want.push_back({12, 0, k < 64 ? 14u + k : 0u});
  for (uint32_t i = 1; i <= plan.size(); ++i) {
    SCOPED_TRACE(i);
    const MessageHeader& h = readLinks(base, i);
    // When nextReplySlot is 1, the one stored link is the sibling and there is no first reply.
    // When it is 0 there is no sibling. Otherwise the sibling sits at slot nextReplySlot-1 and the
    // first reply at slot 0. Message 2, for example, has replies[0]=4 and replies[1]=3 with
    // nextReplySlot 2.
    uint32_t first = h.nextReplySlot == 1 ? 0 : h.replies[0];
    uint32_t next = h.nextReplySlot != 0 ? h.replies[h.nextReplySlot - 1] : 0;
    std::vector<uint32_t> expected =
        numbersOf(base, {want[i - 1].replyTo, want[i - 1].firstReply, want[i - 1].nextReply});
    EXPECT_EQ(h.replyTo, expected[0]);
    EXPECT_EQ(first, expected[1]);
    EXPECT_EQ(next, expected[2]);
  }
  // Reading the links of the much-answered message walks its chain in order.
  ASSERT_TRUE(base.selectMessage(12));
  // With kReadLinks the reply slots hold message 12's answers in chain order, 13, 14 and on. The
  // walk stops at the first zero or at kReplySlots and must reach at least 60.
  ASSERT_TRUE(base.readMessage(kReadHeader | kReadLinks));
  uint32_t walked = 0;
  while (walked < kReplySlots && base.header().replies[walked] != 0) {
    EXPECT_EQ(base.header().replies[walked], base.indexToNumber(13 + walked));
    ++walked;
  }
  EXPECT_GE(walked, 60u);
}

// The area is empty on the first call, so begin gets a total of 0 and advance is never called.
// With three messages the total is 6 and positions run 1 to 6, twice the message count, for each
// of the three methods.
TEST(RebuildReplyLinks, ReportsProgressOverTwoPasses) {
  ScratchDirectory dir;
  SquishBase base(dir / "area", 0);
  ASSERT_TRUE(base.open());
  RecordingProgress empty;
  rebuildReplyLinks(base, RelinkMethod::ControlLines, &empty);
  EXPECT_EQ(empty.calls, (std::vector<std::string>{"begin 83 372 0", "end"}));
  EXPECT_TRUE(empty.positions.empty());

  // Message 2 answers message 1; message 3 has neither line.
  writeArea(base, {{"", "1:1/1 1", ""}, {"", "", "1:1/1 1"}, {"", "", ""}});
  for (RelinkMethod method :
       {RelinkMethod::Subject, RelinkMethod::HeaderCrcs, RelinkMethod::ControlLines}) {
    RecordingProgress progress;
    rebuildReplyLinks(base, method, &progress);
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"begin 83 372 6", "end"}));
    EXPECT_EQ(progress.positions, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  }
}

// Messages 2 and 3 both answer message 1. Reading every message back with its own sender and
// subject shows that no header was written into another message's frame.
TEST(RebuildReplyLinks, RepeatedUmsgidsKeepEveryMessageInItsOwnFrame) {
  // Messages 1 and 2 carry the same UMSGID (a damaged or badly joined area):
  // each one's links are written into its own frame, never into the other's.
  testing::FixtureMessage parent;
  parent.from = "Ann";
  parent.subject = "Hello";
  parent.control = "\x01MSGID: 1:1/1 1";
  parent.umsgid = 1;
  testing::FixtureMessage twin;
  twin.from = "Bob";
  twin.subject = "Other";
  twin.control = "\x01REPLY: 1:1/1 1";
  twin.umsgid = 1;
  testing::FixtureMessage answer;
  answer.from = "Cid";
  answer.subject = "Re: Hello";
  answer.control = "\x01REPLY: 1:1/1 1";
  testing::SquishAreaBuilder::Built built =
      testing::SquishAreaBuilder().add(parent).add(twin).add(answer).build();
  ScratchDirectory dir;
  dir.write("area.sqd", built.sqd);
  dir.write("area.sqi", built.sqi);
  SquishBase base(dir / "area", 0);
  ASSERT_TRUE(base.open());
  RelinkSummary summary;
  ASSERT_TRUE(rebuildReplyLinks(base, nullptr, &summary));
  EXPECT_EQ(summary.skipped, 0u);
  const char* names[] = {"Ann", "Bob", "Cid"};
  const char* subjects[] = {"Hello", "Other", "Re: Hello"};
  for (uint32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const MessageHeader& h = readLinks(base, i);
    EXPECT_EQ(h.fromName, names[i - 1]);
    EXPECT_EQ(h.subject, subjects[i - 1]);
  }
  EXPECT_EQ(readLinks(base, 3).replyTo, 1u);
}

// Message 2 cannot be read, so it is counted as skipped and the rebuild goes on. Message 3 still
// links to message 1 in both directions, which makes the one linked message.
TEST(RebuildReplyLinks, UnreadableMessagesAreSkipped) {
  testing::FixtureMessage parent;
  parent.control = "\x01MSGID: 1:1/1 1";
  testing::FixtureMessage broken;
  testing::FixtureMessage answer;
  answer.control = "\x01REPLY: 1:1/1 1";
  testing::SquishAreaBuilder::Built built =
      testing::SquishAreaBuilder().add(parent).add(broken).addFree(10).add(answer).build();
  testing::putLe(built.sqi, 12, built.freeOffsets[0], 4);  // message 2 points at a free frame
  ScratchDirectory dir;
  dir.write("area.sqd", built.sqd);
  dir.write("area.sqi", built.sqi);
  SquishBase base(dir / "area", 0);
  ASSERT_TRUE(base.open());
  RelinkSummary summary;
  ASSERT_TRUE(rebuildReplyLinks(base, nullptr, &summary));
  EXPECT_EQ(summary.skipped, 1u);
  EXPECT_EQ(summary.linked, 1u);
  EXPECT_EQ(readLinks(base, 3).replyTo, 1u);
  EXPECT_EQ(readLinks(base, 1).replies[0], 3u);
}

}  // namespace
}  // namespace vt
