/*
 * Reads only the personal key of the message at an index. The message is released afterwards
 * whether the select or read worked or not.
 */
#include "reader/personal_key.h"

namespace vt {

uint32_t readPersonalKey(MessageBase& base, uint32_t index) {
  uint32_t key = 0;
  // The key stays 0 when selecting or reading the message fails.
  if (base.selectMessage(index) && base.readMessage(kReadToKey)) key = base.header().toKey;
  base.releaseMessage();
  return key;
}

}  // namespace vt
