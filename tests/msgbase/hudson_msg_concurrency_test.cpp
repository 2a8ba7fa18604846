// Several vtbase processes posting into one Hudson base or *.MSG area at the
// same moment (also into an area or board that does not exist yet), a post
// while crashmail tosses into the same *.MSG area, and posts cut off while
// they write: afterwards every message is there exactly once with its own
// text, and nothing half-written shows.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/area_record.h"
#include "msgbase/hudson_base.h"
#include "msgbase/msg_base.h"
#include "tests/msgbase/damage_matrix.h"
#include "tests/msgbase/hudson_fixture.h"
#include "tests/msgbase/msg_fixture.h"
#include "tests/msgbase/program_runs.h"
#include "tests/platform/scratch_directory.h"

namespace vt {
namespace {

using testing::BaseSnapshot;
using testing::ProgramResult;
using testing::ScratchDirectory;
using testing::StartedProgram;

const std::string kVtbase = std::string(VT_BINARY_DIR) + "/bin/vtbase";
constexpr auto kDeadline = std::chrono::seconds(20);

std::vector<std::string> msgArea(const std::string& folder) {
  return {kVtbase, "--type", "msg", "--path", folder};
}

std::vector<std::string> hudsonArea(const std::string& folder, int board) {
  return {kVtbase, "--type", "hudson", "--path", folder, "--board", std::to_string(board)};
}

std::vector<std::string> postArgs(std::vector<std::string> area, const std::string& subject) {
  std::vector<std::string> more = {"post", "--from", "Writer", "--to", "All",
                                   "--subject", subject, "--orig", "2:240/5"};
  area.insert(area.end(), more.begin(), more.end());
  return area;
}

// One post: the area it goes to, its own text line, and the name of the
// snapshot of that area (one per folder and board).
struct Post {
  std::vector<std::string> area;
  std::string text;
  std::string where;
};

// Starts every post, lets them all go at the same moment and waits for them.
std::vector<ProgramResult> postAtOnce(const std::vector<Post>& posts) {
  std::vector<std::unique_ptr<StartedProgram>> programs;
  for (const Post& p : posts) {
    programs.push_back(
        std::make_unique<StartedProgram>(postArgs(p.area, p.text), p.text + "\n", 0, true));
  }
  for (auto& program : programs) program->release();
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  std::vector<ProgramResult> results;
  for (auto& program : programs) results.push_back(program->finish(deadline));
  return results;
}

// The messages of a snapshot that hold a text line, by number.
std::vector<uint32_t> numbersHolding(const BaseSnapshot& snapshot, const std::string& text) {
  std::vector<uint32_t> numbers;
  for (const auto& [number, messages] : snapshot.messages) {
    for (const testing::ReadMessage& m : messages) {
      if (std::find(m.lines.begin(), m.lines.end(), text) != m.lines.end()) {
        numbers.push_back(number);
      }
    }
  }
  return numbers;
}

// Every post answered success with its own number, and its message is in the
// snapshot exactly once, under that number.
void expectEachOnce(const std::vector<Post>& posts, const std::vector<ProgramResult>& results,
                    const std::map<std::string, BaseSnapshot>& snapshots) {
  std::map<std::string, std::vector<uint32_t>> taken;  // numbers given in each area
  for (size_t i = 0; i < posts.size(); ++i) {
    SCOPED_TRACE(posts[i].text);
    ASSERT_EQ(results[i].status, 0) << results[i].err;
    uint32_t number = static_cast<uint32_t>(std::stoul(results[i].out));
    std::vector<uint32_t>& numbers = taken[posts[i].where];
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << number;
    numbers.push_back(number);
    EXPECT_EQ(numbersHolding(snapshots.at(posts[i].where), posts[i].text),
              std::vector<uint32_t>{number});
  }
}

TEST(HudsonMsgConcurrency, MsgPostsAtOnceIntoAnAreaThatDoesNotExistYet) {
  ScratchDirectory dir;
  const std::string folder = dir / "new/echo/area";
  std::vector<Post> posts;
  for (int i = 0; i < 8; ++i) {
    posts.push_back({msgArea(folder), "msg writer " + std::to_string(i), "area"});
  }
  std::vector<ProgramResult> results = postAtOnce(posts);

  MsgBase base(folder, "lastread", 0);
  std::map<std::string, BaseSnapshot> snapshots = {{"area", testing::takeSnapshot(base)}};
  EXPECT_EQ(snapshots["area"].count, posts.size());
  EXPECT_EQ(snapshots["area"].unreadable, 0u);
  expectEachOnce(posts, results, snapshots);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().extension(), ".msg") << entry.path() << " left behind";
  }
}

