/*
 * Runs one message's edit step: edit the text, then let the post-edit menu end the step or ask for
 * another pass. The external editor and the menu are reached through the one shared hooks object.
 */
#include "writer/edit_step.h"

#include <string>

#include "config/settings.h"
#include "writer/message_editor.h"

namespace vt {

EditStepHooks& editStepHooks() {
  static EditStepHooks hooks;
  return hooks;
}

int edit(TextLineList& lines, int& startLine, bool external, MessageBase* base, bool menuFirst,
         int menuVariant, const MessageHeader* panelHeader) {
  if (lines.empty()) lines.append(std::string());
  const EditStepHooks& hooks = editStepHooks();
  bool firstPass = true;
  // With menuFirst, the first pass skips the editor and goes straight to the menu; a menu answer
  // other than kEditAgain then ends the step with no editing at all.
  bool skipEditing = menuFirst;
  for (;;) {
    if (!skipEditing) {
      const bool saved = external && hooks.externalEditor
                             ? hooks.externalEditor(lines, startLine, firstPass)
                             : runEditor(lines, startLine, base, panelHeader);
      firstPass = false;
      if (!saved) return kEditAborted;
    }
    skipEditing = false;
    if (!settings().postEditMenu || !hooks.postEditMenu) return kEditSaved;
    const int choice = hooks.postEditMenu(menuVariant);
    if (choice != kEditAgain) return choice;
  }
}

}  // namespace vt
