// Saving a prepared message: one message for each target area, recipient and
// piece of the file list, each with its control lines and origin, linked
// into the chain of the message answered and announced to the tosser.
#include "writer/message_saving.h"

#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "areas/reply_linking.h"
#include "areas/saved_mail_notices.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "msgbase/message_base.h"
#include "reader/area_list.h"
#include "ui/progress_window.h"
#include "ui/wait_box.h"
#include "writer/compose_record.h"
#include "writer/paragraph_wrap.h"

namespace vt {
namespace {

// Subjects hold at most this many characters.
constexpr size_t kSubjectRoom = kMaxSubjectLength;

// Compares record pointers, not tags: true only when the base is open on this very area record.
bool sameArea(const MessageBase* base, const AreaRecord& area) {
  return base != nullptr && base->area() == &area;
}

// Kinds without a switch answer false, so ownAddressFor falls back to the area's address.
bool matchingSwitch(const SettingsProfile& profile, uint8_t kind) {
  switch (kind) {
    case kKindEchomail:
      return profile.akaMatchEchomail;
    case kKindNetmail:
      return profile.akaMatchNetmail;
    case kKindLocal:
      return profile.akaMatchLocal;
    default:
      return false;
  }
}

// The sender's address in an area other than the first, or for another
// recipient: the address the AKA match list gives for the recipient
// (netmail) or the area (elsewhere) when the area kind matches, else the
// area's own address.
FidoAddress ownAddressFor(const AreaRecord& area, const CopyEntry& copy) {
  const SettingsProfile& profile = area.profile != nullptr ? *area.profile : defaultProfile();
  if (!matchingSwitch(profile, area.kind())) return area.address;
  FidoAddress result;
  // Netmail matches on the recipient's address, while every other kind matches on the area's own
  // address.
  const FidoAddress& candidate = area.kind() == kKindNetmail ? copy.address : area.address;
  matchAkaPattern(result, candidate, area.address, settings().akaMatchList);
  return result;
}

// The subjects of the messages: the pieces of the file list, as many as fit
// into a subject each (attached: names; requested: names with " !password");
// the compose subject when there are no files.
std::vector<std::string> messageSubjects(const ComposeRecord& record) {
  std::vector<std::string> pieces;
  if (record.files) {
    if (record.filesKind == kFilesAttached) {
      for (const std::string& path : record.files->attached) pieces.push_back(path);
    } else if (record.filesKind == kFilesRequested) {
      for (const RequestEntry& entry : record.files->requested) {
        std::string piece = entry.name.str();
        if (!entry.password.str().empty()) piece += " !" + entry.password.str();
        pieces.push_back(std::move(piece));
      }
    }
  }
  std::vector<std::string> subjects;
  std::string subject;
  // Packs pieces greedily, each cut to kSubjectRoom and joined by a space while they fit; with a
  // room of 10, "a.zip" and "b.zip" need 11 and become two subjects.
  for (std::string& piece : pieces) {
    if (piece.empty()) continue;
    piece = piece.substr(0, kSubjectRoom);
    if (!subject.empty() && subject.size() + 1 + piece.size() > kSubjectRoom) {
      subjects.push_back(std::move(subject));
      subject.clear();
    }
    subject += subject.empty() ? piece : " " + piece;
  }
  if (!subject.empty()) subjects.push_back(std::move(subject));
  // With no non-empty piece, the compose subject is the only entry, so at least one message is
  // written per recipient.
  if (subjects.empty()) subjects.push_back(record.subject.str().substr(0, kSubjectRoom));
  return subjects;
}

// Makes the last line the origin line carrying the sender's address.
void setOriginAddress(TextLineList& body, const std::string& originText,
                      const FidoAddress& address) {
  const std::string where = formatAddress4D(address);
  TextLine* last = body.last();
  // With no origin as the last line, the previous line is given an LF before a new origin line is
  // appended.
  if (last == nullptr || !last->text.starts_with(" * Origin:")) {
    if (last != nullptr && !hasLineEnd(last->text)) last->text += "\n";
    body.append(" * Origin: " + originText + " (" + where + ")\n");
    return;
  }
  // Replaces the last parenthesised part and drops anything after it: " * Origin: Box (2:1/1) x"
  // becomes " * Origin: Box (" + where + ")\n".
  std::string line(last->text, 0, contentLength(last->text));
  const size_t close = line.rfind(')');
  const size_t open = close == std::string::npos ? std::string::npos : line.rfind('(', close);
  if (open != std::string::npos) {
    last->text = line.substr(0, open) + "(" + where + ")\n";
  } else {
    last->text = line + " (" + where + ")\n";
  }
}

// One save run; replaced_, stopped_ and saved_ carry across every area, recipient and subject.
class MessageSaver {
 public:
  MessageSaver(TextLineList& text, SaveContext& context, const BrokenDownTime& writingTime,
               bool replace)
      : text_(text),
        context_(context),
        record_(composeRecord()),
        writingTime_(writingTime),
        replace_(replace),
        subjects_(messageSubjects(record_)) {}

