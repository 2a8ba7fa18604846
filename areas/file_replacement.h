// Writing a small file anew without ever leaving it half written: the bytes
// go to a temporary file in the same directory, which is then renamed over
// the old one. A reader sees the old file or the new one, never a part.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// False when the temporary file cannot be made, written or renamed; the old
// file is then untouched and the temporary file is removed.
bool replaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace vt
