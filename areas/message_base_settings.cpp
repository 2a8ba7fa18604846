#include "areas/message_base_factory.h"
#include "config/settings.h"
#include "msgbase/message_base.h"

namespace vt {

// Kept apart from the factory so that programs without the process-wide
// configuration can link the factory alone.
std::unique_ptr<MessageBase> createMessageBase(const AreaRecord& area, std::string* why) {
  return createMessageBase(area, settings(), why);
}

}  // namespace vt
