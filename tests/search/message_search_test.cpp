// The search run: the entry test as a table, groups, scopes and directions
// over *.MSG areas of an area list, continuing through the reader's next and
// previous commands, and the actions on every match, on the headless screen.
#include "search/message_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "areas/message_reading.h"
#include "areas/saved_mail_notices.h"
#include "base/colour_table.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/key_events.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/attributes.h"
#include "platform/console/headless_console.h"
#include "reader/area_list.h"
#include "reader/highlight_text.h"
#include "reader/marked_messages.h"
#include "reader/message_reader.h"
#include "reader/search_commands.h"
#include "search/body_prefilter.h"
#include "search/quick_test_ahead.h"
#include "tests/support/headless_screen.h"
#include "tests/support/msg_fixture.h"
#include "tests/support/scratch_directory.h"
#include "ui/event.h"
#include "ui/key_codes.h"

namespace vt::test {
namespace {

// Command codes handed to handleCommand to go to the next and to the previous message.
constexpr int32_t kNextMessage = 0xA14F, kPreviousMessage = 0xBE31;
constexpr uint16_t kMsgLocal = 0x0100;  // the Local bit of a *.MSG header

using namespace search_flag;

// One row of the match table: the tested text, the entry with its search_flag bits, the match mode
// and whether the entry should pass.
struct MatchCase {
  const char* what;
  std::string text;
  std::string entry;
  uint32_t flags;
  int16_t mode;
  bool passes;
};

class MatchEntryTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchEntryTest, Passes) {
  const MatchCase& c = GetParam();
  // matchMode lives in the global search options, so each case sets it and the options are reset
  // after the check for the cases and tests that follow.
  searchOptions().matchMode = c.mode;
  EXPECT_EQ(matchEntry(c.text, SearchEntry{c.entry, c.flags}), c.passes) << c.what;
  searchOptions() = SearchOptions();
}

constexpr int16_t kPlain = match_mode::kPlain, kWild = match_mode::kWildcard;

// Whole-word entries need a non-letter, non-digit or the end of the text on each side, and pass
// when any occurrence qualifies, as in "network net."; kNegate inverts the result, whole-word form
// included. In wildcard mode '?' stands for one character and [...] for one of a list, but a
// whole-word entry compares its text plainly.
INSTANTIATE_TEST_SUITE_P(
    Table, MatchEntryTest,
    ::testing::Values(
        MatchCase{"plain, any case", "The NET is wide\n", "net", kBody, kPlain, true},
        MatchCase{"plain, absent", "nothing here\n", "net", kBody, kPlain, false},
        MatchCase{"case counts", "The NET\n", "net", kBody | kCase, kPlain, false},
        MatchCase{"case counts, same case", "the net\n", "net", kBody | kCase, kPlain, true},
        MatchCase{"whole word alone", "net", "net", kBody | kWholeWord, kPlain, true},
        MatchCase{"whole word at the start", "net is wide\n", "net", kBody | kWholeWord, kPlain,
                  true},
        MatchCase{"whole word at the end", "the net", "net", kBody | kWholeWord, kPlain, true},
        MatchCase{"whole word, not in network", "network\n", "net", kBody | kWholeWord, kPlain,
                  false},
        MatchCase{"whole word, not in internet", "internet\n", "net", kBody | kWholeWord, kPlain,
                  false},
        MatchCase{"whole word, not before a digit", "net2\n", "net", kBody | kWholeWord, kPlain,
                  false},
        MatchCase{"whole word after a part", "network net.\n", "net", kBody | kWholeWord, kPlain,
                  true},
        MatchCase{"negated, absent", "nothing\n", "net", kBody | kNegate, kPlain, true},
        MatchCase{"negated, present", "the net\n", "net", kBody | kNegate, kPlain, false},
        MatchCase{"negated whole word in network", "network\n", "net", kBody | kWholeWord | kNegate,
                  kPlain, true},
        MatchCase{"wildcard", "hello wide world\n", "wide w?rld", kBody, kWild, true},
        MatchCase{"wildcard, list", "a cat\n", "c[aeiou]t", kBody, kWild, true},
        MatchCase{"wildcard, no match", "a cot\n", "c[ae]t", kBody, kWild, false},
        MatchCase{"wildcard, case counts", "A CAT\n", "cat", kBody | kCase, kWild, false},
        MatchCase{"wildcard, any case", "A CAT\n", "c?t", kBody, kWild, true},
        MatchCase{"whole word takes the text plainly", "a c?t\n", "c?t", kBody | kWholeWord, kWild,
                  true},
        MatchCase{"plain mode takes * as a character", "a cat\n", "c*t", kBody, kPlain, false}));

// The highlight text is global; it is cleared before and after so no other test sees it.
TEST(MatchEntry, APlainMatchBecomesTheHighlightTextCutTo44) {
  searchOptions() = SearchOptions();
  highlightText().clear();
  const std::string longText(60, 'x');
  EXPECT_TRUE(matchEntry(std::string(70, 'x'), SearchEntry{longText, kBody}));
  // The 60-character entry becomes the highlight text cut to its first 44 characters.
  EXPECT_EQ(highlightText(), std::string(44, 'x'));
  highlightText().clear();
}

// Areas of the area list in scratch folders: *.MSG areas A, a separator, B
// and C, and a JAM area as a copy target.
class MessageSearchTest : public HeadlessScreen {
 protected:
  // The headless screen gets the default key bindings, colours by entry number and the language
  // texts that the search window and its messages use.
  void SetUp() override {
    HeadlessScreen::SetUp();
    resetSettings("", 80);
    setNumberedColours();
    // 400 empty slots, so setText can fill any number a test needs.
    texts.assign(400, std::string());
    clearBindings();
    addDefaultBindings();
    installKeyBindingEvents();
    // The tosser notices of copies stay in the scratch folders.
    settings().jamLogDirectory = folderJam.path();
    settings().echotossLogName = folderJam.path() + "/echotoss.log";
    setText(9, "Error in %s: %s");
    setText(83, "Searching ...");
    setText(208, "Area %s");
    setText(209, "Msg %lu");
    setText(210, "First %lu");
    setText(211, "Last %lu");
    setText(212, "Area no. %lu");
    setText(213, "Examined %lu");
    setText(225, "Found %lu");
    setText(226, "No (more) matching messages found.");
    setText(284, "Search finished - press any key.");
    // List order: AREA.A at index 0, the separator at 1, AREA.B at 2, AREA.C at 3 and TARGET.JAM
    // at 4, which the copy and move tests give as targetArea.
    areaList().clear();
    a = &addArea("AREA.A", folderA.path(), kBaseMsg);
    auto separator = std::make_unique<AreaRecord>();
    separator->areaFlags = kAreaIsSeparator;
    areaList().records.push_back(std::move(separator));
    b = &addArea("AREA.B", folderB.path(), kBaseMsg);
    c = &addArea("AREA.C", folderC.path(), kBaseMsg);
    jam = &addArea("TARGET.JAM", (std::filesystem::path(folderJam.path()) / "target").string(),
                   kBaseJam);
    // The search list, options and run are globals; clearing them keeps one test's state out of
    // the next.
    searchList().clear();
    searchOptions() = SearchOptions();
    searchRun() = SearchRun();
    installSearchCommands();
    // Every wait for a key (a message box, the closing key) gets Enter; the
    // screen is noted first.
    console->setWhenInputEmpty([this](platform::HeadlessConsole& headless) {
      // A poll finds no input; only a real wait notes the screen and answers with Enter, so each
      // message box and the closing prompt leave a copy in waits.
      if (headless.polling()) return;
      std::string shown;
      for (int y = 0; y < 25; ++y) shown += headless.rowText(y) + "\n";
      waits.push_back(shown);
      headless.typeKeys({kbEnter});
    });
  }
  // The wait hook goes first so nothing types keys during teardown, and the reader, whose base
  // refers to a record of the area list, goes before the list is cleared.
  void TearDown() override {
    console->setWhenInputEmpty(nullptr);
    setSearchCommands({});
    reader.reset();
    searchList().clear();
    searchOptions() = SearchOptions();
    searchRun() = SearchRun();
    areaList().clear();
    setEventSource(nullptr);
    clearBindings();
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  // The whole vector goes to setLanguageTexts each time, so texts set earlier stay in place.
  void setText(size_t number, const std::string& text) {
    texts[number] = text;
    setLanguageTexts(texts);
  }

  // The records are held through unique_ptr, so the returned reference and the pointers a, b, c
  // and jam stay valid while more records are pushed.
  AreaRecord& addArea(const std::string& tag, const std::string& path, uint8_t baseType) {
    auto record = std::make_unique<AreaRecord>();
    record->tag = tag;
    record->path = path;
    record->setBaseType(baseType);
    record->setKind(kKindEchomail);
    record->profile = &defaultProfile();
    areaList().records.push_back(std::move(record));
    return *areaList().records.back();
  }

  // Writes message `n` of a *.MSG folder; `text` uses \n as line ends.
  static void writeMsg(testing::ScratchDirectory& dir, int n, const std::string& subject,
                       const std::string& text, uint16_t attributes = 0) {
    testing::RawMsg message;
    message.subject = subject;
    message.attributes = attributes;
    std::string stored = text;
    // *.MSG text keeps CR as the line end and ends with a NUL byte, hence the \n to \r swap and
    // the appended '\0'.
    for (char& ch : stored) {
      if (ch == '\n') ch = '\r';
    }
    message.text = stored + std::string(1, '\0');
    dir.write(std::to_string(n) + ".msg", message.bytes());
  }

  // A reader on an area of the list, on message `index`.
  TMessageReader& readerOn(AreaRecord& record, uint32_t index) {
    std::string why;
    // If creating or opening the base fails, why carries the reason into the failure message.
    std::unique_ptr<MessageBase> base = createMessageBase(record, settings(), &why);
    EXPECT_TRUE(base && base->open()) << why;
    // Makes the record's index in the area list the current area.
    for (int i = 0; i < areaList().count(); ++i) {
      if (&areaList().at(i) == &record) setCurrentArea(i);
    }
    // The fixture owns the reader, so a test may go on with *reader after readerOn returns.
    reader = std::make_unique<TMessageReader>(std::move(base), index);
    reader->loadMessage(index);
    return *reader;
  }

  // Only fills the global search list and options; startSearch runs them. fromStart and backward
  // are stored as 1 or 0.
  static void search(std::vector<SearchGroup> groups, int16_t scope, int16_t action,
                     bool fromStart = true, bool backward = false) {
    searchList() = std::move(groups);
    SearchOptions& options = searchOptions();
    options.scope = scope;
    options.action = action;
    options.fromStart = fromStart ? 1 : 0;
    options.backward = backward ? 1 : 0;
  }

  // Opens a separate base and reads messages 1 to messageCount in turn, giving the subjects as the
  // area holds them now, in order.
  std::vector<std::string> subjectsOf(AreaRecord& record) {
    std::unique_ptr<MessageBase> base = createMessageBase(record, settings());
    EXPECT_TRUE(base->open());
    std::vector<std::string> all;
    for (uint32_t i = 1; i <= base->messageCount(); ++i) {
      EXPECT_TRUE(readWholeMessage(*base, i));
      all.push_back(base->header().subject);
    }
    base->close();
    return all;
  }

  std::vector<uint32_t> marks(AreaRecord& record) { return markedSet(record).numbers; }

  // True when any screen noted at a key wait contains text.
  bool waitedWith(const std::string& text) const {
    for (const std::string& shown : waits) {
      if (shown.find(text) != std::string::npos) return true;
    }
    return false;
  }

  static std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Scratch folders for the three *.MSG areas and for the JAM target, whose base is named target
  // inside folderJam.
  testing::ScratchDirectory folderA, folderB, folderC, folderJam;
  AreaRecord* a = nullptr;
  AreaRecord* b = nullptr;
  AreaRecord* c = nullptr;
  AreaRecord* jam = nullptr;
  std::vector<std::string> waits;
  std::vector<std::string> texts;
  std::unique_ptr<TMessageReader> reader;
};

// Groups are alternatives and the entries of one group must all pass: messages 1 and 3 pass the
// apple group, message 2 passes only through the subject and sender group, and message 4 passes
// neither.
TEST_F(MessageSearchTest, AMessageMatchesWhenAllEntriesOfAnyGroupPass) {
  writeMsg(folderA, 1, "pear", "an apple a day\n");
  writeMsg(folderA, 2, "pear", "nothing\n");
  writeMsg(folderA, 3, "plum", "apple and pear\n");
  writeMsg(folderA, 4, "fig", "nothing at all\n");
  // Any group: the body has apple; or both pear in the subject and Joe as
  // the sender.
  search({{{"apple", kBody}}, {{"pear", kSubject}, {"joe", kFrom}}}, search_scope::kCurrentArea,
         search_action::kMark);
  startSearch(readerOn(*a, 1));
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{1, 2, 3}));
  // Every message of the area counts as examined, matching or not.
  EXPECT_EQ(searchRun().found, 3u);
  EXPECT_EQ(searchRun().examined, 4u);
  // An entry reads the body, so the run reads text; in the second run every entry is a header
  // entry, so headers are enough.
  EXPECT_EQ(searchRun().readMode, kSearchReadsText);
  EXPECT_TRUE(waitedWith("Search finished - press any key."));

