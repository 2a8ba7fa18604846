// The editor reads the charset maps from its home directory at start-up; a
// map file with a wrong header ends it with its console message and status
// -1 (255).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/charset/map_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

struct RunResult {
  int status = -1;
  std::string out;
};

// Runs veltrm -w in the folder with a complete configuration naming home/ as
// the home directory; standard error is dropped.
RunResult runEditor(const testing::ScratchDirectory& dir) {
  dir.write("veltrm.cfg", "APPHOMEDIR " + (dir / "home") +
                              "\nADDRESS 2:5020/1\nUSERNAME Sysop, 2:5020/1\n"
                              "AREADEF A \"a\" A ECHO JAM jam/a .\n");
  std::string command = "cd '" + dir.path() +
                        "' && '" VT_BINARY_DIR
                        "/bin/veltrm' -w -c veltrm.cfg </dev/null 2>/dev/null";
  RunResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(EditorStartup, ABadMapFileEndsTheEditor) {
  struct Case {
    const char* badFile;  // null: both files good
    const char* message;
  };
  const Case cases[] = {
      {"readmaps.dat", "Invalid charset translation file readmaps.dat.\n"},
      {"writmaps.dat", "Invalid charset translation file writmaps.dat.\n"},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    testing::ScratchDirectory dir;
    dir.write("home/readmaps.dat", testing::mapFileBytes({}));
    dir.write("home/writmaps.dat", testing::mapFileBytes({}));
    if (c.badFile != nullptr) {
      dir.write(std::string("home/") + c.badFile, testing::mapFileBytes({}, "ibmpc"));
    }
    RunResult r = runEditor(dir);
    if (c.badFile != nullptr) {
      EXPECT_EQ(r.status, 255) << c.badFile;
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(r.out.find("Invalid charset"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
}  // namespace vt
