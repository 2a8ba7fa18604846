// The *.MSG base: one directory per area, one file per message named after
// its number ("<number>.msg": a 190-byte header, the text, a NUL byte), and a
// shared last-read file of 16-bit message numbers, one per user.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_access.h"
#include "msgbase/message_base.h"

namespace vt {

inline constexpr size_t kMsgHeaderSize = 190;
// Users of the last-read file: its entries are 16-bit, so the file stays
// below 128 KiB.
inline constexpr uint32_t kMaxMsgLastReadUser = 65535;
// Message numbers are the 32-bit numbers of the file names.
inline constexpr uint32_t kMaxMsgNumber = 4294967295u;

class MsgBase : public MessageBase {
 public:
  MsgBase(std::string path, std::string lastReadName, uint32_t userNumber);
  ~MsgBase() override;

  bool lockBase(bool lock) override;
  bool open() override;
  void setOpenForPosting(bool posting) override { openForPosting_ = posting; }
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
  bool baseAbsent() const override;

  // Renames the message files so that they are numbered in index order from
  // 2 up (1.msg, the high-water mark of echomail tossers, is left alone and
  // never created). A file whose rename fails keeps its number and the
  // numbering goes on after it. The last-read file follows: each user's
  // pointer moves to the new number of the message it pointed at. Answers
  // false when a rename failed.
  bool renumberArea();

  const std::string& path() const { return path_; }
  // "<path>/<number>.msg".
  std::string messagePath(uint32_t number) const;

 private:
  std::string lastReadPath() const;
  bool scanDirectory();
  // Opens the message file of the index: for update, else read-only.
  bool openMessageFile(uint32_t index);
  bool readStoredHeader(File& file, unsigned char (&raw)[kMsgHeaderSize]);
  void convertHeader(const unsigned char (&raw)[kMsgHeaderSize]);
  void buildHeader(unsigned char (&raw)[kMsgHeaderSize]) const;
  // Flips the Local bit of the stored header of the number; saves the old
  // bit in `wasLocal` when given.
  bool changeLocalBit(uint32_t number, bool setLocal, bool* wasLocal);
  // Writes a new message's bytes to a new temporary file of the area.
  bool writeTemporaryFile(const std::string& bytes, std::string& temporaryPath);
  // The highest number of a message file name in the folder now.
  uint32_t highestNumberOnDisk() const;
  // Whether the number's file exists as "n.msg" or "n.MSG".
  bool numberTaken(uint32_t number) const;
  // Gives the temporary file the next free number; it is removed on failure.
  bool publishMessage(const std::string& temporaryPath, uint32_t& number);
  // Moves every user's entry of the last-read file from old numbers to new.
  void translateLastRead(const std::vector<uint32_t>& oldNumbers,
                         const std::vector<uint32_t>& newNumbers);

  std::string path_;
  std::string lastReadName_;
  uint32_t userNumber_;
  std::vector<uint32_t> numbers_;  // ascending
  std::unique_ptr<File> file_;     // the open message, at most one
  bool fileReadOnly_ = false;      // its file has no write permission
  bool fileAtStart_ = false;       // nothing read or written since it was opened
  bool openForPosting_ = false;    // the next scans list names only
};

}  // namespace vt
