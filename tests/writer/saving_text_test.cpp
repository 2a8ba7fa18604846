// Quoting, neutralising, preparing the text and the control lines of the
// messages being saved.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "base/version.h"
#include "msgbase/msg_base.h"
#include "tests/support/scoped_environment.h"
#include "tests/writer/saving_fixture.h"
#include "ui/key_codes.h"
#include "writer/copy_lines.h"

namespace vt::test {
namespace {

const std::string kTear = std::string("--- ") + kVersionString + "\n";

// ---- Neutralising ----

TEST(Neutralising, ForeignLinesLoseTheirMeaning) {
  // Default settings, so the built-in replacements apply.
  resetSettings("", 80);
  // Each pair shows one rule. A leading control byte becomes '@', and every " * Origin:" becomes "
  // + Origin:". A leading "---" becomes "-+- " and gains a newline when it had none. A leading
  // SEEN-BY, CC:, XP:, XC: or CP:, in any case, gets '+' in place of its '-' or ':'. Indented
  // text, mid-line text and the empty line stay as they are.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\x01MSGID: 1:2/3 abc\n", "@MSGID: 1:2/3 abc\n"},
      {" * Origin: Far (1:2/3)\n", " + Origin: Far (1:2/3)\n"},
      {"a * Origin: b * Origin: c\n", "a + Origin: b + Origin: c\n"},
      {"---\n", "-+- \n"},
      {"---", "-+- \n"},
      {"--- Tosser 1.0\n", "-+- Tosser 1.0\n"},
      {"SEEN-BY: 1/2 3\n", "SEEN+BY: 1/2 3\n"},
      {"CC: Joe Bloggs\n", "CC+ Joe Bloggs\n"},
      {"cc: @/etc/passwd\n", "cc+ @/etc/passwd\n"},
      {"XP: *\n", "XP+ *\n"},
      {"Xc: ECHO\n", "Xc+ ECHO\n"},
      {"CP: ECHO\n", "CP+ ECHO\n"},
      {" CC: indented stays\n", " CC: indented stays\n"},
      {"Text --- with SEEN\n", "Text --- with SEEN\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string line = c.in;
    neutraliseLine(line);
    EXPECT_EQ(line, c.out) << c.in;
    // The result must never read as an instruction.
    EXPECT_EQ(instructionOf(line), TextInstruction::None) << c.in;
  }
}

TEST(Neutralising, UsesTheConfiguredReplacements) {
  resetSettings("", 80);
  // Replacements are taken from the settings instead of the built-in ones.
  settings().invalidatedOrigin = " # Origin:";
  settings().invalidatedTearLine = "=== ";
  settings().invalidatedSeenBy = "SEEN#BY";
  std::string a = " * Origin: x\n", b = "--- y\n", c = "SEEN-BY: 1/1\n";
  neutraliseLine(a);
  neutraliseLine(b);
  neutraliseLine(c);
  EXPECT_EQ(a, " # Origin: x\n");
  EXPECT_EQ(b, "=== y\n");
  EXPECT_EQ(c, "SEEN#BY: 1/1\n");
  // Settings are reset so later tests see the defaults again.
  resetSettings("", 80);
}

// ---- Quoting ----

TEST(Quoting, PrefixFromTheInitials) {
  // F, M and L in a template stand for the initials of the first, second and third words of the
  // name. A letter without its word is dropped, so "John Doe" gives "JD> ", and runs of spaces are
  // skipped. A template without the letters stays as it is, an empty name drops every letter, and
  // a word holding the \x1b byte gives no initial.
  struct Case {
    const char* quoteTemplate;
    const char* name;
    const char* prefix;
  } cases[] = {
      {"FML> ", "John Doe", "JD> "},
      {"FML> ", "John Quincy Public", "JQP> "},
      {"FML> ", "Cher", "C> "},
      {"FML> ", "  Anna   Maria Bell Smith", "AMB> "},
      {" FL> ", "Anna Maria Bell", " AB> "},
      {"> ", "John Doe", "> "},
      {"FML> ", "", "> "},
      {"FML> ",
       "\x1b"
       "x Doe",
       "D> "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quotePrefixFor(c.quoteTemplate, c.name), c.prefix) << c.name;
  }
  // Whatever the template, the prefix is cut to 40 characters.
  EXPECT_EQ(quotePrefixFor(std::string(100, 'x'), "A B").size(), 40u);
}

// Quotes a message from the given sender, using the template "FML> " at the given width; only the
// sender's name is set in the answered header.
std::vector<std::string> quote(const std::vector<std::string>& raw, int width = 78,
                               const std::string& from = "John Doe") {
  resetSettings("", 80);
  TextLineList lines;
  fillLines(lines, raw);
  MessageHeader answered;
  answered.fromName = from;
  return linesOf(*quoteLines(lines, answered, "FML> ", width));
}

// The words of the lines after their quote prefix.
std::string wordsAfter(const std::vector<std::string>& lines, const std::string& prefix) {
  // Checks that every line starts with the prefix, strips trailing newlines and spaces, and joins
  // the rests with single spaces, so wrapped output can be compared word for word with its source.
  std::string words;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
    std::string rest = line.substr(prefix.size());
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == ' ')) rest.pop_back();
    words += (words.empty() ? "" : " ") + rest;
  }
  return words;
}

