// Templates: the template language as tables of template lines, writing
// flags and compose values against the lines made and the cursor line; the
// built-in template; the choice of origin, tagline and tear line.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "areas/line_choices.h"
#include "areas/random_line.h"
#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch_directory.h"
#include "ui/event.h"
#include "ui/keyboard.h"
#include "writer/compose_record.h"
#include "writer/editor_text.h"
#include "writer/message_template.h"
#include "writer/writing_flags.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

// Builds a new list that owns its lines, appended in the given order. expand calls it only for
// non-empty input and passes null otherwise, so "no quote" and "no message" reach expandTemplate
// as null.
std::unique_ptr<TextLineList> listOf(const Lines& lines) {
  auto list = std::make_unique<TextLineList>();
  for (const std::string& line : lines) list->append(line);
  return list;
}

// Keeps each line's text with its line end, so results compare as plain string vectors and a
// missing or extra "\n" shows up.
Lines textsOf(const TextLineList& list) {
  Lines texts;
  for (const TextLine& line : list) texts.push_back(line.text);
  return texts;
}

// Finds the line by address, not by text, because several lines can share a text such as "\n".
// Returns -1 when the pointer is null or not in the list, which is how an absent cursor line shows
// in the checks.
int indexOf(const TextLineList& list, const TextLine* wanted) {
  int index = 0;
  for (const TextLine& line : list) {
    if (&line == wanted) return index;
    ++index;
  }
  return -1;
}

// Each field the tokens read gets its own distinct value, so a token that reads the wrong field
// gives a visibly wrong value. Cases change only the fields they test.
ComposeRecord sampleRecord() {
  ComposeRecord record;
  record.fromName = "Demo Sysop";
  record.fromAddress = "2:5020/9999.1@fidonet";
  record.toName = "Zed Zebra";
  record.toAddress = "2:5020/1";
  record.subject = "Testing";
  record.dateText = "02 Mar 26";
  record.timeText = "10:11:12";
  record.areaTag = "FIDO.TEST";
  record.areaDescription = "Test echo";
  record.origFromName = "Zed Zebra";
  record.origFromAddress = "2:5020/1";
  record.origToName = "Demo Sysop";
  record.origToAddress = "2:5020/9999.1";
  record.origSubject = "Old subject";
  record.origDateText = "01 Mar 26";
  record.origTimeText = "09:08:07";
  record.origAreaTag = "FIDO.OLD";
  record.origAreaDescription = "Old echo";
  record.originText = "Test origin";
  record.tearlineText = "Veltrim/Linux 1.51.1+";
  return record;
}

class TemplateTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    // Resets the global settings to a known state before each test; TearDown does the same so no
    // test sees another's changes.
    resetSettings("", 80);
    // Language texts are indexed by the Text enum. Only the missing-template notice is set, and
    // the built-in template test looks for its first words on the screen.
    std::vector<std::string> texts(400);
    texts[static_cast<size_t>(Text::TemplateFileNotFound)] = "No template - the built-in one";
    setLanguageTexts(texts);
    // expand writes each case's template to this file, so every expansion reads a fresh template.
    profile.templateFile = folder / "test.tpl";
    // The random source hands out the fixture's queued numbers in order and gives 0 once the queue
    // is empty, so cases that use no randomness need no numbers.
    setRandomSource([this] {
      if (numbers.empty()) return 0u;
      const uint32_t next = numbers.front();
      numbers.pop_front();
      return next;
    });
  }
  // Clears every global hook the tests set: the random source, the idle task and the language
  // texts.
  void TearDown() override {
    setRandomSource(nullptr);
    setIdleTask(nullptr);
    setLanguageTexts({});
    resetSettings("", 80);
    HeadlessScreen::TearDown();
  }

  // Writing the file first is needed because expandTemplate reads the template from the profile's
  // path, not from the text.
  TemplateResult expand(const std::string& text, uint32_t flags, const ComposeRecord& record,
                        Lines quote = {}, Lines message = {}) {
    folder.write("test.tpl", text);
    return expandTemplate(quote.empty() ? nullptr : listOf(quote),
                          message.empty() ? nullptr : listOf(message), flags, record, profile);
  }

  testing::ScratchDirectory folder;
  SettingsProfile profile;
  std::deque<uint32_t> numbers;  // the random numbers, in order; 0 when used up
};