  bool run() {
    // Entry 0 stands for the target area itself (see areaOf being skipped for i == 0); write-once
    // mode keeps only that entry.
    std::vector<CrosspostEntry> targets = context_.crossposts;
    if (targets.empty()) targets.push_back({context_.targetArea->tag, -1, false});
    if (context_.crosspostMode == kCrosspostWriteOnce) targets.resize(1);
    // This adds the compose recipient to the caller's context as the sole copy.
    if (context_.copies.empty())
      context_.copies.push_back(CopyEntry{record_.toName.str(), {}, false});
    showWaitBox();
    for (size_t i = 0; i < targets.size() && !stopped_; ++i) {
      AreaRecord* area = i == 0 ? context_.targetArea : areaOf(targets[i]);
      if (area != nullptr) saveInArea(*area, i == 0);
    }
    closeWaitBox();
    return saved_ > 0;
  }

 private:
  AreaRecord* areaOf(const CrosspostEntry& entry) {
    AreaList& areas = areaList();
    // The stored index wins when it is in range; otherwise the tag is looked up, and an unknown
    // tag yields null, which skips the area.
    if (entry.areaIndex >= 0 && entry.areaIndex < areas.count()) return &areas.at(entry.areaIndex);
    const int index = findAreaByTag(entry.tag);
    return index >= 0 ? &areas.at(index) : nullptr;
  }

  void saveInArea(AreaRecord& area, bool firstArea) {
    // The source area reuses the already open source base, while any other area gets its own base,
    // opened and closed here.
    const bool inSource = sameArea(context_.sourceBase, area);
    std::unique_ptr<MessageBase> owned;
    MessageBase* base = context_.sourceBase;
    if (!inSource) {
      std::string why;
      owned = createMessageBase(area, &why);
      // The wait box is closed around the error box; the area is skipped and later areas are still
      // tried.
      if (!owned || !owned->open()) {
        closeWaitBox();
        reportOpenError(area.tag, owned ? owned->error() : kErrorMemory,
                        owned ? owned->errorDetail() : why);
        showWaitBox();
        return;
      }
      base = owned.get();
    }
    // Only netmail writes one message per recipient; with 2 copies and 3 subjects that is 6
    // messages, while other kinds use copies[0] alone.
    const size_t recipients = area.kind() == kKindNetmail ? context_.copies.size() : 1;
    for (size_t r = 0; r < recipients && !stopped_; ++r) {
      for (size_t s = 0; s < subjects_.size(); ++s) {
        // stopped_ ends this loop, the recipient loop and the area loop in run.
        if (userAborted()) {
          stopped_ = true;
          break;
        }
        saveOne(*base, area, inSource, context_.copies[r], firstArea && r == 0, s);
      }
    }
    if (owned) owned->close();
  }

