// The reader's choices: own address, user, charset, origin, tagline, tear line, template name,
// markup mode, highlight, filter action and the user menu.
#include "reader/message_reader.h"

namespace vt {

void TMessageReader::selectAka() {}
void TMessageReader::selectUser() {}
void TMessageReader::selectCharset() {}
void TMessageReader::selectOrigin() {}
void TMessageReader::selectTagline() {}
void TMessageReader::selectTearline() {}
void TMessageReader::editTemplateName() {}
void TMessageReader::markupModeMenu() {}
void TMessageReader::askHighlight() {}
void TMessageReader::filterActionMenu() {}
void TMessageReader::userMenu() {}

}  // namespace vt
