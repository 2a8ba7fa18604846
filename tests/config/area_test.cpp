/*
 * Checks area configuration through the ConfigTest fixture. AREADEF, AREACHANGE and AREASEP lines
 * are read into the area list, with their reports captured in order, and attribute masks come from
 * the ATTRIBS* defaults. HUDSONPATH is filled in once loading ends, and every AREALISTSORT mode is
 * covered together with AREAGROUPORDER. The area file written from the list is checked byte for
 * byte and by reading it back as configuration.
 */
#include <gtest/gtest.h>

#include "base/text_helpers.h"
#include "config/area_list.h"
#include "fido/address.h"
#include "tests/config/config_fixture.h"

namespace vt {
namespace {

using testing::CapturedReports;
using testing::ConfigTest;

using AreaTest = ConfigTest;

// Address and user name loaded ahead of the area lines by tests that use load().
constexpr const char* kIdentity = "ADDRESS 2:5020/1\nUSERNAME Sysop, 2:5020/1\n";

TEST_F(AreaTest, DefinitionsChangesAndSeparators) {
  CapturedReports captured;
  ConfigReader reader;
  read(reader,
       "AREADEF EARLY \"Before any address\" A ECHO JAM jam/early .\n"
       "ADDRESS 2:5020/1.3\n"
       "HUDSONPATH hudson\\\n"
       "AREAEXCL *.PRIVATE\n"
       "AREADEF FIDO.TEST \"\" A ECHO JAM jam/test\\ . \"pvt\" \"Origin text\"\n"
       "AREADEF fido.test \"Duplicate\" A ECHO JAM jam/dup .\n"
       "AREADEF MY.PRIVATE \"Excluded\" A ECHO JAM jam/priv .\n"
       "AREADEF HUD.ONE \"Hudson board\" #3 LOCAL HUDSON 7 2:5020/2\n"
       "AREADEF MAIL.IN \"Mail\" E EMAIL FTS1 mail/ 2:5020/3 \"pvt k/s\"\n"
       "AREADEF BAD.KIND \"x\" A CHAT JAM jam/x .\n"
       "AREADEF BAD.BASE \"x\" A ECHO GOLDBASE jam/x .\n"
       "AREADEF SHORT \"x\" A ECHO JAM\n"
       "AREASEP #3 \"Numbered \\\"group\\\"\"\n"
       "AREASEP\n"
       "AREACHANGE fido.test \"Changed\" B 2:5020/9 crash origins.txt\n"
       "AREACHANGE NO.SUCH \"x\"\n"
       "AREACHANGE FIDO.TEST\n");
  // Reports come in line order, the duplicate tag is found regardless of case, and none of the
  // rejected lines adds a record.
  EXPECT_EQ(captured.messages(),
            (std::vector<Text>{Text::AreaAlreadyDefined, Text::ConfigBadValue, Text::ConfigBadValue,
                               Text::ConfigWrongValueCount, Text::ConfigBadValue,
                               Text::AreaNotDefined, Text::ConfigWrongValueCount}));
  EXPECT_EQ(captured.reports[0].text, "Area fido.test is already defined.");
  EXPECT_EQ(captured.reports[1].text.find("\"CHAT\"") != std::string::npos, true);
  EXPECT_EQ(captured.reports[5].text, "Area NO.SUCH is not defined.");

  AreaList& list = areaList();
  // Five records: EARLY, FIDO.TEST, HUD.ONE, MAIL.IN and the numbered separator; MY.PRIVATE falls
  // to AREAEXCL and the bare AREASEP adds nothing.
  ASSERT_EQ(list.count(), 5);
  EXPECT_EQ(list.separatorCount, 1);
  const AreaRecord& early = list.at(0);
  EXPECT_EQ(early.address.zone, 0);  // "." before any address stays zero

  const AreaRecord& test = list.at(1);
  EXPECT_EQ(test.description, "Changed");
  EXPECT_EQ(test.group, 'B');
  // Trailing backslash dropped from the path, as it is from HUDSONPATH below.
  EXPECT_EQ(test.path, "jam/test");
  EXPECT_EQ(formatAddress4D(test.address), "2:5020/9");
  EXPECT_EQ(test.attributes, 0x4u);  // the change line's mask
  EXPECT_EQ(test.origin, "origins.txt");
  EXPECT_EQ(test.originKind, kTextEntryFile);
  EXPECT_NE(test.markedSet, nullptr);

  const AreaRecord& hudson = list.at(2);
  EXPECT_EQ(hudson.baseType(), kBaseHudson);
  EXPECT_EQ(hudson.board, 7);
  EXPECT_EQ(hudson.path, "hudson");
  EXPECT_TRUE(hudson.groupIsNumber());
  // A numbered group #3 codes as 3 + 255 = 258.
  EXPECT_EQ(hudson.groupCode(), 3 + 255);
  EXPECT_EQ(hudson.attributes, 0x2u);  // local default, not the token

  const AreaRecord& mail = list.at(3);
  EXPECT_EQ(mail.kind(), kKindEmail);
  EXPECT_EQ(mail.attributes, 0x11u);  // e-mail keeps its own attributes
  EXPECT_EQ(mail.description, "Mail");

  // The separator takes the number and the unescaped text of its AREASEP line.
  const AreaRecord& separator = list.at(4);
  EXPECT_TRUE(separator.isSeparator());
  EXPECT_EQ(separator.description, "Numbered \"group\"");
  EXPECT_EQ(separator.groupCode(), 3 + 255);
}

TEST_F(AreaTest, EchomailAttributesComeFromTheDefaultNotTheToken) {
  ConfigReader reader;
  read(reader,
       "ATTRIBSECHO loc k/s\n"
       "AREADEF ECHO.ONE \"One\" A ECHO JAM jam/one . \"pvt crash\"\n");
  // The "pvt crash" token is ignored; the mask comes from ATTRIBSECHO.
  EXPECT_EQ(areaList().at(0).attributes, 0x12u);
}

TEST_F(AreaTest, HudsonPathFilledAtTheEnd) {
  load(std::string(kIdentity) +
       "AREADEF HUD.EARLY \"Early\" A LOCAL HUDSON 1 .\n"
       "HUDSONPATH /var/hudson\n");
  // The HUDSONPATH line follows the AREADEF yet still fills its path, so the path is resolved once
  // loading ends; the JAM log directory takes the same value.
  EXPECT_EQ(areaList().at(0).path, "/var/hudson");
  EXPECT_EQ(settings().jamLogDirectory, "/var/hudson");
}

// One area list for every sort mode: groups A, C, #2, #10 and separators.
constexpr const char* kSortFixture =
    "AREASEP C Group C\n"
    "AREADEF C.TWO \"b second\" C ECHO JAM jam/c2 .\n"
    "AREADEF C.ONE \"z first\" C ECHO JAM jam/c1 .\n"
    "AREASEP A Group A\n"
    "AREADEF A.ONE \"m only\" A ECHO JAM jam/a1 .\n"
    "AREADEF N.TEN \"k ten\" #10 ECHO JAM jam/n10 .\n"
    "AREADEF N.TWO \"k two\" #2 ECHO JAM jam/n2 .\n"
    "AREADEF SAME \"k two\" #2 ECHO JAM jam/same .\n";

TEST_F(AreaTest, SortModes) {
  struct Case {
    const char* settings;
    std::vector<std::string> order;
    bool separatorsDropped;
  };
  // Mode 1 puts numbered groups first in numeric order (#2 before #10) and sorts tags within a
  // group. Mode 2 sorts by description instead, mode 3 by tag alone and mode 4 by description
  // alone. Mode 5 keeps file order without separators and mode 6 keeps it with them.
  // AREAGROUPORDER puts its listed groups first and leaves the rest in mode 1's order.
  const Case cases[] = {
      {"AREALISTSORT 1\n",
       {"N.TWO", "SAME", "N.TEN", "-Group A", "A.ONE", "-Group C", "C.ONE", "C.TWO"},
       false},
      {"AREALISTSORT 2\n",
       {"N.TWO", "SAME", "N.TEN", "-Group A", "A.ONE", "-Group C", "C.TWO", "C.ONE"},
       false},
      {"AREALISTSORT 3\n", {"A.ONE", "C.ONE", "C.TWO", "N.TEN", "N.TWO", "SAME"}, true},
      {"AREALISTSORT 4\n", {"C.TWO", "N.TEN", "N.TWO", "SAME", "A.ONE", "C.ONE"}, true},
      {"AREALISTSORT 5\n", {"C.TWO", "C.ONE", "A.ONE", "N.TEN", "N.TWO", "SAME"}, true},
      {"AREALISTSORT 6\n",
       {"-Group C", "C.TWO", "C.ONE", "-Group A", "A.ONE", "N.TEN", "N.TWO", "SAME"},
       false},
      {"AREALISTSORT 1\nAREAGROUPORDER CA\n",
       {"-Group C", "C.ONE", "C.TWO", "-Group A", "A.ONE", "N.TWO", "SAME", "N.TEN"},
       false},
      {"AREALISTSORT 1\nAREAGROUPORDER #10C\n",
       {"N.TEN", "-Group C", "C.ONE", "C.TWO", "N.TWO", "SAME", "-Group A", "A.ONE"},
       false},
  };
  for (const Case& c : cases) {
    CapturedReports captured;
    load(std::string(kIdentity) + c.settings + kSortFixture);
    EXPECT_EQ(tags(), c.order) << c.settings;
    // The separator-dropping report must be the last one captured, and it appears only for the
    // modes that drop them.
    bool reported = !captured.reports.empty() &&
                    captured.reports.back().message == Text::SortModeRemovesSeparators;
    EXPECT_EQ(reported, c.separatorsDropped) << c.settings;
    // Areas are renumbered 1, 2, ... in their sorted order; separators keep 0.
    int expectedNumber = 0;
    for (const auto& area : areaList().records) {
      EXPECT_EQ(area->number, area->isSeparator() ? 0 : ++expectedNumber);
    }
    // Look-ups by tag find the areas where the sort put them.
    for (int i = 0; i < areaList().count(); ++i) {
      const AreaRecord& area = areaList().at(i);
      if (!area.isSeparator()) {
        // The tag index is rebuilt after sorting, and a lower-case tag still finds the area.
        EXPECT_EQ(findAreaByTag(asciiLower(area.tag)), i) << area.tag;
      }
    }
  }
}

constexpr const char* kAreaFileFixture =
    "ADDRESS 2:5020/1.3\n"
    "USERNAME Sysop, 2:5020/1.3\n"
    "HUDSONPATH /fido/hudson\n"
    "AREASEP N \"Netmail \\\"areas\\\"\"\n"
    "AREADEF NETMAIL \"Netmail\" N NET OPUS /fido/netmail 2:5020/1 \"pvt\"\n"
    "AREADEF \"MY AREA\" \"Say \\\"hi\\\"\" #12 ECHO SQUISH /fido/squish/myarea . \"\" "
    "\"He said \\\"hi\\\"\"\n"
    "AREADEF HUD.LOCAL \"Hudson local\" L LOCAL HUDSON 42 .\n"
    "AREADEF INET.MAIL \"Mail\" M EMAIL JAM /fido/jam/mail . \"pvt k/s\"\n"
    "AREADEF NEWS.X \"News\" M NEWS JAM /fido/jam/news .\n"
    "AREALISTSORT 6\n";

// The tag with a space is written as MY_AREA, and a "." address becomes the main address
// 2:5020/1.3. The Hudson board number sits in the path column, and kinds and bases appear as
// fixed-width short names.
constexpr const char* kAreaFileExpected =
    "; Areafile created by Veltrim 1.51.1\n"
    "\n"
    "AREASEP N           \"Netmail \\\"areas\\\"\"\n"
    "AREADEF NETMAIL     \"Netmail\"          N Netma Opus    /fido/netmail       2:5020/1 (PVT "
    "LOC) \"\"\n"
    "AREADEF MY_AREA     \"Say \\\"hi\\\"\"     #12 Echom Squish  /fido/squish/myarea 2:5020/1.3 "
    "(LOC) \"He said \\\"hi\\\"\"\n"
    "AREADEF HUD.LOCAL   \"Hudson local\"     L Local Hudson  42                  2:5020/1.3 (LOC) "
    "\"\"\n"
    "AREADEF INET.MAIL   \"Mail\"             M EMail JAM     /fido/jam/mail      2:5020/1.3 (PVT "
    "K/S) \"\"\n"
    "AREADEF NEWS.X      \"News\"             M News  JAM     /fido/jam/news      2:5020/1.3 () "
    "\"\"\n";

TEST_F(AreaTest, AreaFileIsWrittenExactly) {
  ASSERT_TRUE(load(kAreaFileFixture));
  ASSERT_TRUE(writeAreaFile());
  std::string written = testing::ScratchDirectory::read(scratch / "areafile.inc");
  EXPECT_EQ(written, kAreaFileExpected);
}

// Reading back needs the same ATTRIBS* defaults, since echo and local areas take their masks from
// those rather than from the written tokens.
TEST_F(AreaTest, AreaFileReadsBackToTheSameFile) {
  ASSERT_TRUE(load(kAreaFileFixture));
  std::string first = areaFileText();
  // Read the written file as configuration and write it again.
  ASSERT_TRUE(load(std::string("ADDRESS 2:5020/1.3\nUSERNAME Sysop, 2:5020/1.3\n"
                               "HUDSONPATH /fido/hudson\nAREALISTSORT 6\n"
                               "ATTRIBSNET pvt loc\nATTRIBSECHO loc\nATTRIBSLOCAL loc\n") +
                   first));
  EXPECT_EQ(areaFileText(), first);
}

TEST_F(AreaTest, AreaFileThatCannotBeWrittenIsReported) {
  // APPHOMEDIR points at a directory that does not exist, so the file cannot be created there.
  load(std::string(kIdentity) + "APPHOMEDIR " + (scratch / "no/such/dir") + "\n" +
       "AREADEF A \"a\" A ECHO JAM jam/a .\n");
  CapturedReports captured;
  EXPECT_FALSE(writeAreaFile());
  ASSERT_EQ(captured.messages(), std::vector<Text>{Text::CannotCreateFile});
  EXPECT_EQ(captured.reports[0].text,
            "Cannot create file " + (scratch / "no/such/dir") + "/areafile.inc.");
}

}  // namespace
}  // namespace vt
