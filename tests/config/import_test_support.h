// Shared test fixture of the import tests: a configuration test whose area
// lines are read back from the area file text in a compact form.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "config/settings.h"
#include "config/tosser_import.h"
#include "tests/config/config_fixture.h"
#include "tests/config/import_fixtures.h"

namespace vt::testing {

class ImportTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    FidoAddress main;
    parseFullAddress(main, "2:5020/9999");
    settings().akaList.push_back(main);
  }

  // The area file lines without the heading, runs of spaces made one, and
  // the scratch directory written as "@".
  std::vector<std::string> areaLines() const {
    std::vector<std::string> lines;
    std::istringstream in(areaFileText());
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == ';') continue;
      std::string compact;
      for (char c : line) {
        if (c == ' ' && !compact.empty() && compact.back() == ' ') continue;
        compact += c;
      }
      while (!compact.empty() && compact.back() == ' ') compact.pop_back();
      size_t at;
      while ((at = compact.find(scratch.path())) != std::string::npos) {
        compact.replace(at, scratch.path().size(), "@");
      }
      lines.push_back(compact);
    }
    return lines;
  }

  void mapDrive(const std::string& from, const std::string& to) {
    settings().pathReplacements.push_back(TextPair{from, scratch / to});
  }
};

}  // namespace vt::testing
