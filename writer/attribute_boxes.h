// The twenty check boxes of the editable attributes, shared by the header
// dialog and the attribute dialog, with the rule and frame around them, and
// the attribute dialog itself.
#pragma once

#include <array>
#include <cstdint>

#include "ui/canvas.h"
#include "ui/check_box.h"
#include "ui/group.h"
#include "writer/compose_record.h"

namespace vt {

using AttributeBoxes = std::array<TCheckBox*, kEditableAttributes>;
using AttributeFlags = std::array<uint16_t, kEditableAttributes>;

// Inserts the boxes in attribute order: indices 0-12 down the left column
// (columns 3-34) and 13-19 down the right one (columns 37-75), both from row
// top of the dialog. Their labels are language texts 106-125.
AttributeBoxes addAttributeBoxes(TGroup& dialog, int top);
// Inserts the hint text (language text 126) at columns 38-75, rows top to
// top + 4.
void addAttributeHint(TGroup& dialog, int top);

// A rule across row ruleRow (colours 90 and 91) and the frame from frameTop
// to frameBottom (colours 17 and 19), the whole width of the canvas.
void drawRuleAndFrame(TCanvas& canvas, int ruleRow, int frameTop, int frameBottom);

// Edits the twenty flags alone: cmOK with the flags changed, or cmCancel
// with them as they were.
int32_t attributeDialog(AttributeFlags& flags);

}  // namespace vt
