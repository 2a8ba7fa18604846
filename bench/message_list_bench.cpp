// The message list on 100,000-message JAM and Squish areas: opening the list
// (the base opened and the first screen read and drawn) and paging from the
// first screen to the last and back. Targets: the first screen under 20 ms,
// each page under 20 ms. The list reads only the headers it shows, so both
// stay flat in the size of the area.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "areas/message_base_factory.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "platform/console/headless_console.h"
#include "reader/message_list.h"
#include "tests/support/jam_fixture.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/squish_fixture.h"
#include "ui/screen.h"

namespace {

// openBase rejects any base whose message count differs from this, so both fixtures must write
// exactly this many messages.
constexpr int kMessages = 100000;
// Command values handed to TMessageList::executeCommand by the paging benchmarks.
constexpr int32_t kPageDown = 0x5731, kPageUp = 0x948C, kFirst = 0xEE0A;

// One scratch folder for the whole run, removed at exit.
vt::testing::ScratchDirectory& work() {
  static vt::testing::ScratchDirectory folder;
  return folder;
}

// Lines end in CR, as in the fixture texts of the JAM benchmark; each message is one text line and
// a tear line.
std::string textOf(int i) {
  return "Line of message " + std::to_string(i) + "\r--- Tool 1.0\r";
}

std::string jamArea() {
  // The static lambda runs once per process, so every JAM benchmark shares one base. Setup calls
  // this before the timing loop, so the first benchmark pays the build cost outside its timed
  // iterations.
  static std::string base = [] {
    vt::testing::JamFixture fixture;
    fixture.messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
      fixture.messages.push_back(vt::testing::JamFixtureMessage::simple(
          "Writer " + std::to_string(i % 89), "Reader " + std::to_string(i % 97),
          "Subject of message " + std::to_string(i), textOf(i)));
    }
    std::string path = work().path() + "/jam";
    fixture.writeTo(path);
    return path;
  }();
  return base;
}

std::string squishArea() {
  // Built once like the JAM area. The builder returns the data and index bytes in memory, and the
  // loop writes them to the .sqd and .sqi files.
  static std::string base = [] {
    vt::testing::SquishAreaBuilder builder;
    for (int i = 0; i < kMessages; ++i) {
      vt::testing::FixtureMessage m;
      m.from = "Writer " + std::to_string(i % 89);
      m.to = "Reader " + std::to_string(i % 97);
      m.subject = "Subject of message " + std::to_string(i);
      m.text = textOf(i);
      builder.add(std::move(m));
    }
    vt::testing::SquishAreaBuilder::Built built = builder.build();
    std::string path = work().path() + "/squish";
    for (auto [extension, bytes] : {std::pair{".sqd", &built.sqd}, {".sqi", &built.sqi}}) {
      std::FILE* file = std::fopen((path + extension).c_str(), "wb");
      // On failure the cached path is empty for the rest of the run, and the area is not rebuilt.
      if (file == nullptr) return std::string();
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    return path;
  }();
  return base;
}

// A screen, the area record and its base.
struct Setup {
  // The console is 80 by 25. Any base type other than kBaseJam gets the Squish area.
  explicit Setup(uint8_t baseType)
      : screen(std::make_unique<vt::platform::HeadlessConsole>(80, 25)) {
    area.tag = "BENCH";
    area.setBaseType(baseType);
    area.setKind(vt::kKindEchomail);
    area.profile = &vt::defaultProfile();
    area.path = baseType == vt::kBaseJam ? jamArea() : squishArea();
  }
  // The checks short-circuit, so messageCount is asked only of a base that opened. Any failure
  // gives null, and the callers skip with an error.
  std::unique_ptr<vt::MessageBase> openBase() {
    auto base = vt::createMessageBase(area);
    if (!base || !base->open() || base->messageCount() != kMessages) return nullptr;
    return base;
  }
  vt::TScreen screen;
  vt::AreaRecord area;
};

// Each iteration opens the base, builds and opens the list, then closes the base, so the time
// covers the base open and the first screen.
void openList(benchmark::State& state, uint8_t baseType) {
  Setup setup(baseType);
  for (auto _ : state) {
    auto base = setup.openBase();
    if (!base) {
      state.SkipWithError("the area cannot be opened");
      return;
    }
    setup.area.currentMessage = kMessages / 2;
    // Rows 0 to 23 give a 24-row list inside the 25-row console.
    vt::TMessageList list(vt::TRect(0, 0, 79, 23), base.get());
    list.open();
    benchmark::DoNotOptimize(list.focusedIndex());
    base->close();
  }
}

// The list is opened once, before timing. Each iteration jumps to the first message, pages down
// 200 times and up 200 times, adding 400 to pages.
void pageThrough(benchmark::State& state, uint8_t baseType) {
  Setup setup(baseType);
  auto base = setup.openBase();
  if (!base) {
    state.SkipWithError("the area cannot be opened");
    return;
  }
  setup.area.currentMessage = 1;
  vt::TMessageList list(vt::TRect(0, 0, 79, 23), base.get());
  list.open();
  int64_t pages = 0;
  constexpr int kPages = 200;  // to row 4,200 and back
  for (auto _ : state) {
    list.executeCommand(kFirst);
    for (int i = 0; i < kPages; ++i) list.executeCommand(kPageDown);
    for (int i = 0; i < kPages; ++i) list.executeCommand(kPageUp);
    pages += 2 * kPages;
  }
  // kIsRate divides pages by the elapsed time and kInvert turns that into seconds per page; for
  // example, 400 pages in 2 s reports 0.005 s per page.
  state.counters["page"] = benchmark::Counter(
      static_cast<double>(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Starts at message 99,500 and pages down until the focused index reaches kMessages, then pages up
// 25 times. Later iterations start from where the previous one stopped.
void pageToTheEnd(benchmark::State& state, uint8_t baseType) {
  Setup setup(baseType);
  auto base = setup.openBase();
  if (!base) {
    state.SkipWithError("the area cannot be opened");
    return;
  }
  setup.area.currentMessage = kMessages - 500;
  vt::TMessageList list(vt::TRect(0, 0, 79, 23), base.get());
  list.open();
  int64_t pages = 0;
  for (auto _ : state) {
    while (list.focusedIndex() < kMessages) {
      list.executeCommand(kPageDown);
      ++pages;
    }
    for (int i = 0; i < 25; ++i, ++pages) list.executeCommand(kPageUp);
  }
  state.counters["page"] = benchmark::Counter(
      static_cast<double>(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Each function is registered once per base type, named with the jam or squish suffix, and the
// base type is passed as its extra argument.
BENCHMARK_CAPTURE(openList, jam, vt::kBaseJam)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openList, squish, vt::kBaseSquish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageThrough, jam, vt::kBaseJam)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageThrough, squish, vt::kBaseSquish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageToTheEnd, jam, vt::kBaseJam)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageToTheEnd, squish, vt::kBaseSquish)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
