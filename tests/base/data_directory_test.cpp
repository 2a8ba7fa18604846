// Where the programs find their shipped data files: beside themselves in a
// build tree, in <prefix>/share/veltrim once installed.
#include "base/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using vt::testing::ScratchDirectory;

// The cases cover each layout. A data file beside the programs wins, even when the share folder
// also has one ("both"). With only the share folder filled, share/veltrim under the program
// directory's parent is chosen, with or without a trailing separator. With neither, or with a
// program directory that does not exist, the program directory itself is returned.
TEST(DataDirectoryTest, BesideTheProgramsElseTheInstalledFolder) {
  ScratchDirectory dir;
  dir.write("build/bin/veltrm.lng", "x");
  dir.write("prefix/share/veltrim/veltrm.lng", "x");
  std::filesystem::create_directories(dir / "prefix/bin");
  dir.write("both/bin/veltrm.lng", "x");
  dir.write("both/share/veltrim/veltrm.lng", "x");
  std::filesystem::create_directories(dir / "bare/bin");
  struct Case {
    std::string programDirectory;
    std::string expected;
  };
  const Case cases[] = {
      {dir / "build/bin", dir / "build/bin"},
      {dir / "prefix/bin", dir / "prefix/share/veltrim"},
      {dir / "prefix/bin/", dir / "prefix/share/veltrim"},
      {dir / "both/bin", dir / "both/bin"},
      {dir / "bare/bin", dir / "bare/bin"},
      {dir / "missing", dir / "missing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dataDirectory(c.programDirectory), c.expected) << c.programDirectory;
  }
}

// Relative program directories give relative answers. From inside bin, "." leads to
// "./../share/veltrim"; from the scratch root, "bin" leads to "./share/veltrim". The original
// working directory is put back at the end.
TEST(DataDirectoryTest, RelativeProgramDirectories) {
  ScratchDirectory dir;
  dir.write("share/veltrim/veltrm.tpl", "x");
  std::filesystem::create_directories(dir / "bin");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir / "bin");
  EXPECT_EQ(dataDirectory("."), "./../share/veltrim");
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(dataDirectory("bin"), "./share/veltrim");
  std::filesystem::current_path(before);
}

TEST(DataDirectoryTest, ShippedFilesGiveWayToTheUsersOwn) {
  ScratchDirectory dir;
  dir.write("home/veltrm.hlp", "own");
  dir.write("data/veltrm.hlp", "shipped");
  dir.write("data/veltkeys.cfg", "shipped");
  // A file of the same name in the home directory takes precedence over the shipped one.
  EXPECT_EQ(shippedFile(dir / "home", dir / "data", "veltrm.hlp"), dir / "home/veltrm.hlp");
  EXPECT_EQ(shippedFile(dir / "home", dir / "data", "veltkeys.cfg"), dir / "data/veltkeys.cfg");
  // Neither has it: the home directory's name, as before.
  EXPECT_EQ(shippedFile(dir / "home", dir / "data", "readmaps.dat"), dir / "home/readmaps.dat");
}

}  // namespace
}  // namespace vt
