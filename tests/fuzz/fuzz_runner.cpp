// Runs a fuzz target without libFuzzer: its built-in seeds, then every file
// named on the command line or found in a folder named there. A crash or a
// sanitizer report fails the run. `--write-seeds DIR` writes the seeds as
// files, a start corpus for libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_target.h"

namespace {

int runOne(const std::string& input) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> seeds = vt::fuzz::seeds();
  if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
    std::filesystem::create_directories(argv[2]);
    for (size_t i = 0; i < seeds.size(); ++i) {
      std::ofstream out(std::filesystem::path(argv[2]) / ("seed-" + std::to_string(i)),
                        std::ios::binary);
      out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    }
    return 0;
  }
  size_t runs = 0;
  for (const std::string& seed : seeds) {
    runOne(seed);
    ++runs;
  }
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path(argv[i]);
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (!entry.is_regular_file()) continue;
        runOne(readFile(entry.path()));
        ++runs;
      }
    } else if (std::filesystem::is_regular_file(path, ignored)) {
      runOne(readFile(path));
      ++runs;
    }
  }
  std::printf("%zu inputs ran\n", runs);
  return 0;
}
