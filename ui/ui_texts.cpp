/*
 * Keeps the installed text look-up in a file-wide function pointer; uiText answers an empty string
 * while none is set.
 */
#include "ui/ui_texts.h"

namespace vt {
namespace {

UiTextSource textSource = nullptr;

}  // namespace

void setUiTextSource(UiTextSource source) {
  textSource = source;
}

std::string uiText(Text text) {
  return textSource ? textSource(text) : std::string();
}

std::string substituteArgument(std::string_view text, std::string_view argument) {
  std::string result(text);
  size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, argument);
  return result;
}

}  // namespace vt
