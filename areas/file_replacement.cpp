#include "areas/file_replacement.h"

#include "base/file_access.h"
#include "platform/directory.h"

namespace vt {

bool replaceFileContents(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".$$$";
  {
    std::unique_ptr<File> file = openShared(temporary, "wb");
    if (!file) return false;
    bool written = file->write(bytes) && file->flush() && !file->hasError();
    file.reset();
    if (!written) {
      platform::removeFile(temporary);
      return false;
    }
  }
  if (!platform::replaceFile(temporary, path)) {
    platform::removeFile(temporary);
    return false;
  }
  return true;
}

}  // namespace vt
