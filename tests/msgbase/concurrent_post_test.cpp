// Several vtbase processes posting into one Squish or JAM area at the same
// moment, first into an area whose files do not exist yet, then into the area
// they made: every post that answers success is in the area exactly once,
// under the number it printed, with its own text.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/msgbase/program_runs.h"
#include "tests/support/json_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::JsonValue;
using testing::ProgramResult;
using testing::ScratchDirectory;

const std::string kVtbase = std::string(VT_BINARY_DIR) + "/bin/vtbase";
constexpr int kWriters = 6;
constexpr int kRounds = 3;
constexpr auto kDeadline = std::chrono::seconds(60);

TEST(ConcurrentPost, EveryAnsweredPostIsStoredOnceWithItsText) {
  for (const char* type : {"squish", "jam"}) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(type) + " round " + std::to_string(round));
      ScratchDirectory dir;
      const std::vector<std::string> area = {kVtbase,      "--type", type,      "--path",
                                             dir / "area", "--kind", "echomail"};
      auto withArea = [&](std::vector<std::string> more) {
        std::vector<std::string> args = area;
        args.insert(args.end(), more.begin(), more.end());
        return args;
      };

      // Subject -> the number its post printed.
      std::map<std::string, std::string> posted;
      for (int wave = 0; wave < 2; ++wave) {  // into no area, then into the one made
        std::vector<testing::ProgramToRun> programs;
        std::vector<std::string> subjects;
        for (int k = 0; k < kWriters; ++k) {
          std::string subject = "Post " + std::to_string(wave) + "." + std::to_string(k);
          subjects.push_back(subject);
          programs.push_back(
              {withArea({"post", "--from", "Writer " + std::to_string(k), "--to", "All",
                         "--subject", subject, "--orig", "2:240/" + std::to_string(k + 1)}),
               "Text of " + subject + "\n"});
        }
        std::vector<ProgramResult> results = testing::runAtOnce(programs, kDeadline);
        ASSERT_EQ(results.size(), subjects.size());
        for (size_t k = 0; k < results.size(); ++k) {
          EXPECT_EQ(results[k].status, 0) << subjects[k] << ": " << results[k].err;
          if (results[k].status == 0) {
            posted[subjects[k]] = results[k].out.substr(0, results[k].out.find('\n'));
          }
        }
      }

      ProgramResult listed = testing::runProgram(withArea({"list"}));
      ASSERT_EQ(listed.status, 0) << listed.err;
      std::map<std::string, int> seen;
      size_t start = 0;
      while (start < listed.out.size()) {
        size_t end = listed.out.find('\n', start);
        std::optional<JsonValue> line = testing::parseJson(listed.out.substr(start, end - start));
        ASSERT_TRUE(line.has_value());
        ++seen[(*line)["subject"].text];
        start = end + 1;
      }
      EXPECT_EQ(seen.size(), posted.size());
      std::set<std::string> msgIds;  // every post has its own MSGID
      for (const auto& [subject, number] : posted) {
        EXPECT_EQ(seen[subject], 1) << subject;
        ProgramResult shown = testing::runProgram(withArea({"show", number}));
        ASSERT_EQ(shown.status, 0) << subject << ": " << shown.err;
        std::optional<JsonValue> message = testing::parseJson(shown.out);
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ((*message)["subject"].text, subject);
        const std::string msgId = (*message)["msgid"].text;
        EXPECT_FALSE(msgId.empty()) << subject;
        EXPECT_TRUE(msgIds.insert(msgId).second) << subject << ": MSGID repeated: " << msgId;
        std::vector<std::string> lines = (*message)["lines"].texts();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Text of " + subject), lines.end())
            << subject;
      }
    }
  }
}

}  // namespace
}  // namespace vt
