// Hudson base: reading every header of a large base (what the message list
// does), the one-pass board count of the area list, and writing a message.
//
// Message numbers are signed 16-bit, so one Hudson base holds at most 32,767
// numbered messages. The 50,000-message bases therefore spread their messages
// over several boards, round robin, with numbers that are unique within each
// board; the single-board base holds the format's maximum.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "areas/hudson_board_scan.h"
#include "bench/cat_baseline.h"
#include "config/area_record.h"
#include "msgbase/hudson_base.h"
#include "tests/support/hudson_fixture.h"

namespace {

struct Workspace {
  std::string directory;
  int boards = 1;

  Workspace(int messages, int boardCount) : boards(boardCount) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-bench-XXXXXX").string();
    directory = ::mkdtemp(pattern.data()) != nullptr ? pattern : ".";
    std::vector<vt::testing::HudsonMessage> table(static_cast<size_t>(messages));
    for (int i = 0; i < messages; ++i) {
      vt::testing::HudsonMessage& m = table[static_cast<size_t>(i)];
      m.board = i % boards + 1;
      m.number = i / boards + 1;
      m.to = "Reader " + std::to_string(i % 97);
      m.from = "Writer " + std::to_string(i % 89);
      m.subject = "Subject of message " + std::to_string(i);
      // One block each: msgtxt.bbs can address 65,536 blocks in all.
      m.text = "\x01MSGID: 2:240/5 " + std::to_string(i) + "\rSome text of a message.\r" +
               std::string(i % 150, 'x') + "\r--- \r * Origin: bench (2:240/5)\r";
      m.attributes = 0x0040;
    }
    vt::testing::writeHudson(directory, table);
  }
  ~Workspace() {
    std::error_code ignored;
    if (directory != ".") std::filesystem::remove_all(directory, ignored);
  }
};

void reportAgainstCat(benchmark::State& state, std::chrono::steady_clock::time_point start,
                      const std::vector<std::string>& files) {
  if (state.iterations() == 0) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  vt::bench::reportAgainstCat(state, seconds / static_cast<double>(state.iterations()), files, 3);
}

// Opens every board and reads every header, as the message list does.
void BM_HudsonReadAllHeaders(benchmark::State& state) {
  Workspace workspace(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t read = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    read = 0;
    for (int board = 1; board <= workspace.boards; ++board) {
      vt::HudsonBase base(board, workspace.directory, "", 0);
      base.setAreaKind(vt::kKindEchomail);
      if (!base.open()) state.SkipWithError("open failed");
      for (uint32_t i = 1; i <= base.messageCount(); ++i) {
        if (base.selectMessage(i) && base.readMessage(vt::kReadHeader)) ++read;
        base.releaseMessage();
      }
      base.close();
    }
  }
  if (read != static_cast<size_t>(state.range(0))) state.SkipWithError("not every header read");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  // Limit: 3 × cat of the index and header files.
  reportAgainstCat(state, start,
                   {workspace.directory + "/msgidx.bbs", workspace.directory + "/msghdr.bbs"});
}
BENCHMARK(BM_HudsonReadAllHeaders)
    ->Args({50000, 200})  // worst case: every board's messages scattered over the files
    ->Args({50000, 2})    // two busy areas tossed together
    ->Args({32767, 1})    // the most one board can hold
    ->Unit(benchmark::kMillisecond);

// Reads every message with its text.
void BM_HudsonReadAllTexts(benchmark::State& state) {
  Workspace workspace(static_cast<int>(state.range(0)), 1);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    vt::HudsonBase base(1, workspace.directory, "", 0);
    if (!base.open()) state.SkipWithError("open failed");
    for (uint32_t i = 1; i <= base.messageCount(); ++i) {
      if (!base.selectMessage(i) || !base.readMessage(vt::kReadText)) state.SkipWithError("read");
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  // Limit: 3 × cat of every file of the base.
  reportAgainstCat(state, start,
                   {workspace.directory + "/msgidx.bbs", workspace.directory + "/msghdr.bbs",
                    workspace.directory + "/msgtxt.bbs", workspace.directory + "/msginfo.bbs",
                    workspace.directory + "/msgtoidx.bbs"});
}
BENCHMARK(BM_HudsonReadAllTexts)->Arg(32767)->Unit(benchmark::kMillisecond);

// The area list's count of all 200 boards in one pass.
void BM_HudsonScanAllBoards(benchmark::State& state) {
  Workspace workspace(static_cast<int>(state.range(0)), 200);
  for (auto _ : state) {
    vt::HudsonBoardCounts counts;
    if (!vt::scanAllBoards(workspace.directory, "", 0, counts)) state.SkipWithError("scan");
    benchmark::DoNotOptimize(counts);
  }
}
BENCHMARK(BM_HudsonScanAllBoards)->Arg(50000)->Unit(benchmark::kMillisecond);

// One new message in a large base (takes the lock, reads msginfo.bbs and
// msgidx.bbs again, appends to four files).
void BM_HudsonWriteMessage(benchmark::State& state) {
  Workspace workspace(static_cast<int>(state.range(0)), 200);
  vt::HudsonBase base(1, workspace.directory, "", 0);
  base.setAreaKind(vt::kKindEchomail);
  if (!base.open()) state.SkipWithError("open failed");
  for (auto _ : state) {
    vt::MessageHeader& h = base.header();
    h.clear();
    h.fromName = "Bench";
    h.toName = "All";
    h.subject = "A new message";
    h.attributes = vt::attr::kLocal;
    h.bodyLines.append("Some text of a new message.\n");
    h.bodyLines.append(std::string(70, 'y') + "\n");
    if (!base.writeMessage(false)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_HudsonWriteMessage)->Arg(50000)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
