// Copying, moving and deleting messages between bases of every format: the
// copy is read through the base interface and, for JAM and *.MSG targets,
// from the files by the independent readers of the test support.
#include "areas/message_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "areas/message_reading.h"
#include "areas/reply_link_rebuild.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "fido/attributes.h"
#include "msgbase/jam_format.h"
#include "platform/directory.h"
#include "tests/support/area_fixture.h"
#include "tests/support/jam_fixture.h"
#include "tests/support/msg_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// Format name for trace output and failure messages.
const char* typeName(uint8_t type) {
  return baseTypeName(type);
}

// An area of the given format in the scratch folder, its base open.
struct TestArea {
  // The record is declared first, so it is destroyed after the base made from it.
  std::unique_ptr<AreaRecord> record;
  std::unique_ptr<MessageBase> base;
};

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Global settings point at this test's scratch folder and are reset in TearDown, so no test
    // leaves its folder behind in them.
    resetSettings(folder.path(), 80);
    settings().jamLogDirectory = folder.path();
  }
  void TearDown() override { resetSettings("", 80); }

  // Base paths are named after the tag, so two areas of one format differ;
  // Hudson areas get a board of their own each.
  TestArea makeArea(const std::string& tag, uint8_t type) {
    // The counter rises for every area made, not only Hudson ones, so board numbers can skip.
    const int board = ++boards_;
    std::string path;
    switch (type) {
      case kBaseMsg:
        path = folder / tag;
        std::filesystem::create_directories(path);
        break;
      case kBaseHudson:
        path = folder / "hudson";
        // All Hudson areas share one base folder, which is created empty only for the first of
        // them.
        if (!std::filesystem::exists(path + "/msginfo.bbs")) testing::makeEmptyHudson(path);
        break;
      default:
        std::filesystem::create_directories(folder / "bases");
        path = folder / ("bases/" + tag);
        break;
    }
    TestArea area;
    area.record = testing::makeAreaRecord(tag, type, kKindEchomail, path, board);
    // Each area uses the fixture's default profile unless a test swaps it.
    area.record->profile = &profile;
    area.base = createMessageBase(*area.record, settings());
    // EXPECT is used because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(area.base != nullptr);
    EXPECT_TRUE(area.base->open()) << typeName(type) << " " << area.base->error();
    return area;
  }

  // A message with control lines, two text lines and stale reply links.
  static void post(MessageBase& base, const std::string& subject, AttributeSet attributes) {
    MessageHeader& h = base.header();
    // The base's header is cleared first so nothing from an earlier message is written with this
    // one.
    h.clear();
    h.fromName = "Joe Sender";
    h.toName = "Mary Reader";
    h.subject = subject;
    h.origAddress = FidoAddress{2, 5020, 1, 0, ""};
    h.destAddress = FidoAddress{2, 5020, 2, 0, ""};
    h.dateWritten.day = 3;
    h.dateWritten.month = 4;
    h.dateWritten.year = 99;
    h.attributes = attributes;
    // Control lines start with the 0x01 byte; the MSGID value is what checkCopy looks for in
    // copies.
    h.controlLines.append("\x01MSGID: 2:5020/1 12345678\n");
    h.controlLines.append("\x01PID: Test 1\n");
    h.bodyLines.append("Hello there\n");
    h.bodyLines.append("Second line\n");
    // Reply links to 7, 8 and 9 that the copy has to drop, since checkCopy expects them all zero.
    h.replyTo = 7;
    h.replies[0] = 8;
    h.replies[1] = 9;
    h.nextReplySlot = 2;
    // An ASSERT failure here ends only this helper, not the calling test.
    ASSERT_TRUE(base.writeMessage(false)) << base.error();
    base.releaseMessage();
  }

  static std::string text(const MessageHeader& h) {
    std::string all;
    for (const TextLine* line = h.bodyLines.first(); line != nullptr; line = line->next)
      all += line->text;
    return all;
  }

  // The only message file of a *.MSG folder.
  static std::string onlyMsgFile(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      if (entry.path().extension() == ".msg") names.push_back(entry.path().string());
    }
    // Exactly one .msg file is expected; when there is none, the empty-name return keeps front()
    // from being called on an empty list.
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? std::string() : names.front();
  }

  // The copy as the target base and the file readers see it.
  void checkCopy(TestArea& target) {
    // The copy must be the target's only message and read back at index 1.
    ASSERT_EQ(target.base->messageCount(), 1u);
    ASSERT_TRUE(readWholeMessage(*target.base, 1)) << target.base->error();
    const MessageHeader& h = target.base->header();
    EXPECT_EQ(h.fromName, "Joe Sender");
    EXPECT_EQ(h.toName, "Mary Reader");
    EXPECT_EQ(h.subject, "Copied");
    // msgId holds the MSGID control line's value without its prefix.
    EXPECT_EQ(h.msgId, "2:5020/1 12345678");
    EXPECT_NE(text(h).find("Hello there\nSecond line\n"), std::string::npos) << text(h);
    // The source's links to 7, 8 and 9 are gone from the copy.
    EXPECT_EQ(h.replyTo, 0u);
    for (uint32_t reply : h.replies) EXPECT_EQ(reply, 0u);
    // Private and local survive the copy; the lock mark does not.
    EXPECT_NE(h.attributes & attr::kPrivate, 0u);
    EXPECT_NE(h.attributes & attr::kLocal, 0u);
    EXPECT_EQ(h.attributes & attr::kLocked, 0u);
    // Clearing the header keeps this copy's data out of the base's next read or write.
    target.base->header().clear();

    // JAM targets are also decoded straight from the files by the fixture reader, which lists any
    // structural problems. There line ends are carriage returns.
    if (target.record->baseType() == kBaseJam) {
      testing::JamDecoded jam = testing::decodeJam(target.record->path);
      EXPECT_TRUE(jam.problems.empty()) << jam.problemText();
      ASSERT_EQ(jam.messages.size(), 1u);
      const testing::JamDecodedMessage& m = jam.messages[0];
      EXPECT_EQ(m.field(jam::field::kMsgId), "2:5020/1 12345678");
      EXPECT_EQ(m.replyTo, 0u);
      EXPECT_EQ(m.firstReply, 0u);
      EXPECT_EQ(m.nextReply, 0u);
      EXPECT_NE(m.text.find("Hello there\rSecond line\r"), std::string::npos);
    }
    if (target.record->baseType() == kBaseMsg) {
      // The file is checked raw at fixed header offsets; it must be longer than 190 bytes so that
      // every offset checked lies inside it.
      std::string bytes = ScratchDirectory::read(onlyMsgFile(target.record->path));
      ASSERT_GT(bytes.size(), 190u);
      EXPECT_EQ(bytes.substr(72, 7), std::string("Copied\0", 7));
      EXPECT_EQ(testing::wordAt(bytes, 184), 0) << "reply-to";
      EXPECT_EQ(testing::wordAt(bytes, 188), 0) << "next reply";
      EXPECT_EQ(testing::wordAt(bytes, 186), 0x0101) << "private and local only";
      EXPECT_NE(bytes.find("\x01MSGID: 2:5020/1 12345678\r"), std::string::npos);
      // A copied .msg must not be left read-only, which would mark a message held by another
      // editor.
      EXPECT_FALSE(platform::isReadOnly(onlyMsgFile(target.record->path)));
    }
  }

  ScratchDirectory folder;
  SettingsProfile profile;
  int boards_ = 0;
};

