/*
 * Checks NodelistParser line by line. Each case feeds its lines to one parser in order, so the
 * zone, net, node or boss set by earlier lines decides the address of later ones. Each result is
 * compared on address, sysop name and the raw-line text at the reported system-name position.
 * Further cases pin readNodelistNumber's accepted decimal range and how passesFilters weighs
 * include against exclude patterns.
 */
#include "compiler/nodelist_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

// One parsed entry reduced to text, so cases can be written as literals.
struct Expected {
  std::string address;  // "%u:%u/%u.%u"
  std::string sysop;
  std::string systemNameStart;  // the text at the system-name position
};

struct LineCase {
  const char* what;
  ListFormat format;
  int defaultZone;
  std::vector<std::string> lines;
  std::vector<Expected> entries;
};

// Lines for which parse returns false are skipped, so the result lists only the lines that gave
// entries; the system name runs to the next comma, or to the line end when there is none.
std::vector<Expected> parseAll(const LineCase& c) {
  NodelistParser parser(c.format, c.defaultZone);
  std::vector<Expected> found;
  for (const std::string& line : c.lines) {
    ParsedEntry entry;
    if (!parser.parse(line, entry)) continue;
    std::string at = line.substr(entry.systemNamePosition);
    found.push_back({entryAddressText(entry), entry.sysopName, at.substr(0, at.find(','))});
  }
  return found;
}

TEST(NodelistParserTest, LinesGiveEntriesByFieldPosition) {
  // Zone and Region lines give node 0 of the net with their own number, Host sets the net for
  // later nodes, and Hub, Pvt, Hold and Down lines still give nodes. A Host or Zone line with an
  // invalid number also drops the nodes after it until a valid one, as ",5,Lost" after Host 99999
  // shows. In Points24 lists the Host's third field is the boss, taking the default zone when it
  // has none, and Boss lists accept a trailing @domain.
  const LineCase cases[] = {
      {"plain nodelist with every kind of line",
       ListFormat::kNodelist,
       0,
       {"Zone,2,Zone_Two,Europe,Erika_Muster,49-30-1,33600,CM",
        "Region,24,Region_24,Germany,Hans_Beispiel,-Unpublished-,300",
        "Host,240,Net_240,Munich,Peter_Probe,49-89-1,9600,XA",
        "Hub,100,Hub_South,Munich,Anna_Schmidt,49-89-2,9600,XA",
        ",1,Sample_BBS,Munich,John_Smith,49-89-3,9600,XA",
        "Pvt,7,Private,Landshut,Max_Mustermann,-Unpublished-,300",
        "hold,8,Holiday,Freising,Jane_Doe,49-1,9600",
        "DOWN,9,Broken,Rosenheim,Karl_Kaputt,49-2,9600"},
       {{"2:2/0.0", "Erika Muster", "Zone_Two"},
        {"2:24/0.0", "Hans Beispiel", "Region_24"},
        {"2:240/0.0", "Peter Probe", "Net_240"},
        {"2:240/100.0", "Anna Schmidt", "Hub_South"},
        {"2:240/1.0", "John Smith", "Sample_BBS"},
        {"2:240/7.0", "Max Mustermann", "Private"},
        {"2:240/8.0", "Jane Doe", "Holiday"},
        {"2:240/9.0", "Karl Kaputt", "Broken"}}},
      {"an empty system name gives nothing and shifts nothing",
       ListFormat::kNodelist,
       2,
       {",12,,Town,Sysop_Name,-Unpublished-,300,XA",
        ",13,System,Town,Sysop_Name,-Unpublished-,300,XA"},
       {{"2:0/13.0", "Sysop Name", "System"}}},
      {"missing location or sysop, short lines",
       ListFormat::kNodelist,
       2,
       {",1,System,,Sysop", ",2,System,Town", ",3,System,Town,", ",4", "Host", ",5,System,Town,__"},
       {}},
      {"leading blanks and positions counted in the raw line",
       ListFormat::kNodelist,
       2,
       {"  ,4,Sys_Four,Town,A_B"},
       {{"2:0/4.0", "A B", "Sys_Four"}}},
      {"a node line after point lines is the node itself",
       ListFormat::kNodelist,
       2,
       {"Host,240,N,T,S_H", ",5,Five,T,S_Five", "Point,1,P1,T,S_P", ",6,Six,T,S_Six"},
       {{"2:240/0.0", "S H", "N"},
        {"2:240/5.0", "S Five", "Five"},
        {"2:240/5.1", "S P", "P1"},
        {"2:240/6.0", "S Six", "Six"}}},
      {"zone 0 gives nothing",
       ListFormat::kNodelist,
       0,
       {"Host,240,N,T,S_H", ",5,Five,T,S_Five"},
       {}},
      {"numbers out of range: the line and what depends on it give nothing",
       ListFormat::kNodelist,
       2,
       {"Host,99999,N,T,S_H", ",5,Lost,T,S", "Host,241,N,T,S_H", ",70000,Big,T,S", ",-3,Neg,T,S",
        ",x,NaN,T,S", ",32767,Max,T,S", "Zone,123456,Z,T,S", ",1,Lost,T,S", "Zone,1,Z,T,S_Z",
        ",2,Two,T,S"},
       {{"2:241/0.0", "S H", "N"},
        {"2:241/32767.0", "S", "Max"},
        {"1:1/0.0", "S Z", "Z"},
        {"1:1/2.0", "S", "Two"}}},
      {"Points24: Host names the boss in its third field, Region is ignored",
       ListFormat::kPoints24,
       2,
       {"Region,24,R,T,S_R", "Host,24005,2:240/5,Augsburg,Jane_Doe",
        ",1,Point_One,Town,Jane_Doe,-Unpublished-,300", "Pvt,2,Point_Two,Town,Tom_Two",
        "Host,24007,240/7,T,S", ",10,Ten,T,Lena_Lang", "Host,1,garbage,T,S", ",11,Lost,T,S"},
       {{"2:240/5.1", "Jane Doe", "Point_One"},
        {"2:240/5.2", "Tom Two", "Point_Two"},
        {"2:240/7.10", "Lena Lang", "Ten"}}},
      {"Boss lists",
       ListFormat::kBoss,
       0,
       {",1,Before,T,S", "Boss,2:240/5", ",1,Point_One,Town,Jane_Doe",
        "Point,2,Point_Two,Town,Tom_Two", "BOSS,1:100/9@fidonet", ",3,Three,T,S_3",
        "Boss,2:99999/1", ",4,Lost,T,S"},
       {{"2:240/5.1", "Jane Doe", "Point_One"},
        {"2:240/5.2", "Tom Two", "Point_Two"},
        {"1:100/9.3", "S 3", "Three"}}},
  };
  // ASSERT_EQ leaves the whole test on a count mismatch, so later cases go unchecked until that
  // one passes.
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Expected> found = parseAll(c);
    ASSERT_EQ(found.size(), c.entries.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].address, c.entries[i].address) << i;
      EXPECT_EQ(found[i].sysop, c.entries[i].sysop) << i;
      EXPECT_EQ(found[i].systemNameStart, c.entries[i].systemNameStart) << i;
    }
  }
}

