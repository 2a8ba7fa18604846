/*
 * Changes a stored message in one of four ways: header and text, header alone, attributes alone,
 * or text replaced from outside. Each entry point finds the area's listed record, reads the
 * message and fills the shared compose record from its header. After the user accepts, the message
 * is written back. changeMessage goes through the header dialog, an optional menu and the editor,
 * then saves through the compose hooks with the message replaced. changeHeader and
 * replaceMessageText use rewriteChanged, which strips the renewed kludges and builds them anew.
 * The local Release structs reset record.files on every way out, and in changeMessage they also
 * undo the lock.
 */
#include "writer/change_message.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "areas/line_choices.h"
#include "areas/message_reading.h"
#include "areas/saved_mail_notices.h"
#include "base/text_helpers.h"
#include "charset/translate.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "fido/date_text.h"
#include "ui/event.h"
#include "ui/message_box.h"
#include "writer/attribute_boxes.h"
#include "writer/compose_menus.h"
#include "writer/compose_message.h"
#include "writer/compose_record.h"
#include "writer/compose_steps.h"
#include "writer/edit_step.h"
#include "writer/header_dialog.h"
#include "writer/message_saving.h"
#include "writer/message_template.h"
#include "writer/renewed_lines.h"
#include "writer/writing_flags.h"