struct Pair {
  uint8_t from;
  uint8_t to;
};

// Four formats give 4 × 3 = 12 ordered pairs once same-format pairs are left out.
std::vector<Pair> everyPair() {
  std::vector<Pair> pairs;
  for (uint8_t from : {kBaseMsg, kBaseHudson, kBaseJam, kBaseSquish}) {
    for (uint8_t to : {kBaseMsg, kBaseHudson, kBaseJam, kBaseSquish}) {
      if (from != to) pairs.push_back({from, to});
    }
  }
  return pairs;
}

TEST_F(TransferTest, CopyGoesFromEveryFormatToEveryOtherWithoutReplyLinks) {
  const std::vector<Pair> pairs = everyPair();
  ASSERT_EQ(pairs.size(), 12u);
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(std::string(typeName(pair.from)) + " to " + typeName(pair.to));
    // Tags carry the pair's type numbers so each pair gets fresh folders; Hudson areas share the
    // one base but get new boards.
    const std::string suffix = std::to_string(pair.from) + std::to_string(pair.to);
    TestArea source = makeArea("SRC" + suffix, pair.from);
    TestArea target = makeArea("DST" + suffix, pair.to);
    post(*source.base, "Copied", attr::kPrivate | attr::kLocal);
    TransferFailure failure;
    uint32_t at = 0;
    // at receives the copy's index in the target, 1 for the first message there.
    ASSERT_TRUE(copyMessage(*source.base, 1, *target.base, failure, &at)) << failure.code;
    EXPECT_EQ(at, 1u);
    checkCopy(target);
    EXPECT_EQ(source.base->messageCount(), 1u) << "a copy leaves the source";
    source.base->close();
    target.base->close();
  }
}

