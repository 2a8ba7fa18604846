// The text area lists: Squish-style lines, keyword area files, path-tag
// lists, bbtarea.ini, description lists, husky fidoconfig and crashmail.prefs,
// directly and through the area-file keyword of the configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "config/keywords.h"
#include "tests/config/import_test_support.h"
#include "tests/support/bounded_run.h"

namespace vt::testing {
namespace {

using Lines = std::vector<std::string>;

// Squish-style lines are a kind word, a tag, a path and dash options. Per the expected lines,
// NetArea gives Netma with PVT, "-$" selects Squish, "-p" sets the address and "-$gF" sets group
// F. Areas without "-p" take the main address that SetUp added. FIDO.OFF with "-0", the FileArea
// line and the tag with no path give no area and no report. The trailing "; back to *.MSG" on the
// LOCAL line does not stop it from being read.
TEST_F(ImportTest, SquishStyleAreaLines) {
  settings().hudsonPath = "hudson";
  std::string file = scratch.write("squish.cfg",
                                   "; comment line\n"
                                   "NetArea   NETMAIL   C:\\MAX\\NET\\\n"
                                   "EchoArea  FIDO.SQ   C:\\MAX\\SQ\\FIDOSQ -$ -p1:135/7\n"
                                   "echoarea  FIDO.GRP  C:\\MAX\\SQ\\GRP   -$gF\n"
                                   "EchoArea  FIDO.OFF  C:\\MAX\\OFF       -0\n"
                                   "LocalArea LOCAL     C:\\MAX\\LOCAL     -$ -f ; back to *.MSG\n"
                                   "BadArea   BAD_MSGS  C:\\MAX\\BAD\n"
                                   "DupeArea  DUPES     C:\\MAX\\DUPE\n"
                                   "FileArea  FILES     C:\\MAX\\FILES\n"
                                   "EchoArea  TWO.TOKENS\n");
  // The replacement turns every "C:\MAX\" prefix into the scratch "max/" directory. The expected
  // "@/max/NET" shows that backslashes become slashes and the trailing separator is dropped.
  mapDrive("C:\\MAX\\", "max/");
  CapturedReports reports;
  importTosserConfig(word::kSquish, file);
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(areaLines(),
            (Lines{
                "AREADEF NETMAIL \"NETMAIL\" A Netma Opus @/max/NET 2:5020/9999 (PVT LOC) \"\"",
                "AREADEF FIDO.SQ \"FIDO.SQ\" A Echom Squish @/max/SQ/FIDOSQ 1:135/7 (LOC) \"\"",
                "AREADEF FIDO.GRP \"FIDO.GRP\" F Echom Squish @/max/SQ/GRP 2:5020/9999 (LOC) \"\"",
                "AREADEF LOCAL \"LOCAL\" A Local Opus @/max/LOCAL 2:5020/9999 (LOC) \"\"",
                "AREADEF BAD_MSGS \"BAD_MSGS\" A Local Opus @/max/BAD 2:5020/9999 (LOC) \"\"",
                "AREADEF DUPES \"DUPES\" A Local Opus @/max/DUPE 2:5020/9999 (LOC) \"\"",
            }));
}

// In the keyword form, "-b" names the base and "-a" the address. An area without "-a" comes out as
// "0/0" here, unlike the Squish lines, which fall back to the main address. Passthrough areas and
// TOO.FEW, which has a path but no "-b", are dropped without a report. A tab separates fields like
// a space, and the blank line is skipped.
TEST_F(ImportTest, KeywordAreaFile) {
  std::string file = scratch.write("areas.cfg",
                                   "# fidoconfig-style keywords\n"
                                   "address 2:5020/77@fidonet\n"
                                   "MsgBaseDir /var/msgbase\n"
                                   "NetmailArea NETMAIL /var/msg/netmail/ -b Msg\n"
                                   "EchoArea FIDO.SQ\t/var/msg/fidosq Squish -a 1:135/8\n"
                                   "EchoArea PASSED Passthrough -b Passthrough\n"
                                   "EchoArea TOO.FEW /var/msg/toofew\n"
                                   "LocalArea LOCAL /var/msg/local -b Jam\n"
                                   "\n"
                                   "BadArea BAD /var/msg/bad -b Msg\n");
  CapturedReports reports;
  importTosserConfig(word::kKeywordAreas, file);
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(areaLines(),
            (Lines{
                "AREADEF NETMAIL \"NETMAIL\" A Netma Opus /var/msg/netmail 0/0 (PVT LOC) \"\"",
                "AREADEF FIDO.SQ \"FIDO.SQ\" A Echom Squish /var/msg/fidosq 1:135/8 (LOC) \"\"",
                "AREADEF LOCAL \"LOCAL\" A Local Opus /var/msg/local 0/0 (LOC) \"\"",
                "AREADEF BAD \"BAD\" A Local Opus /var/msg/bad 0/0 (LOC) \"\"",
            }));
  // SetUp put 2:5020/9999 first, so the address from the file is the second entry and keeps its
  // "@fidonet" domain. MsgBaseDir is checked just after it, through hudsonPath.
  ASSERT_EQ(settings().akaList.size(), 2u);
  EXPECT_EQ(formatAddress5D(settings().akaList[1]), "2:5020/77@fidonet");
  EXPECT_EQ(settings().hudsonPath, "/var/msgbase");
}

// Each line is path, tag, then an optional address. The first character of the path picks the
// base: "!" gives JAM, "$" gives Squish and none gives Opus. A bare number is a Hudson board,
// written in the path column as 42. A "P" prefix means passthrough and is dropped, as is the
// one-token line "lonely".
TEST_F(ImportTest, PathTagAreaList) {
  settings().hudsonPath = "/var/hudson";
  std::string file = scratch.write("areas.bbs",
                                   "; path tag address\n"
                                   "/var/msg/plain     PLAIN.ECHO\n"
                                   "!/var/msg/jam/one  JAM.ONE     1:135/9\n"
                                   "$/var/msg/sq/two   SQUISH.TWO\n"
                                   "42                 HUDSON.42\n"
                                   "P/var/msg/pass     PASSED\n"
                                   "lonely\n");
  CapturedReports reports;
  importTosserConfig(word::kAreasBbs, file);
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(
      areaLines(),
      (Lines{
          "AREADEF PLAIN.ECHO \"PLAIN.ECHO\" A Echom Opus /var/msg/plain 2:5020/9999 (LOC) \"\"",
          "AREADEF JAM.ONE \"JAM.ONE\" A Echom JAM /var/msg/jam/one 1:135/9 (LOC) \"\"",
          "AREADEF SQUISH.TWO \"SQUISH.TWO\" A Echom Squish /var/msg/sq/two 2:5020/9999 (LOC) \"\"",
          "AREADEF HUDSON.42 \"HUDSON.42\" A Echom Hudson 42 2:5020/9999 (LOC) \"\"",
      }));
}

// The import is given the directory, and bbtarea.ini is found inside it. Key names ignore case and
// the first DESC wins. The section with leading spaces is still read. "[NET]]" yields tag "NET]",
// so only the last bracket is stripped. BASETYP "H" takes NR as the board, "N" gives netmail, and
// "X" drops DROPPED. LAST.SQUISH has no TYP and comes out Local. MAINAKA and ORIGIN fill the
// address and the last quoted field.
TEST_F(ImportTest, SectionedAreaFile) {
  scratch.write("bbt/bbtarea.ini",
                "  [FIDO.JAM]\n"
                "NR=0\n"
                "desc = First description\n"
                "DESC=Second description\n"
                "PATH=/var/msg/fidojam/\n"
                "BASETYP=Jam\n"
                "GROUP=F\n"
                "TYP=Echo\n"
                "MAINAKA=2:5020/5\n"
                "ORIGIN=BBT origin\n"
                "[HUDSON.SEVEN]\n"
                "NR=7\n"
                "BASETYP=H\n"
                "TYP=Local\n"
                "[NET]]\n"
                "BASETYP=N\n"
                "TYP=N\n"
                "PATH=/var/msg/net\n"
                "[DROPPED]\n"
                "BASETYP=X\n"
                "PATH=/var/msg/dropped\n"
                "[LAST.SQUISH]\n"
                "BASETYP=S\n"
                "PATH=/var/msg/last\n");
  settings().hudsonPath = "/var/hudson";
  CapturedReports reports;
  importTosserConfig(word::kBbtArea, scratch / "bbt/");
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(
      areaLines(),
      (Lines{
          "AREADEF FIDO.JAM \"First description\" F Echom JAM /var/msg/fidojam 2:5020/5 (LOC) "
          "\"BBT origin\"",
          "AREADEF HUDSON.SEVEN \"HUDSON.SEVEN\" A Local Hudson 7 2:5020/9999 (LOC) \"\"",
          "AREADEF NET] \"NET]\" A Netma Opus /var/msg/net 2:5020/9999 (PVT LOC) \"\"",
          "AREADEF LAST.SQUISH \"LAST.SQUISH\" A Local Squish /var/msg/last 2:5020/9999 (LOC) \"\"",
      }));
  // A directory without bbtarea.ini gives exactly one FileNotFound. The earlier import added no
  // report, so this is the only message.
  importTosserConfig(word::kBbtArea, scratch / "nowhere");
  EXPECT_EQ(reports.messages(), std::vector<Text>{Text::FileNotFound});
}

// Each echo.lst line is a tag and then the rest of the line. Tags match without regard to case, so
// "fido.a" updates FIDO.A. Leading blanks and a tab separator are accepted, and the double space
// inside a description is kept. A bare tag leaves the description equal to the tag. UNKNOWN
// creates no area and no report, so the count stays 3.
TEST_F(ImportTest, DescriptionListReplacesDescriptions) {
  std::string areas = scratch.write("areas.bbs", "/m/a FIDO.A\n/m/b FIDO.B\n/m/c FIDO.C\n");
  std::string list = scratch.write("echo.lst",
                                   "; tag description\n"
                                   "fido.a   The first echo, with  two spaces\n"
                                   "  FIDO.B\tSecond\n"
                                   "FIDO.C\n"
                                   "UNKNOWN  Nobody has it\n");
  CapturedReports reports;
  importTosserConfig(word::kAreasBbs, areas);
  importTosserConfig(word::kEchoList, list);
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  ASSERT_EQ(areaList().count(), 3);
  EXPECT_EQ(areaList().at(0).description, "The first echo, with  two spaces");
  EXPECT_EQ(areaList().at(1).description, "Second");
  EXPECT_EQ(areaList().at(2).description, "FIDO.C");
}

// "set BASE=[VT_IMPORT_BASE]" reads the environment, and every "[BASE]" then expands to the
// scratch "msg" directory. The first Address becomes the default for areas. The "-d" text in
// quotes keeps its ";" and "[...]" literally. The link addresses after the options do not change
// the area. All three passthrough spellings drop their area. The "if" is false because both sides
// expand alike. The "elseif" is taken, so "a" equals "A". The include is found beside the main
// file, and its area comes last.
TEST_F(ImportTest, HuskyFidoconfig) {
  setenv("VT_IMPORT_BASE", (scratch / "msg").c_str(), 1);
  scratch.write("fido/links.inc",
                "# included beside the main file\n"
                "EchoArea   INCLUDED.JAM  [BASE]/included -b Jam -d \"From the include\"\n");
  std::string main = scratch.write(
      "fido/config",
      "# husky fidoconfig\n"
      "set BASE=[VT_IMPORT_BASE]\n"
      "Address 2:5020/88.1@fidonet\n"
      "Address 2:5020/9999\n"
      "NetmailArea NETMAIL  [BASE]/netmail/ -b Msg\n"
      "BadArea     BAD      [BASE]/bad -b Squish\n"
      "DupeArea    DUPES    [BASE]/dupes -b Jam -g D\n"
      "LocalArea   LOCAL    [BASE]/local -b Squish -d \"Local notes; [not a variable]\"\n"
      "EchoArea    FIDO.SQ  [BASE]/fidosq -b Squish -a 1:135/5 -d \"Squish echo\" 2:5020/1 "
      "2:5020/2\n"
      "EchoArea    FIDO.MSG [BASE]/fidomsg\n"
      "EchoArea    FIDO.PASS passthrough -d \"Not stored here\"\n"
      "EchoArea    FIDO.PASS2 [BASE]/pass -b Passthrough\n"
      "EchoArea    FIDO.PASS3 [BASE]/pass3 -pass\n"
      "ifdef VT_IMPORT_BASE\n"
      "EchoArea    IF.TAKEN [BASE]/iftaken -b Jam # a comment\n"
      "else\n"
      "EchoArea    ELSE.SKIPPED [BASE]/else -b Jam\n"
      "endif\n"
      "if [BASE] != [VT_IMPORT_BASE]\n"
      "EchoArea    NOT.EQUAL [BASE]/ne -b Jam\n"
      "elseif \"a\" == \"A\"\n"
      "EchoArea    ELSEIF.TAKEN [BASE]/elseif -b Jam\n"
      "endif\n"
      "include links.inc\n");
  CapturedReports reports;
  importTosserConfig(word::kHusky, main);
  // Unset right after the import so the variable does not reach later tests.
  unsetenv("VT_IMPORT_BASE");
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(
      areaLines(),
      (Lines{
          "AREADEF NETMAIL \"NETMAIL\" A Netma Opus @/msg/netmail 2:5020/88.1 (PVT LOC) \"\"",
          "AREADEF BAD \"BAD\" A Local Squish @/msg/bad 2:5020/88.1 (LOC) \"\"",
          "AREADEF DUPES \"DUPES\" D Local JAM @/msg/dupes 2:5020/88.1 (LOC) \"\"",
          "AREADEF LOCAL \"Local notes; [not a variable]\" A Local Squish @/msg/local 2:5020/88.1 "
          "(LOC) \"\"",
          "AREADEF FIDO.SQ \"Squish echo\" A Echom Squish @/msg/fidosq 1:135/5 (LOC) \"\"",
          "AREADEF FIDO.MSG \"FIDO.MSG\" A Echom Opus @/msg/fidomsg 2:5020/88.1 (LOC) \"\"",
          "AREADEF IF.TAKEN \"IF.TAKEN\" A Echom JAM @/msg/iftaken 2:5020/88.1 (LOC) \"\"",
          "AREADEF ELSEIF.TAKEN \"ELSEIF.TAKEN\" A Echom JAM @/msg/elseif 2:5020/88.1 (LOC) \"\"",
          "AREADEF INCLUDED.JAM \"From the include\" A Echom JAM @/msg/included 2:5020/88.1 (LOC) "
          "\"\"",
      }));
  // The new address is appended once; the configured one is not repeated.
  ASSERT_EQ(settings().akaList.size(), 2u);
  EXPECT_EQ(formatAddress5D(settings().akaList[1]), "2:5020/88.1@fidonet");
}

// a.cfg and b.cfg include each other. The second visit to a.cfg is not read again, so each area
// appears once and nothing is reported.
TEST_F(ImportTest, HuskyIncludeCycleEnds) {
  std::string a = scratch.write("a.cfg", "EchoArea A.AREA /m/a -b Jam\ninclude b.cfg\n");
  scratch.write("b.cfg", "EchoArea B.AREA /m/b -b Jam\ninclude a.cfg\n");
  CapturedReports reports;
  importTosserConfig(word::kHusky, a);
  EXPECT_EQ(tags(), (std::vector<std::string>{"A.AREA", "B.AREA"}));
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
}

TEST_F(ImportTest, HuskyVariablesStopGrowingAtTheLimit) {
  // Each set line doubles a variable: without a bound 26 lines build
  // gigabytes. Expansion stops at 64 KiB; each line that would pass it is
  // reported with its file and line, and the lines after it are read.
  std::string text = "set V1=0123456789abcdef\n";  // 16 characters
  for (int i = 2; i <= 26; ++i) {
    text += "set V" + std::to_string(i) + "=[V" + std::to_string(i - 1) + "][V" +
            std::to_string(i - 1) + "]\n";
  }
  text +=
      "EchoArea BIG.ONE /m/[V13] -b Jam\n"  // line 27: more than 64 KiB
      "EchoArea FITS [V12] -b Jam\n"
      "EchoArea AFTER /m/after -b Jam\n";
  std::string file = scratch.write("husky.cfg", text);
  CapturedReports reports;
  importTosserConfig(word::kHusky, file);
  std::vector<int> lines;
  // Every report must be ConfigBadValue, carry the husky file name, and name the line it came
  // from.
  for (const Report& r : reports.reports) {
    EXPECT_EQ(r.message, Text::ConfigBadValue);
    EXPECT_EQ(r.file, file);
    lines.push_back(r.line);
  }
  // V13 is 64 KiB; V14 would be 128 KiB and stays unset, so the later set
  // lines copy the text "[V14]" and grow no more.
  EXPECT_EQ(lines, (std::vector<int>{14, 27}));
  EXPECT_EQ(tags(), (std::vector<std::string>{"FITS", "AFTER"}));
  // FITS is the first area kept, and its path is exactly V12, 16·2^11 = 32768 characters.
  EXPECT_EQ(areaList().at(0).path.size(), 32768u);
}

TEST_F(ImportTest, DevicesAndFifosAreNeverRead) {
  // An empty name means the FIFO could not be made, and the cases below would then test nothing.
  std::string fifo = makeFifo(scratch, "fifo");
  ASSERT_FALSE(fifo.empty());
  // FMail's area file read from a device never ends: every record is an
  // empty one that is skipped.
  scratch.write("fm/fmail.cfg", std::string(18654, '\0'));
  std::filesystem::create_symlink(kEndlessDevice, scratch / "fm/fmail.ar");
  std::string husky = scratch.write(
      "husky.cfg", "include " + fifo + "\ninclude /dev/zero\nEchoArea AFTER /m/after -b Jam\n");
  // This is the exact text of the refusal. Names appear as given: the symlink fmail.ar is reported
  // under its own path, not its target's.
  auto refused = [](const std::string& name) {
    return "Cannot open file " + name + " (not a regular file).";
  };
  struct Case {
    const char* what;
    uint16_t kind;
    std::string path;
    std::vector<std::string> reports;
    std::vector<std::string> tags;
  };
  // In the husky case both includes are refused, yet the next line still yields AFTER. In the
  // FMail case the area file is refused while NETMAIL still comes out, per the expected tags.
  const Case cases[] = {
      {"husky includes", word::kHusky, husky, {refused(fifo), refused("/dev/zero")}, {"AFTER"}},
      {"husky file is a FIFO", word::kHusky, fifo, {refused(fifo)}, {}},
      {"area lines from a device", word::kSquish, kEndlessDevice, {refused("/dev/zero")}, {}},
      {"crashmail from a FIFO", word::kCrashMail, fifo, {refused(fifo)}, {}},
      {"FMail area file",
       word::kFmail,
       scratch / "fm",
       {refused(scratch / "fm/fmail.ar")},
       {"NETMAIL"}},
  };
  for (const Case& c : cases) {
    // Each case must start from an empty list, so that tags() shows only that case's areas.
    areaList().clear();
    // In a child stopped after a while, so that a reader that waits or loops
    // fails the case instead of hanging the test.
    std::optional<std::string> outcome = runBounded(20, [&c, this] {
      CapturedReports reports;
      importTosserConfig(c.kind, c.path);
      std::string seen;
      for (const Report& r : reports.reports) seen += r.text + "\n";
      for (const std::string& tag : tags()) seen += "area " + tag + "\n";
      return seen;
    });
    std::string expected;
    for (const std::string& text : c.reports) expected += text + "\n";
    for (const std::string& tag : c.tags) expected += "area " + tag + "\n";
    ASSERT_TRUE(outcome.has_value()) << c.what;
    EXPECT_EQ(*outcome, expected) << c.what;
  }
}

// Per the expected lines, DESCRIPTION and GROUP after an AREA apply to that area, giving
// R20_INTRESSE group B. MSG maps to Opus and the trailing slash is dropped. A path with "%a", an
// area followed by UNCONFIRMED and an AREA with no base all give no area. GROUP Z and DESCRIPTION
// after the NODE line leave LOCAL.ONE unchanged. Point addresses such as .1 are kept.
TEST_F(ImportTest, CrashMailPrefs) {
  std::string file =
      scratch.write("crashmail.prefs",
                    "; CrashMail configuration\n"
                    "SYSOP \"Demo Sysop\"\n"
                    "NETMAIL \"NETMAIL\" 2:5020/9999.1 JAM \"/var/spool/ftn/msg/NETMAIL\"\n"
                    "AREA \"BAD\" 2:5020/9999.1 MSG \"/var/spool/ftn/msg/bad/\"\n"
                    "AREA \"DEFAULT_A\" 2:5020/9999.1 JAM \"/var/spool/ftn/msg/%a\"\n"
                    "AREA \"R20_INTRESSE\" 2:200/108.7 JAM \"/var/spool/ftn/msg/R20_INTRESSE\"\n"
                    "EXPORT %2:200/100.0\n"
                    "DESCRIPTION \"Intresseklubben, for all\"\n"
                    "GROUP B\n"
                    "AREA \"NEW.AREA\" 2:5020/9999.1 JAM \"/var/spool/ftn/msg/NEW\"\n"
                    "UNCONFIRMED\n"
                    "AREA \"PASS.THROUGH\" 2:5020/9999.1\n"
                    "LOCALAREA \"LOCAL.ONE\" 2:5020/9999.1 MSG \"/var/spool/ftn/msg/local\"\n"
                    "NODE 2:200/100 \"LHA\" \"secret\"\n"
                    "GROUP Z\n"
                    "DESCRIPTION \"not an area's\"\n");
  CapturedReports reports;
  importTosserConfig(word::kCrashMail, file);
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(areaLines(),
            (Lines{
                "AREADEF NETMAIL \"NETMAIL\" A Netma JAM /var/spool/ftn/msg/NETMAIL 2:5020/9999.1 "
                "(PVT LOC) \"\"",
                "AREADEF BAD \"BAD\" A Local Opus /var/spool/ftn/msg/bad 2:5020/9999.1 (LOC) \"\"",
                "AREADEF R20_INTRESSE \"Intresseklubben, for all\" B Echom JAM "
                "/var/spool/ftn/msg/R20_INTRESSE 2:200/108.7 (LOC) \"\"",
                "AREADEF LOCAL.ONE \"LOCAL.ONE\" A Local Opus /var/spool/ftn/msg/local "
                "2:5020/9999.1 (LOC) \"\"",
            }));
}

// The area-file keyword: environment references and trailing separators in
// the path, every kind word, a missing file, and duplicates across imports.
TEST_F(ImportTest, ImportLinesInTheConfiguration) {
  // "%VT_IMPORT_DIR%" is expanded both in AREAFILE paths and in paths inside the imported files.
  // The first husky import repeats fido.one, since tags match without regard to case, which gives
  // 1 duplicate. The second import repeats its three tags, for 4 in all. The backslash spelling is
  // read too, because it produces duplicates. The 70-character tag and the 120-character
  // description are kept whole.
  setenv("VT_IMPORT_DIR", scratch.path().c_str(), 1);
  std::string longTag(70, 'T');
  std::string longDescription(120, 'd');
  scratch.write("lists/squish.cfg",
                "EchoArea FIDO.ONE %VT_IMPORT_DIR%/msg/one -$\n"
                "EchoArea " +
                    longTag + " %VT_IMPORT_DIR%/msg/long -$\n");
  scratch.write("lists/husky.cfg",
                "EchoArea fido.one /elsewhere/one -b Jam\n"
                "EchoArea FIDO.TWO /elsewhere/two -b Jam -d \"" +
                    longDescription +
                    "\"\n"
                    "EchoArea FIDO.DESC /elsewhere/desc -b Jam -d \"quoted, with spaces\"\n");
  scratch.write("lists/bbt/bbtarea.ini", "[BBT.ONE]\nBASETYP=J\nPATH=/m/bbt\n");
  CapturedReports reports;
  load(
      "ADDRESS 2:5020/9999\nUSERNAME Sysop, 2:5020/9999\n"
      "AREAFILE SQUISH %VT_IMPORT_DIR%/lists/squish.cfg\n"
      "AREAFILE HUSKY %VT_IMPORT_DIR%\\lists\\husky.cfg\n"
      "AREAFILE HUSKY %VT_IMPORT_DIR%/lists/husky.cfg\n"
      "AREAFILE BBTAREA %VT_IMPORT_DIR%/lists/bbt/\n"
      "AREAFILE CRASHMAIL %VT_IMPORT_DIR%/lists/missing.prefs\n"
      "AREAFILE NOSUCHKIND x\n"
      "AREALISTSORT 6\n");
  unsetenv("VT_IMPORT_DIR");
  // The missing crashmail file gives FileNotFound, and the unknown kind word gives ConfigBadValue.
  // Both come after the four duplicate reports, in line order.
  EXPECT_EQ(reports.messages(),
            (std::vector<Text>{Text::AreaAlreadyDefined, Text::AreaAlreadyDefined,
                               Text::AreaAlreadyDefined, Text::AreaAlreadyDefined,
                               Text::FileNotFound, Text::ConfigBadValue}));
  EXPECT_EQ(tags(),
            (std::vector<std::string>{"FIDO.ONE", longTag, "FIDO.TWO", "FIDO.DESC", "BBT.ONE"}));
  // The first definition wins, so FIDO.ONE keeps the Squish path with the variable expanded, not
  // "/elsewhere/one".
  EXPECT_EQ(areaList().at(0).path, scratch / "msg/one");
  EXPECT_EQ(areaList().at(2).description, longDescription);
  EXPECT_EQ(areaList().at(3).description, "quoted, with spaces");
  // The duplicate report names the tag as the later file wrote it.
  EXPECT_EQ(reports.reports[0].text, "Area fido.one is already defined.");
}

}  // namespace
}  // namespace vt::testing
