// The search screen, its entry list and dialogs on the headless screen: keys
// typed in stages, the screen read between them.
#include "search/search_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/language.h"
#include "config/settings.h"
#include "search/search_entry_dialog.h"
#include "search/search_flag_field.h"
#include "search/search_options_dialog.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch_directory.h"
#include "ui/key_codes.h"
#include "ui/keyboard.h"

namespace vt::test {
namespace {

using namespace search_flag;

// Key codes for the screen's extra commands as these tests use them: Ctrl+O opens the options
// dialog, Ctrl+S the quick search line, Alt+F2 the save menu and Alt+F3 the load menu of saved
// sets.
constexpr KeyCode kbCtrlO = 0x180F;
constexpr KeyCode kbCtrlS = 0x1F13;
constexpr KeyCode kbAltF2 = 0x6900;
constexpr KeyCode kbAltF3 = 0x6A00;

// Puts the character in the low byte over a fixed high byte, so only the low byte differs between
// characters; 'a' (0x61) gives 0x1E61.
KeyCode charKey(char c) {
  return static_cast<KeyCode>(0x1E00 | static_cast<uint8_t>(c));
}

// Collects key codes in typing order; text and key return the same object so calls chain, as in
// Keys().key(kbIns).text("Smith").
struct Keys {
  std::vector<KeyCode> codes;
  Keys& text(std::string_view t) {
    for (char c : t) codes.push_back(charKey(c));
    return *this;
  }
  Keys& key(KeyCode k, int times = 1) {
    for (int i = 0; i < times; ++i) codes.push_back(k);
    return *this;
  }
};

// Runs the real search screens on a headless console with set colours, set texts and an empty
// search list and options, so each test starts from the same state; TearDown clears that state
// again.
class SearchScreenTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    resetSettings("", 80);
    settings().homeDirectory = scratch.path();
    setNumberedColours();
    setColour(Colour::DialogFrameStyle, 2);
    setColour(Colour::InfoFrameStyle, 2);
    setColour(Colour::MenuFrameStyle, 1);
    // Every language text starts empty so only the labels set here can appear; the 400 slots must
    // reach every Text index used below.
    texts.assign(400, std::string());
    const std::pair<Text, const char*> shown[] = {
        {Text::SearchTitle, "Message search"},
        {Text::SearchListKeys, "list keys"},
        {Text::SearchNoEntries, "(none yet)"},
        {Text::SearchScopeLabel, "Scope:"},
        {Text::SearchScopeCurrentArea, "current"},
        {Text::SearchScopeAllAreas, "all"},
        {Text::SearchScopeTaggedAreas, "tagged"},
        {Text::SearchStartLabel, "Start:"},
        {Text::SearchStartCurrentMessage, "next"},
        {Text::SearchStartFirstMessage, "first"},
        {Text::SearchDirectionLabel, "Direction:"},
        {Text::SearchDirectionForward, "forward"},
        {Text::SearchDirectionBackward, "backward"},
        {Text::SearchActionLabel, "Action:"},
        {Text::SearchActionShow, "show"},
        {Text::SearchActionMark, "mark"},
        {Text::SearchActionDelete, "delete"},
        {Text::SearchActionCopy, "copy"},
        {Text::SearchActionMove, "move"},
        {Text::SearchMatchModeLabel, "Compare:"},
        {Text::SearchMatchWildcard, "wildcard"},
        {Text::SearchMatchPlain, "plain"},
        {Text::SearchOptionsHint, "options hint"},
        {Text::EscClosesWindow, "esc hint"},
        {Text::SearchNeedsAText, "Need a text"},
        {Text::SearchNeedsAField, "Need a field"},
        {Text::SearchFieldsMenuTitle, "Search in"},
        {Text::SearchForPrompt, "Search for"},
        {Text::TagSetEmpty, "(empty)"},
        {Text::TagSetCommentPrompt, "Name"},
    };
    for (const auto& [text, value] : shown) texts[static_cast<size_t>(text)] = value;
    // Eight flags and the All item each take a short and a long text, stored in order from
    // SearchFieldBody: B, K, F, T, S, All, W, C, N.
    const char* flagTexts[] = {"B", "body",  "K", "kludges", "F",   "from",
                               "T", "to",    "S", "subject", "All", "all five",
                               "W", "words", "C", "case",    "N",   "negate"};
    for (int i = 0; i < 18; ++i) {
      texts[static_cast<size_t>(Text::SearchFieldBody) + static_cast<size_t>(i)] = flagTexts[i];
    }
    setLanguageTexts(texts);
    searchList().clear();
    searchOptions() = SearchOptions();
  }
  void TearDown() override {
    // A nonzero count means a loop ran past the last stage and was ended by the Esc typed after
    // 1000 empty reads.
    EXPECT_EQ(emptyReads, 0) << "a loop waited for keys the test did not give";
    searchList().clear();
    searchOptions() = SearchOptions();
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  // Each time the loops find no key, the next stage looks at the screen and
  // types its keys.
  using Stage = std::pair<std::function<void()>, Keys>;
  // Gives the console a callback for each time it finds no key. Polling reads are skipped, so only
  // a real wait for a key advances. Each wait runs the next stage's look and types its keys; once
  // the stages run out, every wait counts in emptyReads, and past 1000 Esc is typed so a stuck
  // loop still ends.
  void stages(std::vector<Stage> list) {
    console->setWhenInputEmpty(
        [this, list = std::move(list), next = size_t{0}](platform::HeadlessConsole& c) mutable {
          if (c.polling()) return;
          if (next < list.size()) {
            Stage& stage = list[next++];
            if (stage.first) stage.first();
            for (KeyCode k : stage.second.codes) c.typeKeys({k});
          } else if (++emptyReads > 1000) {
            c.typeKeys({kbEsc});
          }
        });
  }
  static Stage keys(Keys k) { return {nullptr, std::move(k)}; }
  // The look copies the whole screen into the given string before the keys are typed, so the
  // string must outlive the dialog run.
  Stage look(std::string& into, Keys k) {
    return {[this, &into] { into = screenText(); }, std::move(k)};
  }

  std::string row(int y) { return console->rowText(y); }
  // Ends each row with a newline so a test can match text at the start of a row, as the group-row
  // check does with "\n" and the frame character.
  std::string screenText() {
    std::string all;
    for (int y = 0; y < console->height(); ++y) all += row(y) + "\n";
    return all;
  }
  static bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
  }

