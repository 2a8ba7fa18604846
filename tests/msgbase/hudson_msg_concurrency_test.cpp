// Several vtbase processes posting into one Hudson base or *.MSG area at the
// same moment (also into an area or board that does not exist yet), a post
// while crashmail tosses into the same *.MSG area, and posts cut off while
// they write: afterwards every message is there exactly once with its own
// text, and nothing half-written shows.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/area_record.h"
#include "msgbase/hudson_base.h"
#include "msgbase/msg_base.h"
#include "tests/msgbase/damage_matrix.h"
#include "tests/msgbase/program_runs.h"
#include "tests/support/hudson_fixture.h"
#include "tests/support/msg_fixture.h"
#include "tests/support/scratch_directory.h"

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
  std::vector<std::string> more = {"post",      "--from", "Writer", "--to",   "All",
                                   "--subject", subject,  "--orig", "2:240/5"};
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
  std::vector<testing::ProgramToRun> runs;
  for (const Post& p : posts) runs.push_back({postArgs(p.area, p.text), p.text + "\n"});
  return testing::runAtOnce(runs, kDeadline);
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

// Every message of the snapshots carries its own MSGID.
void expectUniqueMsgIds(const std::map<std::string, BaseSnapshot>& snapshots) {
  std::set<std::string> seen;
  for (const auto& [where, snapshot] : snapshots) {
    for (const auto& [number, messages] : snapshot.messages) {
      for (const testing::ReadMessage& m : messages) {
        for (const std::string& line : m.lines) {
          if (line.rfind("\x01MSGID:", 0) != 0) continue;
          EXPECT_TRUE(seen.insert(line.substr(line.find(' ', 8) + 1)).second)
              << where << " " << number << ": MSGID repeated: " << line.substr(1);
        }
      }
    }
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
  expectUniqueMsgIds(snapshots);
  // Only messages and the MSGID serial file that vtbase keeps beside them.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() == "msgid.dat") continue;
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
    posts.push_back(
        {hudsonArea(folder, board), "hudson writer " + std::to_string(i), std::to_string(board)});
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
  expectUniqueMsgIds(snapshots);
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

// One packet of many echomail messages for TEST.ECHO, from the packet
// header and message fields of a packet crashwrite made.
std::string packetOf(const std::string& crashwritePacket, const std::vector<std::string>& texts) {
  constexpr size_t kPacketHeader = 58;
  constexpr size_t kFixedFields = 14 + 20;  // message type to cost, then the date
  std::string packet = crashwritePacket.substr(0, kPacketHeader);
  std::string fixed = crashwritePacket.substr(kPacketHeader, kFixedFields);
  for (size_t i = 0; i < texts.size(); ++i) {
    char msgid[24];
    std::snprintf(msgid, sizeof msgid, "%08zx", i + 1);
    packet += fixed + "All" + '\0' + "Far Writer" + '\0' + "Tossed " + std::to_string(i) + '\0' +
              "AREA:TEST.ECHO\r\x01MSGID: 2:240/1.0 " + msgid + "\r" + texts[i] +
              "\r--- \r * Origin: Far (2:240/1.0)\r" + '\0';
  }
  return packet + std::string(2, '\0');
}

// crashmail tosses many echomail messages into the *.MSG area while the posts
// go into it: they are let go once the first tossed message is there.
TEST(HudsonMsgConcurrency, MsgPostsWhileCrashmailTossesIntoTheSameArea) {
  if (testing::findProgram("crashmail").empty() || testing::findProgram("crashwrite").empty()) {
    GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
  }
  ScratchDirectory dir;
  const std::string root = dir.path();
  for (const char* d : {"in", "out", "tmp", "template", "netmail", "echo", "bad"}) {
    std::filesystem::create_directory(dir / d);
  }
  const std::string prefs = dir.write(
      "crashmail.prefs",
      "SYSOP \"Test Sysop\"\nLOGFILE \"" + root + "/log\"\nDUPEFILE \"" + root +
          "/dupes\" 200\nDUPEMODE IGNORE\nINBOUND \"" + root + "/in\"\nOUTBOUND \"" + root +
          "/out\"\nTEMPDIR \"" + root + "/tmp\"\nCREATEPKTDIR \"" + root + "/tmp\"\nPACKETDIR \"" +
          root + "/out\"\nSTATSFILE \"" + root +
          "/stats\"\nAKA 2:240/5\nNODE 2:240/1 \"\" \"\"\nMSG_HIGHWATER\n"
          "NETMAIL \"NETMAIL\" 2:240/5 MSG \"" +
          root + "/netmail\"\nAREA \"BAD\" 2:240/5 MSG \"" + root +
          "/bad\"\nAREA \"TEST.ECHO\" 2:240/5 MSG \"" + root + "/echo\"\nEXPORT 2:240/1\n");
  ProgramResult made = testing::runProgram(
      {"crashwrite",  "DIR",      dir / "template", "TEXT",     dir.write("text.txt", "x\n"),
       "PKTFROMADDR", "2:240/1",  "PKTTOADDR",      "2:240/5",  "FROMNAME",
       "Far Writer",  "FROMADDR", "2:240/1",        "TONAME",   "All",
       "TOADDR",      "2:240/5",  "SUBJECT",        "Template", "AREA",
       "TEST.ECHO"});
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  std::string crashwritePacket;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "template")) {
    crashwritePacket = ScratchDirectory::read(entry.path().string());
  }
  ASSERT_GT(crashwritePacket.size(), 100u);
  std::vector<std::string> tossed;
  for (int i = 0; i < 1500; ++i) tossed.push_back("tossed message " + std::to_string(i));
  dir.write("in/00000001.pkt", packetOf(crashwritePacket, tossed));

  std::vector<Post> posts;
  std::vector<std::unique_ptr<StartedProgram>> programs;
  for (int i = 0; i < 6; ++i) {
    posts.push_back({msgArea(dir / "echo"), "posted " + std::to_string(i), "echo"});
    programs.push_back(std::make_unique<StartedProgram>(
        postArgs(posts.back().area, posts.back().text), posts.back().text + "\n", 0, true));
  }
  // The posts have looked at the folder and wait for their text when the
  // tosser starts; they go once it is well under way. (crashmail creates its
  // files without checking that the name is still free, so a message given
  // the very number it is about to write would be written over by it; posts
  // that find many numbers taken jump ahead of the writer.)
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  for (auto& program : programs) {
    while (!program->waitingForInput() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  StartedProgram tosser({"crashmail", "SETTINGS", prefs, "TOSS"}, "");
  while (!std::filesystem::exists(dir / "echo/100.msg") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  for (auto& program : programs) program->release();
  std::vector<ProgramResult> results;
  for (auto& program : programs) results.push_back(program->finish(deadline));
  ProgramResult toss = tosser.finish(deadline);
  ASSERT_EQ(toss.status, 0) << toss.out << toss.err;

  MsgBase base(dir / "echo", "lastread", 0);
  std::map<std::string, BaseSnapshot> snapshots = {{"echo", testing::takeSnapshot(base)}};
  EXPECT_EQ(snapshots["echo"].count, tossed.size() + posts.size());
  EXPECT_EQ(snapshots["echo"].unreadable, 0u);
  expectEachOnce(posts, results, snapshots);
  for (const std::string& text : tossed) {
    EXPECT_EQ(numbersHolding(snapshots["echo"], text).size(), 1u) << text;
  }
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
