// The stock dialogs that tell, ask and prompt: a message box, a yes/no box
// and a one-line input box. Texts are lines separated by LF.
#pragma once

#include <string>
#include <string_view>

#include "ui/collection.h"
#include "ui/rect.h"

namespace vt {

// Shows text until Space, Enter, Esc or F10.
void messageBox(std::string_view text);
// True when the user answers yes.
bool confirmBox(std::string_view text);
// Prompts for one line of at most maxLength characters, starting from
// buffer. True when accepted; the buffer then holds the text. With a help
// topic (not 0) F1 shows its help and returns to the same input.
bool inputBox(std::string_view prompt, std::string& buffer, int maxLength, TStringList* history,
              int helpTopic);

// The rectangles the boxes take for a text on the current screen (tests and
// callers that place other windows beside them use these).
TRect messageBoxBounds(std::string_view text);
TRect confirmBoxBounds(std::string_view text);

// The length of the longest line and the number of LF characters.
int textWidth(std::string_view text);
int lineCount(std::string_view text);

// Moves a rectangle onto the current screen: its upper-left corner goes no
// further right or down than lets it fit, and never off the top or left
// edge; what is still too big is cut at the screen's edges.
TRect fitOnScreen(const TRect& bounds);

}  // namespace vt
