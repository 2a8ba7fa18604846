// JAM bases built from arbitrary bytes: opening, reading every message in
// every mode with its reply chain, the last-read record and, when the input
// asks for it, every kind of write. Nothing may crash or read out of bounds.
//
// Input: flags (1 byte: bits 0-2 area kind, bit 3 writes, bit 4 a .jlr file),
// then the lengths of .jhr, .jdx and .jlr (32-bit little-endian each), then
// those files' bytes in that order; the rest is .jdt.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "msgbase/jam_base.h"
#include "tests/fuzz/base_exercise.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/jam_fixture.h"

namespace {

constexpr size_t kPrefix = 13;
const char* const kFiles[] = {".jhr", ".jdx", ".jlr"};

void exercise(const std::string& base, uint8_t flags) {
  vt::JamBase jam(base, 0x754FADB6u);
  jam.setAreaKind(flags & 7);
  jam.setRereadPause(0);
  if (!jam.open()) return;
  vt::fuzz::readEveryMessage(jam,
                             {vt::kReadHeader, vt::kReadText, vt::kReadToKey, vt::kReadLinks,
                              vt::kReadHeader | vt::kReadLinks, vt::kReadText | vt::kReadLinks});
  jam.numberToIndex(0xFFFFFFFFu);
  if ((flags & 8) == 0) return;
  vt::MessageHeader& h = vt::fuzz::startWrites(jam);
  h.replies[0] = 3;
  h.nextReplySlot = 70;
  h.controlLines.append("\x01MSGID: 1:2/3 4\n");
  h.controlLines.append("plain\n");
  vt::fuzz::finishWrites(jam);
}

std::string le32(size_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string input(uint8_t flags, std::map<std::string, std::string> files) {
  std::string out(1, static_cast<char>(flags));
  for (const char* extension : kFiles) out += le32(files[extension].size());
  for (const char* extension : kFiles) out += files[extension];
  return out + files[".jdt"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = vt::fuzz::scratchFolder();
  if (dir.empty() || size < kPrefix) return 0;
  uint8_t flags = data[0];
  vt::fuzz::InputPieces pieces(data, size, kPrefix);
  std::string base = dir + "/area";
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    const uint8_t* p = data + 1 + 4 * i;
    size_t length = static_cast<size_t>(p[0]) | (static_cast<size_t>(p[1]) << 8) |
                    (static_cast<size_t>(p[2]) << 16) | (static_cast<size_t>(p[3]) << 24);
    std::string bytes = pieces.take(length);
    std::string path = base + kFiles[i];
    if (i == 2 && (flags & 0x10) == 0) {
      std::filesystem::remove(path);
    } else {
      vt::fuzz::writeFile(path, bytes);
    }
  }
  vt::fuzz::writeFile(base + ".jdt", pieces.rest());
  exercise(base, flags);
  return 0;
}

namespace vt::fuzz {

std::vector<std::string> seeds() {
  using testing::JamFixture;
  using testing::JamFixtureMessage;
  JamFixture good;
  good.baseNumber = 3;
  JamFixtureMessage first = JamFixtureMessage::simple("Ann", "Sysop", "One", "one\r\ntwo\r");
  first.subfields.insert(first.subfields.end(), {{4, "2:240/5 1"},
                                                 {5, "2:240/6 2"},
                                                 {7, "P"},
                                                 {8, "v"},
                                                 {9, "f"},
                                                 {1000, "b"},
                                                 {2000, "K"},
                                                 {2001, "1/1"},
                                                 {2002, "1/1"},
                                                 {2003, "DIR"},
                                                 {77, "odd"}});
  first.firstReply = 4;
  first.nextReply = 6;
  good.messages.push_back(first);
  JamFixtureMessage second = JamFixtureMessage::simple("Bob", "Ann", "Re: One", "");
  second.replyTo = 3;
  second.nextReply = 5;
  good.messages.push_back(second);
  JamFixtureMessage gone = JamFixtureMessage::simple("C", "D", "E", "gone\r");
  gone.deleted = true;
  good.messages.push_back(gone);
  good.messages.push_back(JamFixtureMessage::simple("Eve", "All", "Four", std::string(3000, 'x')));
  good.lastReads.push_back({0x754FADB6u, 0, 4, 6});

  std::vector<std::string> out;
  out.push_back(input(0x11, good.build()));
  out.push_back(input(0x19, good.build()));  // with writes
  out.push_back(input(0x0A, good.build()));  // netmail, writes, no .jlr

  JamFixture broken = good;  // lengths and offsets past the files
  broken.messages[0].subfieldLength = 9;
  broken.messages[1].textOffset = 100000;
  broken.messages[3].headerOffset = 7;
  out.push_back(input(0x19, broken.build()));
  broken = good;
  broken.messages[0].signature = "JAX";
  broken.messages[1].subfieldLength = 0xFFFFFFF0u;
  broken.messages[3].textLength = 0xFFFFFFF0u;
  out.push_back(input(0x19, broken.build()));

  auto files = good.build();  // short files everywhere
  files[".jhr"].resize(1100);
  files[".jdx"] += "\x01\x02\x03";
  files[".jlr"].resize(5);
  out.push_back(input(0x19, files));
  files = good.build();
  files[".jhr"].resize(600);
  out.push_back(input(0x19, files));
  broken = good;  // numbers at the top of the range
  broken.baseNumber = 0xFFFFFFFEu;
  out.push_back(input(0x19, broken.build()));

  // Damaged copies of the good base: bytes changed at places chosen by a
  // fixed sequence, and cut files, so plain builds run more than the seeds.
  std::string whole = input(0x19, good.build());
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int k = 0; k < 300; ++k) {
    std::string copy = whole;
    int changes = 1 + static_cast<int>(next() % 8);
    for (int c = 0; c < changes; ++c) {
      size_t at = kPrefix + next() % (copy.size() - kPrefix);
      copy[at] = static_cast<char>(next() % 4 == 0 ? 0xFF : next());
    }
    if (k % 10 == 0) copy.resize(kPrefix + next() % (copy.size() - kPrefix));
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace vt::fuzz
