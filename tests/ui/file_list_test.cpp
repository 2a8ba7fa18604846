// The file list: entry order, type-ahead, entering directories, picking a
// file, hidden names and hostile names; the path operations.
#include "ui/file_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "tests/support/headless_screen.h"
#include "tests/ui/control_keys.h"
#include "ui/file_path.h"
#include "ui/file_prompt.h"
#include "ui/ui_texts.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a new directory from mkdtemp holding names of mixed case, one without an
// extension, hidden names, a name with a control byte, subdirectories, a link to a directory and a
// dangling link. The current directory is saved because tests change it.
class FileListTest : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    setColour(Colour::DialogFrameStyle, 1);
    std::string pattern = (fs::temp_directory_path() / "vt_file_list_XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, hence pattern.data(). A null result stops the test
    // before any file is made.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    touch("README.TXT");
    touch("readme2.txt");
    touch("noext");
    touch(".hidden");
    touch("bell\x07name");
    fs::create_directory(root / "sub");
    fs::create_directory(root / "empty");
    fs::create_directory(root / ".cache");
    touch("sub/inner.msg");
    // "linked" points at "sub" and is listed as a directory. "dangling" points at nothing and is
    // not listed.
    fs::create_directory_symlink(root / "sub", root / "linked");
    fs::create_symlink(root / "missing", root / "dangling");
    saved = platform::currentDirectory();
  }
  void TearDown() override {
    dropScriptedKeys();
    // This undoes the text source set by the missing-directory test.
    setUiTextSource(nullptr);
    // The old directory is restored before remove_all deletes the one the test may be in.
    platform::changeDirectory(saved);
    fs::remove_all(root);
    HeadlessScreen::TearDown();
  }
  // Each file gets one byte, written relative to the test root.
  void touch(const std::string& name) { std::ofstream(root / name) << "x"; }
  // The trailing slash lets tests append a mask or a name directly.
  std::string dir() const { return root.string() + "/"; }

  static std::vector<std::string> names(const TFileList& list) {
    std::vector<std::string> result;
    for (const FileEntry& entry : list.entries) result.push_back(entry.name);
    return result;
  }
  // The key goes straight to handleEvent, with no loop and no scripted stack.
  static void press(TFileList& list, KeyCode key) {
    TEvent event;
    event.kind = evKey;
    event.code = key;
    list.handleEvent(event);
  }

  fs::path root;
  std::string saved;
};

// Files sort in byte order, so "README.TXT" precedes "bell..." because 'R' (0x52) is below 'b'
// (0x62).
TEST_F(FileListTest, DirectoriesFirstParentFirstThenFilesInByteOrder) {
  TFileList list(TRect(2, 0, 40, 20), dir() + "*.*", nullptr);
  const std::vector<std::string> expected = {
      "../", "empty/", "linked/", "sub/", "README.TXT", "bell\x07name", "noext", "readme2.txt"};
  EXPECT_EQ(names(list), expected);
  // Dangling links and hidden names are not offered.
}

TEST_F(FileListTest, TheMaskSelectsFilesButNeverDirectories) {
  // "*.TXT" also matches "readme2.txt", so mask matching ignores case. All directories are listed
  // regardless of the mask.
  TFileList list(TRect(2, 0, 40, 20), dir() + "*.TXT", nullptr);
  const std::vector<std::string> expected = {"../",  "empty/",     "linked/",
                                             "sub/", "README.TXT", "readme2.txt"};
  EXPECT_EQ(names(list), expected);

  // The mask ".*" brings in the hidden names. ".cache/" comes before "empty/" because '.' sorts
  // below 'e'.
  TFileList hidden(TRect(2, 0, 40, 20), dir() + ".*", nullptr);
  const std::vector<std::string> withHidden = {"../",     ".cache/", "empty/",
                                               "linked/", "sub/",    ".hidden"};
  EXPECT_EQ(names(hidden), withHidden);
}

TEST_F(FileListTest, ADirectoryWithoutFilesShowsTheParentOnly) {
  TFileList list(TRect(2, 0, 40, 20), dir() + "empty/*.*", nullptr);
  EXPECT_EQ(names(list), std::vector<std::string>{"../"});
  TFileList top(TRect(2, 0, 40, 20), "/*.*", nullptr);
  ASSERT_GT(top.count(), 0);
  EXPECT_NE(top.entries.at(0).name, "../") << "the root has no parent entry";
}