  testing::ScratchDirectory scratch;
  std::vector<std::string> texts;
};

// At both 80x24 and 200x60 the title and list stay at the top, while the frame rules and the
// option rows sit at fixed distances from the bottom (h - 8, h - 7, h - 6, h - 5).
TEST_F(SearchScreenTest, LayoutAtTwoScreenSizes) {
  for (auto [w, h] : {std::pair{80, 24}, std::pair{200, 60}}) {
    SCOPED_TRACE(w);
    useScreen(w, h);
    std::vector<std::string> rows;
    int titleAttribute = 0;
    stages({{[&] {
               for (int y = 0; y < h; ++y) rows.push_back(row(y));
               titleAttribute = console->attributeAt(2, 1);
             },
             Keys().key(kbEsc)}});
    EXPECT_FALSE(editSearch());
    ASSERT_EQ(static_cast<int>(rows.size()), h);
    EXPECT_EQ(rows[1].substr(2, 14), "Message search");
    EXPECT_EQ(titleAttribute, 18);
    for (int ruleRow : {2, h - 8, h - 5}) {
      SCOPED_TRACE(ruleRow);
      EXPECT_EQ(static_cast<uint8_t>(rows[ruleRow][0]), 0xC7);
      EXPECT_EQ(static_cast<uint8_t>(rows[ruleRow][w - 1]), 0xB6);
    }
    EXPECT_EQ(rows[3].substr(3, 10), "(none yet)");
    EXPECT_EQ(rows[h - 8].substr(3, 9), "list keys");
    EXPECT_EQ(rows[h - 7].substr(2, 22), "Scope:         current");
    EXPECT_EQ(rows[h - 7].substr(37, 19), "Start:         next");
    EXPECT_EQ(rows[h - 6].substr(2, 22), "Direction:     forward");
    EXPECT_EQ(rows[h - 6].substr(37, 19), "Action:        show");
    EXPECT_EQ(rows[h - 4].substr(2, 12), "options hint");
    EXPECT_EQ(rows[h - 3].substr(2, 8), "esc hint");
    EXPECT_EQ(static_cast<uint8_t>(rows[h - 2][0]), 0xC8) << "the frame's last row";
    EXPECT_EQ(emptyReads, 0);
  }
}

