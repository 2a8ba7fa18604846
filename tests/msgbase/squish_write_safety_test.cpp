// Writes into damaged or crowded Squish areas: a new frame never lands on a
// stored message, a change reaches the message at the index it was asked for
// even where UMSGIDs repeat or stand out of order, every listed number can be
// found, and a full area refuses a post with nothing written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "msgbase/squish_base.h"
#include "tests/msgbase/squish_test_area.h"

namespace vt {
namespace {

using testing::FixtureMessage;
using testing::putLe;
using testing::SquishAreaBuilder;
using testing::SquishTestArea;

// Equality is the defaulted member-wise one, so two Stored values match only when number, sender,
// subject and joined text all agree.
struct Stored {
  uint32_t number = 0;
  std::string from, subject, text;
  bool operator==(const Stored&) const = default;
};

// Every message of the area as a fresh object reads it; unreadable ones stay
// empty.
std::vector<Stored> readAll(const SquishTestArea& area) {
  auto base = area.base();
  std::vector<Stored> out;
  // An area that does not open yields an empty vector, which then fails the size assertions of
  // every test below.
  if (!base->open()) return out;
  // Indexes run from 1 to messageCount, so out[0] is the message at index 1.
  for (uint32_t i = 1; i <= base->messageCount(); ++i) {
    Stored stored;
    if (base->selectMessage(i) && base->readMessage(kReadText)) {
      const MessageHeader& h = base->header();
      stored = {h.number, h.fromName, h.subject, testing::joinLines(h.bodyLines)};
    }
    // A message that cannot be selected or read is still pushed as a default Stored, so every
    // later message keeps its own position in the vector.
    out.push_back(stored);
  }
  return out;
}

FixtureMessage message(const std::string& from, const std::string& text, uint32_t umsgid = 0) {
  FixtureMessage m;
  m.from = from;
  m.subject = "About " + from;
  // The builder gets the text with a trailing carriage return; readAll compares only what
  // joinLines makes of the body that is read back.
  m.text = text + "\r";
  m.umsgid = umsgid;
  return m;
}

void newMessage(SquishBase& base, const std::string& subject) {
  MessageHeader& h = base.header();
  // clear() comes first so that nothing of a message read earlier, such as its number or body,
  // carries into the new one.
  h.clear();
  h.fromName = "Poster";
  h.toName = "All";
  h.subject = subject;
  testing::setLines(h.bodyLines, "The new text of " + subject + "\n");
}

TEST(SquishWriteSafety, EndOfFileFieldInsideTheLastFrameIsNotWrittenOver) {
  SquishAreaBuilder::Built built = SquishAreaBuilder()
                                       .add(message("Ann", "First"))
                                       .add(message("Bob", std::string(400, 'b')))
                                       .build();
  // Writes, at offset 120 of the data file, a value 100 bytes into Bob's frame, the one holding
  // 400 bytes of text; a post that trusted that value would overwrite Bob.
  putLe(built.sqd, 120, built.messageOffsets[1] + 100, 4);
  SquishTestArea area;
  area.write(built);
  std::vector<Stored> before = readAll(area);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(before[1].from, "Bob");

  auto base = area.base();
  ASSERT_TRUE(base->open());
  newMessage(*base, "Posted");
  ASSERT_TRUE(base->writeMessage(false)) << base->error();
  base->close();

  std::vector<Stored> after = readAll(area);
  ASSERT_EQ(after.size(), 3u);
  // Both stored messages must be exactly what they were before the post, not merely still
  // countable.
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2].subject, "Posted");
  EXPECT_EQ(area.decode().problem, "");
}

TEST(SquishWriteSafety, ChangesReachTheMessageAtTheIndexWhereUmsgidsRepeat) {
  struct Case {
    const char* name;
    std::function<bool(SquishBase&)> change;
    bool removes;
  } cases[] = {
      {"header rewrite",
       [](SquishBase& b) {
         b.header().subject = "Changed";
         return b.rewriteHeader();
       },
       false},
      {"replacement",
       [](SquishBase& b) {
         b.header().subject = "Changed";
         return b.writeMessage(true);
       },
       false},
      {"lock and unlock", [](SquishBase& b) { return b.lockMessage() && b.unlockMessage(); },
       false},
      {"delete", [](SquishBase& b) { return b.deleteMessage(); }, true},
  };
  for (const Case& c : cases) {
    // Each case builds its own area, so a failed or destructive change leaves nothing behind for
    // the next one.
    SCOPED_TRACE(c.name);
    // Messages 1 and 2 carry UMSGID 1.
    SquishAreaBuilder::Built built = SquishAreaBuilder()
                                         .add(message("Ann", "First", 1))
                                         .add(message("Bob", "Second", 1))
                                         .add(message("Cid", "Third", 2))
                                         .build();
    SquishTestArea area;
    area.write(built);
    std::vector<Stored> before = readAll(area);
    ASSERT_EQ(before.size(), 3u);

    auto base = area.base();
    ASSERT_TRUE(base->open());
    // Bob is chosen by index 2; a change that looked him up by UMSGID 1 could land on Ann instead,
    // whom after[0] checks.
    ASSERT_TRUE(base->selectMessage(2));
    ASSERT_TRUE(base->readMessage(kReadText));
    ASSERT_EQ(base->header().fromName, "Bob");
    ASSERT_TRUE(c.change(*base)) << base->error();
    base->close();

    std::vector<Stored> after = readAll(area);
    // Deleting Bob leaves Ann and Cid, so after.back() is Cid in both outcomes.
    ASSERT_EQ(after.size(), c.removes ? 2u : 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after.back(), before[2]);
    if (!c.removes) {
      EXPECT_EQ(after[1].from, "Bob");
      // The body must come through a header rewrite, a replacement and a lock round trip
      // unchanged.
      EXPECT_EQ(after[1].text, before[1].text);
    }
  }
}

