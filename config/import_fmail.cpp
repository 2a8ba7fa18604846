// FMail: fmail.cfg (directories and the address table) and the area records
// of fmail.ar.
#include "config/area_list.h"
#include "config/import_support.h"
#include "config/tosser_import.h"

namespace vt {

namespace {

constexpr size_t kConfigSize = 18654;
constexpr size_t kHudsonDirectory = 520, kNetmailDirectory = 568;
// 568 - 520 = 48 bytes: the Hudson field runs up to where the netmail directory starts.
constexpr size_t kHudsonWidth = kNetmailDirectory - kHudsonDirectory;
constexpr size_t kNetmailWidth = 48;
constexpr size_t kAddresses = 18014, kAddressEntry = 10;
// (18654 - 18014) / 10 = 64 addresses, with the table filling the rest of the config.
constexpr size_t kAddressCount = (kConfigSize - kAddresses) / kAddressEntry;
constexpr int64_t kAreaStart = 50;
constexpr size_t kAreaRecord = 1028;

FidoAddress configAddress(const ByteView& config, size_t number) {
  FidoAddress address;
  if (number < kAddressCount) config.address(kAddresses + kAddressEntry * number, address);
  return address;
}

// The lowest set bit n below 26 gives group n; none gives group A.
char groupFromBits(uint32_t bits) {
  for (int n = 0; n < 26; ++n) {
    if (bits & (1u << n)) return static_cast<char>('A' + n);
  }
  return 'A';
}

}  // namespace

void importFmail(const std::string& directory) {
  std::unique_ptr<platform::File> file = openImportFile(joinPath(directory, "fmail.cfg"));
  if (!file) return;
  // A short fmail.cfg is used as read, and the file is closed before fmail.ar is opened.
  std::vector<uint8_t> configBytes = readUpTo(*file, kConfigSize);
  file.reset();
  ByteView config(configBytes);
  std::string hudson = foreignDirectory(config.text(kHudsonDirectory, kHudsonWidth));
  addImportedNetmailArea("FMail Netmail Area",
                         foreignDirectory(config.text(kNetmailDirectory, kNetmailWidth)),
                         configAddress(config, 0), '0', false);

  std::unique_ptr<platform::File> areas = openImportFile(joinPath(directory, "fmail.ar"));
  // Area records follow a 50-byte prefix that is skipped; a failed seek ends the import after the
  // netmail area has already been added.
  if (!areas || !areas->seek(kAreaStart)) return;
  for (;;) {
    std::vector<uint8_t> record = readUpTo(*areas, kAreaRecord);
    // Consecutive fixed-size records are read until a short read, so a trailing partial record is
    // ignored.
    if (record.size() < kAreaRecord) break;
    ByteView view(record);
    uint16_t board = view.u16(174);
    std::string jamPath = view.text(113, 61);
    // A record with neither a board number nor a JAM path has no message base and is skipped.
    if (board == 0 && jamPath.empty()) continue;
    std::unique_ptr<AreaRecord> area = newImportedArea();
    area->tag = view.text(4, 51);
    if (area->tag.empty()) continue;
    area->description = view.text(55, 52);
    area->setKind((view.u8(107) & 0x01) ? kKindLocal : kKindEchomail);
    // A nonzero board makes this a Hudson area in the shared directory, even when a JAM path is
    // also set.
    if (board != 0) {
      area->setBaseType(kBaseHudson);
      area->board = static_cast<int16_t>(board);
      area->path = hudson;
    } else {
      area->setBaseType(kBaseJam);
      area->path = foreignDirectory(jamPath);
    }
    area->origin = view.text(176, 59);
    area->address = configAddress(config, view.u16(235));
    // Bits 0x0C give group 'C', since bit 2 is the lowest bit set.
    setCharacterGroup(*area, groupFromBits(view.u32(237)));
    addArea(std::move(area));
  }
}

}  // namespace vt
