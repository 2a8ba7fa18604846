/*
 * Tests MsgBase, which keeps each message in its own numbered ".msg" file in one directory. A scan
 * lists the files, and indices are 1-based positions in ascending number order; fixtures write
 * RawMsg files whose 190-byte header has fields at fixed offsets, then open a base on the
 * directory. Tests check reading and writing those fields byte by byte, how new numbers are
 * chosen, locking through the read-only flag, deleting, renumbering, and a last-read file of
 * 16-bit words, one per user. Many tests change files behind the base's back after the scan to
 * check how it copes.
 */
#include "msgbase/msg_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "msgbase/name_keys.h"
#include "platform/directory.h"
#include "tests/support/msg_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using vt::testing::RawMsg;
using vt::testing::ScratchDirectory;
using vt::testing::wordAt;

std::vector<std::string> textsOf(const TextLineList& list) {
  std::vector<std::string> texts;
  for (const TextLine& line : list) texts.push_back(line.text);
  return texts;
}

// Walks indices 1 through messageCount, so the result is the scanned number list in index order.
std::vector<uint32_t> numbersOf(MsgBase& base) {
  std::vector<uint32_t> numbers;
  for (uint32_t i = 1; i <= base.messageCount(); ++i) numbers.push_back(base.indexToNumber(i));
  return numbers;
}

// Packs each entry as a little-endian 16-bit word, entry n at byte 2n: 10 becomes "\x0a\x00".
std::string lastReadBytes(std::initializer_list<uint16_t> entries) {
  std::string bytes;
  for (uint16_t e : entries) {
    bytes += static_cast<char>(e & 0xFF);
    bytes += static_cast<char>(e >> 8);
  }
  return bytes;
}

class MsgBaseTest : public ::testing::Test {
 protected:
  // The base lives in an "area" subdirectory, so tests can put other files beside it.
  std::string area() const { return dir_ / "area"; }
  void putMessage(uint32_t number, const RawMsg& msg = RawMsg()) {
    dir_.write("area/" + std::to_string(number) + ".msg", msg.bytes());
  }
  std::string fileOf(uint32_t number) const {
    return area() + "/" + std::to_string(number) + ".msg";
  }
  // The last-read file is named "lastread" inside the area, and user picks which entry of it the
  // base reads and writes.
  std::unique_ptr<MsgBase> openBase(uint32_t user = 0) {
    auto base = std::make_unique<MsgBase>(area(), "lastread", user);
    EXPECT_TRUE(base->open());
    return base;
  }
  ScratchDirectory dir_;
};

TEST_F(MsgBaseTest, OpenCreatesAMissingDirectory) {
  // The trailing slash and three missing levels check that open builds the whole path.
  auto base = std::make_unique<MsgBase>(dir_ / "a/b/c/", "lastread", 0);
  ASSERT_TRUE(base->open());
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a/b/c"));
  EXPECT_EQ(base->messageCount(), 0u);
}

TEST_F(MsgBaseTest, OpenFailsWhereNoDirectoryCanBe) {
  // A plain file named "plain" makes "plain/sub" impossible to create.
  dir_.write("plain", "x");
  MsgBase base(dir_ / "plain/sub", "lastread", 0);
  uint32_t count = 77, lastRead = 88;
  EXPECT_FALSE(base.scanArea(count, lastRead));
  EXPECT_EQ(base.error(), kErrorMissing);
  // A failed scan leaves both output values as they were (77 and 88).
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(lastRead, 88u);

  // An empty path is refused with kErrorMemory, as this expectation records.
  MsgBase noPath("", "lastread", 0);
  EXPECT_FALSE(noPath.open());
  EXPECT_EQ(noPath.error(), kErrorMemory);
}

