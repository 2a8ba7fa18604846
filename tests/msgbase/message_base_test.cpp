/*
 * Tests the shared message-base pieces: the text each error code reports, the TextAssembler that
 * turns stored text blocks into a TextLineList, the Squish and JAM name keys, and
 * createMessageBase choosing a base class from an area's base type. The assemble helper feeds each
 * block to one assembler as a separate add call, calls finish, and returns the line texts with the
 * optional byte count, so table cases compare plain string vectors.
 */
#include "msgbase/message_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "msgbase/msg_base.h"
#include "msgbase/name_keys.h"
#include "msgbase/squish_base.h"

namespace vt {
namespace {

// Blocks go in as separate add calls so a case can split a line, or a carriage return and its line
// feed, across blocks; lines are read only after finish, which also flushes a last line that has
// no carriage return.
std::vector<std::string> assemble(const std::vector<std::string>& blocks,
                                  uint32_t* size = nullptr) {
  TextLineList lines;
  TextAssembler text(lines);
  for (const std::string& block : blocks) text.add(block.data(), block.size());
  uint32_t bytes = text.finish();
  if (size != nullptr) *size = bytes;
  std::vector<std::string> texts;
  for (const TextLine& line : lines) texts.push_back(line.text);
  return texts;
}

TEST(ErrorText, EveryCodeInUseHasItsOwnText) {
  // The text for code 1 is the fallback; every listed code must differ from it and from every code
  // listed before it.
  const std::string fallback = errorText(1);
  std::vector<std::string> seen;
  for (uint32_t code :
       {kErrorRead, kErrorMemory, kErrorWrite, kErrorMissing, kErrorRange, kErrorBaseLock,
        kErrorSquishLocked, kErrorFull, kErrorSquishFreeFrame, kErrorSquishControlLength}) {
    std::string text = errorText(code);
    EXPECT_NE(text, fallback) << code;
    // The seen vector holds each earlier text, so a linear search finds a duplicate.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), text), seen.end()) << code;
    seen.push_back(text);
  }
  EXPECT_NE(std::string(errorText(kErrorFull)).find("full"), std::string::npos);
}

TEST(TextAssembler, LineRules) {
  struct Case {
    const char* what;
    std::vector<std::string> blocks;
    std::vector<std::string> lines;
  };
  // Rules in these cases: a carriage return ends a line, every stored line ends in "\n", and line
  // feeds and NULs vanish. The soft return 0x8D is dropped unless a kludge line starting with 0x01
  // declares CHRS or charset, in either case and before or after the soft return. A CHRS line
  // without the 0x01 declares nothing, and empty text still gives one empty line.
  const Case cases[] = {
      {"carriage returns end lines, line feeds vanish", {"A\r\nB\r"}, {"A\n", "B\n"}},
      {"last line without a carriage return", {"A\rB"}, {"A\n", "B\n"}},
      {"empty text", {}, {"\n"}},
      {"only a NUL", {std::string(1, '\0')}, {"\n"}},
      {"empty lines stay", {"\r\r"}, {"\n", "\n"}},
      {"a line split over blocks", {"Hel", "lo\r", "\nWor", "ld"}, {"Hello\n", "World\n"}},
      {"control characters belong to the line",
       {"\x01MSGID: x\r\x1b[0m\r"},
       {"\x01MSGID: x\n", "\x1b[0m\n"}},
      {"soft returns dropped without a charset",
       {"ab\x8d"
        "cd\r\x8d\r"},
       {"abcd\n", "\n"}},
      {"soft returns kept under CHRS",
       {"\x01"
        "CHRS: CP866 2\r\x8d\x8e\r"},
       {"\x01"
        "CHRS: CP866 2\n",
        "\x8d\x8e\n"}},
      {"soft returns kept under CHARSET anywhere",
       {"\x8d\r\x01"
        "charset: IBMPC\r"},
       {"\x8d\n",
        "\x01"
        "charset: IBMPC\n"}},
      {"line feeds and NULs inside a line vanish",
       {std::string("A\nB\0C\rD\r", 8)},
       {"ABC\n", "D\n"}},
      {"a clean block after a line begun in the block before",
       {"Hel", "lo\rWor\r"},
       {"Hello\n", "Wor\n"}},
      {"a CHRS word in plain text is no declaration",
       {"CHRS: CP866\r\x8d\r"},
       {"CHRS: CP866\n", "\n"}},
  };
  // Each case builds a fresh list and assembler through assemble, so no state leaks between cases.
  for (const Case& c : cases) EXPECT_EQ(assemble(c.blocks), c.lines) << c.what;
}

// A line already in the list takes part in the soft-return rule at finish: with no charset
// declared, its 0x8D is removed both when the new text has a soft return of its own and when it
// has none.
TEST(TextAssembler, SoftReturnInALineAlreadyThereCountsToo) {
  TextLineList lines;
  lines.append("\x01PID: Ed\x8d\n");
  TextAssembler text(lines);
  text.add(
      "a\x8d"
      "b\r",
      4);
  text.finish();
  std::vector<std::string> texts;
  for (const TextLine& line : lines) texts.push_back(line.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"\x01PID: Ed\n", "ab\n"}));

