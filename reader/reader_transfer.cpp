// Copying, moving and deleting messages from the reader.
#include "reader/message_reader.h"

namespace vt {

void TMessageReader::copyMoveForwardMenu() {}
void TMessageReader::copyOrMove(bool) {}
void TMessageReader::deleteMessages() {}

}  // namespace vt
