// Squish areas built from arbitrary bytes: opening, reading every message in
// every mode, the last-read pointer and, when the input asks for it, every
// kind of change and the reply-link rebuild. Nothing may crash, hang or read
// out of bounds.
//
// Input: flags (1 byte: bit 0 changes, bit 1 a last-read file, bits 2-7 the
// user number), the length of `.sqi` (16-bit little-endian), the length of
// `.sql` (1 byte), then those files' bytes in that order; the rest is `.sqd`.
#include <filesystem>
#include <string>
#include <vector>

#include "areas/reply_link_rebuild.h"
#include "msgbase/squish_base.h"
#include "tests/fuzz/base_exercise.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/squish_fixture.h"

namespace {

constexpr size_t kPrefix = 4;

void exercise(const std::string& path, uint8_t flags) {
  vt::SquishBase base(path, flags >> 2);
  if (!base.open()) return;
  vt::fuzz::readEveryMessage(base, {vt::kReadHeader, vt::kReadText, vt::kReadToKey, vt::kReadLinks,
                                    vt::kReadLinks | vt::kReadText});
  if ((flags & 1) == 0) return;
  vt::MessageHeader& h = vt::fuzz::startWrites(base);
  h.controlLines.append("\x01MSGID: 1:1/1 1\n");
  vt::fuzz::finishWrites(base, std::string(900, 'y') + "\n");
  if (base.messageCount() <= 64) vt::rebuildReplyLinks(base);
}

std::string le16(size_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string input(uint8_t flags, const vt::testing::SquishAreaBuilder::Built& built,
                  const std::string& lastRead) {
  std::string out{static_cast<char>(flags)};
  out += le16(built.sqi.size());
  out += static_cast<char>(lastRead.size());
  return out + built.sqi + lastRead + built.sqd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = vt::fuzz::scratchFolder();
  if (dir.empty() || size < kPrefix) return 0;
  uint8_t flags = data[0];
  vt::fuzz::InputPieces pieces(data, size, kPrefix);
  const std::string path = dir + "/area";
  vt::fuzz::writeFile(path + ".sqi", pieces.take(data[1] | (data[2] << 8)));
  std::string lastRead = pieces.take(data[3]);
  if (flags & 2) {
    vt::fuzz::writeFile(path + ".sql", lastRead);
  } else {
    std::filesystem::remove(path + ".sql");
  }
  vt::fuzz::writeFile(path + ".sqd", pieces.rest());
  exercise(path, flags);
  return 0;
}

namespace vt::fuzz {

std::vector<std::string> seeds() {
  using testing::FixtureMessage;
  using testing::putLe;
  using testing::SquishAreaBuilder;
  FixtureMessage parent;
  parent.control = "\x01MSGID: 1:1/1 1\x01PID: x";
  FixtureMessage answer;
  answer.control = std::string("\x01REPLY: 1:1/1 1\0", 16);
  answer.text = std::string("Text\r\x8D\r\0", 8);
  answer.attributes |= 0x104;
  FixtureMessage long_;
  long_.text = std::string(3000, 'a') + "\r";
  SquishAreaBuilder::Built good =
      SquishAreaBuilder().add(parent).addFree(100).add(answer).add(long_).addFree(2000).build();
  std::string lastRead = std::string(4, '\0') + "\x02\0\0\0";

  std::vector<std::string> out;
  out.push_back(input(0x02, good, lastRead));
  out.push_back(input(0x07, good, lastRead));  // changes, user 1
  out.push_back(input(0x01, good, ""));        // changes, no last-read file

  // Damage of each kind the base must refuse.
  auto damaged = [&](auto change) {
    SquishAreaBuilder::Built copy = good;
    change(copy);
    out.push_back(input(0x03, copy, lastRead));
  };
  damaged([](auto& b) { putLe(b.sqd, 0, 255, 2); });                // header length
  damaged([](auto& b) { putLe(b.sqd, 8, 9, 4); });                  // counts disagree
  damaged([](auto& b) { b.sqi.resize(20); });                       // short index
  damaged([](auto& b) { putLe(b.sqi, 0, b.sqd.size() + 4, 4); });   // index past the end
  damaged([](auto& b) { putLe(b.sqi, 12, b.freeOffsets[0], 4); });  // index at a free frame
  damaged([](auto& b) { putLe(b.sqd, b.freeOffsets[0] + 4, b.freeOffsets[0], 4); });  // free loop
  damaged([](auto& b) {
    putLe(b.sqd, b.messageOffsets[2] + 4, b.messageOffsets[0], 4);
  });  // chain loop
  damaged(
      [](auto& b) { putLe(b.sqd, b.messageOffsets[0] + 20, 0x7FFFFFFF, 4); });  // control length
  damaged(
      [](auto& b) { putLe(b.sqd, b.messageOffsets[1] + 16, 0xFFFFFFF0u, 4); });  // message length
  damaged([](auto& b) { putLe(b.sqd, b.messageOffsets[1] + 24, 3, 2); });        // being rewritten
  damaged([](auto& b) { putLe(b.sqd, 130, 1023, 2); });        // frame header length
  damaged([](auto& b) { putLe(b.sqd, 124, 1, 4); });           // trimming to one
  damaged([](auto& b) { b.sqd.resize(b.sqd.size() - 500); });  // cut file
  return out;
}

}  // namespace vt::fuzz