// Entries join with " & " and each shows as its text and flag field; an entry that would end
// beyond width - 22 cells becomes "...". At 78: Smith (17 cells) + 3 + meeting (19) = 39, and
// adding 3 + 42 for the long entry gives 84, beyond 56, so it is cut. At 198 the limit is 176 and
// all three fit.
TEST_F(SearchScreenTest, GroupRowsJoinEntriesAndCutTheRest) {
  const SearchEntry smith{"Smith", kFrom};
  const SearchEntry meeting{"meeting", kBody | kKludges | kSubject};
  const SearchEntry longer{std::string(30, 'x'), kBody | kWholeWord | kCase | kNegate};
  struct RowCase {
    SearchGroup group;
    int width;
    std::string expected;
  };
  const std::string smithShown = "Smith (--F-- ---)";
  const std::string meetingShown = "meeting (BK--S ---)";
  const std::string longerShown = std::string(30, 'x') + " (B---- WCN)";
  const RowCase cases[] = {
      {{smith}, 78, smithShown},
      {{smith, meeting}, 78, smithShown + " & " + meetingShown},
      // The third entry would end beyond 78 - 22 cells.
      {{smith, meeting, longer}, 78, smithShown + " & " + meetingShown + " & ..."},
      {{smith, meeting, longer}, 198, smithShown + " & " + meetingShown + " & " + longerShown},
      // A long first text is cut so that its flag field ends 10 cells early.
      {{SearchEntry{std::string(67, 'y'), kTo}}, 78, std::string(55, 'y') + " (---T- ---)"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(groupRowText(c.group, c.width), c.expected);
  }

  // The first row is cut after meeting and padded with spaces; the second group shows its only
  // entry.
  searchList() = {{smith, meeting, longer}, {meeting}};
  std::string shown;
  stages({look(shown, Keys().key(kbEsc))});
  EXPECT_FALSE(editSearch());
  EXPECT_TRUE(contains(
      shown, "\n" + std::string(1, '\xBA') + " " + smithShown + " & " + meetingShown + " & ...  "))
      << shown;
  EXPECT_TRUE(contains(shown, std::string(1, '\xBA') + " " + meetingShown + " ")) << shown;
}

// Ins on the screen adds a group and opens its entry list, and Ins there opens the entry dialog;
// F10 leaves the list and keeps the group. A stage starts only when the current dialog waits for a
// key, so each look sees the screen at that moment.
TEST_F(SearchScreenTest, InsEnterAndDelEditGroupsAndEntries) {
  std::string listShown, groupShown, afterDelete, afterEmptied;
  stages({
      // Ins: a new group, its entry list, Ins there: the entry dialog.
      keys(Keys().key(kbIns).key(kbIns).text("Smith").key(kbEnter)),
      {[&] { listShown = screenText(); }, Keys().key(kbIns).text("Jones").key(kbEnter).key(kbF10)},
      look(groupShown, Keys().key(kbIns).key(kbIns).text("other").key(kbEnter).key(kbEsc)),
      // Del removes the focused (second) group.
      look(afterDelete, Keys().key(kbDel)),
      // Enter on the first group: Del twice empties it, and it goes.
      keys(Keys().key(kbHome).key(kbEnter).key(kbDel, 2).key(kbCtrlEnter)),
      look(afterEmptied, Keys().key(kbF10)),
  });
  // Both groups are gone by the final F10, so no search starts.
  EXPECT_FALSE(editSearch()) << "F10 without a group does not start";
  EXPECT_TRUE(contains(listShown, "Smith")) << listShown;
  EXPECT_TRUE(contains(listShown, "(----- ---)")) << listShown;
  EXPECT_TRUE(contains(groupShown, "Smith (----- ---) & Jones (----- ---)")) << groupShown;
  EXPECT_TRUE(contains(afterDelete, "other")) << afterDelete;
  EXPECT_TRUE(contains(afterEmptied, "(none yet)")) << afterEmptied;
  EXPECT_TRUE(searchList().empty());
}

// Enter with an empty text shows a notice instead of closing; Esc afterwards returns false.
TEST_F(SearchScreenTest, AnEntryWithoutTextAsksAgainUntilEsc) {
  SearchEntry entry{"", kBody};
  std::string asked;
  stages({keys(Keys().key(kbEnter)), look(asked, Keys().key(kbSpace).key(kbEsc))});
  EXPECT_FALSE(editSearchEntry(entry));
  EXPECT_TRUE(contains(asked, "Need a text")) << asked;

  // With a text even Esc keeps it; the flags come back as they were.
  stages({keys(Keys().text("net").key(kbEsc))});
  // Esc after typing still returns true and keeps the text, and the flags stay kBody.
  EXPECT_TRUE(editSearchEntry(entry));
  EXPECT_EQ(entry.text, "net");
  EXPECT_EQ(entry.flags, kBody);
}

// Space toggles the focused item and F10 accepts; when none of B K F T S is set, F10 shows a
// notice and the menu opens again. Down 2 reaches F, and Down 4 more passes T, S and All and skips
// the separator to reach W.
TEST_F(SearchScreenTest, TheFlagMenuComesBackUntilAFieldIsSet) {
  uint32_t flags = 0;
  std::string menu, asked;
  stages({
      look(menu, Keys().key(kbF10)),
      look(asked, Keys().key(kbEnter)),
      // B K F: the third item; then W beyond "All" and the separator.
      keys(Keys().key(kbDown, 2).key(kbSpace).key(kbDown, 4).key(kbSpace).key(kbF10)),
  });
  editSearchFlags(flags);
  EXPECT_EQ(flags, kFrom | kWholeWord);
  EXPECT_TRUE(contains(menu, "Search in")) << menu;
  EXPECT_TRUE(contains(asked, "Need a field")) << asked;

  // "All" toggles the five fields; Esc keeps the flags it started with.
  flags = kFrom;
  // Enter on All flips all five fields, so kFrom alone becomes the other four.
  stages({keys(Keys().key(kbDown, 5).key(kbEnter).key(kbF10))});
  editSearchFlags(flags);
  EXPECT_EQ(flags, kBody | kKludges | kTo | kSubject);
  // Esc drops the Space toggle, so the flags stay as passed in.
  stages({keys(Keys().key(kbSpace).key(kbEsc))});
  editSearchFlags(flags);
  EXPECT_EQ(flags, kBody | kKludges | kTo | kSubject);
}

// Tab moves from the text to the flag field, and Enter opens the flag menu there. Space on B sets
// kBody, the first F10 closes the menu and the second closes the dialog.
TEST_F(SearchScreenTest, TheEntryDialogOpensTheFlagMenuFromItsField) {
  SearchEntry entry;
  stages({keys(Keys().text("net").key(kbTab).key(kbEnter).key(kbSpace).key(kbF10).key(kbF10))});
  EXPECT_TRUE(editSearchEntry(entry));
  EXPECT_EQ(entry.text, "net");
  EXPECT_EQ(entry.flags, kBody);
}

// The area each picker was opened at; -2 means no picker was called.
int pickedFrom = -2;
// pickFive always chooses area 5; pickNone returns -1, as when the picker is left without a
// choice.
int pickFive(int start, const TRect&) {
  pickedFrom = start;
  return 5;
}
int pickNone(int start, const TRect&) {
  pickedFrom = start;
  return -1;
}

// Space and Enter step a field to its next value in a ring, and Tab moves between fields. Stepping
// the action to copy calls the picker, which starts at 0 because targetArea is -1, and its answer
// is stored even though Esc closes the dialog. The look runs before the keys, so it shows the
// starting values.
TEST_F(SearchScreenTest, OptionFieldsCycleAndEscKeepsTheValues) {
  SearchOptions options;
  options.targetArea = -1;
  std::string shown;
  stages({
      look(shown, Keys()
                      .key(kbSpace)  // scope: all
                      .key(kbTab)
                      .key(kbEnter)  // start: first
                      .key(kbTab)
                      .key(kbTab)
                      .key(kbSpace, 3)  // action: show, mark, delete, copy
                      .key(kbTab)
                      .key(kbSpace, 2)  // compare: plain, wildcard, plain
                      .key(kbEsc)),
  });
  editSearchOptions(options, pickFive);
  EXPECT_EQ(options.scope, search_scope::kAllAreas);
  EXPECT_EQ(options.fromStart, 1);
  EXPECT_EQ(options.backward, 0);
  EXPECT_EQ(options.action, search_action::kCopy);
  EXPECT_EQ(options.matchMode, match_mode::kPlain);
  EXPECT_EQ(pickedFrom, 0) << "no target yet: the picker starts at the first area";
  EXPECT_EQ(options.targetArea, 5);
  EXPECT_TRUE(contains(shown, "Scope:          current")) << shown;
  EXPECT_TRUE(contains(shown, "Compare:        plain")) << shown;

  // Move, then the ring round to show; leaving the picker sets none.
  stages({keys(Keys().key(kbTab, 3).key(kbSpace).key(kbF10))});
  editSearchOptions(options, pickNone);
  EXPECT_EQ(options.action, search_action::kMove);
  EXPECT_EQ(pickedFrom, 5);
  EXPECT_EQ(options.targetArea, -1);
  // One more step wraps from move back to show, which needs no picker.
  stages({keys(Keys().key(kbTab, 3).key(kbSpace).key(kbEsc))});
  pickedFrom = -2;
  editSearchOptions(options, pickNone);
  EXPECT_EQ(options.action, search_action::kShow);
  EXPECT_EQ(pickedFrom, -2) << "show needs no target";
}

// F10 and Ctrl+Enter start a search and return true only when at least one group exists; Esc
// returns false whatever the list holds.
TEST_F(SearchScreenTest, StartAnswersTrueOnlyWithAGroup) {
  stages({keys(Keys().key(kbF10))});
  EXPECT_FALSE(editSearch());
  searchList() = {{SearchEntry{"x", kBody}}};
  for (KeyCode start : {kbF10, kbCtrlEnter}) {
    stages({keys(Keys().key(start))});
    EXPECT_TRUE(editSearch());
  }
  stages({keys(Keys().key(kbEsc))});
  EXPECT_FALSE(editSearch());
}

// Ctrl+S opens the quick search line; its text is parsed and added to the list as two groups, and
// the leading '-' turns the direction row to backward.
TEST_F(SearchScreenTest, QuickSearchAndOptionsFromTheScreen) {
  std::string shown;
  stages({
      keys(Keys().key(kbCtrlS).text("-%<Smith|:meeting").key(kbEnter)),
      look(shown, Keys().key(kbF10)),
  });
  EXPECT_TRUE(editSearch());
  ASSERT_EQ(searchList().size(), 2u);
  EXPECT_TRUE(contains(shown, "Smith (--F-- ---)")) << shown;
  EXPECT_TRUE(contains(shown, "meeting (BK--S ---)")) << shown;
  EXPECT_TRUE(contains(shown, "Direction:     backward")) << shown;

  // Ctrl+O: the options dialog, and the rows show the new values.
  stages({keys(Keys().key(kbCtrlO).key(kbSpace).key(kbEsc)), look(shown, Keys().key(kbEsc))});
  EXPECT_FALSE(editSearch());
  EXPECT_TRUE(contains(shown, "Scope:         all")) << shown;
}

// Alt+F2 lists the set slots, such as 0 and 14, as empty while no file exists in the scratch home.
// Down 3 and Enter choose slot 3, and the name prompt takes "mine". Del then clears the only
// group, and Alt+F3 on the same slot brings it back from the file.
TEST_F(SearchScreenTest, SavedSetsThroughTheMenu) {
  searchList() = {{SearchEntry{"Smith", kFrom}}};
  searchOptions().scope = search_scope::kTaggedAreas;
  std::string menu, afterLoad;
  stages({
      // Alt+F2: every set missing; the fourth item, named.
      {[&] {}, Keys().key(kbAltF2)},
      {[&] { menu = screenText(); }, Keys().key(kbDown, 3).key(kbEnter).text("mine").key(kbEnter)},
      // Clear the list, then Alt+F3 loads the set back.
      keys(Keys().key(kbDel).key(kbAltF3).key(kbDown, 3).key(kbEnter)),
      look(afterLoad, Keys().key(kbEsc)),
  });
  EXPECT_FALSE(editSearch());
  EXPECT_TRUE(contains(menu, "0, (empty)")) << menu;
  EXPECT_TRUE(contains(menu, "14, (empty)")) << menu;
  EXPECT_TRUE(contains(afterLoad, "Smith (--F-- ---)")) << afterLoad;
  EXPECT_TRUE(contains(afterLoad, "Scope:         tagged")) << afterLoad;
  ASSERT_EQ(searchList().size(), 1u);
  EXPECT_EQ(searchOptions().scope, search_scope::kTaggedAreas);
}

}  // namespace
}  // namespace vt::test