TEST(SquishWriteSafety, EveryListedNumberIsFoundInAnIndexOutOfOrder) {
  // The second record's UMSGID stands above the third's.
  SquishAreaBuilder::Built built = SquishAreaBuilder()
                                       .add(message("Ann", "First", 1))
                                       .add(message("Bob", "Second", 9))
                                       .add(message("Cid", "Third", 3))
                                       .add(message("Dan", "Fourth", 4))
                                       .build();
  SquishTestArea area;
  area.write(built);
  auto base = area.base();
  ASSERT_TRUE(base->open());
  for (uint32_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    // Each index maps to its number and back to itself, even though the numbers 1, 9, 3, 4 do not
    // ascend.
    EXPECT_EQ(base->numberToIndex(base->indexToNumber(i)), i);
  }
  // No record carries 5, so the lookup answers 0.
  EXPECT_EQ(base->numberToIndex(5), 0u);
  ASSERT_TRUE(base->setLastRead(2));
  EXPECT_EQ(base->lastRead(), 2u);
  ASSERT_TRUE(base->setLastRead(3));
  EXPECT_EQ(base->lastRead(), 3u);

  // A new message gets a UMSGID above every one in the area, and deleting by
  // number removes that message.
  newMessage(*base, "Posted");
  ASSERT_TRUE(base->writeMessage(false)) << base->error();
  // The highest UMSGID is 9, at index 2, not the 4 at the end, so the new message gets 10.
  EXPECT_EQ(base->header().number, 10u);
  uint32_t third = base->numberToIndex(3);
  ASSERT_EQ(third, 3u);
  ASSERT_TRUE(base->selectMessage(third));
  ASSERT_TRUE(base->deleteMessage());
  // The last-read UMSGID is gone: it stands at the highest one below it.
  EXPECT_EQ(base->lastRead(), 1u);
  base->close();
  std::vector<Stored> after = readAll(area);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0].from, "Ann");
  EXPECT_EQ(after[1].from, "Bob");
  EXPECT_EQ(after[2].from, "Dan");
  EXPECT_EQ(after[3].subject, "Posted");
}

TEST(SquishWriteSafety, AFullAreaRefusesAPostWithNothingWritten) {
  // 1,000,000 index records, all on one frame: the area is at its limit.
  SquishAreaBuilder::Built built = SquishAreaBuilder().add(message("Ann", "Only")).build();
  const uint32_t limit = kSquishMaxMessages;
  putLe(built.sqd, 4, limit, 4);
  putLe(built.sqd, 8, limit, 4);
  putLe(built.sqd, 20, limit + 1, 4);
  // Twelve bytes for each record: 12,000,000 bytes in all.
  std::string sqi(static_cast<size_t>(limit) * 12, '\0');
  for (uint32_t i = 0; i < limit; ++i) {
    // Each record points at the one frame the builder wrote, and the four bytes after that hold i
    // + 1, so the records carry 1 to 1,000,000.
    putLe(sqi, i * 12, built.messageOffsets[0], 4);
    putLe(sqi, i * 12 + 4, i + 1, 4);
  }
  SquishTestArea area;
  area.writeRaw(built.sqd, sqi);
  auto base = area.base();
  ASSERT_TRUE(base->open()) << base->error();
  ASSERT_EQ(base->messageCount(), limit);
  newMessage(*base, "One too many");
  // Posting a 1,000,001st message must fail, and the error must be kErrorFull.
  EXPECT_FALSE(base->writeMessage(false));
  EXPECT_EQ(base->error(), kErrorFull);
  base->close();
  EXPECT_EQ(area.sqd(), built.sqd);
  // Using EXPECT_TRUE on the comparison keeps a failure from printing both 12,000,000-byte
  // strings.
  EXPECT_TRUE(area.sqi() == sqi);
  // After the refused post the area still opens.
  EXPECT_TRUE(base->open()) << base->error();
}

}  // namespace
}  // namespace vt
