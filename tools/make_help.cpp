// Builds the binary help file from its readable source.
//
//   make_help <source.txt> <veltrm.hlp>
//
// The source syntax is described in docs/help.md. On a bad source the tool
// names the line and what is wrong, writes nothing and ends with status 1.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/help_source.h"
#include "ui/help_format.h"

namespace {

// A help source is a few hundred kilobytes at most.
constexpr std::streamoff kMaxSourceSize = 16L << 20;

bool readSource(const char* path, std::string& source) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_help: cannot open %s\n", path);
    return false;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxSourceSize) {
    std::fprintf(stderr, "make_help: %s is not a help source (too large)\n", path);
    return false;
  }
  in.seekg(0);
  source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeFile(const char* path, const std::string& contents) {
  std::string temporary = std::string(path) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "make_help: cannot write %s\n", temporary.c_str());
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path) != 0) {
    std::fprintf(stderr, "make_help: cannot replace %s\n", path);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_help <source.txt> <veltrm.hlp>\n");
    return 2;
  }
  std::string source;
  if (!readSource(argv[1], source)) return 1;
  std::vector<vt::help::TopicRecord> topics;
  std::string error;
  std::string file;
  if (!vt::help::parseHelpSource(source, argv[1], topics, error) ||
      !vt::help::encodeHelpFile(topics, file, error)) {
    std::fprintf(stderr, "make_help: %s\n", error.c_str());
    return 1;
  }
  return writeFile(argv[2], file) ? 0 : 1;
}
