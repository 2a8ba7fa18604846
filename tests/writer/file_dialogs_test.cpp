// The attach dialog, the request dialog and the request entry dialog on the
// headless screen: keys typed in stages, the screen read between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/writer/header_dialog_fixture.h"
#include "writer/attach_dialog.h"
#include "writer/request_dialog.h"
#include "writer/request_entry_dialog.h"

namespace vt::test {
namespace {

// Where the lists' first items stand at 80 x 25: the first cell of an item
// is the one after the frame's left edge and one blank.
constexpr int kFirstItemRow = 5;
constexpr int kLeftItemColumn = 5;
constexpr int kRightItemColumn = 36;
constexpr int kHintRow = 22;

class FileDialogsTest : public HeaderDialogScreen {
 protected:
  void SetUp() override {
    HeaderDialogScreen::SetUp();
    setText(Text::FileRequestTitle, "File request");
    setText(Text::FileAttachTitle, "File attach");
    setText(Text::FilesToRequestTitle, "Offered");
    setText(Text::SelectedFilesTitle, "Selected");
    setText(Text::DirectoryListKeys, "dir keys");
    setText(Text::AttachListKeys, "attach keys");
    setText(Text::CandidateListKeys, "candidate keys");
    setText(Text::RequestListKeys, "request keys");
    setText(Text::FileToAttachPrompt, "File to attach");
    setText(Text::RequestEntryName, "Name");
    setText(Text::RequestEntryPassword, "Password");
  }
  void TearDown() override {
    EXPECT_EQ(emptyReads, 0) << "a dialog waited for keys the test did not give";
    HeaderDialogScreen::TearDown();
  }

  // Each time the loops find no key, the next stage looks at the screen and
  // types its keys.
  using Stage = std::pair<std::function<void()>, Keys>;
  void stages(std::vector<Stage> list) {
    console->setWhenInputEmpty(
        [this, list = std::move(list), next = size_t{0}](platform::HeadlessConsole& c) mutable {
          if (c.polling()) return;
          if (next < list.size()) {
            Stage& stage = list[next++];
            if (stage.first) stage.first();
            for (KeyCode k : stage.second.codes) c.typeKeys({k});
          } else if (++emptyReads > 1000) {
            c.typeKeys({kbEsc});
          }
        });
  }
  static Stage keys(Keys k) { return {nullptr, std::move(k)}; }