TEST_F(MsgBaseTest, ScanNumbersOnlyWholeMessageFiles) {
  struct Entry {
    const char* name;
    size_t size;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::vector<uint32_t> numbers;
  };
  // Whole messages need at least 190 bytes (189 is invisible) and a name made of digits only, with
  // no leading zero, greater than 0 and within 32 bits. The extension may be in any case, and a
  // number that appears in two cases counts once. 1.msg, the high-water mark, is still listed, and
  // the directory named 11.msg is never listed.
  const Case cases[] = {
      {"ascending by number", {{"2.msg", 200}, {"10.msg", 200}, {"7.msg", 190}}, {2, 7, 10}},
      {"short files are invisible", {{"5.msg", 189}, {"6.msg", 0}, {"8.msg", 300}}, {8}},
      {"names that are not numbers",
       {{"abc.msg", 300},
        {"12abc.msg", 300},
        {"007.msg", 300},
        {"0.msg", 300},
        {"99999999999.msg", 300},
        {"3.msg.bak", 300},
        {"4.txt", 300},
        {"9.msg", 300}},
       {9}},
      {"upper-case names count once", {{"5.MSG", 200}, {"5.msg", 200}, {"6.Msg", 200}}, {5, 6}},
      {"the high-water mark is a message", {{"1.msg", 190}, {"3.msg", 190}}, {1, 3}},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    for (const Entry& e : c.entries) dir.write(e.name, std::string(e.size, 'x'));
    std::filesystem::create_directory(dir / "11.msg");  // a directory, not a message
    MsgBase base(dir.path(), "lastread", 0);
    ASSERT_TRUE(base.open()) << c.what;
    EXPECT_EQ(numbersOf(base), c.numbers) << c.what;
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      EXPECT_EQ(base.numberToIndex(c.numbers[i]), i + 1) << c.what;
    }
    // Numbers and indices outside the list map to 0.
    EXPECT_EQ(base.numberToIndex(0), 0u);
    EXPECT_EQ(base.numberToIndex(4), 0u);
    EXPECT_EQ(base.indexToNumber(0), 0u);
    EXPECT_EQ(base.indexToNumber(static_cast<uint32_t>(c.numbers.size()) + 1), 0u);
  }
}

TEST_F(MsgBaseTest, APostListsNamesOnlyAndWritesAboveEveryOne) {
  putMessage(1);
  putMessage(2);
  dir_.write("area/7.msg", "short");  // being written by a tosser, say
  std::filesystem::create_directory(area() + "/9.msg");
  {
    MsgBase reading(area(), "lastread", 0);
    ASSERT_TRUE(reading.open());
    EXPECT_EQ(numbersOf(reading), (std::vector<uint32_t>{1, 2}));
  }
  MsgBase posting(area(), "lastread", 0);
  posting.setOpenForPosting(true);
  ASSERT_TRUE(posting.open());
  EXPECT_EQ(posting.numberToIndex(2), 2u);  // a reply can find its parent
  MessageHeader& h = posting.header();
  h.clear();
  h.fromName = "Poster";
  h.bodyLines.append("Text\n");
  ASSERT_TRUE(posting.writeMessage(false)) << posting.error();
  EXPECT_EQ(posting.header().number, 10u);
  // The short file someone else is writing is left alone.
  EXPECT_EQ(ScratchDirectory::read(area() + "/7.msg"), "short");
  posting.close();
  posting.setOpenForPosting(false);
  ASSERT_TRUE(posting.open());
  EXPECT_EQ(numbersOf(posting), (std::vector<uint32_t>{1, 2, 10}));
}

TEST_F(MsgBaseTest, ReadConvertsTheStoredHeader) {
  RawMsg msg;
  msg.from = "Joe Sender";
  msg.to = "Jane Reader";
  msg.subject = "Re: the plan";
  msg.date = "05 Jan 99  13:07:22";
  msg.timesRead = 3;
  msg.destNode = 5;
  msg.origNode = 7;
  msg.cost = 12;
  msg.origNet = 240;
  msg.destNet = 241;
  // The arrival date word packs day in bits 0-4, month in bits 5-8 and year from bit 9; the time
  // word packs seconds in bits 0-4, minutes in bits 5-10 and hours from bit 11.
  msg.arrivedDate = static_cast<uint16_t>(17 | (3 << 5) | (45 << 9));
  msg.arrivedTime = static_cast<uint16_t>(11 | (30 << 5) | (9 << 11));
  msg.replyTo = 4;
  msg.attributes = 0x0001 | 0x0100 | 0x0200;  // private, local, hold
  msg.nextReply = 9;
  msg.text = std::string("\x01MSGID: 2:240/7 1\rHi\r\n") + '\0';
  putMessage(6, msg);
  auto base = openBase();
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadText));
  const MessageHeader& h = base->header();
  EXPECT_EQ(h.fromName, "Joe Sender");
  EXPECT_EQ(h.toName, "Jane Reader");
  EXPECT_EQ(h.subject, "Re: the plan");
  EXPECT_EQ(h.dateWritten.day, 5);
  // "Jan" reads as month 0, so months are zero-based.
  EXPECT_EQ(h.dateWritten.month, 0);
  EXPECT_EQ(h.dateWritten.year, 99);
  EXPECT_EQ(h.dateWritten.hour, 13);
  EXPECT_EQ(h.dateWritten.minute, 7);
  EXPECT_EQ(h.dateWritten.second, 22);
  EXPECT_EQ(h.timesRead, 3);
  EXPECT_EQ(h.cost, 12);
  EXPECT_EQ(formatAddress4D(h.origAddress), "240/7");
  EXPECT_EQ(formatAddress4D(h.destAddress), "241/5");
  // Even with non-zero arrival words, hasArrivalDate stays false.
  EXPECT_FALSE(h.hasArrivalDate);
  EXPECT_EQ(h.dateArrived.day, 17);
  // The stored month field 3 reads back as 2, so the arrival month is zero-based as well; the
  // seconds field is taken as it stands (11), not doubled.
  EXPECT_EQ(h.dateArrived.month, 2);
  EXPECT_EQ(h.dateArrived.year, 45);
  EXPECT_EQ(h.dateArrived.second, 11);
  EXPECT_EQ(h.dateArrived.minute, 30);
  EXPECT_EQ(h.dateArrived.hour, 9);
  EXPECT_EQ(h.replyTo, 4u);
  EXPECT_EQ(h.replies[0], 9u);
  // kUnsent appears on read although no stored bit maps to it.
  EXPECT_EQ(h.attributes, attr::kPrivate | attr::kLocal | attr::kHold | attr::kUnsent);
  EXPECT_EQ(h.number, 6u);
  EXPECT_EQ(h.index, 1u);
  EXPECT_EQ(textsOf(h.bodyLines), (std::vector<std::string>{"\x01MSGID: 2:240/7 1\n", "Hi\n"}));
  // textSize counts the stored text bytes, including the line feed and the trailing NUL that do
  // not reach the lines.
  EXPECT_EQ(h.textSize, msg.text.size());
}

