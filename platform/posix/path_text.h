// Small path text helpers private to the POSIX backend.
#pragma once

#include <string>
#include <string_view>

namespace vt::platform::detail {

// The path as the system wants it: both separators accepted, `/` used.
inline std::string nativePath(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

}  // namespace vt::platform::detail
