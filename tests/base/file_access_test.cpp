/*
 * Exercises the file-access layer: byte-range locks that retry while another process holds them,
 * stream length and seeking, the path-length limit, opening only regular files, existence checks
 * with wildcards and any letter case, directory creation, path normalisation and a timed pause.
 * Locks are probed from a helper process, so the tests see what another program would see.
 * FullPathTest changes the working directory in SetUp and restores it in TearDown, so later tests
 * start where they began.
 */
#include "base/file_access.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/directory.h"
#include "tests/support/bounded_run.h"
#include "tests/support/other_process_lock.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using vt::testing::otherProcessCanLock;
using vt::testing::OtherProcessLock;
using vt::testing::ScratchDirectory;

// Milliseconds on the monotonic clock since start, truncated toward zero, so changes to the wall
// clock cannot skew the timing checks.
int64_t millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// Each test gets a fresh 512-byte file of zero bytes, opened for update through openShared, and
// every locked range below lies inside it. The ASSERT_NE in SetUp stops the test body from running
// if the open fails.
class RegionLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.write("msginfo.bbs", std::string(512, '\0'));
    file_ = openShared(path_, "r+b");
    ASSERT_NE(file_, nullptr);
  }
  ScratchDirectory dir_;
  std::string path_;
  std::unique_ptr<File> file_;
};

// The helper holds byte 0 for 1000 ms, so lockRegion has to retry until the lock is released,
// which is why at least 800 ms must pass. Afterwards the lock belongs to this process: the helper
// cannot take it until unlockRegion frees it.
TEST_F(RegionLockTest, LockHeldOneSecondElsewhereIsObtainedByRetrying) {
  OtherProcessLock other(path_, 0, 1, 1000);
  ASSERT_TRUE(other.held());
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(lockRegion(file_->handle(), 0, 1));
  EXPECT_GE(millisecondsSince(start), 800);  // it had to wait for the release
  EXPECT_FALSE(otherProcessCanLock(path_, 0, 1));
  EXPECT_TRUE(unlockRegion(file_->handle(), 0, 1));
  EXPECT_TRUE(otherProcessCanLock(path_, 0, 1));
}

TEST_F(RegionLockTest, LockHeldTwoSecondsElsewhereFailsAfterAllAttempts) {
  OtherProcessLock other(path_, 0, 1, 2000);
  ASSERT_TRUE(other.held());
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(lockStreamRegion(*file_, 0, 1));
  // 16 attempts with 15 pauses of 100 ms between them; no attempt waits.
  int64_t elapsed = millisecondsSince(start);
  // With 16 attempts and 100 ms pauses the lower bound is 15 * 100 - 100 = 1400 ms. The upper
  // bound of 2000 ms shows that the retries gave up before the helper let go.
  EXPECT_GE(elapsed, (kLockAttempts - 1) * static_cast<int64_t>(kLockPauseMs) - 100);
  EXPECT_LT(elapsed, 2000);
}

TEST_F(RegionLockTest, StreamRegionLocksExcludeOtherProcesses) {
  // A lock at offset 100 with length 50 covers bytes 100 through 149. Byte 149 is excluded for
  // others, byte 150 is free, and after unlocking the whole range is free again.
  ASSERT_TRUE(lockStreamRegion(*file_, 100, 50));
  EXPECT_FALSE(otherProcessCanLock(path_, 149, 1));
  EXPECT_TRUE(otherProcessCanLock(path_, 150, 1));
  EXPECT_TRUE(unlockStreamRegion(*file_, 100, 50));
  EXPECT_TRUE(otherProcessCanLock(path_, 100, 50));
}

TEST(StreamPosition, LengthKeepsPositionAndSeekToGoesBothWays) {
  ScratchDirectory dir;
  auto file = openShared(dir.write("x.jdt", "0123456789"), "r+b");
  ASSERT_NE(file, nullptr);
  // streamLength must leave the position alone. This is checked at the start, in the middle and at
  // the end of the 10-byte file.
  for (int64_t position : {0, 4, 10}) {
    ASSERT_TRUE(seekTo(*file, position));
    EXPECT_EQ(streamLength(*file), 10);
    EXPECT_EQ(file->tell(), position);
  }

  struct Step {
    int64_t target;
    char expected;
  };
  // The targets move forward, backward and to the same place twice. Each read must return the
  // digit at the target, whichever way the seek went.
  const Step steps[] = {{7, '7'}, {8, '8'}, {2, '2'}, {2, '2'}, {9, '9'}, {0, '0'}};
  for (const Step& step : steps) {
    ASSERT_TRUE(seekTo(*file, step.target));
    char c = 0;
    ASSERT_EQ(file->read(&c, 1), 1u);
    EXPECT_EQ(c, step.expected) << step.target;
  }
  EXPECT_FALSE(seekTo(*file, -1));

  // Unflushed output belongs to the length too.
  ASSERT_TRUE(file->seekEnd());
  // The two bytes written at the end may still sit in the stream buffer. streamLength must count
  // them (10 + 2 = 12), while the position stays at 5.
  ASSERT_TRUE(file->write("ab"));
  ASSERT_TRUE(seekTo(*file, 5));
  EXPECT_EQ(streamLength(*file), 12);
  EXPECT_EQ(file->tell(), 5);
}