TEST_F(TransferTest, MoveGoesFromEveryFormatToEveryOtherAndDeletesTheSource) {
  for (const Pair& pair : everyPair()) {
    SCOPED_TRACE(std::string(typeName(pair.from)) + " to " + typeName(pair.to));
    const std::string suffix = std::to_string(pair.from) + std::to_string(pair.to);
    TestArea source = makeArea("SRC" + suffix, pair.from);
    TestArea target = makeArea("DST" + suffix, pair.to);
    // Two messages, so the move of number 2 can be shown to leave number 1 in place.
    post(*source.base, "Kept", attr::kLocal);
    post(*source.base, "Copied", attr::kPrivate | attr::kLocal);
    TransferFailure failure;
    ASSERT_TRUE(moveMessage(*source.base, 2, *target.base, failure)) << failure.code;
    checkCopy(target);
    // After the move the source holds only "Kept", now at index 1.
    ASSERT_EQ(source.base->messageCount(), 1u);
    ASSERT_TRUE(readWholeMessage(*source.base, 1));
    EXPECT_EQ(source.base->header().subject, "Kept");
    source.base->close();
    target.base->close();
  }
}

TEST_F(TransferTest, AMoveIntoAFullTargetLosesNothing) {
  for (uint8_t from : {kBaseMsg, kBaseHudson, kBaseJam, kBaseSquish}) {
    SCOPED_TRACE(typeName(from));
    const std::string suffix = std::to_string(from);
    TestArea source = makeArea("SRC" + suffix, from);
    post(*source.base, "Copied", attr::kLocal);
    // *.MSG numbers have reached their limit in the target.
    folder.write("FULL" + suffix + "/4294967295.msg", testing::RawMsg{}.bytes());
    TestArea target = makeArea("FULL" + suffix, kBaseMsg);
    ASSERT_EQ(target.base->messageCount(), 1u);
    TransferFailure failure;
    // The move fails in the target with kErrorFull, and the source keeps its message: a failed
    // copy deletes nothing.
    EXPECT_FALSE(moveMessage(*source.base, 1, *target.base, failure));
    EXPECT_TRUE(failure.inTarget);
    EXPECT_EQ(failure.code, kErrorFull);
    EXPECT_EQ(target.base->messageCount(), 1u);
    ASSERT_EQ(source.base->messageCount(), 1u);
    ASSERT_TRUE(readWholeMessage(*source.base, 1));
    EXPECT_EQ(source.base->header().subject, "Copied");
    source.base->close();
    target.base->close();
  }
}

