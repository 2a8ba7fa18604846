// Shared pieces of the tosser configuration importers: bounded reads of
// foreign binary records, foreign paths, and the records the importers fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_access.h"
#include "config/area_record.h"
#include "fido/address.h"
#include "platform/file.h"

namespace vt {

// Read-only view of bytes read from a foreign file. Every access is checked
// against the bytes actually held: a field that does not lie wholly inside
// them reads as zero or as the empty text.
class ByteView {
 public:
  ByteView() = default;
  ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteView(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

  size_t size() const { return size_; }
  bool holds(size_t offset, size_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  uint8_t u8(size_t offset) const;
  uint16_t u16(size_t offset) const;
  uint32_t u32(size_t offset) const;
  // A NUL-terminated text in a field of `width` bytes: cut at the first NUL,
  // at the field's end and at the end of the bytes held.
  std::string text(size_t offset, size_t width) const;
  // A length-prefixed text in a field of `width` bytes (the length byte
  // included): cut at the field's end and at the end of the bytes held.
  std::string lengthText(size_t offset, size_t width) const;
  // Four signed 16-bit words zone, net, node, point; false (address cleared)
  // when the entry is not held.
  bool address(size_t offset, FidoAddress& out) const;

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// Opens a file of an importer for reading (a name that differs only in ASCII
// case is found as well). Only a regular file is read: a device or FIFO would
// never end. Text::FileNotFound with the name when the file does not exist, Text::CannotOpenFile
// with the name and the reason when it cannot be opened otherwise.
std::unique_ptr<platform::File> openImportFile(const std::string& path);
void reportImportFileFailure(const std::string& path, const FileOpenFailure& failure);
// Reads up to `count` bytes from the current position; the answer holds what
// was read.
std::vector<uint8_t> readUpTo(platform::File& file, size_t count);
// Reads `count` bytes at `offset`; false when fewer were there.
bool readAt(platform::File& file, int64_t offset, size_t count, std::vector<uint8_t>& out);

// A path named by a foreign file: environment references expanded, the
// configured path replacements applied, `\` turned into `/`, and the
// components that exist on disk under another ASCII case found.
std::string foreignPath(std::string_view text);
// foreignPath with one trailing separator removed.
std::string foreignDirectory(std::string_view text);

// A group character from a foreign byte: printable ASCII stays, anything else
// becomes the fallback.
int16_t groupCharacter(int code, char fallback = 'A');

// A fresh record of an imported area: default profile, no attributes given.
std::unique_ptr<AreaRecord> newImportedArea();
void setNumberedGroup(AreaRecord& area, int number);
void setCharacterGroup(AreaRecord& area, char group);
// The first configured address, or zero when none is configured yet.
FidoAddress firstConfiguredAddress();

// Adds the netmail area that most importers build from the tosser's setup:
// tag "NETMAIL", kind netmail, the given base, the netmail directory.
void addImportedNetmailArea(const char* description, const std::string& directory,
                            const FidoAddress& address, int group, bool numberedGroup,
                            uint8_t base = kBaseMsg);

}  // namespace vt
