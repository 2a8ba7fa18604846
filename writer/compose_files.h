// The files a message being written attaches or requests: the attach dialog
// fills a list of paths, the request dialog a list of names with passwords.
// At most one of the two lists holds entries at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "writer/bounded_text.h"

namespace vt {

// ComposeRecord::filesKind values.
inline constexpr uint32_t kFilesRequested = 1;
inline constexpr uint32_t kFilesAttached = 2;

// One file (or file mask) to request, with its password (empty for none).
struct RequestEntry {
  BoundedText<32> name;
  BoundedText<32> password;
};

struct ComposeFiles {
  std::vector<std::string> attached;    // paths as picked or typed
  std::vector<RequestEntry> requested;  // names and passwords

  bool empty() const { return attached.empty() && requested.empty(); }
  void clear() {
    attached.clear();
    requested.clear();
  }
};

}  // namespace vt
