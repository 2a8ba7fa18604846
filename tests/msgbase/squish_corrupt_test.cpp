// Damaged areas: every operation answers an error code, nothing hangs, and a
// refused change leaves the files as they were.
#include <gtest/gtest.h>

#include <functional>

#include "msgbase/squish_base.h"
#include "tests/msgbase/squish_test_area.h"

namespace vt {
namespace {

using testing::FixtureMessage;
using testing::putLe;
using testing::SquishAreaBuilder;
using testing::SquishTestArea;

// Two messages and one free frame too small for any new message.
SquishAreaBuilder::Built healthyArea() {
  // Message one carries only a control line and message two only text, and the builder is given
  // the frames in the order message, free, message.
  FixtureMessage one;
  one.control = "\x01MSGID: 1:2/3 1";
  FixtureMessage two;
  two.text = "Second\r";
  return SquishAreaBuilder().add(one).addFree(40).add(two).build();
}

// Each field is the error code expected from that step, with 0 meaning success. Fields left out of
// a brace list default to 0, so {2} means open fails with code 2. The later steps are then never
// run, because the loop continues as soon as open fails.
struct Expect {
  uint32_t open = 0;    // 0: opens
  uint32_t read = 0;    // full read of message 1
  uint32_t write = 0;   // a new message
  uint32_t remove = 0;  // deleting message 1
};

// damage edits the built bytes in place before they are written to disk, so it works on the same
// offsets the builder recorded.
struct Case {
  const char* name;
  std::function<void(SquishAreaBuilder::Built&)> damage;
  Expect expect;
};

// Folds a bool result into one number, 0 on success and otherwise base.error(), so a single
// EXPECT_EQ checks both the outcome and the code.
uint32_t run(bool ok, SquishBase& base) {
  return ok ? 0 : base.error();
}

TEST(SquishCorrupt, DamagedAreasGiveErrorCodes) {
  // putLe offsets below 256 address base header fields; offsets added to messageOffsets or
  // freeOffsets address fields of that frame; the last argument is the field width in bytes. Each
  // row gives expected codes for open, read, write and delete in that order.
  const Case cases[] = {
      {"healthy", [](auto&) {}, {0, 0, 0, 0}},
      {"header length under 256", [](auto& b) { putLe(b.sqd, 0, 255, 2); }, {2}},
      {"header counts disagree", [](auto& b) { putLe(b.sqd, 8, 3, 4); }, {2}},
      {"index shorter than the count", [](auto& b) { b.sqi.resize(12); }, {2}},
      {"end of file below a frame",
       [](auto& b) { putLe(b.sqd, 120, b.messageOffsets[1], 4); },
       {2}},
      {"first free frame past the end of file",
       [](auto& b) { putLe(b.sqd, 112, b.sqd.size() + 100, 4); },
       {2}},
      {"short base header",
       [](auto& b) {
         // 100 bytes is below the 256-byte minimum header length, and the index is emptied as
         // well, so open must fail before it reads any entry.
         b.sqd.resize(100);
         b.sqi.clear();
       },
       {2}},
      {"index entry pointing nowhere", [](auto& b) { putLe(b.sqi, 0, 0, 4); }, {0, 2, 0, 2}},
      {"index entry past the end of file",
       [](auto& b) { putLe(b.sqi, 0, b.sqd.size() + 10, 4); },
       {0, 2, 0, 2}},
      {"index entry inside a frame",
       [](auto& b) { putLe(b.sqi, 0, b.messageOffsets[0] + 40, 4); },
       {0, 2, 0, 2}},
      {"index entry at a free frame",
       [](auto& b) { putLe(b.sqi, 0, b.freeOffsets[0], 4); },
       {0, 11, 0, 11}},
      {"frame being rewritten",
       [](auto& b) { putLe(b.sqd, b.messageOffsets[0] + 24, 3, 2); },
       {0, 9, 0, 9}},
      {"unknown frame type",
       [](auto& b) { putLe(b.sqd, b.messageOffsets[0] + 24, 7, 2); },
       {0, 2, 0, 2}},
      {"message longer than its frame",
       [](auto& b) { putLe(b.sqd, b.messageOffsets[0] + 16, 100000, 4); },
       {0, 2, 0, 2}},
      {"message shorter than its header",
       [](auto& b) { putLe(b.sqd, b.messageOffsets[0] + 16, 100, 4); },
       {0, 2, 0, 2}},
      {"message past the end of the file",
       [](auto& b) {
         // Raising the field at +12 together with the message length at +16 keeps the message
         // inside its own frame, so only the end-of-file check can reject it.
         putLe(b.sqd, b.messageOffsets[0] + 12, 100000, 4);
         putLe(b.sqd, b.messageOffsets[0] + 16, 100000, 4);
       },
       {0, 2, 0, 2}},
      {"control length 2147483647",
       [](auto& b) { putLe(b.sqd, b.messageOffsets[0] + 20, 2147483647, 4); },
       {0, 12, 0, 0}},
      {"control length past the message",
       [](auto& b) { putLe(b.sqd, b.messageOffsets[0] + 20, 300, 4); },
       {0, 12, 0, 0}},
      {"free chain loops on itself",
       [](auto& b) { putLe(b.sqd, b.freeOffsets[0] + 4, b.freeOffsets[0], 4); },
       {0, 0, 2, 2}},
      {"free chain runs into a message frame",
       [](auto& b) { putLe(b.sqd, b.freeOffsets[0] + 4, b.messageOffsets[1], 4); },
       {0, 0, 2, 2}},
      {"free frame past the end of file",
       [](auto& b) { putLe(b.sqd, b.freeOffsets[0] + 12, 1000000, 4); },
       {0, 0, 2, 0}},
      {"free chain entry not a frame",
       [](auto& b) { putLe(b.sqd, 112, b.messageOffsets[0] + 40, 4); },
       {0, 0, 2, 0}},
      {"message chain loops back",
       [](auto& b) { putLe(b.sqd, b.messageOffsets[1] + 4, b.messageOffsets[0], 4); },
       {0, 0, 2, 0}},
      {"message chain back link wrong",
       [](auto& b) { putLe(b.sqd, b.messageOffsets[1] + 8, b.messageOffsets[1], 4); },
       {0, 0, 0, 2}},
      {"first message frame is another",
       [](auto& b) { putLe(b.sqd, 104, b.messageOffsets[1], 4); },
       {0, 0, 0, 2}},
  };
  // Every case rebuilds the area from healthyArea(), so damage from one case never reaches the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SquishAreaBuilder::Built built = healthyArea();
    c.damage(built);
    SquishTestArea area;
    area.write(built);
    auto base = area.base();
    bool opened = base->open();
    EXPECT_EQ(run(opened, *base), c.expect.open);
    // A failed open must leave both files byte for byte as built; the remaining steps are skipped
    // because nothing was opened.
    if (!opened) {
      EXPECT_EQ(area.sqd(), built.sqd);
      EXPECT_EQ(area.sqi(), built.sqi);
      continue;
    }
    ASSERT_TRUE(base->selectMessage(1));
    EXPECT_EQ(run(base->readMessage(kReadText), *base), c.expect.read);

    // Clearing the header first keeps fields read from message 1 out of the new message.
    base->header().clear();
    base->header().toName = "New";
    testing::setLines(base->header().bodyLines, "A text long enough for no free frame\n");
    // Snapshots taken just before the write let a refused write be checked as changing nothing.
    std::string sqdBefore = area.sqd();
    std::string sqiBefore = area.sqi();
    bool wrote = base->writeMessage(false);
    EXPECT_EQ(run(wrote, *base), c.expect.write);
    if (!wrote) {
      EXPECT_EQ(area.sqd(), sqdBefore);
      EXPECT_EQ(area.sqi(), sqiBefore);
    }

    // Snapshots are taken again because a successful write has already changed the files.
    sqdBefore = area.sqd();
    sqiBefore = area.sqi();
    ASSERT_TRUE(base->selectMessage(1));
    bool removed = base->deleteMessage();
    EXPECT_EQ(run(removed, *base), c.expect.remove);
    if (!removed) {
      EXPECT_EQ(area.sqd(), sqdBefore);
      EXPECT_EQ(area.sqi(), sqiBefore);
    }
  }
}

TEST(SquishCorrupt, AHeaderCutOffByTheEndOfFileLeavesTheOthersReadable) {
  // Message 2's header runs past the end of the file.
  SquishAreaBuilder::Built built = healthyArea();
  // The file now ends 100 bytes into message 2's frame, which cuts off the rest of its header but
  // leaves message 1 whole.
  built.sqd.resize(built.messageOffsets[1] + 100);
  SquishTestArea area;
  area.write(built);
  auto base = area.base();
  ASSERT_TRUE(base->open());
  ASSERT_TRUE(base->selectMessage(2));
  EXPECT_FALSE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->error(), 2u);
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  // Message 1 was built without a subject, so this is the fixture's default subject.
  EXPECT_EQ(base->header().subject, "Subject");
  EXPECT_EQ(base->header().number, 1u);
}

