/*
 * Tests loading of language files. languageFile builds a file in memory with a revision, 128
 * colour bytes, a stamp and a CRC over the stamp and texts. Each test writes it to a scratch
 * directory and loads it with loadLanguageFileFrom. The checks cover that a loaded file is never
 * rewritten, that broken or missing files give a status and message, that colour changes stay in
 * memory, and that the current directory wins when choosing the file name. Loading replaces global
 * texts and colours, so the fixture reloads the shipped language afterwards.
 */
#include "config/language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/colour_table.h"
#include "tests/config/config_fixture.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// A language file built here: header, colours 1..128 = index, texts.
std::string languageFile(const std::vector<std::string>& texts, int16_t revision = 9,
                         uint32_t stamp = 0) {
  // Bytes 0-7 stay zero, and the revision sits little-endian at 8-9. Colours occupy 10-137, each
  // byte holding its index plus one, so the tests expect colourTable()[5] to be 5 and
  // colourTable()[128] to be 128. The stamp is at 138-141 and the CRC at 142-145.
  std::string file(146, '\0');
  file[8] = static_cast<char>(revision & 0xFF);
  file[9] = static_cast<char>(revision >> 8);
  for (int i = 0; i < 128; ++i) file[static_cast<size_t>(10 + i)] = static_cast<char>(i + 1);
  for (int i = 0; i < 4; ++i)
    file[static_cast<size_t>(138 + i)] = static_cast<char>(stamp >> (8 * i));
  // The CRC is chained: it starts over the four stamp bytes and then takes in each text without
  // its length byte.
  uint32_t crc = languageCrc(0xFFFFFFFFu, file.data() + 138, 4);
  for (const std::string& text : texts) {
    // Each record is one length byte followed by the text, so texts passed here must be shorter
    // than 256 bytes.
    file += static_cast<char>(text.size());
    file += text;
    crc = languageCrc(crc, text.data(), text.size());
  }
  for (int i = 0; i < 4; ++i)
    file[static_cast<size_t>(142 + i)] = static_cast<char>(crc >> (8 * i));
  return file;
}

uint32_t stampOf(const std::string& file) {
  uint32_t v = 0;
  // Assembles the four stamp bytes from offset 141 down to 138, giving the little-endian value.
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(file[static_cast<size_t>(138 + i)]);
  return v;
}

class LanguageTest : public ::testing::Test {
 protected:
  // Loads in these tests replace the global texts and colours, so the shipped language is restored
  // for tests that follow.
  void TearDown() override { testing::loadShippedLanguage(true); }
  ScratchDirectory scratch;
};

TEST_F(LanguageTest, AFreshFileLoadsAndIsNeverWritten) {
  const std::string fresh = languageFile({"zero", "", "two %s"});
  std::string path = scratch.write("veltrm.lng", fresh);
  LanguageLoadResult first = loadLanguageFileFrom(path);
  ASSERT_EQ(first.status, LanguageStatus::Loaded);
  std::string stamped = ScratchDirectory::read(path);
  EXPECT_EQ(stamped, fresh) << "the program directory need not be writable";
  EXPECT_EQ(stampOf(stamped), 0u);
  EXPECT_EQ(languageText(Text{0}), "zero");
  // An empty record still takes a number, so the following text is number 2, not 1.
  EXPECT_FALSE(hasLanguageText(Text{1}));  // an empty record keeps its number
  EXPECT_EQ(languageText(Text{2}), "two %s");
  EXPECT_EQ(languageFormat(Text{2}, {"x"}), "two x");
  EXPECT_EQ(colourTable()[128], 128);

  ASSERT_EQ(loadLanguageFileFrom(path).status, LanguageStatus::Loaded);
  EXPECT_EQ(ScratchDirectory::read(path), fresh);
}

