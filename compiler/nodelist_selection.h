// Choosing the current nodelist among dated files: NODELIST.* matches
// NODELIST.339, NODELIST.346, ...; the one whose extension number is closest
// to today's day of the year is taken.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// A name without `*` or `?` is answered as written. Otherwise the matching
// file whose extension (the digits after its first '.') is nearest to yearDay
// (0 = January 1st), closer than 1000, joined to the pattern's directory part;
// extensions that read as 0 are skipped, the first of equally near files wins.
// Empty when no file qualifies.
std::string selectNodelistFile(std::string_view pattern, int yearDay);

}  // namespace vt
