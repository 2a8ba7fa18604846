// Test helper: a Squish area in a scratch directory, written from builder
// bytes or created by the base, with its files read back for the decoder.
#pragma once

#include <memory>
#include <string>

#include "msgbase/squish_base.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/squish_fixture.h"

namespace vt::testing {

class SquishTestArea {
 public:
  std::string path() const { return dir_ / "area"; }
  std::string file(const char* extension) const { return path() + extension; }

  void write(const SquishAreaBuilder::Built& built) {
    dir_.write("area.sqd", built.sqd);
    dir_.write("area.sqi", built.sqi);
  }
  void writeRaw(const std::string& sqd, const std::string& sqi) {
    dir_.write("area.sqd", sqd);
    dir_.write("area.sqi", sqi);
  }

  std::string sqd() const { return ScratchDirectory::read(file(".sqd")); }
  std::string sqi() const { return ScratchDirectory::read(file(".sqi")); }
  std::string sql() const { return ScratchDirectory::read(file(".sql")); }
  DecodedArea decode() const { return decodeSquishArea(sqd(), sqi()); }

  std::unique_ptr<SquishBase> base(uint32_t user = 0) const {
    return std::make_unique<SquishBase>(path(), user);
  }

 private:
  ScratchDirectory dir_;
};

// Puts the text into a fresh line list, one line per line feed.
inline void setLines(TextLineList& lines, const std::string& text) {
  lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    lines.append(text.substr(start, end - start + 1));
    start = end + 1;
  }
}

inline std::string joinLines(const TextLineList& lines) {
  std::string out;
  for (const TextLine& line : lines) out += line.text;
  return out;
}

}  // namespace vt::testing
