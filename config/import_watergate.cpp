// WaterGate: wtrcfg.tdb (directories, address and origin tables) and the
// area records of areabase.tdb in the system directory.
#include "config/area_list.h"
#include "config/import_support.h"
#include "config/report.h"
#include "config/tosser_import.h"

namespace vt {

namespace {

constexpr size_t kSignatureField = 26;
constexpr const char* kConfigSignature = "WtrGate Config 22";
constexpr const char* kAreaSignature = "WtrGate AreaBase 07";
constexpr size_t kConfigSize = 6062;  // behind the signature

constexpr size_t kSystemDirectory = 0, kDirectoryWidth = 81;
constexpr size_t kNetmailBase = 5604, kNetmailDirectory = 5605;
// Address n (counted from 1) at 262 + 34 n, origin n (from 1) at 5876 + 62 n.
constexpr size_t kAddresses = 262, kAddressEntry = 34, kDomainWidth = kAddressEntry - 8;
constexpr size_t kOrigins = 5876, kOriginEntry = 62;
// Address numbers run from 1 to (5604 - 262) / 34 - 1 = 156. Entry 156 lies at 262 + 34 * 156 =
// 5566 and ends at 5600, before the netmail base byte.
constexpr size_t kAddressCount = (kNetmailBase - kAddresses) / kAddressEntry - 1;
// Origins run from 1 to (6062 - 5876) / 62 - 1 = 2. Origin 2 lies at 6000 and ends exactly at the
// end of the configuration.
constexpr size_t kOriginCount = (kConfigSize - kOrigins) / kOriginEntry - 1;
constexpr size_t kAreaRecord = 501;

uint8_t baseOf(uint8_t value) {
  return value == 1 ? kBaseMsg : value == 2 ? kBaseSquish : value == 3 ? kBaseJam : 0;
}

// Reads the 26-byte field at the current position, which also moves past the signature for the
// reads that follow. A short field or a different text fails.
bool signatureMatches(platform::File& file, const char* signature) {
  std::vector<uint8_t> field = readUpTo(file, kSignatureField);
  return field.size() == kSignatureField &&
         ByteView(field).lengthText(0, kSignatureField) == signature;
}

FidoAddress configAddress(const ByteView& config, size_t number) {
  FidoAddress address;
  if (number < 1 || number > kAddressCount) return address;
  size_t at = kAddresses + kAddressEntry * number;
  config.address(at, address);
  // The domain follows the 8 address bytes as a length-prefixed text of 26 bytes and is cut
  // further to FidoAddress::kMaxDomain.
  address.domain = config.lengthText(at + 8, kDomainWidth).substr(0, FidoAddress::kMaxDomain);
  return address;
}

std::string configOrigin(const ByteView& config, size_t number) {
  if (number < 1 || number > kOriginCount) return {};
  return config.lengthText(kOrigins + kOriginEntry * number, kOriginEntry);
}

// The lowest set bit n of the 16-byte group map gives numbered group n + 1;
// an empty map gives group 0.
int groupFromMap(const ByteView& record, size_t at) {
  for (int n = 0; n < 128; ++n) {
    // Bit n is bit n % 8 of byte n / 8. For example, byte 0 = 0 and byte 1 = 0x04 give n = 10 and
    // group 11.
    if (record.u8(at + n / 8) & (1u << (n % 8))) return n + 1;
  }
  return 0;
}

}  // namespace

void importWaterGate(const std::string& directory) {
  std::unique_ptr<platform::File> file = openImportFile(joinPath(directory, "wtrcfg.tdb"));
  if (!file) return;
  std::vector<uint8_t> configBytes;
  // configBytes are read right after the signature, so every configuration offset here counts from
  // the end of the signature field.
  if (!signatureMatches(*file, kConfigSignature) ||
      (configBytes = readUpTo(*file, kConfigSize)).size() < kConfigSize) {
    report(Text::WaterGateUnknownVersion, {});
    return;
  }
  file.reset();
  ByteView config(configBytes);
  uint8_t netmailBase = baseOf(config.u8(kNetmailBase));
  addImportedNetmailArea("WaterGate Netmail Area",
                         foreignDirectory(config.lengthText(kNetmailDirectory, kDirectoryWidth)),
                         configAddress(config, 1), 0, true, netmailBase ? netmailBase : kBaseMsg);

  // areabase.tdb is looked for in the system directory named by the configuration, not in the
  // directory passed in.
  std::string system = foreignDirectory(config.lengthText(kSystemDirectory, kDirectoryWidth));
  std::string areaName = joinPath(system, "areabase.tdb");
  std::unique_ptr<platform::File> areas = openImportFile(areaName);
  if (!areas) return;
  if (!signatureMatches(*areas, kAreaSignature)) {
    report(Text::WaterGateUnknownVersion, {});
    return;
  }
  for (;;) {
    std::vector<uint8_t> bytes = readUpTo(*areas, kAreaRecord);
    if (bytes.empty()) break;
    // A partial last record ends the import with a report naming the area file; the areas already
    // added stay.
    if (bytes.size() < kAreaRecord) {
      report(Text::FileNotFound, {areaName});
      return;
    }
    ByteView record(bytes);
    uint8_t baseType = baseOf(record.u8(282));
    // Records with a nonzero first byte or an unknown base byte are skipped.
    if (record.u8(0) != 0 || baseType == 0) continue;
    std::unique_ptr<AreaRecord> area = newImportedArea();
    area->tag = record.lengthText(63, 61);
    if (area->tag.empty()) continue;
    area->description = record.lengthText(124, 61);
    uint8_t type = record.u8(1);
    area->setKind(type == 0   ? kKindEchomail
                  : type == 1 ? kKindNetmail
                  : type == 2 ? kKindLocal
                  : type == 3 ? kKindNews
                              : 0);
    setNumberedGroup(*area, groupFromMap(record, 185));
    area->address = configAddress(config, record.u8(203));
    uint8_t originNumber = record.u8(219);
    // A nonzero origin number takes that origin from the configuration, which is empty when the
    // number is above 2. Zero takes the record's own origin text.
    area->origin =
        originNumber != 0 ? configOrigin(config, originNumber) : record.lengthText(220, 62);
    area->setBaseType(baseType);
    area->path = foreignDirectory(record.lengthText(283, kDirectoryWidth));
    addArea(std::move(area));
  }
}

}  // namespace vt
