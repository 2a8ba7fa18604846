/*
 * Checks the command table as a whole: its size and its share per context letter, and that each
 * row's letter and CRC pair is unique. It also checks that findCommand maps a name to its own row
 * by CRC, length and first letter regardless of case, and that the four macro codes are
 * nine-letter type commands.
 */
#include "config/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "base/keyword_crc.h"

namespace vt {
namespace {

TEST(CommandTable, HoldsEveryCommandOfEachContext) {
  size_t count = 0;
  const CommandEntry* table = commandTable(&count);
  // 185 rows split 30, 47, 29 and 79 over the letters A, E, L and R.
  ASSERT_EQ(count, 185u);
  std::map<char, int> perContext;
  std::set<std::pair<char, uint16_t>> codes;
  for (size_t i = 0; i < count; ++i) {
    ++perContext[table[i].letter];
    EXPECT_TRUE(codes.insert({table[i].letter, table[i].crc}).second) << table[i].name;
  }
  EXPECT_EQ(perContext, (std::map<char, int>{{'A', 30}, {'E', 47}, {'L', 29}, {'R', 79}}));
}

// A documented name gives its own row by CRC, length and first letter; a
// stand-in (no matching readable name is known) is found by its text and
// answers to no other row.
TEST(CommandTable, EveryNameSelectsItsOwnRow) {
  size_t count = 0;
  const CommandEntry* table = commandTable(&count);
  for (size_t i = 0; i < count; ++i) {
    const CommandEntry& entry = table[i];
    const std::string name = entry.name;
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.front(), entry.letter) << name;
    if (!entry.standIn) {
      EXPECT_EQ(keywordCrc(name), entry.crc) << name;
      EXPECT_EQ(name.size(), entry.length) << name;
    }
    // Compared as pointers, so an equal row elsewhere would not pass.
    EXPECT_EQ(findCommand(name), &entry) << name;
  }
}

TEST(CommandTable, RecognisesNamesByCrcLengthAndLetter) {
  struct Case {
    const char* text;
    uint16_t code;  // 0: not a command
  };
  const Case cases[] = {
      {"ReadQuitNow", 0xCE88},   {"readquitnow", 0xCE88},
      {"READQUITNOW", 0xCE88},   {"EditSaveMsg", 0xB40F},
      {"ListGotoFirst", 0xEE0A}, {"AreaScan", 0xA58C},
      {"EditLineUp", 0x5C41},  // a stand-in name
      {"editlineup", 0x5C41},    {"ReadQuitNo", 0},
      {"XeadQuitNow", 0},        {"", 0},
  };
  // A name one letter short or with the wrong first letter gives no row even though the other
  // letters match; 0 stands for no row.
  for (const Case& c : cases) {
    const CommandEntry* entry = findCommand(c.text);
    EXPECT_EQ(entry ? entry->crc : 0, c.code) << c.text;
  }
}

TEST(CommandTable, TypeCommandsAreNineLettersLong) {
  for (uint16_t code :
       {command::kAreaMacro, command::kEditMacro, command::kListMacro, command::kReadMacro}) {
    EXPECT_TRUE(isTypeCommand(code));
    size_t count = 0;
    const CommandEntry* table = commandTable(&count);
    int found = 0;
    for (size_t i = 0; i < count; ++i) {
      // Each macro code must occur in exactly one row, and that row's name is nine characters
      // long.
      if (table[i].crc == code) {
        ++found;
        EXPECT_EQ(table[i].length, 9u);
      }
    }
    EXPECT_EQ(found, 1);
  }
  EXPECT_FALSE(isTypeCommand(command::kReadGotoMsgno));
}

}  // namespace
}  // namespace vt
