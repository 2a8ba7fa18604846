// The compiler's configuration file vtnc.cfg: output directory, up to 30
// nodelists with their formats and default zones, and address patterns that
// keep or drop entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiler_output.h"

namespace vt {

inline constexpr size_t kMaxNodelists = 30;

enum class ListFormat : int {
  kNodelist = 0,  // plain St. Louis nodelist
  kPoints24 = 1,  // point list with Host lines naming the boss node
  kBoss = 2,      // point list with Boss lines
};

struct NodelistSource {
  std::string configured;  // the name as written in the configuration
  std::string fileName;    // the file chosen, absolute; empty when none
  ListFormat listFormat = ListFormat::kNodelist;
  int defaultZone = 0;
};

struct CompilerConfig {
  std::string nodePath;  // output directory; empty: the current directory
  std::vector<NodelistSource> nodelists;
  std::vector<std::string> includePatterns;
  std::vector<std::string> excludePatterns;
  int errorCount = 0;
};

// Reads the configuration, reporting each problem on the output and counting
// it. yearDay (0 = January 1st) chooses among wildcard-matched nodelists.
// Answers false when the file cannot be opened.
bool readCompilerConfig(std::string_view path, CompilerConfig& config, CompilerOutput& output,
                        int yearDay);

}  // namespace vt