  // A group fails with one entry that does not pass; header-only entries
  // read headers alone.
  search({{{"pear", kSubject}, {"nobody", kFrom}}, {{"FIG", kSubject}}}, search_scope::kCurrentArea,
         search_action::kMark);
  startSearch(*reader);
  // Only 4 is marked now, so the marks from the first run are gone; "FIG" matched the subject
  // "fig" without regard to case.
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{4}));
  EXPECT_EQ(searchRun().readMode, kSearchReadsHeader);
}

TEST_F(MessageSearchTest, NegatedBodyEntryPassesAsSoonAsOneLineLacksTheText) {
  writeMsg(folderA, 1, "one", "apple\napple again\n");
  writeMsg(folderA, 2, "two", "apple\nno fruit here\n");
  writeMsg(folderA, 3, "three", "\x01MSGID: 1:2/3 apple\napple\n");
  // Message 1 has apple on every body line and is not marked; the second line of message 2 lacks
  // it, which is enough.
  search({{{"apple", kBody | kNegate}}}, search_scope::kCurrentArea, search_action::kMark);
  startSearch(readerOn(*a, 1));
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{2})) << "kludge lines are not body lines";

  // A kKludges entry looks at the control lines, which body entries skip.
  search({{{"MSGID: 1:2/3", kKludges}}}, search_scope::kCurrentArea, search_action::kMark);
  startSearch(*reader);
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{3}));
}

