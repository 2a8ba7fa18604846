// Message base speed: for every base format that can be created, builds an
// area of 10,000 messages through MessageBase, then times opening it (the
// number table), reading every header (mode 1) and reading every message in
// full (mode 2). Each benchmark reports messages per second.
//
// Targets on a 10,000-message *.MSG area: open under 50 ms, every header
// under 200 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "bench/work_folder.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "msgbase/message_base.h"

namespace {

// builtArea marks a format as built only when the base then reports exactly this many messages.
constexpr uint32_t kMessages = 10000;

struct Format {
  const char* name;
  uint8_t baseType;
  const char* pathInArea;  // directory or base name below the work folder
};

// builtArea finds a format's slot by its pointer offset into this array, so formats passed to it
// must be elements of kFormats, not copies.
const Format kFormats[] = {
    {"msg", vt::kBaseMsg, "msg"},
    {"hudson", vt::kBaseHudson, "hudson"},
    {"jam", vt::kBaseJam, "jam/area"},
    {"squish", vt::kBaseSquish, "squish/area"},
};

// Built once and shared by every base. The identity name matches the toName that fillMessage gives
// every fifth message.
vt::Settings& benchSettings() {
  static vt::Settings settings = [] {
    vt::Settings s;
    s.identities.push_back(vt::Identity{"Bench User", vt::FidoAddress{2, 240, 5, 0, ""}});
    return s;
  }();
  return settings;
}

// A message as an echomail area holds it: kludges, some 20 lines of text,
// tear line, origin, SEEN-BY and PATH.
void fillMessage(vt::MessageHeader& h, uint32_t i) {
  // The header object is reused for every write, so clearing it drops the previous message's lines
  // and fields.
  h.clear();
  h.fromName = "Sender Number " + std::to_string(i % 97);
  h.toName = (i % 5 == 0) ? "Bench User" : "All";
  h.subject = "Benchmark subject line " + std::to_string(i);
  // Node numbers cycle from 1 to 300; for example, i = 301 gives node 2.
  h.origAddress = vt::FidoAddress{2, 240, static_cast<int16_t>(i % 300 + 1), 0, ""};
  h.destAddress = vt::FidoAddress{2, 240, 5, 0, ""};
  h.dateWritten.day = static_cast<int32_t>(i % 28 + 1);
  h.dateWritten.month = static_cast<int32_t>(i % 12);
  h.dateWritten.year = 24;
  h.dateWritten.hour = static_cast<int32_t>(i % 24);
  h.dateWritten.minute = static_cast<int32_t>(i % 60);
  h.attributes = vt::attr::kLocal | vt::attr::kSent;
  char id[64];
  // For i = 5 the line reads MSGID: 2:240/6 60000005, since 5 % 300 + 1 = 6 and 0x60000000 + 5
  // prints as 60000005.
  std::snprintf(id, sizeof id, "\x01MSGID: 2:240/%u %08x\n", i % 300 + 1, 0x60000000u + i);
  h.controlLines.append(id);
  h.controlLines.append("\x01PID: Bench 1.0\n");
  for (int line = 0; line < 20; ++line) {
    h.bodyLines.append("This is line " + std::to_string(line) +
                       " of a benchmark message, long enough to look like real text.\n");
  }
  h.bodyLines.append("--- Bench\n");
  h.bodyLines.append(" * Origin: The benchmark board (2:240/" + std::to_string(i % 300 + 1) +
                     ")\n");
  h.bodyLines.append("SEEN-BY: 240/1 5 7 9 11 13 15 17 19 21 23 25\n");
  h.bodyLines.append("\x01PATH: 240/1 5\n");
}

struct BuiltArea {
  std::unique_ptr<vt::AreaRecord> area;
  bool ok = false;
};

// Builds the area once; false when the format cannot be created here.
BuiltArea& builtArea(const Format& format) {
  // The tried flags allow one build attempt per format, even a failed one, so later benchmarks of
  // that format skip at once instead of rebuilding.
  static BuiltArea built[std::size(kFormats)];
  static bool tried[std::size(kFormats)] = {};
  // For example, &kFormats[2] gives slot 2, the JAM entry.
  size_t slot = static_cast<size_t>(&format - kFormats);
  if (tried[slot]) return built[slot];
  tried[slot] = true;
  BuiltArea& result = built[slot];
  result.area = std::make_unique<vt::AreaRecord>();
  vt::AreaRecord& area = *result.area;
  area.tag = format.name;
  area.path = vt::bench::workFolder().path + "/" + format.pathInArea;
  // For jam/area this creates work/jam; for msg only the work folder. The next line also creates
  // work/<name>, which gives the *.MSG and Hudson formats their own folders.
  std::filesystem::create_directories(std::filesystem::path(area.path).parent_path());
  std::filesystem::create_directories(vt::bench::workFolder().path + "/" + format.name);
  if (format.baseType == vt::kBaseHudson) area.path = vt::bench::workFolder().path + "/hudson";
  area.board = 1;
  area.setBaseType(format.baseType);
  area.setKind(vt::kKindEchomail);
  std::unique_ptr<vt::MessageBase> base = vt::createMessageBase(area, benchSettings());
  // Returns with ok still false, so every benchmark of this format skips.
  if (!base || !base->open()) return result;
  // One lock covers all 10,000 writes. It is released on each exit path only if it was taken.
  bool locked = base->lockBase(true);
  for (uint32_t i = 0; i < kMessages; ++i) {
    fillMessage(base->header(), i);
    // On the first failed write the error is printed, the base is closed and the area stays marked
    // unbuilt.
    if (!base->writeMessage(false)) {
      std::fprintf(stderr, "%s: write %u failed with error %u\n", format.name, i, base->error());
      if (locked) base->lockBase(false);
      base->close();
      return result;
    }
    base->releaseMessage();
  }
  if (locked) base->lockBase(false);
  result.ok = base->messageCount() == kMessages;
  base->close();
  return result;
}

// Each call creates a new base object over the shared built area, owned by the caller.
std::unique_ptr<vt::MessageBase> openedBase(benchmark::State& state, const Format& format) {
  BuiltArea& built = builtArea(format);
  if (!built.ok) {
    state.SkipWithError("the format cannot be built here");
    return nullptr;
  }
  std::unique_ptr<vt::MessageBase> base = vt::createMessageBase(*built.area, benchSettings());
  if (!base || !base->open()) {
    state.SkipWithError("the area does not open");
    return nullptr;
  }
  return base;
}

// The first open, inside openedBase, only proves the area opens. The base is closed again so that
// each iteration times one open and close.
void openArea(benchmark::State& state, const Format* format) {
  std::unique_ptr<vt::MessageBase> base = openedBase(state, *format);
  if (!base) return;
  base->close();
  for (auto _ : state) {
    bool opened = base->open();
    benchmark::DoNotOptimize(opened);
    benchmark::DoNotOptimize(base->messageCount());
    base->close();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
}

// Reads messages 1 to count in order. A single failed select or read ends the benchmark with an
// error.
void readAll(benchmark::State& state, const Format* format, uint32_t mode) {
  std::unique_ptr<vt::MessageBase> base = openedBase(state, *format);
  if (!base) return;
  uint32_t count = base->messageCount();
  for (auto _ : state) {
    for (uint32_t index = 1; index <= count; ++index) {
      if (!base->selectMessage(index) || !base->readMessage(mode)) {
        state.SkipWithError("a message does not read");
        return;
      }
      benchmark::DoNotOptimize(base->header().number);
      base->releaseMessage();
    }
  }
  base->close();
  // Items are iterations times count, so the report is in messages per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void readHeaders(benchmark::State& state, const Format* format) {
  readAll(state, format, vt::kReadHeader);
}

void readFull(benchmark::State& state, const Format* format) {
  readAll(state, format, vt::kReadText);
}

// Registers open/, headers/ and full/ for each format. Passing &format keeps the pointer inside
// kFormats, as builtArea requires.
int registerAll() {
  for (const Format& format : kFormats) {
    std::string name = format.name;
    benchmark::RegisterBenchmark(("open/" + name).c_str(), openArea, &format)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("headers/" + name).c_str(), readHeaders, &format)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("full/" + name).c_str(), readFull, &format)
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}

// Initializing this namespace-scope constant runs registerAll before main, so BENCHMARK_MAIN finds
// the benchmarks already registered.
const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
