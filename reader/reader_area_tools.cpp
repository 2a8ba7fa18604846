// The area tools of the reader: rebuilding the reply links and renumbering a
// *.MSG area.
#include "reader/message_reader.h"

namespace vt {

void TMessageReader::rebuildLinks() {}
void TMessageReader::renumber() {}

}  // namespace vt
