/*
 * Splits nodelist text into positional fields and turns underscores into blanks.
 */
#include "nodelist/nodelist_line.h"

#include <algorithm>

namespace vt {

std::vector<std::string_view> splitNodelistFields(std::string_view text, size_t maxFields) {
  std::vector<std::string_view> fields;
  if (maxFields == 0) return fields;
  size_t start = 0;
  // Example: maxFields 3 on "a,b,c,d" gives "a", "b", "c,d"; empty text gives one empty field.
  while (fields.size() + 1 < maxFields) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) break;
    fields.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

std::string underscoresToSpaces(std::string_view text) {
  std::string result(text);
  std::replace(result.begin(), result.end(), '_', ' ');
  return result;
}

}  // namespace vt
