// Tag files: a text file whose first line is "; " and a comment and whose
// further lines name one area tag each. The ten tag sets are such files,
// veltrm0.tag to veltrm9.tag in the home directory.
#pragma once

#include <optional>
#include <string>

#include "config/area_list.h"
#include "config/settings.h"

namespace vt {

inline constexpr int kTagSetCount = 10;
// Longest line of a tag file that is read; the rest of a longer line is not.
inline constexpr size_t kMaxTagFileLine = 80;

// Writes "; comment", then the tag of every tagged area (no separators) in
// list order, through a temporary file renamed over the old one. False when
// it cannot be written.
bool saveTagFile(const AreaList& areas, const std::string& path, const std::string& comment);

// Clears every tag, then tags each area whose tag (ASCII case ignored) is the
// first word of a line (words end at LF, CR, tab, blank or ';'; lines that
// are empty or start with one of these are skipped). False, with the tags
// unchanged, when the file does not open.
bool loadTagFile(AreaList& areas, const std::string& path);

// homeDirectory + "/veltrm<n>.tag" (the current directory when no home
// directory is set).
std::string tagSetFileName(const Settings& settings, int number);

// The comment of a tag file: its first line without a leading ";" and one
// leading blank, with control bytes shown as '?'; none when it does not open.
std::optional<std::string> tagFileComment(const std::string& path);

}  // namespace vt