TEST_F(FileListTest, TypeAheadFindsTheFirstNameInListOrder) {
  TFileList list(TRect(2, 0, 40, 20), dir() + "*.*", nullptr);
  // As with the list viewer, keys are handled only while the list is focused.
  list.state |= sfFocused;
  press(list, charKey('r'));
  press(list, charKey('e'));
  EXPECT_EQ(list.entries.at(list.focusedItem).name, "README.TXT");
  EXPECT_EQ(list.typeAhead(), "re");
  // "re" matches both README files regardless of case, and the first in list order wins.
  EXPECT_EQ(console->textAt(4, 0, 5), "[re  ");
  press(list, charKey('a'));
  press(list, charKey('d'));
  press(list, charKey('m'));
  press(list, charKey('e'));
  press(list, charKey('2'));
  EXPECT_EQ(list.entries.at(list.focusedItem).name, "readme2.txt");
  // Backspace removes the last typed character, turning "readme2" into "readme".
  press(list, kbBackspace);
  EXPECT_EQ(list.typeAhead(), "readme");
  press(list, kbDown);
  EXPECT_EQ(list.typeAhead(), "") << "another key empties the type-ahead";
}

TEST_F(FileListTest, EnterEntersDirectoriesAndPicksAnAbsolutePath) {
  ASSERT_TRUE(platform::changeDirectory(root.string()));
  // A relative directory becomes absolute against the current directory, and a mask is appended.
  std::string start = "sub";  // relative, a directory without a mask
  normalisePath(start);
  EXPECT_EQ(start, dir() + "sub/*.*");
  TFileList list(TRect(2, 0, 40, 20), start, nullptr);
  EXPECT_EQ(names(list), (std::vector<std::string>{"../", "inner.msg"}));
  // Up to the parent, into "linked/" (a link to a directory), pick the file.
  scriptKeys({kbEnter, kbDown, kbDown, kbEnter, kbDown, kbEnter});
  // Trace: Enter on "../" goes up. Two Downs reach "linked/", and Enter goes into it. Down reaches
  // "inner.msg", and Enter picks it as index 1.
  EXPECT_EQ(list.runPopup(), 1);
  // The picked path keeps the link's name rather than resolving it to "sub".
  EXPECT_EQ(list.pickedPath(), dir() + "linked/inner.msg");
  EXPECT_EQ(list.path(), dir() + "linked/*.*");
}

TEST_F(FileListTest, CtrlCAsksForAnotherPath) {
  TFileList list(TRect(2, 0, 40, 20), dir() + "*.*", nullptr);
  list.state |= sfFocused;
  // The prompt starts with the whole path selected: typing replaces it.
  std::vector<KeyCode> keys = textKeys(dir() + "sub");
  // Enter accepts the typed directory; the list then adds "*.*" to it.
  keys.push_back(kbEnter);
  scriptKeys(keys);
  press(list, kbCtrlC);
  EXPECT_EQ(list.path(), dir() + "sub/*.*");
  EXPECT_EQ(names(list), (std::vector<std::string>{"../", "inner.msg"}));

  scriptKeys({kbEsc});
  // Esc in the prompt, here opened with Alt+C, keeps the old path.
  press(list, kbAltC);
  EXPECT_EQ(list.path(), dir() + "sub/*.*");
}

TEST_F(FileListTest, PickFileFillsTheBufferOnlyOnAPick) {
  std::string buffer = dir() + "*.txt";
  // With "*.txt" the last entry is "readme2.txt", so End and Enter pick it.
  scriptKeys({kbEnd, kbEnter});
  EXPECT_TRUE(pickFile(buffer));
  EXPECT_EQ(buffer, dir() + "readme2.txt");

  // Esc returns false and leaves the buffer as it was.
  buffer = dir();
  scriptKeys({kbEsc});
  EXPECT_FALSE(pickFile(buffer));
  EXPECT_EQ(buffer, dir());
}

