/*
 * Tests CompiledNodelist against files that runNodelistCompiler (vtnc) builds from a small
 * nodelist and point list in a scratch directory. The fixture compiles first and then opens the
 * result. The tests check several things: locating by name or by address, which falls back to a
 * neighbouring entry when there is no exact match; walking with first, next, previous and last;
 * details read back from the nodelist line; the fallback when the source list is gone; failed
 * opens of missing or broken compiled files; and look-ups that run while vtnc recompiles the same
 * directory.
 */
#include "nodelist/compiled_nodelist.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// A net of four nodes and a point list with two points of 2:240/5, compiled
// by vtnc into the directory.
class CompiledNodelistTest : public ::testing::Test {
 protected:
  // The order matters: both source lists must exist before the config names them, and the compile
  // must succeed before open. A fatal ASSERT here skips the test body, so no test runs against a
  // half-built directory.
  void SetUp() override {
    dir_.write("NODELIST.123",
               "; a small nodelist\r\n"
               "Zone,2,Zone_Two,Europe,Zed_Coordinator,49-1,9600,CM\r\n"
               "Host,240,Net_240,Berlin,Net_Coordinator,49-2,9600,CM\r\n"
               ",5,Smith_System,Berlin,John_Smith,49-30-1,33600,CM,XA,IBN\r\n"
               ",6,Other_Box,Hamburg,anna_smirnova,49-40-1,9600,\r\n"
               ",8,Last_One,Bonn,Zack_Zulu,49-228-1,9600,MO\r\n");
    // The "Boss,2:240/5" line sets the node the following point lines belong to, so ",3" and ",9"
    // become 2:240/5.3 and 2:240/5.9 in the expectations below.
    dir_.write("POINTS.123",
               "Boss,2:240/5\r\n"
               ",3,Point_Three,Berlin,Paul_Three,-Unpublished-,9600,\r\n"
               ",9,Point_Nine,Berlin,Paula_Nine,-Unpublished-,9600,\r\n");
    // write returns the file's path, which becomes the compiler's only argument. The trailing
    // "Boss" marks the second list as a point list.
    const std::string config =
        dir_.write("vtnc.cfg", "NODEPATH " + dir_.path() + "\nNODELIST " + (dir_ / "NODELIST.123") +
                                   "\nNODELIST " + (dir_ / "POINTS.123") + " Boss\n");
    const char* argv[] = {"vtnc", config.c_str()};
    TextOutput output;
    ASSERT_EQ(runNodelistCompiler(2, argv, output, 123), 0) << output.text();
    std::string problem;
    ASSERT_TRUE(list_.open(dir_.path(), problem)) << problem;
  }

  // Formats the current entry as "address sysop", the form every expectation compares. Names come
  // back with spaces for underscores and turned back from "Smith, John".
  std::string at() {
    NodelistEntry e = list_.entry();
    return formatAddress4D(e.address) + " " + e.sysopName;
  }

  ScratchDirectory dir_;
  CompiledNodelist list_;
};

TEST_F(CompiledNodelistTest, SearchesByNameAndByAddress) {
  struct Case {
    const char* search;
    const char* found;
  };
  // Name searches are case-insensitive prefixes of the turned names. An address between points
  // falls to the highest point not above it, while a missing node goes to the next greater one.
  const Case cases[] = {
      {"smi", "2:240/6 anna smirnova"},        // "smirnova, anna" comes before "Smith, John"
      {"SMIT", "2:240/5 John Smith"},          // any case
      {"John Smith", "2:240/5 John Smith"},    // turned round to "Smith, John"
      {"Sn", "2:240/5.3 Paul Three"},          // between names: the next greater ("Three, Paul")
      {"zzz", "2:240/8 Zack Zulu"},            // past every name: the last
      {"2:240/5", "2:240/5 John Smith"},       // the node itself
      {"2:240/5.7", "2:240/5.3 Paul Three"},   // the highest point not above
      {"2:240/5.9", "2:240/5.9 Paula Nine"},   // an exact point
      {"2:240/5.12", "2:240/5.9 Paula Nine"},  // above every point
      {"2:240/7", "2:240/8 Zack Zulu"},        // a node not listed: the next greater
      {"2:240/99", "2:240/8 Zack Zulu"},       // past every address: the last
      {"1:1/1", "2:2/0 Zed Coordinator"},      // before every address: the first
  };
  // One list_ serves every case, so each locate must position itself regardless of where the
  // previous case left it.
  for (const Case& c : cases) {
    ASSERT_TRUE(list_.locate(c.search)) << c.search;
    EXPECT_EQ(at(), c.found) << c.search;
  }
}