TEST(Quoting, LinesArePrefixedAndNeutralised) {
  // Plain text gets "JD> ". Blank, blank-looking and empty lines become a bare newline. Existing
  // quotes are deepened in their own prefix, with the leading space dropped. Tear, control,
  // origin, CC and XP lines are neutralised behind the prefix.
  EXPECT_EQ(quote({"Hello there\n", "\n", "   \n", "", " JD> old quote\n", "MK> older", "---\n",
                   "\x01MSGID: 1:2/3 1\n", " * Origin: Far (1:2/3)\n", "CC: Someone\n", "XP: *\n"}),
            (std::vector<std::string>{"JD> Hello there\n", "\n", "\n", "\n", "JD>> old quote\n",
                                      "MK>> older\n", "JD> -+- \n", "JD> @MSGID: 1:2/3 1\n",
                                      "JD>  + Origin: Far (1:2/3)\n", "JD> CC+ Someone\n",
                                      "JD> XP+ *\n"}));
}

TEST(Quoting, SoftLinesFormOneParagraph) {
  // A line ending in a space without a newline is soft and joins the next into one quoted line;
  // the empty line ends the paragraph.
  EXPECT_EQ(quote({"one two ", "three four\n", "\n", "five\n"}),
            (std::vector<std::string>{"JD> one two three four\n", "\n", "JD> five\n"}));
}

TEST(Quoting, LongParagraphsAreWrappedWithThePrefix) {
  std::string words;
  // Forty words, word0 to word39, far wider than 40 columns.
  for (int i = 0; i < 40; ++i) words += (i ? " word" : "word") + std::to_string(i);
  const std::vector<std::string> lines = quote({words + "\n", "next\n"}, 40);
  ASSERT_GT(lines.size(), 5u) << ::testing::PrintToString(lines);
  for (const std::string& line : lines) {
    // Each line fits the width of 40 without its newline, and each ends with one.
    EXPECT_LE(line.size() - 1, 40u) << line;
    EXPECT_EQ(line.back(), '\n') << line;
  }
  // Rejoined, the wrapped lines give the paragraph back word for word.
  EXPECT_EQ(wordsAfter(std::vector<std::string>(lines.begin(), lines.end() - 1), "JD> "), words);
  EXPECT_EQ(lines.back(), "JD> next\n");
}

