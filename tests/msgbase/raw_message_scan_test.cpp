// The raw scan of every base format hands out the bytes the ordinary read
// makes its lines of, and leaves a damaged message to the ordinary read.
#include "msgbase/raw_message_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/jam_base.h"
#include "msgbase/msg_base.h"
#include "msgbase/squish_base.h"
#include "tests/support/scratch_directory.h"

namespace vt::test {
namespace {

const std::vector<std::vector<std::string>> kMessages{
    {"\x01MSGID: 1:2/3 1\n", "first line\n", "second line\n"},
    {"\x01MSGID: 1:2/3 2\n", "\x01PID: Tool\n", "damaged later\n"},
    {"only text\n", "SEEN-BY: 1/2 3/4\n"},
    {"\x01"
     "CHRS: LATIN-1 2\n",
     "K\xE4se\n"},
};

void writeAll(MessageBase& base) {
  for (const std::vector<std::string>& lines : kMessages) {
    MessageHeader& h = base.header();
    h.clear();
    h.fromName = "Writer";
    h.toName = "All";
    h.subject = "subject";
    for (const std::string& line : lines) h.bodyLines.append(line);
    ASSERT_TRUE(base.writeMessage(false));
  }
}

// Overwrites `size` bytes at `offset` of a file.
void patchFile(const std::string& path, uint32_t offset, const char* bytes, size_t size) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  file.write(bytes, static_cast<std::streamsize>(size));
}

uint32_t fileWord(const std::string& path, uint32_t offset) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(offset);
  unsigned char raw[4] = {};
  file.read(reinterpret_cast<char*>(raw), 4);
  return raw[0] | (raw[1] << 8) | (raw[2] << 16) | (static_cast<uint32_t>(raw[3]) << 24);
}

// Every message the scan takes reads the ordinary way too, and each of its
// lines stands in the scan's bytes (control lines among the control bytes
// or, for lines kept in the text, the text); a message the scan leaves
// cannot be read either.
void expectSameAsReads(MessageBase& base, uint32_t damaged) {
  const uint32_t count = base.messageCount();
  ASSERT_EQ(count, kMessages.size());
  std::unique_ptr<RawMessageScan> scan = base.scanRawMessages(1, count);
  std::vector<RawMessage> seen;
  std::vector<std::string> controls;
  std::vector<std::string> texts;
  RawMessage raw;
  while (scan->next(raw)) {
    seen.push_back(raw);
    controls.emplace_back(raw.control);
    texts.emplace_back(raw.text);
  }
  ASSERT_EQ(seen.size(), count);
  for (uint32_t i = 1; i <= count; ++i) {
    SCOPED_TRACE("message " + std::to_string(i));
    EXPECT_EQ(seen[i - 1].index, i);
    ASSERT_TRUE(base.selectMessage(i));
    const bool read = base.readMessage(kReadText);
    if (i == damaged) {
      EXPECT_FALSE(seen[i - 1].readable);
      EXPECT_FALSE(read);
      continue;
    }
    ASSERT_TRUE(seen[i - 1].readable);
    ASSERT_TRUE(read);
    for (const TextLine& line : base.header().bodyLines) {
      std::string text = line.text.substr(0, line.text.find('\n'));
      const bool inControl = controls[i - 1].find(text) != std::string::npos;
      const bool inText = texts[i - 1].find(text + "\r") != std::string::npos;
      EXPECT_TRUE(inControl || inText) << text;
    }
  }
}

TEST(RawMessageScan, SquishFramesAsReadWithADamagedFrameLeftToTheRead) {
  testing::ScratchDirectory dir;
  const std::string path = dir.path() + "/area";
  {
    SquishBase base(path, 0);
    ASSERT_TRUE(base.open());
    writeAll(base);
    base.close();
  }
  SquishBase base(path, 0);
  ASSERT_TRUE(base.open());
  expectSameAsReads(base, 0);
  base.close();
  // The frame of message 2 loses its identifier.
  patchFile(path + ".sqd", fileWord(path + ".sqi", 12), "XXXX", 4);
  ASSERT_TRUE(base.open());
  expectSameAsReads(base, 2);
}

TEST(RawMessageScan, JamSubfieldsMakeTheLinesOfTheReadAndADamagedHeaderIsLeftToIt) {
  testing::ScratchDirectory dir;
  const std::string path = dir.path() + "/area";
  {
    JamBase base(path, 0);
    ASSERT_TRUE(base.open());
    writeAll(base);
    base.close();
  }
  JamBase base(path, 0);
  base.setRereadPause(0);
  ASSERT_TRUE(base.open());
  expectSameAsReads(base, 0);
  base.close();
  // The header of message 2 loses its signature.
  patchFile(path + ".jhr", fileWord(path + ".jdx", 8 + 4), "XXXX", 4);
  ASSERT_TRUE(base.open());
  base.setRereadPause(0);
  expectSameAsReads(base, 2);
}

TEST(RawMessageScan, AnyOtherBaseIsReadMessageByMessage) {
  testing::ScratchDirectory dir;
  MsgBase base(dir.path(), "lastread", 0);
  ASSERT_TRUE(base.open());
  writeAll(base);
  expectSameAsReads(base, 0);
}

}  // namespace
}  // namespace vt::test