TEST_F(MsgBaseTest, ReadModes) {
  RawMsg msg;
  msg.to = "Jane Reader";
  putMessage(2, msg);
  msg.attributes = 0x0004;  // received
  putMessage(3, msg);
  auto base = openBase();

  ASSERT_TRUE(base->selectMessage(1));
  // kReadHeader and kReadLinks fill the header fields but not the body; only kReadText adds lines.
  ASSERT_TRUE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->header().toName, "Jane Reader");
  EXPECT_TRUE(base->header().bodyLines.empty());
  ASSERT_TRUE(base->readMessage(kReadLinks));
  EXPECT_EQ(base->header().subject, "Hello");
  EXPECT_TRUE(base->header().bodyLines.empty());
  ASSERT_TRUE(base->readMessage(kReadLinks | kReadText));
  EXPECT_EQ(base->header().bodyLines.size(), 1u);
  // kReadToKey fills only toKey, the Squish hash of the lower-cased name, and leaves toName empty.
  ASSERT_TRUE(base->readMessage(kReadToKey));
  EXPECT_EQ(base->header().toKey, squishHash("jane reader"));
  EXPECT_TRUE(base->header().toName.empty());

  ASSERT_TRUE(base->selectMessage(2));
  // A received message gets the all-ones key instead of a hash of its name.
  ASSERT_TRUE(base->readMessage(kReadToKey));
  EXPECT_EQ(base->header().toKey, 0xFFFFFFFFu);
  ASSERT_TRUE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->header().attributes, attr::kReceived);
}

