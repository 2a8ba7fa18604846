// FastEcho: the configuration header with its extension blocks (address and
// origin tables), then the area records behind the node records.
#include <algorithm>

#include "config/area_list.h"
#include "config/import_support.h"
#include "config/report.h"
#include "config/tosser_import.h"

namespace vt {

namespace {

// The header must be read whole at this size, with kRevision as its first 16-bit value; anything
// else ends the import with a report.
constexpr size_t kHeaderSize = 4644;
constexpr uint16_t kRevision = 6;
constexpr size_t kDirectoryWidth = 56;
constexpr size_t kExtensionHead = 6;
constexpr uint16_t kAddressBlock = 7, kOriginBlock = 8;
constexpr size_t kAddressEntry = 42, kOriginEntry = 62;
constexpr size_t kAreaRecord = 190;
// More than the largest tables the header's 16-bit counts can describe.
constexpr int64_t kMaxExtensionBytes = 8 << 20;

constexpr uint8_t kBaseSkip = 7;

// The extension blocks' tables, limited to the counts the header gives and
// to the bytes present.
struct Tables {
  std::vector<uint8_t> addresses;
  size_t addressCount = 0;
  std::vector<uint8_t> origins;
  size_t originCount = 0;
};

// Walks the blocks in order, each a 16-bit type and a 32-bit length followed by its data. Only
// address and origin blocks are copied, and a later block of the same type replaces an earlier
// one. A block whose length runs past the bytes held is copied as far as it goes and ends the
// walk: length 100 with 40 bytes left copies 40 and stops.
Tables readTables(const ByteView& extensions, size_t addressCount, size_t originCount) {
  Tables tables;
  size_t at = 0;
  while (extensions.holds(at, kExtensionHead)) {
    uint16_t type = extensions.u16(at);
    uint32_t length = extensions.u32(at + 2);
    at += kExtensionHead;
    size_t held = std::min<size_t>(length, extensions.size() - at);
    if (type == kAddressBlock || type == kOriginBlock) {
      std::vector<uint8_t> data;
      data.reserve(held);
      for (size_t i = 0; i < held; ++i) data.push_back(extensions.u8(at + i));
      if (type == kAddressBlock) {
        // Only whole entries count, so 100 bytes hold 2 entries and a header count of 5 becomes 2.
        tables.addressCount = std::min(addressCount, data.size() / kAddressEntry);
        tables.addresses = std::move(data);
      } else {
        tables.originCount = std::min(originCount, data.size() / kOriginEntry);
        tables.origins = std::move(data);
      }
    }
    if (held < length) break;
    at += held;
  }
  return tables;
}

// A number past the usable count gives a default-constructed address instead of reading past the
// table. The domain is the text after the entry's first 8 bytes, cut to kMaxDomain.
FidoAddress tableAddress(const Tables& tables, size_t number) {
  FidoAddress address;
  if (number >= tables.addressCount) return address;
  ByteView view(tables.addresses);
  size_t at = number * kAddressEntry;
  view.address(at, address);
  address.domain = view.text(at + 8, kAddressEntry - 8).substr(0, FidoAddress::kMaxDomain);
  return address;
}

std::string tableOrigin(const Tables& tables, size_t number) {
  if (number >= tables.originCount) return {};
  return ByteView(tables.origins).text(number * kOriginEntry, kOriginEntry);
}

}  // namespace

void importFastEcho(const std::string& path) {
  std::unique_ptr<platform::File> file = openImportFile(path);
  if (!file) return;
  std::vector<uint8_t> headerBytes = readUpTo(*file, kHeaderSize);
  ByteView header(headerBytes);
  if (headerBytes.size() < kHeaderSize || header.u16(0) != kRevision) {
    report(Text::FastEchoUnknownRevision, {});
    return;
  }
  int64_t fileLength = file->length();
  uint32_t extensionSize = header.u32(4640);
  // Reads no more than the file holds after the header and no more than kMaxExtensionBytes. A
  // 5000-byte file declaring 1000 gives clamp(356, 0, 1000) = 356; a file shorter than the header
  // gives 0.
  size_t extensionHeld = static_cast<size_t>(
      std::clamp<int64_t>(fileLength - static_cast<int64_t>(kHeaderSize), 0,
                          std::min<int64_t>(extensionSize, kMaxExtensionBytes)));
  std::vector<uint8_t> extensionBytes = readUpTo(*file, extensionHeld);
  Tables tables = readTables(ByteView(extensionBytes), header.u16(3250), header.u16(3817));

  addImportedNetmailArea("FastEcho Netmail Area",
                         foreignDirectory(header.text(12, kDirectoryWidth)),
                         tableAddress(tables, 0), '0', false);

  std::string hudson = foreignDirectory(header.text(68, kDirectoryWidth));
  // The area records start after the declared extensionSize, not after the bytes actually read,
  // and after u16(6) further records of u16(4638) bytes each.
  int64_t areaStart = static_cast<int64_t>(kHeaderSize) + extensionSize +
                      static_cast<int64_t>(header.u16(6)) * header.u16(4638);
  int areaCount = header.u16(8);
  std::vector<uint8_t> record;
  for (int i = 0; i < areaCount; ++i) {
    // A record that cannot be read in full stops the import with a report; areas already added
    // stay in the list.
    if (!readAt(*file, areaStart + static_cast<int64_t>(i) * kAreaRecord, kAreaRecord, record)) {
      report(Text::FileNotFound, {path});
      return;
    }
    ByteView view(record);
    // The low nibble selects the base, the next nibble the area type, and bits 8 to 12 an origin
    // table index from 0 to 31.
    uint32_t flags = view.u32(62);
    uint8_t base = flags & 0x0F;
    uint8_t type = (flags >> 4) & 0x0F;
    uint8_t baseType = base == 0   ? kBaseHudson
                       : base == 1 ? kBaseMsg
                       : base == 2 ? kBaseSquish
                       : base == 3 ? kBaseJam
                                   : 0;
    if (base == kBaseSkip || baseType == 0) continue;
    std::unique_ptr<AreaRecord> area = newImportedArea();
    area->tag = view.text(0, 52);
    if (area->tag.empty()) continue;
    area->description = view.text(138, 52);
    area->board = static_cast<int16_t>(view.u16(52));
    area->address = tableAddress(tables, view.u8(60));
    uint8_t group = view.u8(61);
    // Groups 0 to 25 map to 'A' to 'Z'; higher values are offset by 23, so group 26 becomes
    // character code 49 ('1').
    setCharacterGroup(*area, static_cast<char>(group < 26 ? 'A' + group : group + 23));
    area->origin = tableOrigin(tables, (flags >> 8) & 0x1F);
    area->setBaseType(baseType);
    // Hudson areas share the header's directory; the other bases use the record's own 56-byte
    // path.
    area->path = baseType == kBaseHudson ? hudson : foreignDirectory(view.text(82, 56));
    area->setKind(type == 0 ? kKindEchomail : type == 1 ? kKindNetmail : kKindLocal);
    addArea(std::move(area));
  }
}

}  // namespace vt
