// The header dialog driven by keys on the headless screen: the address book,
// the netmail-only recipient address and nodelist lookup, the own-address
// rule, its layout on any screen, hostile text and field limits.
#include "writer/header_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/terminal_output.h"
#include "tests/support/terminal_text_check.h"
#include "tests/writer/header_dialog_fixture.h"
#include "ui/event.h"
#include "ui/status_line.h"
#include "writer/address_book.h"

namespace vt::test {
namespace {

using HeaderDialogTest = HeaderDialogScreen;

// Fills a field with text and answers the length it kept.
template <size_t Size>
size_t filled(BoundedText<Size>& field, const std::string& text) {
  // Assigning a string longer than the field keeps only what fits, so the returned size is the
  // kept length; the last test compares it with each field's limit.
  field = text;
  return field.size();
}

// The Private and Crash bits here are expected to be added to the bits the record already has, and
// the subject to be used only when the record's subject is empty.
AddressBookEntry joeEntry() {
  AddressBookEntry joe;
  joe.nickname = "joe";
  joe.fullName = "Joe Public";
  joe.address = address("2:5020/7@fidonet");
  joe.subject = "Hello";
  joe.attributes = attr::kPrivate | attr::kCrash;
  return joe;
}

TEST_F(HeaderDialogTest, NicknameFillsNameAddressInNetmailAndSubjectOnlyWhenEmpty) {
  struct Case {
    const char* name;
    uint8_t kind;
    const char* subjectBefore;
    const char* address;
    const char* subject;
  };
  const Case cases[] = {
      {"netmail, no subject", kKindNetmail, "", "2:5020/7@fidonet", "Hello"},
      {"netmail, own subject", kKindNetmail, "Mine", "2:5020/7@fidonet", "Mine"},
      {"echomail, no subject", kKindEchomail, "", "", "Hello"},
      {"echomail, own subject", kKindEchomail, "Mine", "", "Mine"},
  };
  // Lookups are recorded but declined, so any nodelist query the dialog makes would show up in
  // `lookups` without changing the fields.
  settings().addressBook = {joeEntry()};
  recordLookups(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.setKind(c.kind);
    record.toName.clear();
    record.toAddress.clear();
    record.subject = c.subjectBefore;
    // Local is set beforehand so the check below shows the entry's bits joining it: Private |
    // Local | Crash, with Local kept.
    record.setAttributeBits(attr::kLocal);
    lookups.clear();
    // The nickname matches without regard to case.
    ASSERT_EQ(run(Keys().text("JOE").key(kbEnter).key(kbF10)), cmOK);
    EXPECT_EQ(record.toName, "Joe Public");
    EXPECT_EQ(record.toAddress, c.address);
    EXPECT_EQ(record.subject, c.subject);
    EXPECT_EQ(record.attributeBits(), attr::kPrivate | attr::kLocal | attr::kCrash);
    EXPECT_TRUE(record.internetRecipient.empty());
    // Netmail: the address was filled, so there is nothing to look up;
    // echomail never looks up.
    EXPECT_TRUE(lookups.empty());
  }
}

// Esc cancels, yet `internetRecipient` already holds the entry's greeting name. That field is set
// when the nickname is expanded, while the other fields are copied back only on acceptance.
TEST_F(HeaderDialogTest, GatewayEntryGivesTheInternetRecipientEvenWhenCancelled) {
  AddressBookEntry jim;
  jim.nickname = "jim";
  jim.greetingName = "jim@example.org (Jim)";
  jim.fullName = "UUCP";
  jim.address = address("2:5020/999");
  settings().addressBook = {joeEntry(), jim};
  EXPECT_EQ(run(Keys().text("jim").key(kbEnter).key(kbEsc)), cmCancel);
  EXPECT_TRUE(record.toName.empty());  // the fields are not read back
  EXPECT_EQ(record.internetRecipient, "jim@example.org (Jim)");
  // Nickname, Internet address and address in columns of 12, 35 and 20.
  EXPECT_EQ(addressBookLine(jim), "jim" + std::string(10, ' ') + "jim@example.org (Jim)" +
                                      std::string(15, ' ') + "2:5020/999" + std::string(10, ' '));
}

TEST_F(HeaderDialogTest, RecipientAddressIsEnteredOnlyInNetmail) {
  struct Case {
    const char* name;
    uint8_t kind;
    const char* address;
    const char* subject;
    size_t lookupCount;
  };
  const Case cases[] = {
      {"netmail", kKindNetmail, "x", "", 1},
      {"echomail", kKindEchomail, "", "x", 0},
      {"local", kKindLocal, "", "x", 0},
  };
  // Declined lookups leave the typed name and address untouched, so the cases below see only where
  // the keys landed.
  recordLookups(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.setKind(c.kind);
    record.toName.clear();
    record.toAddress.clear();
    record.subject.clear();
    lookups.clear();
    // Enter after the name moves on like Tab; Up goes back to the name.
    ASSERT_EQ(run(Keys().text("Sysop").key(kbEnter).text("x").key(kbUp).text("y").key(kbF10)),
              cmOK);
    // The typed "x" reaches the address field only in netmail; elsewhere the address field is
    // skipped and "x" lands in the subject. The "y" replaced the whole name, because returning to
    // a field selects its text.
    EXPECT_EQ(record.toAddress, c.address);
    EXPECT_EQ(record.subject, c.subject);
    EXPECT_EQ(record.toName, "y");
    // The one netmail lookup came from the Enter after the name, so it queries "Sysop", the name
    // as it stood before Up.
    ASSERT_EQ(lookups.size(), c.lookupCount);
    if (c.lookupCount > 0) {
      EXPECT_EQ(lookups[0].key, NodelistQuery::Key::Name);
      EXPECT_EQ(lookups[0].name, "Sysop");
    }
  }
  // Shift+Tab from the subject skips the address as well.
  area.setKind(kKindEchomail);
  record.subject.clear();
  // In echomail, Tab goes from the name straight to the subject and Shift+Tab straight back.
  ASSERT_EQ(run(Keys().key(kbTab).text("s").key(kbShiftTab).text("n").key(kbF10)), cmOK);
  EXPECT_EQ(record.subject, "s");
  EXPECT_EQ(record.toName, "n");
  EXPECT_TRUE(record.toAddress.empty());
}

TEST_F(HeaderDialogTest, NodelistLookupFillsTheRecipientAndChoosesTheOwnAddress) {
  // Recipients matching "1:*" get the own address 1:1/100. The identity "Joe Sysop" is the name
  // that Shift+F10 queries in the cases below, rather than the record's "Sysop".
  settings().akaMatchList = {{"1:*", address("1:1/100")}};
  settings().identities = {{"Joe Sysop", address("2:5020/1")}};
  const NodeChoice found{"Node Sysop", address("1:2/3")};
  struct Case {
    const char* name;
    uint8_t kind;
    Keys keys;
    bool answer;
    NodelistQuery::Key key;
    const char* queried;  // the name, or the address in 4D
    const char* toName;
    const char* toAddress;
    const char* fromAddress;
  };
  // A name field holding "5020/99", or a bare "99" in the address field, is completed from the
  // area's 2:5020/1 to "2:5020/99" and queried as an address. When the browser is left with Esc,
  // the name stays as typed and the sender address stays unchanged. Shift+F10 fills the recipient
  // from the choice but leaves the sender address at 2:5020/1.
  const Case cases[] = {
      {"name", kKindNetmail, Keys().text("Node Sysop").key(kbEnter), true, NodelistQuery::Key::Name,
       "Node Sysop", "Node Sysop", "1:2/3", "1:1/100"},
      {"name that is an address", kKindNetmail, Keys().text("5020/99").key(kbEnter), true,
       NodelistQuery::Key::Address, "2:5020/99", "Node Sysop", "1:2/3", "1:1/100"},
      {"address without a name", kKindNetmail, Keys().key(kbTab).text("99").key(kbEnter), true,
       NodelistQuery::Key::Address, "2:5020/99", "Node Sysop", "1:2/3", "1:1/100"},
      {"browser left with Esc", kKindNetmail, Keys().text("Nobody").key(kbEnter), false,
       NodelistQuery::Key::Name, "Nobody", "Nobody", "", "2:5020/1"},
      {"Shift+F10 in netmail", kKindNetmail, Keys().key(kHeaderNodelistKey), true,
       NodelistQuery::Key::Name, "Joe Sysop", "Node Sysop", "1:2/3", "2:5020/1"},
      {"Shift+F10 in echomail", kKindEchomail, Keys().key(kHeaderNodelistKey), true,
       NodelistQuery::Key::Name, "Joe Sysop", "Node Sysop", "", "2:5020/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.setKind(c.kind);
    record.toName.clear();
    record.toAddress.clear();
    // The own-address rule may have changed the sender address in the previous case, so it is
    // reset before each run.
    record.fromAddress = "2:5020/1";
    lookups.clear();
    recordLookups(c.answer, found);
    // `c.keys` is copied so that adding F10 leaves the const case table alone.
    ASSERT_EQ(run(Keys(c.keys).key(kbF10)), cmOK);
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].key, c.key);
    if (c.key == NodelistQuery::Key::Name) {
      EXPECT_EQ(lookups[0].name, c.queried);
    } else {
      EXPECT_EQ(formatAddress4D(lookups[0].address), c.queried);
    }
    EXPECT_EQ(record.toName, c.toName);
    EXPECT_EQ(record.toAddress, c.toAddress);
    EXPECT_EQ(record.fromAddress, c.fromAddress);
  }
}

TEST_F(HeaderDialogTest, OwnAddressRuleFollowsTheAreaKindSwitch) {
  // The second pattern matches on the domain alone, so "3:3/3@othernet" picks the 5D address
  // 9:9/9@othernet.
  settings().akaMatchList = {{"1:*", address("1:1/100")},
                             {"*@othernet", address("9:9/9@othernet")}};
  struct Case {
    const char* name;
    uint8_t kind;
    bool switchOn;
    const char* recipient;
    const char* fromAddress;
  };
  const Case cases[] = {
      {"netmail, match", kKindNetmail, true, "1:2/3", "1:1/100"},
      {"netmail, 5D match", kKindNetmail, true, "3:3/3@othernet", "9:9/9@othernet"},
      {"netmail, no match: the area's address", kKindNetmail, true, "2:5020/5", "2:5020/1"},
      {"netmail, switch off", kKindNetmail, false, "1:2/3", "as typed"},
      {"echomail, switch on", kKindEchomail, true, "1:2/3", "1:1/100"},
      {"echomail, switch off", kKindEchomail, false, "1:2/3", "as typed"},
      {"local, switch on", kKindLocal, true, "1:2/3", "1:1/100"},
      {"local, switch off", kKindLocal, false, "1:2/3", "as typed"},
      {"e-mail has no switch", kKindEmail, true, "1:2/3", "as typed"},
      {"news has no switch", kKindNews, true, "1:2/3", "as typed"},
  };
  SettingsProfile& profile = defaultProfile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.setKind(c.kind);
    // Only the switch of the case's own kind is on, so no case can pass by way of another kind's
    // switch.
    profile.akaMatchEchomail = c.kind == kKindEchomail && c.switchOn;
    profile.akaMatchLocal = c.kind == kKindLocal && c.switchOn;
    profile.akaMatchNetmail = c.kind == kKindNetmail && c.switchOn;
    // The dialog is built without being run, so the rule can be applied to field texts set
    // directly. "as typed" shows whether `chooseOwnAddress` left the sender field alone.
    HeaderDialog dialog(record, true);
    dialog.fromAddress()->setText("as typed");
    dialog.toAddress()->setText(c.recipient);
    dialog.chooseOwnAddress();
    EXPECT_EQ(dialog.fromAddress()->text(), c.fromAddress);
  }
  // In netmail Enter in the recipient address runs the rule.
  area.setKind(kKindNetmail);
  profile.akaMatchNetmail = true;
  record.toName = "Someone";
  // Tab reaches the recipient address, and Enter there applies the rule before F10 accepts; 1:2/3
  // matches "1:*".
  ASSERT_EQ(run(Keys().key(kbTab).text("1:2/3").key(kbEnter).key(kbF10)), cmOK);
  EXPECT_EQ(record.fromAddress, "1:1/100");
}

