// The user menu of the reading screens: the menu entries of the key-binding
// file for one context, offered in a menu; choosing one plays its commands.
#pragma once

namespace vt {

// Lists the menu entries of the context (kListContext, kReaderContext ...)
// that belong to every area or to areas of the base type, from the last entry
// of the file to the first, at most screen height - 4 of them, in a menu
// centred on the screen and as wide as the longest title. The chosen entry's
// commands become the running command list, so the screen's next events are
// those commands. With no entry, language text NoToolBound is shown.
void runUserMenu(int context, int baseType);

}  // namespace vt
