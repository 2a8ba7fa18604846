/*
 * Picks the file a name pattern stands for. A name without wildcards comes back unchanged. A
 * wildcard in the name part lists the pattern's directory and keeps the non-directory entry whose
 * extension number lies nearest to yearDay. A wildcard in the directory part gives an empty
 * answer, as does a listing with no entry whose extension reads above zero.
 */
#include "compiler/nodelist_selection.h"

#include <cstdlib>

#include "base/text_helpers.h"
#include "platform/directory.h"

namespace vt {

namespace {

// The number formed by the digits after the first '.', 0 when none.
int extensionNumber(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return 0;
  int number = 0;
  // Six digits are far beyond any day of the year and cannot overflow.
  for (size_t i = dot + 1; i < name.size() && i <= dot + 6 && name[i] >= '0' && name[i] <= '9'; ++i)
    number = number * 10 + (name[i] - '0');
  return number;
}

}  // namespace

std::string selectNodelistFile(std::string_view pattern, int yearDay) {
  if (pattern.find_first_of("*?") == std::string_view::npos) return std::string(pattern);
  size_t separator = findLastOf(pattern, "\\/");
  std::string_view directory =
      separator == kNotFound ? std::string_view() : pattern.substr(0, separator + 1);
  std::string_view namePattern = separator == kNotFound ? pattern : pattern.substr(separator + 1);
  // Only the file name may hold wildcards, because the directory part is listed as it is given.
  if (directory.find_first_of("*?") != std::string_view::npos) return {};

  std::string best;
  // Starting at 1000 drops any entry 1000 or more days away. The strict < keeps the first of
  // equally near entries in listing order: with yearDay 340, .339 is 1 away and .346 is 6 away, so
  // .339 wins.
  int bestDistance = 1000;
  for (const platform::DirectoryEntry& entry :
       platform::listDirectory(platform::resolvePathCase(directory), namePattern)) {
    if (entry.status.isDirectory) continue;
    int number = extensionNumber(entry.name);
    // A name with no digits after its dot reads as 0, so it is skipped.
    if (number == 0) continue;
    int distance = std::abs(number - yearDay);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = entry.name;
    }
  }
  if (best.empty()) return best;
  // The directory part keeps its trailing separator, so joining the two strings gives the full
  // path.
  return std::string(directory) + best;
}

}  // namespace vt