TEST_F(MessageSearchTest, AnEmptySearchListDoesNotSearch) {
  writeMsg(folderA, 1, "one", "apple\n");
  search({}, search_scope::kCurrentArea, search_action::kMark);
  startSearch(readerOn(*a, 1));
  // With no group nothing is gathered: no areas, no marks and no screen waited on.
  EXPECT_TRUE(searchRun().areas.empty());
  EXPECT_EQ(markCount(*a), 0u);
  EXPECT_TRUE(waits.empty()) << "no window, no message";
}

TEST_F(MessageSearchTest, ScopesTakeAllOrTaggedAreasAndSkipSeparators) {
  writeMsg(folderA, 1, "a1", "apple\n");
  writeMsg(folderB, 1, "b1", "pear\n");
  writeMsg(folderB, 2, "b2", "apple\n");
  writeMsg(folderC, 1, "c1", "apple\n");
  c->areaFlags |= kAreaTagged;
  // kAllAreas takes the areas in list order without the separator, the empty JAM target included.
  search({{{"apple", kBody}}}, search_scope::kAllAreas, search_action::kMark);
  startSearch(readerOn(*a, 1));
  EXPECT_EQ(searchRun().areas, (std::vector<AreaRecord*>{a, b, c, jam}));
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{1}));
  EXPECT_EQ(marks(*b), (std::vector<uint32_t>{2}));
  EXPECT_EQ(marks(*c), (std::vector<uint32_t>{1}));

  search({{{"apple", kBody}}}, search_scope::kTaggedAreas, search_action::kMark);
  startSearch(*reader);
  // kTaggedAreas takes only C, the one area with kAreaTagged.
  EXPECT_EQ(searchRun().areas, (std::vector<AreaRecord*>{c}));
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{1})) << "untouched outside the scope";
}