TEST(Quoting, NestedQuotesAreRewrappedIntoTheirNextLine) {
  std::string longQuote;
  for (int i = 0; i < 12; ++i) longQuote += (i ? " part" : "part") + std::to_string(i);
  const std::vector<std::string> lines =
      quote({" MK> " + longQuote + "\n", " MK> and the tail\n", "\n", "Mine\n"}, 50);
  // Three quoted lines, the blank line, and the new quote of "Mine".
  ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
  const std::vector<std::string> quoted(lines.begin(), lines.begin() + 3);
  EXPECT_EQ(wordsAfter(quoted, "MK>> "), longQuote + " and the tail");
  for (const std::string& line : quoted) EXPECT_LE(line.size(), 51u) << line;
  // The wrapped rest flowed into the next quoted line: no short line is
  // left in the middle.
  EXPECT_GT(lines[1].size(), 40u) << lines[1];
  EXPECT_EQ(lines[2].back(), '\n');
  EXPECT_EQ(lines[3], "\n");
  EXPECT_EQ(lines[4], "JD> Mine\n");
}

// ---- Control lines ----

class Kludges : public SavingScreen {};

TEST_F(Kludges, InTheOrderTheyAreWritten) {
  AreaRecord& net = addTestArea("NETMAIL", kBaseMsg, kKindNetmail, "2:5020/1");
  AreaRecord& echo = addTestArea("ECHO", kBaseMsg, kKindEchomail, "2:5020/1");
  // A *.MSG base used only for the header that buildKludges fills.
  MsgBase base(net.path, "lastread", 0);
  // The first case is netmail with every option. It gives AREA, FMPT 7 and TOPT 3 from the points,
  // INTL, a MSGID with domain, REPLY cut at the carriage return, PID, CHRS, FLAGS DIR from kDirect
  // alone, and TZUTC 0100 from offset 100. The second is echomail: no AREA though the profile
  // asks, no REPLY for an empty one, CHARSET when CHRS is off, no FLAGS, and -0500. The third has
  // no AREA, points, charset or attributes, and offset 0 falls back to the local zone.
  struct Case {
    AreaRecord* area;
    const char* from;
    const char* to;
    bool withArea, writeArea, chrs, flags;
    int16_t offset;
    std::string reply, charset;
    AttributeSet attributes;
    std::vector<std::string> expected;
  } cases[] = {
      {&net,
       "2:5020/1.7@fidonet",
       "2:5030/2.3",
       true,
       true,
       true,
       true,
       100,
       "2:5030/2 abcd\rjunk",
       "IBMPC 2",
       attr::kPrivate | attr::kDirect,
       {"\x01"
        "AREA: NETMAIL\n",
        "\x01"
        "FMPT 7\n",
        "\x01"
        "TOPT 3\n",
        "\x01"
        "INTL 2:5030/2 2:5020/1\n",
        "\x01MSGID: 2:5020/1.7@fidonet ", "\x01REPLY: 2:5030/2 abcd\n",
        std::string("\x01PID: ") + kPidString + "\n",
        "\x01"
        "CHRS: IBMPC 2\n",
        "\x01"
        "FLAGS DIR \n",
        "\x01TZUTC: 0100\n"}},
      {&echo,
       "2:5020/1",
       "",
       false,
       true,
       false,
       false,
       -500,
       "",
       "LATIN-1 2",
       attr::kDirect,
       {"\x01MSGID: 2:5020/1 ", std::string("\x01PID: ") + kPidString + "\n",
        "\x01"
        "CHARSET: LATIN-1 2\n",
        "\x01TZUTC: -0500\n"}},
      {&net,
       "2:5020/1",
       "2:5030/2",
       true,
       false,
       true,
       true,
       0,
       "",
       "",
       0,
       {"\x01"
        "INTL 2:5030/2 2:5020/1\n",
        "\x01MSGID: 2:5020/1 ", std::string("\x01PID: ") + kPidString + "\n",
        "\x01TZUTC: -0330\n"}},  // none configured: the local zone's (TZ below)
  };
  // Newfoundland standard time, three and a half hours west of UTC; the
  // zone is read again once TZ is back (members end in reverse order).
  struct ZoneReread {
    ~ZoneReread() { tzset(); }
  } reread;
  testing::ScopedEnvironment zone;
  zone.set("TZ", "NST3:30");
  // Makes the C library read the new TZ before buildKludges runs.
  tzset();
  for (const Case& c : cases) {
    // Profile switches and offset are set per case, and the area is pointed at the default profile
    // so they take effect.
    defaultProfile().writeAreaLine = c.writeArea;
    defaultProfile().useChrsKludge = c.chrs;
    defaultProfile().writeFlagsKludge = c.flags;
    settings().utcOffset = c.offset;
    c.area->profile = &defaultProfile();
    MessageHeader& h = base.header();
    // Cleared so the previous case's control lines and addresses are not carried over.
    h.clear();
    h.origAddress = addressOf(c.from);
    h.destAddress = addressOf(c.to);
    h.attributes = c.attributes;
    SaveContext given;
    given.replyText = c.reply;
    given.charset = c.charset;
    buildKludges(base, *c.area, given, c.withArea);
    std::vector<std::string> lines = linesOf(h.controlLines);
    ASSERT_EQ(lines.size(), c.expected.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (c.expected[i].starts_with("\x01MSGID")) {
        // The serial: eight hexadecimal digits.
        EXPECT_EQ(lines[i].substr(0, c.expected[i].size()), c.expected[i]);
        // Nine more characters: the serial and the newline.
        EXPECT_EQ(lines[i].size(), c.expected[i].size() + 9) << lines[i];
      } else {
        EXPECT_EQ(lines[i], c.expected[i]);
      }
    }
  }
}

