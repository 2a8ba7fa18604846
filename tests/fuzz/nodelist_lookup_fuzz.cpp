// Version 7 nodelists and sorted user lists built from arbitrary bytes:
// opening, locating names and addresses, paging both ways from the match
// and reading every entry met. Nothing may crash, hang or read out of
// bounds, whatever the links, lengths and offsets say.
//
// Input: the length of the address index and of the sysop index (16-bit
// little-endian each), the length of the raw-line file (16-bit), then those
// files' bytes; the rest is the data file. The user list is the whole input.
#include <string>
#include <vector>

#include "nodelist/sorted_user_list.h"
#include "nodelist/version7_nodelist.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/version7_writer.h"

namespace {

constexpr size_t kPrefix = 6;
constexpr int kMostSteps = 64;

std::string le16(size_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

void exercise(const std::string& dir) {
  vt::Version7Nodelist list;
  std::string problem;
  if (!list.open(dir, "NODEX", "SYSOP", problem)) return;
  vt::FidoAddress main;
  main.zone = 2;
  main.net = 240;
  const std::array<std::string, 16> types{"Hub", "Host", "Region", "Zone", "CM"};
  const std::array<std::string, 16> flags{};
  for (const char* text : {"smith", "John Smith", "2:240/5", "2:240/5.7", "1:1/1", "zzzz"}) {
    vt::Version7Nodelist::Position at = list.locate(text, main);
    vt::NodelistEntry entry;
    vt::Version7Nodelist::Position walk = at;
    for (int i = 0; i < kMostSteps && list.read(walk, types, flags, entry) && list.next(walk);
         ++i) {
    }
    walk = at;
    for (int i = 0; i < kMostSteps && list.previous(walk); ++i)
      list.read(walk, types, flags, entry);
    list.read(list.first(main), types, flags, entry);
    list.read(list.last(main), types, flags, entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = vt::fuzz::scratchFolder();
  if (dir.empty() || size < kPrefix) return 0;
  vt::fuzz::InputPieces pieces(data, size, kPrefix);
  vt::fuzz::writeFile(dir + "/NODEX.ndx", pieces.take(data[0] | (data[1] << 8)));
  vt::fuzz::writeFile(dir + "/SYSOP.ndx", pieces.take(data[2] | (data[3] << 8)));
  vt::fuzz::writeFile(dir + "/NODEX.dtp", pieces.take(data[4] | (data[5] << 8)));
  vt::fuzz::writeFile(dir + "/NODEX.dat", pieces.rest());
  exercise(dir);

  vt::fuzz::writeFile(dir + "/users.lst", std::string(reinterpret_cast<const char*>(data), size));
  vt::SortedUserList users;
  std::string problem;
  if (users.open(dir + "/users.lst", problem)) {
    vt::FidoAddress main;
    vt::NodelistEntry entry;
    for (const char* text : {"smith", "", "zz"}) {
      const uint32_t found = users.locate(text);
      for (uint32_t n = found; n < found + 4; ++n) users.read(n, main, entry);
    }
  }
  return 0;
}

namespace vt::fuzz {

std::vector<std::string> seeds() {
  Version7Files files;
  std::string problem;
  std::string nodelist =
      "Zone,2,Zone_Two,Europe,Zed_Coordinator,49-1,9600,CM\r\n"
      "Host,240,Net_240,Berlin,Net_Coordinator,49-2,9600,CM\r\n"
      "Hub,5,Smith_Hub,Berlin,John_Smith,49-30-1,33600,CM,XA\r\n"
      "Point,3,Point_Three,Berlin,Paul_Three,-Unpublished-,9600,\r\n";
  for (int n = 10; n < 60; ++n) {
    nodelist += "," + std::to_string(n) + ",System_" + std::to_string(n) + ",Town,Sysop_N" +
                std::to_string(n) + ",1,9600,\r\n";
  }
  std::vector<std::string> out;
  if (!buildVersion7(nodelist, files, problem)) return out;
  auto input = [](const Version7Files& f) {
    return le16(f.addresses.size()) + le16(f.sysops.size()) + le16(f.rawLines.size()) +
           f.addresses + f.sysops + f.rawLines + f.data;
  };
  out.push_back(input(files));
  Version7Files cycled = files;
  cycled.sysops[v7::kBlockSize + 8] = 1;  // the first leaf's forward link to itself
  out.push_back(input(cycled));
  Version7Files cut = files;
  cut.addresses.resize(cut.addresses.size() / 2);
  cut.data.resize(cut.data.size() / 3);
  out.push_back(input(cut));
  out.push_back(
      "Smith, John                   2:240/5\r\nZulu, Zack                    2:240/9\r\n");
  return out;
}

}  // namespace vt::fuzz
