// vtnc --find over files vtnc compiled: the entries from the best match on,
// hostile text printed as printable characters, and the exit statuses.
#include <gtest/gtest.h>

#include <string>

#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "tests/support/scratch_directory.h"
#include "tools/version7_writer.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// Return value of runNodelistCompiler and everything it wrote to the TextOutput.
struct VtncRun {
  int status = 0;
  std::string output;
};

// Puts "vtnc" in argv[0] as a shell would, so the given arguments start at argv[1].
VtncRun vtnc(std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv = {"vtnc"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  TextOutput output;
  VtncRun run;
  run.status = runNodelistCompiler(static_cast<int>(argv.size()), argv.data(), output, 123);
  run.output = output.text();
  return run;
}

TEST(VtncFind, PrintsTheEntriesFromTheBestMatchOn) {
  ScratchDirectory dir;
  // Node 6's system name carries a raw ESC byte (\x1b), the byte the look-up output must not
  // carry.
  dir.write("NODELIST.123",
            "Zone,2,Zone_Two,Europe,Zed_Coordinator,49-1,9600,CM\r\n"
            "Host,240,Net_240,Berlin,Net_Coordinator,49-2,9600,CM\r\n"
            ",5,Smith_System,Berlin,John_Smith,49-30-1,33600,CM,XA\r\n"
            ",6,Evil\x1b[2J_Box,Hamburg,Eve_Smythe,49-40-1,9600,\r\n");
  const std::string config = dir.write(
      "vtnc.cfg", "NODEPATH " + dir.path() + "\nNODELIST " + (dir / "NODELIST.123") + "\n");
  // Names a directory that is never created, so no compiled files can be found through it.
  const std::string missing = dir.write("other.cfg", "NODEPATH " + (dir / "nowhere") + "\n");
  // The look-ups below read the files this compile writes, so it must succeed first.
  ASSERT_EQ(vtnc({config.c_str()}).status, 0);

  VtncRun byName = vtnc({"--find", "John Smith", config.c_str()});
  EXPECT_EQ(byName.status, 0);
  // Address in a fixed-width column, then sysop, then system name with underscores as spaces,
  // town, phone, speed and flags.
  EXPECT_NE(
      byName.output.find("2:240/5            John Smith                          Smith System, "
                         "Berlin, 49-30-1, 33600,CM,XA\n"),
      std::string::npos)
      << byName.output;
  // The next entry (by name: "Smythe, Eve") follows, its escape made harmless.
  EXPECT_NE(byName.output.find("2:240/6"), std::string::npos) << byName.output;
  // Checks the whole output, not only node 6's line.
  EXPECT_EQ(byName.output.find('\x1b'), std::string::npos);

  VtncRun byAddress = vtnc({"--find", "2:240/6", config.c_str()});
  EXPECT_EQ(byAddress.status, 0);
  EXPECT_NE(byAddress.output.find("2:240/6            Eve Smythe"), std::string::npos)
      << byAddress.output;

  // Nothing compiled under the configured path gives status -1 and a message rather than an empty
  // result.
  VtncRun unavailable = vtnc({"--find", "smith", missing.c_str()});
  EXPECT_EQ(unavailable.status, -1);
  EXPECT_NE(unavailable.output.find("The nodelist look-up is unavailable"), std::string::npos)
      << unavailable.output;

  // No search text and no configuration is refused with -1.
  EXPECT_EQ(vtnc({"--find"}).status, -1);
}

// Same look-up over a plain "Last, First  address" user list and over version 7 files built in
// memory.
TEST(VtncFind, ReadsAUserListAndAVersion7Nodelist) {
  ScratchDirectory dir;
  const std::string users = dir.write("users.lst",
                                      "Smith, John          2:240/5\r\n"
                                      "Smythe, Eve          2:240/6\r\n");
  const std::string nodelist =
      "Zone,2,Zone_Two,Europe,Zed_Coordinator,49-1,9600,CM\r\n"
      "Host,240,Net_240,Berlin,Net_Coordinator,49-2,9600,CM\r\n"
      ",5,Smith_System,Berlin,John_Smith,49-30-1,33600,CM,XA\r\n"
      ",6,Eve_Box,Hamburg,Eve_Smythe,49-40-1,9600,\r\n";
  // buildVersion7 fills four parts, each written under the base names the --version7 cases pass.
  Version7Files v7;
  std::string problem;
  ASSERT_TRUE(buildVersion7(nodelist, v7, problem)) << problem;
  dir.write("NODEX.dat", v7.data);
  dir.write("NODEX.ndx", v7.addresses);
  dir.write("SYSOP.ndx", v7.sysops);
  dir.write("NODEX.dtp", v7.rawLines);

  const std::string none = dir / "none";
  struct Case {
    std::vector<const char*> arguments;
    int status;
    const char* shown;
  };
  // The third case names the sysop index with ".ndx" and searches in lower case; the last omits
  // both base names.
  const Case cases[] = {
      {{"--find", "Eve Smythe", "--userlist", users.c_str()}, 0, "2:240/6            Eve Smythe"},
      {{"--find", "2:240/5", "--version7", dir.path().c_str(), "NODEX", "SYSOP"},
       0,
       "2:240/5            John Smith                          Smith System, Berlin"},
      {{"--find", "smythe", "--version7", dir.path().c_str(), "NODEX", "SYSOP.ndx"},
       0,
       "2:240/6            Eve Smythe"},
      {{"--find", "x", "--userlist", none.c_str()}, -1, "unavailable"},
      {{"--find", "x", "--version7", dir.path().c_str()}, -1, "--version7 needs"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"vtnc"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    TextOutput output;
    const int status = runNodelistCompiler(static_cast<int>(argv.size()), argv.data(), output, 123);
    // arguments[1] is the search text, which tells the cases apart.
    EXPECT_EQ(status, c.status) << c.arguments[1];
    EXPECT_NE(output.text().find(c.shown), std::string::npos) << output.text();
  }
}

}  // namespace
}  // namespace vt