// Echomail with a new message is the plainest combination, used by cases where the writing kind
// does not matter.
constexpr uint32_t kEchoNew = writing::kEchomail | writing::kNew;

struct LanguageCase {
  const char* name;
  std::string templateText;
  uint32_t flags;
  // Applied to a copy of the sample record before expansion; null leaves the record as it is.
  std::function<void(ComposeRecord&)> change;
  Lines quote;
  Lines expected;  // after the first, empty line
  int cursor;      // index in expected; -1: none
};

TEST_F(TemplateTest, TemplateLanguage) {
  // Each case expands one template and checks every resulting line and the cursor line's position.
  const LanguageCase cases[] = {
      {"doubled at sign gives the token name",
       "@@cname is @cname, @@@cname\n",
       kEchoNew,
       nullptr,
       {},
       {"@cname is Demo Sysop, @Demo Sysop\n"},
       -1},
      {"tokens in any case, first match in table order",
       "@CNAME/@cfname/@clname/@oname/@ofname/@olname/@dfname\n",
       kEchoNew,
       nullptr,
       {},
       {"Demo Sysop/Demo/Sysop/Zed Zebra/Zed/Zebra/Demo\n"},
       -1},
      {"every other token",
       "@cdate @ctime @cdesc @cecho @subject @caddr @daddr @dname @odate @otime @odesc @oecho "
       "@osubject @oaddr @taddr @tname @longpid @pid @origin [@os2slash] @version\n",
       kEchoNew,
       nullptr,
       {},
       {"02 Mar 26 10:11:12 Test echo FIDO.TEST Testing 2:5020/9999.1 2:5020/9999.1 Demo Sysop "
        "01 Mar 26 09:08:07 Old echo FIDO.OLD Old subject 2:5020/1 2:5020/1 Zed Zebra "
        "Veltrim/Linux 1.51.1+ VTRLNX 1.51 Test origin [] 1.51.1\n"},
       -1},
      {"one-word names have no last name",
       "[@cfname|@clname|@tfname|@tlname]\n",
       kEchoNew,
       [](ComposeRecord& r) {
         // With a one-word name the whole name is the first name and the last name is empty, as
         // the expected "[Sysop||All|]" shows.
         r.fromName = "Sysop";
         r.toName = "All";
       },
       {},
       {"[Sysop||All|]\n"},
       -1},
      {"an @ that starts no token stays",
       "mail@example.org @ @x @\n",
       kEchoNew,
       nullptr,
       {},
       {"mail@example.org @ @x @\n"},
       -1},
      {"comment lines are skipped and @end ends the template",
       ";comment @cname\nA\n@END\nB\n",
       kEchoNew,
       nullptr,
       {},
       {"A\n"},
       -1},
      {"markers of both groups: netmail quoted reply",
       "@net@quotedA\n@echo@quotedB\n@net@replyC\n@netD\n@quotedE\nF\n",
       writing::kNetmail | writing::kQuoted,
       nullptr,
       {},
       {"A\n", "D\n", "E\n", "F\n"},
       -1},
      {"markers of both groups: echomail reply",
       "@net@quotedA\n@echo@quotedB\n@ECHO@ReplyC\n@netD\n@quotedE\nF\n",
       writing::kEchomail | writing::kReply,
       nullptr,
       {},
       {"C\n", "F\n"},
       -1},
      {"news and e-mail markers are told from new",
       "@newsA\n@emailB\n@newC\n@news@newD\n",
       writing::kNews | writing::kNew,
       nullptr,
       {},
       {"A\n", "C\n", "D\n"},
       -1},
      {"a writing command with two kinds keeps both sections",
       "@movedA\n@quotedB\n@commentC\n",
       writing::kLocal | writing::kQuotedElsewhere,
       nullptr,
       {},
       {"A\n", "B\n"},
       -1},
      {"no tagline: its line disappears",
       "A\nx @TAGLINE y\nB\n",
       kEchoNew,
       nullptr,
       {},
       {"A\n", "B\n"},
       -1},
      {"a tagline is put in",
       "A\n@tagline\nB\n",
       kEchoNew,
       [](ComposeRecord& r) { r.taglineText = "... Short and sweet"; },
       {},
       {"A\n", "... Short and sweet\n", "B\n"},
       -1},
      {"text around the quote token is lost",
       "Hi\nBefore @quote after\nBye\n",
       writing::kEchomail | writing::kQuoted,
       nullptr,
       {" ZZ> one\n", " ZZ> two\n"},
       {"Hi\n", " ZZ> one\n", " ZZ> two\n", "Bye\n"},
       -1},
      {"a second quote token drops its line",
       "@quote\n@quote\nEnd\n",
       writing::kEchomail | writing::kQuoted,
       nullptr,
       {" ZZ> one\n"},
       {" ZZ> one\n", "End\n"},
       -1},
      {"a quote token without quoted text drops its line",
       "A\n@quote\nB\n",
       kEchoNew,
       nullptr,
       {},
       {"A\n", "B\n"},
       -1},
      {"the cursor line",
       "Hallo\n@position\nEnd\n",
       kEchoNew,
       nullptr,
       {},
       {"Hallo\n", "\n", "End\n"},
       1},
      {"position inside text is removed",
       "x\nabc@POSITIONdef\n",
       kEchoNew,
       nullptr,
       {},
       {"x\n", "abcdef\n"},
       1},
      {"justified right with dots",
       "[@just(@cname, right, 10, '.')]\n",
       kEchoNew,
       [](ComposeRecord& r) { r.fromName = "Bob"; },
       {},
       {"[.......Bob]\n"},
       -1},
      {"justified left, blank separators, side in any case",
       "[@just(@cname left 6 '*')]x @JUST (@tname RIGHT 5 ' ')|\n",
       kEchoNew,
       [](ComposeRecord& r) {
         // The short names make the padding visible: "Bob" padded to 6 with '*', and "Al"
         // right-justified in 5 blanks.
         r.fromName = "Bob";
         r.toName = "Al";
       },
       {},
       {"[Bob***]x    Al|\n"},
       -1},
      {"a value longer than its field is cut",
       "[@just(@subject,left,3,'-')]after\n",
       kEchoNew,
       nullptr,
       {},
       {"[Tes]after\n"},
       -1},
      {"the fill character may be a parenthesis",
       "[@just(@cfname,right,6,')')]\n",
       kEchoNew,
       nullptr,
       {},
       {"[))Demo]\n"},
       -1},
      {"unknown token: the field stays",
       "[@just(@nothing, right, 5, '.')] @cfname\n",
       kEchoNew,
       nullptr,
       {},
       {"[@just(@nothing, right, 5, '.')] Demo\n"},
       -1},
      {"missing or misordered parentheses: the field stays",
       "@just(x right 5 '.'\n@just)x right 5 '.'(\n@just x\n",
       kEchoNew,
       nullptr,
       {},
       {"@just(x right 5 '.'\n", "@just)x right 5 '.'(\n", "@just x\n"},
       -1},
      {"a field is at most 255 wide",
       "@just(@cfname,right,9999,'.')|\n",
       kEchoNew,
       nullptr,
       {},
       {std::string(251, '.') + "Demo|\n"},
       -1},
      {"token text in values is inserted as it is",
       "S: @subject\nF: @just(@cname,left,20,' ')|\n@tname\n",
       kEchoNew,
       [](ComposeRecord& r) {
         // These values contain token text; the expected lines show that a value put into the text
         // is never expanded a second time.
         r.subject = "@quote @position @cname @@ @include x";
         r.fromName = "@message @position";
         r.toName = "@tagline";
       },
       {},
       {"S: @quote @position @cname @@ @include x\n", "F: @message @position  |\n", "@tagline\n"},
       -1},
      {"the recipient from an address in parentheses",
       "@tname/@tfname/@tlname\n",
       kEchoNew,
       [](ComposeRecord& r) { r.internetRecipient = "jd@example.org (John Doe)"; },
       {},
       {"John Doe/John/Doe\n"},
       -1},
      {"the recipient from a name before angle brackets",
       "@tname|\n",
       kEchoNew,
       [](ComposeRecord& r) { r.internetRecipient = "John Q Doe <jd@example.org>"; },
       {},
       {"John Q Doe|\n"},
       -1},
      {"the recipient from a quoted name",
       "@tname|\n",
       kEchoNew,
       [](ComposeRecord& r) { r.internetRecipient = "\"Doe, John\" <jd@example.org>"; },
       {},
       {"Doe, John|\n"},
       -1},
      {"the recipient as a bare address",
       "@tname|@tlname|\n",
       kEchoNew,
       [](ComposeRecord& r) { r.internetRecipient = "<jd@example.org>"; },
       {},
       {"<jd@example.org>||\n"},
       -1},
  };
  profile.lineWidth = 1000;  // no wrapping here
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record per case, so one case's change cannot leak into the next.
    ComposeRecord record = sampleRecord();
    if (c.change) c.change(record);
    TemplateResult result = expand(c.templateText, c.flags, record, c.quote);
    // Every result starts with one empty line ahead of the template's lines, so it is put in front
    // of each case's expected lines.
    Lines expected{""};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(textsOf(result.lines), expected);
    // Cursor indices in the table count from the first template line, so one is added for the
    // leading empty line. -1 stays -1 because indexOf gives -1 for a null cursor line.
    EXPECT_EQ(indexOf(result.lines, result.cursorLine), c.cursor < 0 ? -1 : c.cursor + 1);
  }
}

