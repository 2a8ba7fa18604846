// JAM base on a large area: opening (the index scan), reading every header as
// the message list does, reading every message in full as a search does, and
// writing a new message. The area holds 100,000 messages whose texts average
// about 1 KB, with the subfields a tosser writes (addresses, names, subject,
// MSGID, REPLY, PID, a kludge, SEEN-BY and PATH); one message in 50 is deleted.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/area_size.h"
#include "bench/cat_baseline.h"
#include "config/area_record.h"
#include "msgbase/jam_base.h"
#include "msgbase/name_keys.h"
#include "tests/support/jam_fixture.h"

namespace {

std::string textOf(int i) {
  // Lines of 40-75 characters; 200 to 1,850 bytes, about 1 KB on average.
  std::string text;
  size_t want = 200 + static_cast<size_t>((i * 7919) % 1650);
  int line = 0;
  while (text.size() < want) {
    size_t width = 40 + static_cast<size_t>((i + line * 13) % 36);
    text += std::string(width, static_cast<char>('a' + (i + line) % 26));
    text += '\r';
    ++line;
  }
  return text + "--- Tool 1.0\r * Origin: A bench system (2:240/5)\r";
}

struct Area {
  std::string directory;
  std::string base;

  Area() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-bench-XXXXXX").string();
    directory = ::mkdtemp(pattern.data()) != nullptr ? pattern : ".";
    base = directory + "/area";
    vt::testing::JamFixture fixture;
    fixture.messages.reserve(vt::bench::largeAreaMessages());
    for (int i = 0; i < vt::bench::largeAreaMessages(); ++i) {
      vt::testing::JamFixtureMessage m = vt::testing::JamFixtureMessage::simple(
          "Writer " + std::to_string(i % 89), "Reader " + std::to_string(i % 97),
          "Subject of message " + std::to_string(i), textOf(i));
      m.subfields.push_back({4, "2:240/5 " + std::to_string(0x10000000 + i)});
      if (i % 3 != 0) m.subfields.push_back({5, "2:240/6 " + std::to_string(0x20000000 + i)});
      m.subfields.push_back({7, "Tool 1.0"});
      m.subfields.push_back({2000, "TZUTC: 0100"});
      m.subfields.push_back({2001, "240/1 5 6 7 100 200 300 2000 2001 5020/1 5030/2"});
      m.subfields.push_back({2001, "5040/3 5050/4"});
      m.subfields.push_back({2002, "240/5 1"});
      m.dateWritten = 1600000000u + static_cast<uint32_t>(i) * 60;
      m.dateReceived = m.dateWritten + 3600;
      m.deleted = i % 50 == 49;
      fixture.messages.push_back(std::move(m));
    }
    fixture.writeTo(base);
  }
  ~Area() {
    std::error_code ignored;
    if (directory != ".") std::filesystem::remove_all(directory, ignored);
  }
};

Area& area() {
  static Area shared;
  return shared;
}

std::unique_ptr<vt::JamBase> openBase(benchmark::State& state) {
  auto base = std::make_unique<vt::JamBase>(area().base, vt::jamNameCrc("Sysop"));
  base->setAreaKind(vt::kKindEchomail);
  if (!base->open()) state.SkipWithError("open failed");
  return base;
}

double secondsPerIteration(const benchmark::State& state,
                           std::chrono::steady_clock::time_point start) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0;
}

void BM_JamOpen(benchmark::State& state) {
  area();
  for (auto _ : state) {
    auto base = openBase(state);
    benchmark::DoNotOptimize(base->messageCount());
    base->lastRead();
    base->close();
  }
}
BENCHMARK(BM_JamOpen)->Unit(benchmark::kMillisecond);

// Every header (mode 1), as the message list reads them. Limit: 3 × cat of
// the header and index files.
void BM_JamReadAllHeaders(benchmark::State& state) {
  auto base = openBase(state);
  uint32_t count = base->messageCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    uint32_t read = 0;
    for (uint32_t i = 1; i <= count; ++i) {
      if (base->selectMessage(i) && base->readMessage(vt::kReadHeader)) ++read;
      base->releaseMessage();
    }
    if (read != count) state.SkipWithError("not every header read");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
  vt::bench::reportAgainstCat(state, secondsPerIteration(state, start),
                              {area().base + ".jhr", area().base + ".jdx"}, 3);
}
BENCHMARK(BM_JamReadAllHeaders)->Unit(benchmark::kMillisecond);

// Every message with its subfield lines and text (mode 2). Limit: 3 × cat of
// all the base files.
void BM_JamReadAllMessages(benchmark::State& state) {
  auto base = openBase(state);
  uint32_t count = base->messageCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    uint32_t read = 0;
    for (uint32_t i = 1; i <= count; ++i) {
      if (base->selectMessage(i) && base->readMessage(vt::kReadText)) ++read;
      base->releaseMessage();
    }
    if (read != count) state.SkipWithError("not every message read");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
  vt::bench::reportAgainstCat(
      state, secondsPerIteration(state, start),
      {area().base + ".jhr", area().base + ".jdx", area().base + ".jdt", area().base + ".jlr"}, 3);
}
BENCHMARK(BM_JamReadAllMessages)->Unit(benchmark::kMillisecond);

// A new message appended to the large area (base lock, header, text, index).
void BM_JamWriteMessage(benchmark::State& state) {
  auto base = openBase(state);
  for (auto _ : state) {
    vt::MessageHeader& h = base->header();
    h.clear();
    h.fromName = "Joe Sender";
    h.toName = "All";
    h.subject = "Benchmark";
    h.controlLines.append("\x01MSGID: 2:240/5 12345678\n");
    h.bodyLines.append(std::string(70, 'x') + "\n");
    if (!base->writeMessage(false)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_JamWriteMessage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
