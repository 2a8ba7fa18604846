// Feeding helper programs on their standard input: the bytes arrive, a
// program that stops reading or is missing is reported, a slow one is ended.
#include "platform/program_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vt::platform {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramInput, TheBytesReachTheProgram) {
  const std::string out =
      (std::filesystem::temp_directory_path() / "vt-program-input-test.out").string();
  std::filesystem::remove(out);
  ProgramInput program;
  // The file name is an argument of its own: no shell reads it.
  ASSERT_EQ(program.start({"dd", "of=" + out, "status=none"}), ProgramOutcome::Done);
  const std::string big(300000, 'x');  // more than a pipe holds
  EXPECT_TRUE(program.write("a"));
  EXPECT_TRUE(program.write(std::string_view("\0\x0C", 2)));
  EXPECT_TRUE(program.write(big));
  EXPECT_EQ(program.finish(), ProgramOutcome::Done);
  EXPECT_EQ(readFile(out), std::string("a\0\x0C", 3) + big);
  std::filesystem::remove(out);
}

TEST(ProgramInput, FailuresAreOutcomesNotSignals) {
  ProgramInput missing;
  EXPECT_EQ(missing.start({"no-such-program-here"}), ProgramOutcome::NotFound);
  EXPECT_FALSE(missing.write("lost"));

  // It ends without reading: writing fails (no SIGPIPE ends the test).
  ProgramInput deaf;
  ASSERT_EQ(deaf.start({"true"}), ProgramOutcome::Done);
  bool wrote = true;
  for (int i = 0; i < 100 && wrote; ++i) wrote = deaf.write(std::string(65536, 'x'));
  EXPECT_FALSE(wrote);
  EXPECT_EQ(deaf.finish(), ProgramOutcome::Failed);

  ProgramInput failing;
  ASSERT_EQ(failing.start({"sh", "-c", "cat >/dev/null; exit 2"}), ProgramOutcome::Done);
  EXPECT_TRUE(failing.write("job"));
  EXPECT_EQ(failing.finish(), ProgramOutcome::Failed);

  ProgramInput slow;
  ASSERT_EQ(slow.start({"sleep", "5"}), ProgramOutcome::Done);
  EXPECT_FALSE(slow.write(std::string(200000, 'x'), 200)) << "nobody takes the bytes";
  EXPECT_EQ(slow.finish(200), ProgramOutcome::TimedOut);
}

}  // namespace
}  // namespace vt::platform
