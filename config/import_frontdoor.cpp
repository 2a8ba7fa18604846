// FrontDoor: setup.fd (checked by signature, version and CRC) and the area
// records of folder.fd in the system directory.
#include <cstring>

#include "config/area_list.h"
#include "config/import_support.h"
#include "config/language.h"
#include "config/report.h"
#include "config/tosser_import.h"

namespace vt {

namespace {

constexpr size_t kSetupSize = 14699;
constexpr size_t kCrcOffset = 14695;
constexpr char kSignature[4] = {'J', 'o', 'H', 'o'};
constexpr uint16_t kSetupVersion = 0x0100;

constexpr size_t kHudsonDirectory = 8311;
constexpr size_t kSystemDirectory = 9406;
constexpr size_t kNetmailDirectory = 9477;
constexpr size_t kDirectoryWidth = 71;  // up to the next field used
constexpr size_t kOrigins = 6560, kOriginSize = 61;
// (8311 - 6560) / 61 = 28 origin lines fit before the Hudson directory field.
constexpr size_t kOriginCount = (kHudsonDirectory - kOrigins) / kOriginSize;
constexpr size_t kAddresses = 9976;
// (14695 - 9976) / 8 = 589 eight-byte addresses fit before the CRC.
constexpr size_t kAddressCount = (kCrcOffset - kAddresses) / 8;

constexpr size_t kFolderRecord = 122;
constexpr uint32_t kFlagSeparator = 1u << 9;
constexpr uint32_t kFlagJam = 1u << 24;
constexpr uint32_t kFlagNetmail = 1u << 27;
constexpr uint32_t kFlagHudson = 1u << 28;
constexpr uint32_t kFlagSkip = 1u << 29;
constexpr uint32_t kFlagEchomail = 1u << 31;

// Fewer than kSetupSize bytes fail. The file must start with kSignature, hold kSetupVersion at
// offset 5, and its CRC over every byte before kCrcOffset, seeded with 0xFFFFFFFF, must equal the
// 32-bit value stored there.
bool validSetup(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != kSetupSize) return false;
  if (std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return false;
  ByteView view(bytes);
  if (view.u16(5) != kSetupVersion) return false;
  return languageCrc(0xFFFFFFFFu, bytes.data(), kCrcOffset) == view.u32(kCrcOffset);
}

FidoAddress setupAddress(const ByteView& setup, size_t number) {
  FidoAddress address;
  if (number < kAddressCount) setup.address(kAddresses + 8 * number, address);
  return address;
}

// Origin numbers past the table give an empty text.
std::string setupOrigin(const ByteView& setup, size_t number) {
  if (number >= kOriginCount) return {};
  return setup.text(kOrigins + kOriginSize * number, kOriginSize);
}

}  // namespace

void importFrontDoor(const std::string& directory) {
  std::unique_ptr<platform::File> file = openImportFile(joinPath(directory, "setup.fd"));
  if (!file) return;
  std::vector<uint8_t> bytes = readUpTo(*file, kSetupSize);
  file.reset();
  if (!validSetup(bytes)) {
    report(Text::FrontDoorUnknownVersion, {});
    return;
  }
  ByteView setup(bytes);
  std::string hudson = foreignDirectory(setup.text(kHudsonDirectory, kDirectoryWidth));
  addImportedNetmailArea("FrontDoor Netmail Area",
                         foreignDirectory(setup.text(kNetmailDirectory, kDirectoryWidth)),
                         setupAddress(setup, 0), 0, true);

  // folder.fd is looked for in the system directory named by the setup, not in the directory
  // passed in.
  std::string system = foreignDirectory(setup.text(kSystemDirectory, kDirectoryWidth));
  std::unique_ptr<platform::File> folders = openImportFile(joinPath(system, "folder.fd"));
  if (!folders) return;
  // Reads consecutive folder records until a short read; a record flagged kFlagSkip is passed
  // over.
  for (;;) {
    std::vector<uint8_t> record = readUpTo(*folders, kFolderRecord);
    if (record.size() < kFolderRecord) break;
    ByteView folder(record);
    uint32_t flags = folder.u32(107);
    if (flags & kFlagSkip) continue;
    std::unique_ptr<AreaRecord> area = newImportedArea();
    setCharacterGroup(*area, ' ');
    std::string title = folder.text(65, 41);
    // A separator is kept as an entry whose only content is its title as description, with no tag,
    // base or path.
    if (flags & kFlagSeparator) {
      area->areaFlags |= kAreaIsSeparator;
      area->description = title;
      addArea(std::move(area));
      continue;
    }
    if (title.empty()) continue;  // an area needs a tag
    area->tag = title;
    area->board = static_cast<int16_t>(folder.u16(120));
    // The byte at 119 indexes the setup's address table, and the byte at 106 its origin table.
    area->address = setupAddress(setup, folder.u8(119));
    area->origin = setupOrigin(setup, folder.u8(106));
    area->originKind = kTextEntryLiteral;
    // The Hudson flag takes precedence over the JAM flag; with neither set, the folder path is a
    // MSG directory.
    if (flags & kFlagHudson) {
      area->setBaseType(kBaseHudson);
      area->path = hudson;
    } else {
      area->setBaseType((flags & kFlagJam) ? kBaseJam : kBaseMsg);
      area->path = foreignDirectory(folder.text(0, 65));
    }
    // Netmail is checked before echomail, so a record with both flags is netmail; with neither it
    // is local.
    area->setKind((flags & kFlagNetmail)    ? kKindNetmail
                  : (flags & kFlagEchomail) ? kKindEchomail
                                            : kKindLocal);
    addArea(std::move(area));
  }
}

}  // namespace vt
