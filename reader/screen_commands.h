// The commands with which the reading screens hand over to each other: the
// area list, the message list and the reader answer them to the main screen
// flow, which opens the next screen.
#pragma once

#include <cstdint>

#include "config/key_bindings.h"

namespace vt {

inline constexpr int32_t cmOpenReader = 152;        // the current area in the reader
inline constexpr int32_t cmOpenList = 153;          // the current area in the message list
inline constexpr int32_t cmOpenListFiltered = 154;  // the message list in its view mode 4
inline constexpr int32_t cmQuit = 0x7FF4;           // leave the editor
inline constexpr int32_t cmLeaveToAreaList = 151;   // back to the area list

// Key contexts of the screens (the key bindings look keys up by them); the
// reader's and the editor's are those of config/key_bindings.h.
inline constexpr int kAreaListContext = kAreaContext;     // 65
inline constexpr int kMessageListContext = kListContext;  // 76
static_assert(kReaderContext == 82 && kEditorContext == 69);

}  // namespace vt
