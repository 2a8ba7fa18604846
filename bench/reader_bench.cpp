// Message reader speed: a 1 MiB message in a *.MSG area, opened in the reader
// on a headless 80x25 screen (read, control lines, charset, layout, first
// draw) and scrolled to the end of its text.
//
// Target: opening the message and going to its end under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "areas/message_base_factory.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "platform/console/headless_console.h"
#include "reader/message_reader.h"
#include "tests/support/msg_fixture.h"
#include "tests/support/scratch_directory.h"
#include "ui/screen.h"

namespace {

constexpr size_t kMessageBytes = 1 << 20;

struct WorkArea {
  WorkArea() {
    // Quoted and plain paragraphs with kludges, a tear line and an origin.
    std::string text =
        "\x01MSGID: 2:5020/1 12345678\r\x01"
        "CHRS: IBMPC 2\r";
    const std::string plain =
        "The quick brown fox jumps over the lazy dog, and *again* over the /lazy/ cat. ";
    int line = 0;
    while (text.size() < kMessageBytes) {
      text += (line % 5 == 0 ? "JD> " : "") + plain + plain + "\r";
      if (++line % 7 == 0) text += "\r";
    }
    text += "--- bench\r * Origin: Bench (2:5020/1)\r";
    text.push_back('\0');
    vt::testing::RawMsg message;
    message.text = text;
    std::ofstream(path + "/1.msg", std::ios::binary) << message.bytes();
    area.tag = "BENCH";
    area.path = path;
    area.setBaseType(vt::kBaseMsg);
    area.setKind(vt::kKindEchomail);
    area.profile = &vt::defaultProfile();
  }
  vt::testing::ScratchDirectory scratch;
  std::string path = scratch.path();
  vt::AreaRecord area;
};

void BM_OpenOneMegabyteMessageAndGoToItsEnd(benchmark::State& state) {
  vt::resetSettings("", 80);
  WorkArea work;
  vt::TScreen screen(std::make_unique<vt::platform::HeadlessConsole>(80, 25));
  for (auto _ : state) {
    auto base = vt::createMessageBase(work.area, vt::settings());
    if (!base || !base->open()) {
      state.SkipWithError("the area does not open");
      return;
    }
    vt::TMessageReader reader(std::move(base), 1);
    reader.markWhenShown = false;
    reader.loadMessage(1);
    reader.textEnd();
    benchmark::DoNotOptimize(reader.topLine());
    state.counters["lines"] = static_cast<double>(reader.display().size());
  }
}
BENCHMARK(BM_OpenOneMegabyteMessageAndGoToItsEnd)->Unit(benchmark::kMillisecond);

// Line by line to the end: each step moves the rows and draws one.
void BM_ScrollOneMegabyteMessageLineByLine(benchmark::State& state) {
  vt::resetSettings("", 80);
  WorkArea work;
  vt::TScreen screen(std::make_unique<vt::platform::HeadlessConsole>(80, 25));
  auto base = vt::createMessageBase(work.area, vt::settings());
  if (!base || !base->open()) {
    state.SkipWithError("the area does not open");
    return;
  }
  vt::TMessageReader reader(std::move(base), 1);
  reader.markWhenShown = false;
  reader.loadMessage(1);
  for (auto _ : state) {
    reader.textHome();
    while (reader.topLine() < reader.maxTop()) reader.lineDown();
  }
  state.counters["steps"] = reader.maxTop();
}
BENCHMARK(BM_ScrollOneMegabyteMessageLineByLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
