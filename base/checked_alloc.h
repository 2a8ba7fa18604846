// checkedAlloc: a guard for allocations that do not go through operator new
// (C allocation functions); a null result ends the program through the fatal
// out-of-memory path.
#pragma once

#include "platform/out_of_memory.h"

namespace vt {

template <class T>
T* checkedAlloc(T* allocated) {
  if (allocated == nullptr) platform::outOfMemory();
  return allocated;
}

}  // namespace vt
