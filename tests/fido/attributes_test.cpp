/*
 * Tests of the attribute flag-name table: parsing names from text, formatting a set in table order
 * with a trailing space per name, round trips over every entry of kFlagNames, the control-flags
 * subset and the mixed-case display text.
 */
#include "fido/attributes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vt {
namespace {

TEST(Attributes, ParseFlagNames) {
  struct Case {
    const char* text;
    AttributeSet expected;
  };
  // Names are found as substrings regardless of case, so "PVTCRA" yields two flags while "PV T"
  // yields none; readAttributes gives the same result as parseFlagNames for each case.
  const Case cases[] = {
      {"", 0},
      {"dir imm", attr::kDirect | attr::kImmediate},
      {"DIRECT", attr::kDirect},
      {"pvt k/s loc", attr::kPrivate | attr::kKillSent | attr::kLocal},
      {"A/S tfs Kfs", attr::kArchiveSent | attr::kTruncFileSent | attr::kKillFileSent},
      {"PV T", 0},
      {"no names here", 0},
      // Substring search across word boundaries, as the configuration expects.
      {"PVTCRA", attr::kPrivate | attr::kCrash},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseFlagNames(c.text), c.expected) << c.text;
    EXPECT_EQ(readAttributes(c.text), c.expected) << c.text;
  }
}

TEST(Attributes, FormatFlagNamesUsesTableOrder) {
  struct Case {
    AttributeSet set;
    const char* expected;
  };
  // kScanned has no name and prints nothing; names come out in table order, not the order bits
  // were set.
  const Case cases[] = {
      {0, ""},
      {attr::kPrivate | attr::kLocal | attr::kKillSent, "PVT K/S LOC "},
      {attr::kPrivate | attr::kCrash, "PVT CRA "},
      {attr::kScanned, ""},
      {attr::kZoneGate | attr::kPrivate, "PVT ZON "},
  };
  for (const Case& c : cases) EXPECT_EQ(formatFlagNames(c.set), c.expected) << c.set;
}

// Each table entry must have a distinct bit; 28 entries together cover 0x0FFFFFFF, and kScanned
// lies outside it, so flagName returns null for it.
TEST(Attributes, EveryNamedBitRoundTrips) {
  std::set<AttributeSet> bits;
  AttributeSet all = 0;
  for (const FlagName& entry : kFlagNames) {
    EXPECT_TRUE(bits.insert(entry.bit).second) << entry.name;
    EXPECT_EQ(parseFlagNames(entry.name), entry.bit) << entry.name;
    EXPECT_STREQ(flagName(entry.bit), entry.name);
    all |= entry.bit;
  }
  EXPECT_EQ(bits.size(), 28u);
  EXPECT_EQ(all, 0x0FFFFFFFu);
  EXPECT_EQ(parseFlagNames(formatFlagNames(all)), all);
  EXPECT_EQ(flagName(attr::kScanned), nullptr);
}

TEST(Attributes, ControlFlagsText) {
  struct Case {
    AttributeSet set;
    const char* expected;
  };
  // Only twelve names can ever appear here; with every bit set PVT and CRA are still absent.
  const Case cases[] = {
      {attr::kPrivate | attr::kCrash, ""},
      {attr::kImmediate | attr::kDirect, "DIR IMM "},
      {attr::kConfirmReq | attr::kHold | attr::kLocked, "HLD LOK CFM "},
      {0xFFFFFFFFu, "HLD A/S DIR ZON HUB FRQ IMM XMA KFS TFS LOK CFM "},
  };
  for (const Case& c : cases) EXPECT_EQ(controlFlagsText(c.set), c.expected) << c.set;
}

TEST(Attributes, DisplayText) {
  struct Case {
    AttributeSet set;
    const char* expected;
  };
  // The display text has its own order and marks some flags in upper case, others in lower case.
  const Case cases[] = {
      {0, ""},
      {attr::kPrivate | attr::kCrash, "pvt CRA "},
      {attr::kLocal | attr::kUnsent, "UNS loc "},
      {attr::kScanned | attr::kTransit | attr::kDeleted, "DEL scn trs "},
      {0xFFFFFFFFu,
       "DEL LOK UNS pvt CRA rcv snt scn fil frq urq fwd orp k/s loc hld a/s IMM DIR RRQ rrc "
       "cfm arq tfs kfs xma hub zon trs "},
  };
  for (const Case& c : cases) EXPECT_EQ(attributeDisplayText(c.set), c.expected) << c.set;
}

}  // namespace
}  // namespace vt
