/*
 * Keeps the installed handlers in one function-local static, which installing replaces and readers
 * see by reference.
 */
#include "reader/search_commands.h"

#include <utility>

namespace vt {
namespace {

SearchCommands& installed() {
  static SearchCommands commands;
  return commands;
}

}  // namespace

void setSearchCommands(SearchCommands commands) {
  installed() = std::move(commands);
}

const SearchCommands& searchCommands() {
  return installed();
}

}  // namespace vt
