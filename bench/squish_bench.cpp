// Squish base on a large area, and the rebuilding of reply links in every
// base format.
//
// The Squish area holds 100,000 messages laid out by the Squish tests'
// builder: control information with MSGID, REPLY and PID, texts of 200 to
// 1,850 bytes. Targets: opening under 50 ms, reading every header under
// 300 ms.
//
// Reply links are rebuilt on areas written through the bases, in threads of
// five messages (a subject and four answers with "Re: " subjects, each answer
// with a REPLY to the thread's first MSGID): 10,000 messages for Squish and
// JAM, and 1,000, 5,000 and 10,000 for *.MSG and Hudson, whose subject method
// grows with the square of the area.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/reply_link_rebuild.h"
#include "bench/area_size.h"
#include "bench/cat_baseline.h"
#include "bench/syscall_counter.h"
#include "bench/work_folder.h"
#include "config/area_record.h"
#include "msgbase/hudson_base.h"
#include "msgbase/jam_base.h"
#include "msgbase/msg_base.h"
#include "msgbase/squish_base.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/squish_fixture.h"

namespace {

std::string textOf(int i) {
  std::string text;
  // The body target runs from 200 to 1,849 bytes, spread by the multiplier 7919; for i = 1 it is
  // 200 + 7919 % 1650 = 200 + 1319 = 1519 bytes, and the last line may overshoot it.
  size_t want = 200 + static_cast<size_t>((i * 7919) % 1650);
  int line = 0;
  while (text.size() < want) {
    // Each line is 40 to 75 copies of one letter, which moves on with i and the line number; for i
    // = 1 the first line is 41 'b's.
    size_t width = 40 + static_cast<size_t>((i + line * 13) % 36);
    text += std::string(width, static_cast<char>('a' + (i + line) % 26));
    text += '\r';
    ++line;
  }
  // The tear line and origin follow the filler, so every text ends the same way whatever its
  // length.
  return text + "--- Tool 1.0\r * Origin: A bench system (2:240/5)\r";
}

// Gives "2:240/5 " and eight hex digits of 0x10000000 + i, so i = 255 gives "2:240/5 100000ff";
// ids stay unique and eight digits wide up to 0xEFFFFFFF.
std::string msgIdOf(int i) {
  char text[40];
  std::snprintf(text, sizeof text, "2:240/5 %08x", 0x10000000u + static_cast<unsigned>(i));
  return text;
}

// The 100,000-message Squish area, written once.
const std::string& largeSquishArea() {
  // The static lambda builds and writes the area on the first call only; later benchmarks reuse
  // the files, and the empty string it returns on a write failure stays cached as well.
  static std::string path = [] {
    vt::testing::SquishAreaBuilder builder;
    for (int i = 0; i < vt::bench::largeAreaMessages(); ++i) {
      vt::testing::FixtureMessage m;
      m.from = "Writer " + std::to_string(i % 89);
      m.to = "Reader " + std::to_string(i % 97);
      m.subject = "Subject of message " + std::to_string(i);
      m.control = "\x01MSGID: " + msgIdOf(i);
      // Two messages in three carry a REPLY to the one before: i = 4 replies to msgIdOf(3), and i
      // = 3 has none. Since i = 0 is a multiple of 3, msgIdOf(-1) is never asked for.
      if (i % 3 != 0) m.control += "\x01REPLY: " + msgIdOf(i - 1);
      m.control += "\x01PID: Tool 1.0";
      m.text = textOf(i);
      builder.add(std::move(m));
    }
    vt::testing::SquishAreaBuilder::Built built = builder.build();
    std::string base = vt::bench::workFolder().path + "/large";
    for (auto [extension, bytes] : {std::pair{".sqd", &built.sqd}, {".sqi", &built.sqi}}) {
      std::FILE* file = std::fopen((base + extension).c_str(), "wb");
      // An empty path is the failure signal that openLarge checks for.
      if (file == nullptr) return std::string();
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    return base;
  }();
  return path;
}

// Returns null after SkipWithError when the area is missing, does not open or holds a different
// count, so each caller just returns on null.
std::unique_ptr<vt::SquishBase> openLarge(benchmark::State& state) {
  const std::string& path = largeSquishArea();
  auto base = std::make_unique<vt::SquishBase>(path, 0);
  // path.empty() is tested first, so open() is never tried on an empty base name.
  if (path.empty() || !base->open() ||
      base->messageCount() != static_cast<uint32_t>(vt::bench::largeAreaMessages())) {
    state.SkipWithError("the large area cannot be built");
    return nullptr;
  }
  return base;
}

// Opening the area and counting it. Limit: 2 × cat of the index file.
void squishOpen(benchmark::State& state) {
  auto base = openLarge(state);
  if (!base) return;
  // The first open only validates the area; closing it makes every timed iteration start from a
  // closed base.
  base->close();
  // The clock spans all iterations, loop overhead included, and is divided by the iteration count
  // before the cat comparison with factor 2.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bool opened = base->open();
    benchmark::DoNotOptimize(opened);
    benchmark::DoNotOptimize(base->messageCount());
    base->close();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (state.iterations() > 0) {
    vt::bench::reportAgainstCat(state, seconds / static_cast<double>(state.iterations()),
                                {largeSquishArea() + ".sqi"}, 2);
  }
}

// Every header (as the message list reads them) or every message in full.
// Limits: 3 × cat of the index and data files.
void squishRead(benchmark::State& state, uint32_t mode) {
  auto base = openLarge(state);
  if (!base) return;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Message numbers are 1-based and run through the whole area in order.
    for (uint32_t index = 1; index <= static_cast<uint32_t>(vt::bench::largeAreaMessages());
         ++index) {
      // One unreadable message ends the whole benchmark rather than being skipped.
      if (!base->selectMessage(index) || !base->readMessage(mode)) {
        state.SkipWithError("a message does not read");
        return;
      }
      benchmark::DoNotOptimize(base->header().number);
      // Each message is released before the next select, so only one is held at a time.
      base->releaseMessage();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          vt::bench::largeAreaMessages());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (state.iterations() > 0) {
    const std::string& path = largeSquishArea();
    vt::bench::reportAgainstCat(state, seconds / static_cast<double>(state.iterations()),
                                {path + ".sqd", path + ".sqi"}, 3);
  }
}

void squishHeaders(benchmark::State& state) {
  squishRead(state, vt::kReadHeader);
}
void squishFull(benchmark::State& state) {
  squishRead(state, vt::kReadText);
}

// Areas for the link rebuild.
enum Format { kMsg, kHudson, kJam, kSquish };
// Indexed by Format, so its order must match the enum; the names become parts of the work folder
// names.
const char* const kFormatNames[] = {"msg", "hudson", "jam", "squish"};

std::unique_ptr<vt::MessageBase> makeBase(Format format, const std::string& folder) {
  std::filesystem::create_directories(folder);
  std::unique_ptr<vt::MessageBase> base;
  switch (format) {
    case kMsg:
      base = std::make_unique<vt::MsgBase>(folder, "lastread", 0);
      break;
    case kHudson:
      // An empty Hudson base is written only when msginfo.bbs is absent, so a folder from an
      // earlier run keeps its messages.
      if (!std::filesystem::exists(folder + "/msginfo.bbs")) {
        vt::testing::writeHudson(folder, std::vector<vt::testing::HudsonMessage>{});
      }
      base = std::make_unique<vt::HudsonBase>(1, folder, "", 0);
      break;
    case kJam:
      base = std::make_unique<vt::JamBase>(folder + "/area", 0);
      break;
    case kSquish:
      base = std::make_unique<vt::SquishBase>(folder + "/area", 0);
      break;
  }
  base->setAreaKind(vt::kKindEchomail);
  return base;
}

// Writes count messages in threads of five: for i = 7 the thread is 1, the subject is "Re: Topic
// number 1" and the REPLY points at msgIdOf(5). Returns false at the first failed write.
bool writeThreads(vt::MessageBase& base, int count) {
  // The lock result is kept so the base is unlocked only when the lock was taken.
  bool locked = base.lockBase(true);
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    vt::MessageHeader& h = base.header();
    h.clear();
    h.fromName = "Writer " + std::to_string(i % 89);
    h.toName = "All";
    int thread = i / 5;
    h.subject = (i % 5 == 0 ? "" : "Re: ") + std::string("Topic number ") + std::to_string(thread);
    h.origAddress = vt::FidoAddress{2, 240, 5, 0, ""};
    // Days cycle from 1 to 28, which is valid in every month.
    h.dateWritten.day = 1 + i % 28;
    h.dateWritten.year = 24;
    h.attributes = vt::attr::kLocal;
    h.controlLines.append("\x01MSGID: " + msgIdOf(i) + "\n");
    if (i % 5 != 0) h.controlLines.append("\x01REPLY: " + msgIdOf(i - i % 5) + "\n");
    h.bodyLines.append("A short text of message " + std::to_string(i) + ".\n");
    ok = base.writeMessage(false);
    base.releaseMessage();
  }
  if (locked) base.lockBase(false);
  return ok;
}

void relink(benchmark::State& state, Format format) {
  const int count = static_cast<int>(state.range(0));
  std::string folder = vt::bench::workFolder().path + "/relink-" + kFormatNames[format] + "-" +
                       std::to_string(count);
  // Checked before makeBase creates the folder: messages are written only into a new folder, and
  // the count check below rejects a folder left short by an earlier failed write.
  bool fresh = !std::filesystem::exists(folder);
  std::unique_ptr<vt::MessageBase> base = makeBase(format, folder);
  if (!base->open() || (fresh && !writeThreads(*base, count)) ||
      base->messageCount() != static_cast<uint32_t>(count)) {
    state.SkipWithError("the area cannot be written");
    return;
  }
  vt::RelinkSummary summary;
  vt::bench::SyscallCounter calls;
  uint64_t made = 0;
  for (auto _ : state) {
    // Only the rebuild call sits between start and stop, so the count holds no setup calls; made
    // adds up every iteration.
    calls.start();
    const bool rebuilt = vt::rebuildReplyLinks(*base, nullptr, &summary);
    made += calls.stop();
    // A false result is taken to mean that the base has no rebuild method.
    if (!rebuilt) {
      state.SkipWithError("no method for the base");
      return;
    }
  }
  // Limit: 5 system calls a message on average.
  if (calls.available() && state.iterations() > 0) {
    // For 120,000 calls over one iteration of 10,000 messages this gives 12 calls a message and an
    // of_limit of 2.4.
    const double perMessage =
        static_cast<double>(made) / static_cast<double>(state.iterations()) / count;
    state.counters["calls_per_msg"] = perMessage;
    state.counters["of_limit"] = perMessage / 5;
  }
  // summary holds the figures of the last rebuild.
  state.counters["linked"] = summary.linked;
  state.counters["skipped"] = summary.skipped;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
  base->close();
}

void relinkMsg(benchmark::State& state) {
  relink(state, kMsg);
}
void relinkHudson(benchmark::State& state) {
  relink(state, kHudson);
}
void relinkJam(benchmark::State& state) {
  relink(state, kJam);
}
void relinkSquish(benchmark::State& state) {
  relink(state, kSquish);
}

}  // namespace

BENCHMARK(squishOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(squishHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(squishFull)->Unit(benchmark::kMillisecond);
// range(0) carries the message count; one iteration each, since a rebuild over many messages is
// slow and repeats the same work.
BENCHMARK(relinkSquish)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(relinkJam)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(relinkMsg)->Arg(1000)->Arg(5000)->Arg(10000)->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(relinkHudson)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
