// The header dialog's file list (attach or request, switching between them
// only after a yes) and the attribute dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/writer/header_dialog_fixture.h"
#include "writer/attribute_boxes.h"
#include "writer/header_dialog.h"

namespace vt::test {
namespace {

// The hooks stand in for the file dialogs: the attach hook counts its calls and lets
// `attachAction` edit the path list, and the request hook counts its calls and always appends one
// entry named "FILES".
class HeaderFilesTest : public HeaderDialogScreen {
 protected:
  void SetUp() override {
    HeaderDialogScreen::SetUp();
    headerHooks().attachFiles = [this](std::vector<std::string>& paths) {
      ++attachCalls;
      if (attachAction) attachAction(paths);
      return cmOK;
    };
    headerHooks().requestFiles = [this](TStringList& candidates,
                                        std::vector<RequestEntry>& requests) {
      ++requestCalls;
      // The header dialog is expected to offer no candidate names to the request dialog.
      EXPECT_TRUE(candidates.empty());
      RequestEntry entry;
      entry.name = "FILES";
      requests.push_back(entry);
      return cmOK;
    };
  }

  void attachedFiles(std::vector<std::string> paths) {
    // `emplace` replaces any earlier collection, so each case starts from exactly these paths.
    record.files.emplace().attached = std::move(paths);
    record.filesKind = kFilesAttached;
  }

  int attachCalls = 0;
  int requestCalls = 0;
  std::function<void(std::vector<std::string>&)> attachAction;
};

TEST_F(HeaderFilesTest, SwitchingFromAttachToRequestAsksAndDropsTheAttachedList) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    attachedFiles({"a.zip", "b.zip"});
    // Only Private is set, so the file attach bit is off and the menu asks which kind to use.
    record.setAttributeBits(attr::kPrivate);  // fil is off: the menu asks
    requestCalls = 0;
    std::string question;
    whenWaiting([&] { question = row(12) + row(13); }, Keys().text(yes ? "y" : "n").key(kbF10));
    // The files key opens the menu and the request key picks Request. The question is then
    // answered with y or n from the `whenWaiting` keys, and F10 accepts.
    ASSERT_EQ(run(Keys().key(kHeaderFilesKey).key(kFilesMenuRequestKey)), cmOK);
    EXPECT_NE(question.find("Drop the attachments?"), std::string::npos) << question;
    ASSERT_TRUE(record.files.has_value());
    if (yes) {
      EXPECT_TRUE(record.files->attached.empty());
      ASSERT_EQ(record.files->requested.size(), 1u);
      EXPECT_EQ(record.files->requested[0].name, "FILES");
      EXPECT_EQ(record.filesKind, kFilesRequested);
      // After a yes, the request bit is added to Private and the attached list is emptied; after a
      // no, everything stays as it was and the request hook is never called.
      EXPECT_EQ(record.attributeBits(), attr::kPrivate | attr::kFileRequest);
      EXPECT_EQ(requestCalls, 1);
    } else {
      EXPECT_EQ(record.files->attached, (std::vector<std::string>{"a.zip", "b.zip"}));
      EXPECT_TRUE(record.files->requested.empty());
      EXPECT_EQ(record.filesKind, kFilesAttached);
      EXPECT_EQ(record.attributeBits(), attr::kPrivate);
      EXPECT_EQ(requestCalls, 0);
    }
  }
}

TEST_F(HeaderFilesTest, SwitchingFromRequestToAttachAsksWithItsOwnText) {
  record.files.emplace().requested.resize(1);
  record.filesKind = kFilesRequested;
  record.setAttributeBits(0);  // neither fil nor frq: the menu asks
  std::string question;
  attachAction = [](std::vector<std::string>& paths) { paths.push_back("c.zip"); };
  // Enter at the question counts as yes here: the requests are dropped and the attach hook adds
  // c.zip.
  whenWaiting([&] { question = row(12) + row(13); }, Keys().key(kbEnter).key(kbF10));
  ASSERT_EQ(run(Keys().key(kHeaderFilesKey).key(kHeaderFilesKey)), cmOK);
  EXPECT_NE(question.find("Drop the requests?"), std::string::npos) << question;
  EXPECT_TRUE(record.files->requested.empty());
  EXPECT_EQ(record.files->attached, (std::vector<std::string>{"c.zip"}));
  EXPECT_EQ(record.filesKind, kFilesAttached);
  // The attach bit alone is set, since the file request bit was dropped with the requests.
  EXPECT_EQ(record.attributeBits(), attr::kFileAttach);
}

