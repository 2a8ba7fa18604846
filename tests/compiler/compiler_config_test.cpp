/*
 * Tests how the compiler chooses nodelist files and reads its configuration. selectNodelistFile
 * turns a wildcard pattern into the matching regular file whose numeric extension is nearest a
 * given day of the year. readCompilerConfig parses vtnc.cfg lines into a CompilerConfig: lists
 * with their format and default zone, the node path, and include and exclude patterns. Problems go
 * to a TextOutput as messages and are counted in errorCount. Each case writes its configuration
 * into a fresh scratch directory, so no case sees another case's files.
 */
#include "compiler/compiler_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/nodelist_selection.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

TEST(NodelistSelectionTest, PicksTheFileClosestToTodaysDayOfTheYear) {
  ScratchDirectory dir;
  // Names with a non-numeric extension, other base names and NODELIST.000 must not be chosen; day
  // 0 still gives NODELIST.339.
  for (const char* name : {"NODELIST.339", "NODELIST.346", "NODELIST.353", "NODELIST.Z46",
                           "NODELIST.000", "OTHER.345"})
    dir.write(name, "x");
  // This directory would be nearest for day 345 (1 away), yet day 345 gives NODELIST.346, so only
  // regular files count.
  std::filesystem::create_directory(dir / "NODELIST.344");
  struct Case {
    int yearDay;
    const char* expected;
  } cases[] = {{0, "NODELIST.339"},   {339, "NODELIST.339"}, {342, "NODELIST.339"},
               {343, "NODELIST.346"}, {345, "NODELIST.346"}, {350, "NODELIST.353"},
               {365, "NODELIST.353"}};
  for (const Case& c : cases) {
    EXPECT_EQ(selectNodelistFile(dir / "NODELIST.*", c.yearDay), dir / c.expected) << c.yearDay;
    // Backslashes separate the directory as well, and the pattern's case is
    // not the files'.
    EXPECT_EQ(selectNodelistFile(dir.path() + "\\nodelist.*", c.yearDay),
              dir.path() + "\\" + c.expected);
  }
  // '?' matches one character, and only 339 fits here, so it is returned even though day 100 is
  // far from it.
  EXPECT_EQ(selectNodelistFile(dir / "NODELIST.3?9", 100), dir / "NODELIST.339");
  EXPECT_EQ(selectNodelistFile(dir / "NONE.*", 100), "");
  // NODELIST.Z46 matches the pattern but has no numeric extension, so nothing is chosen and the
  // result is empty.
  EXPECT_EQ(selectNodelistFile(dir / "NODELIST.Z*", 46), "");
  // A name without wildcards comes back unchanged, whether or not the file exists.
  EXPECT_EQ(selectNodelistFile("plain/name.txt", 100), "plain/name.txt");

  // Equally near: the first in name order wins.
  ScratchDirectory tie;
  tie.write("A.010", "x");
  tie.write("B.020", "x");
  // Day 15 is 5 away from both 10 and 20.
  EXPECT_EQ(selectNodelistFile(tie / "*.0?0", 15), tie / "A.010");
}

// One configuration text, the console output and error count it should give, and the parsed fields
// it should set.
struct ConfigCase {
  const char* what;
  std::string text;
  std::string output;
  int errors;
  std::vector<NodelistSource> lists;  // configured, format and zone compared
  std::string nodePath;
  std::vector<std::string> include;
  std::vector<std::string> exclude;
};

