/*
 * Runs one writing flow from start to saved message. It picks the target area, fills the shared
 * compose record with sender, recipient, subject, end lines, attributes and the answered message's
 * fields, then runs the header dialog with its menu. It builds the starting text from the template
 * or a robot stub and loops through the editor until a save or a cancel. The text then goes to
 * preparing and saving through the hooks. The record comes from composeRecord() and is cleared on
 * entry, and its file list is released on every way out. A saved answer from a netmail area may
 * delete the message answered.
 */
#include "writer/compose_message.h"

#include <memory>
#include <string>
#include <utility>

#include "areas/line_choices.h"
#include "areas/message_base_factory.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "fido/date_text.h"
#include "reader/area_list.h"
#include "reader/area_status_line.h"
#include "ui/event.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "writer/compose_menus.h"
#include "writer/compose_record.h"
#include "writer/compose_steps.h"
#include "writer/edit_step.h"
#include "writer/header_dialog.h"
#include "writer/message_template.h"
#include "writer/writing_flags.h"

namespace vt {
namespace {

using namespace compose_menu;

// Kinds that answer a message: they get the reply subject and recipient, and those answers take
// part in deleting answered netmail.
constexpr uint32_t kReplyKinds = writing::kComment | writing::kReply | writing::kQuoted;
// Kinds whose text starts from quoted lines of the answered message; they also skip the robot
// check.
constexpr uint32_t kQuotingKinds = writing::kComment | writing::kQuoted;

// An area without a profile of its own uses the default profile.
const SettingsProfile& profileOf(const AreaRecord& area) {
  return area.profile != nullptr ? *area.profile : defaultProfile();
}

// Copies each line's text in order into a new list; with `neutralise` every copy first goes
// through neutraliseLine, as for forwarded or moved text.
std::unique_ptr<TextLineList> copyLines(const TextLineList& lines, bool neutralise) {
  auto copy = std::make_unique<TextLineList>();
  for (const TextLine& line : lines) {
    std::string text = line.text;
    if (neutralise) neutraliseLine(text);
    copy->append(std::move(text));
  }
  return copy;
}

// The header answered without its lines, for saving to link the reply and
// carry the references on.
std::unique_ptr<MessageHeader> replySource(const MessageHeader& answered) {
  // Copies field by field into a separate header, so references can be pushed onto it before
  // saving without touching the caller's header.
  auto copy = std::make_unique<MessageHeader>();
  MessageHeader& h = *copy;
  h.fromName = answered.fromName;
  h.toName = answered.toName;
  h.subject = answered.subject;
  h.origAddress = answered.origAddress;
  h.destAddress = answered.destAddress;
  h.dateWritten = answered.dateWritten;
  h.dateArrived = answered.dateArrived;
  h.hasArrivalDate = answered.hasArrivalDate;
  h.attributes = answered.attributes;
  h.timesRead = answered.timesRead;
  h.cost = answered.cost;
  h.replyTo = answered.replyTo;
  h.replies = answered.replies;
  h.nextReplySlot = answered.nextReplySlot;
  h.number = answered.number;
  h.index = answered.index;
  h.msgIdCrc = answered.msgIdCrc;
  h.replyIdCrc = answered.replyIdCrc;
  h.msgId = answered.msgId;
  h.replyId = answered.replyId;
  h.charset = answered.charset;
  h.internetFrom = answered.internetFrom;
  h.gatewayReplyTo = answered.gatewayReplyTo;
  h.replyAddress = answered.replyAddress;
  h.internetMessageId = answered.internetMessageId;
  h.references = answered.references;
  return copy;
}

// Addresses are kept as 5D text, and time and date in display form with the configured month
// names; description and tag are those of the source area, not the target.
void fillOriginal(ComposeRecord& record, const MessageHeader& answered, const AreaRecord& source) {
  record.origFromName = answered.fromName;
  record.origFromAddress = formatAddress5D(answered.origAddress);
  record.origToName = answered.toName;
  record.origToAddress = formatAddress5D(answered.destAddress);
  record.origSubject = answered.subject;
  record.origTimeText = formatDisplayTime(answered.dateWritten);
  record.origDateText = formatDisplayDate(answered.dateWritten, settings().monthNames);
  record.origAreaDescription = source.description;
  record.origAreaTag = source.tag;
}

// The line numbers of the editor count from 1.
// The line's number as the editor will count it: an empty line without a
// line end (the head of an expanded template) joins the line after it.
int lineNumberOf(const TextLineList& lines, const TextLine* wanted) {
  int number = 1;
  for (const TextLine& line : lines) {
    if (&line == wanted) return number;
    if (!line.text.empty()) ++number;
  }
  return 1;
}

// The detail, when there is one, goes on a second line under the code's text, and the box names
// the area tag.
void reportBaseError(const AreaRecord& area, uint32_t code, const std::string& detail) {
  std::string text = errorText(code);
  if (!detail.empty()) text += "\n" + detail;
  messageBox(languageFormat(Text::AreaErrorBox, {area.tag, text}));
}

// The header buffer of the target base as the editor's panel shows it.
void fillHeaderBuffer(MessageBase& base, const ComposeRecord& record, const AreaRecord& target,
                      const BrokenDownTime& now) {
  MessageHeader& h = base.header();
  // Clearing first keeps fields of the header left from earlier use out of the panel. For an area
  // holding 41 messages, number and index both become 42.
  h.clear();
  h.number = base.messageCount() + 1;
  // The header panel shows the new message as the last of the area.
  h.index = h.number;
  h.fromName = record.fromName.str();
  h.toName = record.toName.str();
  h.subject = record.subject.str();
  parseFullAddress(h.origAddress, record.fromAddress, target.address);
  // Without a typed recipient address the destination stays as clear() left it.
  if (!record.toAddress.empty()) parseFullAddress(h.destAddress, record.toAddress, target.address);
  h.attributes = record.attributeBits();
  h.hasArrivalDate = false;
  h.dateWritten = now;
}

// The header dialog and the menu after it; false when the flow ends.
bool askHeader(ComposeRecord& record, AreaRecord& target, bool& external) {
  for (;;) {
    // A dialog left without OK ends the flow. Without the post-header menu setting, the dialog
    // alone decides and `external` keeps its value.
    if (headerDialog(record, true) != cmOK) return false;
    if (!settings().postHeaderMenu) return true;
    const int32_t choice = postHeaderMenu(record, target, false);
    if (choice == kCancel) return false;
    // Back to header (and Esc) shows the dialog again. Any other answer is an editor choice,
    // external only for kExternalEditor.
    if (choice == kBackToHeader) continue;
    external = choice == kExternalEditor;
    return true;
  }
}

// Deletes the netmail answered when the profile says so (or the user agrees).
void deleteAnswered(MessageBase& source, const AreaRecord& sourceArea,
                    const MessageHeader& answered) {
  const AnsweredNetmail mode = profileOf(sourceArea).answeredNetmail;
  // Keep returns at once, Ask deletes only after a yes, and any other mode deletes without asking.
  if (mode == AnsweredNetmail::Keep) return;
  if (mode == AnsweredNetmail::Ask && !confirmBox(languageText(Text::DeleteAnsweredMessage))) {
    return;
  }
  const uint32_t index = source.numberToIndex(answered.number);
  // An index of 0 means the number is not in the base. When any step fails, the base's own error
  // is shown, or kErrorMissing when the base recorded none.
  if (index == 0 || !source.selectMessage(index) || !source.deleteMessage()) {
    reportBaseError(sourceArea, source.error() != kErrorNone ? source.error() : kErrorMissing,
                    source.errorDetail());
  }
}

bool prepare(TextLineList& text, SaveContext& context) {
  const ComposeHooks& hooks = composeHooks();
  // An empty hook falls back to the built-in step; a set hook replaces it entirely.
  return hooks.prepare ? hooks.prepare(text, context) : prepareText(text, context);
}

bool save(TextLineList& text, SaveContext& context, const BrokenDownTime& time, bool replace) {
  const ComposeHooks& hooks = composeHooks();
  return hooks.save ? hooks.save(text, context, time, replace)
                    : saveMessage(text, context, time, replace);
}

}  // namespace

ComposeHooks& composeHooks() {
  // One hooks object for the whole program, made on first call; callers keep the returned
  // reference to set or clear the hooks.
  static ComposeHooks hooks;
  return hooks;
}

bool composeMessage(MessageBase& source, const MessageHeader* answered,
                    std::string_view areaLineTag, const TextLineList* rawLines,
                    uint32_t writingKind, const ComposeFiles* files) {
  const AreaRecord* sourceArea = source.area();
  // Nothing is written when the source base has no area or its tag is not in the area list.
  if (sourceArea == nullptr) return false;
  const int current = findAreaByTag(sourceArea->tag);
  if (current < 0) return false;
  // `flags` gains the area-kind bit further on, while `writingKind` stays as the caller gave it
  // and still decides the file-request attribute.
  uint32_t flags = writingKind;

  ComposeRecord& record = composeRecord();
  record.clear();
  record.files = files != nullptr ? *files : ComposeFiles();
  // Given files are copied and marked as requested; otherwise the record starts with an empty list
  // to fill.
  if (files != nullptr) record.filesKind = kFilesRequested;
  // Whatever way the flow ends, the file list goes with it.
  struct FilesRelease {
    ComposeRecord& record;
    // Runs on every return, so the file list never outlives the flow.
    ~FilesRelease() { record.files.reset(); }
  } release{record};

  int targetIndex = composeTargetArea(current, areaLineTag, flags, profileOf(*sourceArea));
  std::unique_ptr<TextLineList> raw;
  const bool forwarding = (flags & (writing::kForward | writing::kMoved)) != 0;
  // Forwarded or moved text is neutralised as it is copied.
  if (rawLines != nullptr) raw = copyLines(*rawLines, forwarding);
  if (forwarding) {
    if (answered != nullptr) record.subject = answered->subject;
    // Forwarding and moving always let the user pick the area, with the computed target offered;
    // the picker covers the screen above its last row.
    const int picked = pickArea(targetIndex, TRect(0, 0, screenWidth() - 1, screenHeight() - 2));
    // A pick that was cancelled, outside the list or on a separator ends the flow.
    if (picked < 0 || picked >= areaList().count() || areaList().at(picked).isSeparator()) {
      return false;
    }
    targetIndex = picked;
  }
  AreaRecord& target = areaList().at(targetIndex);
  const SettingsProfile& targetProfile = profileOf(target);
  record.targetArea = &target;
  const bool targetNetmail = target.kind() == kKindNetmail;

  if ((flags & kReplyKinds) != 0 && answered != nullptr) {
    record.subject = replySubject(answered->subject, targetProfile.numberedReplySubjects);
  }
  if (answered != nullptr) fillOriginal(record, *answered, *sourceArea);
  // From here on, `flags` also carries the kind of the target area.
  flags |= writing::areaKindFlag(target.kind());

  const Sender sender = composeSender(target, flags, answered);
  record.fromName = sender.name;
  record.fromAddress = formatAddress5D(sender.address);

  record.originText = chooseOrigin(target);
  record.taglineText = chooseTagline(target);
  record.tearlineText = chooseTearline(target);
  const BrokenDownTime started = currentTime();
  record.timeText = formatDisplayTime(started);
  record.dateText = formatDisplayDate(started, settings().monthNames);
  record.areaDescription = target.description;
  record.areaTag = target.tag;

  bool gated = false;
  // A new message starts addressed to the profile's default recipient.
  if ((flags & writing::kNew) != 0) record.toName = targetProfile.defaultRecipient;
  if ((flags & kReplyKinds) != 0 && answered != nullptr) {
    // Only replies and quoted replies link to the answered message's number; comments do not.
    if ((flags & (writing::kReply | writing::kQuoted)) != 0) record.replyToUid = answered->number;
    const ReplyRecipient recipient = replyRecipient(*answered, flags, *sourceArea, target);
    record.toName = recipient.name;
    if (targetNetmail) record.toAddress = recipient.address;
    // Only replies and quoted replies become gateway replies; `gated` later adds the Internet
    // recipient and keeps the reply id out of the saving context.
    gated = recipient.gated && (flags & (writing::kReply | writing::kQuoted)) != 0;
  }

  std::unique_ptr<TextLineList> quoted;
  if ((flags & kQuotingKinds) != 0 && raw && answered != nullptr) {
    quoted = quoteLines(*raw, *answered, targetProfile.quotePrefix, targetProfile.quoteWidth);
  }

  AttributeSet attributes = defaultAttributesOf(target);
  // The file-request attribute needs every bit of writing::kFileRequest in the kind as given, and
  // a file list from the caller.
  if ((writingKind & writing::kFileRequest) == writing::kFileRequest && files != nullptr) {
    attributes |= attr::kFileRequest;
  }
  record.setAttributeBits(attributes);
  showAreaStatusLine(target);

  // The external editor is the default only when the internal one is not preferred and an external
  // one is configured; the header menu may change this.
  bool external = !settings().useInternalEditor && externalEditorConfigured();
  if (!askHeader(record, target, external)) return false;
  if (gated) record.internetRecipient = answered->replyAddress;

  TextLineList text;
  int startLine = 1;
  // A robot stub replaces the template for kinds that do not quote. In netmail this happens
  // without asking; elsewhere it needs the user's yes, and the box is shown only when the
  // recipient is a robot.
  const bool robotText = (flags & kQuotingKinds) == 0 && isRobotName(record.toName.str()) &&
                         (targetNetmail || confirmBox(languageText(Text::ReplyWithoutQuoting)));
  if (robotText) {
    // The stub is an empty line followed by the tear line.
    text.append("\n");
    text.append("--- " + record.tearlineText.str() + "\n");
  } else {
    std::unique_ptr<TextLineList> forwarded;
    // Only a forward hands its text to the template; a move keeps it out.
    if ((flags & writing::kForward) != 0) forwarded = std::move(raw);
    TemplateResult result =
        expandTemplate(std::move(quoted), std::move(forwarded), flags, record, targetProfile);
    // The cursor's line number is taken before the lines are moved out of the result.
    startLine = lineNumberOf(result.lines, result.cursorLine);
    text = std::move(result.lines);
  }
  if (text.empty()) {
    messageBox(languageText(Text::MessageEmptyNothingSaved));
    return false;
  }
  if (!record.internetRecipient.empty()) {
    TextLine* to = text.insertAfter(nullptr, "To: " + record.internetRecipient.str() + "\n");
    text.insertAfter(to, "\n");
    startLine += 2;
  }

  std::string why;
  // The target base is opened only to feed the editor's header panel. When it cannot be made or
  // opened, its error is reported, or the reason from creation when there is no base.
  std::unique_ptr<MessageBase> base = createMessageBase(target, &why);
  if (!base || !base->open()) {
    reportBaseError(target, base ? base->error() : kErrorMissing, base ? base->errorDetail() : why);
    return false;
  }
  bool menuFirst = false;
  for (;;) {
    // Each pass refreshes the header buffer with the current time, because the header dialog may
    // have changed the record.
    fillHeaderBuffer(*base, record, target, currentTime());
    const int result =
        edit(text, startLine, external, base.get(), menuFirst, kNewMessageMenu, &base->header());
    if (result == kEditSaved || result == kSave) break;
    // After the header dialog or an origin choice, `menuFirst` is set. Choosing an editor clears
    // it and switches the editor. Any other result, including 0 for cancel, ends the flow without
    // saving.
    if (result == kHeader) {
      headerDialog(record, true);
      menuFirst = true;
    } else if (result == kOrigin) {
      std::string origin;
      if (chooseOriginText(target, origin)) replaceOriginLine(text, origin);
      menuFirst = true;
    } else if (result == kInternalEditor || result == kExternalEditor) {
      external = result == kExternalEditor;
      menuFirst = false;
    } else {
      return false;
    }
  }
  // The base is closed and released before preparing and saving.
  base->close();
  base.reset();

  SaveContext context;
  context.targetArea = &target;
  context.sourceBase = &source;
  context.writingFlags = flags;
  context.crosspostMode = static_cast<int>(settings().carbonCopyMode);
  std::unique_ptr<MessageHeader> answeredCopy;
  if (answered != nullptr) {
    answeredCopy = replySource(*answered);
    // A gateway reply carries no reply id and gains no references.
    if (!gated) {
      context.replyText = answered->msgId;
      const uint8_t kind = sourceArea->kind();
      // The Internet message id joins the references only when the source area is email or news
      // and the id is not empty.
      if ((kind == kKindEmail || kind == kKindNews) && !answered->internetMessageId.empty()) {
        answeredCopy->references.push_back(answered->internetMessageId);
      }
    }
    context.answered = answeredCopy.get();
  }
  // A failed prepare ends the flow, so nothing is saved.
  if (!prepare(text, context)) return false;
  const bool saved = save(text, context, currentTime(), false);
  context.copies.clear();
  context.crossposts.clear();

  // Only saved answers whose source area is netmail can lead to deleting the answered message.
  if (saved && answered != nullptr && (flags & kReplyKinds) != 0 &&
      sourceArea->kind() == kKindNetmail) {
    deleteAnswered(source, *sourceArea, *answered);
  }
  return saved;
}

}  // namespace vt