TEST_F(MsgBaseTest, MalformedFilesReadSensibly) {
  struct Case {
    const char* what;
    RawMsg msg;
    std::vector<std::string> lines;
    const char* from;
  };
  // Four malformed cases: no text at all, text without a NUL, names and subject filling their
  // fields with no NUL, and a garbage date with NULs scattered through the text.
  RawMsg noText;
  noText.text.clear();
  RawMsg noNul;
  noNul.text = "one\rtwo";
  RawMsg longNames;
  longNames.from = std::string(36, 'F');
  longNames.to = std::string(36, 'T');
  longNames.subject = std::string(72, 'S');
  longNames.text = std::string("x\r", 2);
  RawMsg garbage;
  garbage.date = std::string("\xff\x01\x02 Foo 9x  ab:cd", 18);
  garbage.text = std::string("\0\0a\0b\r\n\n\r\0", 10);
  const Case cases[] = {
      {"no text at all", noText, {"\n"}, "Joe Sender"},
      {"text without NUL", noNul, {"one\n", "two\n"}, "Joe Sender"},
      {"names without NUL", longNames, {"x\n"}, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
      {"garbage date and NULs in text", garbage, {"ab\n", "\n"}, "Joe Sender"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    dir.write("2.msg", c.msg.bytes());
    MsgBase base(dir.path(), "lastread", 0);
    ASSERT_TRUE(base.open());
    ASSERT_TRUE(base.selectMessage(1)) << c.what;
    ASSERT_TRUE(base.readMessage(kReadText)) << c.what;
    EXPECT_EQ(textsOf(base.header().bodyLines), c.lines) << c.what;
    EXPECT_EQ(base.header().fromName, c.from) << c.what;
    EXPECT_LE(base.header().toName.size(), kMaxNameLength);
    EXPECT_LE(base.header().subject.size(), kMaxSubjectLength);
  }
}

TEST_F(MsgBaseTest, FileShrunkAfterTheScanGivesAReadError) {
  putMessage(2);
  putMessage(3);
  auto base = openBase();
  // After the scan, 2.msg drops below the 190-byte header and 3.msg disappears.
  dir_.write("area/2.msg", std::string(100, 'x'));  // truncated by someone else
  std::filesystem::remove(fileOf(3));
  ASSERT_TRUE(base->selectMessage(1));
  base->header().subject = "kept";
  // The read fails with kErrorRead and leaves the header record as it was.
  EXPECT_FALSE(base->readMessage(kReadText));
  EXPECT_EQ(base->error(), kErrorRead);
  EXPECT_EQ(base->header().subject, "kept");  // a failed read leaves the record alone
  // Selecting also touches the file: selecting the removed message fails, and the current index
  // stays at 1.
  EXPECT_FALSE(base->selectMessage(2));
  EXPECT_EQ(base->error(), kErrorRead);
  EXPECT_EQ(base->current(), 1u);
}

TEST_F(MsgBaseTest, SelectOutOfRangeKeepsTheCurrentMessage) {
  putMessage(2);
  putMessage(3);
  auto base = openBase();
  ASSERT_TRUE(base->selectMessage(2));
  // Index 0, one past the end and a far value are all refused with kErrorRange, and the current
  // index stays at 2.
  for (uint32_t index : {0u, 3u, 1000u}) {
    base->clearError();
    EXPECT_FALSE(base->selectMessage(index));
    EXPECT_EQ(base->error(), kErrorRange);
    EXPECT_EQ(base->current(), 2u);
  }
}

TEST_F(MsgBaseTest, WriteStoresHeaderTextAndNul) {
  // An empty area gets number 2, and the written message becomes current.
  auto base = openBase();
  MessageHeader& h = base->header();
  h.clear();
  h.fromName = std::string(50, 'F');  // cut to the field
  h.toName = "Jane";
  h.subject = "Plans";
  h.dateWritten.day = 9;
  h.dateWritten.month = 11;
  h.dateWritten.year = 2000;
  h.dateWritten.hour = 23;
  h.dateWritten.minute = 59;
  h.dateWritten.second = 1;
  h.origAddress = FidoAddress{2, 240, 5, 1, ""};
  h.destAddress = FidoAddress{2, 241, 6, 0, ""};
  h.attributes = attr::kPrivate | attr::kLocal | attr::kUnsent | attr::kLocked | attr::kDirect;
  h.timesRead = 2;
  h.cost = -1;
  h.replyTo = 7;
  h.replies[0] = 70000;  // no room in 16 bits: not stored
  h.controlLines.append("\x01MSGID: 2:240/5.1 1\n");
  h.middleLines.append("AREA:NOWHERE\n");
  h.bodyLines.append("First\n");
  h.bodyLines.append("Second\n");
  ASSERT_TRUE(base->writeMessage(false));
  EXPECT_EQ(base->messageCount(), 1u);
  EXPECT_EQ(base->current(), 1u);
  EXPECT_EQ(base->indexToNumber(1), 2u);

  std::string bytes = ScratchDirectory::read(fileOf(2));
  ASSERT_GE(bytes.size(), 190u);
  // The from field holds 36 bytes: 35 characters and a NUL.
  EXPECT_EQ(bytes.substr(0, 36), std::string(35, 'F') + '\0');
  // The date is written as "DD Mon YY  HH:MM:SS" plus a NUL: month 11 is Dec (zero-based), and
  // 2000 becomes 00.
  EXPECT_EQ(bytes.substr(144, 20), std::string("09 Dec 00  23:59:01") + '\0');
  // The header words hold times read at 164, destination node at 166, origin node at 168, cost at
  // 170 (-1 becomes 0xFFFF), origin net at 172 and destination net at 174. Bytes 176 to 179 are
  // zero, reply-to is at 184, attributes at 186 and next reply at 188.
  EXPECT_EQ(wordAt(bytes, 164), 2);
  EXPECT_EQ(wordAt(bytes, 166), 6);
  EXPECT_EQ(wordAt(bytes, 168), 5);
  EXPECT_EQ(wordAt(bytes, 170), 0xFFFF);
  EXPECT_EQ(wordAt(bytes, 172), 240);
  EXPECT_EQ(wordAt(bytes, 174), 241);
  EXPECT_EQ(bytes.substr(176, 4), std::string(4, '\0'));
  EXPECT_EQ(wordAt(bytes, 184), 7);
  // Only private (0x0001), local (0x0100) and direct (0x0400) reach the attribute word: kUnsent
  // and kLocked are not stored.
  EXPECT_EQ(wordAt(bytes, 186), 0x0001 | 0x0100 | 0x0400);
  // 70000 does not fit in 16 bits, so 0 is stored.
  EXPECT_EQ(wordAt(bytes, 188), 0);
  // Control, middle and body lines follow the header in that order, each "\n" turned into a
  // carriage return, with one NUL at the end.
  EXPECT_EQ(bytes.substr(190),
            std::string("\x01MSGID: 2:240/5.1 1\rAREA:NOWHERE\rFirst\rSecond\r") + '\0');
}

TEST_F(MsgBaseTest, AttributeWordMapsOneToOne) {
  // Attribute word bit n holds order[n]; the write-then-read loop checks both directions, one
  // attribute per new message.
  const AttributeSet order[16] = {attr::kPrivate,
                                  attr::kCrash,
                                  attr::kReceived,
                                  attr::kSent,
                                  attr::kFileAttach,
                                  attr::kForward,
                                  attr::kOrphan,
                                  attr::kKillSent,
                                  attr::kLocal,
                                  attr::kHold,
                                  attr::kDirect,
                                  attr::kFileRequest,
                                  attr::kReturnReceiptReq,
                                  attr::kReturnReceipt,
                                  attr::kAuditRequest,
                                  attr::kUpdateRequest};
  auto base = openBase();
  for (int bit = 0; bit < 16; ++bit) {
    base->header().clear();
    base->header().attributes = order[bit];
    ASSERT_TRUE(base->writeMessage(false));
    std::string bytes = ScratchDirectory::read(fileOf(base->indexToNumber(base->current())));
    EXPECT_EQ(wordAt(bytes, 186), 1u << bit) << bit;
    ASSERT_TRUE(base->readMessage(kReadHeader));
    // kUnsent is masked off because the read may add it.
    EXPECT_EQ(base->header().attributes & ~attr::kUnsent, order[bit]) << bit;
  }
}

TEST_F(MsgBaseTest, NewNumbersSkipTakenNames) {
  struct Case {
    const char* what;
    std::vector<uint32_t> present;
    std::vector<uint32_t> createdLater;  // by another program after the scan
    uint32_t expected;
  };
  // A new number is one above the highest scanned number, at least 2, and it skips any name that
  // exists on disk, even in upper case and even if made after the scan. Files found that way are
  // never overwritten.
  const Case cases[] = {
      {"empty area starts at 2", {}, {}, 2},
      {"only the high-water mark", {1}, {}, 2},
      {"after the highest", {2, 5}, {}, 6},
      {"a file made meanwhile is skipped", {2, 5}, {6}, 7},
      {"several made meanwhile", {2}, {3, 4}, 5},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    for (uint32_t n : c.present) dir.write(std::to_string(n) + ".msg", RawMsg().bytes());
    MsgBase base(dir.path(), "lastread", 0);
    ASSERT_TRUE(base.open());
    for (uint32_t n : c.createdLater) dir.write(std::to_string(n) + ".MSG", RawMsg().bytes());
    base.header().clear();
    base.header().subject = "new";
    ASSERT_TRUE(base.writeMessage(false)) << c.what;
    EXPECT_EQ(base.indexToNumber(base.current()), c.expected) << c.what;
    for (uint32_t n : c.createdLater) {
      EXPECT_EQ(RawMsg().bytes(), ScratchDirectory::read(dir / (std::to_string(n) + ".MSG")));
    }
  }
}

// 4294967295 is the highest 32-bit number, so no new number exists. The write fails with
// kErrorFull, the detail names the highest file, no file is created and the count stays at 2.
TEST_F(MsgBaseTest, AreaAtTheHighestNumberIsFullAndNothingIsWritten) {
  putMessage(2);
  putMessage(4294967295u);
  auto base = openBase();
  base->header().clear();
  base->header().subject = "one too many";
  EXPECT_FALSE(base->writeMessage(false));
  EXPECT_EQ(base->error(), kErrorFull);
  EXPECT_EQ(base->errorDetail(), fileOf(4294967295u) + ": message numbers have reached 4294967295");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(area())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"2.msg", "4294967295.msg"}));
  EXPECT_EQ(base->messageCount(), 2u);
}

