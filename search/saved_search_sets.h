// Saved search sets: fifteen files "veltrm<n>.smr" in the home directory,
// each holding a name, the options and the whole search list.
//
// Layout (little-endian): one byte n, the name's length (below 57); n name
// bytes; the 267-byte options record; a 16-bit group count; for each group
// a 16-bit entry count and that many 72-byte entry records. The counts are
// never trusted beyond what the file holds: a file cut short, or an entry
// whose flags carry bits no entry uses, is read up to its last whole entry
// before that point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "search/search_entry.h"

namespace vt {

inline constexpr int kSavedSetCount = 15;
inline constexpr size_t kMaxSavedSetName = 56;

struct SavedSearchSet {
  std::string name;  // at most kMaxSavedSetName bytes
  SearchOptions options;
  std::vector<SearchGroup> groups;
};

// The file's bytes for a set (the name cut to 56 bytes, at most 65535 groups
// and entries per group).
std::string encodeSavedSet(const SavedSearchSet& set);

// Reads a set from a file's bytes. None when the name length is 57 or more
// or the file ends before the name and the options are whole; otherwise
// the groups are those the bytes hold whole (a group cut short keeps its
// whole entries; groups without any are dropped).
std::optional<SavedSearchSet> decodeSavedSet(std::string_view bytes);

// homeDirectory + "/veltrm<n>.smr" (the current directory when none is set).
std::string savedSetFileName(const Settings& settings, int number);

// What the set menu shows for a file: none when it does not exist; an empty
// text when its name cannot be read; otherwise the name with control bytes
// shown as '?'.
std::optional<std::string> savedSetName(const std::string& path);

std::optional<SavedSearchSet> loadSavedSet(const std::string& path);

// Writes the file anew through a temporary file in the same directory that
// is renamed over the old one: a failed save leaves the old set as it was. A
// symbolic link is never followed. False when it cannot be written.
bool saveSavedSet(const std::string& path, const SavedSearchSet& set);

// The set menu. Load replaces the process-wide list and options with the
// chosen set; save asks for a name and writes them. True when the list or
// the options changed (the screen then draws them again).
bool savedSets(bool save);

}  // namespace vt
