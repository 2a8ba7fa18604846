/*
 * Reads fields out of foreign binary files and turns them into area records. readAt and readUpTo
 * fetch bounded runs of bytes, and ByteView decodes little-endian numbers, NUL-terminated and
 * length-prefixed texts, and addresses from them; a field lying past the bytes held reads as zero
 * or empty. Texts pass through cleanText, and paths through the configured path rules and case
 * resolution. newImportedArea, the group setters and addImportedNetmailArea fill the records that
 * the importers hand to addArea.
 */
#include "config/import_support.h"

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/config_text.h"
#include "config/report.h"
#include "config/settings.h"
#include "platform/directory.h"

namespace vt {

namespace {

// Control bytes from a foreign file would break the line structure of the
// area file and reach the screen raw; they become spaces.
std::string cleanText(const uint8_t* data, size_t length) {
  // Each byte below 0x20, NUL included, and 0x7F becomes a space while the length is kept, so a
  // length-prefixed text with an embedded NUL keeps its full length.
  std::string out(reinterpret_cast<const char*>(data), length);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

}  // namespace

uint8_t ByteView::u8(size_t offset) const {
  return holds(offset, 1) ? data_[offset] : 0;
}

uint16_t ByteView::u16(size_t offset) const {
  if (!holds(offset, 2)) return 0;
  // Little-endian: the bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(data_[offset] | (data_[offset + 1] << 8));
}

uint32_t ByteView::u32(size_t offset) const {
  if (!holds(offset, 4)) return 0;
  return static_cast<uint32_t>(data_[offset]) | (static_cast<uint32_t>(data_[offset + 1]) << 8) |
         (static_cast<uint32_t>(data_[offset + 2]) << 16) |
         (static_cast<uint32_t>(data_[offset + 3]) << 24);
}

std::string ByteView::text(size_t offset, size_t width) const {
  if (offset >= size_) return {};
  // The field is cut at the bytes held. With 100 bytes held, a field of width 80 at offset 60 is
  // searched for a NUL over 40 bytes only.
  size_t limit = std::min(width, size_ - offset);
  size_t length = 0;
  while (length < limit && data_[offset + length] != 0) ++length;
  return cleanText(data_ + offset, length);
}

std::string ByteView::lengthText(size_t offset, size_t width) const {
  if (width == 0 || offset >= size_) return {};
  // The first byte is the length. It is capped at width - 1, because the length byte belongs to
  // the field, and at the bytes after the prefix: width 26 with a length byte of 40 gives at most
  // 25 characters.
  size_t length = data_[offset];
  length = std::min(length, width - 1);
  length = std::min(length, size_ - offset - 1);
  return cleanText(data_ + offset + 1, length);
}

bool ByteView::address(size_t offset, FidoAddress& out) const {
  // The address is cleared first, so a failed read leaves zeros rather than the caller's old
  // value.
  out = FidoAddress{};
  if (!holds(offset, 8)) return false;
  out.zone = static_cast<int16_t>(u16(offset));
  out.net = static_cast<int16_t>(u16(offset + 2));
  out.node = static_cast<int16_t>(u16(offset + 4));
  out.point = static_cast<int16_t>(u16(offset + 6));
  return true;
}

std::unique_ptr<platform::File> openImportFile(const std::string& path) {
  FileOpenFailure failure;
  std::unique_ptr<platform::File> file = openRegularFile(path, "rb", &failure);
  if (!file) reportImportFileFailure(path, failure);
  return file;
}

void reportImportFileFailure(const std::string& path, const FileOpenFailure& failure) {
  if (failure.missing()) {
    report(Text::FileNotFound, {path});
  } else {
    report(Text::CannotOpenFile, {failure.describe(path)});
  }
}

std::vector<uint8_t> readUpTo(platform::File& file, size_t count) {
  std::vector<uint8_t> bytes(count);
  // A zero count skips the read. The vector is shrunk to what read returned, so a short file
  // yields a shorter vector.
  size_t got = count == 0 ? 0 : file.read(bytes.data(), count);
  bytes.resize(got);
  return bytes;
}

bool readAt(platform::File& file, int64_t offset, size_t count, std::vector<uint8_t>& out) {
  out.clear();
  // A negative offset or a failed seek gives false with out left empty.
  if (offset < 0 || !file.seek(offset)) return false;
  out = readUpTo(file, count);
  return out.size() == count;
}

std::string foreignPath(std::string_view text) {
  std::string path = configuredPath(text);
  if (path.empty()) return path;
  return platform::resolvePathCase(path);
}

std::string foreignDirectory(std::string_view text) {
  std::string path = configuredDirectory(text);
  if (path.empty()) return path;
  path = platform::resolvePathCase(path);
  // Case resolution runs before the separator is removed. An empty configured directory comes back
  // empty without either step.
  stripTrailingSeparator(path);
  return path;
}

int16_t groupCharacter(int code, char fallback) {
  if (code >= 0x20 && code < 0x7F) return static_cast<int16_t>(code);
  return static_cast<int16_t>(fallback);
}

std::unique_ptr<AreaRecord> newImportedArea() {
  auto area = std::make_unique<AreaRecord>();
  area->profile = &defaultProfile();
  area->attributes = kNoAttributes;
  area->originKind = kTextEntryLiteral;
  return area;
}

void setNumberedGroup(AreaRecord& area, int number) {
  area.group = static_cast<int16_t>(number);
  area.areaFlags |= kAreaGroupIsNumber;
}

void setCharacterGroup(AreaRecord& area, char group) {
  area.group = groupCharacter(static_cast<unsigned char>(group));
  // Clears the number flag so the group is read as a character; a byte outside printable ASCII
  // becomes 'A'.
  area.areaFlags &= static_cast<uint8_t>(~kAreaGroupIsNumber);
}

FidoAddress firstConfiguredAddress() {
  const Settings& s = settings();
  return s.akaList.empty() ? FidoAddress{} : s.akaList.front();
}

void addImportedNetmailArea(const char* description, const std::string& directory,
                            const FidoAddress& address, int group, bool numberedGroup,
                            uint8_t base) {
  std::unique_ptr<AreaRecord> area = newImportedArea();
  area->tag = "NETMAIL";
  area->description = description;
  area->path = directory;
  area->setBaseType(base);
  area->setKind(kKindNetmail);
  area->address = address;
  if (numberedGroup) {
    setNumberedGroup(*area, group);
  } else {
    // With numberedGroup false the group is narrowed to a char: 'B' stays 'B', and a non-printable
    // value becomes 'A'.
    setCharacterGroup(*area, static_cast<char>(group));
  }
  addArea(std::move(area));
}

}  // namespace vt
