// The message filter's matching: sender, recipient (netmail only) and
// subject entries, the first match deciding, the default action.
#include "reader/message_filter.h"

#include <gtest/gtest.h>

#include "fido/area_kinds.h"

namespace vt {
namespace {

// Builds one filter entry; its mode picks the action taken when the entry matches.
HighlightRule rule(uint8_t kind, const char* name, const char* address, uint16_t mode) {
  HighlightRule r;
  r.kind = kind;
  r.namePattern = name;
  r.addressPattern = address;
  r.mode = mode;
  return r;
}

// One header serves every case: the sender is at 2:5020/1 and the recipient at 2:5020/2, so the
// address pattern 1:* fails for the sender.
TEST(MessageFilterTest, FirstMatchingEntryDecides) {
  MessageHeader header;
  header.fromName = "Joe Sender";
  header.origAddress = FidoAddress{2, 5020, 1, 0, ""};
  header.toName = "Ann Reader";
  header.destAddress = FidoAddress{2, 5020, 2, 0, ""};
  header.subject = "Buy CHEAP stuff";
  struct Case {
    const char* what;
    std::vector<HighlightRule> rules;
    uint32_t kind;
    FilterAction action;
  };
  // Name patterns ignore case, and joe* matches the whole name; subject entries match text
  // anywhere in the subject. Modes give 1 HideText, 2 SkipUnlessPersonal and 3 Skip, and a
  // recipient entry applies only to netmail.
  const Case cases[] = {
      {"no entries", {}, kKindEchomail, FilterAction::Show},
      {"sender by name and address",
       {rule(kHighlightSender, "joe*", "2:5020/*", 3)},
       kKindEchomail,
       FilterAction::Skip},
      {"sender with another address",
       {rule(kHighlightSender, "joe*", "1:*", 3)},
       kKindEchomail,
       FilterAction::Show},
      {"recipient in netmail",
       {rule(kHighlightRecipient, "ann*", "*", 1)},
       kKindNetmail,
       FilterAction::HideText},
      {"recipient outside netmail",
       {rule(kHighlightRecipient, "ann*", "*", 1)},
       kKindEchomail,
       FilterAction::Show},
      {"subject contains, case ignored",
       {rule(kHighlightSubject, "cheap", "*", 2)},
       kKindEchomail,
       FilterAction::SkipUnlessPersonal},
      {"the first match wins",
       {rule(kHighlightSubject, "stuff", "*", 1), rule(kHighlightSender, "*", "*", 3)},
       kKindEchomail,
       FilterAction::HideText},
      {"a mode word (its checksum)",
       {rule(kHighlightSender, "*", "*", 0xD7B8)},
       kKindEchomail,
       FilterAction::Skip},
  };
  // Each case gets a fresh profile, so no entry from one case reaches the next.
  for (const Case& c : cases) {
    SettingsProfile profile;
    profile.highlightRules = c.rules;
    EXPECT_EQ(filterAction(header, profile, c.kind), c.action) << c.what;
  }
  // An entry with mode 4 takes the profile's highlightMode instead: 1 yields HideText and 4 yields
  // Show.
  SettingsProfile profile;
  profile.highlightRules = {rule(kHighlightSender, "*", "*", 4)};
  profile.highlightMode = 1;
  EXPECT_EQ(filterAction(header, profile, kKindEchomail), FilterAction::HideText);
  profile.highlightMode = 4;
  EXPECT_EQ(filterAction(header, profile, kKindEchomail), FilterAction::Show);
}

// Skip skips even personal mail, while SkipUnlessPersonal skips only when the message is not
// personal; Show and HideText do not skip.
TEST(MessageFilterTest, WhatTheMovesSkip) {
  EXPECT_FALSE(filterSkips(FilterAction::Show, false));
  EXPECT_FALSE(filterSkips(FilterAction::HideText, false));
  EXPECT_TRUE(filterSkips(FilterAction::SkipUnlessPersonal, false));
  EXPECT_FALSE(filterSkips(FilterAction::SkipUnlessPersonal, true));
  EXPECT_TRUE(filterSkips(FilterAction::Skip, true));
}

}  // namespace
}  // namespace vt