TEST(CompilerConfigTest, LinesSetListsPathsAndPatterns) {
  std::string thirtyLists;
  // Thirty lists exactly fill the allowed number; the next NODELIST line is the one that
  // overflows.
  for (int i = 0; i < 30; ++i) thirtyLists += "NODELIST list" + std::to_string(i) + ".txt\n";
  std::vector<NodelistSource> thirty;
  for (int i = 0; i < 30; ++i)
    thirty.push_back({"list" + std::to_string(i) + ".txt", "", ListFormat::kNodelist, 0});
  // Keywords and format words ignore case. A number sets the default zone, and "nodepath out/" is
  // stored as "out". Lines starting with the listed characters are comments, ';' ends a line's
  // useful part, and CRLF and tabs are accepted. A bad format word or zone is counted, yet the
  // list is still kept. The 31st list stops reading, so FOO after it is never reported. ESC is
  // echoed as '?'. An over-long NODELIST line is reported by its keyword and not acted on, while
  // long comment tails after NODEPATH x leave x set.
  const ConfigCase cases[] = {
      {"every keyword in any case",
       "NODELIST plain.txt\nnodelist points.txt points24\nNodeList boss.txt BOSS 1\nNODELIST "
       "zoned.txt 3\n"
       "NODELIST p24.txt Points24 4\nnodepath out/\ninclude 2:240/*\nEXCLUDE 2:*\nExclude 1:*\n",
       "",
       0,
       {{"plain.txt", "", ListFormat::kNodelist, 0},
        {"points.txt", "", ListFormat::kPoints24, 2},
        {"boss.txt", "", ListFormat::kBoss, 1},
        {"zoned.txt", "", ListFormat::kNodelist, 3},
        {"p24.txt", "", ListFormat::kPoints24, 4}},
       "out",
       {"2:240/*"},
       {"2:*", "1:*"}},
      {"comments, semicolons, blanks and tabs",
       "# c\n% c\n* c\n+ c\n- c\n/ c\n: c\n; c\n< c\n> c\n| c\n\n   \n\tNODELIST\ta.txt ; comment "
       "9\r\nINCLUDE x;y\n",
       "",
       0,
       {{"a.txt", "", ListFormat::kNodelist, 0}},
       "",
       {"x"},
       {}},
      {"keywords without their argument are ignored",
       "NODELIST\nNODEPATH\nINCLUDE\nEXCLUDE ;\n",
       "",
       0,
       {},
       "",
       {},
       {}},
      {"unknown keywords and bad arguments are counted",
       "FOO bar\nNODELIST a.txt Fancy\nNODELIST b.txt 99999\nNODELIST c.txt Boss x\nNODELIST d.txt "
       "2 y\n",
       "Unknown keyword 'FOO', line 1.\nSyntax error 'Fancy', line 2.\nSyntax error '99999', line "
       "3.\n"
       "Syntax error 'x', line 4.\nSyntax error 'y', line 5.\n",
       5,
       {{"a.txt", "", ListFormat::kNodelist, 0},
        {"b.txt", "", ListFormat::kNodelist, 0},
        {"c.txt", "", ListFormat::kBoss, 0},
        {"d.txt", "", ListFormat::kNodelist, 2}},
       "",
       {},
       {}},
      {"a 31st nodelist ends the reading",
       thirtyLists + "NODELIST extra.txt\nFOO\n",
       "Too many nodelists.\n",
       1,
       thirty,
       "",
       {},
       {}},
      {"control characters are not echoed",
       "K\x1B[2J x\n",
       "Unknown keyword 'K?[2J', line 1.\n",
       1,
       {},
       "",
       {},
       {}},
      {"an over-long line is reported, not acted on",
       "NODELIST " + std::string(300, 'n') + "\n; " + std::string(300, 'c') + "\nNODEPATH x ;" +
           std::string(300, 'c') + "\n",
       "Syntax error 'NODELIST', line 1.\n",
       1,
       {},
       "x",
       {},
       {}},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    CompilerConfig config;
    TextOutput output;
    // A readable file returns true even when lines have errors; the last argument is the day of
    // the year used for wildcard selection.
    ASSERT_TRUE(readCompilerConfig(dir.write("vtnc.cfg", c.text), config, output, 100));
    EXPECT_EQ(output.text(), c.output);
    EXPECT_EQ(config.errorCount, c.errors);
    // The size is asserted first, so the loop below never indexes past the parsed lists.
    ASSERT_EQ(config.nodelists.size(), c.lists.size());
    for (size_t i = 0; i < c.lists.size(); ++i) {
      const NodelistSource& got = config.nodelists[i];
      // Only the configured text is compared here; resolving it to fileName is tested in the next
      // test.
      EXPECT_EQ(got.configured, c.lists[i].configured);
      EXPECT_EQ(got.listFormat, c.lists[i].listFormat) << i;
      EXPECT_EQ(got.defaultZone, c.lists[i].defaultZone) << i;
    }
    EXPECT_EQ(config.nodePath, c.nodePath);
    // The patterns are copied into vectors, so order and duplicates take part in the comparison.
    EXPECT_EQ(
        std::vector<std::string>(config.includePatterns.begin(), config.includePatterns.end()),
        c.include);
    EXPECT_EQ(
        std::vector<std::string>(config.excludePatterns.begin(), config.excludePatterns.end()),
        c.exclude);
  }
}

TEST(CompilerConfigTest, FileNamesAreChosenAndStoredAbsolute) {
  ScratchDirectory dir;
  dir.write("nl/NODELIST.339", "x");
  dir.write("nl/NODELIST.346", "x");
  dir.write("nl/points.txt", "x");
  // Backslashes, an upper-case NL folder, upper-case file names and ".." must all resolve to the
  // real lower-case files; for day 345 the wildcard picks NODELIST.346 (1 away) over NODELIST.339
  // (6 away).
  std::string text = "NODELIST " + dir.path() +
                     "\\NL\\NODELIST.* 2\n"
                     "NODELIST " +
                     dir.path() +
                     "/nl/../nl/POINTS.TXT Points24\n"
                     "NODELIST " +
                     dir.path() + "/nl/MISSING.*\n";
  CompilerConfig config;
  TextOutput output;
  ASSERT_TRUE(readCompilerConfig(dir.write("vtnc.cfg", text), config, output, 345));
  EXPECT_EQ(config.errorCount, 0) << output.text();
  ASSERT_EQ(config.nodelists.size(), 3u);
  EXPECT_EQ(config.nodelists[0].fileName, dir / "nl/NODELIST.346");
  EXPECT_EQ(config.nodelists[0].defaultZone, 2);
  EXPECT_EQ(config.nodelists[1].fileName, dir / "nl/points.txt");
  // A wildcard with no match leaves fileName empty without counting an error.
  EXPECT_EQ(config.nodelists[2].fileName, "");

  // A relative name is taken from the current directory.
  std::string here = std::filesystem::current_path().string();
  // The working directory is restored before any ASSERT can end the test, so later tests do not
  // run in the scratch directory.
  std::filesystem::current_path(dir.path());
  CompilerConfig relative;
  readCompilerConfig("vtnc.cfg", relative, output, 345);
  std::filesystem::current_path(here);
  ASSERT_EQ(relative.nodelists.size(), 3u);
  EXPECT_EQ(relative.nodelists[0].fileName, dir / "nl/NODELIST.346");
}

TEST(CompilerConfigTest, AMissingConfigurationIsAnError) {
  CompilerConfig config;
  TextOutput output;
  // A missing file returns false, prints the open error with the path as given, and counts as one
  // error.
  EXPECT_FALSE(readCompilerConfig("/nonexistent/vtnc.cfg", config, output, 0));
  EXPECT_EQ(output.text(), "Error opening configuration /nonexistent/vtnc.cfg.\n");
  EXPECT_EQ(config.errorCount, 1);
}

}  // namespace
}  // namespace vt
