// Internet header capture: the mail header block of e-mail and news
// messages, and the RFC-From control line of the other area kinds.
#include "fido/internet_headers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fido/area_kinds.h"

namespace vt {
namespace {

// Uses a fresh capture state per call and presets the charset to "IBMPC 2", so a change by
// beginInternetCapture is visible.
MessageHeader capture(uint32_t kind, const std::vector<std::string>& lines) {
  MessageHeader header;
  header.charset = "IBMPC 2";
  InternetCapture state;
  beginInternetCapture(state, header, kind);
  for (const std::string& line : lines) captureInternetLine(state, line, header, kind);
  return header;
}

TEST(InternetHeadersTest, HeaderBlockFillsTheFieldsAndTheBodyChangesNothing) {
  struct Case {
    const char* what;
    uint32_t kind;
    std::vector<std::string> lines;
    std::string from, sender, replyTo, messageId;
  };
  // In email and news the header block ends at the first empty line and later header lines are
  // ignored; Sender fills gatewayReplyTo, Reply-To fills replyAddress and header names match in
  // any case. Netmail and echomail ignore plain header lines; only the \x01RFC-From line, in any
  // case, sets internetFrom.
  const Case cases[] = {
      {"from and reply-to, then a body From:",
       kKindEmail,
       {"From: joe@example.org\n", "Reply-To:   list@example.org\n", "\n",
        "From: someone@else.org\n"},
       "joe@example.org",
       "",
       "list@example.org",
       ""},
      {"sender and message-id",
       kKindNews,
       {"sEnDeR: gate@example.org\n", "Message-Id: <1@example.org>\n", "\n",
        "Sender: late@example.org\n", "Message-Id: <2@example.org>\n"},
       "",
       "gate@example.org",
       "",
       "<1@example.org>"},
      {"news without an empty line: all of it is the block",
       kKindNews,
       {"Subject: x\n", "text\n", "From: last@example.org\n"},
       "last@example.org",
       "",
       "",
       ""},
      {"a kludge line inside the block belongs to it",
       kKindEmail,
       {"\x01MSGID: 1:2/3 1234\n", "From: a@b\n", "\n"},
       "a@b",
       "",
       "",
       ""},
      {"the value stops at a carriage return",
       kKindEmail,
       {"From: a@b\rjunk\n"},
       "a@b",
       "",
       "",
       ""},
      {"the value is at most 99 characters",
       kKindEmail,
       {"From: " + std::string(150, 'x') + "\n"},
       std::string(99, 'x'),
       "",
       "",
       ""},
      {"netmail: RFC-From sets the sender, a plain From: nothing",
       kKindNetmail,
       {"\x01REPLYTO 2:5020/1 UUCP\n", "\x01rfc-from: joe@example.org\n", "From: x@y\n"},
       "joe@example.org",
       "",
       "",
       ""},
      {"echomail: a plain From: line sets nothing",
       kKindEchomail,
       {"From: x@y\n", "Reply-To: z@y\n"},
       "",
       "",
       "",
       ""},
  };
  for (const Case& c : cases) {
    // Names the failing case in every expectation of this iteration.
    SCOPED_TRACE(c.what);
    MessageHeader header = capture(c.kind, c.lines);
    EXPECT_EQ(header.internetFrom, c.from);
    EXPECT_EQ(header.gatewayReplyTo, c.sender);
    EXPECT_EQ(header.replyAddress, c.replyTo);
    EXPECT_EQ(header.internetMessageId, c.messageId);
  }
}

TEST(InternetHeadersTest, ReferencesAreSplitIntoWordsInOrder) {
  // References are split on any run of white space; a trailing \r\n adds no empty word.
  MessageHeader single = capture(kKindEmail, {"References: <a@x> <b@x> <c@x>\n"});
  EXPECT_EQ(single.references, (std::vector<std::string>{"<a@x>", "<b@x>", "<c@x>"}));
  MessageHeader spaced = capture(kKindEmail, {"References:    <a@x>     <b@x>   <c@x>  \r\n"});
  EXPECT_EQ(spaced.references, (std::vector<std::string>{"<a@x>", "<b@x>", "<c@x>"}));
  // After the empty line ends the block, References is no longer read.
  MessageHeader afterBlock = capture(kKindEmail, {"\n", "References: <a@x>\n"});
  EXPECT_TRUE(afterBlock.references.empty());
  // A hostile line cannot grow the list without bound.
  std::string many = "References:";
  for (int i = 0; i < 5000; ++i) many += " r";
  // 5000 words are offered; the list keeps at most 256.
  EXPECT_LE(capture(kKindEmail, {many + "\n"}).references.size(), 256u);
}

TEST(InternetHeadersTest, MailAreasReadAsLatin1AndStartWithFreshReferences) {
  MessageHeader header;
  header.charset = "CP866 2";
  header.references = {"<old@x>"};
  InternetCapture state;
  // For e-mail the charset becomes "LATIN-1 2" and old references are dropped before any line is
  // read.
  beginInternetCapture(state, header, kKindEmail);
  EXPECT_EQ(header.charset, "LATIN-1 2");
  EXPECT_TRUE(header.references.empty());
  // Other kinds keep theirs.
  MessageHeader echo;
  echo.charset = "CP866 2";
  beginInternetCapture(state, echo, kKindEchomail);
  EXPECT_EQ(echo.charset, "CP866 2");
}

}  // namespace
}  // namespace vt
