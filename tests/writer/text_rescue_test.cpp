// Rescue files: private, never overwriting, found again at the next start;
// the rescue runs once on an abnormal end while a scope is in force.
#include "writer/text_rescue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/termination.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

// Checks that writeRescueFile stores text in a new owner-only file and that rescueFiles lists only
// the files it made, then that a TextRescue object keeps the platform rescue hook installed for as
// long as it exists. The hook gets its text through the callback passed to the constructor, here
// currentText, which returns the shared editedText, so each scope sets editedText before calling
// runRescueHook.
std::string editedText;
std::string currentText() {
  return editedText;
}

TEST(TextRescueTest, FilesArePrivateNewAndListed) {
  testing::ScratchDirectory folder;
  const std::string first = writeRescueFile(folder.path(), "Dear Sysop,\nline two\n");
  const std::string second = writeRescueFile(folder.path(), "another\n");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second) << "an existing file is never written over";
  struct stat st {};
  ASSERT_EQ(::stat(first.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(testing::ScratchDirectory::read(first), "Dear Sysop,\nline two\n");
  // Neither of these names was made by writeRescueFile, so the listing must skip both and return
  // exactly the two rescue files, in the order shown.
  folder.write("veltrm-rescued-notes.doc", "not one of ours");
  folder.write("other.txt", "nor this");
  EXPECT_EQ(rescueFiles(folder.path()), (std::vector<std::string>{first, second}));
  EXPECT_EQ(writeRescueFile(folder / "missing/dir", "text"), "") << "no folder: nothing written";
}

TEST(TextRescueTest, TheRescueWritesTheTextOnceWhileAScopeIsInForce) {
  testing::ScratchDirectory folder;
  // No hook exists before any TextRescue is built; the end of the test checks that it is gone
  // again.
  EXPECT_FALSE(platform::rescueHookSet());
  {
    TextRescue rescue(folder.path(), &currentText);
    EXPECT_TRUE(platform::rescueHookSet());
    editedText = "";
    platform::runRescueHook();
    EXPECT_TRUE(rescueFiles(folder.path()).empty()) << "an empty text is not written";
  }
  {
    TextRescue rescue(folder.path(), &currentText);
    editedText = "typed so far\n";
    // The second call must do nothing: one file results even though the text is non-empty both
    // times.
    platform::runRescueHook();
    platform::runRescueHook();
    ASSERT_EQ(rescueFiles(folder.path()).size(), 1u);
  }
  EXPECT_FALSE(platform::rescueHookSet()) << "the scope ended";
}

}  // namespace
}  // namespace vt