// Replacing rewrites the current file in place and truncates it: 190 header bytes plus "short\r"
// and a NUL give 197 bytes. The neighbouring message stays byte for byte the same.
TEST_F(MsgBaseTest, ReplaceRewritesAndShortens) {
  RawMsg msg;
  msg.text = std::string(5000, 'z') + '\0';
  putMessage(2, msg);
  putMessage(3);
  auto base = openBase();
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadText));
  base->header().subject = "Changed";
  base->header().bodyLines.clear();
  base->header().bodyLines.append("short\n");
  ASSERT_TRUE(base->writeMessage(true));
  EXPECT_EQ(base->messageCount(), 2u);
  std::string bytes = ScratchDirectory::read(fileOf(2));
  EXPECT_EQ(bytes.size(), 190u + 7u);
  EXPECT_EQ(bytes.substr(190), std::string("short\r") + '\0');
  ASSERT_TRUE(base->readMessage(kReadText));
  EXPECT_EQ(base->header().subject, "Changed");
  EXPECT_EQ(RawMsg().bytes(), ScratchDirectory::read(fileOf(3)));
}

// rewriteHeader writes the changed header fields (attributes 0x0004, times read 1) but copies the
// arrival words at 180 and 182 as they stand and keeps the text.
TEST_F(MsgBaseTest, RewriteHeaderKeepsTextAndArrivalWords) {
  RawMsg msg;
  msg.arrivedDate = 0xFFFF;
  msg.arrivedTime = 0x1234;
  msg.text = std::string("body\r") + '\0';
  putMessage(4, msg);
  auto base = openBase();
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadHeader));
  base->header().attributes |= attr::kReceived;
  base->header().timesRead = 1;
  ASSERT_TRUE(base->rewriteHeader());
  std::string bytes = ScratchDirectory::read(fileOf(4));
  EXPECT_EQ(wordAt(bytes, 180), 0xFFFF);
  EXPECT_EQ(wordAt(bytes, 182), 0x1234);
  EXPECT_EQ(wordAt(bytes, 186), 0x0004);
  EXPECT_EQ(wordAt(bytes, 164), 1);
  EXPECT_EQ(bytes.substr(190), std::string("body\r") + '\0');
}

