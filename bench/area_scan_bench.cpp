// The count scan the area list runs when it opens, over 1,000 areas: 200
// Hudson boards of one base, and about 270 areas each of *.MSG, JAM and
// Squish, every area holding a few hundred messages. Target: under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "areas/area_scan.h"
#include "config/area_list.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "tests/support/area_fixture.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAreas = 1000;
constexpr int kHudsonBoards = 200;
constexpr int kMessagesPerArea = 250;

// The files of a template area copied under another name: JAM and Squish
// bases by their extensions, *.MSG areas as a whole directory.
void copyBase(uint8_t baseType, const std::string& from, const std::string& to) {
  if (baseType == vt::kBaseMsg) {
    fs::copy(from, to, fs::copy_options::recursive);
    return;
  }
  const std::vector<std::string> extensions =
      baseType == vt::kBaseJam ? std::vector<std::string>{".jhr", ".jdx", ".jdt", ".jlr"}
                               : std::vector<std::string>{".sqd", ".sqi", ".sql"};
  for (const std::string& extension : extensions) {
    if (fs::exists(from + extension)) fs::copy_file(from + extension, to + extension);
  }
}

struct Setup {
  vt::testing::ScratchDirectory scratch;
  std::string directory = scratch.path();
  vt::Settings settings;
  vt::AreaList areas;
  std::vector<int> indices;

  Setup() {
    settings.identities.push_back({"Bench Sysop", {}});
    settings.hudsonPath = directory + "/hudson";
    makeHudson();
    // One filled template per format, copied for every further area.
    const uint8_t formats[] = {vt::kBaseMsg, vt::kBaseJam, vt::kBaseSquish};
    std::string templates[3];
    for (int f = 0; f < 3; ++f) {
      templates[f] = directory + "/template" + std::to_string(f);
      if (formats[f] == vt::kBaseMsg) fs::create_directories(templates[f]);
      auto area =
          vt::testing::makeAreaRecord("TEMPLATE", formats[f], vt::kKindEchomail, templates[f]);
      vt::testing::postMessages(*area, settings, kMessagesPerArea, [](int i) {
        return i % 40 == 0 ? std::string("Bench Sysop") : "Reader " + std::to_string(i % 23);
      });
      vt::testing::setLastReadIndex(*area, settings, kMessagesPerArea / 2);
    }
    for (int i = kHudsonBoards; i < kAreas; ++i) {
      const int f = i % 3;
      const std::string path = directory + "/area" + std::to_string(i);
      copyBase(formats[f], templates[f], path);
      areas.records.push_back(vt::testing::makeAreaRecord("AREA." + std::to_string(i), formats[f],
                                                          vt::kKindEchomail, path));
    }
    for (int i = 0; i < areas.count(); ++i) indices.push_back(i);
  }

  // 200 boards of kMessagesPerArea messages each, half of every board read.
  void makeHudson() {
    std::vector<vt::testing::HudsonMessage> table;
    table.reserve(static_cast<size_t>(kHudsonBoards) * kMessagesPerArea);
    std::vector<std::pair<int, int>> lastRead;
    int number = 1;
    for (int board = 1; board <= kHudsonBoards; ++board) {
      for (int i = 0; i < kMessagesPerArea; ++i) {
        vt::testing::HudsonMessage m;
        m.number = number++;
        m.board = board;
        table.push_back(m);
        if (i == kMessagesPerArea / 2) lastRead.emplace_back(board, m.number);
      }
      areas.records.push_back(vt::testing::makeAreaRecord("BOARD." + std::to_string(board),
                                                          vt::kBaseHudson, vt::kKindEchomail,
                                                          settings.hudsonPath, board));
    }
    fs::create_directories(settings.hudsonPath);
    vt::testing::writeHudson(settings.hudsonPath, table);
    vt::testing::writeLastRead(settings.hudsonPath, 0, lastRead);
  }
};

Setup& setup() {
  static Setup shared;
  return shared;
}

void BM_StartupCountScan(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    const int scanned = vt::scanAreas(s.areas, s.settings, vt::ScanKind::Count, s.indices);
    if (scanned != kAreas) state.SkipWithError("an area did not open");
    benchmark::DoNotOptimize(scanned);
  }
  state.counters["areas"] = kAreas;
}
BENCHMARK(BM_StartupCountScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
