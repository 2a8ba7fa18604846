// A real Squish area of a Russian echo (CP866 text, "CHRS: CP866 2") opened
// in the reader with the CP866 side's maps: the Cyrillic shows as the CP866
// glyphs it is stored as, and the byte 0x8D stays the letter Н. The area lives
// outside the project and is only read (no message is counted as read); the
// test is skipped without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "areas/message_base_factory.h"
#include "charset/charset_maps.h"
#include "reader/message_list.h"
#include "tests/reader/reader_screen_fixture.h"
#include "tests/support/json_reader.h"

namespace vt::test {
namespace {

// Beside the project, or beside the folder of worktrees the project is in.
std::string realDirectory() {
  for (const char* up : {"/..", "/../.."}) {
    std::string dir = std::string(VT_SOURCE_DIR) + up + "/shared/testdata/squish-real";
    if (std::filesystem::exists(dir + "/ru.linux.chainik.sqd")) return dir;
  }
  return std::string(VT_SOURCE_DIR) + "/../shared/testdata/squish-real";
}
const std::string kRealDir = realDirectory();
const std::string kCp866Maps = std::string(VT_BINARY_DIR) + "/bin/maps-cp866";

class RealAreaReaderTest : public ReaderScreen {
 protected:
  void SetUp() override {
    ReaderScreen::SetUp();
    if (!std::filesystem::exists(kRealDir + "/ru.linux.chainik.sqd")) {
      GTEST_SKIP()
          << "the real Squish area (an echo of a Russian FidoNet node, kept outside the repository "
             "in shared/testdata/squish-real beside the project) is not present at "
          << kRealDir;
    }
    ASSERT_TRUE(charsetMaps().load(kCp866Maps));
    area.tag = "RU.LINUX.CHAINIK";
    area.path = kRealDir + "/ru.linux.chainik";
    area.setBaseType(kBaseSquish);
  }
  void TearDown() override {
    ReaderScreen::TearDown();
    charsetMaps().clear();
  }

  // Shows a message without counting it as read: the area stays untouched.
  TMessageReader& showUntouched(uint32_t index) {
    TMessageReader& r = open(index);
    r.markWhenShown = false;
    r.loadMessage(index);
    return r;
  }
};

TEST_F(RealAreaReaderTest, CyrillicShowsAsTheStoredCp866Glyphs) {
  TMessageReader& r = showUntouched(1);
  ASSERT_NE(r.current(), nullptr);
  EXPECT_EQ(r.current()->readError, 0u);
  // "Видео о Линуксе" in CP866.
  const std::string subject = "\x82\xa8\xa4\xa5\xae \xae \x8b\xa8\xad\xe3\xaa\xe1\xa5";
  EXPECT_EQ(console->textAt(7, 3, static_cast<int>(subject.size())), subject);
  // Every text row shows the bytes of its display line.
  bool sawCyrillic = false;
  for (int rowIndex = 1; rowIndex <= 19 && static_cast<size_t>(rowIndex) <= r.display().size();
       ++rowIndex) {
    std::string piece(r.display()[static_cast<size_t>(rowIndex - 1)].view());
    while (!piece.empty() && (piece.back() == '\n' || piece.back() == ' ')) piece.pop_back();
    EXPECT_EQ(trimmed(textRow(rowIndex)), piece) << rowIndex;
    for (char c : piece) sawCyrillic = sawCyrillic || static_cast<uint8_t>(c) >= 0x80;
  }
  EXPECT_TRUE(sawCyrillic);
}

TEST_F(RealAreaReaderTest, TheLetterEnStaysOnScreen) {
  uint32_t index = 0;
  int64_t count = 0;
  std::ifstream in(kRealDir + "/expected.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    auto value = testing::parseJson(line);
    if (value && (*value)["textSoftReturns"].number > 0) {
      index = static_cast<uint32_t>((*value)["index"].number);
      count = (*value)["textSoftReturns"].number;
      break;
    }
  }
  ASSERT_NE(index, 0u);
  TMessageReader& r = showUntouched(index);
  ASSERT_NE(r.current(), nullptr);
  int64_t inText = 0;
  for (const TextLine& textLine : r.current()->bodyLines) {
    for (char c : textLine.text) inText += static_cast<uint8_t>(c) == 0x8D;
  }
  EXPECT_EQ(inText, count) << "no 0x8D was dropped as a soft return";
  // Scroll to the first piece that holds one and find it on screen.
  size_t piece = 0;
  while (piece < r.display().size() &&
         r.display()[piece].view().find('\x8D') == std::string_view::npos) {
    ++piece;
  }
  ASSERT_LT(piece, r.display().size());
  while (r.topLine() < static_cast<int>(piece) && r.topLine() < r.maxTop()) r.lineDown();
  const int rowIndex = static_cast<int>(piece) - r.topLine() + 1;
  EXPECT_NE(textRow(rowIndex).find('\x8D'), std::string::npos);
}

// The message list over the same area: its rows show the subjects as the
// stored CP866 bytes. Only headers are read; nothing is written.
TEST_F(RealAreaReaderTest, TheMessageListShowsTheCyrillicSubjects) {
  std::string why;
  std::unique_ptr<MessageBase> base = createMessageBase(area, settings(), &why);
  ASSERT_TRUE(base) << why;
  ASSERT_TRUE(base->open());
  area.currentMessage = 1;  // the list opens on the first message
  {
    TMessageList list(TRect(0, 0, screenWidth() - 1, screenHeight() - 2), base.get());
    list.open();
    const std::string subject = "\x82\xa8\xa4\xa5\xae \xae \x8b\xa8\xad\xe3\xaa\xe1\xa5";
    bool shown = false;
    for (int y = 0; y < screenHeight() - 1 && !shown; ++y) {
      shown = console->rowText(y).find(subject.substr(0, 10)) != std::string::npos;
    }
    std::string screenText;
    for (int y = 0; y < screenHeight(); ++y) screenText += console->rowText(y) + "\n";
    EXPECT_TRUE(shown) << "the first message's subject in a list row\n" << screenText;
  }
  base->close();
}

}  // namespace
}  // namespace vt::test