TEST_F(MessageSearchTest, ShownMatchesContinueWithNextIntoTheNextAreaUntilNoneIsLeft) {
  writeMsg(folderA, 1, "a1", "apple\n");
  writeMsg(folderA, 2, "a2", "pear\n");
  writeMsg(folderA, 3, "a3", "apple\n");
  writeMsg(folderB, 1, "b1", "pear\n");
  writeMsg(folderB, 2, "b2", "apple\n");
  // With fromStart false the show starts after the reader's message 1, passes over a2 and stops at
  // a3.
  search({{{"apple", kBody}}}, search_scope::kAllAreas, search_action::kShow, false);
  TMessageReader& r = readerOn(*a, 1);
  startSearch(r);
  // Loads the message at the index the search left the reader on.
  r.loadMessage(r.currentIndex());
  EXPECT_TRUE(r.searchMode);
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "a3") << "from the message after the current one";
  EXPECT_EQ(highlightText(), "apple");

  // In search mode next goes on to the next match, here in AREA.B, whose first message b1 does not
  // match.
  r.handleCommand(kNextMessage);
  ASSERT_NE(r.base(), nullptr);
  EXPECT_EQ(r.base()->area(), b) << "the next area of the scope";
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "b2");
  EXPECT_TRUE(r.searchMode);
  {
    // Going to the match in another area shows no other message there first
    // (which would count it as read).
    std::unique_ptr<MessageBase> other = createMessageBase(*b, settings());
    // A separate base on B: timesRead of message 1 still 0 shows b1 was not displayed on the way
    // to b2.
    ASSERT_TRUE(other && other->open());
    ASSERT_TRUE(other->selectMessage(1) && other->readMessage(kReadHeader));
    EXPECT_EQ(other->header().timesRead, 0u);
    other->releaseMessage();
  }

  // No match is left: search mode ends with the message box and the reader stays where it was.
  r.handleCommand(kNextMessage);
  EXPECT_FALSE(r.searchMode);
  EXPECT_TRUE(waitedWith("No (more) matching messages found."));
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "b2") << "the reader stays";

  // Out of search mode next moves as usual.
  r.handleCommand(kPreviousMessage);
  // Out of search mode previous is a plain move to b1.
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "b1");
}