// The @forward line is kept because kForward is set, and the @forwardlost line yields nothing. The
// lone @message line is replaced by the message lines, and the line with byte 0x01 comes through
// with that byte unchanged.
TEST_F(TemplateTest, ForwardedTextTakesTheMessageLine) {
  TemplateResult result = expand(
      "@forward* Forwarded by @cname\n@forwardlost @message lost\n@message\nEnd\n",
      writing::kNetmail | writing::kForward, sampleRecord(), {}, {"First line\n", "\x01KLUDGE\n"});
  EXPECT_EQ(textsOf(result.lines),
            (Lines{"", "* Forwarded by Demo Sysop\n", "First line\n", "\x01KLUDGE\n", "End\n"}));
}

TEST_F(TemplateTest, LongLinesAreWrappedAtTheLineWidth) {
  profile.lineWidth = 20;
  TemplateResult result =
      expand("@position@osubject one two three four five six seven\nEnd\n", kEchoNew, [] {
        ComposeRecord record = sampleRecord();
        record.origSubject = "Subject:";
        return record;
      }());
  // At width 20, "Subject: one two " is 17 characters and adding "three " would make 23, so the
  // line breaks there. "three four five six " is exactly 20 with its trailing blank. Wrapped
  // pieces keep no line end; only the paragraph's last piece has one.
  EXPECT_EQ(textsOf(result.lines),
            (Lines{"", "Subject: one two ", "three four five six ", "seven\n", "End\n"}));
  // On the first line of the text the cursor line is the empty line before
  // it, which the editor joins with it.
  EXPECT_EQ(indexOf(result.lines, result.cursorLine), 0);
  // Starting the editor on the same list at the same width tests that the cursor line stays valid
  // through the join.
  EditorText editor(result.lines, 20);
  editor.start();
  ASSERT_EQ(indexOf(result.lines, result.cursorLine), 0) << "still a line of the text";
  // The first line now holds the text, so the join kept the line the cursor already pointed to.
  EXPECT_EQ(result.cursorLine->text.substr(0, 8), "Subject:");
}

