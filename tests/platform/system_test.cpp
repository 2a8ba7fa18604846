/*
 * Tests the platform layer's process, environment, clock and out-of-memory helpers against the
 * real operating system. The process tests compare the executable path with /proc/self/exe, lower
 * and then raise the open-file limit through getrlimit and setrlimit, and fork a child that
 * ignores interrupt signals before raising them. ZoneTest pins TZ to a fixed Eastern rule around
 * each test and restores it afterwards, so local-time results do not depend on the machine. Each
 * death test runs one out-of-memory path in a child process and checks its exit code and its
 * stderr.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <new>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/out_of_memory.h"
#include "platform/process.h"

namespace vt::platform {
namespace {

TEST(Process, ExecutablePathIsTheResolvedRunningProgram) {
  // Whatever the argument, the answer must be the canonical /proc/self/exe, which is absolute and
  // has its links resolved.
  std::string path = executablePath("ignored");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
}

TEST(Process, RaisesTheOpenFileLimitOnlyWhenBelowTheMinimum) {
  struct rlimit original {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
  // An unprivileged process cannot raise its soft limit past the hard one, so a hard limit below
  // 256 skips the test instead of failing it.
  if (original.rlim_max != RLIM_INFINITY && original.rlim_max < 256) GTEST_SKIP();

  struct rlimit low = original;
  // Only the soft limit is lowered; the hard limit keeps its original value, so the raise back to
  // 256 needs no privilege.
  low.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  EXPECT_TRUE(raiseOpenFileLimit(256));
  struct rlimit now {};
  ::getrlimit(RLIMIT_NOFILE, &now);
  EXPECT_EQ(now.rlim_cur, 256u);

  // A request for 100 while the soft limit is already 256 must still succeed and leave 256 in
  // place.
  EXPECT_TRUE(raiseOpenFileLimit(100));  // already enough: never lowered
  ::getrlimit(RLIMIT_NOFILE, &now);
  EXPECT_EQ(now.rlim_cur, 256u);

  ::setrlimit(RLIMIT_NOFILE, &original);
}

TEST(Process, InterruptSignalsAreIgnored) {
  // The signals are raised in a forked child, so ignoring them does not change how the test runner
  // itself reacts to them.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ignoreInterruptSignals();
    ::raise(SIGINT);
    ::raise(SIGQUIT);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A normal exit with status 0 shows that both raised signals were ignored; with the default
  // action the child would have ended by the signal.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Environment, SetAndLookUp) {
  EXPECT_FALSE(environmentVariable("VT_TEST_SURELY_UNSET").has_value());
  ASSERT_TRUE(setEnvironmentVariable("VT_TEST_VALUE", "C:\\FIDO"));
  EXPECT_EQ(environmentVariable("VT_TEST_VALUE"), "C:\\FIDO");
  EXPECT_FALSE(environmentVariable("vt_test_value").has_value());  // names are exact
  EXPECT_TRUE(setEnvironmentVariable("VT_TEST_VALUE", ""));
  EXPECT_EQ(environmentVariable("VT_TEST_VALUE"), "");
  // setenv refuses an empty name and a name containing '=', and the wrapper must report that as
  // failure.
  EXPECT_FALSE(setEnvironmentVariable("A=B", "x"));
  EXPECT_FALSE(setEnvironmentVariable("", "x"));
  ::unsetenv("VT_TEST_VALUE");
}

// Runs the test body with a fixed time-zone rule and restores the old one.
class ZoneTest : public ::testing::Test {
 protected:
  // The POSIX rule means five hours west of UTC, with daylight time from the second Sunday in
  // March to the first Sunday in November.
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    if (hadZone_) oldZone_ = old;
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
  }
  void TearDown() override {
    if (hadZone_) {
      ::setenv("TZ", oldZone_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  bool hadZone_ = false;
  std::string oldZone_;
};

TEST_F(ZoneTest, LocalTimeCarriesTheOffsetAndDaylightSaving) {
  struct Case {
    int64_t seconds;
    int year, month, day, hour, minute, weekday;
    bool daylight;
    int32_t offset;
  };
  // Second 0 is 1970-01-01 00:00 UTC, which at UTC-5 is 19:00 on 1969-12-31, given as month 11 and
  // weekday 3; months therefore count from 0 and weekdays from Sunday as 0. 12:00 UTC on
  // 2024-07-01 under daylight time at UTC-4 is 08:00 on a Monday: month 6, weekday 1.
  const Case cases[] = {
      {0, 1969, 11, 31, 19, 0, 3, false, -5 * 3600},
      {1719835200, 2024, 6, 1, 8, 0, 1, true, -4 * 3600},  // 2024-07-01 12:00 UTC
  };
  for (const Case& c : cases) {
    LocalTime t = localTime(c.seconds);
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_EQ(t.weekday, c.weekday);
    EXPECT_EQ(t.daylight, c.daylight);
    EXPECT_EQ(t.utcOffsetSeconds, c.offset);
    // fromLocalTime must turn each broken-down time back into exactly the seconds it came from.
    EXPECT_EQ(fromLocalTime(t), c.seconds);
  }
}

TEST(Clock, TicksAreMonotonicAndSleepWaits) {
  int64_t before = secondsSince1970();
  EXPECT_NEAR(static_cast<double>(before), static_cast<double>(std::time(nullptr)), 1.0);
  uint64_t start = tickCountMs();
  sleepMs(30);
  // Sleeping 30 ms must move the tick count forward by at least 30.
  EXPECT_GE(tickCountMs() - start, 30u);
}

// This handler returns, so outOfMemory must still end the process afterwards, with code 255.
void returningHandler() {}
[[noreturn]] void ownHandler() {
  static const char kText[] = "own handler\n";
  // Only write and _exit are used, and the text and code 7 let the death test tell that this
  // handler ran.
  ssize_t ignored = ::write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)ignored;
  ::_exit(7);
}

void exhaustHeap() {
  installNewHandler();
  // Half the address space cannot be allocated, so operator new fails; the tests expect that
  // failure to reach the out-of-memory path, which ends the process.
  void* p = ::operator new(std::numeric_limits<size_t>::max() / 2);
  ::operator delete(p);
}

// The sanitizer's allocator ends the process itself instead of calling the
// new handler.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
// Clang reports the address sanitizer through __has_feature, and GCC through __SANITIZE_ADDRESS__.
constexpr bool kSanitizedHeap = __has_feature(address_sanitizer);
#else
constexpr bool kSanitizedHeap = false;
#endif

TEST(OutOfMemoryDeathTest, EndsThroughTheHandler) {
  EXPECT_EXIT(outOfMemory(), ::testing::ExitedWithCode(255), "Out of memory");
  EXPECT_EXIT(
      {
        setOutOfMemoryHandler(&ownHandler);
        outOfMemory();
      },
      ::testing::ExitedWithCode(7), "own handler");
  // The empty pattern matches any stderr; only the exit code 255 after the returning handler is
  // checked.
  EXPECT_EXIT(
      {
        setOutOfMemoryHandler(&returningHandler);
        outOfMemory();
      },
      ::testing::ExitedWithCode(255), "");
}

TEST(OutOfMemoryDeathTest, FailedNewEndsThroughTheHandler) {
  if (kSanitizedHeap) GTEST_SKIP() << "the sanitizer replaces operator new";
  EXPECT_EXIT(exhaustHeap(), ::testing::ExitedWithCode(255), "Out of memory");
  EXPECT_EXIT(
      {
        setOutOfMemoryHandler(&ownHandler);
        exhaustHeap();
      },
      ::testing::ExitedWithCode(7), "own handler");
}

}  // namespace
}  // namespace vt::platform
