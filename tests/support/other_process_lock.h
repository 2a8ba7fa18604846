// Test helpers: byte-range locks held or tried by a real second process.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace vt::testing {

// Which kind of lock the other process uses.
enum class LockKind {
  Classic,          // process-associated fcntl lock (F_SETLK), as most tossers use
  OpenDescription,  // open-file-description lock (F_OFD_SETLK)
};

inline bool takeLock(int fd, LockKind kind, int64_t offset, int64_t length) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  lock.l_pid = 0;
  return ::fcntl(fd, kind == LockKind::Classic ? F_SETLK : F_OFD_SETLK, &lock) == 0;
}

// A child process that opens the file itself, locks a range and holds it for
// holdMs milliseconds, or until the holder is destroyed when holdMs is negative.
// The constructor returns once the lock is held (check held()).
class OtherProcessLock {
 public:
  OtherProcessLock(const std::string& path, int64_t offset, int64_t length, int holdMs,
                   LockKind kind = LockKind::Classic) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(release) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      int fd = ::open(path.c_str(), O_RDWR);
      char status = (fd >= 0 && takeLock(fd, kind, offset, length)) ? 'L' : 'F';
      if (::write(ready[1], &status, 1) != 1) ::_exit(2);
      if (holdMs >= 0) {
        struct timespec pause {
          holdMs / 1000, static_cast<long>(holdMs % 1000) * 1000000L
        };
        while (::nanosleep(&pause, &pause) != 0) {
        }
      } else {
        char ignored;
        while (::read(release[0], &ignored, 1) > 0) {
        }
      }
      ::_exit(0);  // the lock goes with the process
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char status = 0;
    if (child_ > 0 && ::read(ready[0], &status, 1) == 1) held_ = status == 'L';
    ::close(ready[0]);
  }

  ~OtherProcessLock() { finish(); }
  OtherProcessLock(const OtherProcessLock&) = delete;
  OtherProcessLock& operator=(const OtherProcessLock&) = delete;

  bool held() const { return held_; }

  // Releases the lock (for an indefinite hold) and waits for the child to end.
  void finish() {
    if (release_ >= 0) {
      ::close(release_);
      release_ = -1;
    }
    if (child_ > 0) {
      int status = 0;
      ::waitpid(child_, &status, 0);
      child_ = -1;
    }
  }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool held_ = false;
};

// Whether another process can take a lock of the given kind on the range right
// now (it releases it again at once by ending).
inline bool otherProcessCanLock(const std::string& path, int64_t offset, int64_t length,
                                LockKind kind = LockKind::Classic) {
  pid_t child = ::fork();
  if (child == 0) {
    int fd = ::open(path.c_str(), O_RDWR);
    ::_exit(fd >= 0 && takeLock(fd, kind, offset, length) ? 0 : 1);
  }
  if (child < 0) return false;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vt::testing
