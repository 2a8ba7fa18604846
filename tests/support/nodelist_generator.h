// Makes realistic St. Louis nodelists for benchmarks and tests: zones,
// regions, hosts, hubs and nodes with phone, speed and flag fields, Pvt, Hold
// and Down lines, comment lines, and a Points24 point list for some nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vt::bench {

struct GeneratedLists {
  std::string nodelist;     // CR LF lines, ending in 0x1A
  std::string pointList;    // Points24 format
  size_t nodeEntries = 0;   // lines of the nodelist that give an entry
  size_t pointEntries = 0;  // lines of the point list that give an entry
};

// About `entries` entries in all, a tenth of them points. The same seed gives
// the same lists.
GeneratedLists generateNodelists(size_t entries, uint32_t seed);

}  // namespace vt::bench
