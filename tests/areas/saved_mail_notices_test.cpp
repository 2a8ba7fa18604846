// The notices left for the tosser after a save: exit bits, the Hudson and JAM
// export lists and the echotoss log, each in a scratch folder.
#include "areas/saved_mail_notices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "areas/message_base_factory.h"
#include "config/area_record.h"
#include "config/keywords.h"
#include "tests/support/area_fixture.h"
#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using testing::ScratchDirectory;

// Settings and the saved-mail exit bits are process-wide. They are reset in SetUp and again in
// TearDown so that one test's saves cannot show up in the next. The home folder holds the default
// echotoss log and relative semaphore names.
class SavedMailNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSettings(folder / "home", 80);
    std::filesystem::create_directories(folder / "home");
    std::filesystem::create_directories(folder / "jamlog");
    settings().jamLogDirectory = folder / "jamlog";
    resetSavedMailExitBits();
  }
  void TearDown() override {
    resetSavedMailExitBits();
    resetSettings("", 80);
  }

  // Writes `count` messages into a new area and runs afterSave on the last.
  bool saveInto(const std::string& tag, uint8_t type, uint8_t kind, int count = 1) {
    std::string path = folder / ("bases/" + tag);
    if (type == kBaseHudson) {
      path = folder / "hudson";
      if (!std::filesystem::exists(path + "/msginfo.bbs")) testing::makeEmptyHudson(path);
    } else if (type == kBaseMsg) {
      std::filesystem::create_directories(path);
    } else {
      std::filesystem::create_directories(folder / "bases");
    }
    area = testing::makeAreaRecord(tag, type, kind, path, 1);
    area->profile = &defaultProfile();
    EXPECT_TRUE(testing::postMessages(*area, settings(), count, [](int) { return "All"; }));
    base = createMessageBase(*area, settings());
    EXPECT_TRUE(base->open());
    EXPECT_TRUE(base->selectMessage(base->messageCount()));
    const bool done = afterSave(*base, *area, settings());
    base->close();
    return done;
  }

  std::string file(const std::string& name) { return ScratchDirectory::read(folder / name); }
  bool exists(const std::string& name) { return std::filesystem::exists(folder / name); }

  ScratchDirectory folder;
  std::unique_ptr<AreaRecord> area;
  std::unique_ptr<MessageBase> base;
};

// Bits are ORed together over the saves, so each check expects every bit so far. Kinds 0 and 6
// match no case and leave the bits unchanged.
TEST_F(SavedMailNoticesTest, EachAreaKindAddsItsExitBit) {
  const struct {
    uint8_t kind;
    int32_t bit;
  } cases[] = {{kKindEchomail, kExitEchomail},
               {kKindNetmail, kExitNetmail},
               {kKindLocal, kExitLocal},
               {kKindEmail, kExitEmail},
               {kKindNews, kExitNews}};
  int32_t all = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(saveInto("KIND" + std::to_string(c.kind), kBaseSquish, c.kind));
    all |= c.bit;
    EXPECT_EQ(savedMailExitBits(), all) << int(c.kind);
  }
  noteSavedMailKind(0);
  noteSavedMailKind(6);
  EXPECT_EQ(savedMailExitBits(), all) << "unknown kinds add nothing";
}

TEST_F(SavedMailNoticesTest, HudsonAppendsTheMessageNumberToItsList) {
  // ECHO's two messages are numbers 1 and 2, NET's is 3 and ECHO2's is 4, because all share one
  // Hudson base. Only the selected (last) message of each save is listed, and a later save adds to
  // a list instead of replacing it.
  ASSERT_TRUE(saveInto("ECHO", kBaseHudson, kKindEchomail, 2));
  EXPECT_EQ(file("hudson/echomail.bbs"), std::string("\x02\x00", 2));
  EXPECT_FALSE(exists("hudson/netmail.bbs"));
  ASSERT_TRUE(saveInto("NET", kBaseHudson, kKindNetmail, 1));
  EXPECT_EQ(file("hudson/netmail.bbs"), std::string("\x03\x00", 2));
  ASSERT_TRUE(saveInto("ECHO2", kBaseHudson, kKindEchomail, 1));
  EXPECT_EQ(file("hudson/echomail.bbs"), std::string("\x02\x00\x04\x00", 4)) << "appended";
  EXPECT_FALSE(exists("home/echotoss.log"));
}