TEST_F(HeaderDialogTest, AddressBookWindowListsTheEntriesAndFillsTheChosenOne) {
  AddressBookEntry ann = joeEntry();
  ann.nickname = "ann";
  ann.fullName = "Ann Other";
  ann.address = address("2:5020/8");
  // Ann has no subject, so choosing her must leave the record's empty subject empty.
  ann.subject.reset();
  settings().addressBook = {joeEntry(), ann};
  for (KeyCode bookKey : {kHeaderAddressBookKey, kHeaderAddressBookAltKey}) {
    SCOPED_TRACE(bookKey);
    record.toName.clear();
    record.toAddress.clear();
    record.subject.clear();
    std::vector<std::string> shown;
    // Rows 2 to 5 from column 5 hold the window: the top frame, one row per entry, and the bottom
    // frame.
    whenWaiting(
        [&] {
          for (int y = 2; y <= 5; ++y) shown.push_back(row(y).substr(5, 71));
        },
        Keys().key(kbDown).key(kbEnter).key(kbF10));
    ASSERT_EQ(run(Keys().key(bookKey)), cmOK);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(static_cast<uint8_t>(shown[0][0]), 0xC9);  // the frame from row 2
    EXPECT_EQ(shown[1].substr(1, 69), addressBookLine(joeEntry()));
    EXPECT_EQ(shown[2].substr(1, 69), addressBookLine(ann));
    EXPECT_EQ(static_cast<uint8_t>(shown[3][0]), 0xC8);  // two entries, two rows
    EXPECT_EQ(record.toName, "Ann Other");
    EXPECT_EQ(record.toAddress, "2:5020/8");
    EXPECT_TRUE(record.subject.empty());
  }
  // Esc in the window changes nothing.
  record.toName = "Kept";
  // Esc closes only the address book window; F10 then accepts the header with the name unchanged.
  ASSERT_EQ(run(Keys().key(kHeaderAddressBookAltKey).key(kbEsc).key(kbF10)), cmOK);
  EXPECT_EQ(record.toName, "Kept");
}