  void saveOne(MessageBase& base, AreaRecord& area, bool inSource, const CopyEntry& copy,
               bool firstRecipient, size_t piece) {
    // Only the first message written in the source area rewrites the selected message; every later
    // one is added as new.
    const bool replacing = replace_ && !replaced_ && inSource;
    MessageHeader& h = base.header();
    MessageHeader old;
    // The chain fields are kept before clear so that a rewritten message keeps its place in the
    // reply chain.
    if (replacing) {
      old.replyTo = h.replyTo;
      old.replies = h.replies;
      old.nextReplySlot = h.nextReplySlot;
    }
    h.clear();
    h.toName = copy.name.substr(0, kMaxNameLength);
    if (area.kind() == kKindNetmail || !record_.toAddress.str().empty()) {
      h.destAddress = copy.address;
    }
    h.fromName = record_.fromName.str().substr(0, kMaxNameLength);
    // Only the first recipient in the first area uses the typed sender address; every other
    // message gets ownAddressFor.
    if (firstRecipient) {
      parseFullAddress(h.origAddress, record_.fromAddress.str(), area.address);
    } else {
      h.origAddress = ownAddressFor(area, copy);
    }
    h.subject = subjects_[piece];
    // The reply UID is used only within the source base.
    if (inSource) h.replyTo = record_.replyToUid;
    if (replacing) {
      if (h.replyTo == 0) h.replyTo = old.replyTo;
      h.replies = old.replies;
      h.nextReplySlot = old.nextReplySlot;
    }
    h.timesRead = settings().newMessagesUnread ? 0 : 1;
    h.dateWritten = writingTime_;
    h.hasArrivalDate = false;
    h.attributes = record_.attributeBits();
    // Only the first subject piece carries the text; later pieces get just the echomail origin or
    // a single LF.
    if (piece == 0) {
      for (const TextLine& line : text_) h.bodyLines.append(line.text);
    }
    if (area.kind() == kKindEchomail) {
      setOriginAddress(h.bodyLines, record_.originText.str(), h.origAddress);
    }
    if (h.bodyLines.empty()) h.bodyLines.append("\n");
    // A replaced message is built without the AREA line.
    buildKludges(base, area, context_, !replacing);

    const bool written = base.writeMessage(replacing);
    // The number is read before releaseMessage; it stays 0 when the write failed.
    const uint32_t at = written ? base.current() : 0;
    base.releaseMessage();
    if (!written) {
      closeWaitBox();
      reportOpenError(area.tag, base.error() != kErrorNone ? base.error() : kErrorWrite,
                      base.errorDetail());
      showWaitBox();
      // The header is cleared so that the failed message's fields do not carry into the next one.
      base.header().clear();
      return;
    }
    if (replacing) replaced_ = true;
    ++saved_;
    // The notices read the message's number from the base's current message.
    if (base.selectMessage(at)) {
      afterSave(base, area);
      base.releaseMessage();
    }
    ++area.highest;
    // Only new replies are linked; a replaced message keeps the chain fields it had.
    if (inSource && !replacing && record_.replyToUid != 0) {
      linkReply(base, area.baseType(), record_.replyToUid, base.indexToNumber(at));
    }
    base.header().clear();
  }

  // text_, context_ and record_ are references and must outlive the saver.
  TextLineList& text_;
  SaveContext& context_;
  const ComposeRecord& record_;
  const BrokenDownTime writingTime_;
  const bool replace_;
  const std::vector<std::string> subjects_;
  bool replaced_ = false;
  bool stopped_ = false;
  int saved_ = 0;
};

}  // namespace

// Without a target area nothing is shown and false is returned.
bool saveMessage(TextLineList& text, SaveContext& context, const BrokenDownTime& writingTime,
                 bool replace) {
  if (context.targetArea == nullptr) return false;
  return MessageSaver(text, context, writingTime, replace).run();
}

}  // namespace vt
