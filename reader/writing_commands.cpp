#include "reader/writing_commands.h"

#include <utility>

namespace vt {
namespace {

WritingCommandHandler& installed() {
  static WritingCommandHandler handler;
  return handler;
}

}  // namespace

void setWritingCommandHandler(WritingCommandHandler handler) {
  installed() = std::move(handler);
}

const WritingCommandHandler& writingCommandHandler() {
  return installed();
}

}  // namespace vt