TEST_F(HeaderDialogTest, KeepsItsLayoutAtTheTopLeftOfALargeScreen) {
  useScreen(200, 60);
  record.toName = "Joe Public";
  record.toAddress = "2:5020/7";
  record.subject = "Hello";
  // These two bits should show as the only marked boxes, in the Private row and the File attach
  // row.
  record.setAttributeBits(attr::kPrivate | attr::kFileAttach);
  std::vector<std::string> rows;
  std::vector<int> attributes;
  whenWaiting(
      [&] {
        // Rows 24 and 25 are captured too, to show that the dialog stops above them.
        for (int y = 0; y < 26; ++y) rows.push_back(row(y));
        attributes = {console->attributeAt(50, 20), console->attributeAt(0, 5),
                      console->attributeAt(0, 4), console->attributeAt(80, 4)};
      },
      Keys().key(kbEsc));
  // No scripted keys, and `isNew` false: the position text is filled from the area's
  // `currentMessage` 4, `highest` 10 and tag, giving "Msg 4 of 10 in NETMAIL".
  ASSERT_EQ(run(Keys(), false), cmCancel);
  ASSERT_EQ(rows.size(), 26u);
  EXPECT_EQ(rows[0].substr(0, 30), " Msg   Msg 4 of 10 in NETMAIL ");
  EXPECT_EQ(rows[1].substr(1, 4), "From");
  EXPECT_EQ(rows[1].substr(7, 5), "Sysop");
  EXPECT_EQ(rows[1].substr(38, 8), "2:5020/1");
  EXPECT_EQ(rows[2].substr(1, 2), "To");
  EXPECT_EQ(rows[2].substr(38, 8), "2:5020/7");
  EXPECT_EQ(rows[3].substr(1, 4), "Subj");
  EXPECT_EQ(rows[3].substr(7, 5), "Hello");
  // Row 4 is drawn in frame style 1 and the frame on rows 5 to 23 in style 2, as the fixture set
  // them.
  EXPECT_EQ(rows[4].substr(0, 80), std::string(80, '\xC4'));  // the rule
  EXPECT_EQ(static_cast<uint8_t>(rows[5][0]), 0xC9);
  EXPECT_EQ(static_cast<uint8_t>(rows[5][79]), 0xBB);
  EXPECT_EQ(static_cast<uint8_t>(rows[23][0]), 0xC8);
  EXPECT_EQ(static_cast<uint8_t>(rows[23][79]), 0xBC);
  // The 20 names are split into two columns: the first 13 (Private to Zone gate) on rows 7 to 19
  // at column 3, and the other 7 (File attach to Is receipt) on rows 7 to 13 at column 37.
  EXPECT_EQ(rows[7].substr(3, 12), " [*] Private");
  EXPECT_EQ(rows[19].substr(3, 14), " [ ] Zone gate");
  EXPECT_EQ(rows[7].substr(37, 16), " [*] File attach");
  EXPECT_EQ(rows[13].substr(37, 15), " [ ] Is receipt");
  // The hint text is split at its newline into two rows of the right column.
  EXPECT_EQ(rows[15].substr(38, 14), "Space toggles.");
  EXPECT_EQ(rows[16].substr(38, 12), "F10 accepts.");
  // Nothing right of column 79 or below row 23.
  for (int y = 0; y < 26; ++y)
    EXPECT_EQ(rows[static_cast<size_t>(y)].substr(80), std::string(120, ' '));
  EXPECT_EQ(rows[24], std::string(200, ' '));
  // Each colour entry equals its own number in the fixture, so these are the table indices used at
  // these cells; cell (80, 4) lies outside the dialog.
  EXPECT_EQ(attributes, (std::vector<int>{16, 17, 91, 7}));
  // The screen comes back when the dialog closes.
  EXPECT_EQ(row(0), std::string(200, ' '));
}