TEST_F(MessageSearchTest, PreviousGoesOnBackwardFromTheShownMatch) {
  for (int i = 1; i <= 5; ++i) {
    writeMsg(folderA, i, "m" + std::to_string(i), i % 2 == 1 ? "apple\n" : "pear\n");
  }
  // Backward from message 5, not from the start: the first match before 5 is m3.
  search({{{"apple", kBody}}}, search_scope::kCurrentArea, search_action::kShow, false, true);
  TMessageReader& r = readerOn(*a, 5);
  startSearch(r);
  r.loadMessage(r.currentIndex());
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "m3");
  // Previous goes on backward to m1; next then turns forward, to m3, m5 and then no more.
  r.handleCommand(kPreviousMessage);
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "m1");
  r.handleCommand(kNextMessage);
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "m3") << "next turns the direction forward";
  r.handleCommand(kNextMessage);
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "m5");
  r.handleCommand(kNextMessage);
  EXPECT_FALSE(r.searchMode);
  EXPECT_TRUE(waitedWith("No (more) matching messages found."));
}

TEST_F(MessageSearchTest, ABackwardSearchGoesThroughEachAreaFromItsEnd) {
  writeMsg(folderA, 1, "a1", "apple\n");
  writeMsg(folderA, 2, "a2", "apple\n");
  writeMsg(folderA, 3, "a3", "pear\n");
  writeMsg(folderB, 1, "b1", "apple\n");
  writeMsg(folderB, 2, "b2", "apple\n");
  writeMsg(folderB, 3, "b3", "pear\n");
  // Marking goes through every area of the scope from its last message.
  search({{{"apple", kBody}}}, search_scope::kAllAreas, search_action::kMark, true, true);
  // Backward marking still reaches every match in both areas.
  startSearch(readerOn(*a, 1));
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(marks(*b), (std::vector<uint32_t>{1, 2}));

  // Shown one by one: the last match of the first area, then back through
  // it and on into the next area from its own last message.
  search({{{"apple", kBody}}}, search_scope::kAllAreas, search_action::kShow, true, true);
  // A backward show from the start begins at A's last message, m3, which does not match, so m2 is
  // shown first.
  TMessageReader& r = readerOn(*a, 1);
  startSearch(r);
  r.loadMessage(r.currentIndex());
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "a2");
  r.handleCommand(kPreviousMessage);
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "a1");
  // The next area has no current message yet: continuing backward starts
  // before its last-read message, so an unread area gives nothing there.
  r.handleCommand(kPreviousMessage);
  EXPECT_FALSE(r.searchMode);
  EXPECT_TRUE(waitedWith("No (more) matching messages found."));
}

TEST_F(MessageSearchTest, DeletingRemovesEveryMatchAlthoughTheNumbersMoveDown) {
  const std::vector<std::string> bodies{"apple\n", "apple\n", "apple\n",
                                        "pear\n",  "apple\n", "apple\n"};
  for (size_t i = 0; i < bodies.size(); ++i) {
    writeMsg(folderA, static_cast<int>(i + 1), "m" + std::to_string(i + 1), bodies[i]);
  }
  writeMsg(folderB, 1, "b1", "apple\n");
  writeMsg(folderB, 2, "b2", "apple\n");
  // Delete in the current area with the reader on m4: five matches are removed around the one
  // message that does not match.
  search({{{"apple", kBody}}}, search_scope::kCurrentArea, search_action::kDelete);
  TMessageReader& r = readerOn(*a, 4);
  startSearch(r);
  // Only m4 is left, so no match was passed over when later messages moved down to lower numbers
  // after a deletion.
  EXPECT_EQ(subjectsOf(*a), (std::vector<std::string>{"m4"}));
  EXPECT_EQ(searchRun().found, 5u);
  r.loadMessage(r.currentIndex());
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->subject, "m4") << "the reader keeps its message";

  // An area whose every message matches is emptied.
  search({{{"apple", kBody}}}, search_scope::kAllAreas, search_action::kDelete);
  startSearch(r);
  // B, where both messages match, ends empty; A's remaining m4 does not match and stays.
  EXPECT_TRUE(subjectsOf(*b).empty());
}

