// The Squish base: three files sharing one path without extension. `.sqd`
// holds the base header and the message frames (a chain of messages and a
// chain of free frames), `.sqi` one index record per message in message order,
// `.sql` one 4-byte last-read UMSGID per user. Message numbers are the UMSGIDs,
// which never change and are never given out twice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_access.h"
#include "msgbase/message_base.h"
#include "msgbase/read_window.h"
#include "msgbase/squish_format.h"

namespace vt {

// Squish error codes besides those of every base.
inline constexpr uint32_t kErrorSquishLocked = 9;      // base or message locked or being rewritten
inline constexpr uint32_t kErrorSquishFreeFrame = 11;  // the index points at a free frame
inline constexpr uint32_t kErrorSquishControlLength = 12;  // impossible control information length

// Users of the last-read file; keeps `.sql` below 256 KiB.
inline constexpr uint32_t kMaxSquishLastReadUser = 65535;

class SquishBase : public MessageBase {
 public:
  // `path` is the area path without extension.
  SquishBase(std::string path, uint32_t userNumber);
  ~SquishBase() override;

  bool lockBase(bool lock) override;
  bool holdForBatch(bool hold) override;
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
  RelinkMethod relinkMethod() const override { return RelinkMethod::ControlLines; }
  bool baseAbsent() const override;
  // Walks the index held in memory and reads the frames through a large
  // window of `.sqd`, in index order (file order for a packed base).
  std::unique_ptr<RawMessageScan> scanRawMessages(uint32_t first, uint32_t last) override;

  const std::string& path() const { return path_; }
  bool isOpen() const { return open_; }
  // True when the files could only be opened for reading.
  bool readOnly() const { return readOnly_; }
  // The base header as last read or written.
  const SquishBaseHeader& baseHeader() const { return base_; }

 private:
  class RawScan;

  // A message frame found through the index.
  struct FrameRef {
    uint32_t position = 0;  // 0-based index record
    uint32_t offset = 0;
    SquishFrameHeader frame;
  };

  std::string filePath(const char* extension) const;
  // One attempt at opening or creating the base; `incomplete` tells that the
  // data file is there without its index or header, as while another process
  // creates the base.
  bool openOnce(bool& incomplete);
  enum class Creation { Created, LostRace, Failed };
  Creation createBase();
  bool openFiles();
  bool openLastReadFile();
  bool readBaseHeader(SquishBaseHeader& header);
  bool loadIndex();
  int64_t sqdLength();

  // The base lock for update: locks byte 0 of `.sqd`, reads the base header
  // and index again; ending writes back what changed and unlocks.
  bool beginUpdate();
  bool endUpdate();
  // Writes the index records and the base header changed so far.
  bool writeUpdate();
  // Under the base lock: the whole index, or one record, as the file holds
  // it now.
  bool freshIndex();
  bool freshRecord(uint32_t position);
  bool readIndexRecord(uint32_t position, SquishIndexRecord& record);

  bool readAt(File& file, uint64_t offset, void* buffer, size_t size);
  bool writeAt(File& file, uint64_t offset, const void* buffer, size_t size);
  // Reads and checks a frame header: identifier, offset at or above the first
  // frame and below the end of file.
  bool readFrameHeader(uint32_t offset, SquishFrameHeader& frame);
  bool writeFrameHeader(uint32_t offset, const SquishFrameHeader& frame);
  // The frame of index record `position` for reading: it must be a message
  // frame whose message fits the frame and the file. Reads the stored message
  // header into `raw` when given. Read through the read window.
  bool openMessageFrame(uint32_t position, FrameRef& ref, unsigned char* raw = nullptr);
  // Reads from a window of `.sqd` kept from an earlier read, so that a walk
  // over the area reads the file in large pieces. It serves only reads that
  // go forward and follow each other closely; any other read, and every
  // change this object makes, fill it again, so another program's changes
  // show at the next walk (and at once when a message is read again).
  bool readThroughWindow(uint64_t offset, void* buffer, size_t size);
  // The same for a view of the bytes (at most the window's capacity), which
  // lives until the next read.
  std::string_view viewThroughWindow(uint64_t offset, size_t size);
  // Drops the window when the walk went back or paused.
  void prepareWindow(uint64_t offset, size_t size);
  // Under the base lock: where the message now stands that stood at index
  // record `position` with the record `seen` when it was chosen. Positions
  // hold while the area keeps its messages; otherwise the message is looked
  // for by its UMSGID, and by its frame where the UMSGID repeats (error 5
  // when it is gone or cannot be told apart).
  bool locateUnderLock(uint32_t position, const SquishIndexRecord& seen, uint32_t& found);
  // Another index record points at the same frame as the one at `position`.
  bool frameShared(uint32_t position) const;
  // No index record but `own` has its frame inside the bytes a frame at
  // `offset` takes for `size` bytes: a stored frame length that reaches over
  // its neighbours is never written into.
  bool roomIsFree(uint32_t offset, uint32_t size, uint32_t own) const;
  // The position of the first record with the UMSGID, or of the last one at
  // or below it (`atOrBelow`); index_.size() when there is none.
  size_t findNumber(uint32_t umsgid, bool atOrBelow) const;
  uint32_t highestUmsgid() const;

