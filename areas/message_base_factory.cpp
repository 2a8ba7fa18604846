#include "areas/message_base_factory.h"

#include <string>

#include "areas/hudson_paths.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "msgbase/hudson_base.h"
#include "msgbase/jam_base.h"
#include "msgbase/message_base.h"
#include "msgbase/msg_base.h"
#include "msgbase/name_keys.h"
#include "msgbase/squish_base.h"

namespace vt {

namespace {

std::unique_ptr<MessageBase> noBase(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return nullptr;
}

}  // namespace

std::unique_ptr<MessageBase> createMessageBase(const AreaRecord& area, const Settings& settings,
                                               std::string* why) {
  std::unique_ptr<MessageBase> base;
  switch (area.baseType()) {
    case kBaseMsg:
      base = std::make_unique<MsgBase>(area.path, settings.msgLastReadName,
                                       settings.msgLastReadNumber);
      break;
    case kBaseHudson:
      base = std::make_unique<HudsonBase>(area.board, area.path,
                                          hudsonLastReadDirectory(area, settings),
                                          settings.hudsonUserNumber);
      break;
    case kBaseJam: {
      // The last-read key: the area's own user name, else the first one.
      std::string user;
      if (area.profile != nullptr && area.profile->identity) {
        user = area.profile->identity->name;
      } else if (!settings.identities.empty()) {
        user = settings.identities.front().name;
      }
      base = std::make_unique<JamBase>(area.path, jamNameCrc(user));
      break;
    }
    case kBaseSquish:
      base = std::make_unique<SquishBase>(area.path, settings.squishUserNumber);
      break;
    case kBaseWildcat:
      return noBase(why, "Wildcat message bases cannot be opened");
    case kBasePcBoard:
      return noBase(why, "PCBoard message bases cannot be opened");
    default:
      return noBase(why, "unknown message base type " + std::to_string(area.baseType()));
  }
  base->setArea(&area);
  base->setAreaKind(area.kind());
  return base;
}

}  // namespace vt
