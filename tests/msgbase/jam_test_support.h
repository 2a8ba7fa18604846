// Shared pieces of the JAM base tests: a scratch base path, file snapshots,
// and the lines of a read message as plain texts.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/jam_base.h"
#include "msgbase/name_keys.h"
#include "tests/support/jam_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt::testing {

inline constexpr const char* kJamExtensions[] = {".jhr", ".jdt", ".jdx", ".jlr"};
inline const uint32_t kSysopCrc = jamNameCrc("Sysop");

// A base under a fresh directory.
struct JamScratch {
  ScratchDirectory dir;
  std::string base = dir / "area";

  std::unique_ptr<JamBase> make(uint32_t areaKind = 1, uint32_t user = kSysopCrc) const {
    auto jam = std::make_unique<JamBase>(base, user);
    jam->setAreaKind(areaKind);
    return jam;
  }
  std::unique_ptr<JamBase> openWith(const JamFixture& fixture, uint32_t areaKind = 1) const {
    fixture.writeTo(base);
    auto jam = make(areaKind);
    if (!jam->open()) return nullptr;
    return jam;
  }
  // Every file's bytes, to show that an operation wrote nothing.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const char* extension : kJamExtensions) {
      files[extension] = ScratchDirectory::read(base + extension);
    }
    return files;
  }
  JamDecoded decode() const { return decodeJam(base); }
};

inline std::vector<std::string> lineTexts(const TextLineList& lines) {
  std::vector<std::string> out;
  for (const TextLine& line : lines) out.push_back(line.text);
  return out;
}

inline void setLines(TextLineList& list, const std::vector<std::string>& lines) {
  list.clear();
  for (const std::string& line : lines) list.append(line);
}

}  // namespace vt::testing