  // Frame chains (under the base lock). Checks come before the first write,
  // so a damaged chain is refused without being changed.
  bool setNeighbourLink(uint32_t neighbour, bool setNext, uint32_t target);
  bool appendFreeFrame(uint32_t offset, SquishFrameHeader frame);
  // First free frame with room for `size` (offset 0 when none fits) and the
  // free frame before it; checks the chain on the way.
  bool findFreeFrame(uint32_t size, uint32_t& offset, uint32_t& previous, SquishFrameHeader& frame);
  bool detachFreeFrame(uint32_t offset, uint32_t previous, const SquishFrameHeader& frame);
  // A new frame for `size` bytes at the end of the file.
  bool frameAtEnd(uint32_t size, uint32_t& offset, SquishFrameHeader& frame);
  bool writeFrame(uint32_t offset, SquishFrameHeader frame, uint32_t controlLength,
                  const std::string& payload);
  // The frame's neighbours point at it and the free chain ends cleanly.
  bool checkUnlink(uint32_t offset, const SquishFrameHeader& frame);
  // Points the frame's neighbours at `target`, or at each other when it is 0.
  bool relinkNeighbours(const SquishFrameHeader& frame, uint32_t target);
  // Removes the message at index record `position`: unlinks its frame, frees
  // it and drops its record.
  bool removeMessage(uint32_t position);
  bool trimForNewMessage();
  bool storeNew(std::string& payload, uint32_t controlLength, uint32_t& umsgid, uint32_t& position);
  bool storeReplacement(std::string& payload, uint32_t controlLength, uint32_t seenPosition,
                        const SquishIndexRecord& seen, uint32_t& position);
  // Index records to write back when the lock ends: the one at `position`,
  // or all from there on when records moved.
  void markIndexChanged(uint32_t position, bool toEnd = false);

  // Changes the stored attribute word of the message chosen at `position`.
  bool changeStoredAttributes(uint32_t position, const SquishIndexRecord& seen, uint32_t clear,
                              uint32_t set, uint32_t* before);

  std::string path_;
  uint32_t userNumber_;
  std::unique_ptr<File> sqd_;
  std::unique_ptr<File> sqi_;
  std::unique_ptr<File> sql_;
  bool open_ = false;
  bool readOnly_ = false;
  SquishBaseHeader base_;
  std::vector<SquishIndexRecord> index_;
  bool indexSorted_ = true;  // UMSGIDs never fall along the index
  bool updating_ = false;
  bool batch_ = false;  // holdForBatch holds the lock over many changes
  bool baseChanged_ = false;
  bool indexStale_ = false;                 // records in memory may be older than the file's
  uint32_t indexChangedFrom_ = UINT32_MAX;  // index records to write back
  uint32_t indexChangedTo_ = 0;
  uint64_t sqdSize_ = 0;            // length of `.sqd` when last taken
  ReadWindow window_;               // over .sqd
  uint64_t windowServed_ = 0;       // end of the last read served from the window
  uint64_t windowTick_ = 0;         // when it last served one
  SquishIndexRecord lockedRecord_;  // the index record of lockedMessage_
  // The message handle: the frame last opened for reading.
  bool handleOpen_ = false;
  uint32_t handleUmsgid_ = 0;
};

}  // namespace vt
