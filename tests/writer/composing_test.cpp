// The writing flows on the headless screen: new messages in every base
// format, replies and quoted replies, forwards, replies into another area,
// comments, robot recipients, the answered netmail deleted by mode, and the
// changes of a stored message (saved, cancelled, header, attributes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fido/attributes.h"
#include "reader/writing_commands.h"
#include "tests/writer/composing_fixture.h"
#include "writer/change_message.h"
#include "writer/compose_menus.h"
#include "writer/compose_message.h"
#include "writer/compose_steps.h"
#include "writer/writing_command_handler.h"
#include "writer/writing_flags.h"

namespace vt::test {
namespace {

// Joins the parts end to end, so a test can mix key lists with typed text in the order the flows
// read them.
std::vector<KeyCode> keys(std::initializer_list<std::vector<KeyCode>> parts) {
  std::vector<KeyCode> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Header accepted, one line typed, saved.
std::vector<KeyCode> acceptAndType(const std::string& line) {
  // F10 accepts the header dialog as it is filled in, the line is typed into the editor, and F2
  // saves.
  return keys({{kbF10}, typedText(line), {kF2}});
}

class NewMessageInEveryFormat : public ComposingScreen,
                                public ::testing::WithParamInterface<const char*> {};

// All four areas are echomail, so the flags gain kEchomail beside kNew. Here the flow gets no
// answered message, an empty area tag and no text to quote.
TEST_P(NewMessageInEveryFormat, IsSavedWithTheHeaderAndTheTypedText) {
  const std::string tag = GetParam();
  std::unique_ptr<MessageBase> base = openBase(tag);
  type(acceptAndType("hello there"));
  ASSERT_TRUE(composeMessage(*base, nullptr, "", nullptr, writing::kNew, nullptr));
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].writingFlags, writing::kNew | writing::kEchomail);
  EXPECT_EQ(saves[0].targetTag, tag);
  EXPECT_FALSE(saves[0].hadAnswered);
  EXPECT_FALSE(saves[0].replace);
  EXPECT_TRUE(contains(saves[0].text, "hello there"));
  ASSERT_EQ(count(tag), 1u);
  // Message 1 is the one just saved, since the area was empty before.
  const Stored stored = read(tag, 1);
  EXPECT_EQ(stored.from, "Test Sysop");
  EXPECT_EQ(stored.to, "All") << "the profile's default recipient";
  EXPECT_TRUE(contains(stored.text, "hello there"));
  EXPECT_EQ(emptyReads, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, NewMessageInEveryFormat,
                         ::testing::Values("ECHO.MSG", "ECHO.JAM", "ECHO.SQUISH", "ECHO.HUDSON"));

TEST_F(ComposingScreen, CancellingTheHeaderOrTheEditorSavesNothing) {
  std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
  // Esc alone cancels the header dialog.
  type({kbEsc});
  EXPECT_FALSE(composeMessage(*base, nullptr, "", nullptr, writing::kNew, nullptr));
  // Here the header is accepted and text is typed; Esc then brings up the abort prompt, and 'y'
  // confirms it.
  type(keys({{kbF10}, typedText("abc"), {kbEsc, typed('y')}}));
  EXPECT_FALSE(composeMessage(*base, nullptr, "", nullptr, writing::kNew, nullptr));
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(count("ECHO.MSG"), 0u);
}

// One reply kind in one area; numbered sets the profile's numbered reply subjects, and subject is
// the subject then expected.
struct ReplyCase {
  const char* tag;
  uint32_t kind;
  bool numbered;
  const char* subject;
};

class ReplyFlow : public ComposingScreen, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyFlow, AnswersTheSenderWithSubjectOrigFieldsAndReplyLink) {
  const ReplyCase c = GetParam();
  area(c.tag).profile->numberedReplySubjects = c.numbered;
  // The answered subject already carries Re^2, so the reply gets plain "Topic", or "Re^3: Topic"
  // when numbered.
  post(c.tag, "John Smith", "Test Sysop", "Re^2: Topic",
       {"\x01MSGID: 2:5020/7 0000abcd", "original text"});
  std::unique_ptr<MessageBase> base = openBase(c.tag);
  // The MSGID control line is what the REPLY text is checked against.
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  ASSERT_EQ(answered->msgId, "2:5020/7 0000abcd");
  type(acceptAndType("my answer"));
  ASSERT_TRUE(composeMessage(*base, answered.get(), "", &answered->bodyLines, c.kind, nullptr));