TEST(OpenShared, RefusesOverLongPathsInsteadOfCuttingThem) {
  ScratchDirectory dir;
  // Joining kMaxPathLength characters under the scratch directory is bound to exceed the limit.
  // Each call must refuse the name outright rather than truncate it.
  std::string longName = dir / std::string(kMaxPathLength, 'a');
  EXPECT_EQ(openShared(longName, "wb"), nullptr);
  EXPECT_FALSE(makePath(longName));
  EXPECT_FALSE(fileExists(longName));
  EXPECT_FALSE(fullPath(longName).has_value());
  // Nothing was created under a shortened name either.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  std::string fits = dir / "1.msg";
  ASSERT_LE(fits.size(), kMaxPathLength);
  // "x" asks for exclusive creation: the first open creates 1.msg, and the second fails because
  // the file now exists.
  EXPECT_NE(openShared(fits, "wbx"), nullptr);
  EXPECT_EQ(openShared(fits, "wbx"), nullptr);
}

TEST(OpenRegularFile, OnlyRegularFilesAreOpenedAndFailuresSayWhy) {
  ScratchDirectory dir;
  std::string plain = dir.write("plain.cfg", "text");
  dir.write("UPPER.CFG", "text");
  std::filesystem::create_directory(dir / "folder");
  std::string fifo = testing::makeFifo(dir, "fifo");
  ASSERT_FALSE(fifo.empty());
  std::string linkToDevice = dir / "device-link";
  std::filesystem::create_symlink(testing::kEndlessDevice, linkToDevice);
  struct Case {
    std::string path;
    std::string mode;
    bool opens;
    std::string described;  // FileOpenFailure::describe of the path
  };
  // A name differing only in case is still found. Failures describe themselves differently: a
  // missing file by its path alone, a directory with the error text in parentheses, and a FIFO, a
  // device or a symlink to a device as "not a regular file", both for reading and for update.
  const Case cases[] = {
      {plain, "rb", true, ""},
      {plain, "r+b", true, ""},
      {dir / "upper.cfg", "rb", true, ""},  // found under its other case
      {dir / "missing.cfg", "rb", false, dir / "missing.cfg"},
      {dir / "folder", "rb", false, dir / "folder (Is a directory)"},
      {fifo, "rb", false, fifo + " (not a regular file)"},
      {fifo, "r+b", false, fifo + " (not a regular file)"},
      {testing::kEndlessDevice, "rb", false,
       std::string(testing::kEndlessDevice) + " (not a regular file)"},
      {linkToDevice, "rb", false, linkToDevice + " (not a regular file)"},
  };
  for (const Case& c : cases) {
    // In a child that is stopped after a while: an open that waits for a
    // FIFO's writer fails the case instead of hanging the test.
    std::optional<std::string> outcome = testing::runBounded(10, [&c] {
      FileOpenFailure failure;
      std::unique_ptr<File> file = openRegularFile(c.path, c.mode, &failure);
      return file ? std::string("opened") : failure.describe(c.path);
    });
    // An empty outcome means the child had to be stopped, that is, the open hung.
    ASSERT_TRUE(outcome.has_value()) << c.path << " " << c.mode;
    EXPECT_EQ(*outcome, c.opens ? "opened" : c.described) << c.path << " " << c.mode;
  }
}

TEST(Existence, FilesWithWildcardsDirectoriesAndCase) {
  ScratchDirectory dir;
  dir.write("Echo/1.MSG", "");
  dir.write("Echo/lastread", "");
  std::filesystem::create_directory(dir / "Echo/sub.msg");
  struct Case {
    std::string path;
    bool file;
    bool directory;
  };
  // fileExists is true only for regular files and directoryExists only for directories. Names
  // match in any case, backslashes work as separators, and ? and * apply to the last component,
  // where "*." matches a name with no extension. A missing directory and an empty path are
  // neither.
  const Case cases[] = {
      {dir / "Echo/1.MSG", true, false},
      {dir / "echo/1.msg", true, false},  // DOS names in any case
      {dir.path() + "\\ECHO\\*.msg", true, false},
      {dir / "Echo/?.MSG", true, false},
      {dir / "Echo/2*.msg", false, false},
      {dir / "Echo/sub.*", false, false},  // only a directory matches
      {dir / "Echo/sub.msg", false, true},
      {dir / "Echo", false, true},
      {dir / "echo/", false, true},
      {dir / "Echo/*.", true, false},  // lastread has no extension
      {dir / "Missing/*.*", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileExists(c.path), c.file) << c.path;
    EXPECT_EQ(directoryExists(c.path), c.directory) << c.path;
  }
}

