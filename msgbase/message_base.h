// The one interface through which every screen reads and writes an area,
// whatever its base format. Messages are addressed by index 1 … count in
// ascending order of their message numbers; reply links hold numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fido/message_header.h"
#include "msgbase/raw_message_scan.h"

namespace vt {

struct AreaRecord;

// Read modes of readMessage (bits).
inline constexpr uint32_t kReadHeader = 1;  // header fields only, no text
inline constexpr uint32_t kReadText = 2;    // the text, control lines included
inline constexpr uint32_t kReadToKey = 4;   // only the personal-mail key
inline constexpr uint32_t kReadLinks = 8;   // also the reply chain

// Codes left in MessageBase::error().
inline constexpr uint32_t kErrorNone = 0;
inline constexpr uint32_t kErrorRead = 2;      // cannot open, position or read
inline constexpr uint32_t kErrorMemory = 3;    // memory exhausted, or no path
inline constexpr uint32_t kErrorWrite = 4;     // write failed, or file cannot be created
inline constexpr uint32_t kErrorMissing = 5;   // base missing and not creatable, or no such message
inline constexpr uint32_t kErrorRange = 6;     // index out of range, or a message still open
inline constexpr uint32_t kErrorBaseLock = 8;  // the base-wide lock cannot be obtained
inline constexpr uint32_t kErrorFull =
    13;  // a format limit reached: the base needs packing or renumbering

// A short English text for an error code, for tools without a language file.
const char* errorText(uint32_t code);

// How an area's reply links are found when they are rebuilt: by equal thread
// subjects (*.MSG, Hudson), by the MSGID and REPLY CRCs of the headers (JAM),
// by the MSGID and REPLY control lines of the text (Squish).
enum class RelinkMethod { Subject, HeaderCrcs, ControlLines };

class MessageBase {
 public:
  MessageBase();
  virtual ~MessageBase();
  MessageBase(const MessageBase&) = delete;
  MessageBase& operator=(const MessageBase&) = delete;

  // Takes or releases the base-wide write lock; false when already in the
  // asked state, and for formats without one.
  virtual bool lockBase(bool lock) = 0;
  // Holds the base for a batch of changes that follow each other (true) and
  // lets it go (false): the format's base lock where it has one, taken once
  // for all of them. Answers whether it was taken or let go.
  virtual bool holdForBatch(bool hold) { return lockBase(hold); }
  // open; on success count and lastRead are filled; then close in any case.
  virtual bool scanArea(uint32_t& count, uint32_t& lastRead);
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual void setAreaKind(uint32_t kind) { areaKind_ = kind; }
  // 0 when absent (and for number 0).
  virtual uint32_t numberToIndex(uint32_t number) = 0;
  // 0 when the index is out of range.
  virtual uint32_t indexToNumber(uint32_t index) = 0;
  virtual bool selectMessage(uint32_t index) = 0;
  virtual bool releaseMessage() = 0;
  virtual bool readMessage(uint32_t mode) = 0;
  virtual bool writeMessage(bool replace) = 0;
  virtual bool lockMessage() = 0;
  virtual bool unlockMessage() = 0;
  virtual bool rewriteHeader() = 0;
  virtual bool deleteMessage() = 0;
  virtual uint32_t messageCount() = 0;
  virtual uint32_t lastRead() = 0;
  virtual bool setLastRead(uint32_t index) = 0;
  // How this format's reply links are rebuilt.
  virtual RelinkMethod relinkMethod() const = 0;
  // True when none of the base's files is there yet and the path could hold
  // them: an area that reads as empty, which open() would make (*.MSG and
  // Squish with their folder, JAM in an existing folder). Never for Hudson,
  // whose open() makes nothing and reports the missing files. A reader that
  // must not create a base asks this before it opens.
  virtual bool baseAbsent() const = 0;
  // The next open serves writing new messages only (a post): the base may
  // leave out what only reading needs. A *.MSG folder is then listed by name
  // alone, without looking at each file, so its numbers include files too
  // short to be messages, and new messages go above them.
  virtual void setOpenForPosting(bool posting) { (void)posting; }
  // A scan over the messages first … last (indexes) of the open base that
  // hands out their stored bytes in index order. It reads the base as
  // readMessage does, without locks; the base is not changed while it runs
  // (a caller that changes the base starts a new scan). The default reads
  // each message in full.
  virtual std::unique_ptr<RawMessageScan> scanRawMessages(uint32_t first, uint32_t last);

  const AreaRecord* area() const { return area_; }
  void setArea(const AreaRecord* area) { area_ = area; }
  MessageHeader& header() { return *header_; }
  const MessageHeader& header() const { return *header_; }
  uint32_t userKey() const { return userKey_; }
  uint32_t current() const { return current_; }
  bool baseLocked() const { return baseLocked_; }
  uint32_t areaKind() const { return areaKind_; }
  uint32_t lockedMessage() const { return lockedMessage_; }
  uint32_t savedMarks() const { return savedMarks_; }
  uint32_t error() const { return error_; }
  // The file, or the limit, the last failure concerns, when the base knows
  // it; empty otherwise. Set together with the code.
  const std::string& errorDetail() const { return errorDetail_; }
  void clearError() {
    error_ = kErrorNone;
    errorDetail_.clear();
  }

 protected:
  // Sets the error code and answers false, for `return fail(kErrorRead);`.
  bool fail(uint32_t code) {
    error_ = code;
    errorDetail_.clear();
    return false;
  }
  // The same with the file or limit it concerns.
  bool fail(uint32_t code, std::string detail) {
    error_ = code;
    errorDetail_ = std::move(detail);
    return false;
  }

  const AreaRecord* area_ = nullptr;
  std::unique_ptr<MessageHeader> header_;
  uint32_t userKey_ = 0;
  uint32_t current_ = 0;
  bool baseLocked_ = false;
  uint32_t areaKind_ = 0;
  uint32_t lockedMessage_ = 0;  // 0: none
  uint32_t savedMarks_ = 0;
  uint32_t error_ = kErrorNone;
  std::string errorDetail_;
};

// Turns stored text bytes into lines by the rules every format shares: line
// feeds and NUL bytes are dropped, a carriage return ends a line, each line
// gets a line feed. Soft returns (0x8D) are kept while the text is read and
// dropped afterwards unless the text declares a character set, where 0x8D is
// a letter.
class TextAssembler {
 public:
  explicit TextAssembler(TextLineList& lines) : lines_(lines), lastBefore_(lines.last()) {}
  // Adds a block of stored bytes.
  void add(const char* bytes, size_t size);
  // Ends the text: the last line without a carriage return becomes a line,
  // an empty text one empty line, and soft returns are dropped where they are
  // not letters. Answers the number of bytes added.
  uint32_t finish();

 private:
  TextLineList& lines_;
  const TextLine* lastBefore_;  // the last line the list held before (null: none)
  std::string pending_;
  bool softReturnAdded_ = false;
  uint64_t size_ = 0;
};

// True for a control line that names the text's character set (CHRS or
// CHARSET), compared without regard to case.
bool isCharsetLine(std::string_view line);

}  // namespace vt
