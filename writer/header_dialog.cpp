/*
 * Edits a message header. The constructor builds the position line and the From choice lists,
 * buildControls() lays out the fields, attribute boxes and hot keys, and loadFields() copies the
 * record into them. run() executes the dialog and copies the fields back with storeFields() only
 * on cmOK. Enter in the recipient fields, the hot-key commands and the address book all fill the
 * To fields. They can also look up the nodelist through headerHooks() and pick a matching own From
 * address.
 */
#include "writer/header_dialog.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/colour_table.h"
#include "config/language.h"
#include "fido/address.h"
#include "fido/area_kinds.h"
#include "ui/help_request.h"
#include "ui/hot_key.h"
#include "ui/label.h"
#include "ui/status_line.h"
#include "writer/address_book.h"
#include "writer/own_address.h"

namespace vt {
namespace {

// These are the commands of the hot keys added in buildControls() and handled in handleEvent().
constexpr int32_t kCmNodelist = 3101;
constexpr int32_t kCmFileList = 3102;
constexpr int32_t kCmAddressBook = 3103;

constexpr int kDialogWidth = 80;
constexpr int kDialogHeight = 24;

// The field lengths: those of the record's fields.
constexpr int kNameLength = static_cast<int>(decltype(ComposeRecord::toName)::kMaxLength);
constexpr int kAddressLength = static_cast<int>(decltype(ComposeRecord::toAddress)::kMaxLength);
constexpr int kSubjectLength = static_cast<int>(decltype(ComposeRecord::subject)::kMaxLength);

// While the dialog covers the status line's row (on a screen of 24 rows),
// the clock stays off so it does not draw over the dialog.
class ClockPause {
 public:
  // Pauses the clock only when a main status line exists, its top row lies within the covered rows
  // and its clock is on; otherwise line_ stays null and the destructor does nothing.
  explicit ClockPause(const TRect& covered) {
    TMainStatusLine* line = mainStatusLine();
    if (!line || line->top > covered.bottom || !line->showClock) return;
    line_ = line;
    line_->showClock = false;
  }
  ~ClockPause() {
    // The clock goes back on only if this pause turned it off and the same status line is still
    // the main one.
    if (line_ && line_ == mainStatusLine()) line_->showClock = true;
  }
  ClockPause(const ClockPause&) = delete;
  ClockPause& operator=(const ClockPause&) = delete;

