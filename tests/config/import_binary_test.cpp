// The binary tosser setups: FrontDoor, FastEcho, FMail, GEcho, IMAIL and
// WaterGate, each from fixtures written by the generators below.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "config/keywords.h"
#include "tests/config/import_test_support.h"

namespace vt::testing {
namespace {

using Lines = std::vector<std::string>;

// --- FrontDoor -------------------------------------------------------------

Bytes frontDoorSetup() {
  // The setup has a fixed size of 14699 bytes. Its last four bytes, from 14695 on, are left for
  // the check value that sealFrontDoor writes. The text at 0 and the 16-bit value at 5 are what
  // the invalid-setup test alters to get a rejection.
  Bytes setup(14699);
  setup.text(0, "JoHo").u16(5, 0x0100);
  // This is entry 1 of a table whose entries are 61 bytes apart. The folder record's origin 1
  // selects it, which is why FIDO.TEST carries "FrontDoor origin one".
  setup.text(6560 + 61 * 1, "FrontDoor origin one");
  setup.text(8311, "C:\\FD\\HUDSON\\");
  // The folder file is read from this directory, so it resolves to fd/sys/FOLDER.FD after the
  // drive mapping.
  setup.text(9406, "C:\\FD\\SYS\\");
  setup.text(9477, "C:\\FD\\NETMAIL\\");
  // Two addresses 8 bytes apart. An area whose address index is 0 gets 2:5020/1, and index 1 gets
  // 1:135/2.
  setup.address(9976, 2, 5020, 1, 0).address(9976 + 8, 1, 135, 2, 0);
  return setup;
}

// Computes the check over the first 14695 bytes and stores it in the last four. It must be the
// final change: the badCrc case alters a byte after sealing and is then rejected. The parameter is
// taken by value, so callers keep their unsealed copy.
Bytes sealFrontDoor(Bytes setup) {
  setup.u32(14695, setupCrc(setup.str(), 14695));
  return setup;
}

// Writes one 122-byte record per area with no file header. The record holds the path at 0, tag at
// 65, origin index at 106, flags at 107, address index at 119 and board at 120.
Bytes frontDoorFolders(const std::vector<FixtureArea>& areas) {
  Bytes out;
  for (const FixtureArea& a : areas) {
    Bytes record(122);
    record.text(0, a.path).text(65, a.tag).u8(106, a.origin).u32(107, a.flags);
    record.u8(119, a.address).u16(120, a.board);
    out.append(record);
  }
  return out;
}

// In the expected lines, the separator bit yields an AREASEP line and the skip bit drops the area.
// The jam and hudson bits pick the base, with Opus otherwise. The net bit makes a "(PVT LOC)"
// netmail area, the echo bit makes an echo, and neither makes it local.
constexpr uint32_t kFdSeparator = 1u << 9, kFdJam = 1u << 24, kFdNet = 1u << 27,
                   kFdHudson = 1u << 28, kFdSkip = 1u << 29, kFdEcho = 1u << 31;

// SKIPPED does not appear in the output. LOCAL.ONE's origin index 200 has no entry in the setup,
// so its origin text comes out empty.
const std::vector<FixtureArea> kFrontDoorAreas = {
    {.tag = "Echo areas", .flags = kFdSeparator},
    {.tag = "FIDO.TEST",
     .path = "C:\\FD\\JAM\\FIDOTEST",
     .address = 1,
     .origin = 1,
     .flags = kFdJam | kFdEcho},
    {.tag = "HUD.ECHO", .board = 12, .flags = kFdHudson | kFdEcho},
    {.tag = "NET.TWO", .path = "C:\\FD\\NET2\\", .flags = kFdNet},
    {.tag = "SKIPPED", .path = "C:\\FD\\SKIP", .flags = kFdSkip | kFdEcho},
    {.tag = "LOCAL.ONE", .path = "C:\\FD\\LOCAL", .origin = 200},
};

TEST_F(ImportTest, FrontDoorSetupAndFolders) {
  mapDrive("C:\\FD\\", "fd/");
  std::filesystem::create_directories(scratch / "fd/jam");  // found under its own case
  scratch.write("fd/setup.fd", sealFrontDoor(frontDoorSetup()).str());
  scratch.write("fd/sys/FOLDER.FD", frontDoorFolders(kFrontDoorAreas).str());
  CapturedReports reports;
  // The netmail area is built from the setup itself and comes before every folder record. Its
  // group is "#0" and its address is the first one in the setup.
  importTosserConfig(word::kFrontDoor, scratch / "fd/");
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(areaLines(),
            (Lines{
                "AREADEF NETMAIL \"FrontDoor Netmail Area\" #0 Netma Opus @/fd/NETMAIL 2:5020/1 "
                "(PVT LOC) \"\"",
                "AREASEP \"Echo areas\"",
                "AREADEF FIDO.TEST \"FIDO.TEST\" Echom JAM @/fd/jam/FIDOTEST 1:135/2 (LOC) "
                "\"FrontDoor origin one\"",
                "AREADEF HUD.ECHO \"HUD.ECHO\" Echom Hudson 12 2:5020/1 (LOC) \"\"",
                "AREADEF NET.TWO \"NET.TWO\" Netma Opus @/fd/NET2 2:5020/1 (PVT LOC) \"\"",
                "AREADEF LOCAL.ONE \"LOCAL.ONE\" Local Opus @/fd/LOCAL 2:5020/1 (LOC) \"\"",
            }));
  // Entry 3 is HUD.ECHO, since the separator takes entry 1. Its path comes from the setup's Hudson
  // directory, not from the folder record.
  EXPECT_EQ(areaList().at(3).path, scratch / "fd/HUDSON");
}

// Every rejected setup yields exactly one message and no areas at all, not even the netmail area.
// The short file lacks only its last byte (14698 of 14699), and the bad-CRC copy is altered after
// it was sealed.
TEST_F(ImportTest, FrontDoorInvalidSetupsAddNothing) {
  Bytes good = sealFrontDoor(frontDoorSetup());
  Bytes badCrc = good;
  badCrc.u8(9000, 'x');
  Bytes signature = frontDoorSetup();
  signature.text(0, "JoHx");
  Bytes version = frontDoorSetup();
  version.u16(5, 0x0200);
  Bytes shortFile = good;
  shortFile.resize(14698);
  struct Case {
    const char* name;
    std::string setup;  // empty: no file
    Text message;
  };
  const Case cases[] = {
      {"short file", shortFile.str(), Text::FrontDoorUnknownVersion},
      {"wrong signature", sealFrontDoor(signature).str(), Text::FrontDoorUnknownVersion},
      {"wrong version", sealFrontDoor(version).str(), Text::FrontDoorUnknownVersion},
      {"wrong CRC", badCrc.str(), Text::FrontDoorUnknownVersion},
      {"no setup file", "", Text::FileNotFound},
  };
  for (const Case& c : cases) {
    // Removes the file first, so the "no setup file" case does not find the one the previous case
    // wrote.
    std::filesystem::remove(scratch / "fd/setup.fd");
    if (!c.setup.empty()) scratch.write("fd/setup.fd", c.setup);
    // Import appends to the area list, so it is emptied for each case.
    areaList().clear();
    CapturedReports reports;
    importTosserConfig(word::kFrontDoor, scratch / "fd");
    EXPECT_EQ(reports.messages(), std::vector<Text>{c.message}) << c.name;
    EXPECT_EQ(areaList().count(), 0) << c.name;
  }
}

// --- FastEcho --------------------------------------------------------------

Bytes fastEchoConfig(const std::vector<FixtureArea>& areas, unsigned revision = 6) {
  // Builds two extension blocks. The address block has entries 42 bytes apart, each with a domain
  // text 8 bytes into the entry. The origin block has texts 62 bytes apart. Entry 0 of each is the
  // default that areas with index 0 receive.
  Bytes addresses, origins;
  addresses.address(0, 2, 5020, 10, 0).text(8, "fidonet");
  addresses.address(42, 2, 5020, 11, 0).text(50, "othernet").resize(84);
  origins.text(0, "Origin zero").text(62, "FastEcho origin one").resize(124);
  Bytes extensions;
  Bytes unknown(6);
  // A 6-byte block head is a 16-bit type followed by a 32-bit length. This block declares type 3
  // with length 5 and is resized to 6 + 5 = 11 bytes. Skipping it by its length therefore lands
  // exactly on the next head.
  unknown.u16(0, 3).u32(2, 5).resize(11);  // a block of another type is passed over
  Bytes head7(6), head8(6);
  head7.u16(0, 7).u32(2, static_cast<uint32_t>(addresses.size()));
  head8.u16(0, 8).u32(2, static_cast<uint32_t>(origins.size()));
  extensions.append(unknown).append(head7).append(addresses).append(head8).append(origins);

  Bytes header(4644);
  // Revision goes at 0 (revision 5 is rejected) and the area count at 8. The total extension size
  // goes at 4640, and the reader uses it to find where the extension blocks end.
  header.u16(0, revision).u16(6, 2).u16(8, static_cast<unsigned>(areas.size()));
  header.text(12, "C:\\FE\\NETMAIL\\").text(68, "C:\\FE\\HUDSON");
  header.u16(3250, 2).u16(3817, 2).u16(4638, 20);
  header.u32(4640, static_cast<uint32_t>(extensions.size()));
  // A zero-filled 2 * 20-byte block that lies between the extensions and the first area record, so
  // the reader must pass over it.
  Bytes nodes(2 * 20);
  Bytes out = header;
  out.append(extensions).append(nodes);
  for (const FixtureArea& a : areas) {
    Bytes record(190);
    record.text(0, a.tag).u16(52, a.board).u8(60, a.address).u8(61, a.group);
    // Packs the base into the low 4 bits, the type from bit 4 and the origin index from bit 8.
    // FE.SQUISH, with base 2, type 0 and origin 1, stores 2 + 256 = 258.
    record.u32(62, a.base | (a.type << 4) | (a.origin << 8));
    record.text(82, a.path).text(138, a.description);
    out.append(record.resize(190));  // a full-width last text has no terminator
  }
  return out;
}

// In the expected lines, base 2 gives Squish, 0 Hudson, 1 Opus and 3 JAM, while FE.SKIP's base 7
// is not imported. Groups 0 to 25 print as A to Z and 26 onward as digits, so 26 gives "1" and 27
// gives "2". FE.JAM's address index 5 and origin index 9 have no entries, so they print as 0/0 and
// "".
const std::vector<FixtureArea> kFastEchoAreas = {
    {.tag = "FE.SQUISH",
     .description = "Squish echo",
     .path = "C:\\FE\\SQ\\FESQ",
     .base = 2,
     .type = 0,
     .group = 0,
     .address = 1,
     .origin = 1},
    {.tag = "FE.HUDSON",
     .description = "Hudson local",
     .base = 0,
     .type = 2,
     .board = 5,
     .group = 27},
    {.tag = "FE.SKIP", .path = "C:\\FE\\SKIP", .base = 7},
    {.tag = "FE.NET", .path = "C:\\FE\\NET\\", .base = 1, .type = 1, .group = 3},
    {.tag = "FE.JAM",
     .path = "C:\\FE\\JAM\\FEJAM",
     .base = 3,
     .group = 26,
     .address = 5,
     .origin = 9},
};

TEST_F(ImportTest, FastEchoConfiguration) {
  mapDrive("C:\\FE\\", "fe/");
  // This import takes the file path itself, where the directory-based formats take a folder.
  std::string file = scratch.write("fastecho.cfg", fastEchoConfig(kFastEchoAreas).str());
  CapturedReports reports;
  importTosserConfig(word::kFastEcho, file);
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(
      areaLines(),
      (Lines{
          "AREADEF NETMAIL \"FastEcho Netmail Area\" 0 Netma Opus @/fe/NETMAIL 2:5020/10 (PVT LOC) "
          "\"\"",
          "AREADEF FE.SQUISH \"Squish echo\" A Echom Squish @/fe/SQ/FESQ 2:5020/11 (LOC) "
          "\"FastEcho origin one\"",
          "AREADEF FE.HUDSON \"Hudson local\" 2 Local Hudson 5 2:5020/10 (LOC) \"Origin zero\"",
          "AREADEF FE.NET \"FE.NET\" D Netma Opus @/fe/NET 2:5020/10 (PVT LOC) \"Origin zero\"",
          "AREADEF FE.JAM \"FE.JAM\" 1 Echom JAM @/fe/JAM/FEJAM 0/0 (LOC) \"\"",
      }));
  // The netmail area uses address entry 0 and FE.SQUISH uses entry 1, so each carries the domain
  // stored beside its address.
  EXPECT_EQ(areaList().at(0).address.domain, "fidonet");
  EXPECT_EQ(areaList().at(1).address.domain, "othernet");
}

TEST_F(ImportTest, FastEchoInvalidConfigurations) {
  Bytes shortHeader = fastEchoConfig(kFastEchoAreas);
  shortHeader.resize(4000);
  Bytes cutArea = fastEchoConfig(kFastEchoAreas);
  cutArea.resize(cutArea.size() - 190 * 3 - 1);  // the second area record is cut
  struct Case {
    const char* name;
    std::string file;
    std::vector<Text> messages;
    std::vector<std::string> tags;
  };
  // A header cut to 4000 of its 4644 bytes is rejected as an unknown revision, and nothing is
  // added. The cut area record is reported as FileNotFound, but the netmail area and the one whole
  // record before it stay.
  const Case cases[] = {
      {"revision 5", fastEchoConfig(kFastEchoAreas, 5).str(), {Text::FastEchoUnknownRevision}, {}},
      {"short header", shortHeader.str(), {Text::FastEchoUnknownRevision}, {}},
      {"cut area record", cutArea.str(), {Text::FileNotFound}, {"NETMAIL", "FE.SQUISH"}},
  };
  for (const Case& c : cases) {
    areaList().clear();
    std::string file = scratch.write("fastecho.cfg", c.file);
    CapturedReports reports;
    importTosserConfig(word::kFastEcho, file);
    EXPECT_EQ(reports.messages(), c.messages) << c.name;
    EXPECT_EQ(tags(), c.tags) << c.name;
  }
}

// Texts that fill their fields without a terminating NUL end at the field.
TEST_F(ImportTest, FastEchoTextsEndAtTheirFieldWidth) {
  // The widths fill each field exactly. The tag spans bytes 0 to 51, right before the board at 52,
  // and the path spans 82 to 137, right before the description. The description reaches the
  // record's last byte, 189. The nonzero board and address sit directly after the tag, so a reader
  // that ran past the field would pull them into the tag.
  std::string tag(52, 'T'), description(52, 'D'), path(56, 'p');
  std::string file =
      scratch.write("fastecho.cfg", fastEchoConfig({
                                                       {.tag = tag,
                                                        .description = description,
                                                        .path = path,
                                                        .base = 1,
                                                        .board = 0x4142,
                                                        .address = 0x43},
                                                       {.tag = "NEXT", .path = "next", .base = 1},
                                                   })
                                        .str());
  importTosserConfig(word::kFastEcho, file);
  // The netmail area plus both records.
  ASSERT_EQ(areaList().count(), 3);
  EXPECT_EQ(areaList().at(1).tag, tag);
  EXPECT_EQ(areaList().at(1).description, description);
  EXPECT_EQ(areaList().at(1).path, path);
  // The second record is read correctly, so the unterminated description did not shift where the
  // next record starts.
  EXPECT_EQ(areaList().at(2).tag, "NEXT");
}

// --- FMail -----------------------------------------------------------------

Bytes fmailConfig() {
  // A fixed 18654-byte file with the Hudson path at 520 and the netmail path at 568. Its two
  // addresses are 10 bytes apart, and the second has point 1, which prints as 2:5020/21.1.
  Bytes config(18654);
  config.text(520, "C:\\FM\\HUDSON\\").text(568, "C:\\FM\\NETMAIL\\");
  config.address(18014, 2, 5020, 20, 0).address(18024, 2, 5020, 21, 1);
  return config;
}

Bytes fmailAreas(const std::vector<FixtureArea>& areas) {
  // A 50-byte zeroed header comes first. Each record is then 1028 bytes, holding the tag at 4,
  // description at 55, type at 107, path at 113, board at 174, own origin at 176, address index at
  // 235 and the group bit mask at 237.
  Bytes out(50);
  for (const FixtureArea& a : areas) {
    Bytes record(1028);
    record.text(4, a.tag).text(55, a.description).u8(107, a.type).text(113, a.path);
    record.u16(174, a.board).text(176, a.ownOrigin).u16(235, a.address).u32(237, a.group);
    out.append(record);
  }
  return out;
}

// In the expected lines, group bit 2 (0x4) prints as "C", and both a zero mask and bit 30 print as
// "A". FM.SKIP has neither a path nor a board and is not added. FM.FAR's address index 300 has no
// entry, so it prints 0/0.
TEST_F(ImportTest, FmailConfiguration) {
  mapDrive("C:\\FM\\", "fm/");
  scratch.write("fm/fmail.cfg", fmailConfig().str());
  scratch.write(
      "fm/fmail.ar",
      fmailAreas({
                     {.tag = "FM.JAM",
                      .description = "JAM echo",
                      .path = "C:\\FM\\JAM\\FMJAM\\",
                      .group = 0x4,
                      .address = 1,
                      .ownOrigin = "FMail origin"},
                     {.tag = "FM.HUD", .type = 1, .board = 7, .group = 0},
                     {.tag = "FM.SKIP"},
                     {.tag = "FM.FAR", .path = "C:\\FM\\FAR", .group = 1u << 30, .address = 300},
                 })
          .str());
  CapturedReports reports;
  importTosserConfig(word::kFmail, scratch / "fm");
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(areaLines(), (Lines{
                             "AREADEF NETMAIL \"FMail Netmail Area\" 0 Netma Opus @/fm/NETMAIL "
                             "2:5020/20 (PVT LOC) \"\"",
                             "AREADEF FM.JAM \"JAM echo\" C Echom JAM @/fm/JAM/FMJAM 2:5020/21.1 "
                             "(LOC) \"FMail origin\"",
                             "AREADEF FM.HUD \"FM.HUD\" A Local Hudson 7 2:5020/20 (LOC) \"\"",
                             "AREADEF FM.FAR \"FM.FAR\" A Echom JAM @/fm/FAR 0/0 (LOC) \"\"",
                         }));
  // Entry 2 is FM.HUD, whose path comes from the configuration's Hudson directory.
  EXPECT_EQ(areaList().at(2).path, scratch / "fm/HUDSON");
}

// Both imports share one capture, so the messages accumulate. Without fmail.cfg nothing is added.
// With fmail.cfg but no area file, the netmail area built from the configuration is kept, and a
// second FileNotFound is reported.
TEST_F(ImportTest, FmailMissingFiles) {
  CapturedReports reports;
  importTosserConfig(word::kFmail, scratch / "fm");
  EXPECT_EQ(reports.messages(), std::vector<Text>{Text::FileNotFound});
  EXPECT_EQ(areaList().count(), 0);
  scratch.write("fm/fmail.cfg", fmailConfig().str());
  importTosserConfig(word::kFmail, scratch / "fm");
  EXPECT_EQ(reports.messages(), (std::vector<Text>{Text::FileNotFound, Text::FileNotFound}));
  EXPECT_EQ(tags(), std::vector<std::string>{"NETMAIL"});  // what was added stays
}

// --- GEcho -----------------------------------------------------------------

Bytes gechoSetup(bool older, unsigned revision = 2) {
  // The two layouts differ in size, 4930 against 5605 bytes, and keep their address tables at 32
  // and 5067. Revision 2 is accepted in both. The origin texts are 61 bytes apart, starting at
  // 1221.
  Bytes setup(older ? 4930 : 5605);
  setup.u16(0, revision).text(612, "C:\\GE\\HUDSON").text(665, "C:\\GE\\NETMAIL\\");
  size_t addresses = older ? 32 : 5067;
  setup.address(addresses, 2, 5020, 30, 0).address(addresses + 8, 2, 5020, 31, 0);
  setup.text(1221 + 61, "GEcho origin one");
  return setup;
}

Bytes gechoAreas(const std::vector<FixtureArea>& areas) {
  // The header states its own length, the record length and the number of link entries. Each
  // record is then followed by 9 bytes per link, 250 + 18 = 268 bytes in all.
  constexpr unsigned kHeader = 10, kRecord = 250, kLinks = 2;
  Bytes out(kHeader);
  out.u16(0, kHeader).u16(2, kRecord).u16(4, kLinks);
  for (const FixtureArea& a : areas) {
    Bytes record(kRecord + 9 * kLinks);
    record.text(0, a.tag).text(51, a.description).text(112, a.path).text(163, a.ownOrigin);
    record.u16(224, a.board).u8(226, a.group).u16(227, a.flags).u8(229, a.origin);
    record.u8(230, a.address).u8(241, a.type).u8(242, a.base);
    out.append(record);
  }
  return out;
}

TEST_F(ImportTest, GechoBothLayouts) {
  mapDrive("C:\\GE\\", "ge/");
  // With the newer layout, base 3 gives JAM, 1 Hudson and 2 Opus, while base 0 (GE.NOBASE) and
  // GE.SKIP are left out. Type 0 gives an echo, 4 netmail and 2 local. The group byte prints as
  // its character.
  const std::vector<FixtureArea> areas = {
      {.tag = "GE.JAM",
       .path = "C:\\GE\\JAM\\GEJAM",
       .base = 3,
       .type = 0,
       .group = 'G',
       .address = 1,
       .origin = 1},
      {.tag = "GE.HUD",
       .base = 1,
       .type = 4,
       .board = 3,
       .group = 'N',
       .ownOrigin = "Own",
       .flags = 1u << 2},
      {.tag = "GE.MSG",
       .path = "C:\\GE\\MSG\\",
       .base = 2,
       .type = 2,
       .group = 'L',
       .flags = 1u << 10},
      {.tag = "GE.SKIP", .base = 3, .flags = 1u << 4},
      {.tag = "GE.NOBASE", .base = 0},
  };
  scratch.write("ge/areafile.ge", gechoAreas(areas).str());
  struct Case {
    bool older;
    Lines lines;
  };
  const Case cases[] = {
      {false,
       {
           "AREADEF NETMAIL \"GEcho Netmail Area\" 0 Netma Opus @/ge/NETMAIL 2:5020/30 (PVT LOC) "
           "\"\"",
           "AREADEF GE.JAM \"GE.JAM\" G Echom JAM @/ge/JAM/GEJAM 2:5020/31 (LOC) \"GEcho origin "
           "one\"",
           "AREADEF GE.HUD \"GE.HUD\" N Netma Hudson 3 2:5020/30 (PVT LOC) \"Own\"",
           "AREADEF GE.MSG \"GE.MSG\" L Local Opus @/ge/MSG 2:5020/30 (LOC) \"\"",
       }},
      // The older layout takes the base from bit 10 and skips removed areas.
      {true,
       {
           "AREADEF NETMAIL \"GEcho Netmail Area\" 0 Netma Opus @/ge/NETMAIL 2:5020/30 (PVT LOC) "
           "\"\"",
           "AREADEF GE.JAM \"GE.JAM\" G Echom Hudson 0 2:5020/31 (LOC) \"GEcho origin one\"",
           "AREADEF GE.MSG \"GE.MSG\" L Local Opus @/ge/MSG 2:5020/30 (LOC) \"\"",
           "AREADEF GE.NOBASE \"GE.NOBASE\" A Echom Hudson 0 2:5020/30 (LOC) \"\"",
       }},
  };
  for (const Case& c : cases) {
    areaList().clear();
    scratch.write("ge/setup.ge", gechoSetup(c.older).str());
    CapturedReports reports;
    importTosserConfig(word::kGecho, scratch / "ge");
    EXPECT_EQ(reports.messages(), std::vector<Text>{}) << c.older;
    EXPECT_EQ(areaLines(), c.lines) << c.older;
  }
}

// The area file is written once, since only the setup changes between cases. A 5000-byte setup,
// larger than the older layout but short of the newer one, is refused like a wrong revision, and
// no area is added, not even netmail.
TEST_F(ImportTest, GechoInvalidSetupsAddNothing) {
  Bytes between = gechoSetup(false);
  between.resize(5000);
  Bytes tooShort = gechoSetup(true);
  tooShort.resize(4929);
  struct Case {
    const char* name;
    std::string setup;
  };
  const Case cases[] = {
      {"revision 3", gechoSetup(false, 3).str()},
      {"older revision 1", gechoSetup(true, 1).str()},
      {"short file", tooShort.str()},
      {"neither layout", between.str()},
  };
  scratch.write("ge/areafile.ge", gechoAreas({{.tag = "GE.JAM", .base = 3}}).str());
  for (const Case& c : cases) {
    areaList().clear();
    scratch.write("ge/setup.ge", c.setup);
    CapturedReports reports;
    importTosserConfig(word::kGecho, scratch / "ge");
    EXPECT_EQ(reports.messages(), std::vector<Text>{Text::GEchoUnknownRevision}) << c.name;
    EXPECT_EQ(areaList().count(), 0) << c.name;
  }
}

// --- IMAIL -----------------------------------------------------------------

struct ImailRelease {
  // Gives each release's letter, configuration size, offsets within the configuration, record size
  // and field offsets within one area record.
  char letter;
  size_t configSize, hudson, netmail, addresses, record;
  size_t tag, description, origin, group, address, baseAndType, board, path, flags;
};

const ImailRelease kImailReleases[] = {
    {'K', 12632, 9401, 9001, 33, 2228, 0, 51, 112, 176, 177, 228, 229, 230, 310},
    {'U', 12369, 9557, 8997, 39, 4608, 0, 51, 112, 190, 191, 242, 243, 244, 324},
    {'W', 12800, 9557, 8997, 39, 4608, 0, 51, 112, 190, 191, 242, 243, 244, 324},
    {'X', 13312, 9557, 8997, 39, 697, 1, 52, 113, 191, 192, 243, 244, 245, 325},
};

// Byte 0 must be 1 (the badStart case sets 2 and is rejected), and byte 1 holds the release
// letter. Three addresses follow, 8 bytes apart. The expected netmail area takes the second one,
// /41.
Bytes imailConfig(const ImailRelease& r) {
  Bytes config(r.configSize);
  config.u8(0, 1).u8(1, static_cast<unsigned char>(r.letter));
  config.text(r.hudson, "C:\\IM\\HUDSON").text(r.netmail, "C:\\IM\\NETMAIL");
  config.address(r.addresses, 2, 5020, 40, 0).address(r.addresses + 8, 2, 5020, 41, 0);
  config.address(r.addresses + 16, 2, 5020, 42, 0);
  return config;
}

Bytes imailAreas(const ImailRelease& r, const std::vector<FixtureArea>& areas) {
  // Release X starts with a 512-byte block and wraps each record. Each is preceded by a 10-byte
  // head whose first 16-bit value is the marker, and followed by 2 * 9 link bytes. The other
  // releases store bare records back to back.
  Bytes out(r.letter == 'X' ? 512 : 0);
  for (const FixtureArea& a : areas) {
    Bytes record(r.record);
    record.text(r.tag, a.tag).text(r.description, a.description).text(r.origin, a.ownOrigin);
    // Packs the base into the low 4 bits and the type into the high 4. IM.JAM stores 4 | 8 << 4 =
    // 132.
    record.u8(r.group, a.group).u8(r.address, a.address).u8(r.baseAndType, a.base | (a.type << 4));
    record.u8(r.board, a.board).text(r.path, a.path).u8(r.flags, a.flags);
    if (r.letter == 'X') {
      Bytes head(10);
      head.u16(0, a.tag == "IM.NOMARK" ? 0x1234 : 0xFAFA);
      record.u16(440, 2);  // two link entries follow the record
      out.append(head).append(record).append(Bytes(18));
    } else {
      out.append(record);
    }
  }
  return out;
}

TEST_F(ImportTest, ImailFourReleases) {
  mapDrive("C:\\IM\\", "im/");
  // In the expected lines, base 4 gives JAM, 3 Hudson, 1 Opus and 2 Squish. Type 8 gives an echo,
  // 9 local and 10 netmail, while type 5 gives no kind and empty flags "()". The area with base 15
  // and the one with flag 0x20 are not added.
  const std::vector<FixtureArea> areas = {
      {.tag = "IM.JAM",
       .description = "JAM echo",
       .path = "C:\\IM\\JAM\\IMJAM",
       .base = 4,
       .type = 8,
       .group = 3,
       .address = 2,
       .ownOrigin = "IMAIL origin"},
      {.tag = "IM.HUD", .base = 3, .type = 9, .board = 4, .group = 1},
      {.tag = "IM.NOKIND", .path = "C:\\IM\\NOKIND\\", .base = 1, .type = 5},
      {.tag = "IM.SKIP", .path = "C:\\IM\\SKIP", .base = 15, .type = 8},
      {.tag = "IM.FLAG", .path = "C:\\IM\\FLAG", .base = 1, .type = 8, .flags = 0x20},
      {.tag = "IM.NOMARK", .path = "C:\\IM\\NOMARK", .base = 2, .type = 10},
  };
  for (const ImailRelease& r : kImailReleases) {
    areaList().clear();
    // Removes the whole directory, because releases use different file names and a previous
    // release's files would otherwise still be read.
    std::filesystem::remove_all(scratch / "im");
    scratch.write(r.letter == 'X' ? "im/imail.cfg" : "im/imail.cf", imailConfig(r).str());
    scratch.write(r.letter == 'X' ? "im/mailarea.dat" : "im/imail.ar", imailAreas(r, areas).str());
    CapturedReports reports;
    importTosserConfig(word::kImail, scratch / "im");
    EXPECT_EQ(reports.messages(), std::vector<Text>{}) << r.letter;
    Lines expected = {
        "AREADEF NETMAIL \"IMAIL Netmail Area\" #0 Netma Opus @/im/NETMAIL 2:5020/41 (PVT LOC) "
        "\"\"",
        "AREADEF IM.JAM \"JAM echo\" #3 Echom JAM @/im/JAM/IMJAM 2:5020/42 (LOC) \"IMAIL origin\"",
        "AREADEF IM.HUD \"IM.HUD\" #1 Local Hudson 4 2:5020/40 (LOC) \"\"",
        "AREADEF IM.NOKIND \"IM.NOKIND\" #0 Opus @/im/NOKIND 2:5020/40 () \"\"",
    };
    // Only mailarea.dat marks its records; elsewhere the Squish netmail area is read.
    if (r.letter != 'X') {
      expected.push_back(
          "AREADEF IM.NOMARK \"IM.NOMARK\" #0 Netma Squish @/im/NOMARK 2:5020/40 (PVT LOC) \"\"");
    }
    EXPECT_EQ(areaLines(), expected) << r.letter;
  }
}

// Each case is refused with one message and adds nothing. The cases are a release letter in the
// file name the other releases use, a first byte of 2, and release U cut to 12000 of its 12369
// bytes.
TEST_F(ImportTest, ImailUnknownReleases) {
  Bytes shortU = imailConfig(kImailReleases[1]);
  shortU.resize(12000);
  Bytes xInCf = imailConfig(kImailReleases[3]);
  Bytes kInCfg = imailConfig(kImailReleases[0]);
  Bytes badStart = imailConfig(kImailReleases[2]);
  badStart.u8(0, 2);
  struct Case {
    const char* name;
    const char* file;  // nullptr: no configuration at all
    std::string contents;
    Text message;
  };
  const Case cases[] = {
      {"release K in imail.cfg", "imail.cfg", kInCfg.str(), Text::ImailUnknownRelease},
      {"release X in imail.cf", "imail.cf", xInCf.str(), Text::ImailUnknownRelease},
      {"first byte not 1", "imail.cf", badStart.str(), Text::ImailUnknownRelease},
      {"short release U", "imail.cf", shortU.str(), Text::ImailUnknownRelease},
      {"no configuration", nullptr, "", Text::FileNotFound},
  };
  for (const Case& c : cases) {
    areaList().clear();
    std::filesystem::remove_all(scratch / "im");
    // Recreated empty, so the last case finds the directory but no configuration file in it.
    std::filesystem::create_directories(scratch / "im");
    if (c.file) scratch.write(std::string("im/") + c.file, c.contents);
    CapturedReports reports;
    importTosserConfig(word::kImail, scratch / "im");
    EXPECT_EQ(reports.messages(), std::vector<Text>{c.message}) << c.name;
    EXPECT_EQ(areaList().count(), 0) << c.name;
  }
}

// --- WaterGate -------------------------------------------------------------

Bytes waterGateConfig(const std::string& signature = "WtrGate Config 22") {
  // A 26-byte head holds the length-prefixed signature, and the configuration block follows it.
  // That block holds the system path at 0, which is where areabase.tdb is looked for, and the
  // netmail path at 5605. Address entries are 34 bytes apart from 262, each with its domain 8
  // bytes in. Slot 0 is left empty, which is why address index 0 prints 0/0 in the expected lines.
  Bytes head(26);
  head.lengthText(0, signature);
  Bytes config(6062);
  config.lengthText(0, "C:\\WG\\SYS\\").u8(5604, 3).lengthText(5605, "C:\\WG\\NETMAIL\\NET");
  config.address(262 + 34, 2, 5020, 50, 0).lengthText(262 + 34 + 8, "fidonet");
  config.address(262 + 68, 2, 5020, 51, 0).lengthText(262 + 68 + 8, "othernet");
  config.lengthText(5876 + 62, "WaterGate origin one");
  return head.append(config);
}

Bytes waterGateAreas(const std::vector<FixtureArea>& areas,
                     const std::string& signature = "WtrGate AreaBase 07") {
  // A 26-byte signature head is followed by 501-byte records. Group g sets bit (g - 1) % 8 of byte
  // 185 + (g - 1) / 8: group 3 sets bit 2 of byte 185, and group 10 sets bit 1 of byte 186. Group
  // 0 sets no bit and prints as "#0".
  Bytes out(26);
  out.lengthText(0, signature);
  for (const FixtureArea& a : areas) {
    Bytes record(501);
    record.u8(0, a.flags).u8(1, a.type).lengthText(63, a.tag).lengthText(124, a.description);
    if (a.group) record.u8(185 + (a.group - 1) / 8, 1u << ((a.group - 1) % 8));
    record.u8(203, a.address).u8(219, a.origin).lengthText(220, a.ownOrigin).u8(282, a.base);
    record.lengthText(283, a.path);
    out.append(record);
  }
  return out;
}

// In the expected lines, base 2 gives Squish, 3 JAM and 1 Opus, while base 4 and flag 1 drop an
// area. Type 0 gives an echo, 3 "News" with empty flags and 2 local. WG.SQ's origin index 1
// selects the text at 5876 + 62.
const std::vector<FixtureArea> kWaterGateAreas = {
    {.tag = "WG.SQ",
     .description = "Squish echo",
     .path = "C:\\WG\\SQ\\WGSQ",
     .base = 2,
     .type = 0,
     .group = 3,
     .address = 2,
     .origin = 1},
    {.tag = "WG.NEWS",
     .path = "C:\\WG\\NEWS",
     .base = 3,
     .type = 3,
     .group = 10,
     .ownOrigin = "Own origin"},
    {.tag = "WG.DEAD", .path = "C:\\WG\\DEAD", .base = 1, .flags = 1},
    {.tag = "WG.BASE4", .path = "C:\\WG\\B4", .base = 4},
    {.tag = "WG.FAR", .path = "C:\\WG\\FAR\\", .base = 1, .type = 2, .address = 200, .origin = 7},
};

TEST_F(ImportTest, WaterGateConfiguration) {
  mapDrive("C:\\WG\\", "wg/");
  scratch.write("wg/wtrcfg.tdb", waterGateConfig().str());
  scratch.write("wg/sys/areabase.tdb", waterGateAreas(kWaterGateAreas).str());
  CapturedReports reports;
  importTosserConfig(word::kWaterGate, scratch / "wg");
  EXPECT_EQ(reports.messages(), std::vector<Text>{});
  EXPECT_EQ(areaLines(),
            (Lines{
                "AREADEF NETMAIL \"WaterGate Netmail Area\" #0 Netma JAM @/wg/NETMAIL/NET "
                "2:5020/50 (PVT LOC) \"\"",
                "AREADEF WG.SQ \"Squish echo\" #3 Echom Squish @/wg/SQ/WGSQ 2:5020/51 (LOC) "
                "\"WaterGate origin one\"",
                "AREADEF WG.NEWS \"WG.NEWS\" #10 News JAM @/wg/NEWS 0/0 () \"Own origin\"",
                "AREADEF WG.FAR \"WG.FAR\" #0 Local Opus @/wg/FAR 0/0 (LOC) \"\"",
            }));
  // The netmail area takes address slot 1 and WG.SQ slot 2, each with its own domain.
  EXPECT_EQ(areaList().at(0).address.domain, "fidonet");
  EXPECT_EQ(areaList().at(1).address.domain, "othernet");
}

// A configuration cut to 6000 of its 6062 bytes, or one with another signature, adds nothing. A
// wrong area-base signature keeps only the netmail area. Cutting the last 100 bytes breaks
// WG.FAR's record, so the areas before it stay and FileNotFound is reported.
TEST_F(ImportTest, WaterGateInvalidFiles) {
  Bytes shortConfig = waterGateConfig();
  shortConfig.resize(26 + 6000);
  Bytes cutRecord = waterGateAreas(kWaterGateAreas);
  cutRecord.resize(cutRecord.size() - 100);
  struct Case {
    const char* name;
    std::string config, areas;
    std::vector<Text> messages;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      {"configuration signature",
       waterGateConfig("WtrGate Config 21").str(),
       waterGateAreas(kWaterGateAreas).str(),
       {Text::WaterGateUnknownVersion},
       {}},
      {"short configuration",
       shortConfig.str(),
       waterGateAreas(kWaterGateAreas).str(),
       {Text::WaterGateUnknownVersion},
       {}},
      {"area base signature",
       waterGateConfig().str(),
       waterGateAreas(kWaterGateAreas, "WtrGate AreaBase 06").str(),
       {Text::WaterGateUnknownVersion},
       {"NETMAIL"}},
      {"cut area record",
       waterGateConfig().str(),
       cutRecord.str(),
       {Text::FileNotFound},
       {"NETMAIL", "WG.SQ", "WG.NEWS"}},
  };
  for (const Case& c : cases) {
    areaList().clear();
    mapDrive("C:\\WG\\", "wg/");
    scratch.write("wg/wtrcfg.tdb", c.config);
    scratch.write("wg/sys/areabase.tdb", c.areas);
    CapturedReports reports;
    importTosserConfig(word::kWaterGate, scratch / "wg");
    EXPECT_EQ(reports.messages(), c.messages) << c.name;
    EXPECT_EQ(tags(), c.tags) << c.name;
  }
}

// --- Truncated files -------------------------------------------------------

// Cut lengths of a file, from empty to whole (every length from `everyFrom`
// on, a sparser set before it): the import never fails in another way than
// its messages, and the areas it adds are the first ones of the whole file's.
TEST_F(ImportTest, EveryTruncationAddsAPrefixOfTheAreas) {
  struct Case {
    const char* name;
    uint16_t kind;
    std::string importPath;  // relative to the scratch directory
    std::string cutFile;     // the file that is cut
    std::function<void()> writeOthers;
    std::string whole;
    size_t everyFrom = 0;
  };
  // Release X, the only one with marked records, so IM.NOMARK below is left out of the whole-file
  // list too.
  const ImailRelease& x = kImailReleases[3];
  const std::vector<FixtureArea> imailTable = {
      {.tag = "IM.A", .path = "a", .base = 4, .type = 8},
      {.tag = "IM.NOMARK", .path = "b", .base = 4, .type = 8},
      {.tag = "IM.C", .path = "c", .base = 1, .type = 9},
  };
  // FastEcho steps one byte at a time from 4600, which covers the end of its 4644-byte header and
  // every record. The IMAIL X case does so from 1950. The other two cut files are tried at every
  // length from 0.
  const Case cases[] = {
      {"FastEcho", word::kFastEcho, "fastecho.cfg", "fastecho.cfg", [] {},
       fastEchoConfig(kFastEchoAreas).str(), 4600},
      {"FrontDoor folders", word::kFrontDoor, "fd", "fd/folder.fd",
       [this] {
         Bytes setup = frontDoorSetup();
         // Points the folder directory straight at scratch/fd, so the file being cut is read from
         // there.
         setup.text(9406, scratch / "fd");
         scratch.write("fd/setup.fd", sealFrontDoor(setup).str());
       },
       frontDoorFolders(kFrontDoorAreas).str()},
      {"IMAIL X", word::kImail, "im", "im/mailarea.dat",
       [this, &x] { scratch.write("im/imail.cfg", imailConfig(x).str()); },
       imailAreas(x, imailTable).str(), 1950},
      {"WaterGate", word::kWaterGate, "wg", "wg/areabase.tdb",
       [this] {
         Bytes config = waterGateConfig();
         // Overwrites the system path at the start of the configuration block, so areabase.tdb is
         // read from scratch/wg.
         config.lengthText(26, scratch / "wg");
         scratch.write("wg/wtrcfg.tdb", config.str());
       },
       waterGateAreas({kWaterGateAreas.begin(), kWaterGateAreas.begin() + 3}).str()},
  };
  mapDrive("C:\\", "c/");  // foreign paths resolve inside the scratch directory
  for (const Case& c : cases) {
    // Removes all three directories, so files from a previous case cannot be picked up.
    std::filesystem::remove_all(scratch / "fd");
    std::filesystem::remove_all(scratch / "im");
    std::filesystem::remove_all(scratch / "wg");
    c.writeOthers();
    const std::string& whole = c.whole;
    areaList().clear();
    scratch.write(c.cutFile, whole);
    {
      CapturedReports quiet;
      importTosserConfig(c.kind, scratch / c.importPath);
    }
    // The whole file's tags, taken with its reports discarded, are the list that every cut import
    // must match a prefix of.
    std::vector<std::string> all = tags();
    ASSERT_GE(all.size(), 3u) << c.name;
    // Below everyFrom, the length grows by 53. For FastEcho that gives 0, 53, and so on up to
    // 4558, then 4611, after which every length follows. The whole file's own length is excluded.
    for (size_t length = 0; length < whole.size(); length += length < c.everyFrom ? 53 : 1) {
      areaList().clear();
      scratch.write(c.cutFile, whole.substr(0, length));
      CapturedReports reports;
      importTosserConfig(c.kind, scratch / c.importPath);
      std::vector<std::string> got = tags();
      ASSERT_LE(got.size(), all.size()) << c.name << " " << length;
      ASSERT_TRUE(std::equal(got.begin(), got.end(), all.begin())) << c.name << " " << length;
      // A cut file may be reported once at most, whatever the length.
      ASSERT_LE(reports.reports.size(), 1u) << c.name << " " << length;
    }
  }
}

}  // namespace
}  // namespace vt::testing
