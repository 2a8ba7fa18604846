// The edit step of writing a message: the internal editor (or an external
// one) on the text, then the post-edit menu as often as it asks for another
// pass. The external editor and the menu are supplied by the parts that own
// them; without them the internal editor runs and a save ends the step.
#pragma once

#include <functional>

#include "fido/message_header.h"
#include "fido/text_line.h"
#include "msgbase/message_base.h"

namespace vt {

// Results of the edit step.
inline constexpr int kEditAborted = 0;
inline constexpr int kEditSaved = 1;
// A post-edit menu answer that asks for another editing pass.
inline constexpr int kEditAgain = -1;

struct EditStepHooks {
  // Runs the external editor on the lines (startLine 1-based; firstPass
  // true on the first pass of this step); true when the text was saved.
  std::function<bool(TextLineList& lines, int startLine, bool firstPass)> externalEditor;
  // The post-edit menu of the given variant: kEditAgain, kEditAborted,
  // kEditSaved or another result code of the step (102, 105, 107).
  std::function<int(int menuVariant)> postEditMenu;
};
EditStepHooks& editStepHooks();

// Makes sure the text has a line, edits it (externally when `external` is
// set and an external editor is supplied), and after a save shows the
// post-edit menu when the configuration asks for it, repeating as the menu
// says. `menuFirst` opens the menu before any editing. startLine becomes the
// line the internal editor's cursor ended on.
int edit(TextLineList& lines, int& startLine, bool external, MessageBase* base, bool menuFirst,
         int menuVariant, const MessageHeader* panelHeader);

}  // namespace vt