TEST_F(TemplateTest, IncludedFilesAreAddedUnchanged) {
  // The first line ends in CR LF; the expected lines show the CR dropped and "@cname" left
  // unexpanded, because included files are not run through the tokens.
  folder.write("sig.txt", "-- @cname\r\nsecond line\n");
  folder.write("empty.txt", "");
  // "%SIGS%" in a path is replaced by the scratch folder before the file is opened.
  settings().pathReplacements.push_back({"%SIGS%", folder.path()});
  TemplateResult result = expand(
      "A\n@include   %SIGS%/sig.txt  \n@INCLUDE %SIGS%/missing.txt\n@include %SIGS%/empty.txt\n"
      "@echo@include %SIGS%/sig.txt\n@net@include %SIGS%/sig.txt\nB\n",
      writing::kNetmail | writing::kNew, sampleRecord());
  // The blanks around the first path are ignored. The missing file and the empty file add no
  // lines. The @echo line is dropped because this is netmail, and the @net line includes the file
  // a second time.
  EXPECT_EQ(textsOf(result.lines), (Lines{"", "A\n", "-- @cname\n", "second line\n", "-- @cname\n",
                                          "second line\n", "B\n"}));
}

TEST_F(TemplateTest, IncludedLinesAreCutAtTheLineLimit) {
  // The first line has 5000 characters and the file has a second line after it.
  folder.write("long.txt", std::string(5000, 'x') + "\nnext\n");
  TemplateResult result =
      expand("@include " + (folder / "long.txt") + "\n", kEchoNew, sampleRecord());
  // Only the first 4095 characters of the long line are kept, with a line end added. The rest of
  // it is dropped, and "next" still follows as its own line.
  EXPECT_EQ(textsOf(result.lines), (Lines{"", std::string(4095, 'x') + "\n", "next\n"}));
}

