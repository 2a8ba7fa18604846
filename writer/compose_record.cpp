/*
 * Converts the record's per-attribute flags to and from an attribute set, index i standing for bit
 * 1 << i, and holds the single record the writing flows share.
 */
#include "writer/compose_record.h"

namespace vt {

AttributeSet ComposeRecord::attributeBits() const {
  AttributeSet bits = 0;
  for (int i = 0; i < kEditableAttributes; ++i) {
    if (attributes[static_cast<size_t>(i)] != 0) bits |= AttributeSet{1} << i;
  }
  return bits;
}

void ComposeRecord::setAttributeBits(AttributeSet bits) {
  for (int i = 0; i < kEditableAttributes; ++i) {
    attributes[static_cast<size_t>(i)] = (bits >> i) & 1 ? 1 : 0;
  }
}

bool ComposeRecord::attribute(AttributeSet bit) const {
  for (int i = 0; i < kEditableAttributes; ++i) {
    // Only a value with exactly one editable bit matches; any other gives false here and leaves
    // every flag unchanged in setAttribute.
    if (bit == AttributeSet{1} << i) return attributes[static_cast<size_t>(i)] != 0;
  }
  return false;
}

void ComposeRecord::setAttribute(AttributeSet bit, bool on) {
  for (int i = 0; i < kEditableAttributes; ++i) {
    if (bit == AttributeSet{1} << i) attributes[static_cast<size_t>(i)] = on ? 1 : 0;
  }
}

ComposeRecord& composeRecord() {
  static ComposeRecord record;
  return record;
}

}  // namespace vt
