/*
 * Tests the key-binding file reader: single lines go through readKeyBindingLine with a file name,
 * line number and screen width, and whole files go through buildKeyBindings. The binding table
 * returned by bindingTable() is global to the process, so the fixture clears it before and after
 * each test. A CapturedReports object collects the reports raised while it exists. Each check
 * therefore creates one before reading and then inspects its messages, file and line. The last
 * test swaps the shipped file's table against the built-in defaults and asks nextCommand for every
 * default key.
 */
#include "config/key_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/key_bindings.h"
#include "config/platform_words.h"
#include "tests/config/config_fixture.h"

namespace vt {
namespace {

using testing::CapturedReports;

// Command codes the reader is expected to store for the commands these tests name; entries are
// compared against these numbers, not against the names.
constexpr int32_t kReadQuitNow = 0xCE88, kReadAskExit = 0x3684, kEditSaveMsg = 0xB40F,
                  kReadMacro = 0xD851, kReadGotoMsgno = 0xEAFE, kListReader = 0x5938;

class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::loadShippedLanguage();
    // Without this clear and the one in TearDown, bindings from an earlier test in the same
    // process would show up in this test's table.
    clearBindings();
  }
  void TearDown() override { clearBindings(); }

  // Reads the lines as one key-binding file "keys.cfg" on an 80-column screen.
  void read(const std::vector<std::string>& lines) {
    // Numbering starts at 1 and rises by one per line, so reports carry real line numbers;
    // ReportsLinesItCannotUse relies on its second line being numbered 2.
    int number = 0;
    for (const std::string& line : lines) readKeyBindingLine("keys.cfg", ++number, line, 80);
  }
  // Expects exactly one entry and returns the first; EXPECT rather than ASSERT lets the caller's
  // remaining checks still run after a wrong count.
  const BindingEntry& only() {
    EXPECT_EQ(bindingTable().size(), 1u);
    return bindingTable().front();
  }
};

// The cases cover @ with either letter case giving the same code, # and ^ prefixes, a tab as
// separator, a lower-case command name and a trailing ; comment. The context follows the command's
// first letter: R for ReadQuitNow, E for EditSaveMsg, L for ListReader.
TEST_F(KeyFileTest, ReadsKeysWithTheirModifiers) {
  struct Case {
    const char* line;
    KeyCode key;
    int modifier;
    char context;
  };
  const Case cases[] = {
      {"@X ReadQuitNow", 0x2D00, kAltModifier, 'R'},
      {"@x ReadQuitNow", 0x2D00, kAltModifier, 'R'},
      {"#F1 EditSaveMsg", 0x5400, kShiftModifier, 'E'},
      {"^Y\tListReader", 0x2C19, kCtrlModifier, 'L'},
      {"Enter listreader", 0x1C0D, kNoModifier, 'L'},
      {"q ReadQuitNow ; a comment", 0x0071, kNoModifier, 'R'},
  };
  for (const Case& c : cases) {
    // Each case clears the table so that only() sees just this case's entry.
    clearBindings();
    CapturedReports reports;
    read({c.line});
    EXPECT_TRUE(reports.reports.empty()) << c.line;
    const BindingEntry& entry = only();
    EXPECT_FALSE(entry.isMenu) << c.line;
    EXPECT_EQ(entry.key, c.key) << c.line;
    EXPECT_EQ(entry.modifier, c.modifier) << c.line;
    EXPECT_EQ(entry.context, c.context) << c.line;
  }
}

TEST_F(KeyFileTest, SkipsComments) {
  CapturedReports reports;
  // Lines starting with %, ; or //, an empty line and a blank line must add nothing and report
  // nothing.
  read({"% a comment", "; another", "// and another", "", "   "});
  EXPECT_TRUE(bindingTable().empty());
  EXPECT_TRUE(reports.reports.empty());
}

// A platform word in front of a line keeps the line only where the word
// holds, by the same rule as the configuration file's conditionals.
TEST_F(KeyFileTest, PlatformWordsFollowTheConditionalsRule) {
  for (const char* word : {"W32", "LINUX", "unix", "DOS", "386", "OS2"}) {
    clearBindings();
    CapturedReports reports;
    read({std::string(word) + " F3 ReadQuitNow"});
    EXPECT_TRUE(reports.reports.empty()) << word;
    // The expected count comes from platformWordTrue itself, so this loop holds on any platform;
    // the checks below then pin what that function answers on each one, in either letter case.
    EXPECT_EQ(bindingTable().size(), platformWordTrue(word) ? 1u : 0u) << word;
  }
#ifdef _WIN32
  EXPECT_TRUE(platformWordTrue("W32"));
  EXPECT_FALSE(platformWordTrue("LINUX"));
#else
  EXPECT_FALSE(platformWordTrue("W32"));
  EXPECT_TRUE(platformWordTrue("linux"));
  EXPECT_TRUE(platformWordTrue("UNIX"));
#endif
  for (const char* word : {"DOS", "386", "OS2", "AMIGA"}) EXPECT_FALSE(platformWordTrue(word));
}