TEST_F(LanguageTest, BrokenFilesAreRefusedWithTheirMessages) {
  std::string good = languageFile({"alpha", "beta"});
  std::string changed = good;
  // Flips one bit in the last byte, which belongs to "beta", so only the CRC check can catch it.
  changed[changed.size() - 1] ^= 0x20;  // one byte of a text
  struct Case {
    std::string name;
    std::string contents;
    LanguageStatus status;
    std::string message;
  };
  // A file cut to 100 bytes ends inside the colours and is reported as a bad revision, not a CRC
  // error.
  const Case cases[] = {
      {"crc", changed, LanguageStatus::BadCrc, "CRC-error while reading language file.\n"},
      {"rev8", languageFile({"alpha"}, 8), LanguageStatus::BadRevision,
       "Invalid language file. (required rev9.0)\n"},
      {"short", good.substr(0, 100), LanguageStatus::BadRevision,
       "Invalid language file. (required rev9.0)\n"},
  };
  for (const Case& c : cases) {
    std::string path = scratch.write(c.name + ".lng", c.contents);
    LanguageLoadResult result = loadLanguageFileFrom(path);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.message(), c.message) << c.name;
    EXPECT_EQ(ScratchDirectory::read(path), c.contents) << c.name;  // never written
  }
  LanguageLoadResult missing = loadLanguageFileFrom(scratch / "none.lng");
  EXPECT_EQ(missing.status, LanguageStatus::CannotOpen);
  EXPECT_EQ(missing.message(), "Error opening language file " + (scratch / "none.lng") + ".\n");
}

TEST_F(LanguageTest, ReadOnlyFileLoadsAndKeepsItsStampInMemory) {
  // Permission bits do not stop root from writing, so the read-only path could not be told apart.
  if (geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
  std::string contents = languageFile({"ro"});
  std::string path = scratch.write("veltrm.lng", contents);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  LanguageLoadResult result = loadLanguageFileFrom(path);
  EXPECT_EQ(result.status, LanguageStatus::Loaded);
  EXPECT_TRUE(result.readOnly);
  EXPECT_EQ(ScratchDirectory::read(path), contents);
}

TEST_F(LanguageTest, TheColourTableLivesInMemory) {
  const std::string contents = languageFile({"c"});
  std::string path = scratch.write("veltrm.lng", contents);
  ASSERT_EQ(loadLanguageFileFrom(path).status, LanguageStatus::Loaded);
  // Changes only the in-memory table; reloading must bring back the file's value 5.
  colourTable()[5] = 0x4E;  // as a configuration's colour line sets it
  EXPECT_EQ(ScratchDirectory::read(path), contents);
  ASSERT_EQ(loadLanguageFileFrom(path).status, LanguageStatus::Loaded);
  EXPECT_EQ(colourTable()[5], 5) << "a second configuration starts from the file's colours";
}

TEST_F(LanguageTest, CurrentDirectoryTakesPrecedence) {
  scratch.write("cwd/veltrm.lng", languageFile({"from cwd"}));
  scratch.write("prog/veltrm.lng", languageFile({"from program directory"}));
  std::string old = std::filesystem::current_path().string();
  std::filesystem::current_path(scratch / "cwd");
  EXPECT_EQ(languageFileName(scratch / "prog"), (scratch / "cwd") + "/veltrm.lng");
  std::filesystem::current_path(scratch.path());
  EXPECT_EQ(languageFileName(scratch / "prog"), (scratch / "prog") + "/veltrm.lng");
  std::filesystem::current_path(old);
}

// Every text the program cites, with the argument kinds its callers pass
// (i: integer, s: text). The shipped file must have each one, with exactly
// those conversions.
TEST(ShippedLanguage, EveryCitedTextExistsWithMatchingConversions) {
  testing::loadShippedLanguage();
  std::ifstream in(VT_SOURCE_DIR "/tests/config/language_citations.txt");
  ASSERT_TRUE(in);
  std::string line;
  int checked = 0;
  // Each line is "number kinds", '#' starts a comment and '-' stands for no arguments. Any kind
  // other than 's' is compared as 'i'.
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int number = -1;
    std::string kinds;
    fields >> number >> kinds;
    if (kinds == "-") kinds.clear();
    ASSERT_GE(number, 0) << line;
    const Text text{static_cast<uint16_t>(number)};
    EXPECT_TRUE(hasLanguageText(text)) << "text " << number << " is missing";
    std::string actual;
    EXPECT_TRUE(formatConversions(languageText(text), &actual)) << "text " << number;
    std::string expected;
    for (char k : kinds) expected += k == 's' ? 's' : 'i';
    EXPECT_EQ(actual, expected) << "text " << number << ": " << languageText(text);
    ++checked;
  }
  // Guards against a citations file that is empty or mostly comments passing with few checks.
  EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace vt
