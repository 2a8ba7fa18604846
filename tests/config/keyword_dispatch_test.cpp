// The keyword table drives the reader: every keyword reaches a handler, every
// yes/no keyword switches its own named setting and no other, and every
// choice keyword maps each of its value words.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/config_reader.h"
#include "config/keywords.h"
#include "config/settings.h"
#include "tests/config/config_fixture.h"

namespace vt {
namespace {

using testing::CapturedReports;
using testing::ConfigTest;

using KeywordDispatchTest = ConfigTest;

// A yes/no keyword and the switch it sets: a global one or a profile one.
struct FlagCase {
  // Keyword text as written in a configuration line; in each entry exactly one of the two member
  // pointers is non-null.
  const char* keyword;
  bool Settings::*global;
  bool SettingsProfile::*profile;
};

// Must list exactly the keywords of kind Flag in keywordTable, which
// EachYesNoKeywordSetsItsOwnSwitchOnly checks. An entry's index is also its position in the vector
// switches() returns.
constexpr FlagCase kFlags[] = {
    {"AREAKEEPLAST", &Settings::keepLastRead, nullptr},
    {"AREALISTPAGEBAR", &Settings::areaListSecondPane, nullptr},
    {"AREALISTWRAP", &Settings::areaListWrap, nullptr},
    {"EDITINTERNAL", &Settings::useInternalEditor, nullptr},
    {"EDITMENU", &Settings::postHeaderMenu, nullptr},
    {"EDITSAVEMENU", &Settings::postEditMenu, nullptr},
    {"NEWUNREAD", &Settings::newMessagesUnread, nullptr},
    {"STATUSLINECLOCK", &Settings::showClock, nullptr},
    {"STATUSLINELOGO", &Settings::showVersion, nullptr},
    {"KEYBDEFAULTS", &Settings::defaultKeyBindings, nullptr},
    {"FORMATREADER", &Settings::formatReaderText, nullptr},
    {"PRINTFORMFEED", &Settings::printFormFeed, nullptr},
    {"AKAMATCHECHO", nullptr, &SettingsProfile::akaMatchEchomail},
    {"AKAMATCHLOCAL", nullptr, &SettingsProfile::akaMatchLocal},
    {"AKAMATCHNET", nullptr, &SettingsProfile::akaMatchNetmail},
    {"AREAREPLYDIRECT", nullptr, &SettingsProfile::repliesFollowAreaLine},
    {"AREACOPYDIRECT", nullptr, &SettingsProfile::copyToTargetDirectly},
    {"AUTOCHGSUBJ", nullptr, &SettingsProfile::writeAreaLine},
    {"AREAMISCOPTION", nullptr, &SettingsProfile::recountPersonalOnLeave},
    {"KLUDGECHRS", nullptr, &SettingsProfile::useChrsKludge},
    {"DISPHARDCR", nullptr, &SettingsProfile::visibleSpaces},
    {"DISPPAGEBAR", nullptr, &SettingsProfile::readerScrollBar},
    {"DATEARRIVED", nullptr, &SettingsProfile::showArrivalDate},
    {"EDITHARDCR", nullptr, &SettingsProfile::editorShowsHardReturns},
    {"EDITREPLYRE", nullptr, &SettingsProfile::numberedReplySubjects},
    {"EDITOPTION", nullptr, &SettingsProfile::fullScreenEditor},
    {"EDITPAGEBAR", nullptr, &SettingsProfile::editorScrollBar},
    {"IGNOREREPLYTO", nullptr, &SettingsProfile::gatedRepliesToGateway},
    {"MSGLISTFAST", nullptr, &SettingsProfile::fastMessageList},
    {"MSGLISTHEADER", nullptr, &SettingsProfile::listHeaderPanel},
    {"MSGLISTWIDESUBJ", nullptr, &SettingsProfile::listTwoColumns},
    {"MSGLISTWRAP", nullptr, &SettingsProfile::listWrap},
    {"MSGLISTPAGEBAR", nullptr, &SettingsProfile::listScrollBar},
    {"MSGREADERFLAG", nullptr, &SettingsProfile::listStartsInThreadView},
    {"USEFLAGS", nullptr, &SettingsProfile::writeFlagsKludge},
    {"VIEWHIDDEN", nullptr, &SettingsProfile::showHiddenLines},
    {"VIEWKLUDGE", nullptr, &SettingsProfile::showKludges},
    {"VIEWQUOTE", nullptr, &SettingsProfile::showQuotes},
    {"ORIGINHEADER", nullptr, &SettingsProfile::originHeader},
};

// Every switch of the table, as read from the settings and a profile.
std::vector<bool> switches(const Settings& s, const SettingsProfile& p) {
  std::vector<bool> values;
  // The global member is used when set, otherwise the profile member, so values[i] is the switch
  // named by kFlags[i].
  for (const FlagCase& c : kFlags) values.push_back(c.global ? s.*c.global : p.*c.profile);
  return values;
}

// Each keyword gets the value "1" and only ConfigUnknownKeyword is forbidden; a bad-value report
// is allowed here. Settings are reset for every keyword so one line cannot affect the next.
TEST_F(KeywordDispatchTest, EveryKeywordReachesAHandler) {
  size_t count = 0;
  const KeywordEntry* table = keywordTable(&count);
  for (size_t i = 0; i < count; ++i) {
    resetSettings(scratch.path(), 80);
    CapturedReports captured;
    ConfigReader reader;
    reader.processLine("test.cfg", 1, std::string(table[i].name) + " 1");
    for (Text message : captured.messages())
      EXPECT_NE(message, Text::ConfigUnknownKeyword) << table[i].name;
  }
}

TEST_F(KeywordDispatchTest, EachYesNoKeywordSetsItsOwnSwitchOnly) {
  // The cases cover exactly the yes/no keywords of the table.
  size_t count = 0;
  const KeywordEntry* table = keywordTable(&count);
  std::set<std::string> flagKeywords;
  for (size_t i = 0; i < count; ++i) {
    if (table[i].kind == ValueKind::Flag) flagKeywords.insert(table[i].name);
  }
  std::set<std::string> cased;
  for (const FlagCase& c : kFlags) cased.insert(c.keyword);
  EXPECT_EQ(cased, flagKeywords);

  for (size_t i = 0; i < std::size(kFlags); ++i) {
    const FlagCase& c = kFlags[i];
    resetSettings(scratch.path(), 80);
    ConfigReader reader;
    if (c.profile) reader.beginProfile("*");  // profile switches go to the open profile
    const Settings& s = settings();
    const SettingsProfile& target = reader.profileTarget();
    std::vector<bool> before = switches(s, target);
    // Writing the opposite of the current value makes the change visible whatever the default is:
    // if before[i] is true the line reads "KEYWORD no".
    reader.processLine("test.cfg", 1, std::string(c.keyword) + (before[i] ? " no" : " yes"));
    std::vector<bool> after = switches(s, target);
    // Only index i may differ from before; any other switch that moves makes the vectors unequal.
    std::vector<bool> expected = before;
    expected[i] = !before[i];
    EXPECT_EQ(after, expected) << c.keyword;
    if (c.profile) {
      EXPECT_EQ(defaultProfile().*c.profile, before[i]) << c.keyword << " reached the default";
    }
    // Writing the original value back must restore every switch, so each keyword is shown working
    // in both directions.
    reader.processLine("test.cfg", 2, std::string(c.keyword) + (before[i] ? " yes" : " no"));
    EXPECT_EQ(switches(s, target), before) << c.keyword;
  }
}

// For each value word the setting must take the mapped value with no report. The same keyword with
// "maybe" must then give a single ConfigBadValue and leave the value unchanged.
TEST_F(KeywordDispatchTest, ChoiceKeywordsMapEachValueWord) {
  struct Case {
    const char* line;
    int (*value)();
    int expected;
  };
  // Lambdas without captures convert to the plain function pointer Case::value needs. No profile
  // is opened, so profile-level choices are read from defaultProfile().
  auto endOfArea = [] { return static_cast<int>(defaultProfile().endOfAreaMode); };
  auto answered = [] { return static_cast<int>(defaultProfile().answeredNetmail); };
  auto carbonCopy = [] { return static_cast<int>(settings().carbonCopyMode); };
  auto markup = [] { return static_cast<int>(settings().markupMode); };
  auto listStyle = [] { return static_cast<int>(settings().areaListStyle); };
  auto highlight = [] { return static_cast<int>(defaultProfile().highlightMode); };
  // The AREADISPLAY numbers combine: taggednewmail gives 6, the sum of tagged (2) and newmail (4).
  // The TWITMODE words map to 0 through 4 in the order listed.
  const Case cases[] = {
      {"AREAAUTONEXT no", endOfArea, static_cast<int>(EndOfAreaMode::NoPrompt)},
      {"AREAAUTONEXT yes", endOfArea, static_cast<int>(EndOfAreaMode::Prompt)},
      {"AREAAUTONEXT scan", endOfArea, static_cast<int>(EndOfAreaMode::PromptAndRescan)},
      {"KEYLISTMODE no", answered, static_cast<int>(AnsweredNetmail::Keep)},
      {"KEYLISTMODE yes", answered, static_cast<int>(AnsweredNetmail::Delete)},
      {"KEYLISTMODE ask", answered, static_cast<int>(AnsweredNetmail::Ask)},
      {"CROSSPOSTLIST no", carbonCopy, static_cast<int>(CarbonCopyMode::Ask)},
      {"CROSSPOSTLIST yes", carbonCopy, static_cast<int>(CarbonCopyMode::Note)},
      {"CROSSPOSTLIST ask", carbonCopy, static_cast<int>(CarbonCopyMode::KeepLine)},
      {"STYLEMODE ignore", markup, static_cast<int>(MarkupMode::Off)},
      {"STYLEMODE show", markup, static_cast<int>(MarkupMode::Colour)},
      {"STYLEMODE hide", markup, static_cast<int>(MarkupMode::HideMarkers)},
      {"STYLEMODE space", markup, static_cast<int>(MarkupMode::MarkersAsBlanks)},
      {"AREADISPLAY all", listStyle, 1},
      {"AREADISPLAY tagged", listStyle, 2},
      {"AREADISPLAY newmail", listStyle, 4},
      {"AREADISPLAY taggednewmail", listStyle, 6},
      {"TWITMODE show", highlight, 0},
      {"TWITMODE blank", highlight, 1},
      {"TWITMODE skip", highlight, 2},
      {"TWITMODE ignore", highlight, 3},
      {"TWITMODE none", highlight, 4},
  };
  for (const Case& c : cases) {
    resetSettings(scratch.path(), 80);
    CapturedReports captured;
    ConfigReader reader;
    reader.processLine("test.cfg", 1, c.line);
    EXPECT_TRUE(captured.reports.empty()) << c.line;
    EXPECT_EQ(c.value(), c.expected) << c.line;
    // Another word is refused (Text::ConfigBadValue) and changes nothing.
    reader.processLine("test.cfg", 2,
                       std::string(c.line).substr(0, std::string(c.line).find(' ')) + " maybe");
    // The first line reported nothing, so the captured messages must hold exactly this one report.
    EXPECT_EQ(captured.messages(), std::vector<Text>{Text::ConfigBadValue}) << c.line;
    EXPECT_EQ(c.value(), c.expected) << c.line;
  }
}

}  // namespace
}  // namespace vt