TEST_F(KeyFileTest, CommandsTakeQuotedTextsAndKeysAsArguments) {
  // The test expects ReadMacro to take the quoted "123" and the key ^Y as arguments, the empty
  // quoted text to add no argument, and the next bare command word to start a new command.
  read({"F9 ReadGotoMsgno ReadMacro \"123\" ^Y \"\" ReadQuitNow"});
  const BindingEntry& entry = only();
  ASSERT_EQ(entry.commands.size(), 3u);
  EXPECT_EQ(entry.commands[0].code, kReadGotoMsgno);
  EXPECT_TRUE(entry.commands[0].arguments.empty());
  EXPECT_EQ(entry.commands[1].code, kReadMacro);
  EXPECT_EQ(entry.commands[1].arguments,
            (std::vector<std::string>{"123", keystrokeArgument(0x2C19)}));
  EXPECT_EQ(entry.commands[2].code, kReadQuitNow);
  KeyCode key = 0;
  // A key given as an argument is stored as the text keystrokeArgument makes; isKeystrokeArgument
  // recognises that text and recovers the key code.
  EXPECT_TRUE(isKeystrokeArgument(entry.commands[1].arguments[1], &key));
  EXPECT_EQ(key, 0x2C19);
}

TEST_F(KeyFileTest, RebindingInOneContextReplacesAndInAnotherAdds) {
  // Same key and modifier: ReadAskExit replaces the earlier ReadQuitNow in context R and keeps
  // position 0, while ListReader (context L) adds a second entry.
  read({"F2 ReadQuitNow", "F2 ListReader", "F2 ReadAskExit"});
  const std::vector<BindingEntry>& table = bindingTable();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].context, 'R');
  EXPECT_EQ(table[0].commands.front().code, kReadAskExit);
  EXPECT_EQ(table[1].context, 'L');
  EXPECT_EQ(table[1].commands.front().code, kListReader);
  // The same key with another modifier is a binding of its own.
  read({"#F2 ReadQuitNow"});
  EXPECT_EQ(bindingTable().size(), 3u);
}

TEST_F(KeyFileTest, ReadsMenuEntries) {
  // A 100-character title on an 80-column screen is expected to come back as 70 characters.
  const std::string longTitle(100, 'x');
  // The menu keyword is matched in any letter case. menuItem counts menu lines in reading order
  // (0, then 1), modifier holds the menu kind, and the context comes from the command as for keys.
  // The expected title shows the leading tilde replaced by a control byte.
  read({"MenuAll \"~Quit now\" ReadQuitNow", "menujam \"Save\" EditSaveMsg",
        "MenuSquish \"" + longTitle + "\" ReadQuitNow"});
  const std::vector<BindingEntry>& table = bindingTable();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_TRUE(table[0].isMenu);
  EXPECT_EQ(table[0].title, "\x08Quit now");
  EXPECT_EQ(table[0].menuItem, 0);
  EXPECT_EQ(table[0].modifier, kMenuAll);
  EXPECT_EQ(table[0].context, 'R');
  EXPECT_EQ(table[1].menuItem, 1);
  EXPECT_EQ(table[1].modifier, kMenuJam);
  EXPECT_EQ(table[1].context, 'E');
  EXPECT_EQ(table[2].title, std::string(70, 'x'));
  EXPECT_EQ(table[2].modifier, kMenuSquish);
}

TEST_F(KeyFileTest, ReportsLinesItCannotUse) {
  struct Case {
    const char* line;
    std::vector<Text> messages;
    size_t entries;
  };
  // A key alone, or a key with only spaces, counts as too few values, as does a menu line lacking
  // its title or its command. Quoted text before any command is reported, yet ReadQuitNow still
  // binds, giving 1 entry. Each unknown word is reported on its own, and F13 is no key name.
  const Case cases[] = {
      {"F2", {Text::ConfigWrongValueCount}, 0},
      {"F2   ", {Text::ConfigWrongValueCount}, 0},
      {"MenuAll ReadQuitNow", {Text::ConfigWrongValueCount}, 0},
      {"MenuAll \"Title\"", {Text::ConfigWrongValueCount}, 0},
      {"F2 ReadQuitLater", {Text::KeyFileUnknownCommand}, 0},
      {"F2 \"text\" ReadQuitNow", {Text::KeyFileUnknownCommand}, 1},
      {"F2 Bogus ReadQuitNow Other", {Text::KeyFileUnknownCommand, Text::KeyFileUnknownCommand}, 1},
      {"F13 ReadQuitNow", {Text::ConfigBadValue}, 0},
  };
  for (const Case& c : cases) {
    clearBindings();
    CapturedReports reports;
    read({"; first line", c.line});
    EXPECT_EQ(reports.messages(), c.messages) << c.line;
    EXPECT_EQ(bindingTable().size(), c.entries) << c.line;
    for (const Report& r : reports.reports) {
      EXPECT_EQ(r.file, "keys.cfg") << c.line;
      EXPECT_EQ(r.line, 2) << c.line;
    }
  }
  CapturedReports reports;
  read({"F2 Bogus"});
  ASSERT_EQ(reports.reports.size(), 1u);
  // The report text must quote the word that was not understood.
  EXPECT_NE(reports.reports[0].text.find("Bogus"), std::string::npos);
}

