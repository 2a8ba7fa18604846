// One nodelist or point list line at a time: keeps the current zone, net,
// node and point that the context lines set, and answers the entries that
// node and point lines give. Fields are taken by their positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiler_config.h"

namespace vt {

struct ParsedEntry {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;
  size_t systemNamePosition = 0;  // of the system-name field within the line
  std::string sysopName;          // underscores turned into blanks
};

class NodelistParser {
 public:
  NodelistParser(ListFormat format, int defaultZone);

  // Parses a line that is neither blank nor a comment (leading blanks are
  // allowed). Answers true with the entry when the line gives one; zone 0, a
  // missing system name, location or sysop name give none.
  bool parse(std::string_view line, ParsedEntry& entry);

 private:
  bool parseNodelist(std::string_view keyword, std::string_view numberText);
  bool parsePointList(std::string_view keyword, std::string_view numberText,
                      std::string_view addressText);
  bool setBoss(std::string_view addressText);

  ListFormat format_;
  int defaultZone_;
  int zone_;
  int net_ = 0;
  int node_ = 0;
  int point_ = 0;
  // A context line with a number out of range leaves the context unknown:
  // the lines under it give nothing until the next good context line.
  bool zoneKnown_ = true;
  bool netKnown_ = true;
};

// Reads a nodelist number: leading blanks, an optional sign, digits. False
// when there are no digits or the value is outside 0..32767.
bool readNodelistNumber(std::string_view text, int& number);

// "%u:%u/%u.%u" of an entry, as the include and exclude patterns see it.
std::string entryAddressText(const ParsedEntry& entry);

// Kept when the address matches an include pattern, else dropped when it
// matches an exclude pattern.
bool passesFilters(const std::string& addressText, const std::vector<std::string>& include,
                   const std::vector<std::string>& exclude);

}  // namespace vt
