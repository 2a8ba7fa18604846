// Internal editor speed on a headless 80x25 screen.
//
// Typing: 1,000 characters typed into the middle of a 5,000-line text of
// plain and quoted paragraphs, each key re-wrapping its paragraph and
// drawing the rows that change. Target: under 0.2 ms per key (the
// "us_per_key" counter, in microseconds; "limit_us" shows the target).
//
// Blocks: 50,000 lines marked, cut and pasted back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "config/settings.h"
#include "fido/text_line.h"
#include "platform/console/headless_console.h"
#include "ui/screen.h"
#include "writer/message_editor.h"

namespace {

constexpr int kLines = 5000;
constexpr int kKeys = 1000;
constexpr double kLimitMicroseconds = 200;  // 0.2 ms

// Paragraphs of five lines, every third one quoted, each ended by an LF and
// an empty line.
void makeText(vt::TextLineList& lines, int count) {
  const std::string words = "The quick brown fox jumps over the lazy dog and *again* over the cat ";
  int paragraph = 0;
  while (static_cast<int>(lines.size()) < count) {
    const bool quoted = paragraph % 3 == 1;
    std::string text = quoted ? " JD> " : "";
    for (int i = 0; i < 5; ++i) text += words;
    text.back() = '\n';
    lines.append(text);
    lines.append("\n");
    ++paragraph;
  }
}

void BM_TypeThousandKeysInTheMiddle(benchmark::State& state) {
  vt::resetSettings("", 80);
  vt::TScreen screen(std::make_unique<vt::platform::HeadlessConsole>(80, 25));
  const std::string typed = "lorem ipsum dolor sit amet ";
  double seconds = 0;
  for (auto _ : state) {
    vt::TextLineList lines;
    makeText(lines, kLines);
    vt::TMessageEditor editor(lines, nullptr, nullptr);
    editor.open(1);
    editor.gotoLine(editor.text().lineCount() / 2, 10);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kKeys; ++i) {
      editor.handleKey(static_cast<unsigned char>(typed[static_cast<size_t>(i) % typed.size()]));
    }
    vt::flushScreen();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count());
    seconds += spent.count();
    benchmark::DoNotOptimize(editor.text().lineCount());
  }
  state.counters["us_per_key"] =
      seconds * 1e6 / (static_cast<double>(kKeys) * static_cast<double>(state.iterations()));
  state.counters["limit_us"] = kLimitMicroseconds;
}
BENCHMARK(BM_TypeThousandKeysInTheMiddle)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CutAndPasteFiftyThousandLines(benchmark::State& state) {
  vt::resetSettings("", 80);
  vt::TScreen screen(std::make_unique<vt::platform::HeadlessConsole>(80, 25));
  for (auto _ : state) {
    state.PauseTiming();
    vt::TextLineList lines;
    makeText(lines, 60000);
    auto editor = std::make_unique<vt::TMessageEditor>(lines, nullptr, nullptr);
    editor->open(1);
    state.ResumeTiming();
    namespace ec = vt::editor_command;
    editor->gotoLine(5000);
    editor->handleCommand(ec::kMarkBlock);
    editor->gotoLine(54999);
    editor->handleCommand(ec::kMarkBlock);
    editor->handleCommand(ec::kCutBlock);
    editor->handleCommand(ec::kPasteBlock);
    state.PauseTiming();
    benchmark::DoNotOptimize(editor->text().lineCount());
    editor.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CutAndPasteFiftyThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
