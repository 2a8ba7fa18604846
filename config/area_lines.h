// The configuration lines that define, change and separate areas.
#pragma once

#include <string>

#include "config/area_record.h"
#include "config/report.h"

namespace vt {

// Area definition: tag, description, group, kind word, base word, path or
// board, address[, attributes[, origin]].
void readAreaDefinition(const LineContext& where, const std::string& value);
// Area change: tag, description[, group[, address[, attributes[, origin file]]]].
void readAreaChange(const LineContext& where, const std::string& value);
// Separator: group, then the description.
void readAreaSeparator(const LineContext& where, const std::string& value);

// Group text (`#n` or a character) into an area's group and flag.
void setAreaGroup(AreaRecord& area, const std::string& text);
// Address token: "." for the first configured address, otherwise read in full.
void setAreaAddress(AreaRecord& area, const std::string& text);

}  // namespace vt
