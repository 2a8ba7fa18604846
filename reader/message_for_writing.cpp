/*
 * Builds the line-preparation options from an area's profile, and uses them to load one message
 * whole for the writing commands. The load selects, reads and releases the message in the base. It
 * moves the read header out before the base's copy is cleared, then runs prepareLines on the moved
 * copy, so the base keeps nothing of the message.
 */
#include "reader/message_for_writing.h"

#include "config/area_record.h"
#include "config/settings.h"

namespace vt {

PrepareOptions preparedAsShown(const MessageBase& base) {
  const AreaRecord* area = base.area();
  const SettingsProfile& profile =
      area != nullptr && area->profile != nullptr ? *area->profile : defaultProfile();
  // With no area record or no profile, the default profile is used; with no area record, the
  // base's area kind and kBaseMsg are used.
  PrepareOptions options;
  options.areaKind = area != nullptr ? area->kind() : base.areaKind();
  options.baseType = area != nullptr ? area->baseType() : kBaseMsg;
  options.shown.hiddenPrefixLines = profile.showHiddenLines;
  options.shown.kludges = profile.showKludges;
  options.shown.quotes = profile.showQuotes;
  options.hiddenPrefixes = &settings().hiddenLinePrefixes;
  return options;
}

bool loadMessageForWriting(MessageBase& base, uint32_t index, MessageForWriting& loaded) {
  // Reset first, so that on any failure the caller gets an empty header pointer and an empty tag.
  loaded = MessageForWriting();
  if (index == 0 || index > base.messageCount() || !base.selectMessage(index)) return false;
  const bool read = base.readMessage(kReadText);
  if (read) loaded.header = std::make_unique<MessageHeader>(std::move(base.header()));
  base.header().clear();
  base.releaseMessage();
  if (!read) return false;
  // The index is set on the moved header here, after the read.
  loaded.header->index = index;
  loaded.areaTag = prepareLines(*loaded.header, preparedAsShown(base));
  return true;
}

}  // namespace vt