TEST(SquishCorrupt, IndexAndHeaderThatDisagreeAreNeverWrittenOver) {
  // The header counts three messages, the index holds two: refused.
  SquishAreaBuilder::Built built = healthyArea();
  // Both count fields are set to 3 so the header agrees with itself, unlike the "header counts
  // disagree" case; only the two-entry index contradicts it.
  putLe(built.sqd, 4, 3, 4);
  putLe(built.sqd, 8, 3, 4);
  SquishTestArea area;
  area.write(built);
  auto base = area.base();
  EXPECT_FALSE(base->open());
  EXPECT_EQ(base->error(), 2u);
  // Only the data file is compared here, after a refused open.
  EXPECT_EQ(area.sqd(), built.sqd);

  // An index longer than the count (a writer that stopped half-way) is read
  // up to the count; the next change cuts it back.
  built = healthyArea();
  // Index entries are 12 bytes each, as the "index shorter than the count" case shows, so two
  // entries make 24 bytes plus 12 bytes of filler for 36.
  built.sqi += std::string(12, '\x7F');
  area.write(built);
  ASSERT_TRUE(base->open());
  // The trailing filler entry is ignored because reading stops at the header count.
  EXPECT_EQ(base->messageCount(), 2u);
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->deleteMessage());
  // After one of two messages is deleted, a single entry remains: 36 bytes are cut back to 12.
  EXPECT_EQ(area.sqi().size(), 12u);
  EXPECT_EQ(area.decode().problem, "");
}

}  // namespace
}  // namespace vt
