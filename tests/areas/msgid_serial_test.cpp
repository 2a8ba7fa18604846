#include "areas/msgid_serial.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

TEST(MsgIdSerial, TimeValueShiftsSecondsAndKeepsLow32Bits) {
  EXPECT_EQ(timeSerial(1), 32u);
  EXPECT_EQ(timeSerial(0x7FFFFFFFLL), 0xFFFFFFE0u);
}

TEST(MsgIdSerial, FollowingSerialNeverFallsBehindTheTime) {
  struct Case {
    uint32_t last, floor, want;
  } cases[] = {
      {33, 32, 34},                   // ahead of the clock: counts on
      {10, 32, 32},                   // behind the clock: jumps to it
      {31, 32, 32},                   // last + 1 equals the floor
      {0xFFFFFFFFu, 0xFFFFFFE0u, 0},  // counts on over the wrap
      {5, 0xFFFFFFF0u, 6},            // already past the wrap: still ahead
      {0xFFFFFFF0u, 5, 5},            // the clock has passed the wrap
  };
  for (const Case& c : cases) {
    EXPECT_EQ(followingSerial(c.last, c.floor), c.want) << c.last << " " << c.floor;
  }
}

TEST(MsgIdSerial, FileKeepsCountingAndFollowsTheClock) {
  ScratchDirectory dir;
  EXPECT_EQ(takeMsgIdSerial(dir.path(), 1), 32u);  // a new file starts at the time value
  EXPECT_EQ(takeMsgIdSerial(dir.path(), 1), 33u);
  EXPECT_EQ(takeMsgIdSerial(dir.path(), 1), 34u);
  EXPECT_EQ(takeMsgIdSerial(dir.path(), 0), 35u);    // a clock set back never repeats
  EXPECT_EQ(takeMsgIdSerial(dir.path(), 10), 320u);  // a later time is a floor
}

TEST(MsgIdSerial, MissingDirectoryIsAnErrorNamingTheFile) {
  ScratchDirectory dir;
  std::string why;
  EXPECT_FALSE(takeMsgIdSerial(dir.path() + "/no/such", 1, &why).has_value());
  EXPECT_NE(why.find("/no/such/msgid.dat"), std::string::npos) << why;
}

// Several processes take serials at the same moment: every serial is given
// out once.
TEST(MsgIdSerial, ProcessesTakingAtOnceGetDifferentSerials) {
  ScratchDirectory dir;
  constexpr int kProcesses = 4;
  constexpr int kEach = 50;
  std::vector<int> readers;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      for (int i = 0; i < kEach; ++i) {
        std::optional<uint32_t> serial = takeMsgIdSerial(dir.path(), 1000);
        uint32_t value = serial.value_or(0);
        if (write(fds[1], &value, sizeof value) != sizeof value) _exit(2);
      }
      _exit(0);
    }
    close(fds[1]);
    readers.push_back(fds[0]);
    children.push_back(child);
  }
  std::set<uint32_t> seen;
  for (int fd : readers) {
    uint32_t value = 0;
    while (read(fd, &value, sizeof value) == sizeof value) {
      EXPECT_NE(value, 0u);
      EXPECT_TRUE(seen.insert(value).second) << "serial given twice: " << value;
    }
    close(fd);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kProcesses * kEach));
}

}  // namespace
}  // namespace vt