TEST_F(HeaderFilesTest, FlagsChooseTheKindAndTheSubjectFollowsTheList) {
  struct Case {
    const char* name;
    bool startWithFiles;
    AttributeSet flags;
    std::function<void(std::vector<std::string>&)> attach;
    int attachCalls;
    int requestCalls;
    size_t attachedAfter;
    const char* subject;  // what "s" typed two fields after the name gave
  };
  // The keys are the files key, Tab twice, "s" and F10. When the attached list ends up non-empty,
  // the subject field is skipped and the "s" lands on a check box instead.
  const Case cases[] = {
      // fil set: attach at once; the list stays full, so the subject is
      // skipped and the s lands on a check box.
      {"fil set, list kept", true, attr::kFileAttach,
       [](std::vector<std::string>& p) { p.push_back("more.zip"); }, 1, 0, 2, ""},
      // The dialog emptied the list: the subject can be entered again.
      {"fil set, list emptied", true, attr::kFileAttach,
       [](std::vector<std::string>& p) { p.clear(); }, 1, 0, 0, "s"},
      // frq set: request at once (no attached files, nothing to confirm).
      {"frq set", false, attr::kFileRequest, nullptr, 0, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.subject.clear();
    if (c.startWithFiles) {
      attachedFiles({"first.zip"});
    } else {
      // An empty collection with kind 0 and the request bit set goes to the request hook with no
      // question, since nothing is attached.
      record.files.emplace();
      record.filesKind = 0;
    }
    record.setAttributeBits(c.flags);
    attachAction = c.attach;
    attachCalls = requestCalls = 0;
    ASSERT_EQ(run(Keys().key(kHeaderFilesKey).key(kbTab, 2).text("s").key(kbF10)), cmOK);
    EXPECT_EQ(attachCalls, c.attachCalls);
    EXPECT_EQ(requestCalls, c.requestCalls);
    EXPECT_EQ(record.files->attached.size(), c.attachedAfter);
    EXPECT_EQ(record.subject, c.subject);
  }
}

TEST_F(HeaderFilesTest, WithoutAFileCollectionCtrlADoesNothing) {
  record.files.reset();
  // With no collection, the files key is ignored; the two Tabs still reach the subject, which
  // takes the "s".
  ASSERT_EQ(run(Keys().key(kHeaderFilesKey).key(kbTab, 2).text("s").key(kbF10)), cmOK);
  EXPECT_EQ(attachCalls + requestCalls, 0);
  EXPECT_EQ(record.subject, "s");
  EXPECT_FALSE(record.files.has_value());
}

TEST_F(HeaderFilesTest, CancellingTheMenuLeavesTheListAsItWas) {
  attachedFiles({"a.zip"});
  // Esc leaves the menu without calling either hook; F10 then accepts the header.
  ASSERT_EQ(run(Keys().key(kHeaderFilesKey).key(kbEsc).key(kbF10)), cmOK);
  EXPECT_EQ(record.files->attached, (std::vector<std::string>{"a.zip"}));
  EXPECT_EQ(attachCalls + requestCalls, 0);
}

using AttributeDialogTest = HeaderDialogScreen;

TEST_F(AttributeDialogTest, EditsTheTwentyFlagsBelowTheMessageHeader) {
  // Index 0 is Private and index 1 is Local, following the order of the attribute texts.
  AttributeFlags flags{};
  flags[0] = 1;
  std::vector<std::string> rows;
  whenWaiting(
      [&] {
        for (int y = 0; y < 25; ++y) rows.push_back(row(y));
      },
      Keys().key(kbF10));
  // Focus starts on the first box: Space clears pvt, Down and Space set loc.
  script(Keys().key(kbSpace).key(kbDown).key(kbSpace));
  ASSERT_EQ(attributeDialog(flags), cmOK);
  AttributeFlags expected{};
  expected[1] = 1;
  EXPECT_EQ(flags, expected);
  ASSERT_EQ(rows.size(), 25u);
  // The dialog leaves rows 0 to 3 alone; it draws its rule at row 4, its frame from row 5 to 23,
  // and nothing on row 24.
  EXPECT_EQ(rows[0], std::string(80, ' '));  // the rows above are left alone
  EXPECT_EQ(rows[4], std::string(80, '\xC4'));
  EXPECT_EQ(static_cast<uint8_t>(rows[5][0]), 0xC9);
  EXPECT_EQ(static_cast<uint8_t>(rows[23][79]), 0xBC);
  EXPECT_EQ(rows[7].substr(3, 12), " [ ] Private");
  EXPECT_EQ(rows[8].substr(3, 10), " [*] Local");
  EXPECT_EQ(rows[19].substr(3, 14), " [ ] Zone gate");
  EXPECT_EQ(rows[7].substr(37, 16), " [ ] File attach");
  EXPECT_EQ(rows[13].substr(37, 15), " [ ] Is receipt");
  EXPECT_EQ(rows[24], std::string(80, ' '));

  // Esc leaves the flags as they were.
  script(Keys().key(kbSpace).key(kbEsc));
  // Space toggled a box, but Esc returns `cmCancel`, and the flags still hold only Local.
  EXPECT_EQ(attributeDialog(flags), cmCancel);
  EXPECT_EQ(flags, expected);
}

}  // namespace
}  // namespace vt::test
