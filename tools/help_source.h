// The readable source of the help file and its translation into topic
// records (ui/help_format.h). The syntax is described in docs/help.md and at
// the top of data/help/veltrm.txt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/help_format.h"

namespace vt::help {

// Columns a help text line may use: the viewer shows 78 on an 80-column
// screen, inside its frame.
inline constexpr size_t kMaxLineWidth = 78;
// Width of a command span (both markers included) when the source gives
// none: room for three key names.
inline constexpr size_t kDefaultCommandSpan = 18;
inline constexpr size_t kMaxCommandName = 40;

// Translates the source into topics in source order. False on the first
// problem, with `error` naming the source, the line and what is wrong.
bool parseHelpSource(std::string_view source, std::string_view sourceName,
                     std::vector<TopicRecord>& topics, std::string& error);

}  // namespace vt::help
