/*
 * Holds the single process-wide set of hooks, built empty on first use.
 */
#include "writer/header_hooks.h"

namespace vt {

HeaderHooks& headerHooks() {
  static HeaderHooks hooks;
  return hooks;
}

}  // namespace vt
