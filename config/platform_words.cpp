#include "config/platform_words.h"

#include "base/keyword_crc.h"
#include "config/keywords.h"

namespace vt {
namespace {

// The other platform words of the key-binding file; none of them holds here.
constexpr uint16_t kOtherPlatformWords[] = {0x7A95, 0x8AC0, 0xB0FD};

}  // namespace

bool isPlatformWord(uint16_t crc) {
  if (crc == word::kPlatformTrue || crc == word::kLinux || crc == word::kUnix) return true;
  for (uint16_t other : kOtherPlatformWords) {
    if (crc == other) return true;
  }
  return false;
}

bool platformWordTrue(uint16_t crc) {
#ifdef _WIN32
  return crc == word::kPlatformTrue;
#else
  return crc == word::kLinux || crc == word::kUnix;
#endif
}

bool platformWordTrue(std::string_view word) {
  return platformWordTrue(keywordCrc(word));
}

}  // namespace vt