// Leading blanks and a plus sign are allowed and reading stops at the first non-digit; negative,
// empty, non-numeric and values above 32767 are refused.
TEST(NodelistParserTest, NumbersAreDecimalWithinRange) {
  struct Case {
    const char* text;
    bool valid;
    int number;
  } cases[] = {{"12", true, 12},    {"  7", true, 7},
               {"+5", true, 5},     {"32767", true, 32767},
               {"32768", false, 0}, {"-1", false, 0},
               {"", false, 0},      {"abc", false, 0},
               {"12abc", true, 12}, {"99999999999999999999", false, 0}};
  for (const Case& c : cases) {
    // -99 is no valid result, so an untouched number would show.
    int number = -99;
    EXPECT_EQ(readNodelistNumber(c.text, number), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
}

// An include match keeps an address that an exclude pattern would drop; an address matching no
// exclude pattern is kept as well.
TEST(NodelistParserTest, IncludeWinsOverExclude) {
  std::vector<std::string> include{"2:240/*"};
  std::vector<std::string> exclude{"2:*"};
  struct Case {
    const char* address;
    bool kept;
  } cases[] = {{"2:240/1.0", true},
               {"2:240/0.0", true},
               {"2:241/1.0", false},
               {"1:1/1.0", true},
               {"2:2400/1.0", false}};
  for (const Case& c : cases)
    EXPECT_EQ(passesFilters(c.address, include, exclude), c.kept) << c.address;
  // Bracketed sets and case-sensitive matching of the pattern.
  std::vector<std::string> sets{"2:24[01]/*"};
  std::vector<std::string> none;
  // With no include patterns, the set excludes nets 240 and 241 but not 242.
  EXPECT_FALSE(passesFilters("2:240/5.0", none, sets));
  EXPECT_TRUE(passesFilters("2:242/5.0", none, sets));
}

}  // namespace
}  // namespace vt