TEST_F(Kludges, SerialsRise) {
  const uint32_t a = nextMsgIdSerial();
  const uint32_t b = nextMsgIdSerial();
  EXPECT_NE(a, b);
  // The signed difference stays negative across a wrap of the counter: a = 0xFFFFFFFF and b = 0
  // give a - b = 0xFFFFFFFF, which is -1 as int32_t.
  EXPECT_LT(static_cast<int32_t>(a - b), 0);
}

// ---- Preparing the text ----

class Preparing : public SavingScreen {
 protected:
  void SetUp() override {
    SavingScreen::SetUp();
    // Three echo areas for crossposts, two OTHER.* areas for the wildcard, and an email area, all
    // on one address.
    net = &addTestArea("NETMAIL", kBaseMsg, kKindNetmail, "2:5020/1");
    echo1 = &addTestArea("ECHO1", kBaseMsg, kKindEchomail, "2:5020/1");
    echo2 = &addTestArea("ECHO2", kBaseMsg, kKindEchomail, "2:5020/1");
    echo3 = &addTestArea("ECHO3", kBaseMsg, kKindEchomail, "2:5020/1");
    addTestArea("OTHER.A", kBaseMsg, kKindEchomail, "2:5020/1");
    addTestArea("OTHER.B", kBaseMsg, kKindEchomail, "2:5020/1");
    mail = &addTestArea("MAIL", kBaseMsg, kKindEmail, "2:5020/1");
    // No charset, so context.charset stays empty unless a test sets one.
    defaultProfile().charset.clear();
  }

  std::vector<std::string> prepare(AreaRecord& area, const std::vector<std::string>& lines,
                                   bool expectOk = true) {
    // composeFor resets the context, so after each call it reflects only this preparation. Netmail
    // gets the recipient 2:5020/2, which becomes the first copy.
    composeFor(area, "Joe Recipient", area.kind() == kKindNetmail ? "2:5020/2" : "");
    fillLines(text, lines);
    EXPECT_EQ(prepareText(text, context), expectOk);
    return linesOf(text);
  }

