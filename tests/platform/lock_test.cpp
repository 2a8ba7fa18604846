#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/file.h"
#include "tests/support/other_process_lock.h"
#include "tests/support/scratch_directory.h"

namespace vt::platform {
namespace {

using vt::testing::LockKind;
using vt::testing::otherProcessCanLock;
using vt::testing::OtherProcessLock;
using vt::testing::ScratchDirectory;

class RangeLockTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_.write("base.dat", std::string(4096, 'x')); }
  ScratchDirectory dir_;
  std::string path_;
};

TEST_F(RangeLockTest, ConflictsWithClassicLockOfAnotherProcess) {
  auto file = File::open(path_, "r+b");
  ASSERT_NE(file, nullptr);
  {
    OtherProcessLock other(path_, 100, 10, -1, LockKind::Classic);
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(tryLockRange(file->handle(), 105, 1));
    EXPECT_FALSE(tryLockRange(file->handle(), 0, 0));   // to the end of the file
    EXPECT_TRUE(tryLockRange(file->handle(), 110, 5));  // touches, does not overlap
    EXPECT_TRUE(unlockRange(file->handle(), 110, 5));
  }
  EXPECT_TRUE(tryLockRange(file->handle(), 100, 10));

  // And the other way round: the classic locker is kept out until we unlock.
  EXPECT_FALSE(otherProcessCanLock(path_, 0, 200, LockKind::Classic));
  EXPECT_FALSE(otherProcessCanLock(path_, 0, 200, LockKind::OpenDescription));
  EXPECT_TRUE(unlockRange(file->handle(), 100, 10));
  EXPECT_TRUE(otherProcessCanLock(path_, 0, 200, LockKind::Classic));
}

TEST_F(RangeLockTest, SurvivesClosingAnotherDescriptorOfTheSameFile) {
  auto file = File::open(path_, "r+b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(tryLockRange(file->handle(), 0, 64));

  // A classic lock would be dropped here: it belongs to the process and goes
  // with the first close of any descriptor of the file.
  auto second = File::open(path_, "rb");
  ASSERT_NE(second, nullptr);
  second.reset();
  int raw = ::open(path_.c_str(), O_RDONLY);
  ASSERT_GE(raw, 0);
  ::close(raw);

  EXPECT_FALSE(otherProcessCanLock(path_, 0, 64));
  file.reset();  // closing our own stream releases it
  EXPECT_TRUE(otherProcessCanLock(path_, 0, 64));
}

TEST_F(RangeLockTest, ReadOnlyDescriptorsTakeSharedLocks) {
  auto readerA = File::open(path_, "rb");
  auto readerB = File::open(path_, "rb");
  auto writer = File::open(path_, "r+b");
  ASSERT_TRUE(readerA && readerB && writer);
  EXPECT_TRUE(tryLockRange(readerA->handle(), 0, 16));
  EXPECT_TRUE(tryLockRange(readerB->handle(), 0, 16));
  EXPECT_FALSE(tryLockRange(writer->handle(), 8, 1));
  EXPECT_TRUE(unlockRange(readerA->handle(), 0, 16));
  EXPECT_TRUE(unlockRange(readerB->handle(), 0, 16));
  EXPECT_TRUE(tryLockRange(writer->handle(), 8, 1));
  EXPECT_FALSE(tryLockRange(readerA->handle(), 0, 16));
}

TEST_F(RangeLockTest, RefusesBadArguments) {
  auto file = File::open(path_, "r+b");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(tryLockRange(-1, 0, 1));
  EXPECT_FALSE(tryLockRange(file->handle(), -1, 1));
  EXPECT_FALSE(tryLockRange(file->handle(), 0, -1));
}

}  // namespace
}  // namespace vt::platform
