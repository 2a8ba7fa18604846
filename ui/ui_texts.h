// The language texts the framework's own dialogs show. The language file is
// read above this library, so the program installs the look-up here at
// start-up; until then every text is empty.
#pragma once

#include <string>
#include <string_view>

#include "lang/texts.h"

namespace vt {

using UiTextSource = std::string (*)(Text);

// Null restores the default source, which answers an empty text.
void setUiTextSource(UiTextSource source);
std::string uiText(Text text);

// The text with its first "%s" replaced by argument (taken as it is, never
// read as a format); other '%' bytes stay as they are.
std::string substituteArgument(std::string_view text, std::string_view argument);

}  // namespace vt
