// A real Squish area of a Russian echo (CP866 text, "CHRS: CP866 2"), read
// through the message base and translated as the reader does: with the CP866
// side's maps the Cyrillic stays and shows as the right Unicode text, with
// the CP437 side's maps it becomes readable Latin letters. The area lives
// outside the project and is only read; the test is skipped without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "areas/message_base_factory.h"
#include "charset/translate.h"
#include "charset/utf8.h"
#include "config/area_record.h"
#include "config/settings.h"
#include "fido/control_lines.h"
#include "msgbase/message_base.h"
#include "tests/support/json_reader.h"

namespace vt {
namespace {

const std::string kRealDir = VT_SOURCE_DIR "/../shared/testdata/squish-real";
const std::string kCp437Maps = std::string(VT_BINARY_DIR) + "/bin";
const std::string kCp866Maps = std::string(VT_BINARY_DIR) + "/bin/maps-cp866";

// The text of a message as one string: names, subject and every line.
struct Shown {
  std::string from, to, subject;
  std::vector<std::string> lines;
};

class RealAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kRealDir + "/ru.linux.chainik.sqd")) {
      GTEST_SKIP()
          << "the real Squish area (an echo of a Russian FidoNet node, kept outside the repository "
             "in shared/testdata/squish-real beside the project) is not present at "
          << kRealDir;
    }
    area_.tag = "RU.LINUX.CHAINIK";
    area_.path = kRealDir + "/ru.linux.chainik";
    area_.setBaseType(kBaseSquish);
    area_.setKind(kKindEchomail);
    std::string why;
    base_ = createMessageBase(area_, settings_, &why);
    if (!base_) GTEST_SKIP() << "no Squish base in this build: " << why;
    ASSERT_TRUE(base_->open()) << errorText(base_->error());
  }
  void TearDown() override {
    if (base_) base_->close();
  }

  // Reads a message with its text and control lines, translated with the
  // maps of a folder (none: as stored).
  Shown read(uint32_t index, const std::string& mapsFolder) {
    EXPECT_TRUE(base_->selectMessage(index));
    EXPECT_TRUE(base_->readMessage(kReadText)) << errorText(base_->error());
    MessageHeader& h = base_->header();
    parseControlLines(h.bodyLines, h, kBaseSquish);
    EXPECT_EQ(h.charset, "CP866 2") << "message " << index;
    if (!mapsFolder.empty()) {
      CharsetMaps maps;
      EXPECT_TRUE(maps.load(mapsFolder));
      EXPECT_TRUE(translateMessage(maps, h, CharsetDirection::Read));
    }
    Shown shown{h.fromName, h.toName, h.subject, {}};
    for (const TextLine& line : h.bodyLines) shown.lines.push_back(line.text);
    base_->releaseMessage();
    return shown;
  }

  // Indexes of a few messages: the first three and the first whose text has
  // the byte 0x8D (the letter Н in CP866).
  static std::vector<uint32_t> someMessages() {
    std::vector<uint32_t> indexes = {1, 2, 3};
    std::ifstream in(kRealDir + "/expected.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      auto v = testing::parseJson(line);
      if (v && (*v)["textSoftReturns"].number > 0) {
        indexes.push_back(static_cast<uint32_t>((*v)["index"].number));
        break;
      }
    }
    EXPECT_EQ(indexes.size(), 4u);
    return indexes;
  }

  AreaRecord area_;
  Settings settings_;
  std::unique_ptr<MessageBase> base_;
};

std::string unicodeOf(const std::string& ibmPc, const UnicodeTable& table) {
  std::string text = ibmPc;
  encodeUtf8(text, table, 0);
  return text;
}

TEST_F(RealAreaTest, CyrillicStaysAndShowsAsUnicodeThroughTheCp866Maps) {
  CharsetMaps maps;
  ASSERT_TRUE(maps.load(kCp866Maps));
  const UnicodeTable& table = maps.unicodeTable(CharsetDirection::Read);
  bool sawSoftReturnLetter = false;
  for (uint32_t index : someMessages()) {
    SCOPED_TRACE("message " + std::to_string(index));
    Shown stored = read(index, "");
    Shown shown = read(index, kCp866Maps);
    EXPECT_EQ(shown.subject, stored.subject);
    EXPECT_EQ(shown.from, stored.from);
    EXPECT_EQ(shown.lines, stored.lines);
    for (const std::string& line : shown.lines) {
      for (char c : line) {
        auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80) {
          EXPECT_NE(table.codePoint(byte), 0u) << "byte " << int(byte);
        }
      }
      sawSoftReturnLetter =
          sawSoftReturnLetter || unicodeOf(line, table).find("\xD0\x9D") != std::string::npos;  // Н
    }
  }
  EXPECT_TRUE(sawSoftReturnLetter) << "0x8D is the letter Н, not a soft return";
  // "Видео о Линуксе"
  EXPECT_EQ(unicodeOf(read(1, kCp866Maps).subject, table),
            "\xD0\x92\xD0\xB8\xD0\xB4\xD0\xB5\xD0\xBE \xD0\xBE "
            "\xD0\x9B\xD0\xB8\xD0\xBD\xD1\x83\xD0\xBA\xD1\x81\xD0\xB5");
}

TEST_F(RealAreaTest, TheCp437MapsGiveReadableLatinLetters) {
  for (uint32_t index : someMessages()) {
    SCOPED_TRACE("message " + std::to_string(index));
    Shown shown = read(index, kCp437Maps);
    for (const std::string& line : shown.lines) {
      for (char c : line) {
        auto byte = static_cast<uint8_t>(c);
        // What is left above ASCII is box drawing and the signs of F8..FF.
        if (byte >= 0x80) {
          EXPECT_TRUE((byte >= 0xB0 && byte <= 0xDF) || byte >= 0xF8) << "byte " << int(byte);
        }
      }
    }
  }
  EXPECT_EQ(read(1, kCp437Maps).subject, "Video o Linukse");
  EXPECT_EQ(read(501, kCp437Maps).subject, "Kakuyu linukhu posovetuete?");
}

}  // namespace
}  // namespace vt
