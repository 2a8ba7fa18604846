// The JAM message base: four files sharing one path without extension —
// .jhr (base header, message headers and their subfields), .jdt (texts),
// .jdx (index by message number) and .jlr (last-read records keyed by the
// CRC-32 of the user's name).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_access.h"
#include "msgbase/jam_format.h"
#include "msgbase/message_base.h"
#include "msgbase/read_window.h"

namespace vt {

class JamBase : public MessageBase {
 public:
  // path: the area path without extension; userCrc: the CRC-32 of the
  // lower-cased user name (jamNameCrc), the key of the user's last-read record.
  JamBase(std::string path, uint32_t userCrc);
  ~JamBase() override;

  bool lockBase(bool lock) override;
  bool open() override;
  void close() override;
  uint32_t numberToIndex(uint32_t number) override;
  uint32_t indexToNumber(uint32_t index) override;
  bool selectMessage(uint32_t index) override;
  bool releaseMessage() override;
  bool readMessage(uint32_t mode) override;
  bool writeMessage(bool replace) override;
  bool lockMessage() override;
  bool unlockMessage() override;
  bool rewriteHeader() override;
  bool deleteMessage() override;
  uint32_t messageCount() override;
  uint32_t lastRead() override;
  bool setLastRead(uint32_t index) override;
  RelinkMethod relinkMethod() const override { return RelinkMethod::HeaderCrcs; }
  bool baseAbsent() const override;
  // Reads the index, the headers and the texts through large windows of
  // their own, each file forward, without the reads again that readMessage
  // makes of a header that looks damaged (such a message is left to it).
  std::unique_ptr<RawMessageScan> scanRawMessages(uint32_t first, uint32_t last) override;

  const std::string& path() const { return path_; }
  bool isOpen() const { return jhr_ != nullptr; }
  // The number of the selected message (0 when none).
  uint32_t currentNumber() const { return currentNumber_; }
  // The highest active message number found by the index scan.
  uint32_t highestNumber() const { return highest_; }
  // The base header as last read or written.
  const jam::BaseHeader& baseHeader() const { return baseHeader_; }

  // A header that does not look whole (signature missing, lengths past the
  // end of the file) may be one that another program is writing at this
  // moment: it is read again up to twice, this many milliseconds apart,
  // before the read fails. Tools working on a base nobody else writes can
  // set 0.
  void setRereadPause(unsigned milliseconds) { rereadPauseMs_ = milliseconds; }

 private:
  class WriteLock;
  class RawScan;

  std::string filePath(const char* extension) const;
  // One attempt at opening or creating the base; `incomplete` tells that
  // .jhr is there without the other files or its header, as while another
  // process creates the base.
  uint32_t openOnce(bool& incomplete);
  enum class Creation { Created, LostRace, Failed };
  Creation createBase();
  bool openLastReadFile();
  // Under the base lock, before a new message is appended: the message
  // stored last must lie whole inside .jhr and .jdt. A file cut short would
  // otherwise get the new message's bytes where the cut one's belong.
  uint32_t checkLastStored();
  // Reads the base header into baseHeader_; kErrorNone or an error code.
  uint32_t loadBaseHeader(bool rereadOnMismatch);
  uint32_t scanIndex();
  // Brings the number table up to date when the index has grown or the base
  // number has changed since it was built (another program wrote).
  uint32_t refreshIndexIfChanged();
  // The index record and stored header of a message number, checked: the
  // header lies after the base header, has its signature and its subfields
  // end inside .jhr. kErrorNone, kErrorMissing (no such number, or deleted)
  // or kErrorRead; with `reread` a failed check is tried again.
  // Without `fresh` the first attempt may use what the streams read ahead.
  uint32_t readStored(uint32_t number, jam::IndexRecord& record, jam::MessageHeaderRecord& stored,
                      bool reread, bool fresh);
  uint32_t readStoredOnce(uint32_t number, jam::IndexRecord& record,
                          jam::MessageHeaderRecord& stored, bool fresh);
  // readStored for a write: the stored header must also carry the number.
  uint32_t readStoredForUpdate(uint32_t number, jam::IndexRecord& record,
                               jam::MessageHeaderRecord& stored);
  bool writeStoredHeader(uint32_t offset, const jam::MessageHeaderRecord& stored);
  bool writeBaseHeader();
  bool flushAll();
  // Forgets what the streams read ahead, so the next reads see the files anew.
  void dropReadAhead();
  bool readSubfieldBlock(uint32_t headerOffset, uint32_t length, std::string& block);
  bool readText(const jam::MessageHeaderRecord& stored, TextLineList& lines, uint32_t& size);
  void collectLinks(const jam::MessageHeaderRecord& stored, bool followChain);
  // The index of the last active message whose number is at most n (0 when
  // none): where a last-read number stands among the indices.
  uint32_t indexAtOrBelow(uint32_t number) const;
  // The attribute word to store for the header's attributes over a stored
  // word (0 for a new message).
  uint32_t attributeWord(uint32_t storedWord, bool keepUnmapped) const;
  // Finds the user's .jlr record; answers its position, or the record count
  // when there is none, and the record when found.
  bool findLastReadRecord(uint32_t& position, jam::LastReadRecord& record, bool& found);
  // Positioned reads through the file's read-ahead window, and positioned
  // writes that go into it. Null for .jlr, which has none.
  ReadWindow* windowOf(const File& file);
  bool readAt(File& file, int64_t position, void* buffer, size_t size, bool fresh);
  bool writeAt(File& file, int64_t position, const void* buffer, size_t size);
  void forgetLock() {
    lockedMessage_ = 0;
    lockedNumber_ = 0;
  }

  std::string path_;
  std::unique_ptr<File> jhr_;
  std::unique_ptr<File> jdt_;
  std::unique_ptr<File> jdx_;
  std::unique_ptr<File> jlr_;
  jam::BaseHeader baseHeader_;
  uint32_t baseNumber_ = 1;        // base number the table was built with
  uint64_t indexRecords_ = 0;      // records in .jdx at the last scan
  uint32_t count_ = 0;             // active messages
  uint32_t highest_ = 0;           // highest active number
  uint32_t lastHeaderOffset_ = 0;  // the highest header offset of an active message
  std::vector<uint32_t> deleted_;  // ascending deleted numbers
  uint32_t currentNumber_ = 0;
  uint32_t lockedNumber_ = 0;
  int64_t lastReadPosition_ = -1;  // record position found by lastRead
  int64_t jhrLength_ = 0;          // cached; read again when a bound fails
  int64_t jdtLength_ = 0;
  unsigned rereadPauseMs_ = 50;
  uint64_t lastReadTick_ = 0;       // when readMessage last ran
  std::string buffer_;              // reused for subfield blocks
  bool baseHeaderCurrent_ = false;  // baseHeader_ was read under the lock held now
  ReadWindow jhrWindow_;
  ReadWindow jdtWindow_;
  ReadWindow jdxWindow_;
};

}  // namespace vt