// A read-only file reads normally and reports kLocked. rewriteHeader fails with kErrorWrite,
// replacing and deleting fail too, and the file keeps its bytes.
TEST_F(MsgBaseTest, ReadOnlyMessageIsLockedButReadable) {
  putMessage(2);
  ASSERT_TRUE(platform::setReadOnly(fileOf(2), true));
  auto base = openBase();
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->readMessage(kReadText));
  EXPECT_TRUE(base->header().attributes & attr::kLocked);
  EXPECT_EQ(base->header().bodyLines.size(), 1u);
  EXPECT_FALSE(base->rewriteHeader());
  EXPECT_EQ(base->error(), kErrorWrite);
  EXPECT_FALSE(base->writeMessage(true));
  EXPECT_FALSE(base->deleteMessage());
  EXPECT_EQ(RawMsg().bytes(), ScratchDirectory::read(fileOf(2)));
}

TEST_F(MsgBaseTest, EditingLockClearsLocalAndFollowsItsMessage) {
  RawMsg local;
  local.attributes = 0x0100;
  for (uint32_t n : {2u, 3u, 4u, 5u, 6u}) putMessage(n, local);
  auto base = openBase();

  // Selecting right after creation unlocks nothing.
  ASSERT_TRUE(base->selectMessage(1));
  EXPECT_EQ(base->lockedMessage(), 0u);

  // Index 4 is 5.msg. Locking makes it read-only, clears its local bit on disk and records one
  // saved mark; while locked it reads back with kLocked only.
  ASSERT_TRUE(base->selectMessage(4));
  ASSERT_TRUE(base->lockMessage());
  EXPECT_EQ(base->lockedMessage(), 4u);
  EXPECT_EQ(base->savedMarks(), 1u);
  EXPECT_TRUE(platform::isReadOnly(fileOf(5)));
  EXPECT_EQ(wordAt(ScratchDirectory::read(fileOf(5)), 186), 0);
  ASSERT_TRUE(base->readMessage(kReadHeader));
  EXPECT_EQ(base->header().attributes, attr::kLocked);  // not unsent while edited

  // Deleting a message before it moves the lock down with its message.
  ASSERT_TRUE(base->selectMessage(1));
  ASSERT_TRUE(base->deleteMessage());
  EXPECT_EQ(base->lockedMessage(), 3u);

  // Selecting the locked message unlocks it first.
  ASSERT_TRUE(base->selectMessage(3));
  // Unlocking clears the read-only flag and restores the saved local bit, 0x0100.
  EXPECT_EQ(base->lockedMessage(), 0u);
  EXPECT_FALSE(platform::isReadOnly(fileOf(5)));
  EXPECT_EQ(wordAt(ScratchDirectory::read(fileOf(5)), 186), 0x0100);

  // Deleting the locked message forgets the lock: the message that takes its
  // index, locked by another editor, keeps that lock and its marks.
  ASSERT_TRUE(base->selectMessage(3));
  ASSERT_TRUE(base->lockMessage());
  ASSERT_TRUE(platform::setReadOnly(fileOf(5), false));  // so that it can be deleted
  // 6.msg is rewritten with attribute word 0 and made read-only, as if another editor had locked
  // it.
  dir_.write("area/6.msg", RawMsg().bytes());
  ASSERT_TRUE(platform::setReadOnly(fileOf(6), true));
  ASSERT_TRUE(base->deleteMessage());
  // The deleted index held the lock, so lockedMessage drops to 0; selecting index 3, now 6.msg,
  // does not unlock that file.
  EXPECT_EQ(base->lockedMessage(), 0u);
  ASSERT_TRUE(base->selectMessage(3));
  EXPECT_TRUE(platform::isReadOnly(fileOf(6)));
  EXPECT_EQ(wordAt(ScratchDirectory::read(fileOf(6)), 186), 0);
}