TEST_F(CompiledNodelistTest, EntriesCarryTheirNodelistLineAndPageBothWays) {
  ASSERT_TRUE(list_.locate("2:240/5"));
  NodelistEntry e = list_.entry();
  EXPECT_TRUE(e.hasDetails);
  EXPECT_EQ(e.systemName, "Smith System");
  EXPECT_EQ(e.location, "Berlin");
  EXPECT_EQ(e.phone, "49-30-1");
  // The speed field keeps its trailing comma, and the flags field holds everything after it.
  EXPECT_EQ(e.baudText, "33600,");
  EXPECT_EQ(e.flagsText, "CM,XA,IBN");

  std::vector<std::string> walked;
  ASSERT_TRUE(list_.first());
  // The do-while records the first entry before any step, and stops when next reports there is
  // nothing after the current entry.
  do walked.push_back(at());
  while (list_.next());
  EXPECT_EQ(walked, (std::vector<std::string>{"2:2/0 Zed Coordinator", "2:240/0 Net Coordinator",
                                              "2:240/5 John Smith", "2:240/5.3 Paul Three",
                                              "2:240/5.9 Paula Nine", "2:240/6 anna smirnova",
                                              "2:240/8 Zack Zulu"}));
  EXPECT_EQ(at(), "2:240/8 Zack Zulu");  // a failed step stays where it was
  ASSERT_TRUE(list_.previous());         // and the step back leaves it
  EXPECT_EQ(at(), "2:240/6 anna smirnova");
  // Going back one from last lands where going back one after the failed next did.
  ASSERT_TRUE(list_.last());
  ASSERT_TRUE(list_.previous());
  EXPECT_EQ(at(), "2:240/6 anna smirnova");
  ASSERT_TRUE(list_.first());
  // previous at the first entry fails and keeps the position, as the following checks show.
  EXPECT_FALSE(list_.previous());
  EXPECT_EQ(at(), "2:2/0 Zed Coordinator");
  ASSERT_TRUE(list_.next());
  EXPECT_EQ(at(), "2:240/0 Net Coordinator");
}

TEST_F(CompiledNodelistTest, AVanishedNodelistGivesEntriesWithoutDetails) {
  // Only the source nodelist goes. The three compiled files stay, so open still succeeds and
  // entries lose only their line details.
  std::filesystem::remove(dir_ / "NODELIST.123");
  CompiledNodelist reopened;
  std::string problem;
  ASSERT_TRUE(reopened.open(dir_.path(), problem)) << problem;
  // "Zack" has no space, so it is not turned. It sorts after "Three, Paul" and before "Zulu,
  // Zack", so the next greater name is found.
  ASSERT_TRUE(reopened.locate("Zack"));
  NodelistEntry e = reopened.entry();
  EXPECT_FALSE(e.hasDetails);
  EXPECT_EQ(formatAddress4D(e.address), "2:240/8");
  EXPECT_EQ(e.sysopName, "Zack Zulu") << "the index's name, turned back";
  EXPECT_EQ(e.systemName, "n/a");
  EXPECT_EQ(e.phone, "n/a");
  EXPECT_EQ(e.flagsText, "");
}