TEST_F(TemplateTest, RandomLinesGoOnThroughTheTokens) {
  // The first line has trailing blanks and the second ends in CR LF; the chosen lines lose both,
  // and their @tfname tokens are expanded.
  folder.write("greetings.txt", "Hello @tfname   \nMoin @tfname\r\nSalut @tfname\n");
  folder.write("empty.txt", "");
  // r = 2 picks the second line, r = 3 (3 mod 3 = 0) the last one.
  numbers = {2, 3};
  // The second @random is upper case and has blanks after its path. The missing and the empty file
  // each give no line, so A and B are adjacent.
  TemplateResult result =
      expand("@random " + (folder / "greetings.txt") + "\n@RANDOM " + (folder / "greetings.txt") +
                 "  \nA\n@random " + (folder / "missing.txt") + "\n@random " +
                 (folder / "empty.txt") + "\nB\n",
             kEchoNew, sampleRecord());
  EXPECT_EQ(textsOf(result.lines), (Lines{"", "Moin Zed\n", "Salut Zed\n", "A\n", "B\n"}));
}

TEST_F(TemplateTest, TheBuiltInTemplateWhenTheFileIsMissing) {
  profile.templateFile = folder / "missing.tpl";
  // Statics let the idle task, a lambda with no captures, reach the console and the counters.
  static HeadlessConsole* seen;
  static std::string shown;
  static int boxes;
  seen = console;
  shown.clear();
  boxes = 0;
  // On each idle call the task scans the 25 screen rows for the notice, keeps the row, counts one
  // box and pushes Enter to answer it. A row without the notice is skipped.
  setIdleTask([] {
    for (int y = 0; y < 25; ++y) {
      const std::string row = seen->rowText(y);
      if (row.find("No template") == std::string::npos) continue;
      shown = row;
      ++boxes;
      pushKey(kbEnter);
      return;
    }
  });
  ComposeRecord record = sampleRecord();
  record.taglineText = "... Tagline";
  // The record has a tagline and a quote but the template file does not exist, so the built-in
  // template is used.
  TemplateResult result = expandTemplate(listOf({" ZZ> quoted\n"}), nullptr,
                                         writing::kEchomail | writing::kQuoted, record, profile);
  EXPECT_NE(shown.find("No template - the built-in one"), std::string::npos) << shown;
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(
      textsOf(result.lines),
      (Lines{"", "01 Mar 26 09:08:07, Zed Zebra schrieb an Demo Sysop:\n", "\n", "Hallo Zed.\n",
             "\n", "\n", " ZZ> quoted\n", "\n", "\n", "Servus, Demo\n", "\n", "... Tagline\n",
             "--- Veltrim/Linux 1.51.1+\n", " * Origin: Test origin (2:5020/9999.1)\n"}));
  // Index 5 is the second empty line after the greeting, just before the quoted text.
  EXPECT_EQ(indexOf(result.lines, result.cursorLine), 5);

  // Each use starts the built-in template afresh and tells the user again.
  result = expandTemplate(nullptr, nullptr, writing::kNetmail | writing::kChanged, record, profile);
  EXPECT_EQ(boxes, 2);
  // The tagline and tear line still come after the closing lines, and the empty line where the
  // quote would be is still there.
  EXPECT_EQ(textsOf(result.lines),
            (Lines{"", "* Ge\x84ndert von Demo Sysop (2:5020/9999.1), 02 Mar 26 10:11:12.\n", "\n",
                   "Hallo Zed.\n", "\n", "\n", "\n", "Servus, Demo\n", "\n", "... Tagline\n",
                   "--- Veltrim/Linux 1.51.1+\n"}));
}