  std::vector<std::string> rows() {
    std::vector<std::string> all;
    for (int y = 0; y < 25; ++y) all.push_back(row(y));
    return all;
  }
  // The whole screen as one text, rows separated by LF.
  std::string screenText() {
    std::string all;
    for (const std::string& line : rows()) all += line + "\n";
    return all;
  }
};

TEST_F(FileDialogsTest, RequestDialogMovesNamesBetweenTheListsAndMasksPasswords) {
  TStringList candidates;
  for (const char* name : {"FILE.ZIP", "file.lzh", "FILES"}) candidates.insert(name);
  std::vector<RequestEntry> requests;
  std::vector<std::string> first;
  int titleAttribute = 0;
  std::string afterMove, entryDialog, withPassword;
  stages({
      {[&] {
         first = rows();
         titleAttribute = console->attributeAt(34, 1);
       },
       Keys().key(kbEnter)},
      {[&] { afterMove = screenText(); }, Keys().key(kbTab).key(kbEnter)},
      // The entry dialog: Enter in the name moves on; the password typed.
      keys(Keys().key(kbEnter).text("secret")),
      {[&] { entryDialog = screenText(); }, Keys().key(kbEnter)},
      {[&] { withPassword = screenText(); }, Keys().key(kbShiftTab).key(kbEnter).key(kbF10)},
  });
  ASSERT_EQ(requestDialog(candidates, requests), cmOK);

  // The frame: the title centred in row 1, the rule joining the frame.
  ASSERT_EQ(first.size(), 25u);
  EXPECT_EQ(first[1].substr(34, 12), "File request");
  EXPECT_EQ(titleAttribute, 18);
  EXPECT_EQ(static_cast<uint8_t>(first[2][0]), 0xC7);
  EXPECT_EQ(first[2].substr(1, 78), std::string(78, '\xC4'));
  EXPECT_EQ(static_cast<uint8_t>(first[2][79]), 0xB6);
  EXPECT_EQ(first[3].substr(5, 7), "Offered");
  EXPECT_EQ(first[3].substr(36, 8), "Selected");
  EXPECT_EQ(first[kFirstItemRow].substr(kLeftItemColumn, 8), "FILE.ZIP");
  EXPECT_EQ(first[kFirstItemRow + 1].substr(kLeftItemColumn, 8), "file.lzh");
  EXPECT_EQ(first[kFirstItemRow + 2].substr(kLeftItemColumn, 5), "FILES");
  EXPECT_EQ(first[kHintRow].substr(4, 16), "candidate keys  ");

  // Enter moved the first candidate into the request list.
  EXPECT_NE(afterMove.find("file.lzh"), std::string::npos);
  EXPECT_EQ(afterMove.find("FILE.ZIP"), afterMove.rfind("FILE.ZIP")) << "shown once";

  // The password is never on the screen in the clear.
  EXPECT_EQ(entryDialog.find("secret"), std::string::npos) << entryDialog;
  EXPECT_NE(entryDialog.find("******"), std::string::npos) << entryDialog;
  EXPECT_EQ(withPassword.find("secret"), std::string::npos) << withPassword;

  // Shift+Tab back to the candidates, Enter moved file.lzh as well.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].name, "FILE.ZIP");
  EXPECT_EQ(requests[0].password, "secret") << "stored as typed";
  EXPECT_EQ(requests[1].name, "file.lzh");
  EXPECT_TRUE(requests[1].password.empty());
  ASSERT_EQ(candidates.count(), 1);
  EXPECT_EQ(candidates.at(0), "FILES");
}

TEST_F(FileDialogsTest, RequestEntryShowsAMaskedPasswordAfterItsMark) {
  TStringList candidates;
  std::vector<RequestEntry> requests(1);
  requests[0].name = "NODELIST.Z99";
  requests[0].password = "pw";
  std::string shown, hint;
  stages({{[&] {
             shown = row(kFirstItemRow);
             hint = row(kHintRow);
           },
           Keys().key(kbEsc)}});
  // Without candidates the focus starts on the request list.
  EXPECT_EQ(requestDialog(candidates, requests), cmCancel);
  EXPECT_EQ(shown.substr(kRightItemColumn, 12), "NODELIST.Z99");
  EXPECT_EQ(shown.substr(kRightItemColumn - 1 + 19, 3), "!**");
  EXPECT_EQ(hint.substr(4, 12), "request keys");
}

TEST_F(FileDialogsTest, RequestListInsertsEditsAndGivesNamesBack) {
  struct Case {
    const char* name;
    Keys keys;
    std::vector<std::string> names;  // name!password of each entry after
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      {"Ins, typed and accepted",
       Keys().key(kbIns).text("new.*").key(kbEnter).text("pw").key(kbEnter),
       {"a.zip!", "new.*!pw"},
       {"b.arj"}},
      {"Ins, then Esc", Keys().key(kbIns).text("new.*").key(kbEsc), {"a.zip!"}, {"b.arj"}},
      {"Enter edits the focused entry",
       Keys().key(kbEnter).key(kbEnter).text("x").key(kbEnter),
       {"a.zip!x"},
       {"b.arj"}},
      {"Del gives the name back", Keys().key(kbDel).key(kbDel), {}, {"b.arj", "a.zip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList candidates;
    candidates.insert("b.arj");
    std::vector<RequestEntry> requests(1);
    requests[0].name = "a.zip";
    // The focus starts on the candidates: Tab to the request list first.
    stages({keys(Keys().key(kbTab)), keys(c.keys), keys(Keys().key(kbF10))});
    ASSERT_EQ(requestDialog(candidates, requests), cmOK);
    std::vector<std::string> names;
    for (const RequestEntry& entry : requests)
      names.push_back(entry.name.str() + "!" + entry.password.str());
    EXPECT_EQ(names, c.names);
    std::vector<std::string> left(candidates.begin(), candidates.end());
    EXPECT_EQ(left, c.candidates);
  }
}

TEST_F(FileDialogsTest, ACandidateLongerThanAnEntryIsCut) {
  TStringList candidates;
  candidates.insert(std::string(40, 'n') + ".zip");
  std::vector<RequestEntry> requests;
  stages({keys(Keys().key(kbEnter).key(kbF10))});
  ASSERT_EQ(requestDialog(candidates, requests), cmOK);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].name, std::string(31, 'n'));
}

TEST_F(FileDialogsTest, RequestEntryDialogEditsBothFieldsOrLeavesThemOnEsc) {
  RequestEntry entry;
  entry.name = "old.zip";
  entry.password = "old";
  std::string shown;
  // The values are loaded first: End, then typing appends.
  stages({keys(Keys().key(kbEnd).text("x").key(kbEnter).key(kbEnd).text("y")),
          {[&] { shown = screenText(); }, Keys().key(kbEnter)}});
  ASSERT_TRUE(requestEntryDialog(entry));
  EXPECT_EQ(entry.name, "old.zipx");
  EXPECT_EQ(entry.password, "oldy");
  EXPECT_NE(shown.find("old.zipx"), std::string::npos);
  EXPECT_EQ(shown.find("oldy"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Password"), std::string::npos);

  stages({keys(Keys().text("zzz").key(kbEsc))});
  EXPECT_FALSE(requestEntryDialog(entry));
  EXPECT_EQ(entry.name, "old.zipx");
}

class AttachDialogTest : public FileDialogsTest {
 protected:
  void SetUp() override {
    FileDialogsTest::SetUp();
    folder.write("a.txt", "a");
    folder.write("b.bin", "b");
    std::filesystem::create_directories(folder / "sub");
    saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    base = std::filesystem::current_path().string() + "/";
  }
  void TearDown() override {
    std::filesystem::current_path(saved);
    FileDialogsTest::TearDown();
  }

  testing::ScratchDirectory folder;
  std::filesystem::path saved;
  std::string base;  // the folder as the list makes paths of it
};

TEST_F(AttachDialogTest, EnterOnAFileAddsItsPathOnceAndMovesDown) {
  std::vector<std::string> paths;
  std::string first, attached;
  // The list: ../, sub/, a.txt, b.bin.
  stages({
      {[&] { first = screenText(); }, Keys().key(kbDown, 2).key(kbEnter).key(kbEnter).key(kbEnter)},
      {[&] { attached = screenText(); }, Keys().key(kbF10)},
  });
  ASSERT_EQ(attachDialog(paths), cmOK);
  EXPECT_EQ(paths, (std::vector<std::string>{base + "a.txt", base + "b.bin"}));
  EXPECT_NE(first.find("File attach"), std::string::npos);
  EXPECT_NE(first.find("dir keys"), std::string::npos);
  EXPECT_NE(attached.find(base + "b.bin"), std::string::npos);
}

TEST_F(AttachDialogTest, AttachListTypesEditsAndRemovesPaths) {
  std::vector<std::string> paths{"one.zip", "two.zip"};
  std::string hint;
  stages({
      {nullptr, Keys().key(kbTab)},
      {[&] { hint = row(kHintRow); },
       Keys()
           .key(kbIns)
           .text("typed.zip")
           .key(kbEnter)  // appended
           .key(kbDel)    // one.zip removed
           .key(kbEnter)
           .key(kbEnd)
           .text(".gz")
           .key(kbEnter)  // two.zip edited
           .key(kbIns)
           .key(kbEsc)  // nothing added
           .key(kbF10)},
  });
  ASSERT_EQ(attachDialog(paths), cmOK);
  EXPECT_EQ(paths, (std::vector<std::string>{"two.zip.gz", "typed.zip"}));
  EXPECT_EQ(hint.substr(4, 11), "attach keys");

  // Esc ends with cmCancel; what was done stays done.
  stages({keys(Keys().key(kbTab).key(kbDel).key(kbEsc))});
  EXPECT_EQ(attachDialog(paths), cmCancel);
  EXPECT_EQ(paths, (std::vector<std::string>{"typed.zip"}));
}

TEST_F(AttachDialogTest, ALongPathShowsItsEndWhileFocused) {
  const std::string longPath = "/" + std::string(50, 'd') + "/end-of-path.zip";
  std::vector<std::string> paths{longPath};
  std::string focused, unfocused;
  stages({
      {nullptr, Keys().key(kbTab)},
      {[&] { focused = row(kFirstItemRow); }, Keys().key(kbTab)},
      {[&] { unfocused = row(kFirstItemRow); }, Keys().key(kbEsc)},
  });
  attachDialog(paths);
  // The right list is 43 cells wide: "..." and the last 36 characters.
  EXPECT_EQ(focused.substr(kRightItemColumn, 39), "..." + longPath.substr(longPath.size() - 36));
  EXPECT_EQ(unfocused.substr(kRightItemColumn, 20), longPath.substr(0, 20));
}

}  // namespace
}  // namespace vt::test