TEST_F(KeyFileTest, AnEmptyTableIsReported) {
  testing::ScratchDirectory scratch;
  const std::string empty = scratch.write("veltkeys.cfg", "; nothing bound\n");
  CapturedReports reports;
  // A file holding only a comment gives false and a report naming the file's path.
  EXPECT_FALSE(buildKeyBindings(empty, false, 80));
  EXPECT_EQ(reports.messages(), std::vector<Text>{Text::KeyFileHoldsNoBindings});
  EXPECT_NE(reports.reports[0].text.find(empty), std::string::npos);

  // A missing file leaves the defaults; without them the table is empty.
  CapturedReports more;
  // The first call adds no report, so `more` holds only the second call's message when it is
  // checked afterwards.
  EXPECT_TRUE(buildKeyBindings(scratch / "missing.cfg", true, 80));
  EXPECT_TRUE(more.reports.empty());
  EXPECT_FALSE(buildKeyBindings(scratch / "missing.cfg", false, 80));
  EXPECT_EQ(more.messages(), std::vector<Text>{Text::KeyFileHoldsNoBindings});
}

TEST_F(KeyFileTest, ReadsLongLinesFromAFile) {
  testing::ScratchDirectory scratch;
  // An 8000-character quoted argument must survive whole, and the line after it must still be read
  // as the F3 binding.
  std::string text = "F2 ReadMacro \"" + std::string(8000, 'a') + "\"\n";
  text += "F3 ReadQuitNow\n";
  const std::string path = scratch.write("veltkeys.cfg", text);
  CapturedReports reports;
  EXPECT_TRUE(buildKeyBindings(path, false, 80));
  EXPECT_TRUE(reports.reports.empty());
  const std::vector<BindingEntry>& table = bindingTable();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].commands.front().arguments.front().size(), 8000u);
  EXPECT_EQ(table[1].key, 0x3D00);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The shipped key file restates the defaults: read over them it reports
// nothing and every key still gives the command it gave before.
TEST(ShippedKeyFile, RestatesTheDefaults) {
  testing::loadShippedLanguage();
  clearBindings();
  addDefaultBindings();
  // A copy of the defaults, kept because bindingTable() is overwritten by each build below.
  const std::vector<BindingEntry> defaults = bindingTable();
  CapturedReports reports;
  EXPECT_TRUE(buildKeyBindings(VT_SOURCE_DIR "/data/veltkeys.cfg", true, 80));
  EXPECT_TRUE(reports.reports.empty());
  for (const BindingEntry& entry : defaults) {
    // The file's table is copied inside the loop, because assigning the defaults to bindingTable()
    // on the next line replaces it.
    const std::vector<BindingEntry> withFile = bindingTable();
    bindingTable() = defaults;
    // Asks the defaults which command the key gives first. The drain loop then empties the rest of
    // a multi-command binding, so the following nextCommand call looks the key up again instead of
    // continuing the old list.
    const int32_t before = nextCommand(entry.key, entry.context);
    while (commandListPending()) nextCommand(0, entry.context);
    bindingTable() = withFile;
    EXPECT_EQ(nextCommand(entry.key, entry.context), before)
        << std::hex << entry.key << " " << entry.context;
    while (commandListPending()) nextCommand(0, entry.context);
  }
  // Read alone (defaults off) it gives a table that answers the same way.
  EXPECT_TRUE(buildKeyBindings(VT_SOURCE_DIR "/data/veltkeys.cfg", false, 80));
  EXPECT_TRUE(reports.reports.empty());
  for (const BindingEntry& entry : defaults) {
    const std::vector<BindingEntry> fileOnly = bindingTable();
    bindingTable() = defaults;
    const int32_t before = nextCommand(entry.key, entry.context);
    while (commandListPending()) nextCommand(0, entry.context);
    bindingTable() = fileOnly;
    EXPECT_EQ(nextCommand(entry.key, entry.context), before)
        << std::hex << entry.key << " " << entry.context;
    while (commandListPending()) nextCommand(0, entry.context);
  }
  // TEST has no fixture teardown, so the table is cleared here to leave later tests an empty one.
  clearBindings();
}

}  // namespace
}  // namespace vt
