// The Hudson message base: one set of files in one directory holds up to 200
// boards; an area is one board of it. msginfo.bbs keeps the numbers and
// counts, msgidx.bbs / msgtoidx.bbs / msghdr.bbs hold one record per message
// (record k of each describes the same message), msgtxt.bbs the texts in
// 256-byte blocks, and lastread.bbs one 400-byte record per user. Writers
// serialise on a lock of msginfo.bbs; readers take no lock.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_access.h"
#include "msgbase/hudson_format.h"
#include "msgbase/hudson_record_window.h"
#include "msgbase/message_base.h"
#include "msgbase/read_window.h"

namespace vt {

// Users of lastread.bbs; beyond this the file would grow past 26 MB.
inline constexpr uint32_t kMaxHudsonLastReadUser = 65535;

class HudsonBase : public MessageBase {
 public:
  // board: 1..200 (any other board opens nothing); path: the base directory;
  // lastReadDirectory: where lastread.bbs is; userNumber: the user's record.
  HudsonBase(int board, std::string path, std::string lastReadDirectory, uint32_t userNumber);
  ~HudsonBase() override;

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
  RelinkMethod relinkMethod() const override { return RelinkMethod::Subject; }
  bool baseAbsent() const override { return false; }

  int board() const { return board_; }
  const std::string& path() const { return path_; }
  const std::string& lastReadDirectory() const { return lastReadDirectory_; }
  // msginfo.bbs as last read (by open, or again under the base lock by a write).
  const HudsonInfo& info() const { return info_; }
  // The record index (position in the three index files) of the message at
  // an index; -1 outside 1 … count.
  int64_t recordOf(uint32_t index) const;

  std::string filePath(std::string_view name) const;
  std::string lastReadPath() const;

 private:
  struct Entry {
    uint32_t number;
    uint32_t record;
  };

  // Takes the base lock unless the caller already holds it; `took` tells
  // whether it has to be released again.
  bool takeLock(bool& took);
  // writeMessage under the base lock.
  bool storeMessage(bool replace);
  void releaseLock(bool took);
  // Reads msginfo.bbs into info_.
  bool readInfo();
  bool writeInfo();
  // Through the read-ahead window (dropped where a read must see the file as
  // it is now).
  bool readHeaderRecord(uint32_t record, HudsonHeaderRecord& out);
  void invalidateWindows();
  // One positioned write; the windows over the file take the bytes too.
  bool writeAt(File& file, int64_t position, const void* buffer, size_t size);
  // Whether a read of `record` goes on with a walk of full reads through the
  // area (forward, soon after the one before); header-only reads end one.
  bool continuesWalk(int64_t record, bool headerOnly);
  // Records worth reading ahead from the current message's: up to the last
  // following message of the board that still fits the window.
  uint32_t readAheadSpan(const HudsonRecordWindow& window) const;
  bool writeHeaderRecord(uint32_t record, const HudsonHeaderRecord& in);
  bool writeIndexRecord(uint32_t record, int32_t number);
  bool writeToIndexRecord(uint32_t record, std::string_view name);
  // Opens (creating when missing) msgtoidx.bbs for a write.
  bool ensureToIndex();
  // What a write learns from the files themselves under the lock.
  struct WriteScan {
    int32_t highestNumber = 0;  // highest number in msgidx.bbs
    int32_t lowestNumber = 0;   // lowest active number; 0 when none
    uint32_t recordCount = 0;   // whole records of the longest index file
    uint32_t active = 0;        // active messages of every board
    std::array<uint16_t, kHudsonBoards> boardActive{};
    uint64_t claimedBlocks = 0;  // end of the text blocks active headers point at
  };
  bool scanForWrite(WriteScan& scan);
  void convertHeader(const HudsonHeaderRecord& record);
  HudsonHeaderRecord buildHeader(int32_t number, uint16_t firstBlock, uint16_t blockCount) const;
  bool readText(const HudsonHeaderRecord& record);
  // The stored text of the header's line lists in 256-byte blocks.
  std::string buildTextBlocks(uint64_t& textLength) const;
  // Saves or restores the sent and received bits of a record.
  bool changeEditMarks(uint32_t record, bool lock);
  bool flushAll();

  int board_;
  std::string path_;
  std::string lastReadDirectory_;
  uint32_t userNumber_;
  HudsonInfo info_;
  std::unique_ptr<File> infoFile_;
  std::unique_ptr<File> indexFile_;
  std::unique_ptr<File> toIndexFile_;  // may be missing
  std::unique_ptr<File> headerFile_;
  std::unique_ptr<File> textFile_;
  std::vector<Entry> table_;   // this board's messages in msgidx.bbs order
  bool sorted_ = true;         // the table's numbers ascend (the usual case)
  int64_t lockedRecord_ = -1;  // record of the message lockMessage marked
  HudsonRecordWindow headerWindow_{kHudsonHeaderSize, 64};
  HudsonRecordWindow toIndexWindow_{kHudsonToIndexSize, 128};
  ReadWindow textWindow_;
  int64_t walkRecord_ = -1;  // the record of the last full read
  uint64_t walkTick_ = 0;    // and when it ran
};

}  // namespace vt
