// The shipped help texts name commands between two 0x80 markers; the viewer
// shows the keys bound to them, so every name must be one the command table
// knows, or the help would say "n/a" for a command that has keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/command_table.h"
#include "tools/help_source.h"

namespace vt {
namespace {

TEST(HelpCommandNames, EveryCommandInTheShippedHelpIsKnown) {
  std::ifstream in(VT_HELP_SOURCE, std::ios::binary);
  ASSERT_TRUE(in) << VT_HELP_SOURCE;
  std::stringstream source;
  source << in.rdbuf();
  std::vector<help::TopicRecord> topics;
  std::string error;
  ASSERT_TRUE(help::parseHelpSource(source.str(), "veltrm.txt", topics, error)) << error;

  const char marker = static_cast<char>(help::kCommandMarker);
  int named = 0;
  for (const help::TopicRecord& topic : topics) {
    std::string_view text = topic.text;
    for (size_t open = text.find(marker); open != std::string_view::npos;) {
      size_t close = text.find(marker, open + 1);
      ASSERT_NE(close, std::string_view::npos) << "topic " << topic.number;
      std::string_view name = text.substr(open + 1, close - open - 1);
      name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
      name = name.substr(0, name.find(' '));
      EXPECT_NE(findCommand(name), nullptr) << "topic " << topic.number << ": " << name;
      ++named;
      open = text.find(marker, close + 1);
    }
  }
  EXPECT_GT(named, 10);
}

// The reader's help lists every command of its context (but those that do
// nothing), so each has its keys and a line saying what it does.
TEST(HelpCommandNames, TheReaderTopicListsEveryReaderCommand) {
  std::ifstream in(VT_HELP_SOURCE, std::ios::binary);
  ASSERT_TRUE(in) << VT_HELP_SOURCE;
  std::stringstream source;
  source << in.rdbuf();
  std::vector<help::TopicRecord> topics;
  std::string error;
  ASSERT_TRUE(help::parseHelpSource(source.str(), "veltrm.txt", topics, error)) << error;
  auto reader = std::find_if(topics.begin(), topics.end(),
                             [](const help::TopicRecord& topic) { return topic.number == 1003; });
  ASSERT_NE(reader, topics.end());
  const char marker = static_cast<char>(help::kCommandMarker);
  size_t count = 0;
  const CommandEntry* table = commandTable(&count);
  for (size_t i = 0; i < count; ++i) {
    if (table[i].letter != 'R' || std::string_view(table[i].name).starts_with("ReadUnused"))
      continue;
    // The name fills its span, or blanks pad it.
    const std::string named = marker + std::string(table[i].name);
    EXPECT_TRUE(reader->text.find(named + ' ') != std::string::npos ||
                reader->text.find(named + marker) != std::string::npos)
        << table[i].name;
  }
}

}  // namespace
}  // namespace vt
