// Writing new *.MSG messages one after the other in one process, into an
// empty folder: 1,000 and 10,000 messages. Writing must stay linear in the
// number of files the folder holds: the "growth" counter of the 10,000 run
// is its time per message over the 1,000 run's (limit 2; 1 is linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "msgbase/msg_base.h"
#include "tests/support/scratch_directory.h"

namespace {

double& perMessageAtThousand() {
  static double seconds = 0;
  return seconds;
}

void BM_WriteMsgMessages(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double perMessage = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vt::testing::ScratchDirectory folder;
    vt::MsgBase base(folder.path() + "/area", "lastread", 0);
    if (!base.open()) state.SkipWithError("cannot open");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      vt::MessageHeader& h = base.header();
      h.clear();
      h.fromName = "Bench Writer";
      h.toName = "All";
      h.subject = "Message " + std::to_string(i);
      h.bodyLines.append("A line of text for the benchmark.\n");
      if (!base.writeMessage(false)) {
        state.SkipWithError("write failed");
        break;
      }
      base.releaseMessage();
    }
    perMessage =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
    state.PauseTiming();
    base.close();
    state.ResumeTiming();
  }
  state.counters["us_per_message"] = perMessage * 1e6;
  if (count == 1000) perMessageAtThousand() = perMessage;
  if (count == 10000 && perMessageAtThousand() > 0) {
    state.counters["growth"] = perMessage / perMessageAtThousand();
  }
}
BENCHMARK(BM_WriteMsgMessages)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
