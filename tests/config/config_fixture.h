// Test helpers for the configuration tests: the shipped language texts, a
// captured report list, and a scratch directory for fixture files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "config/config_reader.h"
#include "config/language.h"
#include "config/report.h"
#include "config/settings.h"
#include "tests/support/scratch_directory.h"

namespace vt {

// Test output shows a language text by its number.
inline void PrintTo(Text text, std::ostream* os) {
  *os << "text " << static_cast<int>(text);
}

}  // namespace vt

namespace vt::testing {

// Loads a copy of the built language file, so the tests format the real texts.
// With reload, also after another language file was loaded.
inline void loadShippedLanguage(bool reload = false) {
  static bool loaded = false;
  if (loaded && !reload) return;
  ScratchDirectory scratch;
  std::string copy = scratch / "veltrm.lng";
  std::filesystem::copy_file(VT_BINARY_DIR "/bin/veltrm.lng", copy);
  LanguageLoadResult result = loadLanguageFileFrom(copy);
  ASSERT_EQ(result.status, LanguageStatus::Loaded) << result.message();
  loaded = true;
}

// Collects the reports made while it lives.
class CapturedReports {
 public:
  CapturedReports() {
    previous_ = setReportSink([this](const Report& r) { reports.push_back(r); });
  }
  ~CapturedReports() { setReportSink(previous_); }
  CapturedReports(const CapturedReports&) = delete;
  CapturedReports& operator=(const CapturedReports&) = delete;

  std::vector<Text> messages() const {
    std::vector<Text> n;
    for (const Report& r : reports) n.push_back(r.message);
    return n;
  }

  std::vector<Report> reports;

 private:
  ReportSink previous_;
};

// A scratch directory with a configuration reader working in it.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadShippedLanguage();
    areaList().clear();
    resetSettings(scratch.path(), 80);
  }
  void TearDown() override { areaList().clear(); }

  // Writes a configuration file and reads it through loadConfiguration.
  bool load(const std::string& text, const std::string& name = "veltrm.cfg") {
    std::string path = scratch.write(name, text);
    return loadConfiguration(path, scratch.path(), 80).complete;
  }
  // Reads lines with a reader of our own (no finishing step).
  void read(ConfigReader& reader, const std::string& text, const std::string& name = "part.cfg") {
    reader.readConfigFile(scratch.write(name, text));
  }

  std::vector<std::string> tags() const {
    std::vector<std::string> t;
    for (const auto& area : areaList().records) {
      t.push_back(area->isSeparator() ? "-" + area->description : area->tag);
    }
    return t;
  }

  ScratchDirectory scratch;
};

}  // namespace vt::testing
