// The files a file-attach message names in its subject, and their total size
// for the reader's info row.
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

struct AttachedFiles {
  uint32_t count = 0;  // words of the subject
  uint64_t bytes = 0;  // sizes of those that are regular files
};

// Each word of the subject is a file name; the configured path aliases apply.
// The files are only looked at (their status), never opened; anything that
// is not a regular file counts 0.
AttachedFiles attachedFiles(std::string_view subject);

}  // namespace vt