  const ComposeRecord& record = composeRecord();
  EXPECT_EQ(record.toName, "John Smith");
  EXPECT_EQ(record.subject, c.subject);
  EXPECT_EQ(record.origFromName, "John Smith");
  EXPECT_EQ(record.origFromAddress, "2:5020/7");
  EXPECT_EQ(record.origSubject, "Re^2: Topic");
  EXPECT_EQ(record.origAreaTag, c.tag);
  EXPECT_EQ(record.replyToUid, answered->number);
  ASSERT_EQ(saves.size(), 1u);
  // Every case uses an echomail area, so the kind is joined by kEchomail.
  EXPECT_EQ(saves[0].writingFlags, c.kind | writing::kEchomail);
  EXPECT_EQ(saves[0].replyText, "2:5020/7 0000abcd") << "REPLY names the MSGID answered";
  EXPECT_TRUE(saves[0].hadAnswered);
  EXPECT_EQ(saves[0].answeredNumber, answered->number) << "saving links the reply to it";
  EXPECT_TRUE(contains(saves[0].text, "my answer"));
  // Only a quoted reply carries the text answered, and then as a quote.
  bool quoted = false;
  // Any line holding the answered text must carry a '>' quote mark, and such a line may appear
  // only in a quoted reply.
  for (const std::string& line : saves[0].text) {
    if (line.find("original text") != std::string::npos) {
      EXPECT_NE(line.find('>'), std::string::npos) << line;
      quoted = true;
    }
  }
  EXPECT_EQ(quoted, c.kind == writing::kQuoted);
  // The answered message plus the reply.
  EXPECT_EQ(count(c.tag), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplyFlow,
    ::testing::Values(ReplyCase{"ECHO.MSG", writing::kReply, false, "Topic"},
                      ReplyCase{"ECHO.MSG", writing::kQuoted, true, "Re^3: Topic"},
                      ReplyCase{"ECHO.JAM", writing::kQuoted, false, "Topic"},
                      ReplyCase{"ECHO.SQUISH", writing::kReply, true, "Re^3: Topic"},
                      ReplyCase{"ECHO.HUDSON", writing::kQuoted, true, "Re^3: Topic"}));

// One prefix is removed whatever its case or number, then numbering counts the replies. For
// example, "re: Topic" numbered gives Re^2, "Re^2" gives Re^3, "Re^9:Topic" works without a space,
// and "Re: Re: Topic" loses only its first "Re:".
TEST(ReplySubject, RemovesOnePrefixAndNumbersOnRequest) {
  struct Case {
    const char* answered;
    bool numbered;
    const char* expected;
  } cases[] = {
      {"Topic", false, "Topic"},
      {"Topic", true, "Re: Topic"},
      {"RE: Topic", false, "Topic"},
      {"re: Topic", true, "Re^2: Topic"},
      {"Re^2: Topic", true, "Re^3: Topic"},
      {"Re^9:Topic", false, "Topic"},
      {"Re: Re: Topic", false, "Re: Topic"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replySubject(c.answered, c.numbered), c.expected) << c.answered;
  }
}

TEST_F(ComposingScreen, ForwardNeutralisesTheLinesAndTakesTheSubject) {
  post("ECHO.MSG", "John Smith", "All", "Forward me", {"body line", "SEEN-BY: 5020/1"});
  std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  // A control line is put ahead of the body to show how forwarding treats such lines.
  answered->bodyLines.insertAfter(nullptr, "\x01PID: Other 1.0\n");
  // The picker opens at the current area: Enter keeps it.
  type(keys({{kbEnter}, acceptAndType("fwd")}));
  ASSERT_TRUE(
      composeMessage(*base, answered.get(), "", &answered->bodyLines, writing::kForward, nullptr));
  EXPECT_EQ(composeRecord().subject, "Forward me");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].targetTag, "ECHO.MSG");
  EXPECT_TRUE(contains(saves[0].text, "body line"));
  // The \x01 at the start of the control line is replaced by '@', and the loop below checks that
  // no line handed to saving still starts with \x01.
  EXPECT_TRUE(contains(saves[0].text, "@PID: Other 1.0")) << "a control line is made harmless";
  for (const std::string& line : saves[0].text) EXPECT_NE(line[0], '\x01') << line;
}

