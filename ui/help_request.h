// Asking for help on a topic. The help viewer lives above this library and
// installs itself here; without it a request does nothing.
#pragma once

namespace vt {

using HelpHandler = void (*)(int topic);

// Null removes the handler.
void setHelpHandler(HelpHandler handler);
// Shows the topic through the installed handler, if any.
void requestHelp(int topic);

}  // namespace vt
