// Writes a Version 7 nodelist (data file, address index, sysop index and
// raw-line file) from a St. Louis nodelist: test data and the demo's, laid
// out as the published format describes. Small lists only: the indexes get
// one index block over their leaves at most.
#pragma once

#include <string>
#include <string_view>

namespace vt {

struct Version7Files {
  std::string data;       // .dat
  std::string addresses;  // .ndx
  std::string sysops;     // the sysop index
  std::string rawLines;   // .dtp
};

// Builds the files; false (with the reason) when the list is too large for
// two index levels or holds no entry. Node flags: Hub bit 0, Host bit 1,
// Region bit 2, Zone bit 3 (the default type names); a point is marked with
// bit 12 and keeps its number in the hub field.
bool buildVersion7(std::string_view nodelist, Version7Files& files, std::string& problem);

}  // namespace vt