// Each line holds the area's base path, a blank and the saved message's number. A local save
// writes to neither list, so the echomail list still holds its one line.
TEST_F(SavedMailNoticesTest, JamAppendsTheBasePathAndNumberToItsList) {
  ASSERT_TRUE(saveInto("JECHO", kBaseJam, kKindEchomail, 3));
  EXPECT_EQ(file("jamlog/echomail.jam"), folder / "bases/JECHO" + " 3\n");
  ASSERT_TRUE(saveInto("JNET", kBaseJam, kKindNetmail, 1));
  EXPECT_EQ(file("jamlog/netmail.jam"), folder / "bases/JNET" + " 1\n");
  ASSERT_TRUE(saveInto("JLOCAL", kBaseJam, kKindLocal, 1));
  EXPECT_EQ(file("jamlog/echomail.jam"), folder / "bases/JECHO" + " 3\n") << "local adds none";
  EXPECT_FALSE(exists("home/echotoss.log"));
}

// The tag is compared with existing lines regardless of letter case, so FIDO.TEST is not added
// after Fido.Test. The existing lines, including a CRLF ending and a long line, are kept as they
// are. Netmail adds nothing.
TEST_F(SavedMailNoticesTest, MsgAndSquishEchomailAddTheTagOnceToTheEchotossLog) {
  folder.write("home/echotoss.log", "OTHER\r\nlong.line." + std::string(100, 'x') + "\n");
  ASSERT_TRUE(saveInto("Fido.Test", kBaseMsg, kKindEchomail));
  ASSERT_TRUE(saveInto("FIDO.TEST", kBaseSquish, kKindEchomail));
  ASSERT_TRUE(saveInto("SQ.ECHO", kBaseSquish, kKindEchomail));
  ASSERT_TRUE(saveInto("NETMAIL", kBaseMsg, kKindNetmail));
  EXPECT_EQ(file("home/echotoss.log"),
            "OTHER\r\nlong.line." + std::string(100, 'x') + "\nFido.Test\nSQ.ECHO\n");
}

// Without a set name the log is created in the home folder; echotossLogName moves it elsewhere.
TEST_F(SavedMailNoticesTest, TheEchotossLogIsCreatedAndMayHaveAPathOfItsOwn) {
  ASSERT_TRUE(saveInto("FIRST", kBaseMsg, kKindEchomail));
  EXPECT_EQ(file("home/echotoss.log"), "FIRST\n");
  settings().echotossLogName = folder / "elsewhere.log";
  ASSERT_TRUE(saveInto("SECOND", kBaseSquish, kKindEchomail));
  EXPECT_EQ(file("elsewhere.log"), "SECOND\n");
}

// Echo-scan entries are made only for echomail and net-scan entries only for netmail. A local save
// makes neither. A semaphore that cannot be created makes afterSave return false.
TEST_F(SavedMailNoticesTest, EchomailAndNetmailCreateTheirSemaphoreFiles) {
  settings().semaphoreEntries = {{word::kEchoScan, "echo.sem", 0, {}},
                                 {word::kNetScan, folder / "net.sem", 0, {}},
                                 {word::kScan, folder / "scan.sem", word::kAll, {}}};
  ASSERT_TRUE(saveInto("LOCAL", kBaseSquish, kKindLocal));
  EXPECT_FALSE(exists("home/echo.sem"));
  EXPECT_FALSE(exists("net.sem"));
  ASSERT_TRUE(saveInto("ECHO", kBaseJam, kKindEchomail));
  EXPECT_TRUE(exists("home/echo.sem")) << "a relative name is in the home directory";
  EXPECT_FALSE(exists("net.sem"));
  folder.write("net.sem", "kept");
  ASSERT_TRUE(saveInto("NET", kBaseMsg, kKindNetmail));
  EXPECT_EQ(file("net.sem"), "kept") << "an existing file is left as it is";
  EXPECT_FALSE(exists("scan.sem")) << "the editor's own semaphores are not made";
  settings().semaphoreEntries = {{word::kEchoScan, folder / "no/such/dir/echo.sem", 0, {}}};
  EXPECT_FALSE(saveInto("ECHO2", kBaseJam, kKindEchomail)) << "told, and the message kept";
}

// A failed JAM list write still sets the exit bit. A log name that points at a directory also
// makes afterSave return false.
TEST_F(SavedMailNoticesTest, ANoticeThatCannotBeWrittenIsLeftOut) {
  settings().jamLogDirectory = folder / "missing/directory";
  EXPECT_FALSE(saveInto("JAMFAIL", kBaseJam, kKindEchomail));
  EXPECT_EQ(savedMailExitBits(), kExitEchomail) << "the exit bit counts the saved message";
  settings().echotossLogName = folder / "home";  // a directory, not a file
  EXPECT_FALSE(saveInto("MSGFAIL", kBaseMsg, kKindEchomail));
}

}  // namespace
}  // namespace vt