TEST_F(ComposingScreen, QuotedReplyElsewhereGoesToTheAreaPicked) {
  post("ECHO.MSG", "John Smith", "All", "Topic", {"original text"});
  std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  // The AREA line's tag places the picker; Enter takes that area.
  type(keys({{kbEnter}, acceptAndType("over there")}));
  ASSERT_TRUE(composeMessage(*base, answered.get(), "OTHER.MSG", &answered->bodyLines,
                             writing::kQuotedElsewhere, nullptr));
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].targetTag, "OTHER.MSG");
  // The reply is stored only in OTHER.MSG; ECHO.MSG still holds just the answered message.
  EXPECT_EQ(count("OTHER.MSG"), 1u);
  EXPECT_EQ(count("ECHO.MSG"), 1u);
  // The recipient is the answered message's sender.
  EXPECT_EQ(read("OTHER.MSG", 1).to, "John Smith");

  // Esc in the picker ends the flow.
  type({kbEsc});
  // Esc in the picker ends the flow before the header dialog, so no second save is recorded.
  EXPECT_FALSE(composeMessage(*base, answered.get(), "", &answered->bodyLines,
                              writing::kQuotedElsewhere, nullptr));
  EXPECT_EQ(saves.size(), 1u);
}

TEST_F(ComposingScreen, RepliesFollowTheAreaLineWhenTheProfileSaysSo) {
  post("ECHO.MSG", "John Smith", "All", "Topic", {"original text"});
  std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  // Set after the answered message is read; the flows below are the ones that must follow the area
  // tag.
  area("ECHO.MSG").profile->repliesFollowAreaLine = true;
  type(acceptAndType("x"));
  ASSERT_TRUE(composeMessage(*base, answered.get(), "OTHER.MSG", &answered->bodyLines,
                             writing::kReply, nullptr));
  type(acceptAndType("y"));
  // An area tag that names no area in the list.
  ASSERT_TRUE(composeMessage(*base, answered.get(), "NO.SUCH.AREA", &answered->bodyLines,
                             writing::kReply, nullptr));
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].targetTag, "OTHER.MSG");
  EXPECT_EQ(saves[1].targetTag, "ECHO.MSG") << "an unknown tag falls back to the current area";
}

TEST_F(ComposingScreen, CommentGoesToTheRecipientAnsweredWithItsNetmailAddress) {
  // The message went from 2:5020/7 to Bob Receiver at 2:5020/9; a comment goes to that recipient,
  // not back to the sender.
  post("NETMAIL", "John Smith", "Bob Receiver", "Question", {"\x01INTL 2:5020/9 2:5020/7", "text"},
       "2:5020/7", "2:5020/9");
  std::unique_ptr<MessageBase> base = openBase("NETMAIL");
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  type(acceptAndType("comment"));
  ASSERT_TRUE(
      composeMessage(*base, answered.get(), "", &answered->bodyLines, writing::kComment, nullptr));
  EXPECT_EQ(composeRecord().toName, "Bob Receiver");
  EXPECT_EQ(composeRecord().toAddress, "2:5020/9");
  EXPECT_EQ(composeRecord().replyToUid, 0u) << "a comment answers nobody's message";
  ASSERT_EQ(saves.size(), 1u);
  // The NETMAIL area's kind adds kNetmail.
  EXPECT_EQ(saves[0].writingFlags, writing::kComment | writing::kNetmail);
}