namespace vt {
namespace {

using namespace compose_menu;

// The mutable record of the base's area in the area list.
AreaRecord* listedArea(const MessageBase& base) {
  if (base.area() == nullptr) return nullptr;
  const int index = findAreaByTag(base.area()->tag);
  // A negative index means the area is not in the list, so there is nothing to change.
  return index < 0 ? nullptr : &areaList().at(index);
}

void reportBaseError(const AreaRecord& area, const MessageBase& base) {
  // When the base reports no error code, the read error text is shown instead.
  std::string text = errorText(base.error() != kErrorNone ? base.error() : kErrorRead);
  if (!base.errorDetail().empty()) text += "\n" + base.errorDetail();
  messageBox(languageFormat(Text::AreaErrorBox, {area.tag, text}));
}

// The compose record of a stored message.
void fillFromHeader(ComposeRecord& record, const MessageHeader& h, AreaRecord& area) {
  record.clear();
  record.targetArea = &area;
  const bool netmail = area.kind() == kKindNetmail;
  record.fromName = h.fromName;
  record.fromAddress = formatAddress5D(h.origAddress);
  record.toName = h.toName;
  if (netmail) record.toAddress = formatAddress5D(h.destAddress);
  record.subject = h.subject;
  const BrokenDownTime now = currentTime();
  record.timeText = formatDisplayTime(now);
  record.dateText = formatDisplayDate(now, settings().monthNames);
  record.areaDescription = area.description;
  record.areaTag = area.tag;
  record.originText = chooseOrigin(area);
  // The changed message is marked local and cleared of sent, so it is treated as not yet sent.
  record.setAttributeBits((h.attributes | attr::kLocal) & ~attr::kSent);
  record.replyToUid = h.replyTo;
  record.files = ComposeFiles();
  const bool attach = (h.attributes & attr::kFileAttach) != 0;
  // When both bits are set, attach wins and request is ignored.
  const bool request = !attach && (h.attributes & attr::kFileRequest) != 0;
  if (!attach && !request) return;
  // A received message names the sender's files: sending or requesting them
  // from here is the user's decision.
  const bool own =
      (h.attributes & attr::kLocal) != 0 || confirmBox(languageText(Text::ReceivedFilesAsOwn));
  if (!own) {
    // On refusal only the attach or request bit is cleared, and files stays empty.
    record.setAttribute(attach ? attr::kFileAttach : attr::kFileRequest, false);
    return;
  }
  record.files = filesFromSubject(h.subject, request);
  // filesKind is set only when the subject yielded at least one file.
  if (!record.files->empty()) record.filesKind = request ? kFilesRequested : kFilesAttached;
}

// The subject a file list gives (the first one of the messages saving makes).
std::string subjectOfFiles(const ComposeFiles& files) {
  std::string subject;
  auto add = [&](const std::string& word) {
    // Words are added whole, never cut. With a limit of 20, a subject at 15 characters and a
    // 10-character word would reach 25, so add refuses the word.
    if (subject.size() + word.size() > kMaxSubjectLength) return false;
    subject += word;
    return true;
  };
  for (const std::string& path : files.attached) {
    // The first word that does not fit ends that list; shorter words after it are not tried.
    if (!add(path + " ")) break;
  }
  for (const RequestEntry& entry : files.requested) {
    std::string word = entry.name.str();
    // A password follows its name as " !password".
    if (!entry.password.empty()) word += " !" + entry.password.str();
    if (!add(word + " ")) break;
  }
  while (!subject.empty() && subject.back() == ' ') subject.pop_back();
  return subject;
}

// The header fields the dialog edits, put into a header.
void applyRecord(MessageHeader& h, const ComposeRecord& record, const AreaRecord& area) {
  h.fromName = record.fromName.str();
  h.toName = record.toName.str();
  h.subject =
      record.files && !record.files->empty() ? subjectOfFiles(*record.files) : record.subject.str();
  parseFullAddress(h.origAddress, record.fromAddress, area.address);
  if (area.kind() == kKindNetmail) parseFullAddress(h.destAddress, record.toAddress, area.address);
  h.attributes = replacedAttributes(h.attributes, record.attributeBits());
}

// The header dialog and the short menu after it; false when cancelled.
bool askHeader(ComposeRecord& record, AreaRecord& area, bool& external) {
  for (;;) {
    if (headerDialog(record, false) != cmOK) return false;
    // Without the menu, the editor choice made before the dialog stands.
    if (!settings().postHeaderMenu) return true;
    const int32_t choice = postHeaderMenu(record, area, true);
    if (choice == kCancel) return false;
    // Going back repeats the dialog while keeping what was already typed into the record.
    if (choice == kBackToHeader) continue;
    external = choice == kExternalEditor;
    return true;
  }
}

// The header and text the stored message will be replaced with, shown in
// the editor's panel: the header as stored with the dialog's values.
void fillPanelHeader(MessageHeader& h, const MessageHeader& stored, const ComposeRecord& record,
                     const AreaRecord& area) {
  h.clear();
  h.number = stored.number;
  h.index = stored.index;
  h.attributes = stored.attributes;
  h.replyTo = stored.replyTo;
  applyRecord(h, record, area);
  h.dateWritten = currentTime();
  // The arrival date is cleared and the written date set to now, as the replaced message will
  // carry.
  h.hasArrivalDate = false;
}

// Removes the kludges written anew from the text, keeping the REPLY text
// and the charset they name, and in e-mail and news areas the mail header
// lines at the top.
void dropRenewedLines(TextLineList& lines, uint32_t areaKind, std::string& replyText,
                      std::string& charset) {
  TextLine* line = lines.first();
  while (line != nullptr) {
    TextLine* next = line->next;
    const std::string_view kludge = renewedControlPrefix(line->text);
    if (!kludge.empty()) {
      std::string value = line->text.substr(kludge.size());
      while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
      const size_t end = value.find_first_of("\r\n");
      if (end != std::string::npos) value.resize(end);
      if (kludge == "\x01REPLY:") replyText = value;
      if (kludge == "\x01CHRS:" || kludge == "\x01CHARSET:") {
        // Only the first word of the charset kludge is kept, cut to kMaxCharsetLength.
        charset = firstWord(value).substr(0, kMaxCharsetLength);
      }
      lines.remove(line);
    }
    // next was taken before the remove, so the walk goes on past a freed line.
    line = next;
  }
  if (areaKind != kKindEmail && areaKind != kKindNews) return;
  bool onlyHeaders = true;
  line = lines.first();
  // The mail header block runs until the first line that is "\n" or empty.
  while (line != nullptr && line->text != "\n" && !line->text.empty()) {
    TextLine* next = line->next;
    const bool header = isMailHeaderLine(line->text);
    // Kludge lines inside the header block are stepped over and kept.
    if (line->text[0] == '\x01') {
      line = next;
      continue;
    }
    // The first line that is neither a kludge nor a mail header stops the removal; the rest, blank
    // line included, stays.
    if (!header) {
      onlyHeaders = false;
      break;
    }
    lines.remove(line);
    line = next;
  }
  // When the block held only headers, the blank line that closed it goes too.
  if (onlyHeaders && line != nullptr && line->text == "\n") lines.remove(line);
}

// The control lines at the top of a text go where each format keeps them.
void moveLeadingKludges(TextLineList& from, TextLineList& to) {
  // Only the unbroken run of \x01 lines at the very top moves; the first other line stops it.
  while (from.first() != nullptr && !from.first()->text.empty() &&
         from.first()->text[0] == '\x01') {
    to.append(from.first()->text);
    from.remove(from.first());
  }
}

bool lockedAt(MessageBase& base, uint32_t index) {
  return base.selectMessage(index) && base.lockMessage();
}

bool prepareSaving(TextLineList& text, SaveContext& context) {
  const ComposeHooks& hooks = composeHooks();
  // A hook installed in composeHooks takes the place of the default preparation.
  return hooks.prepare ? hooks.prepare(text, context) : prepareText(text, context);
}

bool saveReplacing(TextLineList& text, SaveContext& context) {
  const ComposeHooks& hooks = composeHooks();
  const BrokenDownTime now = currentTime();
  return hooks.save ? hooks.save(text, context, now, true) : saveMessage(text, context, now, true);
}

// Writes the base's message (read whole, its header and text changed) back
// at the index as a changed message: the renewed control lines dropped and
// made anew, as for a message changed in the editor.
// Rewrites the changed message at the index with its kludge lines rebuilt;
// with `notify` the tosser notices follow a successful write.
bool rewriteChanged(MessageBase& base, AreaRecord& area, uint32_t index, bool notify) {
  MessageHeader& h = base.header();
  SaveContext context;
  context.targetArea = &area;
  context.sourceBase = &base;
  context.writingFlags = writing::kChanged | writing::areaKindFlag(area.kind());
  // Reply text and charset start from the stored header; dropRenewedLines overwrites them with the
  // values the text's own kludges name.
  context.replyText = h.replyId;
  context.charset = h.charset;
  dropRenewedLines(h.bodyLines, area.kind(), context.replyText, context.charset);
  h.charset = context.charset;
  // Old control lines are cleared before buildKludges, and the \x01 lines then leading the body
  // are moved into them.
  h.controlLines.clear();
  buildKludges(base, area, context, true);
  moveLeadingKludges(h.bodyLines, h.controlLines);

  // The index is selected again before the write; a failed select counts as a failed write.
  const bool written = base.selectMessage(index) && base.writeMessage(true);
  if (!written) reportBaseError(area, base);
  // The notices read the message's number from the base's current message.
  if (written && notify) afterSave(base, area);
  // The message is released whether or not the write worked.
  base.releaseMessage();
  return written;
}

}  // namespace

bool changeMessage(MessageBase& base, uint32_t index) {
  AreaRecord* area = listedArea(base);
  if (area == nullptr) return false;
  if (!readWholeMessage(base, index)) {
    reportBaseError(*area, base);
    return false;
  }
  // The text is moved out, and the stored fields are copied, because fillPanelHeader overwrites
  // base.header() before each editor run.
  TextLineList text = std::move(base.header().bodyLines);
  MessageHeader stored;
  stored.number = base.header().number;
  stored.index = base.header().index;
  stored.attributes = base.header().attributes;
  stored.replyTo = base.header().replyTo;
  stored.replyId = base.header().replyId;
  stored.charset = base.header().charset;

  ComposeRecord& record = composeRecord();
  fillFromHeader(record, base.header(), *area);
  struct Release {
    ComposeRecord& record;
    MessageBase& base;
    bool locked;
    ~Release() {
      if (locked) base.unlockMessage();
      record.files.reset();
    }
  } release{record, base, lockedAt(base, index)};

  bool external = !settings().useInternalEditor && externalEditorConfigured();
  if (!askHeader(record, *area, external)) return false;

  const uint32_t flags = writing::kChanged | writing::areaKindFlag(area->kind());
  FidoAddress sender;
  parseFullAddress(sender, record.fromAddress, area->address);
  // Only echomail origin lines are given the sender address parsed from the dialog's from-address.
  if (area->kind() == kKindEchomail) readdressOriginLines(text, record.originText, sender);

  int startLine = 1;
  for (;;) {
    fillPanelHeader(base.header(), stored, record, *area);
    const int result =
        edit(text, startLine, external, &base, false, kChangedMessageMenu, &base.header());
    // Saved or Save ends the loop, and switching editors runs the editor again on the same text.
    // Every other result cancels, with the lock undone by Release.
    if (result == kEditSaved || result == kSave) break;
    if (result == kInternalEditor || result == kExternalEditor) {
      external = result == kExternalEditor;
      continue;
    }
    return false;
  }
  // The stored message gets its marks back before it is replaced.
  if (release.locked) base.unlockMessage();
  // Clearing locked keeps Release from unlocking a second time.
  release.locked = false;

  SaveContext context;
  context.targetArea = area;
  context.sourceBase = &base;
  context.writingFlags = flags;
  context.replyText = stored.replyId;
  context.charset = stored.charset;
  context.crosspostMode = static_cast<int>(settings().carbonCopyMode);
  if (!prepareSaving(text, context)) return false;
  // The index is selected again so that saving replaces this message.
  if (!base.selectMessage(index)) {
    reportBaseError(*area, base);
    return false;
  }
  return saveReplacing(text, context);
}

bool changeHeader(MessageBase& base, uint32_t index) {
  AreaRecord* area = listedArea(base);
  if (area == nullptr) return false;
  if (!readWholeMessage(base, index)) {
    reportBaseError(*area, base);
    return false;
  }
  ComposeRecord& record = composeRecord();
  fillFromHeader(record, base.header(), *area);
  struct Release {
    ComposeRecord& record;
    ~Release() { record.files.reset(); }
  } release{record};
  if (headerDialog(record, false) != cmOK) return false;

  // The message is read again after the dialog, so the header edited and written is the one now
  // stored.
  if (!readWholeMessage(base, index)) {
    reportBaseError(*area, base);
    return false;
  }
  MessageHeader& h = base.header();
  applyRecord(h, record, *area);
  h.dateWritten = currentTime();
  h.dateArrived = h.dateWritten;
  // Settings decide whether the rewritten message counts as unread (0) or read once.
  h.timesRead = settings().newMessagesUnread ? 0 : 1;

  // No tosser notices follow a header-only change.
  return rewriteChanged(base, *area, index, false);
}

bool changeAttributes(MessageBase& base, uint32_t index) {
  AreaRecord* area = listedArea(base);
  if (area == nullptr) return false;
  if (!base.selectMessage(index) || !base.readMessage(kReadHeader)) {
    reportBaseError(*area, base);
    base.releaseMessage();
    return false;
  }
  AttributeFlags flags{};
  for (int i = 0; i < kEditableAttributes; ++i) {
    // Bit i of the attributes becomes flag i; attributes 0b101 give flags 1, 0, 1 for the first
    // three.
    flags[static_cast<size_t>(i)] = (base.header().attributes >> i) & 1 ? 1 : 0;
  }
  // The lock is held only while the dialog is open.
  const bool locked = base.lockMessage();
  const int32_t answer = attributeDialog(flags);
  if (locked) base.unlockMessage();
  if (answer != cmOK) {
    base.releaseMessage();
    return false;
  }
  AttributeSet edited = 0;
  for (int i = 0; i < kEditableAttributes; ++i) {
    if (flags[static_cast<size_t>(i)] != 0) edited |= AttributeSet{1} << i;
  }
  // After the dialog the header is selected and read again, and it is rewritten only if both steps
  // succeed.
  const bool written = base.selectMessage(index) && base.readMessage(kReadHeader) && [&] {
    MessageHeader& h = base.header();
    h.attributes = replacedAttributes(h.attributes, edited);
    return base.rewriteHeader();
  }();
  if (!written) reportBaseError(*area, base);
  base.releaseMessage();
  return written;
}

bool replaceMessageText(MessageBase& base, uint32_t index, TextLineList text) {
  AreaRecord* area = listedArea(base);
  if (area == nullptr) return false;
  if (!readWholeMessage(base, index)) {
    reportBaseError(*area, base);
    return false;
  }
  ComposeRecord& record = composeRecord();
  fillFromHeader(record, base.header(), *area);
  struct Release {
    ComposeRecord& record;
    ~Release() { record.files.reset(); }
  } release{record};

  MessageHeader& h = base.header();
  h.bodyLines = std::move(text);
  // The lines come in the local character set and are converted into the message's own.
  toMessageCharset(h.charset, h.bodyLines);
  // Unlike changeHeader, this rewrite is followed by the tosser notices.
  return rewriteChanged(base, *area, index, true);
}

}  // namespace vt
