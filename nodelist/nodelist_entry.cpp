/*
 * Fills a browser entry from the text of a nodelist line that starts at its system-name field,
 * taking the comma-separated fields in order and cutting each to the entry's limits.
 */
#include "nodelist/nodelist_entry.h"

#include "nodelist/nodelist_line.h"

namespace vt {

namespace {

std::string cut(std::string_view text, size_t most) {
  return std::string(text.substr(0, most));
}

// The next comma-separated field; empty fields are passed over.
bool nextField(std::string_view& rest, std::string_view& field) {
  while (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);
  if (rest.empty()) return false;
  const size_t comma = rest.find(',');
  field = rest.substr(0, comma);
  rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  return true;
}

}  // namespace

void fillFromNodelistLine(std::string_view line, NodelistEntry& entry) {
  // Only the first line counts; the rest of a read that runs into the next line is dropped.
  std::string_view rest = line.substr(0, line.find_first_of("\r\n"));
  std::string_view field;
  std::string* texts[] = {&entry.systemName, &entry.location, &entry.sysopName, &entry.phone};
  const size_t limits[] = {NodelistEntry::kMaxText, NodelistEntry::kMaxText,
                           NodelistEntry::kMaxSysopName, NodelistEntry::kMaxText};
  for (size_t i = 0; i < 4; ++i) {
    // With empty fields skipped, "Sys,,Town" puts "Town" in the location, and fields run out early
    // on a short line.
    if (!nextField(rest, field)) break;
    *texts[i] = cut(i < 3 ? underscoresToSpaces(field) : std::string(field), limits[i]);
  }
  // Example: "...,9600,CM,XA" gives baud "9600," and flags "CM,XA", the flags keeping their
  // commas.
  if (nextField(rest, field)) entry.baudText = cut(field, NodelistEntry::kMaxBaud) + ",";
  entry.flagsText = cut(rest, NodelistEntry::kMaxFlags);
  entry.hasDetails = true;
}

}  // namespace vt
