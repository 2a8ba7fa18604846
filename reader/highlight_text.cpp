#include "reader/highlight_text.h"

namespace vt {

std::string& highlightText() {
  static std::string text;
  return text;
}

}  // namespace vt