// The status line's clock keeps ticking while the dialog waits for keys.
platform::LocalTime tickingClock() {
  // The counter is static and grows on every call, so each status-line update sees a different
  // second (wrapping at 60) and has something new to draw.
  static int second = 0;
  platform::LocalTime time;
  time.hour = 10;
  time.second = ++second % 60;
  return time;
}

TEST_F(HeaderDialogTest, CoversTheStatusLineOfA24RowScreen) {
  useScreen(80, 24);
  TMainStatusLine::setTimeSource(tickingClock);
  TMainStatusLine line("Veltrim");
  line.drawView();
  setMainStatusLine(&line);
  // The status line is updated on every idle pass while the dialog waits, so the test can catch it
  // drawing over the dialog.
  setIdleTask([] { mainStatusLine()->update(); });
  std::string lastRow;
  // The test looks only after the fifth empty read, so several clock ticks have had a chance to
  // draw first.
  whenWaiting([&] { lastRow = row(23); }, Keys().key(kbEsc), 5);
  EXPECT_EQ(headerDialog(record, true), cmCancel);
  setIdleTask(nullptr);
  setMainStatusLine(nullptr);
  TMainStatusLine::setTimeSource(nullptr);
  ASSERT_EQ(lastRow.size(), 80u);
  // On a 24-row screen the dialog's bottom frame takes row 23, the status line's row, and the
  // ticking clock must not show through it.
  EXPECT_EQ(static_cast<uint8_t>(lastRow[0]), 0xC8);
  EXPECT_EQ(lastRow.substr(1, 78), std::string(78, '\xCD'));
  EXPECT_EQ(static_cast<uint8_t>(lastRow[79]), 0xBC);
  // Afterwards the status line is back, clock and all.
  EXPECT_TRUE(line.showClock);
  EXPECT_EQ(row(23).substr(1, 7), "Veltrim");
}

