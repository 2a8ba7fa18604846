// Other processes on the same JAM base: a writer that holds the base lock, and
// a writer whose header is not complete yet when the editor reads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "msgbase/jam_base.h"
#include "tests/msgbase/jam_test_support.h"
#include "tests/support/other_process_lock.h"

namespace vt {
namespace {

using testing::JamFixture;
using testing::JamFixtureMessage;
using testing::JamScratch;
using testing::OtherProcessLock;

JamFixture twoMessages() {
  JamFixture f;
  f.messages.push_back(JamFixtureMessage::simple("Ann", "Sysop", "One", "one\r"));
  f.messages.push_back(JamFixtureMessage::simple("Bob", "Ann", "Two", "two\r"));
  return f;
}

TEST(JamConcurrency, HeldBaseLockMakesWritesFailWithNothingWritten) {
  struct Case {
    const char* name;
    std::function<bool(JamBase&)> run;
  } cases[] = {
      {"write", [](JamBase& b) { return b.writeMessage(false); }},
      {"rewrite", [](JamBase& b) { return b.rewriteHeader(); }},
      {"delete", [](JamBase& b) { return b.deleteMessage(); }},
      {"last read", [](JamBase& b) { return b.setLastRead(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JamScratch s;
    auto jam = s.openWith(twoMessages());
    ASSERT_NE(jam, nullptr);
    ASSERT_TRUE(jam->selectMessage(1));
    ASSERT_TRUE(jam->readMessage(kReadText));
    jam->lastRead();
    auto before = s.snapshot();
    OtherProcessLock tosser(s.base + ".jhr", 0, 1, -1);
    ASSERT_TRUE(tosser.held());
    EXPECT_FALSE(c.run(*jam));
    EXPECT_EQ(jam->error(), kErrorBaseLock);
    EXPECT_FALSE(jam->baseLocked());
    EXPECT_TRUE(s.snapshot() == before);
    EXPECT_EQ(jam->messageCount(), 2u);
    tosser.finish();
    // Once the other program is done, the same operation goes through.
    EXPECT_TRUE(c.run(*jam)) << jam->error();
    testing::JamDecoded d = s.decode();
    EXPECT_TRUE(d.problems.empty()) << d.problemText();
  }
}

TEST(JamConcurrency, LockReleasedWhileWaitingLetsTheWriteThrough) {
  JamScratch s;
  auto jam = s.openWith(twoMessages());
  ASSERT_NE(jam, nullptr);
  OtherProcessLock tosser(s.base + ".jhr", 0, 1, 400);
  ASSERT_TRUE(tosser.held());
  ASSERT_TRUE(jam->selectMessage(2));
  ASSERT_TRUE(jam->deleteMessage()) << jam->error();
  EXPECT_EQ(s.decode().activeMessages, 1u);
}

// Writes bytes into a file at an offset after a delay, from a child process:
// another program finishing a header while the editor reads.
pid_t writeLater(const std::string& path, int64_t offset, const std::string& bytes, int delayMs) {
  pid_t child = ::fork();
  if (child == 0) {
    ::usleep(static_cast<useconds_t>(delayMs) * 1000);
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ::_exit(0);
  }
  return child;
}

TEST(JamConcurrency, HeaderBeingWrittenIsReadAgainNotTorn) {
  // Another program replaces message 1: it has pointed the index record at a
  // new header whose bytes are not (all) in .jhr yet.
  struct Case {
    const char* name;
    bool garbageFirst;  // the new header's place holds bytes without signature
    bool finished;      // the other program completes the header
  } cases[] = {
      {"past the end, completed", false, true},
      {"no signature yet, completed", true, true},
      {"past the end, never written", false, false},
      {"no signature, never written", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JamScratch s;
    JamFixture f = twoMessages();
    auto jam = s.openWith(f);
    ASSERT_NE(jam, nullptr);
    jam->setRereadPause(200);

    // The replacement header: message 1 of a base whose first subject differs.
    JamFixture replaced = f;
    replaced.messages[0].subfields[4].data = "Replaced";
    std::string newJhr = replaced.build()[".jhr"];
    std::string oldJhr = f.build()[".jhr"];
    size_t firstLength = 76 + 8 * 5 + 7 + 7 + 3 + 5 + 8;  // header + its five subfields
    std::string header = newJhr.substr(1024, firstLength);
    int64_t place = static_cast<int64_t>(oldJhr.size());
    if (c.garbageFirst) s.dir.write("area.jhr", oldJhr + std::string(header.size(), 'x'));
    std::string jdx = f.build()[".jdx"];
    for (int i = 0; i < 4; ++i) jdx[4 + i] = static_cast<char>((place >> (8 * i)) & 0xFF);
    s.dir.write("area.jdx", jdx);

    pid_t child = c.finished ? writeLater(s.base + ".jhr", place, header, 100) : -1;
    ASSERT_TRUE(jam->selectMessage(1));
    bool read = jam->readMessage(kReadText);
    if (child > 0) ::waitpid(child, nullptr, 0);
    if (c.finished) {
      ASSERT_TRUE(read) << jam->error();
      EXPECT_EQ(jam->header().subject, "Replaced");
      EXPECT_EQ(testing::lineTexts(jam->header().bodyLines), std::vector<std::string>{"one\n"});
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(jam->error(), kErrorRead);
      EXPECT_TRUE(jam->header().bodyLines.empty());
    }
  }
}

}  // namespace
}  // namespace vt
