// GEcho: setup.ge in its older (4930 bytes) or newer (5605 bytes) layout, and
// the area records of areafile.ge.
#include <algorithm>
#include <cstring>

#include "config/area_list.h"
#include "config/import_support.h"
#include "config/report.h"
#include "config/tosser_import.h"

namespace vt {

namespace {

constexpr size_t kOlderSize = 4930, kNewerSize = 5605;
constexpr uint16_t kRevision = 2;
// The older layout keeps 88 bytes of addresses at offset 32; the newer one keeps its table at
// kAddresses.
constexpr size_t kOlderAddresses = 32, kAddressTableSize = 88;
constexpr size_t kAddresses = 5067;
constexpr size_t kHudsonDirectory = 612, kNetmailDirectory = 665, kDirectoryWidth = 53;
constexpr size_t kOrigins = 1221, kOriginSize = 61;
constexpr size_t kAreaHead = 6, kAreaFields = 244;

constexpr uint16_t kFlagRemoved = 1u << 2, kFlagSkip = 1u << 4, kFlagMsg = 1u << 10;

struct Setup {
  std::vector<uint8_t> bytes;
  bool older = false;
  size_t addressCount = 0;
};

FidoAddress setupAddress(const Setup& setup, size_t number) {
  FidoAddress address;
  if (number < setup.addressCount) ByteView(setup.bytes).address(kAddresses + 8 * number, address);
  return address;
}

// Valid numbers run from 0 to 59: number 60 starts at 4881 and would end at 4942, past 4930.
std::string setupOrigin(const Setup& setup, size_t number) {
  size_t at = kOrigins + kOriginSize * number;
  if (at + kOriginSize > kOlderSize) return {};  // the table ends within the older layout
  return ByteView(setup.bytes).text(at, kOriginSize);
}

}  // namespace

void importGecho(const std::string& directory) {
  std::unique_ptr<platform::File> file = openImportFile(joinPath(directory, "setup.ge"));
  if (!file) return;
  Setup setup;
  setup.bytes = readUpTo(*file, kNewerSize);
  file.reset();
  size_t read = setup.bytes.size();
  // Only the two known sizes pass. Because reading stops at kNewerSize, a longer file counts as
  // the newer layout.
  if ((read != kOlderSize && read != kNewerSize) || ByteView(setup.bytes).u16(0) != kRevision) {
    report(Text::GEchoUnknownRevision, {});
    return;
  }
  if (read == kOlderSize) {
    setup.older = true;
    // The older image is zero-padded to the newer size and its address table copied to kAddresses,
    // so setupAddress reads one offset for both layouts, with 11 entries instead of (5605 - 5067)
    // / 8 = 67.
    setup.bytes.resize(kNewerSize, 0);
    std::memmove(setup.bytes.data() + kAddresses, setup.bytes.data() + kOlderAddresses,
                 kAddressTableSize);
    setup.addressCount = kAddressTableSize / 8;
  } else {
    setup.addressCount = (kNewerSize - kAddresses) / 8;
  }
  ByteView view(setup.bytes);
  std::string hudson = foreignDirectory(view.text(kHudsonDirectory, kDirectoryWidth));
  addImportedNetmailArea("GEcho Netmail Area",
                         foreignDirectory(view.text(kNetmailDirectory, kDirectoryWidth)),
                         setupAddress(setup, 0), '0', false);

  std::string areaPath = joinPath(directory, "areafile.ge");
  std::unique_ptr<platform::File> areas = openImportFile(areaPath);
  if (!areas) return;
  std::vector<uint8_t> headBytes = readUpTo(*areas, kAreaHead);
  ByteView head(headBytes);
  int64_t headerSize = head.u16(0);
  // A record is a fixed part of u16(2) bytes plus 9 bytes for each of u16(4) further entries. A
  // zero size would divide by zero below, so it ends the import.
  int64_t recordSize = static_cast<int64_t>(head.u16(2)) + 9 * static_cast<int64_t>(head.u16(4));
  if (headBytes.size() < kAreaHead || recordSize == 0) return;
  int64_t count = std::max<int64_t>(areas->length() - headerSize, 0) / recordSize;
  // Only the first 244 bytes of each record, the fields read below, are loaded even when records
  // are longer.
  size_t fieldBytes = static_cast<size_t>(std::min<int64_t>(recordSize, kAreaFields));
  std::vector<uint8_t> record;
  for (int64_t i = 0; i < count; ++i) {
    if (!readAt(*areas, headerSize + i * recordSize, fieldBytes, record)) break;
    ByteView fields(record);
    uint16_t flags = fields.u16(227);
    // The removed flag counts only in the older layout. The newer layout chooses the base from
    // byte 242, where an unknown value skips the area.
    if ((flags & kFlagSkip) || (setup.older && (flags & kFlagRemoved))) continue;
    uint8_t baseType = 0;
    if (setup.older) {
      baseType = (flags & kFlagMsg) ? kBaseMsg : kBaseHudson;
    } else {
      uint8_t base = fields.u8(242);
      baseType = base == 1 ? kBaseHudson : base == 2 ? kBaseMsg : base == 3 ? kBaseJam : 0;
    }
    if (baseType == 0) continue;
    std::unique_ptr<AreaRecord> area = newImportedArea();
    area->tag = fields.text(0, 51);
    if (area->tag.empty()) continue;
    area->description = fields.text(51, 61);
    area->setBaseType(baseType);
    if (baseType == kBaseHudson) {
      area->path = hudson;
      area->board = static_cast<int16_t>(fields.u16(224));
    } else {
      area->path = foreignDirectory(fields.text(112, 51));
    }
    setCharacterGroup(*area, static_cast<char>(fields.u8(226)));
    uint8_t originNumber = fields.u8(229);
    // Origin number 0 means the record carries its own origin text at offset 163.
    area->origin = originNumber != 0 ? setupOrigin(setup, originNumber) : fields.text(163, 61);
    area->address = setupAddress(setup, fields.u8(230));
    uint8_t type = fields.u8(241);
    // Types 1 and 4 are netmail, 0 is echomail, and any other value is local.
    area->setKind(type == 0 ? kKindEchomail : (type == 1 || type == 4) ? kKindNetmail : kKindLocal);
    addArea(std::move(area));
  }
}

}  // namespace vt
