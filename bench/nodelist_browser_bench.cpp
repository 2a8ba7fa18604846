// The nodelist browser over 50,000 generated entries, compiled by vtnc and
// written as a Version 7 nodelist: opening at the match for a name and for
// an address (the files opened, the entry located, a page of 19 entries read
// and drawn), and one typed character that refines the search. Target: each
// under 5 ms. "calls" counts the system calls of one open (where the kernel
// lets us count), which stays near the page's reads plus the index path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/syscall_counter.h"
#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "config/keywords.h"
#include "config/settings.h"
#include "platform/console/headless_console.h"
#include "reader/nodelist_browser.h"
#include "tests/support/nodelist_generator.h"
#include "tests/support/scratch_directory.h"
#include "tools/version7_writer.h"
#include "ui/event.h"
#include "ui/key_codes.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace {

constexpr size_t kEntries = 50000;
constexpr double kLimitMs = 5.0;

struct Lists {
  Lists();
  vt::testing::ScratchDirectory dir;
};

// The generated lists compiled by vtnc into the scratch folder and written
// there as NODEX.* and SYSOP.ndx; once a run.
Lists& lists() {
  static Lists made;
  return made;
}

Lists::Lists() {
  {
    Lists& l = *this;
    const vt::bench::GeneratedLists generated = vt::bench::generateNodelists(kEntries, 7);
    l.dir.write("NODELIST.123", generated.nodelist);
    l.dir.write("POINTS.123", generated.pointList);
    const std::string config = l.dir.write(
        "vtnc.cfg", "NODEPATH " + l.dir.path() + "\nNODELIST " + (l.dir / "NODELIST.123") +
                        "\nNODELIST " + (l.dir / "POINTS.123") + " Points24\n");
    const char* argv[] = {"vtnc", config.c_str()};
    vt::TextOutput output;
    if (vt::runNodelistCompiler(2, argv, output, 123) != 0) std::abort();
    vt::Version7Files v7;
    std::string problem;
    if (!vt::buildVersion7(generated.nodelist, v7, problem)) std::abort();
    l.dir.write("NODEX.dat", v7.data);
    l.dir.write("NODEX.ndx", v7.addresses);
    l.dir.write("NODEX.dtp", v7.rawLines);
    l.dir.write("SYSOP.ndx", v7.sysops);
  }
}

class Screen {
 public:
  Screen() {
    auto owned = std::make_unique<vt::platform::HeadlessConsole>(80, 24);
    console = owned.get();
    screen = std::make_unique<vt::TScreen>(std::move(owned));
    vt::initKeyboard();
  }
  ~Screen() { vt::doneKeyboard(); }
  vt::platform::HeadlessConsole* console;
  std::unique_ptr<vt::TScreen> screen;
};

void useKind(uint16_t kind) {
  vt::Settings& s = vt::settings();
  s.nodelistKind = kind;
  s.nodelistPath = lists().dir.path();
  s.nodelistDataName = "NODEX";
  s.nodelistIndexName = "SYSOP";
  s.akaList.assign(1, vt::FidoAddress{});
  s.akaList.front().zone = 2;
  s.akaList.front().net = 5020;
}

// One open of the browser on the text, with `typed` characters after it,
// left with Esc.
void browseOnce(Screen& s, const std::string& text, const std::string& typed) {
  for (char c : typed)
    s.console->typeKeys({static_cast<uint16_t>(0x1E00 | static_cast<uint8_t>(c))});
  s.console->typeKeys({vt::kbEsc});
  std::unique_ptr<vt::NodelistBrowser> browser = vt::openNodelistBrowser(vt::TRect(0, 0, 79, 22));
  browser->setSearchText(text);
  if (browser->run() != vt::cmCancel) std::abort();
}

void runBrowser(benchmark::State& state, uint16_t kind, const std::string& text,
                const std::string& typed) {
  lists();
  vt::resetSettings(lists().dir.path(), 80);
  useKind(kind);
  Screen screen;
  browseOnce(screen, text, typed);  // the files in the page cache, as after the first look-up
  vt::bench::SyscallCounter counter;
  counter.start();
  browseOnce(screen, text, typed);
  const uint64_t calls = counter.stop();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) browseOnce(screen, text, typed);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  if (counter.available()) state.counters["calls"] = static_cast<double>(calls);
  if (state.iterations() > 0) {
    state.counters["of_limit"] = spent.count() / static_cast<double>(state.iterations()) / kLimitMs;
  }
}

void BM_CompiledByName(benchmark::State& state) {
  runBrowser(state, vt::word::kCompiled, "Jane Weber", "");
}
void BM_CompiledByAddress(benchmark::State& state) {
  runBrowser(state, vt::word::kCompiled, "2:5020/100", "");
}
void BM_CompiledRefine(benchmark::State& state) {
  runBrowser(state, vt::word::kCompiled, "Web", "e");
}
void BM_Version7ByName(benchmark::State& state) {
  runBrowser(state, vt::word::kVersion7, "Jane Weber", "");
}
void BM_Version7ByAddress(benchmark::State& state) {
  runBrowser(state, vt::word::kVersion7, "2:5020/100", "");
}
void BM_Version7Refine(benchmark::State& state) {
  runBrowser(state, vt::word::kVersion7, "Web", "e");
}

}  // namespace

BENCHMARK(BM_CompiledByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledByAddress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledRefine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Version7ByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Version7ByAddress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Version7Refine)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