TEST_F(TemplateTest, TheShippedTemplate) {
  // The template shipped with the program, read from the source tree.
  profile.templateFile = VT_SOURCE_DIR "/data/veltrm.tpl";
  TemplateResult result =
      expandTemplate(listOf({" ZZ> quoted\n"}), nullptr, writing::kEchomail | writing::kQuoted,
                     sampleRecord(), profile);
  // The record has no tagline, so no tagline line appears between the closing and the tear line.
  EXPECT_EQ(textsOf(result.lines),
            (Lines{"", "01 Mar 26 09:08:07, Zed Zebra wrote to Demo Sysop:\n", "\n", "Hello Zed,\n",
                   "\n", "\n", " ZZ> quoted\n", "\n", "\n", "Regards, Demo\n", "\n",
                   "--- Veltrim/Linux 1.51.1+\n", " * Origin: Test origin (2:5020/9999.1)\n"}));
  // The shipped template puts the cursor at the same index as the built-in one, just before the
  // quote.
  EXPECT_EQ(indexOf(result.lines, result.cursorLine), 5);
}

// --- Origin, tagline and tear line ---

class LineChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSettings("", 80);
    // The choice functions reach the profile through the area, so the area must point at the
    // fixture's profile.
    area.profile = &profile;
    // Same queue-fed random source as the template tests: numbers in order, 0 once used up.
    setRandomSource([this] {
      if (numbers.empty()) return 0u;
      const uint32_t next = numbers.front();
      numbers.pop_front();
      return next;
    });
  }
  void TearDown() override {
    setRandomSource(nullptr);
    resetSettings("", 80);
  }

  testing::ScratchDirectory folder;
  SettingsProfile profile;
  AreaRecord area;
  std::deque<uint32_t> numbers;
};

