// Writes a Version 7 nodelist (data file, address index, sysop index and
// raw-line file) from a St. Louis nodelist: test data and the demo's, laid
// out as the published format describes, with as many levels of index
// blocks as the list needs.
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

// Builds the files; false (with the reason) when the list holds no entry. Node flags: Hub bit 0,
// Host bit 1, Region bit 2, Zone bit 3 (the default type names); a point is marked with bit 12 and
// keeps its number in the hub field.
bool buildVersion7(std::string_view nodelist, Version7Files& files, std::string& problem);

}  // namespace vt