TEST_F(CompiledNodelistTest, MissingOrBrokenFilesMakeTheLookUpUnavailable) {
  struct Case {
    const char* what;
    const char* file;
    std::string contents;  // empty: the file is removed
  };
  // Each case starts from copies of the three compiled files and then breaks exactly one of them.
  const Case cases[] = {
      {"no names file", "nodelist.vtn", ""},
      {"no user index", "userlist.vti", ""},
      {"no address index", "nodelist.vti", ""},
      {"a wrong revision", "userlist.vti", std::string("Btree+\x1a\0\x02\x00\0", 11)},
      {"a cut index", "nodelist.vti", "Btr"},
  };
  for (const Case& c : cases) {
    ScratchDirectory copy;
    for (const char* name : {"nodelist.vtn", "userlist.vti", "nodelist.vti"}) {
      copy.write(name, ScratchDirectory::read(dir_ / name));
    }
    // An empty contents field means removal, so an empty file is never written by these cases.
    if (c.contents.empty()) {
      std::filesystem::remove(copy / c.file);
    } else {
      copy.write(c.file, c.contents);
    }
    CompiledNodelist broken;
    std::string problem;
    EXPECT_FALSE(broken.open(copy.path(), problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
    // A list whose open failed must also refuse look-ups.
    EXPECT_FALSE(broken.locate("smith")) << c.what;
  }
}

// vtnc compiles two different nodelists into one directory, again and
// again, while look-ups open the files and read an entry: every open works
// and every entry's details come from the nodelist its index was compiled
// from (a mixed set would read one list at the other's offsets).
TEST(CompiledNodelistWhileCompiling, ALookUpSeesTheOldSetOrTheNewOne) {
  ScratchDirectory dir;
  dir.write("ALPHA.123",
            "Zone,2,Zone_Two,Europe,Zed,49-1,9600,CM\r\n"
            "Host,240,Net_240,Berlin,Net_Coordinator,49-2,9600,CM\r\n"
            ",5,Alpha_Five,Berlin,John_Smith,49-30-1,33600,CM\r\n");
  dir.write("BETA.123",
            "; another list, its lines at other offsets\r\n"
            "Zone,2,The_Zone_Two,Europe,Zed_Z,49-1,9600,CM\r\n"
            "Host,240,The_Net_240,Berlin,Net_Coordinator,49-2,9600,CM\r\n"
            ",5,Beta_Five,Hamburg,John_Smith,49-40-1,9600,\r\n");
  const std::string out = dir / "out";
  std::filesystem::create_directory(out);
  std::vector<std::string> configs;
  for (const char* list : {"ALPHA.123", "BETA.123"}) {
    configs.push_back(dir.write(std::string(list) + ".cfg",
                                "NODEPATH " + out + "\nNODELIST " + (dir / list) + "\n"));
  }
  // which chooses the config: 0 compiles ALPHA.123 and 1 compiles BETA.123.
  auto compile = [&](size_t which) {
    const char* argv[] = {"vtnc", configs[which].c_str()};
    TextOutput output;
    return runNodelistCompiler(2, argv, output, 123);
  };
  // A first full set must exist before the reader loop starts, or its early opens would fail and
  // be counted as wrong.
  ASSERT_EQ(compile(0), 0);

  std::atomic<bool> compiling{true};
  std::atomic<int> compileFailures{0};
  // Sixty rounds alternate the two lists, starting with ALPHA at round 0.
  std::thread compiler([&] {
    for (size_t round = 0; round < 60; ++round) {
      if (compile(round % 2) != 0) ++compileFailures;
    }
    compiling = false;
  });
  int lookUps = 0;
  std::vector<std::string> wrong;
  // The loop keeps going while compiling and also until at least 20 opens have succeeded. This
  // ensures some look-ups run even if the compiler finishes first.
  while (compiling || lookUps < 20) {
    CompiledNodelist list;
    std::string problem;
    // A failed open does not count toward lookUps, so the loop simply tries again.
    if (!list.open(out, problem)) {
      wrong.push_back("open: " + problem);
      continue;
    }
    ++lookUps;
    for (const char* search : {"2:240/5", "John Smith"}) {
      if (!list.locate(search)) {
        wrong.push_back(std::string("no entry for ") + search);
        continue;
      }
      const std::string system = list.entry().systemName;
      // Only the two systems' own names are accepted. Details read from one list at the other's
      // offsets would give some other string.
      if (system != "Alpha Five" && system != "Beta Five") wrong.push_back(system);
    }
  }
  compiler.join();
  EXPECT_EQ(compileFailures, 0);
  // The message is only built when the check fails, which is exactly when wrong has a front
  // element.
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, the first: " << wrong.front();
}

}  // namespace
}  // namespace vt