TEST_F(MsgBaseTest, LockOnAFileAlreadyReadOnlyChangesNothing) {
  RawMsg local;
  local.attributes = 0x0100;
  putMessage(2, local);
  ASSERT_TRUE(platform::setReadOnly(fileOf(2), true));
  auto base = openBase();
  ASSERT_TRUE(base->selectMessage(1));
  // Locking succeeds and records index 1 but leaves the local bit, since the file was read-only
  // before.
  ASSERT_TRUE(base->lockMessage());
  EXPECT_EQ(base->lockedMessage(), 1u);
  EXPECT_EQ(wordAt(ScratchDirectory::read(fileOf(2)), 186), 0x0100);
  // lockBase(true) is refused here, as this expectation records.
  EXPECT_FALSE(base->lockBase(true));
}

// Deleting removes the file, and every later message moves down one index.
TEST_F(MsgBaseTest, DeleteMovesTheIndicesBehind) {
  for (uint32_t n : {2u, 3u, 9u}) putMessage(n);
  auto base = openBase();
  ASSERT_TRUE(base->selectMessage(2));
  ASSERT_TRUE(base->deleteMessage());
  EXPECT_FALSE(std::filesystem::exists(fileOf(3)));
  EXPECT_EQ(numbersOf(*base), (std::vector<uint32_t>{2, 9}));
  EXPECT_EQ(base->numberToIndex(9), 2u);
}

TEST_F(MsgBaseTest, LastReadPointsAtTheHighestMessageNotAbove) {
  struct Case {
    const char* what;
    std::string file;  // contents of the last-read file; none when empty
    uint32_t user;
    uint32_t expected;
  };
  // Messages 2, 5 and 9.
  const Case cases[] = {
      {"no file", "", 0, 0},
      {"stored zero", lastReadBytes({0}), 0, 0},
      {"exact number", lastReadBytes({5}), 0, 2},
      {"between two messages", lastReadBytes({7}), 0, 2},
      {"below every message", lastReadBytes({1}), 0, 0},
      {"above every message", lastReadBytes({40}), 0, 3},
      {"another user's entry", lastReadBytes({0, 0, 9}), 2, 3},
      {"entry beyond the file", lastReadBytes({9}), 3, 0},
      {"half an entry", std::string(1, '\x09'), 0, 0},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    for (uint32_t n : {2u, 5u, 9u}) dir.write(std::to_string(n) + ".msg", RawMsg().bytes());
    if (!c.file.empty()) dir.write("lastread", c.file);
    MsgBase base(dir.path(), "lastread", c.user);
    ASSERT_TRUE(base.open());
    EXPECT_EQ(base.lastRead(), c.expected) << c.what;
  }
}

// setLastRead takes an index and stores its message number at byte user*2. For user 10 that is
// byte 20, so the 4-byte file grows to 22 bytes and users 2-9 get zero words; index 2 stores 5.
TEST_F(MsgBaseTest, SetLastReadExtendsTheFile) {
  for (uint32_t n : {2u, 5u}) putMessage(n);
  dir_.write("area/lastread", lastReadBytes({2, 2}));
  auto base = openBase(10);
  ASSERT_TRUE(base->setLastRead(2));
  std::string bytes = ScratchDirectory::read(area() + "/lastread");
  ASSERT_EQ(bytes.size(), 22u);
  EXPECT_EQ(wordAt(bytes, 0), 2);
  EXPECT_EQ(wordAt(bytes, 2), 2);
  EXPECT_EQ(bytes.substr(4, 16), std::string(16, '\0'));
  EXPECT_EQ(wordAt(bytes, 20), 5);
  EXPECT_EQ(base->lastRead(), 2u);
  ASSERT_TRUE(base->setLastRead(7));  // out of range stores 0
  EXPECT_EQ(wordAt(ScratchDirectory::read(area() + "/lastread"), 20), 0);

  // A missing file is created.
  ScratchDirectory other;
  // A missing last-read file is created just long enough for this user: user 1 needs 4 bytes.
  MsgBase fresh(other.path(), "lr.dat", 1);
  ASSERT_TRUE(fresh.open());
  ASSERT_TRUE(fresh.setLastRead(0));
  EXPECT_EQ(ScratchDirectory::read(other / "lr.dat"), std::string(4, '\0'));

  // For user 70000 the write fails with kErrorWrite and leaves the file at 4 bytes.
  MsgBase tooHigh(other.path(), "lr.dat", 70000);
  ASSERT_TRUE(tooHigh.open());
  EXPECT_FALSE(tooHigh.setLastRead(0));
  EXPECT_EQ(tooHigh.error(), kErrorWrite);
  EXPECT_EQ(ScratchDirectory::read(other / "lr.dat").size(), 4u);
}

