/*
 * Exercises the directory helpers against files made in a ScratchDirectory: DOS-style wildcard
 * matching, listing filtered by a pattern in name order, resolving each path component to its
 * on-disk spelling, a rename that refuses to overwrite, read-only mapped onto Unix write bits, and
 * creating, removing and changing directories. Several calls pass backslash-separated paths, and
 * the expectations show the helpers accept them alongside forward slashes.
 */
#include "platform/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/scratch_directory.h"

namespace vt::platform {
namespace {

using vt::testing::ScratchDirectory;

TEST(DosWildcard, MatchesLikeDosDirectorySearches) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // As in DOS, "*.*" also matches a name with no dot, "*." matches only names without an
  // extension, "foo.*" takes "foo" but not "food", and letter case is ignored. "?" needs exactly
  // one character, and "abcb" ~ "a*b" passes only if the star can give back characters to reach
  // the last "b".
  const Case cases[] = {
      {"README", "*.*", true},       {"a.b.c", "*.*", true},     {"x.msg", "*.*", true},
      {"README.TXT", "*.txt", true}, {"x.msgx", "*.msg", false}, {"x.msg", "*.MSG", true},
      {"NOEXT", "*.", true},         {"a.txt", "*.", false},     {"NOEXT", "noext.", true},
      {"foo", "foo.*", true},        {"foo.c", "foo.*", true},   {"food", "foo.*", false},
      {"f1o.c", "f?o.c", true},      {"fo.c", "f?o.c", false},   {"anything", "*", true},
      {"12.msg", "1*.msg", true},    {"2.msg", "1*.msg", false}, {"abc", "a*b*c", true},
      {"abcb", "a*b", true},         {"abc", "abc", true},       {"abcd", "abc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dosWildcardMatch(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

// Keeps just the names so an expectation can compare a whole list, order included.
std::vector<std::string> names(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> result;
  for (const DirectoryEntry& e : entries) result.push_back(e.name);
  return result;
}

TEST(ListDirectory, FiltersByDosPatternInNameOrder) {
  ScratchDirectory dir;
  dir.write("10.MSG", "1234");
  dir.write("1.msg", "");
  dir.write("notes.txt", "");
  dir.write("lastread", "");
  std::filesystem::create_directory(dir / "sub");

  using Names = std::vector<std::string>;
  // The subdirectory "sub" is listed like a file, so "*.*" and "*." both include it, and a
  // trailing backslash on the directory path is accepted.
  EXPECT_EQ(names(listDirectory(dir.path(), "*.msg")), (Names{"1.msg", "10.MSG"}));
  EXPECT_EQ(names(listDirectory(dir.path(), "*.*")),
            (Names{"1.msg", "10.MSG", "lastread", "notes.txt", "sub"}));
  EXPECT_EQ(names(listDirectory(dir.path() + "\\", "*.")), (Names{"lastread", "sub"}));
  EXPECT_EQ(names(listDirectory(dir.path(), "?.MSG")), (Names{"1.msg"}));

  // With no pattern all five entries come back in the same name order, so index 1 is the 4-byte
  // "10.MSG" and index 4 is "sub".
  std::vector<DirectoryEntry> all = listDirectory(dir.path());
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[1].status.size, 4);
  EXPECT_FALSE(all[1].status.isDirectory);
  EXPECT_TRUE(all[4].status.isDirectory);

  // A directory that does not exist yields an empty list, not a failure.
  EXPECT_TRUE(listDirectory(dir / "missing").empty());
}

TEST(ResolvePathCase, FindsEachComponentAsSpelledOnDisk) {
  ScratchDirectory dir;
  dir.write("Fido/NetMail/1.MSG", "");
  struct Case {
    std::string input;
    std::string expected;
  };
  // Components that exist take their disk spelling and slashes become "/". After the first missing
  // component (NEWAREA) the rest keep the input spelling, and "." and ".." stay as written while
  // the names around them are still resolved.
  const Case cases[] = {
      {dir / "Fido/NetMail/1.MSG", dir / "Fido/NetMail/1.MSG"},
      {dir.path() + "\\FIDO\\netmail\\1.msg", dir / "Fido/NetMail/1.MSG"},
      {dir / "fido/NEWAREA/x.msg", dir / "Fido/NEWAREA/x.msg"},  // missing parts kept
      {dir / "fido/netmail/", dir / "Fido/NetMail/"},
      {dir / "fido/./netmail/../netmail", dir / "Fido/./NetMail/../NetMail"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolvePathCase(c.input), c.expected) << c.input;
}

TEST(RenameFile, NeverReplacesAnExistingTarget) {
  ScratchDirectory dir;
  std::string from = dir.write("a.tmp", "new");
  std::string existing = dir.write("b.msg", "keep");
  EXPECT_FALSE(renameFile(from, existing));
  EXPECT_EQ(ScratchDirectory::read(existing), "keep");
  EXPECT_EQ(ScratchDirectory::read(from), "new");

  EXPECT_TRUE(renameFile(from, dir.path() + "\\c.msg"));
  EXPECT_FALSE(std::filesystem::exists(from));
  EXPECT_EQ(ScratchDirectory::read(dir / "c.msg"), "new");
  EXPECT_FALSE(renameFile(dir / "missing", dir / "d.msg"));
}

// Starting from 0664 shows the round trip is not exact: setting read-only clears every write bit
// (0444), while clearing it restores only the owner's (0644).
TEST(FileAttributes, ReadOnlyIsTheAbsenceOfWriteBits) {
  ScratchDirectory dir;
  std::string path = dir.write("1.msg", "x");
  ::chmod(path.c_str(), 0664);
  ASSERT_FALSE(isReadOnly(path));

  ASSERT_TRUE(setReadOnly(path, true));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_TRUE(isReadOnly(path));
  EXPECT_TRUE(fileStatus(path)->readOnly);

  ASSERT_TRUE(setReadOnly(path, false));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_FALSE(isReadOnly(path));

  EXPECT_FALSE(fileStatus(dir / "missing").has_value());
  EXPECT_FALSE(setReadOnly(dir / "missing", true));
}

// createDirectory fails on an existing directory and does not make missing parents.
TEST(Directories, CreateRemoveAndChangeDirectory) {
  ScratchDirectory dir;
  EXPECT_TRUE(createDirectory(dir / "new"));
  EXPECT_FALSE(createDirectory(dir / "new"));
  EXPECT_FALSE(createDirectory(dir / "no/parent"));
  ASSERT_TRUE(fileStatus(dir / "new").has_value());
  EXPECT_TRUE(fileStatus(dir / "new")->isDirectory);

  std::string file = dir.write("gone.txt", "");
  EXPECT_TRUE(removeFile(file));
  EXPECT_FALSE(removeFile(file));

  // The working directory belongs to the whole process, so it is put back before the test ends;
  // currentDirectory is compared with the canonical form because it reports the resolved path.
  std::string before = currentDirectory();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(changeDirectory(dir.path() + "\\new"));
  EXPECT_EQ(currentDirectory(), std::filesystem::canonical(dir / "new").string());
  ASSERT_TRUE(changeDirectory(before));
  EXPECT_FALSE(changeDirectory(dir / "missing"));
}

}  // namespace
}  // namespace vt::platform
