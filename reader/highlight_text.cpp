/*
 * Keeps the highlight text and the search history pointer as function-local statics, created on
 * first use and shared process-wide.
 */
#include "reader/highlight_text.h"

namespace vt {
namespace {

TStringList*& historySlot() {
  static TStringList* history = nullptr;
  return history;
}

}  // namespace

std::string& highlightText() {
  static std::string text;
  return text;
}

TStringList* searchTextHistory() {
  return historySlot();
}

void setSearchTextHistory(TStringList* history) {
  historySlot() = history;
}

}  // namespace vt
