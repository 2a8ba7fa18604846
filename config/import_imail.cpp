// IMAIL in four releases: imail.cfg (release X) or imail.cf (K, U, W), and
// the area records of imail.ar or mailarea.dat.
#include "config/area_list.h"
#include "config/import_support.h"
#include "config/report.h"
#include "config/tosser_import.h"
#include "platform/directory.h"

namespace vt {

namespace {

// One row per release letter: where the configuration fields lie, which area file holds the
// records, the offset of its first record, and each area field's offset within a record, all
// counted in bytes from the start of that file or record.
struct Release {
  char letter;
  size_t configSize;
  size_t hudsonDirectory, netmailDirectory, addresses;
  const char* areaFile;
  int64_t areaStart;
  size_t recordSize;  // the fixed part of an area record
  // Offsets within an area record.
  size_t tag, description, origin, group, address, baseAndType, board, path, flags;
};

constexpr Release kReleases[] = {
    {'K', 12632, 9401, 9001, 33, "imail.ar", 0, 2228, 0, 51, 112, 176, 177, 228, 229, 230, 310},
    {'U', 12369, 9557, 8997, 39, "imail.ar", 0, 4608, 0, 51, 112, 190, 191, 242, 243, 244, 324},
    {'W', 12800, 9557, 8997, 39, "imail.ar", 0, 4608, 0, 51, 112, 190, 191, 242, 243, 244, 324},
    {'X', 13312, 9557, 8997, 39, "mailarea.dat", 512, 697, 1, 52, 113, 191, 192, 243, 244, 245,
     325},
};

constexpr size_t kDirectoryWidth = 80;
constexpr size_t kPathWidth = 80;
// mailarea.dat: a head before each record, and the link entries behind it.
constexpr size_t kRecordHead = 10;
constexpr uint16_t kRecordMark = 0xFAFA;
constexpr size_t kLinkCount = 440, kLinkSize = 9;

// A linear search of kReleases. It returns nullptr for a letter with no row, including the 0 that
// releaseOf gives for an unrecognised file.
const Release* findRelease(char letter) {
  for (const Release& release : kReleases) {
    if (release.letter == letter) return &release;
  }
  return nullptr;
}

// Entries are 8 bytes each and counted from 0. For K the table spans (9001 - 33) / 8 = 1121
// entries, so any record byte (0..255) selects one; a number at or past the count leaves the zero
// address.
FidoAddress configAddress(const Release& release, const ByteView& config, size_t number) {
  FidoAddress address;
  // The table lies before the netmail directory.
  size_t count = (release.netmailDirectory - release.addresses) / 8;
  if (number < count) config.address(release.addresses + 8 * number, address);
  return address;
}

// The release named by the first two bytes of a configuration file: 1 and a
// letter from `letters`; 0 when the file does not start that way.
char releaseOf(platform::File& file, const char* letters) {
  std::vector<uint8_t> start = readUpTo(file, 2);
  if (start.size() < 2 || start[0] != 1) return 0;
  for (const char* l = letters; *l; ++l) {
    if (start[1] == static_cast<uint8_t>(*l)) return *l;
  }
  return 0;
}

// Builds one area from a record and adds it. A record adds nothing when its flags byte has bit
// 0x20 set, its base nibble is not 1 to 4, or its tag is empty.
void addAreaRecord(const Release& release, const ByteView& record, const std::string& hudson,
                   const ByteView& config) {
  if (record.u8(release.flags) & 0x20) return;
  // The low nibble picks the base and the high nibble the kind. For example, 0x82 gives base 2
  // (Squish) and type 8 (echomail); a type other than 8, 9 or 10 leaves kind 0.
  uint8_t baseAndType = record.u8(release.baseAndType);
  uint8_t base = baseAndType & 0x0F;
  uint8_t type = baseAndType >> 4;
  uint8_t baseType = base == 1   ? kBaseMsg
                     : base == 2 ? kBaseSquish
                     : base == 3 ? kBaseHudson
                     : base == 4 ? kBaseJam
                                 : 0;
  if (baseType == 0) return;
  std::unique_ptr<AreaRecord> area = newImportedArea();
  area->tag = record.text(release.tag, 51);
  if (area->tag.empty()) return;
  // The description and origin widths are the gaps up to the next field: for K, 112 - 51 = 61 and
  // 176 - 112 = 64 bytes.
  area->description = record.text(release.description, release.origin - release.description);
  area->origin = record.text(release.origin, release.group - release.origin);
  setNumberedGroup(*area, record.u8(release.group));
  area->address = configAddress(release, config, record.u8(release.address));
  area->setBaseType(baseType);
  area->setKind(type == 8 ? kKindEchomail : type == 9 ? kKindLocal : type == 10 ? kKindNetmail : 0);
  // Hudson areas share the one Hudson directory of the configuration and are told apart only by
  // their board byte; other bases carry their own path.
  if (baseType == kBaseHudson) {
    area->board = record.u8(release.board);
    area->path = hudson;
  } else {
    area->path = foreignDirectory(record.text(release.path, kPathWidth));
  }
  addArea(std::move(area));
}

}  // namespace

void importImail(const std::string& directory) {
  std::string configName = joinPath(directory, "imail.cfg");
  FileOpenFailure failure;
  std::unique_ptr<platform::File> file = openRegularFile(configName, "rb", &failure);
  char letter = 0;
  // imail.cfg is tried first and accepts only release X. imail.cf, for K, U or W, is read only
  // when imail.cfg does not exist, so an imail.cfg of another release ends at the unknown-release
  // report.
  if (file) {
    letter = releaseOf(*file, "X");
  } else if (!failure.missing()) {
    reportImportFileFailure(configName, failure);
    return;
  } else {
    configName = joinPath(directory, "imail.cf");
    file = openRegularFile(configName, "rb", &failure);
    if (!file) {
      reportImportFileFailure(configName, failure);
      return;
    }
    letter = releaseOf(*file, "KUW");
  }
  const Release* release = findRelease(letter);
  std::vector<uint8_t> configBytes;
  // A configuration shorter than its release's size also counts as an unknown release. The file is
  // closed before the area file is opened.
  if (release && !readAt(*file, 0, release->configSize, configBytes)) release = nullptr;
  file.reset();
  if (!release) {
    report(Text::ImailUnknownRelease, {});
    return;
  }
  ByteView config(configBytes);
  std::string hudson = foreignDirectory(config.text(release->hudsonDirectory, kDirectoryWidth));
  // The netmail area takes address entry 1, the second entry of the table.
  addImportedNetmailArea("IMAIL Netmail Area",
                         foreignDirectory(config.text(release->netmailDirectory, kDirectoryWidth)),
                         configAddress(*release, config, 1), 0, true);

  std::string areaName = joinPath(directory, release->areaFile);
  std::unique_ptr<platform::File> areas = openImportFile(areaName);
  if (!areas) return;
  int64_t at = release->areaStart;
  std::vector<uint8_t> record;
  // Releases other than X store fixed-size records back to back from offset 0. The loop ends at
  // the first record that cannot be read whole.
  if (release->letter != 'X') {
    while (readAt(*areas, at, release->recordSize, record)) {
      addAreaRecord(*release, ByteView(record), hudson, config);
      at += static_cast<int64_t>(release->recordSize);
    }
    return;
  }
  std::vector<uint8_t> head;
  // The stride is the 10-byte head, the 697-byte fixed part, and 9 bytes per link counted by the
  // word at offset 440. For example, 3 links put the next head 10 + 697 + 27 = 734 bytes further
  // on.
  while (readAt(*areas, at, kRecordHead, head) &&
         readAt(*areas, at + static_cast<int64_t>(kRecordHead), release->recordSize, record)) {
    ByteView view(record);
    // A head without the mark only skips its record; the stride still comes from that record's
    // link count.
    if (ByteView(head).u16(0) == kRecordMark) addAreaRecord(*release, view, hudson, config);
    at +=
        static_cast<int64_t>(kRecordHead + release->recordSize + kLinkSize * view.u16(kLinkCount));
  }
}

}  // namespace vt
