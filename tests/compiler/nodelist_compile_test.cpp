/*
 * End-to-end tests of the nodelist compiler. runNodelistCompiler reads vtnc.cfg and its nodelists
 * and writes three files: nodelist.vtn, the length-prefixed list file names; nodelist.vti, 14-byte
 * address records as keys; and userlist.vti, sysop names as keys with the same records as data.
 * compile runs it in-process and strips progress figures from the console text, then readOutput
 * decodes all three files with a separate B-tree reader and checks that they agree. Texts follows
 * a record's list number and offset back to the nodelist text. runVtnc and runBounded run the
 * compiler in a child process to observe real exit statuses and to catch reads that never end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compiler/nodelist_compiler.h"
#include "nodelist/btree_file.h"
#include "nodelist/node_record.h"
#include "tests/support/bounded_run.h"
#include "tests/support/btree_reader.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/nodelist_generator.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/terminal_text_check.h"

extern char** environ;

namespace vt {
namespace {

using testing::ScratchDirectory;

// A node record decoded from its bytes, independently of the library.
struct Record {
  // The list number indexes the names read from nodelist.vtn, and offset is a byte position in
  // that list file.
  unsigned zone, net, node, point, list;
  uint32_t offset;
  std::string name;  // the user-list key, when read from there

  std::string address() const {
    return std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node) + "." +
           std::to_string(point);
  }
  // A tuple compares field by field, zone first, which gives the numeric address order the indexes
  // must keep.
  auto addressTuple() const { return std::make_tuple(zone, net, node, point); }
};

Record decode(const std::string& bytes, const std::string& name = "") {
  // Words are big-endian: bytes 0x00 0x02 give 2.
  auto word = [&bytes](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) << 8 |
                                 static_cast<unsigned char>(bytes[at + 1]));
  };
  // The offset is the word at 10 as its low half and the word at 12 as its high half: words 0x0001
  // and 0x0002 give 0x00020001.
  return Record{word(0), word(2), word(4), word(6), word(8), word(10) | word(12) << 16, name};
}

std::string lower(std::string text) {
  // Only ASCII A-Z are folded; other bytes keep their value for the order checks.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

struct Compiled {
  int status = 0;
  std::string output;
  std::vector<std::string> names;  // nodelist.vtn
  std::vector<Record> byAddress;   // nodelist.vti in walk order
  std::vector<Record> byName;      // userlist.vti in walk order
};

// Checks what the reader found: sound trees, every entry once in each index,
// addresses in numeric order, names without case (a prefix first), then by
// address.
void readOutput(const std::string& directory, Compiled& compiled) {
  std::string vtn = ScratchDirectory::read(directory + "/nodelist.vtn");
  for (size_t at = 0; at < vtn.size();) {
    // Each name is one length byte followed by that many bytes; the ASSERT stops a length that
    // runs past the end of the file.
    size_t length = static_cast<unsigned char>(vtn[at]);
    ASSERT_LE(at + 1 + length, vtn.size());
    compiled.names.push_back(vtn.substr(at + 1, length));
    at += 1 + length;
  }
  test::ReadIndex nodes = test::readIndexFile(directory + "/nodelist.vti");
  test::ReadIndex users = test::readIndexFile(directory + "/userlist.vti");
  ASSERT_TRUE(nodes.sound) << nodes.problem;
  ASSERT_TRUE(users.sound) << users.problem;
  std::multiset<std::string> nodeRecords;
  std::multiset<std::string> userRecords;
  for (const auto& entry : nodes.entries) {
    // Node entries carry the whole record as their key and no data; user entries carry the name as
    // key and the record as data.
    ASSERT_EQ(entry.key.size(), 14u);
    ASSERT_TRUE(entry.data.empty());
    compiled.byAddress.push_back(decode(entry.key));
    nodeRecords.insert(entry.key);
  }
  for (const auto& entry : users.entries) {
    ASSERT_EQ(entry.data.size(), 14u);
    compiled.byName.push_back(decode(entry.data, entry.key));
    userRecords.insert(entry.data);
  }
  // Multisets compare whole records with their counts, so an entry missing from one index, or
  // doubled in it, fails.
  ASSERT_TRUE(nodeRecords == userRecords) << "the two indexes hold different entries";
  for (size_t i = 1; i < compiled.byAddress.size(); ++i)
    ASSERT_LE(compiled.byAddress[i - 1].addressTuple(), compiled.byAddress[i].addressTuple()) << i;
  for (size_t i = 1; i < compiled.byName.size(); ++i) {
    const Record& a = compiled.byName[i - 1];
    const Record& b = compiled.byName[i];
    // String order puts a prefix before any longer name that starts with it; equal names must then
    // be in address order.
    ASSERT_LE(lower(a.name), lower(b.name)) << i;
    if (lower(a.name) == lower(b.name)) {
      ASSERT_LE(a.addressTuple(), b.addressTuple()) << a.name;
    }
  }
}

// The console text without its progress figures ("042%" and four
// backspaces), which depend on line lengths.
std::string withoutProgress(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // The size check keeps all eight bytes in range: three digits, '%' and four backspaces.
    bool progress = i + 8 <= text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
                    std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
                    std::isdigit(static_cast<unsigned char>(text[i + 2])) &&
                    text.compare(i + 3, 5, "%\b\b\b\b") == 0;
    if (progress) {
      // Together with the loop's own increment this skips all eight bytes of the figure.
      i += 7;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Day 123 is the default, so a NODELIST.* pattern would pick a .123 file; the output files are
// decoded only after a successful run, since a failed run may leave none.
Compiled compile(const ScratchDirectory& dir, const std::string& config, int yearDay = 123) {
  Compiled compiled;
  std::string configPath = dir.write("vtnc.cfg", config);
  const char* argv[] = {"vtnc", configPath.c_str()};
  TextOutput output;
  compiled.status = runNodelistCompiler(2, argv, output, yearDay);
  compiled.output = withoutProgress(output.text());
  if (compiled.status == 0) readOutput(dir.path(), compiled);
  return compiled;
}

std::vector<std::string> addresses(const std::vector<Record>& records) {
  std::vector<std::string> result;
  for (const Record& r : records) result.push_back(r.address());
  return result;
}

// The field at a file offset, from nodelist texts read once per test.
class Texts {
 public:
  std::string fieldAt(const std::string& path, uint32_t offset) {
    auto found = files_.find(path);
    // Each file is read once and kept, so checking thousands of records does not reread it.
    if (found == files_.end()) found = files_.emplace(path, ScratchDirectory::read(path)).first;
    return field(found->second, offset);
  }

 private:
  static std::string field(const std::string& text, uint32_t offset);
  std::map<std::string, std::string> files_;
};

std::string Texts::field(const std::string& text, uint32_t offset) {
  if (offset >= text.size()) return "<beyond the file>";
  // The field runs to the next comma or line end; without one, npos minus offset still gives the
  // rest of the file.
  return text.substr(offset, text.find_first_of(",\r\n", offset) - offset);
}

// The opening text the compiler prints before anything else; expected outputs are built on it.
const char* const kBanner =
    "\nVeltrim Nodelistcompiler 1.51\nCompiles St. Louis nodelists and point lists for the Veltrim "
    "nodelist "
    "lookup.\n\n";

class CompileTest : public ::testing::Test {
 protected:
  ScratchDirectory dir;
};

// The demo setup: a nodelist chosen by day of the year, a Points24 list, an
// EXCLUDE line.
TEST_F(CompileTest, DemoListsCompileToConsistentIndexes) {
  for (const char* name : {"NODELIST.123", "POINTS24.123", "vtnc.cfg"})
    std::filesystem::copy_file(std::string(VT_SOURCE_DIR) + "/data/demo/nodelist/" + name,
                               dir / name);
  std::string here = std::filesystem::current_path().string();
  // With no argument the compiler takes vtnc.cfg from the working directory and prints no "Using
  // configuration file" line; day 200 still picks the .123 files, the only ones present.
  std::filesystem::current_path(dir.path());
  const char* argv[] = {"vtnc"};
  TextOutput output;
  int status = runNodelistCompiler(1, argv, output, 200);
  std::filesystem::current_path(here);
  ASSERT_EQ(status, 0) << output.text();
  Compiled compiled;
  readOutput(dir.path(), compiled);
  EXPECT_EQ(withoutProgress(output.text()), std::string(kBanner) + "Compiling " +
                                                (dir / "NODELIST.123") + "... done.\nCompiling " +
                                                (dir / "POINTS24.123") + "... done.\n");
  EXPECT_EQ(compiled.names, (std::vector<std::string>{dir / "NODELIST.123", dir / "POINTS24.123"}));
  EXPECT_EQ(
      addresses(compiled.byAddress),
      (std::vector<std::string>{"2:2/0.0", "2:24/0.0", "2:25/0.0", "2:25/10.0", "2:240/0.0",
                                "2:240/1.0", "2:240/5.0", "2:240/5.1", "2:240/5.2", "2:240/5.3",
                                "2:240/7.0", "2:240/7.1", "2:240/7.10", "2:240/8.0", "2:240/9.0",
                                "2:240/100.0", "2:241/0.0", "2:241/1.0", "2:241/2.0"}));
  // Duplicate sysop names are all kept, by address.
  std::vector<std::string> doe;
  for (const Record& r : compiled.byName)
    if (r.name == "Doe, Jane") doe.push_back(r.address());
  EXPECT_EQ(doe, (std::vector<std::string>{"2:240/5.0", "2:240/5.1", "2:240/8.0"}));
  // Each record points at its line's system-name field.
  Texts texts;
  for (const Record& r : compiled.byAddress) {
    // names[r.list] gives the list file, and the offset must land on a non-empty field there.
    std::string field = texts.fieldAt(compiled.names[r.list], r.offset);
    EXPECT_FALSE(field.empty()) << r.address();
    if (r.address() == "2:240/1.0") {
      EXPECT_EQ(field, "Sample_BBS");
    }
    if (r.address() == "2:240/7.10") {
      EXPECT_EQ(field, "Reading_Room");
    }
  }
}

TEST_F(CompileTest, SearchesOnTheCompiledIndexes) {
  std::string list = dir.write(
      "list.txt",
      "Zone,2,Z,Europe,Erika_Muster,-,300\r\nHost,240,H,Town,Peter_Probe,-,300\r\n"
      ",1,A,Town,John_Smith,-,300\r\n,2,B,Town,Sam_Smithers,-,300\r\n"
      ",3,C,Town,Al_Smi,-,300\r\n,4,D,Town,john_smith,-,300\r\n,5,E,Town,Bob_Sma,-,300\r\n"
      ",6,F,Town,Ann_Snow,-,300\r\n");
  Compiled compiled = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + list + "\n");
  ASSERT_EQ(compiled.status, 0) << compiled.output;

  IndexHandle users;
  // The user index is opened and given the name-prefix comparison, so a key matches any name that
  // starts with it, ignoring case.
  ASSERT_TRUE(openIndex(dir / "userlist.vti", users, true));
  users.compare = compareUserNamePrefix;
  struct Case {
    const char* key;
    int result;
    const char* name;
  } cases[] = {{"smi", 1, "Smi, Al"},
               {"SMITH", 1, "Smith, John"},
               {"smith, john", 1, "Smith, John"},
               {"smit", 1, "Smith, John"},
               {"Smj", 0, "Snow, Ann"},
               {"Sn", 1, "Snow, Ann"},
               {"zz", -2, ""}};
  for (const Case& c : cases) {
    IndexEntry entry;
    setKey(entry, c.key);
    EXPECT_EQ(findEntry(entry, users), c.result) << c.key;
    if (c.result != -2) {
      EXPECT_EQ(getKey(entry), c.name) << c.key;
    }
  }
  // A prefix key compares equal to every name that starts with it; among
  // equal names the entries follow by address.
  IndexEntry entry;
  // Both Smiths compare equal to this prefix; the first is node 1, and nextEntry reaches node 4,
  // whose key keeps the lower case of its nodelist line.
  setKey(entry, "smith, j");
  ASSERT_EQ(findEntry(entry, users), 1);
  uint8_t record[14];
  getData(entry, record, sizeof record);
  EXPECT_EQ(decodeNodeRecord(record).node, 1);
  ASSERT_EQ(nextEntry(entry, users), 1);
  EXPECT_EQ(getKey(entry), "smith, john");
  getData(entry, record, sizeof record);
  EXPECT_EQ(decodeNodeRecord(record).node, 4);

  IndexHandle nodes;
  ASSERT_TRUE(openIndex(dir / "nodelist.vti", nodes, true));
  nodes.compare = compareNodeAddress;
  uint8_t key[14];
  // A key carrying only an address is enough to find 2:240/5; its record's offset points at that
  // line's system-name field.
  encodeNodeRecord(NodeRecord{2, 240, 5, 0, 0, 0}, key);
  setKey(entry, key, sizeof key);
  ASSERT_EQ(findEntry(entry, nodes), 1);
  EXPECT_EQ(Texts().fieldAt(list, decodeNodeRecord(entry.key()).fileOffset), "E");
}

TEST_F(CompileTest, IncludeAndExcludePatterns) {
  std::string list = dir.write(
      "list.txt",
      "Zone,2,Z,T,S_Z\r\nHost,240,H,T,S_H\r\n,1,A,T,S_A\r\nHost,241,H,T,S_H\r\n,1,B,T,S_B\r\n"
      "Zone,3,Z,T,S_Z\r\n,7,C,T,S_C\r\n");
  Compiled compiled = compile(
      dir, "NODEPATH " + dir.path() + "\nNODELIST " + list + "\nINCLUDE 2:240/*\nEXCLUDE 2:*\n");
  ASSERT_EQ(compiled.status, 0);
  EXPECT_EQ(addresses(compiled.byAddress),
            (std::vector<std::string>{"2:240/0.0", "2:240/1.0", "3:3/0.0", "3:3/7.0"}));
}

TEST_F(CompileTest, ZoneZeroGivesNothingUnlessADefaultZoneIsSet) {
  std::string list = dir.write("list.txt", "Host,240,H,T,S_H\r\n,1,A,T,S_A\r\n");
  // A list that gives no entry is an error: nothing is written.
  Compiled compiled = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + list + "\n");
  ASSERT_EQ(compiled.status, 1);
  EXPECT_NE(compiled.output.find("No entries in this nodelist.\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "nodelist.vti"));
  compiled = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + list + " 2\n");
  ASSERT_EQ(compiled.status, 0);
  EXPECT_EQ(addresses(compiled.byAddress), (std::vector<std::string>{"2:240/0.0", "2:240/1.0"}));
}

TEST_F(CompileTest, BossListsAndMissingNodelistsKeepListNumbers) {
  std::string boss =
      dir.write("boss.pnt", "; points\r\nBoss,2:240/5\r\n,1,Point_One,Town,Jane_Doe,-,300\r\n");
  std::string plain = dir.write("plain.txt", "Zone,1,Z,T,S_Z\r\n");
  Compiled compiled = compile(
      dir, "NODEPATH " + dir.path() + "\nNODELIST " + boss + " Boss\nNODELIST " + plain + "\n");
  ASSERT_EQ(compiled.status, 0);
  EXPECT_EQ(compiled.names, (std::vector<std::string>{boss, plain}));
  ASSERT_EQ(compiled.byAddress.size(), 2u);
  EXPECT_EQ(compiled.byAddress[0].address(), "1:1/0.0");
  EXPECT_EQ(compiled.byAddress[0].list, 1u);
  EXPECT_EQ(compiled.byAddress[1].address(), "2:240/5.1");
  EXPECT_EQ(compiled.byAddress[1].list, 0u);
  EXPECT_EQ(compiled.byName[0].name, "Doe, Jane");
  const std::string oldIndex = ScratchDirectory::read(dir / "nodelist.vti");

  // A missing list (a download that failed) is an error; the lists after it
  // are still read, but the complete index of the last run stays in place.
  compiled = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + boss + " Boss\nNODELIST " +
                              (dir / "missing.txt") + "\nNODELIST " + plain + "\n");
  EXPECT_EQ(compiled.status, 1);
  EXPECT_EQ(compiled.output,
            std::string(kBanner) + "Using configuration file " + (dir / "vtnc.cfg") +
                ".\n\nCompiling " + boss + "... done.\nCompiling " + (dir / "missing.txt") +
                "... Error opening nodelist.\nCompiling " + plain +
                "... done.\n\nA nodelist was missing or empty: the old index files are kept.\n");
  EXPECT_EQ(ScratchDirectory::read(dir / "nodelist.vti"), oldIndex);
  // The .new files a failed run writes must be removed rather than left beside the old index.
  for (const char* name : {"nodelist.vtn.new", "nodelist.vti.new", "userlist.vti.new"}) {
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  }
  // No list at all is an error too, and -h prints the usage.
  compiled = compile(dir, "NODEPATH " + dir.path() + "\n");
  EXPECT_EQ(compiled.status, 1);
  EXPECT_NE(compiled.output.find("No NODELIST line in"), std::string::npos) << compiled.output;
  EXPECT_EQ(ScratchDirectory::read(dir / "nodelist.vti"), oldIndex);
  const char* help[] = {"vtnc", "-h"};
  TextOutput usage;
  // -h prints the usage and returns 0 without reading any configuration.
  EXPECT_EQ(runNodelistCompiler(2, help, usage, 123), 0);
  EXPECT_NE(usage.text().find("Usage: vtnc [configuration file]"), std::string::npos);
}

TEST_F(CompileTest, ProgressIsShownOnlyToAPerson) {
  std::string list = dir.write("list.txt", "Zone,2,Z,T,S_Z\r\n");
  std::string configPath =
      dir.write("vtnc.cfg", "NODEPATH " + dir.path() + "\nNODELIST " + list + "\n");
  const char* argv[] = {"vtnc", configPath.c_str()};
  for (bool person : {false, true}) {
    // The flag marks output meant for a person; only then are the "%" and backspace figures
    // written.
    TextOutput output(person);
    ASSERT_EQ(runNodelistCompiler(2, argv, output, 123), 0);
    EXPECT_EQ(output.text().find("%\b\b\b\b") != std::string::npos, person);
  }
}

TEST_F(CompileTest, BadNodelistLinesAreSkippedSafely) {
  // Binary junk in lines of 200 bytes, without line feeds and end-of-text
  // bytes.
  std::string junk;
  for (int i = 0; i < 2000; ++i) {
    // The formula gives the same bytes on every run; line feeds and end-of-text bytes are replaced
    // so every junk line stays 200 bytes long.
    char c = static_cast<char>((i * 7919 + 13) % 256);
    junk += (c == '\n' || c == '\x1A') ? 'x' : c;
    if (i % 200 == 199) junk += "\r\n";
  }
  // Lines ,3 and ,4 with missing or empty fields and node 99999 give no entry; node 5 with control
  // characters is kept; the 300-byte name line and the 100000-comma line are the two over-long
  // lines; the last line has no CRLF and is still read.
  std::string text =
      "Zone,2,Z,T,S_Z\r\nHost,240,H,T,S_H\r\n,1," + std::string(300, 'L') +
      ",Town,Long_Line,-,300\r\n,2,Good,Town,Good_Sysop\r\n,3\r\n,4,,,\r\n,99999,Big,T,S\r\n"
      ",5,Name\x01With\x7F"
      "Control,Town,Bad\x1B_Sysop\r\n" +
      junk + std::string(100000, ',') + "\r\n,6,Last,Town,Last_One";
  std::string list = dir.write("list.txt", text);
  Compiled compiled = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + list + "\n");
  ASSERT_EQ(compiled.status, 0);
  EXPECT_EQ(
      addresses(compiled.byAddress),
      (std::vector<std::string>{"2:2/0.0", "2:240/0.0", "2:240/2.0", "2:240/5.0", "2:240/6.0"}));
  EXPECT_NE(compiled.output.find(
                "... done.\nSkipped 2 lines longer than 254 characters, the first is line 3.\n"),
            std::string::npos)
      << compiled.output;
}

// Sysop names of some 240 characters, in order, leave one entry in each node
// that splits, so the user list reaches its eight levels: the entries it cannot
// take are reported and both indexes stay sound and equal.
TEST_F(CompileTest, HugeNamesFillTheIndexWithoutHarm) {
  std::string text = "Zone,2,Z,T,S_Z\r\n";
  for (int i = 1; i <= 1500; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "%05d", i);
    // Each name is 120 + 1 + 5 + 114 = 240 characters, and the zero-padded number keeps the names
    // in list order.
    text += "," + std::to_string(i) + ",S,T," + std::string(120, 'g') + "_" + name +
            std::string(114, 'f') + "\r\n";
  }
  std::string list = dir.write("list.txt", text);
  Compiled compiled = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + list + "\n");
  ASSERT_EQ(compiled.status, 0);
  size_t at = compiled.output.find("done.\nSkipped ");
  ASSERT_NE(at, std::string::npos) << compiled.output;
  // "done.\nSkipped " is 14 characters, so the count starts right after it, and stoul stops at the
  // space that follows.
  size_t skipped = std::stoul(compiled.output.substr(at + 14));
  EXPECT_NE(compiled.output.find(std::to_string(skipped) + " entries: the index is full.\n"),
            std::string::npos);
  EXPECT_GT(skipped, 0u);
  // Every one of the 1500 nodes plus the zone entry is either indexed or counted as skipped.
  EXPECT_EQ(compiled.byAddress.size() + skipped, 1501u);
  EXPECT_EQ(test::readIndexFile(dir / "userlist.vti").levels, 8);
}

TEST_F(CompileTest, GeneratedListsGiveEveryEntryOnce) {
  bench::GeneratedLists lists = bench::generateNodelists(4000, 99);
  std::string nodelist = dir.write("NODELIST.123", lists.nodelist);
  std::string points = dir.write("POINTS24.123", lists.pointList);
  Compiled compiled = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + nodelist +
                                       "\nNODELIST " + points + " Points24\n");
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_EQ(compiled.byAddress.size(), lists.nodeEntries + lists.pointEntries);
  Texts texts;
  for (const Record& r : compiled.byName) {
    std::string field = texts.fieldAt(compiled.names[r.list], r.offset);
    // Every user entry's offset must land on a non-empty field inside its file.
    ASSERT_TRUE(!field.empty() && field != "<beyond the file>") << r.address();
  }
}

TEST_F(CompileTest, ConfigurationErrorsWriteNothing) {
  std::string list = dir.write("list.txt", "Zone,2,Z,T,S_Z\r\n");
  std::string tooMany;
  for (int i = 0; i < 31; ++i) tooMany += "NODELIST " + list + "\n";
  struct Case {
    const char* what;
    std::string config;
    std::string message;
  } cases[] = {
      {"unknown keyword", "NODELIST " + list + "\nNODESPATH x\n",
       "Unknown keyword 'NODESPATH', line 3.\n"},
      {"31 nodelists", tooMany, "Too many nodelists.\n"},
      {"bad format word", "NODELIST " + list + " Point24\n", "Syntax error 'Point24', line 2.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Compiled compiled = compile(dir, "NODEPATH " + dir.path() + "\n" + c.config);
    // Configuration errors return -1 and must create none of the three output files.
    EXPECT_EQ(compiled.status, -1);
    EXPECT_NE(compiled.output.find(c.message), std::string::npos) << compiled.output;
    for (const char* name : {"nodelist.vtn", "nodelist.vti", "userlist.vti"})
      EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  }
}

// An output file that cannot be created or written stops the compilation;
// the compiler answers -1 with the index error's console text.
TEST_F(CompileTest, OutputFileErrorsStopTheCompilationWithTheirMessage) {
  bench::GeneratedLists lists = bench::generateNodelists(2000, 7);
  std::string nodelist = dir.write("NODELIST.123", lists.nodelist);
  Compiled missing =
      compile(dir, "NODEPATH " + (dir / "no/such") + "\nNODELIST " + nodelist + "\n");
  EXPECT_EQ(missing.status, -1);
  EXPECT_NE(missing.output.find("\nFATAL ERROR!\nCannot open/close index. " + (dir / "no/such") +
                                "/nodelist.vtn.new: No such file or directory\n\n"),
            std::string::npos)
      << missing.output;
  EXPECT_EQ(missing.output.find("Compiling"), std::string::npos) << "nothing is compiled";

  // A disk that fills up: no output file may grow beyond 8 KB.
  Compiled full;
  {
    // The limit holds only inside this block, so it is lifted before the checks below; GTEST_SKIP
    // ends the whole test where limits are not supported.
    testing::FileSizeLimit limit(8192);
    if (!limit.active()) GTEST_SKIP() << "the file size cannot be limited";
    // The indexes for 2000 generated nodes do not fit in 8 KB, so writing fails part way through.
    full = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + nodelist + "\n");
  }
  EXPECT_EQ(full.status, -1);
  EXPECT_NE(full.output.find("\nFATAL ERROR!\nError while writing index. - Record Number "),
            std::string::npos)
      << full.output;
  EXPECT_EQ(full.output.find("done."), std::string::npos) << "the compilation stopped";
}

// The program itself, as a shell sees it: -1 is status 255.
struct ProgramRun {
  // Stays -1 when the spawn fails or the child does not exit normally.
  int status = -1;
  std::string output;
};

ProgramRun runVtnc(const ScratchDirectory& dir, const std::string& config) {
  std::string configPath = dir.write("run.cfg", config);
  std::string outputPath = dir / "run.out";
  std::string program = std::string(VT_BINARY_DIR) + "/bin/vtnc";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output goes to run.out; the file is created or truncated for each run.
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // posix_spawn takes non-const argv, hence the data() pointers.
  char* argv[] = {program.data(), configPath.data(), nullptr};
  pid_t pid = 0;
  ProgramRun run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS keeps the low 8 bits, so a return of -1 reads as 255.
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.output = ScratchDirectory::read(outputPath);
  return run;
}

TEST_F(CompileTest, DevicesAndFifosAreNeverReadAsConfigurationOrNodelist) {
  std::string fifo = testing::makeFifo(dir, "fifo");
  ASSERT_FALSE(fifo.empty());
  std::string list = dir.write("list.txt", "Zone,2,Z,T,S_Z\r\n");
  std::string nodelists = "NODEPATH " + dir.path() + "\nNODELIST " + fifo +
                          "\nNODELIST /dev/zero\nNODELIST " + list + "\n";
  auto compiling = [](const std::string& name) { return "Compiling " + name + "... "; };
  const std::string notRegular = "Error opening nodelist: not a regular file.\n";
  struct Case {
    const char* what;
    std::string config;  // a file name, or the text of vtnc.cfg
    bool configIsFile;
    std::string output;  // after the banner and the configuration's name
  };
  const Case cases[] = {
      {"configuration is a FIFO", fifo, true,
       "Error opening configuration " + fifo + " (not a regular file).\n"},
      {"configuration is a device", testing::kEndlessDevice, true,
       "Error opening configuration /dev/zero (not a regular file).\n"},
      {"nodelists that never end", nodelists, false,
       compiling(fifo) + notRegular + compiling("/dev/zero") + notRegular + compiling(list) +
           "done.\n\nA nodelist was missing or empty: the old index files are kept.\n"},
  };
  for (const Case& c : cases) {
    std::string configPath = c.configIsFile ? c.config : dir.write("vtnc.cfg", c.config);
    // In a child stopped after a while: a reader that waits for a FIFO's
    // writer or reads a device for ever fails the case instead of hanging.
    std::optional<std::string> output = testing::runBounded(20, [&configPath] {
      const char* argv[] = {"vtnc", configPath.c_str()};
      TextOutput text;
      int status = runNodelistCompiler(2, argv, text, 123);
      return withoutProgress(text.text()) + "status " + std::to_string(status);
    });
    ASSERT_TRUE(output.has_value()) << c.what;
    std::string header = std::string(kBanner) + "Using configuration file " + configPath + ".\n\n";
    // A configuration that is not a regular file is fatal (-1); non-regular nodelists are skipped,
    // the regular one is compiled, and the run ends with 1 and keeps the old index.
    int status = c.configIsFile ? -1 : 1;
    EXPECT_EQ(*output, header + c.output + "status " + std::to_string(status)) << c.what;
  }
}

TEST_F(CompileTest, BytesFromFilesAreShownAsTextInTheUsersLocale) {
  // The 8-bit CSI (0x9B) and an escape in a keyword and in a nodelist's
  // name: code page 437 characters as UTF-8 on a UTF-8 terminal, '?' on
  // another, never raw control bytes.
  std::string list = dir.write("list\x9b.txt", "Zone,2,Z,T,S_Z\r\n");
  // The unknown keyword and the bad format word both make this a configuration error, so each run
  // returns -1.
  std::string config = "\x9b\x1b[2JFOO 1\nNODELIST " + list + " Bad\x84zone\n";
  struct Case {
    bool utf8;
    std::string output;
  };
  const Case cases[] = {
      {true,
       "Unknown keyword '\xc2\xa2?[2JFOO', line 1.\nSyntax error 'Bad\xc3\xa4zone', line 2.\n"},
      {false, "Unknown keyword '??[2JFOO', line 1.\nSyntax error 'Bad?zone', line 2.\n"},
  };
  for (const Case& c : cases) {
    testing::ScopedEnvironment environment;
    // The environment holds the terminal locale only for this iteration; in UTF-8 each high byte
    // becomes its code page 437 character in UTF-8, otherwise it becomes '?', and ESC is always
    // '?'.
    environment.terminal(c.utf8);
    Compiled compiled = compile(dir, config);
    EXPECT_EQ(compiled.status, -1);
    std::string header =
        std::string(kBanner) + "Using configuration file " + (dir / "vtnc.cfg") + ".\n\n";
    EXPECT_EQ(compiled.output, header + c.output) << c.utf8;
    if (c.utf8) {
      EXPECT_TRUE(testing::isPlainTerminalText(compiled.output));
    }
  }
  testing::ScopedEnvironment environment;
  environment.terminal(true);
  Compiled good = compile(dir, "NODEPATH " + dir.path() + "\nNODELIST " + list + "\n");
  EXPECT_EQ(good.status, 0);
  // A valid run converts the 0x9B byte in the list's name the same way when it echoes the name.
  EXPECT_NE(good.output.find("Compiling " + dir.path() + "/list\xc2\xa2.txt... done.\n"),
            std::string::npos)
      << good.output;
}

TEST_F(CompileTest, ProgramExitStatusesAndFatalIndexErrors) {
  std::string list = dir.write("list.txt", "Zone,2,Z,T,S_Z\r\n");
  ProgramRun good = runVtnc(dir, "NODEPATH " + dir.path() + "\nNODELIST " + list + "\n");
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "userlist.vti"));

  ProgramRun bad = runVtnc(dir, "FOO\n");
  // A configuration error's -1 reaches the shell as 255.
  EXPECT_EQ(bad.status, 255);
  EXPECT_NE(bad.output.find("Unknown keyword 'FOO', line 1.\n"), std::string::npos) << bad.output;

  ProgramRun missing =
      runVtnc(dir, "NODEPATH " + (dir / "no/such/dir") + "\nNODELIST " + list + "\n");
  EXPECT_EQ(missing.status, 255);
  // The fatal error names the file it could not create and says why.
  EXPECT_NE(missing.output.find("\nFATAL ERROR!\nCannot open/close index. " +
                                (dir / "no/such/dir/nodelist.vtn.new") +
                                ": No such file or directory\n\n"),
            std::string::npos)
      << missing.output;
}

}  // namespace
}  // namespace vt
