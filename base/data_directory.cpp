/*
 * Finds where shipped data files are read from. dataDirectory prefers the program directory when
 * the language file lies there, then the share folder beside the parent found by parentOf.
 * shippedFile prefers the user's own copy over the data directory's.
 */
#include "base/data_directory.h"

#include "base/file_access.h"
#include "base/text_helpers.h"

namespace vt {

namespace {

std::string inDirectory(const std::string& directory, std::string_view name) {
  // An empty directory stands for the current one; a separator is added only when missing.
  std::string path = directory.empty() ? std::string(".") : directory;
  if (!isPathSeparator(path.back())) path += '/';
  path += name;
  return path;
}

// The folder above `directory`, lexically: "/usr/bin" gives "/usr", "bin"
// gives ".", and "." or ".." get "/.." added.
std::string parentOf(std::string directory) {
  while (directory.size() > 1 && isPathSeparator(directory.back())) directory.pop_back();
  // Trailing separators are gone by now, but a lone root keeps its own: "/usr/" became "/usr".
  if (directory.empty()) return "..";
  // The root is its own parent.
  if (directory.size() == 1 && isPathSeparator(directory[0])) return directory;
  size_t cut = findLastOf(directory, "/\\");
  std::string_view last =
      cut == kNotFound ? std::string_view(directory) : std::string_view(directory).substr(cut + 1);
  // "." and ".." cannot be cut by text, so "/.." is added: ".." gives "../..".
  if (last == "." || last == "..") return directory + "/..";
  if (cut == kNotFound) return ".";
  // "/usr" is cut at 0 and gives "/".
  if (cut == 0) return directory.substr(0, 1);
  return directory.substr(0, cut);
}

}  // namespace

std::string dataDirectory(const std::string& programDirectory) {
  if (fileExists(inDirectory(programDirectory, "veltrm.lng"))) return programDirectory;
  std::string installed = inDirectory(parentOf(programDirectory), kInstalledDataFolder);
  if (directoryExists(installed)) return installed;
  return programDirectory;
}

std::string shippedFile(const std::string& ownDirectory, const std::string& dataDirectory,
                        std::string_view name) {
  std::string own = inDirectory(ownDirectory, name);
  // Without a data directory the user's path is answered even when no file is there.
  if (dataDirectory.empty() || fileExists(own)) return own;
  std::string shipped = inDirectory(dataDirectory, name);
  // Neither copy exists: the user's path is answered.
  return fileExists(shipped) ? shipped : own;
}

}  // namespace vt
