// vtnc --find over files vtnc compiled: the entries from the best match on,
// hostile text printed as printable characters, and the exit statuses.
#include <gtest/gtest.h>

#include <string>

#include "compiler/compiler_output.h"
#include "compiler/nodelist_compiler.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

struct VtncRun {
  int status = 0;
  std::string output;
};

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
  dir.write("NODELIST.123",
            "Zone,2,Zone_Two,Europe,Zed_Coordinator,49-1,9600,CM\r\n"
            "Host,240,Net_240,Berlin,Net_Coordinator,49-2,9600,CM\r\n"
            ",5,Smith_System,Berlin,John_Smith,49-30-1,33600,CM,XA\r\n"
            ",6,Evil\x1b[2J_Box,Hamburg,Eve_Smythe,49-40-1,9600,\r\n");
  const std::string config = dir.write(
      "vtnc.cfg", "NODEPATH " + dir.path() + "\nNODELIST " + (dir / "NODELIST.123") + "\n");
  const std::string missing = dir.write("other.cfg", "NODEPATH " + (dir / "nowhere") + "\n");
  ASSERT_EQ(vtnc({config.c_str()}).status, 0);

  VtncRun byName = vtnc({"--find", "John Smith", config.c_str()});
  EXPECT_EQ(byName.status, 0);
  EXPECT_NE(
      byName.output.find("2:240/5            John Smith                          Smith System, "
                         "Berlin, 49-30-1, 33600,CM,XA\n"),
      std::string::npos)
      << byName.output;
  // The next entry (by name: "Smythe, Eve") follows, its escape made harmless.
  EXPECT_NE(byName.output.find("2:240/6"), std::string::npos) << byName.output;
  EXPECT_EQ(byName.output.find('\x1b'), std::string::npos);

  VtncRun byAddress = vtnc({"--find", "2:240/6", config.c_str()});
  EXPECT_EQ(byAddress.status, 0);
  EXPECT_NE(byAddress.output.find("2:240/6            Eve Smythe"), std::string::npos)
      << byAddress.output;

  VtncRun unavailable = vtnc({"--find", "smith", missing.c_str()});
  EXPECT_EQ(unavailable.status, -1);
  EXPECT_NE(unavailable.output.find("The nodelist look-up is unavailable"), std::string::npos)
      << unavailable.output;

  EXPECT_EQ(vtnc({"--find"}).status, -1);
}

}  // namespace
}  // namespace vt