TEST_F(MessageSearchTest, CopyLeavesTheSourceAsItWasAndWritesNoLockMarks) {
  writeMsg(folderA, 1, "local one", "apple\n", kMsgLocal);
  writeMsg(folderA, 2, "other", "pear\n");
  writeMsg(folderA, 3, "local two", "apple pie\n", kMsgLocal);
  TMessageReader& r = readerOn(*a, 2);
  const std::string before1 = fileBytes(folderA.path() + "/1.msg");
  const std::string before3 = fileBytes(folderA.path() + "/3.msg");
  // The saved-mail exit bits are global; clearing them first means the check below sees only what
  // this copy set.
  resetSavedMailExitBits();
  search({{{"apple", kBody}}}, search_scope::kCurrentArea, search_action::kCopy);
  // Index 4 of the area list, TARGET.JAM.
  searchOptions().targetArea = 4;  // TARGET.JAM
  startSearch(r);
  // The source files compare byte for byte: copying changed neither the matched messages 1 and 3
  // nor their attributes.
  EXPECT_EQ(fileBytes(folderA.path() + "/1.msg"), before1);
  EXPECT_EQ(fileBytes(folderA.path() + "/3.msg"), before3);
  EXPECT_EQ(subjectsOf(*jam), (std::vector<std::string>{"local one", "local two"}));
  std::unique_ptr<MessageBase> target = createMessageBase(*jam, settings());
  ASSERT_TRUE(target->open());
  for (uint32_t i = 1; i <= target->messageCount(); ++i) {
    ASSERT_TRUE(readWholeMessage(*target, i));
    // The copies carry no kLocked bit and keep kLocal, matching the Local bit of the source
    // messages.
    EXPECT_EQ(target->header().attributes & attr::kLocked, 0u);
    EXPECT_NE(target->header().attributes & attr::kLocal, 0u);
  }
  target->close();
  EXPECT_NE(savedMailExitBits() & kExitEchomail, 0) << "the tosser notices of a LOC copy";
  // The target's record in the area list is set to the 2 messages it now holds.
  EXPECT_EQ(jam->highest, 2) << "the area list has the target's count";
}

TEST_F(MessageSearchTest, MoveDeletesTheSourceAfterTheCopyWasWritten) {
  writeMsg(folderA, 1, "m1", "apple\n", kMsgLocal);
  writeMsg(folderA, 2, "m2", "pear\n");
  writeMsg(folderA, 3, "m3", "apple\n");
  // Move: messages 1 and 3 are copied to TARGET.JAM and then deleted from A, leaving m2.
  search({{{"apple", kBody}}}, search_scope::kCurrentArea, search_action::kMove);
  searchOptions().targetArea = 4;
  startSearch(readerOn(*a, 2));
  EXPECT_EQ(subjectsOf(*a), (std::vector<std::string>{"m2"}));
  EXPECT_EQ(subjectsOf(*jam), (std::vector<std::string>{"m1", "m3"}));

  // Without a target nothing happens.
  writeMsg(folderA, 9, "m9", "apple\n");
  // targetArea -1 names no area, so nothing is copied or deleted and m9 stays in A beside m2.
  searchOptions().targetArea = -1;
  startSearch(*reader);
  EXPECT_EQ(subjectsOf(*a), (std::vector<std::string>{"m2", "m9"}));
}

TEST_F(MessageSearchTest, ACharsetMessageIsTestedAsTheReaderShowsIt) {
  writeMsg(folderA, 1, "utf",
           "\x01"
           "CHRS: UTF-8 4\nK\xC3\xA4se\n");
  writeMsg(folderA, 2, "plain", "Kase\n");
  // The reader's set: a-umlaut is 0x84.
  search({{{"K\x84se", kBody}}}, search_scope::kCurrentArea, search_action::kMark);
  // Message 1 declares UTF-8 in a CHRS kludge and is converted before the test, so its a-umlaut
  // matches byte 0x84 of the entry; the plain "Kase" of message 2 does not.
  startSearch(readerOn(*a, 1));
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{1}));
  // Kludge lines keep their stored bytes.
  search({{{"CHRS: UTF-8", kKludges}}}, search_scope::kCurrentArea, search_action::kMark);
  startSearch(*reader);
  EXPECT_EQ(marks(*a), (std::vector<uint32_t>{1}));
}

