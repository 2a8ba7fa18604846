// Reading a configuration of many areas, as every start does (`veltrm -w`
// writes the area file after it): 10,000 and 20,000 AREADEF lines. Target:
// 20,000 areas in under 0.2 s of CPU, growing linearly; the "of_limit"
// counter is the measured time over that limit, scaled to the area count.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "config/area_list.h"
#include "config/config_reader.h"
#include "config/settings.h"
#include "tests/support/scratch_directory.h"

namespace {

constexpr double kLimitSecondsFor20000 = 0.2;

std::string configurationOf(int areas) {
  std::string text = "ADDRESS 2:5020/1\nUSERNAME Bench Sysop\nHUDSONPATH hudson\n";
  for (int i = 0; i < areas; ++i) {
    const std::string n = std::to_string(i);
    text += "AREADEF FIDO.AREA" + n + " \"Area " + n + "\" F ECHO JAM jam/area" + n + " .\n";
  }
  return text;
}

void BM_ReadConfiguration(benchmark::State& state) {
  const int areas = static_cast<int>(state.range(0));
  vt::testing::ScratchDirectory scratch;
  const std::string path = scratch.write("veltrm.cfg", configurationOf(areas));
  const std::clock_t start = std::clock();
  for (auto _ : state) {
    vt::areaList().clear();
    vt::resetSettings(scratch.path(), 80);
    vt::loadConfiguration(path, scratch.path(), 80);
    if (vt::areaList().count() != areas) state.SkipWithError("areas missing");
  }
  const double cpuSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
                            static_cast<double>(state.iterations());
  state.counters["areas"] = areas;
  state.counters["of_limit"] = cpuSeconds / (kLimitSecondsFor20000 * areas / 20000.0);
  vt::areaList().clear();
}
BENCHMARK(BM_ReadConfiguration)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
