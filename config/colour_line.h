// The colour line: group word, element word, foreground, "On", background
// (or a frame style for the frame elements).
#pragma once

#include <string>

#include "config/report.h"

namespace vt {

void readColourLine(const LineContext& where, const std::string& value);

// Colour index of an element in a group (by their CRCs); 0 when the group has
// no such element. frame is set for frame-style indices.
int colourIndex(uint16_t group, uint16_t element, bool* frame);

// A colour token: a number when it starts with a digit, else a colour name
// (0 for an unknown one).
int colourValue(const std::string& text);

}  // namespace vt
