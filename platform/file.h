// Files as the message bases need them: opened so that tossers and mailers may
// read and write the same file at the same time, with byte-range locks that
// fail at once when another process holds the range.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vt::platform {

// How other processes may use a file we hold open. POSIX has no mandatory share
// modes; every caller passes DenyNone, and the other modes are accepted and
// behave the same, so a Win32 backend can honour them later.
enum class ShareMode { DenyNone, DenyRead, DenyWrite, DenyAll };

// A buffered stream over one open file description. Not copyable; closes on
// destruction.
class File {
 public:
  // mode is a C stream mode: "r", "r+", "w", "w+", "a", "a+", each with an
  // optional "b" or "t" (both read binary: text handling is readLine's), and
  // "x" for an exclusive create that fails when the file exists, and "n" to
  // refuse (ELOOP) a symbolic link as the last component of the name. When the
  // exact name does not exist, an existing file whose name differs only in
  // ASCII case is opened instead (DOS tools wrote upper case). Returns null
  // when the open fails; errno tells why.
  static std::unique_ptr<File> open(std::string_view path, std::string_view mode,
                                    ShareMode share = ShareMode::DenyNone);
  // Like open with a mode that does not create, for a file that is read to
  // its end: only a regular file is opened. A device, FIFO or socket (which
  // may never end, or block the open itself) is refused without waiting and
  // without side effects of opening it; `notRegular` (when given) is then set
  // and errno is EINVAL. A directory is refused with EISDIR as by open.
  static std::unique_ptr<File> openRegular(std::string_view path, std::string_view mode,
                                           bool* notRegular = nullptr,
                                           ShareMode share = ShareMode::DenyNone);

  // Creates a new file for writing that only its owner may read or write
  // (mode 0600); fails when the name exists. For texts that are nobody
  // else's business (a rescued message).
  static std::unique_ptr<File> createPrivate(std::string_view path);
  // Creates a new file for reading and writing under exactly this name (no
  // look-up of other spellings: a folder of thousands is not listed for it);
  // fails with EEXIST when the name exists, also as a symbolic link (which
  // is never followed, dangling or not). For names the program makes up
  // itself, such as a temporary file, and for files that must never replace
  // or reach through anything already there (decoded files).
  static std::unique_ptr<File> createExact(std::string_view path);

  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads up to size bytes; answers the number read (short at end of file).
  size_t read(void* buffer, size_t size);
  // Writes size bytes; answers the number written.
  size_t write(const void* buffer, size_t size);
  bool write(std::string_view text) { return write(text.data(), text.size()) == text.size(); }

  bool seek(int64_t position);          // absolute
  bool seekRelative(int64_t distance);  // from the current position
  bool seekEnd();
  int64_t tell() const;
  // Length of the file in bytes; the position is unchanged.
  int64_t length();
  // Truncates or extends the file; the position is unchanged.
  bool setLength(int64_t length);
  bool flush();
  // Positioned transfers for fixed-size records: one system call each, the
  // stream's position untouched. Buffered output goes to the file first, and
  // a positioned write drops what the stream read ahead, so mixed use stays
  // consistent. Answer the number of bytes transferred.
  size_t readAt(int64_t position, void* buffer, size_t size);
  size_t writeAt(int64_t position, const void* buffer, size_t size);
  bool atEnd() const;
  bool hasError() const;

  // Reads one text line in binary: the line feed ends the line and is not
  // stored, a carriage return right before it is dropped, and a 0x1A byte at
  // the end of the file (or alone on the last line) ends the text. A line
  // longer than maxLength is read whole but answered cut to maxLength, and
  // `truncated` (when given) is set. Answers false at the end of the text.
  bool readLine(std::string& line, size_t maxLength = 65536, bool* truncated = nullptr);

  // The descriptor under the stream; byte-range locks work on it.
  int handle() const;
  bool isWritable() const { return writable_; }
  // The file's own read-only mark (no write permission at all), as it was
  // when opened.
  bool readOnlyMode() const { return readOnlyMode_; }
  const std::string& path() const { return path_; }

 private:
  File(std::FILE* stream, std::string path, bool writable);
  static std::unique_ptr<File> openChecked(std::string_view path, std::string_view mode,
                                           bool regularOnly, bool* notRegular);
  // A C stream needs a positioning call between reading and writing; these
  // put one in when the direction changes.
  void prepareRead();
  void prepareWrite();
  bool atEndOfText();

  enum class Direction : unsigned char { None, Reading, Writing };
  std::FILE* stream_;
  std::string path_;
  bool writable_;
  bool readOnlyMode_ = false;
  bool sawEndOfText_ = false;
  Direction direction_ = Direction::None;
};

// One try at an exclusive lock of a byte range; never waits. Uses Linux
// open-file-description locks, so that the lock conflicts with the classic
// fcntl locks of other programs and is not dropped when another descriptor of
// the same file is closed. An exclusive lock needs a descriptor open for
// writing; on a read-only descriptor a shared lock is taken instead.
bool tryLockRange(int handle, int64_t offset, int64_t length);
bool unlockRange(int handle, int64_t offset, int64_t length);

// Whether `path` still names the file open on the descriptor (false once the
// name was given to another file, by a rename into place, or removed).
bool pathNamesOpenFile(std::string_view path, int handle);

}  // namespace vt::platform
