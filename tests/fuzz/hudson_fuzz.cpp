// Hudson bases built from arbitrary bytes: opening, reading every message in
// every mode, the last-read pointer, the board count and, when the input asks
// for it, every kind of write. Nothing may crash or read out of bounds.
//
// Input: board (1 byte), flags (1 byte: bits 0-2 area kind, bit 3 writes,
// bit 4 a last-read file, bits 5-7 user number), then the lengths of
// msginfo.bbs, msgidx.bbs, msgtoidx.bbs, msghdr.bbs and lastread.bbs (16-bit
// little-endian each), then those files' bytes in that order; the rest is
// msgtxt.bbs.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "areas/hudson_board_scan.h"
#include "msgbase/hudson_base.h"
#include "tests/fuzz/base_exercise.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/hudson_fixture.h"

namespace {

constexpr size_t kPrefix = 12;
const char* const kFiles[] = {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs",
                              "lastread.bbs"};

void exercise(const std::string& dir, int board, uint8_t flags) {
  uint32_t user = flags >> 5;
  vt::HudsonBase base(board, dir, "", user);
  base.setAreaKind(flags & 7);
  if (!base.open()) return;
  vt::fuzz::readEveryMessage(
      base, {vt::kReadHeader, vt::kReadText, vt::kReadToKey, vt::kReadLinks | vt::kReadText});
  if ((flags & 8) == 0) return;
  vt::fuzz::startWrites(base);
  vt::fuzz::finishWrites(base);
}

std::string le16(size_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// An input from the five files of a generated base and a last-read file.
std::string input(uint8_t board, uint8_t flags, const vt::testing::HudsonFiles& f,
                  const std::string& lastRead) {
  std::string out{static_cast<char>(board), static_cast<char>(flags)};
  for (const std::string* part : {&f.info, &f.index, &f.toIndex, &f.header, &lastRead}) {
    out += le16(part->size());
  }
  return out + f.info + f.index + f.toIndex + f.header + lastRead + f.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = vt::fuzz::scratchFolder();
  if (dir.empty() || size < kPrefix) return 0;
  uint8_t board = data[0];
  uint8_t flags = data[1];
  vt::fuzz::InputPieces pieces(data, size, kPrefix);
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    size_t length = data[2 + 2 * i] | (data[3 + 2 * i] << 8);
    std::string bytes = pieces.take(length);
    std::string path = dir + "/" + kFiles[i];
    if (i == 4 && (flags & 0x10) == 0) {
      std::filesystem::remove(path);
    } else {
      vt::testing::writeBytes(path, bytes);
    }
  }
  vt::testing::writeBytes(dir + "/msgtxt.bbs", pieces.rest());

  exercise(dir, board, flags);
  vt::HudsonBoardCounts counts;
  vt::scanAllBoards(dir, "", flags >> 5, counts);
  return 0;
}

namespace vt::fuzz {

std::vector<std::string> seeds() {
  using testing::HudsonMessage;
  std::vector<HudsonMessage> messages(4);
  for (int i = 0; i < 4; ++i) {
    messages[static_cast<size_t>(i)].number = i + 1;
    messages[static_cast<size_t>(i)].board = i % 2 + 1;
  }
  messages[1].text = std::string(600, 'a') + "\r\x01PID: x\r";
  messages[2].deleted = true;
  messages[3].attributes = 0x0040 | 0x0020;
  testing::HudsonFiles good = testing::buildHudson(messages);
  std::string lastRead(400, '\0');
  lastRead[0] = 2;

  std::vector<std::string> out;
  out.push_back(input(1, 0x11, good, lastRead));
  out.push_back(input(2, 0x19, good, lastRead));  // with writes
  out.push_back(input(1, 0x2A, good, ""));        // netmail, writes, user 1, no last-read file

  testing::HudsonFiles broken = good;  // blocks past the end, cut records
  testing::putWord(broken.header, 8, 60000);
  testing::putWord(broken.header, 187 + 10, 4000);
  broken.header.resize(broken.header.size() - 20);
  broken.index += "\x01";
  broken.toIndex[0] = static_cast<char>(255);
  broken.header[114] = static_cast<char>(255);
  out.push_back(input(1, 0x19, broken, lastRead));

  testing::HudsonFiles tiny = good;  // short files everywhere
  tiny.info.resize(100);
  out.push_back(input(1, 0x09, tiny, lastRead));
  tiny = good;
  tiny.header.resize(50);
  tiny.text.resize(3);
  tiny.text[0] = static_cast<char>(255);
  out.push_back(input(1, 0x19, tiny, "\x05"));
  out.push_back(input(0, 0x19, good, lastRead));  // no such board
  out.push_back(input(201, 0x19, good, lastRead));
  return out;
}

}  // namespace vt::fuzz
