// Compiling a generated nodelist and point list of 100,000 entries in all,
// against `sort` of the same keys (each entry's number and sysop name, one
// line each) in the same run ("of_sort"; limit 3) and, where they are
// installed, crashlist and ifindex indexing the nodelist ("of_crashlist",
// "of_ifindex"; limit 1).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiler_config.h"
#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "tests/support/nodelist_generator.h"
#include "tests/support/run_program.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

// The keys of every entry of the lists, one per line: the second field (the
// number) and the fifth (the sysop's name).
std::string keysOf(const std::string& lists) {
  std::string keys;
  size_t start = 0;
  while (start < lists.size()) {
    size_t end = lists.find('\n', start);
    if (end == std::string::npos) end = lists.size();
    std::string_view line(lists.data() + start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    size_t field = 0;
    size_t from = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i < line.size() && line[i] != ',') continue;
      if (field == 1 || field == 4) {
        keys.append(line.substr(from, i - from));
        keys += '\n';
      }
      ++field;
      from = i + 1;
    }
  }
  return keys;
}

// Wall seconds of a program run, the best of three; 0 when it fails.
double bestRunSeconds(const std::vector<std::string>& command) {
  double best = 0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    vt::testing::ProgramResult r = vt::testing::runProgram(command);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.status != 0) return 0;
    best = round == 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

void BM_CompileNodelist(benchmark::State& state) {
  Workspace workspace(static_cast<size_t>(state.range(0)));
  NullOutput output;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    vt::NodelistCompiler compiler(workspace.config, output);
    vt::CompileTotals totals = compiler.run();
    if (totals.entries != workspace.entries) state.SkipWithError("not every entry was compiled");
  }
  const double perRun =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(workspace.entries));

  const std::string keys = workspace.directory + "/keys.txt";
  std::ofstream(keys, std::ios::binary) << keysOf(readAll(workspace.directory + "/NODELIST.123") +
                                                  readAll(workspace.directory + "/POINTS24.123"));
  const double sort =
      bestRunSeconds({"env", "LC_ALL=C", "sort", "-o", workspace.directory + "/sorted.txt", keys});
  if (sort > 0) {
    state.counters["of_sort"] = perRun / sort;
    state.counters["of_limit"] = perRun / (3 * sort);
  }
  if (!vt::testing::findProgram("crashlist").empty()) {
    // crashlist reads the nodelist named in its own settings file (points
    // lists are a format of their own to it): the nodelist alone.
    std::ofstream(workspace.directory + "/cmnodelist.prefs") << "NODELIST.123\n";
    const double crashlist = bestRunSeconds({"crashlist", workspace.directory});
    if (crashlist > 0) state.counters["of_crashlist"] = perRun / crashlist;
  }
  // ifindex (Debian's ifcico) indexes the nodelist named in its settings.
  const std::string ifindex = "/usr/lib/ifmail/ifindex";
  if (std::filesystem::exists(ifindex)) {
    const std::string& d = workspace.directory;
    std::ofstream(d + "/ifmail.cfg")
        << "logfile " << d << "/iflog\ndebugfile " << d << "/ifdebug\naddress 2:240/5\nnodelist "
        << d << "/NODELIST.123\noutbound " << d << "\ninbound " << d << "\n";
    const double seconds = bestRunSeconds({ifindex, "-I", d + "/ifmail.cfg"});
    if (seconds > 0) state.counters["of_ifindex"] = perRun / seconds;
  }
}
BENCHMARK(BM_CompileNodelist)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