TEST_F(LineChoiceTest, Origins) {
  // The second line has trailing blanks; the chosen origin comes without them.
  const std::string file = folder.write("origins.txt", "First origin\nSecond origin  \n");
  const std::string empty = folder.write("empty.txt", "");
  struct Case {
    const char* name;
    // std::nullopt means the profile has no origin list at all, which is when the default
    // profile's list is used.
    std::optional<std::vector<TextEntry>> own;
    std::optional<std::vector<TextEntry>> defaults;
    std::string areaOrigin;
    uint8_t areaKind;
    std::deque<uint32_t> numbers;
    std::string expected;
  };
  // Traces: {3} with two entries picks 3 mod 2 = 1, the second entry, "Two". {0, 0} picks entry 0,
  // the only one, then piece 0 of the file, which is the last line. {1} on the area's file gives
  // its first line.
  const Case cases[] = {
      {"no origins at all", std::nullopt, std::nullopt, "", kTextEntryLiteral, {}, ""},
      {"an empty list", std::vector<TextEntry>{}, std::nullopt, "", kTextEntryLiteral, {}, ""},
      {"a random literal entry",
       std::vector<TextEntry>{{"One", kTextEntryLiteral}, {"Two", kTextEntryLiteral}},
       std::nullopt,
       "",
       kTextEntryLiteral,
       {3},
       "Two"},
      {"the default profile's list when the profile has none",
       std::nullopt,
       std::vector<TextEntry>{{"Default", kTextEntryLiteral}},
       "",
       kTextEntryLiteral,
       {},
       "Default"},
      {"a file entry gives a random line",
       std::vector<TextEntry>{{file, kTextEntryFile}},
       std::nullopt,
       "",
       kTextEntryLiteral,
       {0, 0},
       "Second origin"},
      {"an empty file gives no origin",
       std::vector<TextEntry>{{empty, kTextEntryFile}},
       std::nullopt,
       "",
       kTextEntryLiteral,
       {},
       ""},
      {"a missing file gives no origin",
       std::vector<TextEntry>{{folder / "missing.txt", kTextEntryFile}},
       std::nullopt,
       "",
       kTextEntryLiteral,
       {},
       ""},
      {"the area's own origin wins",
       std::vector<TextEntry>{{"One", kTextEntryLiteral}},
       std::nullopt,
       "Fixed",
       kTextEntryLiteral,
       {},
       "Fixed"},
      {"the area's own origin file",
       std::vector<TextEntry>{{"One", kTextEntryLiteral}},
       std::nullopt,
       file,
       kTextEntryFile,
       {1},
       "First origin"},
      {"a long origin is cut",
       std::vector<TextEntry>{{std::string(300, 'o'), kTextEntryLiteral}},
       std::nullopt,
       "",
       kTextEntryLiteral,
       {},
       std::string(249, 'o')},
  };
  // Each case sets every input, including the global default profile's list, so no value carries
  // over between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile.origins = c.own;
    defaultProfile().origins = c.defaults;
    area.origin = c.areaOrigin;
    area.originKind = c.areaKind;
    numbers = c.numbers;
    // The 300-character origin comes back as 249 characters.
    EXPECT_EQ(chooseOrigin(area), c.expected);
  }
}

