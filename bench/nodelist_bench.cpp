// Compiling a generated nodelist and point list of 50,000 entries in all.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "compiler/compiler_config.h"
#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "tests/support/nodelist_generator.h"

namespace {

class NullOutput : public vt::CompilerOutput {
 public:
  void write(std::string_view) override {}
};

struct Workspace {
  std::string directory;
  vt::CompilerConfig config;
  size_t entries = 0;

  explicit Workspace(size_t count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-bench-XXXXXX").string();
    directory = ::mkdtemp(pattern.data()) != nullptr ? pattern : ".";
    vt::bench::GeneratedLists lists = vt::bench::generateNodelists(count, 1);
    entries = lists.nodeEntries + lists.pointEntries;
    std::ofstream(directory + "/NODELIST.123", std::ios::binary) << lists.nodelist;
    std::ofstream(directory + "/POINTS24.123", std::ios::binary) << lists.pointList;
    config.nodePath = directory;
    config.nodelists.push_back({"", directory + "/NODELIST.123", vt::ListFormat::kNodelist, 0});
    config.nodelists.push_back({"", directory + "/POINTS24.123", vt::ListFormat::kPoints24, 2});
  }
  ~Workspace() {
    std::error_code ignored;
    if (directory != ".") std::filesystem::remove_all(directory, ignored);
  }
};

void BM_CompileNodelist(benchmark::State& state) {
  Workspace workspace(static_cast<size_t>(state.range(0)));
  NullOutput output;
  for (auto _ : state) {
    vt::NodelistCompiler compiler(workspace.config, output);
    vt::CompileTotals totals = compiler.run();
    if (totals.entries != workspace.entries) state.SkipWithError("not every entry was compiled");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(workspace.entries));
}
BENCHMARK(BM_CompileNodelist)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