 private:
  TMainStatusLine* line_ = nullptr;
};

}  // namespace

// A function-local static: one history shared by every header dialog for the rest of the run,
// built on first use.
TStringList& recipientNameHistory() {
  static TStringList history;
  return history;
}

TStringList& recipientAddressHistory() {
  static TStringList history;
  return history;
}

HeaderDialog::HeaderDialog(ComposeRecord& record, bool isNew)
    : TDialog(TRect(0, 0, kDialogWidth - 1, kDialogHeight - 1), colour(Colour::DialogWindow),
              colour(Colour::DialogBorder), colour(Colour::DialogFrameStyle), 0),
      record_(record),
      area_(record.targetArea),
      netmail_(area_ && area_->kind() == kKindNetmail) {
  // highest is clamped at zero. With highest 41, a new message passes number 42 and count 42,
  // while an existing one passes its current number and 41.
  const unsigned long count = area_ ? static_cast<unsigned long>(std::max(area_->highest, 0)) : 0;
  const unsigned long number = isNew ? count + 1 : (area_ ? area_->currentMessage : 0);
  // The tag comes from the target area when there is one, otherwise from the record's own areaTag.
  const std::string_view tag =
      area_ ? std::string_view(area_->tag) : std::string_view(record_.areaTag);
  position_ = languageFormat(Text::HeaderDialogPosition, {number, isNew ? count + 1 : count, tag});
  // Identity names and own AKAs become the choice lists of the two From fields.
  for (const Identity& identity : settings().identities) userNames_.insert(identity.name);
  for (const FidoAddress& aka : settings().akaList) ownAddresses_.insert(formatAddress5D(aka));
  buildControls();
  loadFields();
}

HeaderDialog::~HeaderDialog() = default;

void HeaderDialog::buildControls() {
  // Each label is added after its input line and bound to it. The recipient fields are
  // TEnterInputLines, so Enter there runs the handlers bound below.
  fromName_ = add(std::make_unique<TInputLine>(TRect(7, 1, 35, 1), kNameLength, &userNames_));
  add(std::make_unique<TLabel>(TRect(1, 1, 5, 1), languageText(Text::HeaderDialogFrom), fromName_));
  fromAddress_ =
      add(std::make_unique<TInputLine>(TRect(38, 1, 77, 1), kAddressLength, &ownAddresses_));
  toName_ = add(
      std::make_unique<TEnterInputLine>(TRect(7, 2, 35, 2), kNameLength, &recipientNameHistory()));
  add(std::make_unique<TLabel>(TRect(1, 2, 5, 2), languageText(Text::HeaderDialogTo), toName_));
  toAddress_ = add(std::make_unique<TEnterInputLine>(TRect(38, 2, 77, 2), kAddressLength,
                                                     &recipientAddressHistory()));
  subject_ = add(std::make_unique<TInputLine>(TRect(7, 3, 77, 3), kSubjectLength, nullptr));
  add(std::make_unique<TLabel>(TRect(1, 3, 5, 3), languageText(Text::HeaderDialogSubject),
                               subject_));
  boxes_ = addAttributeBoxes(*this, 7);
  addAttributeHint(*this, 15);
  add(std::make_unique<THotKey>(kHeaderNodelistKey, kCmNodelist));
  add(std::make_unique<THotKey>(kHeaderFilesKey, kCmFileList));
  add(std::make_unique<THotKey>(kHeaderAddressBookKey, kCmAddressBook));
  add(std::make_unique<THotKey>(kHeaderAddressBookAltKey, kCmAddressBook));
  add(std::make_unique<THotKey>(kbF1, cmHelp));

  toName_->onEnter = [this] { recipientNameEntered(); };
  toAddress_->onEnter = [this] { recipientAddressEntered(); };
  // Outside netmail the To address cannot take the focus, and the subject cannot while the record
  // has attached files.
  if (!netmail_) toAddress_->options &= ~ofSelectable;
  setSubjectEnterable(!record_.files || record_.files->empty());
  current = toName_;
}

void HeaderDialog::loadFields() {
  fromName_->setText(record_.fromName);
  fromAddress_->setText(record_.fromAddress);
  toName_->setText(record_.toName);
  toAddress_->setText(record_.toAddress);
  subject_->setText(record_.subject);
  // Box i mirrors attributes[i], and storeFields() writes the boxes back the same way.
  for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->state16 = record_.attributes[i];
}

void HeaderDialog::storeFields() {
  record_.fromName = fromName_->text();
  record_.fromAddress = fromAddress_->text();
  record_.toName = toName_->text();
  record_.toAddress = toAddress_->text();
  record_.subject = subject_->text();
  for (size_t i = 0; i < boxes_.size(); ++i) record_.attributes[i] = boxes_[i]->state16;
}

void HeaderDialog::draw(TCanvas& canvas) {
  // Draws the whole face itself instead of calling TDialog::draw: a blank background, the label in
  // the title colour, then the position text from column 7.
  canvas.fillRect(0, 0, width, height, ' ', background);
  canvas.putStr(0, 0, " " + languageText(Text::HeaderLabelMessage) + " ",
                colour(Colour::DialogTitle));
  canvas.putStr(7, 0, position_, colour(Colour::DialogWindow));
  drawRuleAndFrame(canvas, 4, 5, kDialogHeight - 1);
}

void HeaderDialog::handleEvent(TEvent& event) {
  TDialog::handleEvent(event);
  // Only the three hot-key commands are cleared; any other event is left as it is for the caller.
  if (event.kind != evCommand) return;
  switch (event.code) {
    case kCmNodelist:
      nodelistCommand();
      break;
    case kCmFileList:
      fileListCommand();
      break;
    case kCmAddressBook:
      addressBookCommand();
      break;
    default:
      return;
  }
  event.clear();
}

int32_t HeaderDialog::run() {
  ClockPause clock(*this);
  drawWindow();
  int32_t result = execute();
  // cmHelp ends execute(); the help is then shown, and the dialog is redrawn and run again with
  // its fields as they were.
  while (result == cmHelp) {
    requestHelp(0);
    drawWindow();
    result = execute();
  }
  // Every ending other than cmOK counts as cancel, and the record is then not touched by
  // storeFields().
  if (result != cmOK) return cmCancel;
  storeFields();
  return cmOK;
}

void HeaderDialog::chooseOwnAddress() {
  if (!area_) return;
  // Without a matching own address, the From address keeps its text.
  if (std::optional<FidoAddress> own = matchedOwnAddress(*area_, toAddress_->text())) {
    fromAddress_->setText(formatAddress5D(*own));
    fromAddress_->draw();
  }
}

void HeaderDialog::fillFromEntry(const AddressBookEntry& entry) {
  toName_->setText(entry.fullName);
  // The name is always taken. The address is taken only in netmail, and the subject only when the
  // field is empty and the entry has a non-empty one.
  if (netmail_) toAddress_->setText(formatAddress5D(entry.address));
  if (subject_->text().empty() && entry.subject && !entry.subject->empty()) {
    subject_->setText(*entry.subject);
  }
  if (std::optional<std::string_view> internet = internetAddressOf(entry)) {
    // This is written into the record at once, not through storeFields().
    record_.internetRecipient = *internet;
  }
  for (size_t i = 0; i < boxes_.size(); ++i) {
    // Boxes are only switched on: entry attributes 0b101 turn on boxes 0 and 2 and leave the
    // others as they are.
    if ((entry.attributes >> i) & 1) {
      boxes_[i]->state16 = 1;
      boxes_[i]->draw();
    }
  }
  toName_->draw();
  toAddress_->draw();
  subject_->draw();
}

void HeaderDialog::recipientNameEntered() {
  // A nickname from the address book fills the fields first; the nodelist is asked only if the
  // address is still empty afterwards.
  if (const AddressBookEntry* entry = findNickname(settings().addressBook, toName_->text())) {
    fillFromEntry(*entry);
  }
  chooseOwnAddress();
  if (toAddress_->text().empty()) lookupByName();
}

void HeaderDialog::recipientAddressEntered() {
  // The lookup by address runs only while the name is empty.
  if (toName_->text().empty()) lookupByAddress();
  if (!toAddress_->text().empty()) chooseOwnAddress();
}

void HeaderDialog::lookupByName() {
  const std::string& name = toName_->text();
  // netmail_ is true only when there is an area, so area_ is set when it is used below.
  if (!netmail_ || !toAddress_->text().empty() || name.empty()) return;
  NodelistQuery query;
  // A name that looks like an address is searched as an address, parsed against the area's own
  // address.
  if (looksLikeAddress(name)) {
    query.key = NodelistQuery::Key::Address;
    parseFullAddress(query.address, name, area_->address);
  } else {
    query.name = name;
  }
  runLookup(query);
}

void HeaderDialog::lookupByAddress() {
  const std::string& address = toAddress_->text();
  if (!netmail_ || !toName_->text().empty() || address.empty()) return;
  NodelistQuery query;
  query.key = NodelistQuery::Key::Address;
  parseFullAddress(query.address, address, area_->address);
  runLookup(query);
}

void HeaderDialog::runLookup(const NodelistQuery& query) {
  NodeChoice choice;
  // Nothing changes when no browse hook is set or the hook returns false.
  if (!headerHooks().browseNodelist || !headerHooks().browseNodelist(query, choice)) return;
  toAddress_->setText(formatAddress4D(choice.address));
  toName_->setText(choice.sysopName);
  toAddress_->draw();
  toName_->draw();
  chooseOwnAddress();
}

void HeaderDialog::nodelistCommand() {
  NodelistQuery query;
  query.name = toName_->text();
  // An empty recipient name searches for the first identity's name instead.
  if (query.name.empty() && !settings().identities.empty()) {
    query.name = settings().identities.front().name;
  }
  NodeChoice choice;
  if (!headerHooks().browseNodelist || !headerHooks().browseNodelist(query, choice)) return;
  toName_->setText(choice.sysopName);
  toName_->draw();
  if (netmail_) {
    toAddress_->setText(formatAddress4D(choice.address));
    toAddress_->draw();
  }
}

void HeaderDialog::addressBookCommand() {
  const std::vector<AddressBookEntry>& book = settings().addressBook;
  const int chosen = pickAddressBookEntry(book);
  // A negative answer means no entry was picked.
  if (chosen < 0) return;
  fillFromEntry(book[static_cast<size_t>(chosen)]);
  chooseOwnAddress();
  if (toAddress_->text().empty()) lookupByName();
}

void HeaderDialog::setBox(AttributeSet bit, bool on) {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    // Matches a single-bit value to its box: bit 4 selects box 2, and a value with several bits
    // set matches no box.
    if (bit == AttributeSet{1} << i) {
      boxes_[i]->state16 = on ? 1 : 0;
      boxes_[i]->draw();
    }
  }
}

void HeaderDialog::setSubjectEnterable(bool enterable) {
  if (enterable) {
    subject_->options |= ofSelectable;
    return;
  }
  subject_->options &= ~ofSelectable;
  // Taking the subject out of the focus order while it holds the focus moves the focus on to the
  // next view.
  if (current == subject_) selectView(nextView(subject_));
}

int32_t headerDialog(ComposeRecord& record, bool isNew) {
  // The answer is either cmOK or cmCancel, as decided by run().
  HeaderDialog dialog(record, isNew);
  return dialog.run();
}

}  // namespace vt