TEST_F(MsgBaseTest, RenumberKeepsTheHighWaterMarkAndNeverReplaces) {
  struct Case {
    const char* what;
    std::vector<uint32_t> present;
    std::vector<uint32_t> blockers;  // short files that are not messages
    std::vector<uint32_t> expected;
    bool allRenamed;
  };
  // Renumbering closes gaps from 2 upward, or after 1.msg when that file exists, and it never
  // renames onto an existing name. With a short 2.msg in the way, 5 stays where it is, 9 and 12
  // follow it as 6 and 7, and renumberArea reports false.
  const Case cases[] = {
      {"gaps close from 2", {3, 8, 20}, {}, {2, 3, 4}, true},
      {"1.msg stays", {1, 4, 6}, {}, {1, 2, 3}, true},
      {"already in order", {2, 3}, {}, {2, 3}, true},
      {"a name in the way", {5, 9, 12}, {2}, {5, 6, 7}, false},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    for (uint32_t n : c.present) {
      RawMsg msg;
      msg.subject = "number " + std::to_string(n);
      dir.write(std::to_string(n) + ".msg", msg.bytes());
    }
    for (uint32_t n : c.blockers) dir.write(std::to_string(n) + ".msg", "short");
    MsgBase base(dir.path(), "lastread", 0);
    ASSERT_TRUE(base.open());
    // After renumbering, the in-memory list and a fresh scan agree, and each message's subject
    // shows it kept its order.
    EXPECT_EQ(base.renumberArea(), c.allRenamed) << c.what;
    EXPECT_EQ(numbersOf(base), c.expected) << c.what;
    MsgBase again(dir.path(), "lastread", 0);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(numbersOf(again), c.expected) << c.what;
    for (size_t i = 0; i < c.present.size(); ++i) {
      ASSERT_TRUE(again.selectMessage(static_cast<uint32_t>(i + 1)));
      ASSERT_TRUE(again.readMessage(kReadHeader));
      EXPECT_EQ(again.header().subject, "number " + std::to_string(c.present[i])) << c.what;
    }
    for (uint32_t n : c.blockers) {
      EXPECT_EQ(ScratchDirectory::read(dir / (std::to_string(n) + ".msg")), "short");
    }
  }
}

// Renumbering rewrites every user's entry. 4, 10 and 30 become 2, 3 and 4, so 10 becomes 3, 20
// (gone) falls to the highest message below it, 10, and also becomes 3. 0 stays 0, and 30 becomes
// 4.
TEST_F(MsgBaseTest, RenumberMovesEveryLastReadPointer) {
  for (uint32_t n : {4u, 10u, 30u}) putMessage(n);
  // User 0 read up to 10, user 1 up to 20 (gone), user 2 nothing, user 3 all.
  dir_.write("area/lastread", lastReadBytes({10, 20, 0, 30}));
  auto base = openBase(1);
  ASSERT_TRUE(base->renumberArea());
  std::string bytes = ScratchDirectory::read(area() + "/lastread");
  EXPECT_EQ(bytes, lastReadBytes({3, 3, 0, 4}));
  // User 1 now holds number 3, which is index 2.
  EXPECT_EQ(base->lastRead(), 2u);
}

// Skipping every sixth number from 1 upward gives 10000 files with gaps. Number 6 is missing, so
// it maps to 0, and expected[5000] maps to index 5001.
TEST_F(MsgBaseTest, TenThousandFilesWithGaps) {
  const std::string header = RawMsg().bytes();
  std::vector<uint32_t> expected;
  for (uint32_t n = 1; n <= 12000; ++n) {
    if (n % 6 == 0) continue;  // every sixth number is missing
    if (expected.size() == 10000) break;
    dir_.write("area/" + std::to_string(n) + ".msg", header);
    expected.push_back(n);
  }
  auto base = openBase();
  ASSERT_EQ(base->messageCount(), 10000u);
  EXPECT_EQ(numbersOf(*base), expected);
  EXPECT_EQ(base->numberToIndex(expected[5000]), 5001u);
  EXPECT_EQ(base->numberToIndex(6), 0u);
  ASSERT_TRUE(base->selectMessage(10000));
  ASSERT_TRUE(base->readMessage(kReadText));
  EXPECT_EQ(base->header().number, expected.back());
}

}  // namespace
}  // namespace vt
