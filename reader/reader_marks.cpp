// Marks, the marks menu, the read toggle and the reload after a change.
#include "reader/message_reader.h"

namespace vt {

void TMessageReader::toggleMark() {}
void TMessageReader::marksMenu() {}
void TMessageReader::toggleRead() {}
void TMessageReader::reload() {}

}  // namespace vt
