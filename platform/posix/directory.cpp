// Directory listing, name look-up without regard to case, and file attributes.
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/path_text.h"

namespace vt::platform {

namespace {

// Only ASCII a to z are upper-cased; every other byte, UTF-8 bytes included, passes unchanged.
char foldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  }
  return true;
}

// `*` and `?` over the whole name, ASCII case folded. The last `*` seen is
// the only one that ever needs to take more characters, so no recursion.
bool globNoCase(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0;
  size_t starPattern = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starPattern != std::string_view::npos) {
      // On a mismatch after a star, the star takes one more name character and matching restarts
      // behind it: for "a*c" against "abbc" the star grows from "" to "b" to "bb" before c
      // matches.
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars match the empty rest, so "abc*" matches "abc"; any other pattern left over
  // fails.
  return p == pattern.size();
}

FileStatus toStatus(const struct stat& st) {
  FileStatus status;
  status.isDirectory = S_ISDIR(st.st_mode);
  status.isRegular = S_ISREG(st.st_mode);
  status.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  status.size = static_cast<int64_t>(st.st_size);
  status.modified = static_cast<int64_t>(st.st_mtime);
  return status;
}

// The entry of directory whose name equals name without regard to case; the
// first in byte order when several do. Empty when none does.
std::string findNoCase(const std::string& directory, std::string_view name) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string_view candidate = entry->d_name;
    // Several spellings differing only in case can exist; the smallest by bytes wins (e.g. "FILE"
    // before "File"), so the choice does not depend on readdir order.
    if (sameNoCase(candidate, name) && (found.empty() || candidate < found)) {
      found = candidate;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

bool dosWildcardMatch(std::string_view name, std::string_view pattern) {
  // "x.*" also matches "x" (the dot of a name without extension is implied).
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    // For "*.*" and "README", the plain glob fails for want of a dot; the name has no dot and the
    // stripped pattern "*" matches, so it is taken.
    if (globNoCase(name, pattern)) return true;
    return name.find('.') == std::string_view::npos &&
           globNoCase(name, pattern.substr(0, pattern.size() - 2));
  }
  // "x." matches only names without an extension.
  if (!pattern.empty() && pattern.back() == '.' && pattern != "." && pattern != "..") {
    // "." and ".." are left to plain globbing; for "FOO." the name "foo" matches and "foo.txt"
    // does not.
    return name.find('.') == std::string_view::npos &&
           globNoCase(name, pattern.substr(0, pattern.size() - 1));
  }
  return globNoCase(name, pattern);
}