TEST_F(HeaderDialogTest, HostileTextIsDrawnAsGlyphsAndKeptAsItIs) {
  const std::string evil =
      "\x1b[2J\x07\x08"
      "Evil\x9b\x0d";
  record.fromName = evil;
  record.toName = evil;
  record.subject = evil + "\x1b]0;title\x07";
  // With no area, the position text is empty and the echomail rules apply: no recipient address
  // and no lookup.
  record.targetArea = nullptr;  // no area: empty position, echomail rules
  std::string subjectCells;
  std::string rendered;
  whenWaiting(
      [&] {
        // The subject field starts at column 7 of row 3. Comparing its cells with the stored bytes
        // shows that each control byte is shown as one cell of its own.
        subjectCells = console->textAt(7, 3, static_cast<int>(record.subject.size()));
        platform::TerminalScreenWriter writer;
        writer.setTerminalSize(80, 25);
        writer.render(console->cells(), 80, 25, 0, 24, console->cursor(), rendered);
      },
      Keys().key(kbF10));
  ASSERT_EQ(run(Keys()), cmOK);
  EXPECT_EQ(subjectCells, record.subject.str());
  EXPECT_EQ(record.fromName, evil);
  EXPECT_EQ(record.toName, evil);
  // Strip the writer's own control sequences (CSI ... final byte); what is
  // left carries no control byte of the text.
  std::string text;
  for (size_t i = 0; i < rendered.size(); ++i) {
    // For example, in "\x1b[2J" i moves past "[" to "2", the loop stops at the final byte "J", and
    // `continue` with the loop's ++i skips it as well. Only ESC-[ sequences are removed here.
    if (rendered[i] == '\x1b' && i + 1 < rendered.size() && rendered[i + 1] == '[') {
      i += 2;
      while (i < rendered.size() && !(rendered[i] >= 0x40 && rendered[i] <= 0x7E)) ++i;
      continue;
    }
    // Any other byte is kept, so a control byte from the header text would reach the check below.
    text += rendered[i];
  }
  EXPECT_TRUE(vt::testing::isPlainTerminalText(text));
}

