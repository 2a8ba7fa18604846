// Configuration texts from a hostile hand. The first byte chooses what the
// rest is: a veltrm configuration file (0 mod 3), a husky fidoconfig read by
// the tosser import (1), or a language text that formats a message with a
// text and a number (2). Nothing may crash or hang, and no expansion may pass
// its limit: every text the reading stores stays within one expanded value
// plus one line, and a formatted message within the cap of its widths.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "config/config_reader.h"
#include "config/config_text.h"
#include "config/report.h"
#include "config/settings.h"
#include "config/text_format.h"
#include "config/tosser_import.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// An expanded value plus the rest of its line.
constexpr size_t kMaxStored = vt::kMaxExpandedText + vt::kMaxConfigLine;
// One conversion gives at most the width cap, or its argument when longer.
constexpr size_t kMaxPerConversion = 1100;

void check(bool condition) {
  if (!condition) std::abort();
}

void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  // A large variable for the %NAME% references of the seeds.
  ::setenv("VT_FUZZ_BIG", std::string(40000, 'x').c_str(), 1);
  vt::setReportSink([](const vt::Report&) {});
}

void readConfiguration(const std::string& path) {
  vt::resetSettings(vt::fuzz::scratchFolder(), 80);
  vt::ConfigReader reader;
  reader.readConfigFile(path);
  const vt::Settings& s = vt::settings();
  for (const std::string* text : {&s.homeDirectory, &s.hudsonPath, &s.hudsonBasePath,
                                  &s.jamLogDirectory, &s.msgLastReadName, &s.keyBindingFile}) {
    check(text->size() <= kMaxStored);
  }
}

void importHusky(const std::string& path) {
  vt::resetSettings(vt::fuzz::scratchFolder(), 80);
  vt::importTosserConfig(vt::word::kHusky, path);
  for (const auto& area : vt::areaList().records) {
    check(area->tag.size() <= kMaxStored);
    check(area->path.size() <= kMaxStored);
    check(area->description.size() <= kMaxStored);
  }
}

void formatMessage(const std::string& format) {
  size_t percents = 0;
  for (char c : format) percents += c == '%';
  size_t bound = format.size() + percents * kMaxPerConversion;
  check(vt::formatChecked(format, {"value", 42}).size() <= bound);
  check(vt::formatChecked(format, {-7}).size() <= bound);
  check(vt::formatChecked(format, {1000000, 3, "text"}).size() <= bound);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare();
  if (size == 0 || vt::fuzz::scratchFolder().empty()) return 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  vt::areaList().clear();
  switch (data[0] % 3) {
    case 0:
    case 1: {
      std::string path = vt::fuzz::scratchFolder() + "/input.cfg";
      vt::fuzz::writeFile(path, text);
      if (data[0] % 3 == 0) {
        readConfiguration(path);
      } else {
        importHusky(path);
      }
      break;
    }
    default:
      formatMessage(text);
      break;
  }
  vt::areaList().clear();
  return 0;
}

namespace vt::fuzz {

std::vector<std::string> seeds() {
  auto input = [](uint8_t mode, const std::string& text) {
    return std::string(1, static_cast<char>(mode)) + text;
  };
  std::string doubling = "set V1=0123456789abcdef\n";
  for (int i = 2; i <= 26; ++i) {
    std::string previous = "[V" + std::to_string(i - 1) + "]";
    doubling += "set V" + std::to_string(i) + "=" + previous + previous + "\n";
  }
  std::string mapLines;
  for (int i = 0; i < 24; ++i) mapLines += "MAPPATH a aa\n";
  std::string references;
  for (int i = 0; i < 40; ++i) references += "%VT_FUZZ_BIG%";
  std::vector<std::string> out;
  out.push_back(input(1, doubling + "EchoArea BIG [V20] -b Jam -d [V13][V13]\nEchoArea A /m/a\n"));
  out.push_back(input(0, mapLines + "HUDSONPATH /a/b\nAPPHOMEDIR /aaa\nHUDSONBASEPATH aaaa\n"));
  out.push_back(input(0, "APPHOMEDIR " + references + "\nFIDOLASTREAD " + references + "\n"));
  out.push_back(input(0, "INCLUDE /dev/zero\nAREAEXCL @/dev/zero\nTAGLINE @/dev/zero\n"));
  out.push_back(input(1, "include /dev/zero\nset A=[A][A]\nEchoArea A [A][A] -b Jam\n"));
  out.push_back(input(2, "%1000000000s and %.1000000000d %-99999999999999999999s"));
  out.push_back(input(2, "%01000000000u|%.1000000000f|%*s"));
  return out;
}

}  // namespace vt::fuzz