  std::vector<std::string> tags() const {
    std::vector<std::string> out;
    // Hidden crossposts are marked with '#'.
    for (const CrosspostEntry& e : context.crossposts) out.push_back(e.tag + (e.hidden ? "#" : ""));
    return out;
  }
  std::vector<std::string> copies() const {
    std::vector<std::string> out;
    for (const CopyEntry& e : context.copies) {
      out.push_back(e.name + " " + formatAddress4D(e.address) + (e.hidden ? " #" : ""));
    }
    return out;
  }

  AreaRecord *net = nullptr, *echo1 = nullptr, *echo2 = nullptr, *echo3 = nullptr, *mail = nullptr;
  TextLineList text;
};

TEST_F(Preparing, TearLineIsSetAndTheOriginMovedToTheEnd) {
  // Trailing spaces are removed, the typed tear is replaced where it stood, and the origin moves
  // after all remaining text.
  EXPECT_EQ(
      prepare(*echo1,
              {"Hello   \n", " * Origin: My BBS (2:5020/1)\n", "--- old tear\n", "after \n"}),
      (std::vector<std::string>{"Hello\n", kTear, "after\n", " * Origin: My BBS (2:5020/1)\n"}));
  // A soft origin line is joined with its continuation.
  EXPECT_EQ(prepare(*echo1, {"Hi\n", " * Origin: A long ", "origin\n"}),
            (std::vector<std::string>{"Hi\n", kTear, " * Origin: A long origin\n"}));
  // Netmail gets the tear at the end. A soft line stays soft, and the unterminated last line gains
  // a newline.
  EXPECT_EQ(prepare(*net, {"soft ", "Hi"}), (std::vector<std::string>{"soft ", "Hi\n", kTear}));
  // In netmail an origin line is text like any other.
  EXPECT_EQ(prepare(*net, {" * Origin: x\n", "Hi\n", "---\n"}),
            (std::vector<std::string>{" * Origin: x\n", "Hi\n", kTear}));
  EXPECT_TRUE(context.hasText);
}

TEST_F(Preparing, ControlLinesWrittenAnewAreRemoved) {
  // Control lines that the saving writes anew are dropped; an unknown one stays.
  EXPECT_EQ(prepare(*net, {"\x01MSGID: 1:2/3 4\n", "\x01PID: x\n",
                           "\x01"
                           "CHRS: LATIN-1 2\n",
                           "\x01"
                           "FLAGS DIR\n",
                           "\x01"
                           "FOO: kept\n",
                           "Text\n"}),
            (std::vector<std::string>{"\x01"
                                      "FOO: kept\n",
                                      "Text\n", kTear}));
  // In an email area, the header lines up to the first empty line are dropped along with that
  // line; a later header-like line is text.
  EXPECT_EQ(prepare(*mail, {"From: a@b\n", "Subject: s\n", "\n", "Body\n", "Date: kept\n"}),
            (std::vector<std::string>{"Body\n", "Date: kept\n", kTear}));
}

TEST_F(Preparing, NothingLeftMeansNoText) {
  // Blank lines and a dropped control line leave nothing, and no tear line is added.
  EXPECT_TRUE(prepare(*net, {"  \n", "\n", "\x01PID: x\n"}).empty());
  EXPECT_FALSE(context.hasText);
}

