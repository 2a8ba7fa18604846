/*
 * Its owner draws it; without an owner nothing appears.
 */
#include "ui/separator.h"

#include "ui/group.h"

namespace vt {

void TSeparator::draw() {
  if (owner) owner->drawSeparator(*this);
}

}  // namespace vt