  TextLineList plain;
  plain.append("\x01PID: Ed\x8d\n");
  TextAssembler other(plain);
  other.add("ab\r", 3);
  other.finish();
  EXPECT_EQ(plain.first()->text, "\x01PID: Ed\n");
}

TEST(TextAssembler, CountsEveryByteRead) {
  uint32_t size = 0;
  // Every byte handed to add is counted, dropped ones too: 4 bytes in the first block plus the
  // lone soft return give 5.
  assemble({std::string("A\r\n\0", 4), "\x8d"}, &size);
  EXPECT_EQ(size, 5u);
}

// The Squish hash shifts and adds: "a" is 0x61, and "ab" is (0x61 << 4) + 0x62 = 0x672. It ignores
// case, and even 40 letters leave the top bit clear.
TEST(NameKeys, SquishHashAndJamCrc) {
  EXPECT_EQ(squishHash(""), 0u);
  EXPECT_EQ(squishHash("a"), 0x61u);
  EXPECT_EQ(squishHash("ab"), 0x672u);
  EXPECT_EQ(squishHash("Joe Sysop"), squishHash("JOE SYSOP"));
  EXPECT_EQ(squishHash(std::string(40, 'z')) & 0x80000000u, 0u);
  // The JAM CRC is the usual CRC-32 without the final inversion.
  EXPECT_EQ(jamNameCrc("123456789"), ~0xCBF43926u);
  // The JAM name CRC also ignores case, and the empty name keeps the all-ones start value.
  EXPECT_EQ(jamNameCrc("Joe Sysop"), jamNameCrc("joe sysop"));
  EXPECT_EQ(jamNameCrc(""), 0xFFFFFFFFu);
}

TEST(Factory, BuildsTheBaseOfTheAreaType) {
  enum class Expect { Created, Refused, EitherWithReason };
  struct Case {
    uint8_t baseType;
    Expect expect;
  };
  // The Hudson, JAM and Squish classes arrive one by one; until one does, the
  // factory refuses its type with a reason.
  const Case cases[] = {{kBaseMsg, Expect::Created},
                        {kBaseHudson, Expect::EitherWithReason},
                        {kBaseJam, Expect::EitherWithReason},
                        {kBaseSquish, Expect::EitherWithReason},
                        {kBaseWildcat, Expect::Refused},
                        {kBasePcBoard, Expect::Refused},
                        {0, Expect::Refused},
                        {15, Expect::Refused}};
  // The settings give a last-read file name and number and one identity for the factory to draw
  // on.
  Settings settings;
  settings.msgLastReadName = "lastread.dat";
  settings.msgLastReadNumber = 3;
  settings.identities.push_back(Identity{"Joe Sysop", FidoAddress{2, 240, 5, 0, ""}});
  for (const Case& c : cases) {
    AreaRecord area;
    // The path does not exist, so creating a base must not need its directory; none of these bases
    // is opened.
    area.path = "/nonexistent/area";
    area.board = 1;
    area.setBaseType(c.baseType);
    area.setKind(kKindNetmail);
    std::string why;
    std::unique_ptr<MessageBase> base = createMessageBase(area, settings, &why);
    if (c.expect == Expect::Created) {
      ASSERT_NE(base, nullptr) << int(c.baseType);
    }
    if (c.expect == Expect::Refused) {
      EXPECT_EQ(base, nullptr) << int(c.baseType);
    }
    // A created base points at the very AreaRecord it was built from, reports the area's kind, and
    // starts with no message locked.
    if (base) {
      EXPECT_EQ(base->area(), &area);
      EXPECT_EQ(base->areaKind(), kKindNetmail);
      EXPECT_EQ(base->lockedMessage(), 0u);
    } else {
      EXPECT_FALSE(why.empty()) << int(c.baseType);
    }
  }
  // Without the reason pointer, the factory still builds a Msg base, and that base keeps the area
  // path unchanged.
  AreaRecord msgArea;
  msgArea.path = "/nonexistent/area";
  msgArea.setBaseType(kBaseMsg);
  std::unique_ptr<MessageBase> base = createMessageBase(msgArea, settings);
  auto* msg = dynamic_cast<MsgBase*>(base.get());
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->path(), "/nonexistent/area");
}

}  // namespace
}  // namespace vt
