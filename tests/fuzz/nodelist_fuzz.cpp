// Fuzz target: compiles arbitrary text as a nodelist (first byte 0 mod 3), a
// Points24 list (1) or a Boss list (2), then walks both indexes and checks
// that they hold the compiled entries in order. Built with -fsanitize=fuzzer
// under clang; with VT_FUZZ_STANDALONE it is a plain program that runs the
// files (or directories of files) named on its command line.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "compiler/compiler_config.h"
#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "nodelist/btree_file.h"
#include "nodelist/node_record.h"

namespace {

class NullOutput : public vt::CompilerOutput {
 public:
  void write(std::string_view) override {}
};

const std::string& workDirectory() {
  static const std::string directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return directory;
}

// Walks an index in order; answers the number of entries, aborting when two
// neighbours are out of order.
uint32_t walk(const std::string& path, vt::IndexCompare compare) {
  vt::IndexHandle handle;
  if (!vt::openIndex(path, handle, true)) std::abort();
  handle.compare = compare;
  vt::IndexEntry previous;
  vt::IndexEntry entry;
  uint32_t count = 0;
  int r = vt::firstEntry(entry, handle);
  for (; r == 1; r = vt::nextEntry(entry, handle)) {
    if (count > 0 && compare(vt::viewOf(previous), vt::viewOf(entry)) > 0) std::abort();
    previous = entry;
    ++count;
  }
  if (r == vt::kIndexFailed || !vt::closeIndex(handle)) std::abort();
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& directory = workDirectory();
  std::string list = directory + "/list.txt";
  {
    std::ofstream out(list, std::ios::binary | std::ios::trunc);
    if (size > 1)
      out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  vt::CompilerConfig config;
  config.nodePath = directory;
  auto format = static_cast<vt::ListFormat>(size > 0 ? data[0] % 3 : 0);
  config.nodelists.push_back({"list.txt", list, format, 2});
  NullOutput output;
  vt::NodelistCompiler compiler(config, output);
  vt::CompileTotals totals = compiler.run();
  if (totals.failed()) std::abort();
  if (totals.emptyLists > 0) {
    // Nothing usable: no index takes the place of the last one.
    if (std::filesystem::exists(directory + "/nodelist.vti.new")) std::abort();
    vt::releaseIndexCache();
    return 0;
  }
  if (walk(directory + "/nodelist.vti", vt::compareNodeAddress) != totals.entries) std::abort();
  if (walk(directory + "/userlist.vti", vt::compareUserNames) != totals.entries) std::abort();
  vt::releaseIndexCache();
  return 0;
}

#ifdef VT_FUZZ_STANDALONE
namespace {

int runFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int passed = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path = argv[i];
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) passed += runFile(entry.path());
    } else {
      passed += runFile(path);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory(), ignored);
  // Any failure aborts before this line.
  std::printf("%d passed, 0 failed\n", passed);
  return passed > 0 ? 0 : 1;
}
#endif
