// The message search over every message of a 100,000-message JAM area and
// of a 100,000-message Squish area (about 1 KiB of text each), a body search
// for one word that 1 message in 1,000 holds, with the mark action. The
// same run times grep over the base files, page cache warm. The limit: the
// search takes at most twice as long as `grep -a -c WORD` ("of_limit").
// grep runs with LC_ALL=C (bytes, not UTF-8). Plain `grep -c` is reported
// too ("grep_ms", "of_grep") but is no yardstick: on a binary file it stops
// at the first match, so over a Squish base it reads under 1 MB of the
// 110 MB; `-a` makes it read every byte, as the search does. Each figure is
// the best of several runs, since the machine's other work makes single
// runs of a few milliseconds unsteady.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "bench/area_size.h"
#include "bench/work_folder.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "platform/console/headless_console.h"
#include "reader/marked_messages.h"
#include "reader/message_reader.h"
#include "search/message_search.h"
#include "tests/support/jam_fixture.h"
#include "tests/support/squish_fixture.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

extern char** environ;

namespace {

constexpr const char* kWord = "quuxolotl";

// About 1 KiB of words in lines of up to 70 characters; every 1,000th
// message holds the word searched for.
std::string textOf(int i) {
  static const char* const kWords[] = {"the",    "message", "area",  "network", "node",
                                       "point",  "reply",   "about", "system",  "mail",
                                       "answer", "echo",    "with",  "between", "number"};
  std::string text;
  std::string line;
  unsigned seed = static_cast<unsigned>(i) * 2654435761u;
  while (text.size() < 1000) {
    seed = seed * 1103515245u + 12345u;
    line += kWords[(seed >> 16) % 15];
    line += ' ';
    if (line.size() > 64) {
      text += line + "\r";
      line.clear();
    }
  }
  if (i % 1000 == 500) text += std::string("here is the ") + kWord + " you look for\r";
  return text + "--- Tool 1.0\r * Origin: A bench system (2:240/5)\r";
}

const std::string& jamArea() {
  static std::string base = [] {
    vt::testing::JamFixture fixture;
    fixture.messages.reserve(vt::bench::largeAreaMessages());
    for (int i = 0; i < vt::bench::largeAreaMessages(); ++i) {
      vt::testing::JamFixtureMessage m = vt::testing::JamFixtureMessage::simple(
          "Writer " + std::to_string(i % 89), "Reader " + std::to_string(i % 97),
          "Subject of message " + std::to_string(i), textOf(i));
      m.subfields.push_back({4, "2:240/5 " + std::to_string(0x10000000 + i)});
      m.subfields.push_back({7, "Tool 1.0"});
      fixture.messages.push_back(std::move(m));
    }
    std::string path = vt::bench::workFolder().path + "/jam";
    fixture.writeTo(path);
    return path;
  }();
  return base;
}

const std::string& squishArea() {
  static std::string path = [] {
    vt::testing::SquishAreaBuilder builder;
    for (int i = 0; i < vt::bench::largeAreaMessages(); ++i) {
      vt::testing::FixtureMessage m;
      m.from = "Writer " + std::to_string(i % 89);
      m.to = "Reader " + std::to_string(i % 97);
      m.subject = "Subject of message " + std::to_string(i);
      m.control = "\x01MSGID: 2:240/5 " + std::to_string(0x10000000 + i) + "\x01PID: Tool 1.0";
      m.text = textOf(i);
      builder.add(std::move(m));
    }
    vt::testing::SquishAreaBuilder::Built built = builder.build();
    std::string base = vt::bench::workFolder().path + "/squish";
    for (auto [extension, bytes] : {std::pair{".sqd", &built.sqd}, {".sqi", &built.sqi}}) {
      std::FILE* file = std::fopen((base + extension).c_str(), "wb");
      if (file == nullptr) return std::string();
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    return base;
  }();
  return path;
}

// grep -c over the files, output dropped; the best of five runs.
double grepSeconds(const std::vector<std::string>& files, bool allText) {
  std::vector<std::string> words{"grep", "-c", kWord};
  if (allText) words.insert(words.begin() + 1, "-a");
  words.insert(words.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // grep in the C locale: the environment as it is, LC_ALL replaced.
  std::vector<std::string> environment{"LC_ALL=C"};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) environment.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  double best = 0;
  for (int pass = 0; pass < 5; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), envp.data()) != 0) return 0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = pass == 0 ? seconds : std::min(best, seconds);
  }
  posix_spawn_file_actions_destroy(&actions);
  return best;
}

void searchArea(benchmark::State& state, uint8_t baseType, const std::string& path,
                const std::vector<std::string>& files) {
  if (path.empty()) {
    state.SkipWithError("the area cannot be built");
    return;
  }
  auto owned = std::make_unique<vt::platform::HeadlessConsole>(80, 25);
  vt::platform::HeadlessConsole* console = owned.get();
  vt::TScreen screen(std::move(owned));
  vt::initKeyboard();
  // The closing key of the run.
  console->setWhenInputEmpty([](vt::platform::HeadlessConsole& c) {
    if (!c.polling()) c.typeKeys({0x1C0D});
  });
  vt::areaList().clear();
  auto record = std::make_unique<vt::AreaRecord>();
  record->tag = "BENCH";
  record->path = path;
  record->setBaseType(baseType);
  record->setKind(vt::kKindEchomail);
  record->profile = &vt::defaultProfile();
  vt::AreaRecord& area = *record;
  vt::areaList().records.push_back(std::move(record));
  std::unique_ptr<vt::MessageBase> base = vt::createMessageBase(area, vt::settings());
  if (!base || !base->open()) {
    state.SkipWithError("open failed");
    return;
  }
  vt::TMessageReader reader(std::move(base), 1);
  vt::searchList() = {{{kWord, vt::search_flag::kBody}}};
  vt::searchOptions() = vt::SearchOptions();
  vt::searchOptions().action = vt::search_action::kMark;
  vt::searchOptions().fromStart = 1;

  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    vt::startSearch(reader);
    benchmark::DoNotOptimize(vt::searchRun().found);
    const double once =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds = seconds == 0 ? once : std::min(seconds, once);
  }
  state.counters["best_ms"] = seconds * 1000;
  state.counters["found"] = vt::searchRun().found;
  state.counters["examined"] = vt::searchRun().examined;
  const double grep = grepSeconds(files, false);
  if (grep > 0) {
    state.counters["grep_ms"] = grep * 1000;
    state.counters["of_grep"] = seconds / grep;
  }
  const double grepAll = grepSeconds(files, true);
  if (grepAll > 0) {
    state.counters["grep_a_ms"] = grepAll * 1000;
    state.counters["of_grep_a"] = seconds / grepAll;
    state.counters["of_limit"] = seconds / (grepAll * 2);
  }
  vt::searchList().clear();
  vt::areaList().clear();
  vt::doneKeyboard();
}

void BM_SearchJamBody(benchmark::State& state) {
  const std::string& path = jamArea();
  searchArea(state, vt::kBaseJam, path, {path + ".jhr", path + ".jdt", path + ".jdx"});
}
BENCHMARK(BM_SearchJamBody)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_SearchSquishBody(benchmark::State& state) {
  const std::string& path = squishArea();
  searchArea(state, vt::kBaseSquish, path, {path + ".sqd", path + ".sqi"});
}
BENCHMARK(BM_SearchSquishBody)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
