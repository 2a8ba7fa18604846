// The information and hex view of the reader.
#include "reader/message_reader.h"

namespace vt {

void TMessageReader::toggleHexView() {}
void TMessageReader::layoutInfoView() {}

}  // namespace vt