TEST_F(HeaderDialogTest, LongValuesAreCutToTheFieldLimits) {
  AddressBookEntry big;
  big.nickname = "big";
  big.fullName = std::string(60, 'n');
  big.subject = std::string(100, 's');
  big.greetingName = std::string(150, 'i');
  big.address = address("2:5020/7@" + std::string(59, 'd'));
  settings().addressBook = {big};
  // The sender name is three fields back from the recipient address.
  ASSERT_EQ(
      run(Keys().text("big").key(kbEnter).key(kbShiftTab, 3).text(std::string(40, 'x')).key(kbF10)),
      cmOK);
  // Each value was cut on its way into the record: 60 name characters to 35, 100 subject
  // characters to 71, and a 150-character greeting name to 99. The 68-character address fits
  // within 75, so `substr` keeps all of it.
  EXPECT_EQ(record.toName.str(), std::string(35, 'n'));
  EXPECT_EQ(record.toAddress.str(), ("2:5020/7@" + std::string(59, 'd')).substr(0, 75));
  EXPECT_EQ(record.subject.str(), std::string(71, 's'));
  EXPECT_EQ(record.internetRecipient.str(), std::string(99, 'i'));
  // Typing replaced the selected sender name and stopped at 35 characters.
  EXPECT_EQ(record.fromName.str(), std::string(35, 'x'));

  // Every text field of the record holds at most its size less one.
  ComposeRecord r;
  // The 300 characters are longer than any field, so every `filled` result is that field's limit.
  const std::string huge(300, 'h');
  struct Field {
    const char* name;
    size_t length;
    size_t limit;
  };
  const Field fields[] = {
      {"fromName", filled(r.fromName, huge), 35},
      {"fromAddress", filled(r.fromAddress, huge), 75},
      {"toName", filled(r.toName, huge), 35},
      {"toAddress", filled(r.toAddress, huge), 75},
      {"subject", filled(r.subject, huge), 71},
      {"timeText", filled(r.timeText, huge), 9},
      {"dateText", filled(r.dateText, huge), 9},
      {"areaDescription", filled(r.areaDescription, huge), 55},
      {"areaTag", filled(r.areaTag, huge), 49},
      {"internetRecipient", filled(r.internetRecipient, huge), 99},
      {"origFromName", filled(r.origFromName, huge), 35},
      {"origFromAddress", filled(r.origFromAddress, huge), 75},
      {"origToName", filled(r.origToName, huge), 35},
      {"origToAddress", filled(r.origToAddress, huge), 75},
      {"origSubject", filled(r.origSubject, huge), 111},
      {"origTimeText", filled(r.origTimeText, huge), 9},
      {"origDateText", filled(r.origDateText, huge), 9},
      {"origAreaDescription", filled(r.origAreaDescription, huge), 55},
      {"origAreaTag", filled(r.origAreaTag, huge), 157},
      {"originText", filled(r.originText, huge), 79},
      {"taglineText", filled(r.taglineText, huge), 79},
      {"tearlineText", filled(r.tearlineText, huge), 79},
  };
  for (const Field& f : fields) EXPECT_EQ(f.length, f.limit) << f.name;
  // Request entries have their own cap: 31 characters for the name and for the password alike.
  RequestEntry request;
  request.name = huge;
  request.password = huge;
  EXPECT_EQ(request.name.size(), 31u);
  EXPECT_EQ(request.password.size(), 31u);
}

