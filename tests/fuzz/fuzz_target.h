// What a fuzz target defines: the libFuzzer entry point and the seeds that
// the plain runner always feeds it.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace vt::fuzz {

std::vector<std::string> seeds();

// One scratch folder for the whole run, removed at exit; empty when it could
// not be made.
inline const std::string& scratchFolder() {
  struct Folder {
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "vt-fuzz-XXXXXX").string();
      if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Folder() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
  };
  static Folder folder;
  return folder.path;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes an input apart piece by piece: each take answers the next `want`
// bytes, or what is left of them.
class InputPieces {
 public:
  InputPieces(const uint8_t* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}
  std::string take(size_t want) {
    const size_t got = std::min(want, size_ - at_);
    std::string bytes(reinterpret_cast<const char*>(data_ + at_), got);
    at_ += got;
    return bytes;
  }
  std::string rest() { return take(size_ - at_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_;
};

}  // namespace vt::fuzz