TEST_F(Preparing, CopyMenuChoices) {
  // The number of downs picks the menu entry. None leaves the CC line as text and sends only to
  // the recipient. Keep keeps the line and makes three copies. Each writes one line per visible
  // copy. Summary writes names only. Hidden writes the lines as control lines. Bob, hidden by '#',
  // gets a copy but is named in no line.
  struct Case {
    int downs;
    int32_t choice;
    std::vector<std::string> lines;
    size_t copies;
  } cases[] = {
      {0, kCopyNone, {"CC: Ann Smith 2:5020/3, #Bob 2:5020/4\n", "Body\n", kTear}, 1},
      {1, kCopyKeepLine, {"CC: Ann Smith 2:5020/3, #Bob 2:5020/4\n", "Body\n", kTear}, 3},
      {2,
       kCopyLinePerCopy,
       {"CC: Joe Recipient 2:5020/2\n", "CC: Ann Smith 2:5020/3\n", "Body\n", kTear},
       3},
      {3, kCopySummaryLine, {"CC: Joe Recipient, Ann Smith\n", "Body\n", kTear}, 3},
      {4,
       kCopyHiddenLines,
       {"\x01"
        "CC: Joe Recipient 2:5020/2\n",
        "\x01"
        "CC: Ann Smith 2:5020/3\n",
        "Body\n", kTear},
       3},
  };
  for (const Case& c : cases) {
    std::vector<KeyCode> keys(static_cast<size_t>(c.downs), kbDown);
    keys.push_back(kbEnter);
    script(keys);
    EXPECT_EQ(prepare(*net, {"CC: Ann Smith 2:5020/3, #Bob 2:5020/4\n", "Body\n"}), c.lines);
    EXPECT_EQ(context.copyChoice, c.choice);
    EXPECT_EQ(context.copies.size(), c.copies);
  }
  // The recipient comes first, then the CC entries in order, with hidden ones marked.
  EXPECT_EQ(copies(), (std::vector<std::string>{"Joe Recipient 2:5020/2", "Ann Smith 2:5020/3",
                                                "Bob 2:5020/4 #"}));
  // Esc is the first choice: no copies.
  script({kbEsc});
  EXPECT_EQ(prepare(*net, {"CC: Ann 2:5020/3\n"}),
            (std::vector<std::string>{"CC: Ann 2:5020/3\n", kTear}));
  EXPECT_EQ(context.copies.size(), 1u);
}

TEST_F(Preparing, SummaryLinesBreakAtTheLineWidth) {
  // At width 30, "CC: Joe Recipient, Ann Smith" takes 28 characters; adding ", Bob Jones" would
  // make 39, so a second line starts.
  defaultProfile().lineWidth = 30;
  script({kbDown, kbDown, kbDown, kbEnter});
  EXPECT_EQ(prepare(*net, {"CC: Ann Smith 2:5020/3, Bob Jones 2:5020/4, Cy 2:5020/5\n", "B\n"}),
            (std::vector<std::string>{"CC: Joe Recipient, Ann Smith\n", "CC: Bob Jones, Cy\n",
                                      "B\n", kTear}));
}

TEST_F(Preparing, CopyEntriesFromFilesAndTheNodelist) {
  // The list holds an entry with a ';' comment, a blank line, a comment-only line, a bare node
  // number, a name without an address, and a nested list that is never written.
  const std::string list = dir.write("copies.lst",
                                     "Ann Smith 2:5020/3 ; a comment\n"
                                     "\n"
                                     "; only a comment\n"
                                     "9\n"
                                     "Name Only\n"
                                     "@nested.lst\n");
  std::vector<NodelistQuery> queries;
  // Records each lookup; lookups by name are cancelled, and lookups by address answer with a fixed
  // sysop name.
  headerHooks().browseNodelist = [&queries](const NodelistQuery& query, NodeChoice& choice) {
    queries.push_back(query);
    if (query.key == NodelistQuery::Key::Name) return false;  // cancelled
    choice.sysopName = "Node Nine Sysop";
    choice.address = query.address;
    return true;
  };
  // One down: the CC line is kept.
  script({kbDown, kbEnter});
  prepare(*net, {"CC: @" + list + ", Cy # 1:2/3\n", "Body\n"});
  // "9" is completed under the sender's net to 2:5020/9 and named by the browser. "Name Only" is
  // dropped after its lookup is cancelled, the nested list adds nothing, and "Cy # 1:2/3" stays
  // visible.
  EXPECT_EQ(copies(), (std::vector<std::string>{"Joe Recipient 2:5020/2", "Ann Smith 2:5020/3",
                                                "Node Nine Sysop 2:5020/9", "Cy 1:2/3"}));
  // One lookup by address and one by name, in that order.
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(queries[1].name, "Name Only");
  // Without a browser an incomplete entry is dropped.
  headerHooks() = HeaderHooks();
  script({kbDown, kbEnter});
  prepare(*net, {"CC: 2:5020/9, Ann 3\n"});
  // "2:5020/9" has no name and is dropped; "Ann 3" is completed to 2:5020/3.
  EXPECT_EQ(copies(), (std::vector<std::string>{"Joe Recipient 2:5020/2", "Ann 2:5020/3"}));
}

