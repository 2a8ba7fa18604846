// nodelist_generate DIRECTORY [ENTRIES]: writes a generated nodelist
// (NODELIST.123), a Points24 list (POINTS24.123) and a vtnc.cfg that compiles
// both, for timing vtnc in that directory.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/nodelist_generator.h"

namespace {

bool writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nodelist_generate DIRECTORY [ENTRIES]\n");
    return 2;
  }
  std::string directory = argv[1];
  size_t entries = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50000;
  vt::bench::GeneratedLists lists = vt::bench::generateNodelists(entries, 1);
  bool ok =
      writeFile(directory + "/NODELIST.123", lists.nodelist) &&
      writeFile(directory + "/POINTS24.123", lists.pointList) &&
      writeFile(directory + "/vtnc.cfg", "NODELIST NODELIST.*\nNODELIST POINTS24.* Points24\n");
  if (!ok) {
    std::fprintf(stderr, "cannot write to %s\n", directory.c_str());
    return 1;
  }
  std::printf("%zu nodelist entries, %zu points\n", lists.nodeEntries, lists.pointEntries);
  return 0;
}