TEST_F(LineChoiceTest, Taglines) {
  const std::string file = folder.write("taglines.txt", "Tag one\nTag two\nTag three\n");
  const std::string empty = folder.write("empty.txt", "");
  // Choice numbers count entries from 1: 1 is the literal, 2 the file, 3 the empty file.
  profile.taglines = std::vector<TextEntry>{
      {"Literal tag", kTextEntryLiteral}, {file, kTextEntryFile}, {empty, kTextEntryFile}};
  struct Case {
    uint16_t choice;
    std::deque<uint32_t> numbers;
    std::string expected;
  };
  const Case cases[] = {
      {1, {}, "... Literal tag"},
      {2, {1}, "... Tag one"},
      {2, {5}, "... Tag two"},  // 5 mod 3
      {3, {}, ""},              // an empty file: no tagline, its line disappears
      {0, {0}, "... Literal tag"},
      {0, {4, 3}, "... Tag three"},  // entry 4 mod 3 = 1 (the file), piece 3 mod 3 = 0 (the last)
      {9, {0}, "... Literal tag"},   // beyond the list: a random entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // Choice 0 and choices past the list end take a random entry, as the last three cases show.
    area.taglineChoice = c.choice;
    numbers = c.numbers;
    EXPECT_EQ(chooseTagline(area), c.expected);
  }
  // With an empty list there is no tagline at all.
  profile.taglines = std::vector<TextEntry>{};
  EXPECT_EQ(chooseTagline(area), "");
  profile.taglines = std::vector<TextEntry>{{std::string(300, 't'), kTextEntryLiteral}};
  area.taglineChoice = 1;
  // The "... " prefix counts toward the limit: 4 + 245 = 249 characters, the same length an origin
  // is cut to.
  EXPECT_EQ(chooseTagline(area), "... " + std::string(245, 't'));
}

TEST_F(LineChoiceTest, TearLines) {
  // With no tear lines the default text is used; it equals the tearline text in the template
  // tests' sample record.
  EXPECT_EQ(chooseTearline(area), "Veltrim/Linux 1.51.1+") << "no tear lines";
  const std::string file = folder.write("tear.txt", "From a file @PID\n");
  // In a tear line @longpid, @pid and @version are expanded, while "@@pid" and "a@b" stay as they
  // are.
  profile.tearLines =
      std::vector<TextEntry>{{"@longpid / @pid / @version / @@pid / a@b", kTextEntryLiteral},
                             {file, kTextEntryFile},
                             {folder / "missing.txt", kTextEntryFile}};
  area.tearLineChoice = 1;
  EXPECT_EQ(chooseTearline(area), "Veltrim/Linux 1.51.1+ / VTRLNX 1.51 / 1.51.1 / @@pid / a@b");
  area.tearLineChoice = 2;
  // A line from a file goes through the same tokens, with @PID matched in upper case.
  EXPECT_EQ(chooseTearline(area), "From a file VTRLNX 1.51");
  area.tearLineChoice = 3;
  // A missing file gives no tear line.
  EXPECT_EQ(chooseTearline(area), "");
  area.tearLineChoice = 0;
  // With choice 0, 1 mod 3 = 1 picks the file entry, and piece 0 picks the file's last (only)
  // line.
  numbers = {1, 0};
  EXPECT_EQ(chooseTearline(area), "From a file VTRLNX 1.51");
}

TEST(RandomLine, PiecesOfAFile) {
  testing::ScratchDirectory folder;
  // A line of 100 characters is two pieces (79 + 21 with the line end).
  const std::string file = folder.write("lines.txt", std::string(100, 'a') +
                                                         "\nshort\r\n\x1A"
                                                         "after the end\n");
  EXPECT_EQ(countPieces(file), 3u);
  EXPECT_EQ(countPieces(folder / "missing.txt"), 0u);
  std::deque<uint32_t> numbers{1, 2, 3};
  // This source has no empty-queue fallback; the three calls below each use exactly one of the
  // three numbers.
  setRandomSource([&numbers] {
    const uint32_t next = numbers.front();
    numbers.pop_front();
    return next;
  });
  // Pieces count from 1: 1 is the first 79 characters, 2 the other 21 without the line end, and 3
  // "short" with its CR LF removed.
  EXPECT_EQ(randomLineOf(file), std::string(79, 'a'));
  EXPECT_EQ(randomLineOf(file), std::string(21, 'a'));
  EXPECT_EQ(randomLineOf(file), "short");
  EXPECT_EQ(randomLineOf(folder / "missing.txt"), std::nullopt);
  setRandomSource(nullptr);
}

}  // namespace
}  // namespace vt::test