std::vector<DirectoryEntry> listDirectory(std::string_view directory, std::string_view pattern) {
  std::vector<DirectoryEntry> entries;
  std::string dirPath = detail::nativePath(directory);
  if (dirPath.empty()) dirPath = ".";
  DIR* dir = ::opendir(dirPath.c_str());
  if (dir == nullptr) return entries;
  int dirFd = ::dirfd(dir);
  while (struct dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!dosWildcardMatch(name, pattern)) continue;
    struct stat st;
    // The entry is followed to its target first; a link whose target is missing is then described
    // as the link itself, so it is still listed.
    if (::fstatat(dirFd, entry->d_name, &st, 0) != 0 &&
        ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // vanished since it was listed
    }
    entries.push_back(DirectoryEntry{std::string(name), toStatus(st)});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

std::vector<std::string> listNames(std::string_view directory, std::string_view pattern) {
  std::vector<std::string> names;
  std::string dirPath = detail::nativePath(directory);
  if (dirPath.empty()) dirPath = ".";
  DIR* dir = ::opendir(dirPath.c_str());
  if (dir == nullptr) return names;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (dosWildcardMatch(name, pattern)) names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

// Builds result as the on-disk spelling of the prefix, one component at a time: for
// "msgs/AREA/x.dat" where only "msgs/area" exists, "AREA" becomes "area" and a missing "x.dat" is
// kept as given.
std::string resolvePathCase(std::string_view path) {
  std::string input = detail::nativePath(path);
  std::string result;
  result.reserve(input.size());
  bool searching = true;  // false once a component did not exist at all
  size_t pos = 0;
  // pos may equal the size, so a trailing slash gives an empty last component and is kept; a
  // leading slash gives an empty first one, keeping the path absolute.
  while (pos <= input.size()) {
    size_t slash = input.find('/', pos);
    size_t end = slash == std::string::npos ? input.size() : slash;
    std::string_view component(input.data() + pos, end - pos);
    std::string directory = result;
    // Empty, "." and ".." components are copied unchanged, and nothing is looked up once a
    // component was missing, since nothing below it can exist.
    if (!component.empty() && component != "." && component != ".." && searching) {
      std::string exact = result + std::string(component);
      struct stat st;
      // lstat makes a dangling symbolic link count as existing under its exact name, so it is not
      // traded for another spelling.
      if (::lstat(exact.c_str(), &st) != 0) {
        std::string found = findNoCase(directory, component);
        if (!found.empty()) {
          component = std::string_view();
          result += found;
        } else {
          searching = false;
        }
      }
    }
    result += component;
    if (slash == std::string::npos) break;
    result += '/';
    pos = slash + 1;
  }
  return result;
}

std::optional<FileStatus> fileStatus(std::string_view path) {
  std::string name = detail::nativePath(path);
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return std::nullopt;
  return toStatus(st);
}

bool createDirectory(std::string_view path) {
  std::string name = detail::nativePath(path);
  return ::mkdir(name.c_str(), 0777) == 0;
}

bool makePrivateDirectory(std::string_view path) {
  if (path.empty()) return false;
  std::string name = detail::nativePath(path);
  // An existing path is accepted here and judged by lstat below, so a link to a directory, another
  // user's directory or one others may enter answers false.
  if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool isOwnDirectory(std::string_view path) {
  std::string name = detail::nativePath(path);
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

std::string makeUniqueDirectory(std::string_view prefix) {
  std::string pattern = detail::nativePath(prefix) + "XXXXXX";
  // mkdtemp replaces the six X and makes the directory with mode 0700.
  if (::mkdtemp(pattern.data()) == nullptr) return std::string();
  return pattern;
}

bool removeDirectory(std::string_view path) {
  std::string name = detail::nativePath(path);
  return ::rmdir(name.c_str()) == 0;
}

bool removeFile(std::string_view path) {
  std::string name = detail::nativePath(path);
  return ::unlink(name.c_str()) == 0;
}

bool renameFile(std::string_view from, std::string_view to) {
  std::string source = detail::nativePath(from);
  std::string target = detail::nativePath(to);
#ifdef SYS_renameat2
  // RENAME_NOREPLACE fails with EEXIST in one step when the target exists; ENOSYS and EINVAL fall
  // through to the link method.
  if (::syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(),
                RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != ENOSYS && errno != EINVAL) return false;
#endif
  // File systems without the no-replace rename: a hard link fails when the
  // target exists, so nothing is ever replaced.
  if (::link(source.c_str(), target.c_str()) == 0) {
    // Both names now point at the file; if the source cannot be removed, the new link is removed
    // again so the file keeps its old name only.
    if (::unlink(source.c_str()) == 0) return true;
    ::unlink(target.c_str());
    return false;
  }
  if (errno == EEXIST) return false;
  // Directories cannot be linked; check the target first instead.
  struct stat st;
  // Reached when link fails for another reason than EEXIST, as for a directory; an existing
  // target, dangling link included, is reported as EEXIST.
  if (::lstat(target.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(source.c_str(), target.c_str()) == 0;
}

bool replaceFile(std::string_view from, std::string_view to) {
  const std::string source = detail::nativePath(from);
  const std::string target = detail::nativePath(to);
  return ::rename(source.c_str(), target.c_str()) == 0;
}

bool isReadOnly(std::string_view path) {
  std::optional<FileStatus> status = fileStatus(path);
  return status && status->readOnly;
}

bool setReadOnly(std::string_view path, bool readOnly) {
  std::string name = detail::nativePath(path);
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  if (readOnly) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  return ::chmod(name.c_str(), mode) == 0;
}

std::string currentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      return buffer;
    }
    // ERANGE means the buffer was too small: it doubles from 256 bytes, and past 1 MiB, as on any
    // other error, an empty text is answered.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

bool changeDirectory(std::string_view path) {
  std::string name = detail::nativePath(path);
  return ::chdir(name.c_str()) == 0;
}

}  // namespace vt::platform
