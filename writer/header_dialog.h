// The header dialog: sender, recipient, subject and attributes of a message
// being written or changed, with the address book, the nodelist lookup, the
// own-address rule and the list of files to attach or request.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/area_record.h"
#include "config/settings.h"
#include "ui/collection.h"
#include "ui/dialog.h"
#include "ui/input_line.h"
#include "ui/key_codes.h"
#include "writer/attribute_boxes.h"
#include "writer/compose_record.h"
#include "writer/enter_input_line.h"
#include "writer/header_hooks.h"

namespace vt {

// The keys the dialog adds to those of every dialog.
inline constexpr KeyCode kHeaderNodelistKey = 0x5D00;     // Shift+F10
inline constexpr KeyCode kHeaderFilesKey = 0x1E01;        // Ctrl+A
inline constexpr KeyCode kHeaderAddressBookKey = 0x320D;  // Ctrl+M
// A terminal sends Ctrl+M as Enter, so the address book has a second key.
inline constexpr KeyCode kHeaderAddressBookAltKey = 0x3D00;  // F3
// The request item's key in the file list menu.
inline constexpr KeyCode kFilesMenuRequestKey = 0x1312;  // Ctrl+R

// The recipient names and addresses entered in header dialogs, kept for the
// whole run.
TStringList& recipientNameHistory();
TStringList& recipientAddressHistory();

// The dialog on a compose record. It covers 80 x 24 cells at the top left of
// the screen whatever the screen's size.
class HeaderDialog : public TDialog {
 public:
  HeaderDialog(ComposeRecord& record, bool isNew);
  ~HeaderDialog() override;

  // Runs the dialog: cmOK with the edited values in the record, or cmCancel
  // with the record's fields as they were (the address book's Internet
  // address and the file list change the record at once).
  int32_t run();

  // The own-address rule: with the area kind's matching switch on, the
  // sender address becomes the address the AKA match list picks for the
  // recipient address (the area's own address when nothing matches).
  void chooseOwnAddress();
  // Enter in the recipient name: a nickname of the address book fills the
  // fields, the own-address rule runs, and a netmail recipient without an
  // address is looked up in the nodelist by name.
  void recipientNameEntered();
  // Enter in the recipient address: without a name the nodelist is looked up
  // by address; with an address the own-address rule runs.
  void recipientAddressEntered();
  // Fills the fields from an address book entry.
  void fillFromEntry(const AddressBookEntry& entry);
  // The commands of the dialog's own keys.
  void nodelistCommand();
  void addressBookCommand();
  void fileListCommand();

  void draw(TCanvas& canvas) override;
  void handleEvent(TEvent& event) override;

  bool netmail() const { return netmail_; }
  bool subjectEnterable() const { return subject_->selectable(); }

  TInputLine* fromName() const { return fromName_; }
  TInputLine* fromAddress() const { return fromAddress_; }
  TEnterInputLine* toName() const { return toName_; }
  TEnterInputLine* toAddress() const { return toAddress_; }
  TInputLine* subject() const { return subject_; }
  const AttributeBoxes& attributeBoxes() const { return boxes_; }

 private:
  void buildControls();
  void loadFields();
  void storeFields();
  void lookupByName();
  void lookupByAddress();
  void runLookup(const NodelistQuery& query);
  void setSubjectEnterable(bool enterable);
  void setBox(AttributeSet bit, bool on);

  ComposeRecord& record_;
  AreaRecord* area_;
  bool netmail_;
  std::string position_;  // the title's message position
  TStringList userNames_;
  TStringList ownAddresses_;
  TInputLine* fromName_ = nullptr;
  TInputLine* fromAddress_ = nullptr;
  TEnterInputLine* toName_ = nullptr;
  TEnterInputLine* toAddress_ = nullptr;
  TInputLine* subject_ = nullptr;
  AttributeBoxes boxes_{};
};

// Shows the header dialog on the record; isNew only changes the title.
// Answers cmOK (0x7FF1) or cmCancel (0x7FF0).
int32_t headerDialog(ComposeRecord& record, bool isNew);

}  // namespace vt