TEST_F(HeaderDialogTest, ProcessRecordIsClearedWholeAndHistoriesOutliveTheDialog) {
  // `composeRecord()` returns one shared record. `clear` empties the text, the optional file
  // collection, the file kind, the reply uid and the area pointer, and leaves the same object in
  // place.
  ComposeRecord& shared = composeRecord();
  shared.subject = "old";
  shared.files.emplace().attached.push_back("a.zip");
  shared.filesKind = kFilesAttached;
  shared.replyToUid = 7;
  shared.targetArea = &area;
  shared.clear();
  EXPECT_TRUE(shared.subject.empty());
  EXPECT_FALSE(shared.files.has_value());
  EXPECT_EQ(shared.filesKind, 0u);
  EXPECT_EQ(shared.replyToUid, 0u);
  EXPECT_EQ(shared.targetArea, nullptr);
  EXPECT_EQ(&shared, &composeRecord());

  // Each Enter moves on from its field. After acceptance, each history holds exactly one entry,
  // the value typed, and the histories still hold it once the dialog is closed.
  ASSERT_EQ(run(Keys().text("Ann").key(kbEnter).text("2:5020/8").key(kbEnter).key(kbF10)), cmOK);
  ASSERT_EQ(recipientNameHistory().count(), 1);
  EXPECT_EQ(recipientNameHistory()[0], "Ann");
  ASSERT_EQ(recipientAddressHistory().count(), 1);
  EXPECT_EQ(recipientAddressHistory()[0], "2:5020/8");
}

}  // namespace
}  // namespace vt::test