TEST(MakePath, CreatesEveryMissingParentWithEitherSeparator) {
  ScratchDirectory dir;
  // Each input uses backslashes, slashes or both, and some end in a separator. makePath must
  // create every missing level and must succeed again once all of them exist.
  const std::string inputs[] = {
      dir.path() + "\\A\\B\\",
      dir / "c/d/e",
      dir.path() + "/F\\G/h\\",
  };
  for (const std::string& input : inputs) {
    EXPECT_TRUE(makePath(input)) << input;
    EXPECT_TRUE(makePath(input)) << input;  // a second call finds it all there
  }
  for (const char* made : {"A", "A/B", "c/d/e", "F/G/h"}) {
    EXPECT_TRUE(std::filesystem::is_directory(dir / made)) << made;
  }

  // Existing directories are reused under their own spelling.
  EXPECT_TRUE(makePath(dir / "a/b/NEW"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "A/B/NEW"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));

  dir.write("file", "x");
  // A regular file in the way and an empty path both fail. The root already exists, so makePath
  // succeeds there.
  EXPECT_FALSE(makePath(dir / "file/sub"));
  EXPECT_FALSE(makePath(""));
  EXPECT_TRUE(makePath("/"));
}

class FullPathTest : public ::testing::Test {
 protected:
  // cwd_ is read back from the platform after the change instead of being built by hand, so the
  // expectations use the same spelling fullPath sees. parent_ serves as the expected result for
  // inputs starting with "..".
  void SetUp() override {
    before_ = platform::currentDirectory();
    std::filesystem::create_directories(dir_ / "work/here");
    ASSERT_TRUE(platform::changeDirectory(dir_ / "work/here"));
    cwd_ = platform::currentDirectory();
    parent_ = std::filesystem::path(cwd_).parent_path().string();
  }
  void TearDown() override { platform::changeDirectory(before_); }
  ScratchDirectory dir_;
  std::string before_;
  std::string cwd_;
  std::string parent_;
};

TEST_F(FullPathTest, NormalizesAgainstTheCurrentDirectory) {
  struct Case {
    std::string input;
    std::optional<std::string> expected;
  };
  // Absolute inputs are normalised on their own: "." is dropped, ".." removes the preceding
  // component, doubled separators collapse and a trailing one goes away. Climbing above the root
  // gives nullopt. Relative inputs are joined to cwd_ with "/".
  const Case cases[] = {
      {"/a/./b/../c", "/a/c"},
      {"\\a\\.\\b\\..\\c", "\\a\\c"},
      {"/a\\b/c/", "/a\\b/c"},  // each separator as the input had it
      {"/a//b", "/a/b"},
      {"/", "/"},
      {"/a/..", "/"},
      {"/..", std::nullopt},  // above the root
      {"/a/../..", std::nullopt},
      {"", cwd_},  // like a bare drive: the current directory
      {".", cwd_},
      {"x/y", cwd_ + "/x/y"},
      {"x\\y\\", cwd_ + "/x\\y"},
      {"../z", parent_ + "/z"},
  };
  for (const Case& c : cases) EXPECT_EQ(fullPath(c.input), c.expected) << c.input;
}

TEST_F(FullPathTest, FailsWhenTheResultDoesNotFit) {
  // The second argument bounds the result length: "/abcd" has 5 characters and fits a bound of 5,
  // while "/abcd/e" has 7 and does not.
  EXPECT_EQ(fullPath("/abcd", 5), "/abcd");
  EXPECT_FALSE(fullPath("/abcd/e", 5).has_value());
  EXPECT_FALSE(fullPath(std::string(kMaxPathLength + 1, 'x')).has_value());
  // deep has kMaxPathLength - cwd_.size() characters, so cwd_ + "/" + deep comes to kMaxPathLength
  // + 1 characters. One character less fits exactly.
  std::string deep(kMaxPathLength - cwd_.size(), 'y');  // cwd + "/" + deep is one too long
  EXPECT_FALSE(fullPath(deep).has_value());
  EXPECT_EQ(fullPath(deep.substr(1)), cwd_ + "/" + deep.substr(1));
}

TEST(PauseMs, WaitsAtLeastTheTime) {
  auto start = std::chrono::steady_clock::now();
  // Only a lower bound is checked, because scheduling can only lengthen the wait.
  pauseMs(40);
  EXPECT_GE(millisecondsSince(start), 40);
}

}  // namespace
}  // namespace vt
