// The text the reader highlights in messages (the search shares it): at most
// 44 characters; empty for none. Process-wide.
#pragma once

#include <string>

namespace vt {

inline constexpr size_t kMaxHighlightText = 44;

std::string& highlightText();

}  // namespace vt
