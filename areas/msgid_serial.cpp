/*
 * Hands out MSGID serials that keep rising across processes. The last serial sits in a four-byte
 * little-endian file, and takeMsgIdSerial reads it, advances it and writes it back while holding a
 * lock on those four bytes. timeSerial supplies the time-based floor, followingSerial chooses
 * between last + 1 and that floor, and fail builds the `why` text.
 */
#include "areas/msgid_serial.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "base/file_access.h"

namespace vt {

namespace {

constexpr int64_t kSerialSize = 4;

bool fail(std::string* why, const std::string& path, const char* what) {
  if (why != nullptr) {
    *why = path + ": " + what;
    // errno is set to 0 before the file calls, so the system reason is added only when one of
    // those calls set it.
    if (errno != 0) *why += std::string(" (") + std::strerror(errno) + ")";
  }
  return false;
}

}  // namespace

uint32_t timeSerial(int64_t secondsSince1970) {
  // The shift is done in 64 bits and then cut to the low 32 bits, so values past 2^32 wrap rather
  // than saturate.
  return static_cast<uint32_t>(static_cast<uint64_t>(secondsSince1970) << 5);
}

uint32_t followingSerial(uint32_t last, uint32_t floor) {
  uint32_t next = last + 1;
  // Worked examples: with last 100 and floor 50, next is 101 and 101 - 50 = 51 > 0, so the result
  // is 101. With last 0xFFFFFFFF and floor 16, next wraps to 0 and 0 - 16 reads as -16, so the
  // result is 16.
  return static_cast<int32_t>(next - floor) > 0 ? next : floor;
}

std::optional<uint32_t> takeMsgIdSerial(const std::string& directory, int64_t secondsSince1970,
                                        std::string* why) {
  std::string path = (directory.empty() ? std::string(".") : directory) + "/" + kSerialFileName;
  errno = 0;
  // "a+" would force writes to the end; open for update and create only when
  // absent, so a file another process has just made is never truncated.
  std::unique_ptr<File> file = openShared(path, "r+b");
  if (!file) {
    file = openShared(path, "w+xb");
    if (!file) file = openShared(path, "r+b");  // made by another process meanwhile
  }
  if (!file) {
    fail(why, path, "cannot open or create the MSGID serial file");
    return std::nullopt;
  }
  if (!lockRegion(file->handle(), 0, kSerialSize)) {
    fail(why, path, "the MSGID serial file stays locked by another process");
    return std::nullopt;
  }
  std::array<unsigned char, kSerialSize> bytes{};
  // A short read, as from a just-created empty file, leaves `known` false, so the floor is used
  // and the zeroed bytes are ignored.
  bool known = file->readAt(0, bytes.data(), bytes.size()) == bytes.size();
  uint32_t last = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                  static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  uint32_t floor = timeSerial(secondsSince1970);
  uint32_t serial = known ? followingSerial(last, floor) : floor;
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<unsigned char>(serial >> (8 * i));
  errno = 0;
  bool written = file->writeAt(0, bytes.data(), bytes.size()) == bytes.size() && file->flush();
  // The lock is released before the write result is checked, so a failed write still unlocks.
  unlockRegion(file->handle(), 0, kSerialSize);
  if (!written) {
    fail(why, path, "cannot write the MSGID serial file");
    return std::nullopt;
  }
  return serial;
}

}  // namespace vt