// The browser the program installs into the header entry: a new netmail to
// a name looked up in a sorted user list goes to the node chosen there.
TEST_F(ComposingScreen, ANewNetmailGoesToTheNodeChosenInTheNodelist) {
  settings().nodelistKind = 0x5E57;
  // A user list sorted by surname, each line holding the name as "Surname, First" followed by the
  // node.
  settings().nodelistPath = folder.write("users.lst",
                                         "Abel, Ann            2:240/7\r\n"
                                         "Smith, John          2:240/5\r\n");
  // installWritingCommands sets the handlers that give the header entry its browser. Both are
  // cleared right after the flow, before any ASSERT can end the test, so no later test keeps them.
  installWritingCommands();
  std::unique_ptr<MessageBase> base = openBase("NETMAIL");
  // The name, Enter: the browser at "Smith, John"; Enter takes it.
  type(keys({typedText("John Smith"), {kbEnter, kbEnter}, acceptAndType("hello")}));
  const bool composed = composeMessage(*base, nullptr, "", nullptr, writing::kNew, nullptr);
  setWritingCommandHandler(nullptr);
  setListWritingHandler(nullptr);
  ASSERT_TRUE(composed);
  EXPECT_EQ(composeRecord().toName, "John Smith");  // as mail writes it
  EXPECT_EQ(composeRecord().toAddress, "2:240/5");
  ASSERT_EQ(count("NETMAIL"), 1u);
  // The stored destination, printed as a 4D address, is the node chosen in the browser.
  EXPECT_EQ(formatAddress4D(read("NETMAIL", 1).dest), "2:240/5");
}

TEST_F(ComposingScreen, NetmailReplyThroughAGatewayUsesItsReplyTo) {
  post("NETMAIL", "Gate Way", "Test Sysop", "Hi", {"\x01REPLYTO 2:5020/99 Jane Doe", "text"},
       "2:5020/77");
  std::unique_ptr<MessageBase> base = openBase("NETMAIL");
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  // gatewayReplyTo and replyAddress are set on the held header directly, matching the REPLYTO line
  // posted.
  answered->gatewayReplyTo = "2:5020/99 Jane Doe";
  answered->replyAddress = "jane@example.org";
  type(acceptAndType("to jane"));
  ASSERT_TRUE(
      composeMessage(*base, answered.get(), "", &answered->bodyLines, writing::kReply, nullptr));
  // The name and the node are split from "2:5020/99 Jane Doe".
  EXPECT_EQ(composeRecord().toName, "Jane Doe");
  EXPECT_EQ(composeRecord().toAddress, "2:5020/99");
  EXPECT_EQ(composeRecord().internetRecipient, "jane@example.org");
  ASSERT_EQ(saves.size(), 1u);
  ASSERT_FALSE(saves[0].text.empty());
  // The internet recipient becomes the first text line: "To: ", then the address, then a line end.
  EXPECT_EQ(saves[0].text[0], "To: jane@example.org\n");
  EXPECT_EQ(saves[0].replyText, "") << "a gated reply has no REPLY";
}

TEST_F(ComposingScreen, ARobotGetsAnEmptyTextWithTheTearLine) {
  // A reply to a sender named AreaFix: the answered text is left out, and the body holds only what
  // is typed plus a tear line.
  post("NETMAIL", "AreaFix", "Test Sysop", "Your areas", {"list of areas"}, "2:5020/7", "2:5020/1");
  std::unique_ptr<MessageBase> base = openBase("NETMAIL");
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  type(acceptAndType("+ECHO"));
  ASSERT_TRUE(
      composeMessage(*base, answered.get(), "", &answered->bodyLines, writing::kReply, nullptr));
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(contains(saves[0].text, "+ECHO"));
  EXPECT_FALSE(contains(saves[0].text, "list of areas"));
  bool tear = false;
  // A tear line is any line starting with "---".
  for (const std::string& line : saves[0].text) tear = tear || line.rfind("---", 0) == 0;
  EXPECT_TRUE(tear);
}

TEST_F(ComposingScreen, TheTemplateWritesDatesWithTheConfiguredMonthNames) {
  post("ECHO.MSG", "John Smith", "All", "Topic", {"original text"});
  std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  // Twelve names; month 4 of the posted date picks the fifth one, "mei".
  settings().monthNames = {"jan", "feb", "mrt", "apr", "mei", "jun",
                           "jul", "aug", "sep", "okt", "nov", "dec"};
  // A template holding only the answered message's date and the cursor line.
  settings().defaultProfile.templateFile = folder.write("date.tpl", "@odate wrote\n@position\n");
  type(acceptAndType("x"));
  ASSERT_TRUE(
      composeMessage(*base, answered.get(), "", &answered->bodyLines, writing::kReply, nullptr));
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(contains(saves[0].text, "03 mei 24 wrote")) << "the posted message's 3 May 2024";
}

