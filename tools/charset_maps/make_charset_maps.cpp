// Builds readmaps.dat and writmaps.dat for one IBM PC set:
//   make_charset_maps DATA-DIRECTORY IBMPC-TABLE OUTPUT-DIRECTORY
// DATA-DIRECTORY holds sets.txt, fallbacks.txt and the tables it names.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/charset_maps/charset_tables.h"
#include "tools/charset_maps/map_builder.h"

namespace {

// Truncates or creates the file. It answers true only if the stream is still good after the write
// and flush, so a file that could not be opened also gives false.
bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

int fail(const std::string& message) {
  std::fprintf(stderr, "make_charset_maps: %s\n", message.c_str());
  return 1;
}

}  // namespace

// Every table is read and every map built before either file is written, so a bad table leaves
// both outputs untouched. Entry i of sets.txt gives read map i and write map i.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_charset_maps DATA-DIRECTORY IBMPC-TABLE OUTPUT-DIRECTORY\n");
    return 2;
  }
  const std::string data = argv[1];
  const std::string output = argv[3];
  std::string error;
  vt::CodePageTable ibmPc;
  vt::Fallbacks fallbacks;
  std::vector<vt::SetEntry> sets;
  // The reads stop at the first one that fails, and that reader's message is what is left in
  // error.
  if (!vt::readCodePageTable(argv[2], ibmPc, error) ||
      !vt::readFallbacks(data + "/fallbacks.txt", fallbacks, error) ||
      !vt::readSetList(data + "/sets.txt", sets, error)) {
    return fail(error);
  }
  std::vector<vt::CharsetMap> readMaps;
  std::vector<vt::CharsetMap> writeMaps;
  for (const vt::SetEntry& set : sets) {
    vt::CodePageTable foreign;
    // Table file names in sets.txt are taken relative to DATA-DIRECTORY.
    if (!vt::readCodePageTable(data + "/" + set.tableFile, foreign, error)) return fail(error);
    readMaps.push_back(vt::buildReadMap(set.name, set.level, foreign, ibmPc, fallbacks));
    writeMaps.push_back(vt::buildWriteMap(set.name, foreign, ibmPc, fallbacks));
  }
  // readmaps.dat is written before writmaps.dat, so a failure on the second can leave the first
  // already replaced.
  if (!writeFile(output + "/readmaps.dat", vt::mapFileBytes(readMaps, ibmPc)) ||
      !writeFile(output + "/writmaps.dat", vt::mapFileBytes(writeMaps, ibmPc))) {
    return fail("cannot write the map files in " + output);
  }
  return 0;
}