TEST_F(FileListTest, AskFileNameOpensThePickerUntilAFileIsNamed) {
  TStringList history;
  // A mask opens the picker; the picked path comes back into the prompt,
  // and Enter there accepts it.
  std::string buffer = dir() + "*.TXT";
  // The first Enter meets a mask and opens the picker. End and Enter pick the last file, and the
  // last Enter accepts it in the prompt.
  scriptKeys({kbEnter, kbEnd, kbEnter, kbEnter});
  EXPECT_TRUE(askFileName(buffer, Text::HelpFilePrompt, 0, &history));
  EXPECT_EQ(buffer, dir() + "readme2.txt");
  // The accepted name is the second of the two history entries.
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(history.at(1), buffer);

  scriptKeys({kbEsc});
  EXPECT_FALSE(askFileName(buffer, Text::HelpFilePrompt, 0, &history));
}

TEST_F(FileListTest, AControlByteInANameShowsAsItsGlyph) {
  // Directories ignore the mask, so the file is item 4, after "../" and three directories. It is
  // drawn on row 2 + 4 = 6.
  TFileList list(TRect(2, 0, 40, 20), dir() + "bell*", nullptr);
  list.draw();
  // Item rows start on row 2, cell 1 of the row written from column 3.
  EXPECT_EQ(console->textAt(4, 6, 9), "bell\x07name");
}

TEST_F(FileListTest, ALongPathIsShownByItsEnd) {
  const std::string path = dir() + std::string(60, 'd') + "/*.*";
  TFileList list(TRect(2, 0, 30, 10), path, nullptr);
  list.drawTitle();
  // Width 29: "..." and the last 22 characters, in 25 cells from column 4.
  EXPECT_EQ(console->textAt(4, 0, 25), "..." + path.substr(path.size() - 22));
}

TEST_F(FileListTest, AMissingDirectoryIsReportedAndKept) {
  // Only the NotADirectory text has a format; every other text is empty.
  setUiTextSource([](Text text) -> std::string {
    return text == Text::NotADirectory ? "%s is not a directory." : "";
  });
  static HeadlessConsole* seen;
  static std::string shown;
  seen = console;
  shown.clear();
  // The idle task runs while the message box waits. It copies the screen once, then pushes Enter
  // to close the box.
  setIdleTask([] {
    if (shown.empty()) {
      for (int y = 0; y < 25; ++y) shown += seen->rowText(y);
      pushKey(kbEnter);
    }
  });
  std::string path = dir() + "nowhere/*.MSG";
  // The directory does not exist, so normalisePath reports it and leaves the path as given.
  normalisePath(path);
  setIdleTask(nullptr);
  EXPECT_EQ(path, dir() + "nowhere/*.MSG");
  // The %s receives the directory part with its trailing slash.
  EXPECT_NE(shown.find(dir() + "nowhere/ is not a directory."), std::string::npos);
}

// A plain TEST: the path operations need no screen.
TEST(FilePathTest, NormaliseAndChangeDir) {
  const std::string cwd = platform::currentDirectory();
  struct Case {
    std::string path, entry, expected;
  };
  // Backslashes are treated as slashes. "../" at the root stays at "/". The mask is always kept.
  const Case changes[] = {
      {"/mail/in/*.MSG", "../", "/mail/*.MSG"},
      {"/mail/in/*.MSG", "SUB/", "/mail/in/SUB/*.MSG"},
      {"\\mail\\in\\*.MSG", "..\\", "/mail/*.MSG"},
      {"/*.*", "../", "/*.*"},
      {"/mail/*.*", "../", "/*.*"},
  };
  for (const Case& c : changes) {
    std::string path = c.path;
    changeDir(path, c.entry);
    EXPECT_EQ(path, c.expected) << c.path << " + " << c.entry;
  }
  // A relative path takes the current directory. When that is "/", no second slash is added.
  const Case normalised[] = {
      {"/", "", "/*.*"},
      {"/tmp", "", "/tmp/*.*"},
      {"/tmp/", "", "/tmp/*.*"},
      {"/tmp/../tmp/./*.log", "", "/tmp/*.log"},
      {"\\tmp\\*.log", "", "/tmp/*.log"},
      {"*.TXT", "", (cwd == "/" ? "" : cwd) + "/*.TXT"},
      {"", "", (cwd == "/" ? "" : cwd) + "/*.*"},
  };
  for (const Case& c : normalised) {
    std::string path = c.path;
    normalisePath(path);
    EXPECT_EQ(path, c.expected) << c.path;
  }
}

}  // namespace
}  // namespace vt::test