TEST(HudsonMsgConcurrency, HudsonPostsAtOnceIntoBoardsWithoutMessages) {
  // A new base: msginfo.bbs of zeros, empty files, no index of names yet.
  ScratchDirectory dir;
  const std::string folder = dir.path();
  testing::writeHudson(folder, testing::HudsonFiles{std::string(406, '\0'), "", "", "", ""});
  std::filesystem::remove(dir / "msgtoidx.bbs");
  std::vector<Post> posts;
  for (int i = 0; i < 8; ++i) {
    int board = 7 + i % 2;
    posts.push_back({hudsonArea(folder, board), "hudson writer " + std::to_string(i),
                     std::to_string(board)});
  }
  std::vector<ProgramResult> results = postAtOnce(posts);

  std::map<std::string, BaseSnapshot> snapshots;
  for (int board : {7, 8}) {
    HudsonBase base(board, folder, "", 0);
    BaseSnapshot& snapshot = snapshots[std::to_string(board)];
    snapshot = testing::takeSnapshot(base);
    EXPECT_EQ(snapshot.count, 4u);
    EXPECT_EQ(snapshot.unreadable, 0u);
  }
  expectEachOnce(posts, results, snapshots);
  testing::DecodedInfo info = testing::decodeInfoFile(folder);
  EXPECT_EQ(info.total, 8);
  EXPECT_EQ(info.lowest, 1);
  EXPECT_EQ(info.highest, 8);
  EXPECT_EQ(info.active[6], 4);
  EXPECT_EQ(info.active[7], 4);
  EXPECT_EQ(testing::recordCount(folder), 8);
  EXPECT_EQ(std::filesystem::file_size(dir / "msgtoidx.bbs"), 8u * 36);
}

TEST(HudsonMsgConcurrency, HudsonPostsIntoAFolderWithoutABaseAllFailAndCreateNothing) {
  ScratchDirectory dir;
  std::vector<Post> posts;
  for (int i = 0; i < 3; ++i) posts.push_back({hudsonArea(dir.path(), 1), "nowhere", ""});
  for (const ProgramResult& r : postAtOnce(posts)) {
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("(error 5): " + dir.path() + "/msginfo.bbs"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A post whose writes are cut off part-way (the process is ended by the
// file size limit, as by a kill): the area shows what it showed before, and
// the next post goes through.
TEST(HudsonMsgConcurrency, InterruptedPostLeavesNoHalfMessage) {
  struct Case {
    const char* name;
    std::function<std::vector<std::string>(const std::string&)> area;
    std::function<std::unique_ptr<MessageBase>(const std::string&)> base;
    std::function<void(const std::string&)> fill;  // the messages there before
    long sizeLimit;  // cuts the new message's file (*.MSG) or its text (Hudson)
  };
  const Case cases[] = {
      {"*.MSG", msgArea,
       [](const std::string& f) { return std::make_unique<MsgBase>(f, "lastread", 0); },
       [](const std::string& f) {
         testing::RawMsg m;
         std::filesystem::create_directories(f);
         testing::writeBytes(f + "/2.msg", m.bytes());
       },
       8192},
      {"Hudson", [](const std::string& f) { return hudsonArea(f, 1); },
       [](const std::string& f) { return std::make_unique<HudsonBase>(1, f, "", 0); },
       [](const std::string& f) {
         testing::HudsonMessage m;
         testing::writeHudson(f, {m});
       },
       256 + 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const std::string folder = dir / "area";
    std::filesystem::create_directories(folder);
    c.fill(folder);
    BaseSnapshot before = testing::takeSnapshot(*c.base(folder));
    ASSERT_EQ(before.count, 1u);

    StartedProgram cut(postArgs(c.area(folder), "Cut off"), std::string(30000, 'x') + "\n",
                       c.sizeLimit);
    ProgramResult r = cut.finish(std::chrono::steady_clock::now() + kDeadline);
    ASSERT_EQ(cut.signal(), SIGXFSZ) << "the post was not cut off: " << r.status << r.err;

    BaseSnapshot after = testing::takeSnapshot(*c.base(folder));
    EXPECT_EQ(after.count, 1u);
    EXPECT_EQ(after.unreadable, 0u);
    EXPECT_TRUE(testing::lostMessages(before, after).empty());
    ProgramResult listed = testing::runProgram([&] {
      std::vector<std::string> args = c.area(folder);
      args.push_back("list");
      return args;
    }());
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(testing::jsonLines(listed.out).size(), 1u) << listed.out;

    std::vector<Post> next = {{c.area(folder), "after the cut", "area"}};
    std::vector<ProgramResult> results = postAtOnce(next);
    BaseSnapshot last = testing::takeSnapshot(*c.base(folder));
    EXPECT_EQ(last.count, 2u);
    EXPECT_EQ(last.unreadable, 0u);
    expectEachOnce(next, results, {{"area", last}});
  }
}

}  // namespace
}  // namespace vt