TEST_F(MessageSearchTest, TheProgressWindowShowsTheAreaAndTheCounts) {
  writeMsg(folderA, 1, "m1", "apple\n");
  writeMsg(folderA, 2, "m2", "apple\n");
  search({{{"apple", kBody}}}, search_scope::kCurrentArea, search_action::kMark);
  startSearch(readerOn(*a, 1));
  // The last wait is the closing prompt, with the progress window still showing the area and the
  // final counts: 2 found, 2 examined, last message 2.
  ASSERT_FALSE(waits.empty());
  const std::string& shown = waits.back();
  EXPECT_NE(shown.find("Area AREA.A"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Found 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Examined 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Last 2"), std::string::npos) << shown;
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// The quick test of stored bytes rules out only messages the full test would
// not match: over *.MSG, JAM and Squish areas, a table of entries gives the
// same marks, counts and highlight text with it and without it.
class QuickTestSameAnswersTest : public MessageSearchTest {
 protected:
  // Bodies with \n as line ends; control lines start with 0x01.
  const std::vector<std::string> bodies{
      "the Apple pie\n",
      "pineapple\n",
      "apple\n",
      "\x01MSGID: 1:2/3 apple\nno fruit\n",
      "\x01"
      "CHRS: LATIN-1 2\nK\xE4se and apple\n",
      "\x01"
      "CHRS: IBMPC 2\nK\x84se\n",
      "app\x8Dle split by a soft return\n",
      "nothing here\n",
      "body\nSEEN-BY: 2/3 APPLE\n",
      "at the end: APPLE",
  };

  // *.MSG areas get one file per body through writeMsg; JAM and Squish areas are written through
  // the base's own writer.
  void writeAll(AreaRecord& record, testing::ScratchDirectory& dir) {
    if (record.baseType() == kBaseMsg) {
      for (size_t i = 0; i < bodies.size(); ++i) {
        writeMsg(dir, static_cast<int>(i + 1), "m" + std::to_string(i + 1), bodies[i]);
      }
      return;
    }
    std::unique_ptr<MessageBase> base = createMessageBase(record, settings());
    ASSERT_TRUE(base && base->open());
    for (size_t i = 0; i < bodies.size(); ++i) {
      MessageHeader& h = base->header();
      h.clear();
      h.fromName = "Writer";
      h.toName = "All";
      h.subject = "m" + std::to_string(i + 1);
      // The body is split at each '\n' and every line appended with '\n', so "at the end: APPLE"
      // gains a line end it did not have.
      std::string_view rest = bodies[i];
      while (!rest.empty()) {
        const size_t end = rest.find('\n');
        h.bodyLines.append(std::string(rest.substr(0, end)) + "\n");
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      }
      ASSERT_TRUE(base->writeMessage(false)) << i;
    }
    base->close();
  }

  // What one run leaves behind, compared between the run with the quick test and the one without.
  struct Outcome {
    std::vector<uint32_t> marked;
    uint32_t found = 0;
    uint32_t examined = 0;
    std::string highlight;
  };

  // allowQuickTest is switched for this run only and set back to true afterwards; the highlight
  // text is cleared so each Outcome holds only its own run's highlight.
  Outcome run(AreaRecord& record, const std::vector<SearchGroup>& groups, int16_t matchMode,
              bool quick) {
    allowQuickTest(quick);
    highlightText().clear();
    search(groups, search_scope::kCurrentArea, search_action::kMark);
    searchOptions().matchMode = matchMode;
    startSearch(*reader);
    allowQuickTest(true);
    return {marks(record), searchRun().found, searchRun().examined, highlightText()};
  }
};

TEST_F(QuickTestSameAnswersTest, EveryEntryMatchesTheSameMessagesWithAndWithoutIt) {
  // A Squish area in folderC and a JAM area in folderB join the fixture's areas, so a stays the
  // *.MSG case.
  AreaRecord& squish =
      addArea("AREA.SQ", (std::filesystem::path(folderC.path()) / "squish").string(), kBaseSquish);
  AreaRecord& jamArea =
      addArea("AREA.JAM", (std::filesystem::path(folderB.path()) / "jam").string(), kBaseJam);
  // The lists reach case, whole word, kludge-only entries, the charset conversion, SEEN-BY as body
  // text, two groups, a group that cannot pass, negation and a header entry combined with a body
  // entry.
  const std::vector<std::vector<SearchGroup>> lists{
      {{{"apple", kBody}}},
      {{{"apple", kBody | kCase}}},
      {{{"APPLE", kBody | kWholeWord}}},
      {{{"apple", kKludges}}},
      {{{"MSGID", kKludges}}},
      {{{"K\x84se", kBody}}},
      {{{"seen-by", kBody}}},
      {{{"apple", kBody | kKludges | kWholeWord}}},
      {{{"apple", kBody}, {"pie", kBody}}, {{"nothing", kBody}}},
      {{{"apple", kBody}, {"zzz", kBody}}},
      {{{"apple", kBody | kNegate}}},
      {{{"m3", kSubject}, {"apple", kBody}}},
  };
  // For each base its messages are written, a reader is placed on message 1, and every list runs
  // in both match modes once without the quick test and three times with it.
  for (auto [record, dir] : {std::pair{a, &folderA}, {&squish, &folderC}, {&jamArea, &folderB}}) {
    writeAll(*record, *dir);
    readerOn(*record, 1);
    for (size_t i = 0; i < lists.size(); ++i) {
      for (int16_t mode : {match_mode::kPlain, match_mode::kWildcard}) {
        const Outcome full = run(*record, lists[i], mode, false);
        // The quick test in its widest steps where the processor has them,
        // in the narrower ones, and with the area split between two threads
        // (Squish and JAM).
        for (const char* variant : {"widest", "narrower", "split"}) {
          const std::string how = variant;
          // The narrower variant turns the widest steps off; the other two keep them allowed.
          allowWidestQuickTest(how != "narrower");
          const uint32_t splitFrom = QuickTestAhead::splitFrom();
          // splitFrom is global; it is saved, set to 2 for the split variant and restored right
          // after the run.
          if (how == "split") QuickTestAhead::splitFrom() = 2;
          const Outcome quick = run(*record, lists[i], mode, true);
          QuickTestAhead::splitFrom() = splitFrom;
          allowWidestQuickTest(true);
          SCOPED_TRACE(record->tag + " list " + std::to_string(i) + " mode " +
                       std::to_string(mode) + " " + how);
          EXPECT_EQ(quick.marked, full.marked);
          EXPECT_EQ(quick.found, full.found);
          EXPECT_EQ(quick.examined, full.examined);
          // Ruling a message out does not lower examined: all ten messages count every time.
          EXPECT_EQ(quick.examined, bodies.size());
          EXPECT_EQ(quick.highlight, full.highlight);
        }
      }
    }
    // The table reaches the cases it is for. Squish keeps a soft return in
    // the text (a letter of the Cyrillic sets), the others drop it.
    const std::vector<uint32_t> expected = record == &squish
                                               ? std::vector<uint32_t>{1, 2, 3, 5, 9, 10}
                                               : std::vector<uint32_t>{1, 2, 3, 5, 7, 9, 10};
    // Plain "apple" marks 1 (any case), 2 (inside pineapple), 3, 5 after its conversion, 9 through
    // the SEEN-BY line and 10; 7 only where the soft return is dropped; never 4, 6 or 8.
    EXPECT_EQ(run(*record, lists[0], match_mode::kPlain, true).marked, expected) << record->tag;
  }
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// The quick test over texts of every length round the 16-, 32- and 64-byte
// steps, with the word or a byte that the making of lines drops at each
// place: it answers "may match" exactly when either is there.
TEST(BodyPrefilterTest, EveryPlaceOfEveryLengthIsSeenInEveryStepWidth) {
  BodyPrefilter prefilter;
  ASSERT_TRUE(prefilter.prepare({{{"Quux", search_flag::kBody}}}, match_mode::kPlain));
  for (bool widest : {true, false}) {
    allowWidestQuickTest(widest);
    // Lengths 0 to 140 put the word at every offset across the 16-, 32- and 64-byte steps, in both
    // step widths.
    for (size_t length = 0; length <= 140; ++length) {
      const std::string filler(length, 'a');
      RawMessage message;
      message.readable = true;
      message.text = filler;
      // Filler of 'a' alone never may match.
      EXPECT_FALSE(prefilter.mayMatch(message)) << length;
      for (size_t at = 0; at + 4 <= length; ++at) {
        std::string text = filler;
        // The word in mixed case must be found at every position; the cut copy below ends one byte
        // before the word is complete.
        text.replace(at, 4, "qUUx");
        message.text = text;
        EXPECT_TRUE(prefilter.mayMatch(message)) << length << " word at " << at;
        // The word cut short by the end of the text is no match.
        message.text = std::string_view(text).substr(0, at + 3);
        EXPECT_FALSE(prefilter.mayMatch(message)) << length << " cut at " << at;
      }
      for (size_t at = 0; at < length; ++at) {
        std::string text = filler;
        // Even positions get 0x8D and odd ones '\n', so each of the two bytes is tried at every
        // other place.
        text[at] = static_cast<char>(at % 2 == 0 ? 0x8D : '\n');
        message.text = text;
        EXPECT_TRUE(prefilter.mayMatch(message)) << length << " line byte at " << at;
      }
    }
  }
  // Widest steps are allowed again for the tests that follow.
  allowWidestQuickTest(true);
}

}  // namespace
}  // namespace vt::test
