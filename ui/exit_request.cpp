#include "ui/exit_request.h"

#include "ui/event.h"

namespace vt {
namespace {

// The key context of the internal editor: text may be half written there.
constexpr int kEditorKeyContext = 'E';

bool requested = false;
bool delivered = false;

}  // namespace

void requestExit() {
  if (!requested) delivered = false;
  requested = true;
}

bool exitRequested() {
  return requested;
}

void clearExitRequest() {
  requested = false;
  delivered = false;
}

bool takeExitEvent(int context) {
  if (!requested || delivered || modalFlag() || context == kEditorKeyContext) return false;
  if (context == kDialogContext) return false;
  delivered = true;
  return true;
}

}  // namespace vt