TEST_F(Preparing, CopyLinesOnlyInNetmailAndAtTheTopWhenAsked) {
  // No menu is shown (a menu would get Esc and cancel).
  prepare(*echo1, {"CC: Ann 2:5020/3\n", "Body\n"});
  // In echomail the CC line is plain text, so only the recipient's copy exists.
  EXPECT_EQ(context.copies.size(), 1u);
  defaultProfile().copyLinesOnlyAtTop = true;
  // With copyLinesOnlyAtTop, a CC line below the body is text.
  EXPECT_EQ(prepare(*net, {"Body\n", "CC: Ann 2:5020/3\n"}),
            (std::vector<std::string>{"Body\n", "CC: Ann 2:5020/3\n", kTear}));
  EXPECT_EQ(context.copies.size(), 1u);
  // Two downs: one line per copy. A control line above the CC line still leaves it at the top, so
  // Ann gets a copy.
  script({kbDown, kbDown, kbEnter});
  prepare(*net, {"\x01"
                 "FOO: x\n",
                 "CC: Ann 2:5020/3\n", "Body\n"});
  EXPECT_EQ(context.copies.size(), 2u);
}

TEST_F(Preparing, ForwardedInstructionsDoNothing) {
  const std::string list = dir.write("victims.lst", "Ann 2:5020/3\n");
  // Ask mode, so an acted-on crosspost would bring up the menu.
  settings().carbonCopyMode = CarbonCopyMode::Ask;
  std::vector<std::string> forwarded = {"XP: *\n", "CC: @" + list + "\n", "XC: ECHO2\n",
                                        "cp: ECHO3\n"};
  // Neutralised the way a forwarded or quoted text would be.
  for (std::string& line : forwarded) neutraliseLine(line);
  std::vector<std::string> expected = forwarded;
  expected.push_back(kTear);
  // Any menu would get Esc and cancel the preparation.
  EXPECT_EQ(prepare(*net, forwarded), expected);
  EXPECT_EQ(context.copies.size(), 1u);
  // Nothing was acted on: there is only the recipient's copy and the own area.
  EXPECT_EQ(tags(), std::vector<std::string>{"NETMAIL"});
  // Quoted, they are not instructions either.
  EXPECT_EQ(prepare(*net, {" JD> XP: *\n", "> CC: Ann 2:5020/3\n"}).size(), 3u);
  EXPECT_EQ(context.copies.size(), 1u);
  EXPECT_EQ(tags(), std::vector<std::string>{"NETMAIL"});
}

