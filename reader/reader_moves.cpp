// Moving inside the area: the unread moves, the end-of-area prompt, going to a number, the last read, reply links and the bookmark.
#include "reader/message_reader.h"

namespace vt {

bool TMessageReader::moveToNextUnread() { return false; }
bool TMessageReader::moveToPreviousUnread() { return false; }
void TMessageReader::endOfArea(bool) {}
void TMessageReader::gotoNumber() {}
void TMessageReader::gotoIndex(uint32_t) {}
void TMessageReader::gotoLastRead() {}
void TMessageReader::gotoParent() {}
void TMessageReader::gotoReplies() {}
void TMessageReader::toggleBookmark() {}
void TMessageReader::gotoBookmark() {}

}  // namespace vt