TEST_F(TransferTest, TheAreaLineGoesFirstWhenTheTargetsProfileAsksForIt) {
  for (uint8_t to : {kBaseMsg, kBaseHudson, kBaseJam, kBaseSquish}) {
    SCOPED_TRACE(typeName(to));
    const std::string suffix = std::to_string(to);
    // The source is JAM when the target is *.MSG and *.MSG otherwise, so the two formats always
    // differ.
    TestArea source = makeArea("SOURCE.AREA" + suffix, to == kBaseMsg ? kBaseJam : kBaseMsg);
    TestArea target = makeArea("TARGET" + suffix, to);
    SettingsProfile withAreaLine;
    withAreaLine.writeAreaLine = true;
    // The profile is swapped after the base was created and the copy still follows it, so the
    // target's profile is read at copy time.
    target.record->profile = &withAreaLine;
    post(*source.base, "Copied", attr::kLocal);
    TransferFailure failure;
    ASSERT_TRUE(copyMessage(*source.base, 1, *target.base, failure));
    ASSERT_TRUE(readWholeMessage(*target.base, 1));
    const MessageHeader& h = target.base->header();
    ASSERT_NE(h.bodyLines.first(), nullptr);
    // The AREA line becomes the first body line: the 0x01 prefix, "AREA:", the source's tag and a
    // line end.
    EXPECT_EQ(h.bodyLines.first()->text,
              "\x01"
              "AREA:SOURCE.AREA" +
                  suffix + "\n");
    EXPECT_EQ(h.msgId, "2:5020/1 12345678") << "the other control lines stay";
    target.base->header().clear();
    // Without the switch no line is added.
    target.record->profile = &profile;
    ASSERT_TRUE(copyMessage(*source.base, 1, *target.base, failure));
    // The second copy sits at index 2 in the target.
    ASSERT_TRUE(readWholeMessage(*target.base, 2));
    EXPECT_EQ(text(target.base->header()).find("AREA:"), std::string::npos);
    source.base->close();
    target.base->close();
  }
}

TEST_F(TransferTest, NoLockMarkEndsUpInTheSourceOrTheCopy) {
  for (uint8_t from : {kBaseMsg, kBaseHudson, kBaseJam, kBaseSquish}) {
    SCOPED_TRACE(typeName(from));
    const std::string suffix = std::to_string(from);
    TestArea source = makeArea("LOCKED" + suffix, from);
    // The target is JAM so that checkCopy also decodes the copy's files.
    TestArea target = makeArea("COPY" + suffix, kBaseJam);
    post(*source.base, "Copied", attr::kPrivate | attr::kLocal);
    // The message is being edited: its lock marks are on it while it is
    // copied.
    ASSERT_TRUE(source.base->selectMessage(1));
    // The lock is still on when copyMessage reads the message; the check after the copy shows that
    // this read took it off.
    ASSERT_TRUE(source.base->lockMessage());
    source.base->releaseMessage();
    TransferFailure failure;
    ASSERT_TRUE(copyMessage(*source.base, 1, *target.base, failure));
    checkCopy(target);
    ASSERT_TRUE(readWholeMessage(*target.base, 1));
    const AttributeSet copied = target.base->header().attributes;
    // Beyond checkCopy's test of the lock bit, the copy carries neither sent nor received.
    EXPECT_EQ(copied & (attr::kSent | attr::kReceived), 0u);
    target.base->header().clear();
    EXPECT_EQ(source.base->lockedMessage(), 0u) << "reading it took the lock off";
    ASSERT_TRUE(readWholeMessage(*source.base, 1));
    const AttributeSet kept = source.base->header().attributes;
    // The source keeps kLocal, and no lock, sent or received bit is left on it.
    EXPECT_EQ(kept & (attr::kLocked | attr::kSent | attr::kReceived), 0u);
    EXPECT_NE(kept & attr::kLocal, 0u);
    source.base->close();
    target.base->close();
  }
}

TEST_F(TransferTest, AMsgFileLockedByAnotherEditorIsCopiedWithoutItsMarkAndNotMovedAway) {
  TestArea source = makeArea("EDITED", kBaseMsg);
  TestArea target = makeArea("SQUISH", kBaseSquish);
  post(*source.base, "Copied", attr::kPrivate | attr::kLocal);
  const std::string file = onlyMsgFile(source.record->path);
  // A read-only .msg file marks a message another editor holds.
  ASSERT_TRUE(platform::setReadOnly(file, true));
  TransferFailure failure;
  ASSERT_TRUE(copyMessage(*source.base, 1, *target.base, failure));
  ASSERT_TRUE(readWholeMessage(*target.base, 1));
  // The copy does not carry the lock mark of the read-only source.
  EXPECT_EQ(target.base->header().attributes & attr::kLocked, 0u);
  target.base->header().clear();
  // The move writes a second copy but cannot delete a message being edited.
  EXPECT_FALSE(moveMessage(*source.base, 1, *target.base, failure));
  // inTarget false puts the failure in deleting from the source, after the second copy was already
  // written; that is why the target now holds two messages.
  EXPECT_FALSE(failure.inTarget);
  EXPECT_EQ(source.base->messageCount(), 1u);
  EXPECT_EQ(target.base->messageCount(), 2u);
  EXPECT_TRUE(platform::isReadOnly(file));
  platform::setReadOnly(file, false);
}

