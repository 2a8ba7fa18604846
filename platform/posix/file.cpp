// Buffered files over POSIX descriptors, and open-file-description locks.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/directory.h"
#include "platform/posix/path_text.h"

namespace vt::platform {

namespace {

constexpr int kEndOfTextByte = 0x1A;

struct OpenFlags {
  int flags = 0;
  const char* streamMode = nullptr;  // mode for fdopen
  bool creates = false;
  bool writable = false;
};

// Parses a C stream mode; "b" and "t" are accepted and ignored, "x" makes the
// create exclusive. False on anything else.
bool parseMode(std::string_view mode, OpenFlags& out) {
  if (mode.empty()) return false;
  bool plus = false;
  bool exclusive = false;
  bool noFollow = false;
  for (size_t i = 1; i < mode.size(); ++i) {
    switch (mode[i]) {
      case '+':
        plus = true;
        break;
      case 'b':
      case 't':
        break;
      case 'x':
        exclusive = true;
        break;
      case 'n':
        noFollow = true;
        break;
      default:
        return false;
    }
  }
  switch (mode[0]) {
    case 'r':
      if (exclusive) return false;
      out.flags = plus ? O_RDWR : O_RDONLY;
      out.streamMode = plus ? "r+" : "r";
      out.writable = plus;
      break;
    case 'w':
      out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      out.streamMode = plus ? "w+" : "w";
      out.creates = true;
      out.writable = true;
      break;
    case 'a':
      out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      out.streamMode = plus ? "a+" : "a";
      out.creates = true;
      out.writable = true;
      break;
    default:
      return false;
  }
  if (exclusive) out.flags |= O_EXCL;
  if (noFollow) out.flags |= O_NOFOLLOW;
  out.flags |= O_CLOEXEC;
  return true;
}

bool pathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// True when the name stands for a device, FIFO or socket (following links).
bool isSpecialFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int openDescriptor(const std::string& path, const OpenFlags& flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags.flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::unique_ptr<File> File::open(std::string_view path, std::string_view mode, ShareMode share) {
  (void)share;  // POSIX has no share modes: every open behaves as deny-none.
  return openChecked(path, mode, false, nullptr);
}

std::unique_ptr<File> File::openRegular(std::string_view path, std::string_view mode,
                                        bool* notRegular, ShareMode share) {
  (void)share;
  if (notRegular != nullptr) *notRegular = false;
  return openChecked(path, mode, true, notRegular);
}

namespace {

// An exclusive create of exactly this name, as a stream of the mode. A
// symbolic link under the name counts as an existing file and is never
// followed (O_EXCL already says so; O_NOFOLLOW makes it plain).
std::FILE* createStream(const std::string& name, int access, mode_t permissions,
                        const char* streamMode) {
  int fd;
  do {
    fd = ::open(name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                permissions);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, streamMode);
  if (stream == nullptr) {
    int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return stream;
}

}  // namespace

std::unique_ptr<File> File::createExact(std::string_view path) {
  const std::string name = detail::nativePath(path);
  std::FILE* stream = createStream(name, O_RDWR, 0666, "w+b");
  if (stream == nullptr) return nullptr;
  return std::unique_ptr<File>(new File(stream, name, true));
}

std::unique_ptr<File> File::createPrivate(std::string_view path) {
  const std::string name = detail::nativePath(path);
  std::FILE* stream = createStream(name, O_WRONLY, 0600, "wb");
  if (stream == nullptr) return nullptr;
  return std::unique_ptr<File>(new File(stream, name, true));
}

std::unique_ptr<File> File::openChecked(std::string_view path, std::string_view mode,
                                        bool regularOnly, bool* notRegular) {
  OpenFlags flags;
  if (!parseMode(mode, flags) || (regularOnly && flags.creates)) {
    errno = EINVAL;
    return nullptr;
  }
  if (path.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  auto refuseSpecial = [&] {
    if (notRegular != nullptr) *notRegular = true;
    errno = EINVAL;
    return nullptr;
  };
  if (regularOnly) {
    // A FIFO would block the open until a writer comes, and opening a device
    // can have effects of its own: neither is opened at all. O_NONBLOCK and
    // O_NOCTTY cover a name that is swapped between this look and the open.
    flags.flags |= O_NONBLOCK | O_NOCTTY;
  }
  std::string name = detail::nativePath(path);
  if (regularOnly && isSpecialFile(name)) return refuseSpecial();
  int fd = -1;
  if (flags.creates) {
    // A creating open must not make a second file next to one that differs
    // only in case, so the existing spelling is looked up first.
    if (!pathExists(name)) name = resolvePathCase(name);
    fd = openDescriptor(name, flags);
  } else {
    fd = openDescriptor(name, flags);
    if (fd < 0 && errno == ENOENT) {
      std::string resolved = resolvePathCase(name);
      if (resolved != name) {
        name = std::move(resolved);
        if (regularOnly && isSpecialFile(name)) return refuseSpecial();
        fd = openDescriptor(name, flags);
      } else {
        errno = ENOENT;
      }
    }
  }
  if (fd < 0) return nullptr;
  struct stat st;
  bool statusKnown = ::fstat(fd, &st) == 0;
  if (statusKnown && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return nullptr;
  }
  if (regularOnly) {
    if (!statusKnown || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return refuseSpecial();
    }
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  std::FILE* stream = ::fdopen(fd, flags.streamMode);
  if (stream == nullptr) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return nullptr;
  }
  auto file = std::unique_ptr<File>(new File(stream, std::move(name), flags.writable));
  file->readOnlyMode_ = statusKnown && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return file;
}

File::File(std::FILE* stream, std::string path, bool writable)
    : stream_(stream), path_(std::move(path)), writable_(writable) {}

File::~File() {
  std::fclose(stream_);
}

void File::prepareRead() {
  if (direction_ == Direction::Writing) ::fseeko(stream_, 0, SEEK_CUR);
  direction_ = Direction::Reading;
}

void File::prepareWrite() {
  if (direction_ == Direction::Reading) ::fseeko(stream_, 0, SEEK_CUR);
  direction_ = Direction::Writing;
}

size_t File::read(void* buffer, size_t size) {
  if (size == 0) return 0;
  prepareRead();
  return std::fread(buffer, 1, size, stream_);
}

size_t File::write(const void* buffer, size_t size) {
  if (size == 0) return 0;
  prepareWrite();
  return std::fwrite(buffer, 1, size, stream_);
}

bool File::seek(int64_t position) {
  if (position < 0) return false;
  sawEndOfText_ = false;
  direction_ = Direction::None;
  return ::fseeko(stream_, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool File::seekRelative(int64_t distance) {
  sawEndOfText_ = false;
  direction_ = Direction::None;
  return ::fseeko(stream_, static_cast<off_t>(distance), SEEK_CUR) == 0;
}

bool File::seekEnd() {
  sawEndOfText_ = false;
  direction_ = Direction::None;
  return ::fseeko(stream_, 0, SEEK_END) == 0;
}

int64_t File::tell() const {
  return static_cast<int64_t>(::ftello(stream_));
}

int64_t File::length() {
  // Buffered output counts towards the length, so it goes to the file first.
  if (direction_ == Direction::Writing) std::fflush(stream_);
  struct stat st;
  if (::fstat(::fileno(stream_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool File::setLength(int64_t length) {
  if (length < 0) return false;
  if (direction_ == Direction::Writing && std::fflush(stream_) != 0) return false;
  int result;
  do {
    result = ::ftruncate(::fileno(stream_), static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool File::flush() {
  return std::fflush(stream_) == 0;
}

size_t File::readAt(int64_t position, void* buffer, size_t size) {
  if (position < 0) return 0;
  if (direction_ == Direction::Writing && std::fflush(stream_) != 0) return 0;
  size_t done = 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (done < size) {
    ssize_t n = ::pread(::fileno(stream_), bytes + done, size - done,
                        static_cast<off_t>(position + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t File::writeAt(int64_t position, const void* buffer, size_t size) {
  if (position < 0) return 0;
  if (direction_ == Direction::Writing && std::fflush(stream_) != 0) return 0;
  if (direction_ == Direction::Reading) {
    // Drop the read-ahead so that later stream reads see the new bytes (a
    // seek may keep the buffer; flushing an input stream discards it).
    std::fflush(stream_);
    direction_ = Direction::None;
  }
  size_t done = 0;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (done < size) {
    ssize_t n = ::pwrite(::fileno(stream_), bytes + done, size - done,
                         static_cast<off_t>(position + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool File::atEnd() const {
  return std::feof(stream_) != 0 || sawEndOfText_;
}

bool File::hasError() const {
  return std::ferror(stream_) != 0;
}

int File::handle() const {
  return ::fileno(stream_);
}

// Called right after an end-of-text byte was read: true when nothing but more
// such bytes and line ends follow up to the end of the file. Otherwise the
// byte was ordinary data, and the stream is put back just behind it.
bool File::atEndOfText() {
  off_t resume = ::ftello(stream_);
  int c;
  while ((c = getc_unlocked(stream_)) != EOF) {
    if (c != kEndOfTextByte && c != '\r' && c != '\n') {
      ::fseeko(stream_, resume, SEEK_SET);
      return false;
    }
  }
  return true;
}

bool File::readLine(std::string& line, size_t maxLength, bool* truncated) {
  line.clear();
  if (truncated != nullptr) *truncated = false;
  if (sawEndOfText_) return false;
  prepareRead();
  bool any = false;
  bool cut = false;
  bool pendingCr = false;  // a CR held back until we know whether LF follows
  auto append = [&](char c) {
    if (line.size() < maxLength) {
      line.push_back(c);
    } else {
      cut = true;
    }
  };
  flockfile(stream_);
  for (;;) {
    int c = getc_unlocked(stream_);
    if (c == EOF) break;
    any = true;
    if (c == '\n') {
      pendingCr = false;
      break;
    }
    if (c == kEndOfTextByte && atEndOfText()) {
      sawEndOfText_ = true;
      pendingCr = false;
      if (line.empty() && !cut) {
        funlockfile(stream_);
        return false;
      }
      break;
    }
    if (pendingCr) {
      append('\r');
      pendingCr = false;
    }
    if (c == '\r') {
      pendingCr = true;
      continue;
    }
    append(static_cast<char>(c));
  }
  funlockfile(stream_);
  if (pendingCr) append('\r');
  if (truncated != nullptr) *truncated = cut;
  return any;
}

namespace {

bool setRangeLock(int handle, int64_t offset, int64_t length, short type) {
  if (handle < 0 || offset < 0 || length < 0) return false;
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  lock.l_pid = 0;  // required for open-file-description locks
  int result;
  do {
    result = ::fcntl(handle, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

bool tryLockRange(int handle, int64_t offset, int64_t length) {
  int flags = ::fcntl(handle, F_GETFL);
  if (flags < 0) return false;
  bool writable = (flags & O_ACCMODE) != O_RDONLY;
  return setRangeLock(handle, offset, length, writable ? F_WRLCK : F_RDLCK);
}

bool unlockRange(int handle, int64_t offset, int64_t length) {
  return setRangeLock(handle, offset, length, F_UNLCK);
}

bool pathNamesOpenFile(std::string_view path, int handle) {
  struct stat named {};
  struct stat open {};
  const std::string name = detail::nativePath(path);
  if (::stat(name.c_str(), &named) != 0 || ::fstat(handle, &open) != 0) return false;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace vt::platform
