/*
 * Holds one help handler pointer, and requestHelp calls it while it is not null.
 */
#include "ui/help_request.h"

namespace vt {
namespace {

HelpHandler helpHandler = nullptr;

}  // namespace

void setHelpHandler(HelpHandler handler) {
  helpHandler = handler;
}

void requestHelp(int topic) {
  if (helpHandler) helpHandler(topic);
}

}  // namespace vt