TEST_F(Preparing, CrosspostModesAndNotes) {
  // Note replaces the XP line with notes that leave out the hidden ECHO3. KeepLine and WriteOnce
  // keep the line as typed. Ask shows the menu, where one down keeps the line and two downs write
  // it once.
  struct Case {
    CarbonCopyMode mode;
    std::vector<KeyCode> keys;
    std::vector<std::string> lines;
    int mode2;
  } cases[] = {
      {CarbonCopyMode::Note,
       {},
       {"Original message posted in ECHO1\n", "Crossposted in ECHO2\n", "Body\n", kTear},
       kCrosspostNote},
      {CarbonCopyMode::KeepLine, {}, {"XP: echo2, #ECHO3\n", "Body\n", kTear}, kCrosspostKeepLine},
      {CarbonCopyMode::KeepLineWriteOnce,
       {},
       {"XP: echo2, #ECHO3\n", "Body\n", kTear},
       kCrosspostWriteOnce},
      {CarbonCopyMode::Ask,
       {kbDown, kbEnter},
       {"XP: echo2, #ECHO3\n", "Body\n", kTear},
       kCrosspostKeepLine},
      {CarbonCopyMode::Ask,
       {kbDown, kbDown, kbEnter},
       {"XP: echo2, #ECHO3\n", "Body\n", kTear},
       kCrosspostWriteOnce},
  };
  for (const Case& c : cases) {
    settings().carbonCopyMode = c.mode;
    script(c.keys);
    EXPECT_EQ(prepare(*echo1, {"XP: echo2, #ECHO3\n", "Body\n"}), c.lines);
    EXPECT_EQ(context.crosspostMode, c.mode2);
    // Tags are taken in the areas' own case, with the own area first and the hidden one marked.
    EXPECT_EQ(tags(), (std::vector<std::string>{"ECHO1", "ECHO2", "ECHO3#"}));
  }
  // Esc in the menu: the lines stay as text and name no areas.
  settings().carbonCopyMode = CarbonCopyMode::Ask;
  script({kbEsc});
  EXPECT_EQ(prepare(*echo1, {"XP: echo2\n", "CP: ECHO3\n"}),
            (std::vector<std::string>{"XP: echo2\n", "CP: ECHO3\n", kTear}));
  EXPECT_EQ(tags(), std::vector<std::string>{"ECHO1"});
}

TEST_F(Preparing, CrosspostEntries) {
  settings().carbonCopyMode = CarbonCopyMode::KeepLine;
  // other.* expands to both OTHER areas. ECHO2 named again with '#' ends as one hidden entry, and
  // the own area is not added twice.
  prepare(*echo1, {"XP: other.*, ECHO2, #echo2, echo1\n"});
  EXPECT_EQ(tags(), (std::vector<std::string>{"ECHO1", "OTHER.A", "OTHER.B", "ECHO2#"}));
  // XC: only at the top, CP: anywhere.
  prepare(*echo1, {"Body\n", "XC: ECHO2\n", "CP: ECHO3\n"});
  EXPECT_EQ(tags(), (std::vector<std::string>{"ECHO1", "ECHO3"}));
  prepare(*echo1, {"XC: ECHO2\n", "Body\n"});
  EXPECT_EQ(tags(), (std::vector<std::string>{"ECHO1", "ECHO2"}));
}

TEST_F(Preparing, UnknownTagIsToldAndSkipped) {
  std::string shown;
  // When input runs dry, keeps the first screen row that shows the error and presses Enter to
  // close the box.
  console->setWhenInputEmpty([this, &shown](platform::HeadlessConsole& c) {
    if (shown.empty()) {
      for (int y = 0; y < 25; ++y) {
        const std::string row = console->rowText(y);
        if (row.find("is not defined") != std::string::npos) shown = row;
      }
    }
    c.typeKeys({kbEnter});
  });
  prepare(*echo1, {"XP: NO.SUCH\x1b, ECHO2\n"});
  // The \x1b byte in the tag is shown as '?'.
  EXPECT_NE(shown.find("Area NO.SUCH? is not defined."), std::string::npos) << shown;
  // The unknown tag is left out, and the rest are kept.
  EXPECT_EQ(tags(), (std::vector<std::string>{"ECHO1", "ECHO2"}));
}

TEST_F(Preparing, CharsetOfTheProfile) {
  defaultProfile().charset = "IBMPC";
  prepare(*net, {"Text\n"});
  // A known charset is written with " 2" after it; an unknown or empty one gives no charset.
  EXPECT_EQ(context.charset, "IBMPC 2");
  defaultProfile().charset = "NO-SUCH-SET";
  prepare(*net, {"Text\n"});
  EXPECT_EQ(context.charset, "");
  defaultProfile().charset.clear();
  prepare(*net, {"Text\n"});
  EXPECT_EQ(context.charset, "");
}

}  // namespace
}  // namespace vt::test