TEST_F(ComposingScreen, TheEditorStartsOnThePositionLine) {
  std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
  // Two lines before the cursor line, one of them blank, and one line after it.
  settings().defaultProfile.templateFile =
      folder.write("position.tpl", "First\n\n@position\nLast\n");
  type(acceptAndType("typed"));
  ASSERT_TRUE(composeMessage(*base, nullptr, "", nullptr, writing::kNew, nullptr));
  ASSERT_EQ(saves.size(), 1u);
  std::vector<std::string> text;
  // Only fully empty strings are dropped. The blank template line survives as "\n", so the first
  // four kept lines show the typed text placed at @position.
  for (const std::string& line : saves[0].text) {
    if (!line.empty()) text.push_back(line);
  }
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ((std::vector<std::string>(text.begin(), text.begin() + 4)),
            (std::vector<std::string>{"First\n", "\n", "typed\n", "Last\n"}));
}

// One answered-netmail mode. answer holds the keys typed after saving, for the Ask prompt, and
// deleted tells whether the answered message should then be gone.
struct DeleteCase {
  AnsweredNetmail mode;
  std::vector<KeyCode> answer;
  bool deleted;
};

class AnsweredNetmailMode : public ComposingScreen,
                            public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(AnsweredNetmailMode, DeletesTheMessageAnsweredAsTheProfileSays) {
  const DeleteCase c = GetParam();
  area("NETMAIL").profile->answeredNetmail = c.mode;
  post("NETMAIL", "John Smith", "Test Sysop", "Question", {"text"}, "2:5020/7", "2:5020/1");
  std::unique_ptr<MessageBase> base = openBase("NETMAIL");
  std::unique_ptr<MessageHeader> answered = answeredAt(*base, 1);
  // The answer keys follow the save; in Ask mode they answer the delete prompt.
  type(keys({acceptAndType("answer"), c.answer}));
  ASSERT_TRUE(
      composeMessage(*base, answered.get(), "", &answered->bodyLines, writing::kReply, nullptr));
  // After a deletion only the reply is left, so message 1 is the reply by Test Sysop.
  EXPECT_EQ(count("NETMAIL"), c.deleted ? 1u : 2u);
  EXPECT_EQ(read("NETMAIL", 1).from, c.deleted ? "Test Sysop" : "John Smith");
  EXPECT_EQ(emptyReads, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnsweredNetmailMode,
                         ::testing::Values(DeleteCase{AnsweredNetmail::Keep, {}, false},
                                           DeleteCase{AnsweredNetmail::Delete, {}, true},
                                           DeleteCase{AnsweredNetmail::Ask, {typed('y')}, true},
                                           DeleteCase{AnsweredNetmail::Ask, {typed('n')}, false}));

class ChangeInEveryFormat : public ComposingScreen,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(ChangeInEveryFormat, CancellingLeavesTheStoredMessageAsItWas) {
  const std::string tag = GetParam();
  // Two messages are stored, so the base holds more than the one that is changed.
  post(tag, "Test Sysop", "All", "Mine", {"first line", "second line"}, "2:5020/1", "",
       attr::kLocal);
  post(tag, "Other", "All", "Theirs", {"more"}, "2:5020/7", "", attr::kLocal);
  // For an MSG area, its own folder; for the other formats, the whole scratch folder, which holds
  // their files.
  const std::string where = area(tag).baseType() == kBaseMsg ? area(tag).path : folder.path();
  const auto before = snapshot(where);
  std::unique_ptr<MessageBase> base = openBase(tag);

  // Cancelled in the header dialog, and in the editor.
  type({kbEsc});
  // Esc in the header dialog.
  EXPECT_FALSE(changeMessage(*base, 1));
  // F10, typed text, then Esc and 'y' to abort in the editor.
  type(keys({{kbF10}, typedText("zz"), {kbEsc, typed('y')}}));
  EXPECT_FALSE(changeMessage(*base, 1));
  base->close();

  EXPECT_TRUE(saves.empty());
  // Nothing changed, byte for byte. The Local attribute stays, while the marks a lock may leave
  // (Sent, Received, Locked) are absent.
  EXPECT_EQ(snapshot(where), before) << "byte for byte as stored";
  EXPECT_FALSE(anyReadOnly(where)) << "no file is left locked";
  const Stored stored = read(tag, 1);
  EXPECT_NE(stored.attributes & attr::kLocal, 0u);
  EXPECT_EQ(stored.attributes & (attr::kSent | attr::kReceived | attr::kLocked), 0u);
  EXPECT_EQ(emptyReads, 0);
}

TEST_P(ChangeInEveryFormat, SavingReplacesTheSelectedMessageUnlocked) {
  const std::string tag = GetParam();
  post(tag, "Test Sysop", "All", "Mine", {"first line"}, "2:5020/1", "", attr::kLocal);
  std::unique_ptr<MessageBase> base = openBase(tag);
  // The editor starts at the beginning of the old text, so "new " lands before "first line".
  type(acceptAndType("new "));
  // Its result is not asserted; the save call is checked instead.
  changeMessage(*base, 1);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(saves[0].replace);
  EXPECT_EQ(saves[0].sourceSelected, 1u) << "the message replaced is the one selected";
  // A change is saved as a replacement, flagged kChanged with kEchomail.
  EXPECT_EQ(saves[0].writingFlags, writing::kChanged | writing::kEchomail);
  EXPECT_FALSE(readOnlyAtSave) << "the message is unlocked before it is replaced";
  EXPECT_TRUE(contains(saves[0].text, "new first line"));
  EXPECT_TRUE(composeRecord().attribute(attr::kLocal));
  EXPECT_FALSE(composeRecord().attribute(attr::kSent));
}

INSTANTIATE_TEST_SUITE_P(Formats, ChangeInEveryFormat,
                         ::testing::Values("ECHO.MSG", "ECHO.JAM", "ECHO.SQUISH", "ECHO.HUDSON"));

TEST_F(ComposingScreen, ChangingAReceivedAttachAsksBeforeSendingItsFiles) {
  // The subject names the files, and the message is a received file attach.
  post("NETMAIL", "John Smith", "Test Sysop", "FILE1.ZIP FILE2.ZIP", {"files for you"}, "2:5020/7",
       "2:5020/1", attr::kFileAttach | attr::kReceived);
  std::unique_ptr<MessageBase> base = openBase("NETMAIL");
  // 'n' declines the question about sending the files, then Esc cancels the header dialog.
  type({typed('n'), kbEsc});
  EXPECT_FALSE(changeMessage(*base, 1));
  EXPECT_FALSE(composeRecord().attribute(attr::kFileAttach)) << "declined: no attach";

  // 'y' keeps the attach in the record, even though Esc then cancels.
  type({typed('y'), kbEsc});
  EXPECT_FALSE(changeMessage(*base, 1));
  EXPECT_TRUE(composeRecord().attribute(attr::kFileAttach));
  EXPECT_EQ(emptyReads, 0);
}

TEST(FilesFromSubject, WordsAreFilesAndBangWordsPasswords) {
  // Words are split on runs of spaces, so the double space gives no empty name.
  const ComposeFiles attach = filesFromSubject("A.ZIP  B.ZIP", false);
  EXPECT_EQ(attach.attached, (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
  // With true, a word starting with '!' becomes the password of the word before it and is not a
  // file itself.
  const ComposeFiles request = filesFromSubject("FILES !secret NODELIST", true);
  ASSERT_EQ(request.requested.size(), 2u);
  EXPECT_EQ(request.requested[0].name, "FILES");
  EXPECT_EQ(request.requested[0].password, "secret");
  EXPECT_EQ(request.requested[1].name, "NODELIST");
  EXPECT_TRUE(request.requested[1].password.empty());
}

TEST_F(ComposingScreen, ChangingTheHeaderRewritesItInPlaceWithTheText) {
  post("ECHO.JAM", "Test Sysop", "All", "Old subject", {"\x01MSGID: 2:5020/1 00000001", "body"},
       "2:5020/1", "", attr::kLocal);
  std::unique_ptr<MessageBase> base = openBase("ECHO.JAM");
  // The typed name goes into the header's first field, the recipient, and F10 writes the header.
  type(keys({typedText("Someone"), {kbF10}}));
  ASSERT_TRUE(changeHeader(*base, 1));
  base->close();
  // Still one message: the header is rewritten in place, not stored as a new message.
  ASSERT_EQ(count("ECHO.JAM"), 1u);
  const Stored stored = read("ECHO.JAM", 1);
  EXPECT_EQ(stored.to, "Someone");
  EXPECT_EQ(stored.subject, "Old subject");
  EXPECT_TRUE(contains(stored.text, "body"));
  EXPECT_TRUE(saves.empty()) << "the header alone is rewritten, nothing is saved anew";

  // Esc changes nothing.
  base = openBase("ECHO.JAM");
  // Esc discards the typed name.
  type(keys({typedText("Nobody"), {kbEsc}}));
  EXPECT_FALSE(changeHeader(*base, 1));
  EXPECT_EQ(read("ECHO.JAM", 1).to, "Someone");
}

class AttributesInEveryFormat : public ComposingScreen,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(AttributesInEveryFormat, AreReplacedOnOkAndLeftOnEsc) {
  const std::string tag = GetParam();
  post(tag, "Test Sysop", "All", "Mine", {"text"}, "2:5020/1", "", attr::kLocal);
  std::unique_ptr<MessageBase> base = openBase(tag);
  // The first box (private) is focused: Space ticks it.
  type({kbSpace, kbF10});
  ASSERT_TRUE(changeAttributes(*base, 1));
  base->close();
  Stored stored = read(tag, 1);
  // Private is added and Local is kept.
  EXPECT_NE(stored.attributes & attr::kPrivate, 0u);
  EXPECT_NE(stored.attributes & attr::kLocal, 0u);
  EXPECT_EQ(stored.attributes & (attr::kSent | attr::kReceived | attr::kLocked), 0u)
      << "the lock's marks are gone";

  // The snapshot is taken after the first change, so the Esc run is compared against that state.
  const std::string where = area(tag).baseType() == kBaseMsg ? area(tag).path : folder.path();
  const auto before = snapshot(where);
  base = openBase(tag);
  // Space ticks the box again, but Esc leaves the dialog without writing.
  type({kbSpace, kbEsc});
  EXPECT_FALSE(changeAttributes(*base, 1));
  base->close();
  EXPECT_EQ(snapshot(where), before);
  EXPECT_FALSE(anyReadOnly(where));
  EXPECT_EQ(emptyReads, 0);
}

// NETMAIL is included here, so attributes are also checked in a netmail MSG area.
INSTANTIATE_TEST_SUITE_P(Formats, AttributesInEveryFormat,
                         ::testing::Values("ECHO.MSG", "NETMAIL", "ECHO.JAM", "ECHO.SQUISH",
                                           "ECHO.HUDSON"));

TEST_F(ComposingScreen, PostEditMenuSavesCancelsOrReturnsToTheHeader) {
  // The menu is switched on and installed; the other tests run with it off.
  settings().postEditMenu = true;
  installPostEditMenu();
  std::unique_ptr<MessageBase> base = openBase("ECHO.MSG");
  // Edit, save with F2 in the editor, then F2 in the menu saves.
  type(keys({{kbF10}, typedText("menu text"), {kF2, kF2}}));
  ASSERT_TRUE(composeMessage(*base, nullptr, "", nullptr, writing::kNew, nullptr));
  EXPECT_EQ(saves.size(), 1u);
  // Header item: the dialog again (the recipient typed anew), then save.
  type(keys(
      {{kbF10}, typedText("x"), {kF2, kbDown, kbDown, kbEnter}, typedText("Carl"), {kbF10, kF2}}));
  // The typed name replaces the recipient when the dialog opens again from the menu.
  ASSERT_TRUE(composeMessage(*base, nullptr, "", nullptr, writing::kNew, nullptr));
  EXPECT_EQ(composeRecord().toName, "Carl");
  // Cancel item.
  type(keys({{kbF10}, typedText("x"), {kF2, kbDown, kbEnter}}));
  EXPECT_FALSE(composeMessage(*base, nullptr, "", nullptr, writing::kNew, nullptr));
  // Two saves, the first one and the one after the header round; the cancel added none.
  EXPECT_EQ(saves.size(), 2u);
  EXPECT_EQ(emptyReads, 0);
}

}  // namespace
}  // namespace vt::test