// Three messages of one subject chain 1 -> 2 -> 3; later a fourth answers the
// first and is linked behind the third, as a composed reply would be.
TEST_F(TransferTest, DeletingClosesTheReplyChainInMsgAndHudsonBases) {
  for (uint8_t type : {kBaseMsg, kBaseHudson}) {
    SCOPED_TRACE(typeName(type));
    TestArea area = makeArea("CHAIN" + std::to_string(type), type);
    MessageBase& base = *area.base;
    // rebuildReplyLinks links the three "Hello" messages 1 -> 2 -> 3 and leaves "Other" out of the
    // chain. links answers a message's reply-to and first reply.
    for (int i = 0; i < 3; ++i) post(base, "Hello", attr::kLocal);
    post(base, "Other", attr::kLocal);
    rebuildReplyLinks(base);
    // Links hold message numbers, not indices, so indices are converted before any comparison.
    auto number = [&](uint32_t index) { return base.indexToNumber(index); };
    auto links = [&](uint32_t of) {
      EXPECT_TRUE(base.selectMessage(base.numberToIndex(of)));
      EXPECT_TRUE(base.readMessage(kReadHeader));
      std::pair<uint32_t, uint32_t> both{base.header().replyTo, base.header().replies[0]};
      base.releaseMessage();
      return both;
    };
    const uint32_t first = number(1), second = number(2), third = number(3), fourth = number(4);
    // Before the delete, the second points back to the first and on to the third.
    ASSERT_EQ(links(second), std::make_pair(first, third));

    TransferFailure failure;
    // Deleting index 2 joins its neighbours: the first now leads to the third, and the third
    // points back to the first.
    ASSERT_TRUE(deleteMessageClosingChain(base, 2, failure)) << failure.code;
    EXPECT_EQ(base.messageCount(), 3u);
    EXPECT_EQ(links(first), std::make_pair(0u, third));
    EXPECT_EQ(links(third), std::make_pair(first, 0u));

    // A reply of the first linked behind the third: deleting it changes the
    // third's link and leaves the first's.
    ASSERT_TRUE(base.selectMessage(base.numberToIndex(third)));
    ASSERT_TRUE(base.readMessage(kReadHeader));
    // The third's first reply is set to the fourth by hand, while the fourth's reply-to names the
    // first.
    base.header().replies[0] = fourth;
    ASSERT_TRUE(base.rewriteHeader());
    base.releaseMessage();
    ASSERT_TRUE(base.selectMessage(base.numberToIndex(fourth)));
    ASSERT_TRUE(base.readMessage(kReadHeader));
    base.header().replyTo = first;
    ASSERT_TRUE(base.rewriteHeader());
    base.releaseMessage();
    ASSERT_TRUE(deleteMessageClosingChain(base, base.numberToIndex(fourth), failure));
    // Deleting the fourth clears the third's forward link and leaves the first's link to the third
    // as it was.
    EXPECT_EQ(links(first), std::make_pair(0u, third));
    EXPECT_EQ(links(third), std::make_pair(first, 0u));
    base.close();
  }
}

TEST_F(TransferTest, DeletingAMessageOutOfRangeFailsWithoutChange) {
  TestArea area = makeArea("RANGE", kBaseMsg);
  post(*area.base, "One", attr::kLocal);
  TransferFailure failure;
  // Index 2 in a one-message base is out of range: kErrorRange is reported and the count stays 1.
  EXPECT_FALSE(deleteMessageClosingChain(*area.base, 2, failure));
  EXPECT_EQ(failure.code, kErrorRange);
  EXPECT_EQ(area.base->messageCount(), 1u);
}

}  // namespace
}  // namespace vt
