/*
 * Tests for ConfigReader and the loading around it. Each case writes configuration text into the
 * fixture's scratch directory, then reads it either with read() (a bare reader with no finishing
 * step) or with load() (the full loadConfiguration, which adds completeness checks). It then
 * inspects the global settings(), defaultProfile(), areaList() and colourTable(). ConfigTest's
 * SetUp resets these globals before each case. A CapturedReports must be created before reading so
 * that reports reach it instead of the default sink, and its destructor puts the previous sink
 * back.
 */
#include "config/config_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/colour_table.h"
#include "base/keyword_crc.h"
#include "config/config_hooks.h"
#include "fido/address.h"
#include "tests/config/config_fixture.h"

namespace vt {
namespace {

using testing::CapturedReports;
using testing::ConfigTest;

using ReaderTest = ConfigTest;

// The unknown keywords sit among valid lines, so the test also shows that a report does not end
// the reading of the file.
TEST_F(ReaderTest, UnknownKeywordsAreReportedAndReadingGoesOn) {
  CapturedReports captured;
  ConfigReader reader;
  read(reader,
       "ADDRESS 2:5020/1\n"
       "BOGUS value\n"
       "\tAKA\t2:5020/2\n"
       "address 2:5020/3\n"
       "9LIVES x\n"
       "Zebra stripes\n");
  ASSERT_EQ(captured.reports.size(), 3u);
  std::string file = scratch / "part.cfg";
  const struct {
    std::string keyword;
    int line;
  } expected[] = {{"BOGUS", 2}, {"9LIVES", 5}, {"Zebra", 6}};
  for (size_t i = 0; i < 3; ++i) {
    const Report& r = captured.reports[i];
    EXPECT_EQ(r.message, Text::ConfigUnknownKeyword);
    EXPECT_EQ(r.file, file);
    EXPECT_EQ(r.line, expected[i].line);
    // The keyword appears as written, so "Zebra" keeps its case, and the line number counts from
    // 1.
    EXPECT_EQ(r.text, "Configuration file " + file + ":\nunknown keyword " + expected[i].keyword +
                          " in line " + std::to_string(expected[i].line) + ".");
  }
  // Tabs, lower case and the following lines are all read.
  ASSERT_EQ(settings().akaList.size(), 3u);
  EXPECT_EQ(formatAddress4D(settings().akaList[1]), "2:5020/2");
}

// Each bad line gives exactly one report, in file order, and the reader substitutes the offending
// value or line number into the language text.
TEST_F(ReaderTest, MessagesCarryTheirArguments) {
  CapturedReports captured;
  ConfigReader reader;
  read(reader,
       "AREADISPLAY sideways\n"
       "MAPPATH only-one\n"
       "AREALISTSORT 7\n"
       "ENDGROUP\n"
       "AKAMATCH 2:*\n"
       "NODETYPENAMES 12 Twelve\n"
       "PRINTINIT LPT9 x\n"
       "TAGLINE @" +
           (scratch / "no-taglines.txt") +
           "\n"
           "AREAEXCL @no-such-list\n"
           "INCLUDE missing.cfg\n");
  std::string file = scratch / "part.cfg";
  std::vector<std::pair<Text, std::string>> got;
  for (const Report& r : captured.reports) got.push_back({r.message, r.text});
  // AREAEXCL reports the name as written ("@no-such-list"), while TAGLINE reports the resolved
  // path with Text::FileNotFound.
  std::vector<std::pair<Text, std::string>> expected = {
      {Text::ConfigBadValue,
       "Configuration file " + file + ":\nthe value \"sideways\" in line 1 cannot be used."},
      {Text::ConfigWrongValueCount,
       "Configuration file " + file + ":\nwrong number of values in line 2."},
      {Text::ConfigBadSortMode,
       "Configuration file " + file + ":\narea sort mode 7 in line 3 is not valid."},
      {Text::ConfigGroupNotBegun,
       "Configuration file " + file + ":\nENDGROUP in line 4 ends a group that was never begun."},
      {Text::ConfigBadValue,
       "Configuration file " + file + ":\nthe value \"2:*\" in line 5 cannot be used."},
      {Text::ConfigBadValue,
       "Configuration file " + file + ":\nthe value \"12\" in line 6 cannot be used."},
      {Text::ConfigBadValue,
       "Configuration file " + file + ":\nthe value \"LPT9\" in line 7 cannot be used."},
      {Text::FileNotFound, "File " + (scratch / "no-taglines.txt") + " not found."},
      {Text::CannotOpenFile, "Cannot open file @no-such-list."},
      {Text::CannotOpenFile, "Cannot open file " + (scratch / "missing.cfg") + "."},
  };
  // The include is relative to the current directory, so compare its text loosely.
  ASSERT_EQ(got.size(), expected.size());
  // The loop stops one entry early (i + 1 < size) because the INCLUDE text depends on the current
  // directory, so only its message kind is checked below.
  for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << i;
  EXPECT_EQ(got.back().first, Text::CannotOpenFile);
  // The sort mode 7 is reported as invalid, yet it is still stored.
  EXPECT_EQ(settings().areaSortMode, 7);  // stored all the same
  EXPECT_FALSE(defaultProfile().taglines.has_value());
  EXPECT_TRUE(settings().excludedAreas.empty());
}

// Trace: W32 is false, so 1:1/2 comes from ELSE. Lower-case "if linux" is true, giving 1:1/3. ELIF
// UNIX is evaluated again and also taken, giving 1:1/4, and ELSEIF W32 skips 1:1/5. Inside the
// false IF OS2, IF UNIX turns reading back on, giving 1:1/6. Each IGNORE toggles skipping, so
// 1:1/7 is skipped, 1:1/8 is read and 1:1/9 is skipped.
TEST_F(ReaderTest, ConditionalsAndIgnoreRegions) {
  ConfigReader reader;
  read(reader,
       "IF W32\n"
       "AKA 1:1/1\n"  // skipped: W32 is false here
       "ELSE\n"
       "AKA 1:1/2\n"
       "ENDIF\n"
       "if linux\n"
       "AKA 1:1/3\n"
       "ELIF UNIX\n"
       "AKA 1:1/4\n"  // ELIF does not remember the taken branch
       "ELSEIF W32\n"
       "AKA 1:1/5\n"
       "ENDIF\n"
       "IF OS2\n"
       "IF UNIX\n"  // evaluated inside a skipped region: switches reading on
       "AKA 1:1/6\n"
       "ENDIF\n"
       "IGNORE\n"
       "AKA 1:1/7\n"
       "IGNORE\n"
       "AKA 1:1/8\n"
       "IGNORE\n"
       "AKA 1:1/9\n");  // odd IGNORE: skipped to the end of this file
  std::vector<std::string> got;
  for (const FidoAddress& a : settings().akaList) got.push_back(formatAddress4D(a));
  EXPECT_EQ(got, (std::vector<std::string>{"1:1/2", "1:1/3", "1:1/4", "1:1/6", "1:1/8"}));
}

TEST_F(ReaderTest, IncludesKeepTheirOwnLineCountersAndSkipState) {
  CapturedReports captured;
  scratch.write("inner.cfg",
                "AKA 2:2/1\n"
                "IGNORE\n"  // open to the end of the included file only
                "UNKNOWN1 x\n");
  scratch.write("second.cfg", "\n\nUNKNOWN2 x\n");
  ConfigReader reader;
  read(reader, "INCLUDE " + (scratch / "inner.cfg") +
                   "\n"
                   "AKA 2:2/2\n"
                   "INCLUDE " +
                   (scratch / "second.cfg") +
                   "\n"
                   "UNKNOWN3 x\n");
  ASSERT_EQ(captured.reports.size(), 2u);
  EXPECT_EQ(captured.reports[0].file, scratch / "second.cfg");
  EXPECT_EQ(captured.reports[0].line, 3);
  EXPECT_EQ(captured.reports[1].file, scratch / "part.cfg");
  EXPECT_EQ(captured.reports[1].line, 4);
  EXPECT_EQ(settings().akaList.size(), 2u);
}

// a.cfg includes b.cfg, which includes a.cfg again. That second include is refused with
// ConfigBadValue, reported against b.cfg, so each file adds its AKA once.
TEST_F(ReaderTest, IncludeCyclesAndDepthAreRefused) {
  CapturedReports captured;
  scratch.write("a.cfg", "AKA 3:3/1\nINCLUDE " + (scratch / "b.cfg") + "\n");
  scratch.write("b.cfg", "AKA 3:3/2\nINCLUDE " + (scratch / "a.cfg") + "\n");
  ConfigReader reader;
  reader.readConfigFile(scratch / "a.cfg");
  ASSERT_EQ(captured.messages(), std::vector<Text>{Text::ConfigBadValue});
  EXPECT_EQ(captured.reports[0].file, scratch / "b.cfg");
  EXPECT_EQ(settings().akaList.size(), 2u);

  // A chain deeper than the limit stops at the limit.
  captured.reports.clear();
  // The AKAs from the cycle case are cleared so that the count below covers only the chain.
  settings().akaList.clear();
  // This builds d0.cfg to d29.cfg, where each file adds one AKA and includes the next file.
  for (int i = 0; i < 30; ++i) {
    scratch.write("d" + std::to_string(i) + ".cfg",
                  "AKA 4:4/" + std::to_string(i + 1) + "\nINCLUDE " +
                      (scratch / ("d" + std::to_string(i + 1) + ".cfg")) + "\n");
  }
  ConfigReader deep;
  deep.readConfigFile(scratch / "d0.cfg");
  EXPECT_EQ(captured.messages(), std::vector<Text>{Text::ConfigBadValue});
  // The AKA count is the top file plus kMaxIncludeDepth nested files, and one ConfigBadValue marks
  // the cut.
  EXPECT_EQ(settings().akaList.size(), static_cast<size_t>(ConfigReader::kMaxIncludeDepth + 1));
}

// Lines starting with '#' or '-' are skipped. Inside quotes, ';' and a trailing space survive;
// outside quotes, ';' starts a comment. %NAME% expands from the environment, and an unset name
// expands to nothing. Backslashes become '/' and the trailing separator is dropped. EDITOR keeps
// its first word as the program and the rest as arguments.
TEST_F(ReaderTest, CommentsQuotesAndEnvironmentReferences) {
  setenv("VT_MAILDIR", "/var/spool/fido", 1);
  unsetenv("VT_NOT_SET");
  ConfigReader reader;
  read(reader,
       "#AKA 9:9/9\n"
       "-AKA 9:9/9\n"
       "QUOTESTRING \"a;b> \" ; trailing comment\n"
       "WHOTO All ; the rest is a comment\n"
       "HUDSONPATH %VT_MAILDIR%\\hudson\\\n"
       "JAMPATH x%VT_NOT_SET%y\n"
       "EDITOR %VT_MAILDIR%/bin/ed -a -b\n");
  const Settings& s = settings();
  EXPECT_TRUE(s.akaList.empty());
  EXPECT_EQ(defaultProfile().quotePrefix, "a;b> ");
  EXPECT_EQ(defaultProfile().defaultRecipient, "All");
  EXPECT_EQ(s.hudsonPath, "/var/spool/fido/hudson");
  EXPECT_EQ(s.jamLogDirectory, "xy");
  EXPECT_EQ(s.externalEditorProgram, "/var/spool/fido/bin/ed");
  EXPECT_EQ(s.externalEditorArguments, "-a -b");
}

// EDITQUOTEMARGIN 20 and QUOTEMARGIN 31 both come out as 32, and DISPINDENT 0 becomes 1.
// DISPMARGIN -10 counts back from screenWidth: 100 - 10 = 90. AREALISTWRAP "on" is false because
// flags accept only y, yes or 1.
TEST_F(ReaderTest, PlainSettersFlagsAndMinimums) {
  ConfigReader reader;
  reader.screenWidth = 100;
  read(reader,
       "EDITQUOTEMARGIN 20\n"
       "QUOTEMARGIN 31\n"
       "DISPINDENT 0\n"
       "DISPMARGIN -10\n"
       "AREAKEEPLAST no\n"
       "AREALISTWRAP on\n"
       "AREALISTPAGEBAR Y\n"
       "VIEWHIDDEN yes\n"
       "VIEWQUOTE 0\n"
       "CROSSPOSTLIST ask\n"
       "STYLEMODE hide\n"
       "AREAAUTONEXT scan\n"
       "ATTRIBSECHO pvt loc\n"
       "FRQEXT .7z, .xz notanext\n"
       "LOCALMONTHS Januar Februar Maerz April Mai Juni Juli August September Oktober "
       "November Dezember\n"
       "NODETYPENAMES B3 Zone3\n"
       "NODEFLAGNAMES 8 Flag3\n"
       "AREAGROUPORDER C#10A\n");
  const Settings& s = settings();
  const SettingsProfile& p = defaultProfile();
  EXPECT_EQ(p.lineWidth, 32);
  EXPECT_EQ(p.quoteWidth, 32);
  EXPECT_EQ(p.textStartColumn, 1);
  EXPECT_EQ(p.internetHeaderWidth, 90);
  EXPECT_FALSE(s.keepLastRead);
  EXPECT_FALSE(s.areaListWrap);
  EXPECT_TRUE(s.areaListSecondPane);
  EXPECT_TRUE(p.showHiddenLines);  // set
  EXPECT_FALSE(p.showQuotes);      // cleared
  EXPECT_FALSE(p.showKludges);     // kept
  EXPECT_TRUE(p.originHeader);     // kept
  EXPECT_EQ(s.carbonCopyMode, CarbonCopyMode::KeepLine);
  EXPECT_EQ(s.markupMode, MarkupMode::HideMarkers);
  EXPECT_EQ(p.endOfAreaMode, EndOfAreaMode::PromptAndRescan);
  // pvt and loc together give 0x3. With pvt alone giving 0x1 elsewhere, loc accounts for 0x2.
  EXPECT_EQ(s.echomailDefaultAttributes, 0x3u);
  EXPECT_EQ(s.fileExtensions.back(), ".xz");
  // "notanext" is not added, so ".xz" stays last.
  EXPECT_EQ(s.fileExtensions.size(), 32u);
  // Month names keep three characters: "Maerz" becomes "Mae".
  EXPECT_EQ(s.monthNames[2], "Mae");
  // Both "B3" for node types and "8" for node flags land at index 3.
  EXPECT_EQ(s.nodeTypeNames[3], "Zone3");
  EXPECT_EQ(s.nodeFlagNames[3], "Flag3");
  // In the group order, letters are stored as their character codes and "#10" is stored as 10 +
  // 255.
  EXPECT_EQ(s.groupOrder, (std::vector<int>{'C', 10 + 255, 'A'}));
}

// Port names match without regard to case, and LPTn goes to index n - 1. The strings are stored
// exactly as written: quotes and backslash sequences are kept, not decoded.
TEST_F(ReaderTest, PrinterPortsTakeTheirStringsAndQueues) {
  ConfigReader reader;
  read(reader,
       "PRINTQUEUE LPT2 office\n"
       "printqueue lpt8 back_room\n"
       "PRINTRESET LPT2 \"\\27E\"\n"
       "PRINTINIT LPT1 \\12\n");
  const Settings& s = settings();
  EXPECT_EQ(s.printQueues[1], "office");
  EXPECT_EQ(s.printQueues[7], "back_room");
  EXPECT_EQ(s.printQueues[0], "");
  EXPECT_EQ(s.printerStartStrings[1], "\"\\27E\"");
  EXPECT_EQ(s.printerMessageStrings[0], "\\12");
}

// USERNAME takes the quoted name and the address before the comma-separated rest. In ADDRESSMACRO,
// "pvt crash" gives 0x5, which is pvt's 0x1 plus 0x4. A USENETMACRO entry takes the UUCPGATE name
// and address. ADDRESSMACRO "lonely" has too few fields and adds nothing, so the book holds 2
// entries.
TEST_F(ReaderTest, IdentitiesAddressBookAndGateway) {
  ConfigReader reader;
  read(reader,
       "ADDRESS 2:5020/1.5@fidonet\n"
       "USERNAME \"Joe Sysop\", 2:5020/1.5 rest ignored\n"
       "UUCPGATE UUCP 2:5020/999\n"
       "ADDRESSMACRO joe,Joe Public,2:5020/7,\"Re: hello\",pvt crash\n"
       "USENETMACRO jim,Jimmy,News for you\n"
       "ADDRESSMACRO lonely\n");
  const Settings& s = settings();
  ASSERT_EQ(s.identities.size(), 1u);
  EXPECT_EQ(s.identities[0].name, "Joe Sysop");
  EXPECT_EQ(formatAddress4D(s.identities[0].address), "2:5020/1.5");
  EXPECT_EQ(s.akaList[0].domain, "fidonet");
  ASSERT_EQ(s.addressBook.size(), 2u);
  const AddressBookEntry& joe = s.addressBook[0];
  EXPECT_EQ(joe.fullName, "Joe Public");
  EXPECT_EQ(formatAddress4D(joe.address), "2:5020/7");
  EXPECT_EQ(joe.subject, "Re: hello");
  EXPECT_EQ(joe.attributes, 0x5u);
  const AddressBookEntry& jim = s.addressBook[1];
  EXPECT_EQ(jim.greetingName, "Jimmy");
  EXPECT_EQ(jim.fullName, "UUCP");
  EXPECT_EQ(formatAddress4D(jim.address), "2:5020/999");
}

// The group letters are N, F, #7 and l. GROUP FIDO.* covers FIDO.ONE and FIDO.TWO. GROUP #7 L
// covers FIDO.TWO and LOCAL.X, so its lower-case "l" matches; as the later group, it wins on
// FIDO.TWO. The third group matches only through MEMBER net.mail, whatever case is used. The
// unended GROUP * produces no report and is never applied.
TEST_F(ReaderTest, ProfilesApplyByPatternGroupLetterAndNumber) {
  CapturedReports captured;
  bool complete = load(
      "ADDRESS 2:5020/1\n"
      "USERNAME Sysop, 2:5020/1\n"
      "AREADEF NET.MAIL \"Netmail\" N NET OPUS net/ .\n"
      "AREADEF FIDO.ONE \"One\" F ECHO JAM jam/one .\n"
      "AREADEF FIDO.TWO \"Two\" #7 ECHO JAM jam/two .\n"
      "AREADEF LOCAL.X \"Local\" l LOCAL JAM jam/local .\n"
      "GROUP FIDO.*\n"
      "QUOTESTRING \"FO> \"\n"
      "ATTRIBUTES pvt\n"
      "ENDGROUP\n"
      "GROUP #7 L\n"  // a later profile wins for the areas it matches
      "QUOTESTRING \"G7> \"\n"
      "USERNAME Group Seven, 2:5020/7\n"
      "ENDGROUP\n"
      "GROUP for the net area:\n"  // patterns only from MEMBER lines
      "MEMBER net.mail\n"
      "WHOTO Sysop\n"
      "ENDGROUP\n"
      "GROUP *\n"  // never ended: never applied
      "QUOTESTRING \"LOST> \"\n");
  EXPECT_TRUE(complete);
  EXPECT_TRUE(captured.reports.empty());
  auto profileOf = [](const char* tag) { return areaList().at(findAreaByTag(tag)).profile; };
  EXPECT_EQ(profileOf("NET.MAIL")->defaultRecipient, "Sysop");
  EXPECT_EQ(profileOf("FIDO.ONE")->quotePrefix, "FO> ");
  EXPECT_EQ(profileOf("FIDO.TWO")->quotePrefix, "G7> ");
  EXPECT_EQ(profileOf("LOCAL.X")->quotePrefix, "G7> ");
  ASSERT_TRUE(profileOf("LOCAL.X")->identity.has_value());
  EXPECT_EQ(profileOf("LOCAL.X")->identity->name, "Group Seven");
  // The default profile keeps its own prefix because the unended GROUP * was never applied.
  EXPECT_EQ(defaultProfile().quotePrefix, "FML> ");
  // The profile's attributes replace the area's.
  EXPECT_EQ(areaList().at(findAreaByTag("FIDO.ONE")).attributes, 0x1u);
  EXPECT_EQ(areaList().at(findAreaByTag("LOCAL.X")).attributes, 0x2u);
  // A USERNAME inside a group sets that profile's identity; it does not add to the global identity
  // list.
  EXPECT_TRUE(settings().identities.size() == 1);
}

// Colour values pack the background into the high nibble and the foreground into the low one, so
// "15 On 1" gives 0x1F. Names and numbers are both accepted, as is "On" in any case. The first
// line sets several entries to one value, and the later STYLECODE line overrides one of them. The
// four bad names or values are each reported as ConfigBadValue, and "COLOR HEADER" alone is
// reported as ConfigWrongValueCount.
TEST_F(ReaderTest, ColourLines) {
  CapturedReports captured;
  ConfigReader reader;
  read(reader,
       "COLOR READER STYLECODE yellow on blue\n"
       "COLOR HEADER WINDOW 15 On 1\n"
       "COLOR DIALOG FRAME double\n"
       "COLOR LIST TITLE LRED ON Black\n"
       "COLOR STYLECODE biu white on red\n"
       "COLOR NOSUCH WINDOW white on blue\n"
       "COLOR HEADER NOSUCH white on blue\n"
       "COLOR HEADER WINDOW white\n"
       "COLOR DIALOG FRAME thick\n"
       "COLOR HEADER\n");
  const auto& t = colourTable();
  EXPECT_EQ(t[88], 0x1E);
  EXPECT_EQ(t[23], 0x1E);
  EXPECT_EQ(t[37], 0x1E);
  EXPECT_EQ(t[33], 0x4F);  // set after the group colour
  EXPECT_EQ(t[2], 0x1F);
  EXPECT_EQ(t[14], 0x1F);
  EXPECT_EQ(t[19], 2);
  EXPECT_EQ(t[78], 0x0C);
  EXPECT_EQ(captured.messages(),
            (std::vector<Text>{Text::ConfigBadValue, Text::ConfigBadValue, Text::ConfigBadValue,
                               Text::ConfigBadValue, Text::ConfigWrongValueCount}));
  EXPECT_EQ(captured.reports[1].text.find("\"NOSUCH\"") != std::string::npos, true);
}

TEST_F(ReaderTest, IncompleteConfigurationIsReported) {
  CapturedReports captured;
  // An area separator does not count as an area, so all three completeness reports follow, in this
  // order.
  bool complete = load("AREASEP A Heading\n");
  EXPECT_FALSE(complete);
  EXPECT_EQ(captured.messages(),
            (std::vector<Text>{Text::NoAreasConfigured, Text::NoAddressConfigured,
                               Text::NoUserNameConfigured}));
  EXPECT_EQ(captured.reports[0].text, "No message areas are configured.");
}

// A reader that meets a file the program cannot run with stops the sequence:
// the caller gets the message, and nothing after it runs (no completeness
// reports).
TEST_F(ReaderTest, ABadCharsetMapFileStopsTheLoadWithItsMessage) {
  // The global hooks are saved here and restored at the end, so the replaced readCharsetMaps does
  // not leak into other tests.
  ConfigHooks saved = configHooks();
  struct Reader {
    static bool bad(const std::string& home, std::string& message) {
      message = "bad maps in " + home + "\n";
      return false;
    }
    static bool good(const std::string&, std::string&) { return true; }
  };
  CapturedReports captured;
  // The hook gets the home directory and fills the message. Returning false makes the load stop:
  // stopped is set, stopMessage is passed through, and no completeness reports are made.
  configHooks().readCharsetMaps = &Reader::bad;
  std::string path = scratch.write("veltrm.cfg", "APPHOMEDIR " + scratch.path() + "\n");
  ConfigurationLoad load = loadConfiguration(path, scratch.path(), 80);
  EXPECT_TRUE(load.stopped);
  EXPECT_FALSE(load.complete);
  EXPECT_EQ(load.stopMessage, "bad maps in " + scratch.path() + "\n");
  EXPECT_TRUE(captured.reports.empty());

  // With a hook that succeeds, the load runs to the end and the usual three missing-item reports
  // appear.
  configHooks().readCharsetMaps = &Reader::good;
  load = loadConfiguration(path, scratch.path(), 80);
  EXPECT_FALSE(load.stopped);
  EXPECT_EQ(load.stopMessage, "");
  EXPECT_EQ(captured.messages(),
            (std::vector<Text>{Text::NoAreasConfigured, Text::NoAddressConfigured,
                               Text::NoUserNameConfigured}));
  configHooks() = saved;
}

// Over-long lines, bare quotes and separators, truncated keywords, an oversized number, every byte
// value, an empty INCLUDE and control bytes including NUL each fail at most their own line. The
// final ADDRESS is still read.
TEST_F(ReaderTest, JunkNeverStopsReading) {
  std::string junk;
  junk += std::string(20000, 'A') + "\n";  // over-long line
  junk += "\"\"\"\"\"\"\"\"\n";            // only quotes
  junk += ",,,,, ;;;; ,,,\n";              // only separators
  junk += "AREADEF \"\n";
  junk += "AREADEF a b c d e f g h i j k l m n o\n";
  junk += "AREACHANGE\n";
  junk += "COLOR \" \" \" on\n";
  junk += "SEMAPHORE\n";
  junk += "NODELIST VERSION7\n";
  junk += "USERNAME ,,,,\n";
  junk += "ADDRESSMACRO ,,,,,,,,,,,,,\n";
  junk += "TWITFROM ,,,,\n";
  junk += "AREAGROUPORDER #99999999999999999999\n";
  for (int i = 0; i < 256; ++i) junk += static_cast<char>(i);
  junk += "\nINCLUDE \n";
  junk += std::string("\0\x1b[2J\x01\x02", 6) + "\n";
  junk += "ADDRESS 2:5020/1\n";
  CapturedReports captured;
  load(junk);
  EXPECT_FALSE(captured.reports.empty());
  ASSERT_EQ(settings().akaList.size(), 1u);  // the line after the junk is read
  EXPECT_EQ(formatAddress4D(settings().akaList[0]), "2:5020/1");
  // Even the 20000-character line yields report texts under 30000 bytes.
  for (const Report& r : captured.reports) EXPECT_LT(r.text.size(), 30000u);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The default sink prints "file:line: text" to stderr. It replaces ESC and BEL with '?' and
// shortens the 1000 'x's, keeping the output under 500 bytes.
TEST(ReportSink, DefaultPrintsFileLineAndTextWithoutControlBytes) {
  Report r;
  r.message = Text::ConfigUnknownKeyword;
  r.file = "a.cfg";
  r.line = 7;
  r.text = std::string("bad \x1b[2J key\x07 ") + std::string(1000, 'x');
  ::testing::internal::CaptureStderr();
  printReport(r);
  std::string printed = ::testing::internal::GetCapturedStderr();
  // rfind with position 0 only matches at the start, so this is a prefix check.
  EXPECT_EQ(printed.rfind("a.cfg:7: bad ?[2J key? x", 0), 0u);
  EXPECT_EQ(printed.find('\x1b'), std::string::npos);
  EXPECT_LT(printed.size(), 500u);
}

}  // namespace
}  // namespace vt
