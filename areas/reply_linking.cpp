/*
 * Links a newly saved reply into the reply links of the message it answers, walking headers in the
 * way the base's format keeps them. linkReply refuses bad numbers and then picks the walk by
 * format. The chain formats follow replies[0] from message to message. JAM first tries the
 * answered message's first-reply slot and then follows the link-on entries of its replies. Squish
 * fills a free slot of the answered header. Once a header is read, each path releases it before
 * the next read or on return, and the walks stop on a revisit or after kMaxChainSteps headers.
 */
#include "areas/reply_linking.h"

#include <algorithm>
#include <unordered_set>

#include "areas/message_reading.h"
#include "fido/area_kinds.h"
#include "msgbase/squish_format.h"

namespace vt {
namespace {

// A chain longer than this is not followed any further.
constexpr size_t kMaxChainSteps = 4096;

// The message is released even when the rewrite fails, so a failed write never leaves it held; the
// answer is the rewrite's.
bool rewriteAndRelease(MessageBase& base) {
  const bool written = base.rewriteHeader();
  base.releaseMessage();
  return written;
}

// The JAM links of a header read without its chain: the first reply in slot
// 0 unless the link-on entry stands there (nextReplySlot 1); the link-on in
// slot nextReplySlot - 1.
struct JamLinks {
  uint32_t firstReply = 0;
  uint32_t linkOn = 0;
};

JamLinks jamLinksOf(const MessageHeader& h) {
  JamLinks links;
  const uint32_t slot = h.nextReplySlot;
  // Example: nextReplySlot 2 with replies {7, 9} gives firstReply 7 and linkOn 9; nextReplySlot 0
  // gives firstReply replies[0] and no link-on.
  if (slot != 1) links.firstReply = h.replies[0];
  // A slot outside 1..kReplySlots yields no link-on.
  if (slot >= 1 && slot <= kReplySlots) links.linkOn = h.replies[slot - 1];
  return links;
}

void setJamLinks(MessageHeader& h, const JamLinks& links) {
  // All slots are cleared first so stale entries vanish. Example: firstReply 0 and linkOn 12 gives
  // replies[0] = 12 with nextReplySlot 1, which jamLinksOf reads back as linkOn 12 and no first
  // reply.
  h.replies.fill(0);
  h.nextReplySlot = 0;
  if (links.firstReply != 0) h.replies[0] = links.firstReply;
  if (links.linkOn != 0) {
    const uint32_t slot = links.firstReply != 0 ? 2 : 1;
    h.replies[slot - 1] = links.linkOn;
    h.nextReplySlot = slot;
  }
}

bool linkChain(MessageBase& base, uint32_t answered, uint32_t reply) {
  std::unordered_set<uint32_t> visited;
  uint32_t at = answered;
  // The visited set ends a loop such as 5 → 8 → 5 when 5 comes back, and the size cap bounds very
  // long chains.
  while (visited.size() < kMaxChainSteps && visited.insert(at).second) {
    if (!readHeaderOf(base, at)) return false;
    MessageHeader& h = base.header();
    const uint32_t next = h.replies[0];
    if (next == 0) {
      // The end of the chain is found, so the reply is stored there.
      h.replies[0] = reply;
      return rewriteAndRelease(base);
    }
    base.releaseMessage();
    // A chain that already leads to `reply` is left unchanged and answers false.
    if (next == reply) return false;
    at = next;
  }
  return false;
}

bool linkJam(MessageBase& base, uint32_t answered, uint32_t reply) {
  if (!readHeaderOf(base, answered)) return false;
  JamLinks links = jamLinksOf(base.header());
  if (links.firstReply == 0) {
    links.firstReply = reply;
    setJamLinks(base.header(), links);
    return rewriteAndRelease(base);
  }
  base.releaseMessage();
  // The answered message counts as visited, so a reply list that leads back to it stops.
  std::unordered_set<uint32_t> visited{answered};
  uint32_t at = links.firstReply;
  // Reaching `reply` means it is already in the list; nothing is stored and the answer is false.
  while (at != reply && visited.size() < kMaxChainSteps && visited.insert(at).second) {
    if (!readHeaderOf(base, at)) return false;
    links = jamLinksOf(base.header());
    // The last reply of the list takes the new one as its link-on; setJamLinks keeps that reply's
    // own first reply.
    if (links.linkOn == 0) {
      links.linkOn = reply;
      setJamLinks(base.header(), links);
      return rewriteAndRelease(base);
    }
    base.releaseMessage();
    at = links.linkOn;
  }
  return false;
}

bool linkSquish(MessageBase& base, uint32_t answered, uint32_t reply) {
  if (!readHeaderOf(base, answered)) return false;
  MessageHeader& h = base.header();
  // Only the first kSquishReplySlots entries of replies are Squish reply slots.
  const auto slots = h.replies.begin() + kSquishReplySlots;
  // A reply already in a slot counts as linked: true, and the header is not rewritten.
  if (std::find(h.replies.begin(), slots, reply) != slots) {
    base.releaseMessage();
    return true;
  }
  const auto free = std::find(h.replies.begin(), slots, 0u);
  // Every slot taken: nothing is stored.
  if (free == slots) {
    base.releaseMessage();
    return false;
  }
  *free = reply;
  return rewriteAndRelease(base);
}

}  // namespace

bool linkReply(MessageBase& base, uint8_t baseType, uint32_t answered, uint32_t reply) {
  // Zero numbers and a message answering itself are refused before any header is read.
  if (answered == 0 || reply == 0 || answered == reply) return false;
  switch (baseType) {
    case kBaseMsg:
    case kBaseHudson:
      return linkChain(base, answered, reply);
    case kBaseJam:
      return linkJam(base, answered, reply);
    case kBaseSquish:
      return linkSquish(base, answered, reply);
    // An unknown base format links nothing.
    default:
      return false;
  }
}

}  // namespace vt
