// The colour line: group word, element word, foreground, "On", background
// (or a frame style for the frame elements).
#pragma once

#include <optional>
#include <string>

#include "base/colour_table.h"
#include "config/config_reader.h"

namespace vt {

void readColourLine(const LineContext& where, const std::string& value);

// The colour-table entry of an element in a group (by their CRCs); none when
// the group has no such element. frame is set for frame-style entries.
std::optional<Colour> colourElement(uint16_t group, uint16_t element, bool* frame);

// A colour token: a number when it starts with a digit, else a colour name
// (0 for an unknown one).
int colourValue(const std::string& text);

}  // namespace vt
