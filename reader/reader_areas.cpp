// Moving the reader to other areas of the area list.
#include "reader/message_reader.h"

namespace vt {

bool TMessageReader::switchToArea(int) { return false; }
void TMessageReader::cycleArea(int) {}
void TMessageReader::cycleToAreaWithNew(int) {}

}  // namespace vt
