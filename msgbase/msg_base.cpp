#include "msgbase/msg_base.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/text_helpers.h"
#include "msgbase/base_creation.h"
#include "msgbase/msg_date.h"
#include "msgbase/name_keys.h"
#include "platform/directory.h"
#include "platform/file.h"

namespace vt {

namespace {

// Offsets of the stored header.
constexpr size_t kFromOffset = 0;
constexpr size_t kToOffset = 36;
constexpr size_t kSubjectOffset = 72;
constexpr size_t kDateOffset = 144;
constexpr size_t kDateSize = 20;
constexpr size_t kTimesReadOffset = 164;
constexpr size_t kDestNodeOffset = 166;
constexpr size_t kOrigNodeOffset = 168;
constexpr size_t kCostOffset = 170;
constexpr size_t kOrigNetOffset = 172;
constexpr size_t kDestNetOffset = 174;
constexpr size_t kArrivedDateOffset = 180;
constexpr size_t kArrivedTimeOffset = 182;
constexpr size_t kReplyToOffset = 184;
constexpr size_t kAttributeOffset = 186;
constexpr size_t kNextReplyOffset = 188;

constexpr uint16_t kStoredLocal = 0x0100;
constexpr uint16_t kStoredReceived = 0x0004;
constexpr uint16_t kStoredSent = 0x0008;

// Stored attribute bit i is this member of the attribute set.
constexpr AttributeSet kStoredBits[16] = {
    attr::kPrivate,
    attr::kCrash,
    attr::kReceived,
    attr::kSent,
    attr::kFileAttach,
    attr::kForward,
    attr::kOrphan,
    attr::kKillSent,
    attr::kLocal,
    attr::kHold,
    attr::kDirect,
    attr::kFileRequest,
    attr::kReturnReceiptReq,
    attr::kReturnReceipt,
    attr::kAuditRequest,
    attr::kUpdateRequest,
};

constexpr size_t kReadBlock = 2048 * 8;
constexpr int kCreateAttempts = 100;
constexpr int kTemporaryAttempts = 100;
constexpr int kTakenBeforeJump = 16;
constexpr uint64_t kFirstGap = 64;
constexpr uint64_t kLargestGap = 1024;

uint16_t getWord(const unsigned char* raw, size_t offset) {
  return static_cast<uint16_t>(raw[offset] | (raw[offset + 1] << 8));
}

void putWord(unsigned char* raw, size_t offset, uint32_t value) {
  raw[offset] = static_cast<unsigned char>(value & 0xFF);
  raw[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// The text of a NUL-terminated field, at most maxLength bytes of it.
std::string getText(const unsigned char* raw, size_t offset, size_t maxLength) {
  const char* start = reinterpret_cast<const char*>(raw + offset);
  size_t length = 0;
  while (length < maxLength && start[length] != '\0') ++length;
  return std::string(start, length);
}

void putText(unsigned char* raw, size_t offset, const std::string& text, size_t maxLength) {
  size_t length = std::min(text.size(), maxLength);
  std::memcpy(raw + offset, text.data(), length);
  std::memset(raw + offset + length, 0, maxLength + 1 - length);
}

AttributeSet attributesFromWord(uint16_t word) {
  AttributeSet set = 0;
  for (int bit = 0; bit < 16; ++bit) {
    if (word & (1u << bit)) set |= kStoredBits[bit];
  }
  return set;
}

uint16_t wordFromAttributes(AttributeSet set) {
  uint16_t word = 0;
  for (int bit = 0; bit < 16; ++bit) {
    if (set & kStoredBits[bit]) word = static_cast<uint16_t>(word | (1u << bit));
  }
  return word;
}

// The number of a message file name: digits without a leading zero, then
// ".msg" in any case; 0 for every other name.
uint32_t numberOfName(std::string_view name) {
  if (name.size() < 5 || name.size() > 14) return 0;
  std::string_view extension = name.substr(name.size() - 4);
  if (!equalsNoCase(extension, ".msg")) return 0;
  std::string_view digits = name.substr(0, name.size() - 4);
  if (digits[0] < '1' || digits[0] > '9') return 0;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(value);
}

bool writeAll(File& file, const std::string& bytes) {
  return file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
}

// The stored text: each line with its line feeds turned into carriage
// returns, in list order, then the NUL.
void appendStoredText(std::string& out, const TextLineList& lines) {
  for (const TextLine& line : lines) {
    size_t start = out.size();
    out += line.text;
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\n', '\r');
  }
}

}  // namespace

MsgBase::MsgBase(std::string path, std::string lastReadName, uint32_t userNumber)
    : path_(std::move(path)), lastReadName_(std::move(lastReadName)), userNumber_(userNumber) {
  if (path_.size() > 1) stripTrailingSeparator(path_);
}

MsgBase::~MsgBase() = default;

std::string MsgBase::messagePath(uint32_t number) const {
  return path_ + "/" + std::to_string(number) + ".msg";
}

std::string MsgBase::lastReadPath() const {
  return path_ + "/" + lastReadName_;
}

bool MsgBase::lockBase(bool) {
  return false;
}

bool MsgBase::open() {
  close();
  if (path_.empty() || lastReadName_.empty()) return fail(kErrorMemory);
  if (!directoryExists(path_) && !makePath(path_)) return fail(kErrorMissing, path_);
  if (!directoryExists(path_)) return fail(kErrorMissing, path_);
  return scanDirectory();
}

bool MsgBase::baseAbsent() const {
  return !path_.empty() && !directoryExists(path_) && folderCanBeMade(path_);
}

bool MsgBase::scanDirectory() {
  numbers_.clear();
  numbers_.reserve(256);
  if (openForPosting_) {
    // Names alone: no file of a large folder is looked at for a post.
    for (const std::string& name : platform::listNames(path_, "*.msg")) {
      uint32_t number = numberOfName(name);
      if (number != 0) numbers_.push_back(number);
    }
  } else {
    for (const platform::DirectoryEntry& entry : platform::listDirectory(path_, "*.msg")) {
      if (entry.status.isDirectory || entry.status.size < static_cast<int64_t>(kMsgHeaderSize)) {
        continue;
      }
      uint32_t number = numberOfName(entry.name);
      if (number != 0) numbers_.push_back(number);
    }
  }
  std::sort(numbers_.begin(), numbers_.end());
  // Two spellings of one name (5.msg, 5.MSG) are one message number.
  numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
  return true;
}

void MsgBase::close() {
  file_.reset();
  numbers_.clear();
  numbers_.shrink_to_fit();
}

uint32_t MsgBase::numberToIndex(uint32_t number) {
  if (number == 0) return 0;
  auto found = std::lower_bound(numbers_.begin(), numbers_.end(), number);
  if (found == numbers_.end() || *found != number) return 0;
  return static_cast<uint32_t>(found - numbers_.begin()) + 1;
}

uint32_t MsgBase::indexToNumber(uint32_t index) {
  if (index < 1 || index > numbers_.size()) return 0;
  return numbers_[index - 1];
}

uint32_t MsgBase::messageCount() {
  return static_cast<uint32_t>(numbers_.size());
}

bool MsgBase::openMessageFile(uint32_t index) {
  file_.reset();
  std::string name = messagePath(indexToNumber(index));
  file_ = openShared(name, "r+b");
  // A read-only file is opened read-only even where the process could write
  // it anyway (root): the mode is the lock.
  fileReadOnly_ = !file_ || file_->readOnlyMode();
  if (fileReadOnly_) file_ = openShared(name, "rb");
  fileAtStart_ = true;
  return file_ != nullptr;
}

bool MsgBase::selectMessage(uint32_t index) {
  if (index < 1 || index > messageCount()) return fail(kErrorRange);
  if (lockedMessage_ != 0 && index == lockedMessage_) unlockMessage();
  file_.reset();
  if (!openMessageFile(index)) return fail(kErrorRead, messagePath(indexToNumber(index)));
  current_ = index;
  return true;
}

bool MsgBase::releaseMessage() {
  bool wasOpen = file_ != nullptr;
  file_.reset();
  return wasOpen;
}

bool MsgBase::readStoredHeader(File& file, unsigned char (&raw)[kMsgHeaderSize]) {
  if (!file.seek(0) || file.read(raw, kMsgHeaderSize) != kMsgHeaderSize) {
    return fail(kErrorRead, file.path());
  }
  return true;
}

void MsgBase::convertHeader(const unsigned char (&raw)[kMsgHeaderSize]) {
  MessageHeader& h = *header_;
  h.fromName = getText(raw, kFromOffset, kMaxNameLength);
  h.toName = getText(raw, kToOffset, kMaxNameLength);
  h.subject = getText(raw, kSubjectOffset, kMaxSubjectLength);
  parseMsgDate(std::string_view(reinterpret_cast<const char*>(raw + kDateOffset), kDateSize),
               h.dateWritten);
  h.timesRead = static_cast<int16_t>(getWord(raw, kTimesReadOffset));
  h.destAddress.node = static_cast<int16_t>(getWord(raw, kDestNodeOffset));
  h.origAddress.node = static_cast<int16_t>(getWord(raw, kOrigNodeOffset));
  h.cost = static_cast<int16_t>(getWord(raw, kCostOffset));
  h.origAddress.net = static_cast<int16_t>(getWord(raw, kOrigNetOffset));
  h.destAddress.net = static_cast<int16_t>(getWord(raw, kDestNetOffset));

  // The arrival words are kept as stored so that a rewrite gives them back.
  uint16_t date = getWord(raw, kArrivedDateOffset);
  uint16_t time = getWord(raw, kArrivedTimeOffset);
  h.dateArrived.day = date & 0x1F;
  h.dateArrived.month = static_cast<int32_t>((date >> 5) & 0x0F) - 1;
  h.dateArrived.year = (date >> 9) & 0x7F;
  h.dateArrived.second = time & 0x1F;
  h.dateArrived.minute = (time >> 5) & 0x3F;
  h.dateArrived.hour = (time >> 11) & 0x1F;
  h.hasArrivalDate = false;

  h.replyTo = getWord(raw, kReplyToOffset);
  uint16_t stored = getWord(raw, kAttributeOffset);
  h.attributes = attributesFromWord(stored);
  if ((stored & kStoredLocal) && !(stored & (kStoredReceived | kStoredSent))) {
    h.attributes |= attr::kUnsent;
  }
  h.replies[0] = getWord(raw, kNextReplyOffset);
}

void MsgBase::buildHeader(unsigned char (&raw)[kMsgHeaderSize]) const {
  const MessageHeader& h = *header_;
  std::memset(raw, 0, kMsgHeaderSize);
  putText(raw, kFromOffset, h.fromName, kMaxNameLength);
  putText(raw, kToOffset, h.toName, kMaxNameLength);
  putText(raw, kSubjectOffset, h.subject, kMaxSubjectLength);
  std::string date = formatMsgDate(h.dateWritten);
  std::memcpy(raw + kDateOffset, date.data(), std::min(date.size(), kDateSize - 1));
  putWord(raw, kTimesReadOffset, static_cast<uint16_t>(h.timesRead));
  putWord(raw, kDestNodeOffset, static_cast<uint16_t>(h.destAddress.node));
  putWord(raw, kOrigNodeOffset, static_cast<uint16_t>(h.origAddress.node));
  putWord(raw, kCostOffset, static_cast<uint16_t>(h.cost));
  putWord(raw, kOrigNetOffset, static_cast<uint16_t>(h.origAddress.net));
  putWord(raw, kDestNetOffset, static_cast<uint16_t>(h.destAddress.net));
  const BrokenDownTime& a = h.dateArrived;
  putWord(raw, kArrivedDateOffset,
          (a.day & 0x1F) | (((a.month + 1) & 0x0F) << 5) | ((a.year & 0x7F) << 9));
  putWord(raw, kArrivedTimeOffset,
          (a.second & 0x1F) | ((a.minute & 0x3F) << 5) | ((a.hour & 0x1F) << 11));
  // Links above 65535 do not fit the 16-bit fields; they are not stored.
  putWord(raw, kReplyToOffset, h.replyTo <= 0xFFFF ? h.replyTo : 0);
  putWord(raw, kAttributeOffset, wordFromAttributes(h.attributes));
  putWord(raw, kNextReplyOffset, h.replies[0] <= 0xFFFF ? h.replies[0] : 0);
}

bool MsgBase::readMessage(uint32_t mode) {
  if (!file_) return fail(kErrorRead, messagePath(indexToNumber(current_)));
  unsigned char raw[kMsgHeaderSize];
  // A file just opened is at its start: one system call less per message.
  bool atStart = fileAtStart_;
  fileAtStart_ = false;
  // Header reads take the header with one positioned read (a list or a link
  // rebuild reads nothing else of the file).
  const bool headerOnly = (mode & kReadHeader) || mode == kReadLinks || mode == kReadToKey;
  if (headerOnly ? file_->readAt(0, raw, kMsgHeaderSize) != kMsgHeaderSize
      : atStart  ? file_->read(raw, kMsgHeaderSize) != kMsgHeaderSize
                 : !readStoredHeader(*file_, raw)) {
    return fail(kErrorRead, file_->path());
  }

  MessageHeader& h = *header_;
  h.clear();
  h.number = indexToNumber(current_);
  h.index = current_;
  if (mode == kReadToKey) {
    uint16_t stored = getWord(raw, kAttributeOffset);
    h.toKey = (stored & kStoredReceived) ? 0xFFFFFFFFu
                                         : squishHash(getText(raw, kToOffset, kMaxNameLength));
    return true;
  }
  convertHeader(raw);
  if (fileReadOnly_) h.attributes |= attr::kLocked;
  if ((mode & kReadHeader) || mode == kReadLinks) return true;

  TextAssembler text(h.bodyLines);
  std::string block(kReadBlock, '\0');
  for (;;) {
    size_t got = file_->read(block.data(), block.size());
    if (got > 0) text.add(block.data(), got);
    if (got < block.size()) break;
  }
  h.textSize = text.finish();
  if (file_->hasError()) return fail(kErrorRead, file_->path());
  return true;
}

bool MsgBase::writeTemporaryFile(const std::string& bytes, std::string& temporaryPath) {
  // A name no reader takes for a message ("vt" and eight hex digits ".tmp"),
  // created exclusively so that two writers never share one.
  static std::mt19937 names{std::random_device{}()};
  std::unique_ptr<File> file;
  for (int attempt = 0; attempt < kTemporaryAttempts && !file; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "/vt%08x.tmp", static_cast<unsigned>(names()));
    temporaryPath = path_ + name;
    // Exactly this name: the random name needs no look-up of other
    // spellings, which would list the whole folder for every message.
    file = platform::File::createExact(temporaryPath);
    if (!file && errno != EEXIST) break;
  }
  if (!file) return fail(kErrorWrite, path_);
  bool written = writeAll(*file, bytes);
  file.reset();
  if (!written) {
    platform::removeFile(temporaryPath);
    return fail(kErrorWrite, temporaryPath);
  }
  return true;
}

uint32_t MsgBase::highestNumberOnDisk() const {
  uint32_t highest = 0;
  for (const std::string& name : platform::listNames(path_, "*.msg")) {
    highest = std::max(highest, numberOfName(name));
  }
  return highest;
}

bool MsgBase::numberTaken(uint32_t number) const {
  const std::string name = std::to_string(number);
  return platform::fileStatus(path_ + "/" + name + ".msg").has_value() ||
         platform::fileStatus(path_ + "/" + name + ".MSG").has_value();
}

bool MsgBase::publishMessage(const std::string& temporaryPath, uint32_t& number) {
  uint64_t candidate = numbers_.empty() ? 1 : std::max<uint32_t>(numbers_.back(), 1);
  uint64_t gap = kFirstGap;
  int taken = 0;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    ++candidate;
    if (candidate > kMaxMsgNumber) {
      platform::removeFile(temporaryPath);
      return fail(kErrorFull, messagePath(kMaxMsgNumber) + ": message numbers have reached " +
                                  std::to_string(kMaxMsgNumber));
    }
    // The rename never replaces: a number another program took meanwhile (as
    // "n.msg" or as DOS tools write it, "n.MSG") is skipped, never
    // overwritten. Two look-ups, not a listing of the folder: writing many
    // messages stays linear in a folder of thousands.
    std::string target = messagePath(static_cast<uint32_t>(candidate));
    if (!numberTaken(static_cast<uint32_t>(candidate))) {
      if (platform::renameFile(temporaryPath, target)) {
        number = static_cast<uint32_t>(candidate);
        return true;
      }
      if (errno != EEXIST) break;
    }
    // Many numbers taken in a row: another program is writing messages here
    // at this moment, and tossers create their files without checking that
    // the name is still free. The next try goes beyond the highest number the
    // folder holds now, out of the other writer's way, and further each time.
    if (++taken >= kTakenBeforeJump) {
      candidate = std::max<uint64_t>(candidate, highestNumberOnDisk()) + gap;
      gap = std::min<uint64_t>(gap * 2, kLargestGap);
    }
  }
  platform::removeFile(temporaryPath);
  return fail(kErrorWrite, path_);
}

bool MsgBase::writeMessage(bool replace) {
  file_.reset();
  const MessageHeader& h = *header_;

  std::string bytes(kMsgHeaderSize, '\0');
  unsigned char raw[kMsgHeaderSize];
  buildHeader(raw);
  std::memcpy(bytes.data(), raw, kMsgHeaderSize);
  appendStoredText(bytes, h.controlLines);
  appendStoredText(bytes, h.middleLines);
  appendStoredText(bytes, h.bodyLines);
  bytes += '\0';

  if (replace) {
    if (current_ < 1 || current_ > messageCount()) return fail(kErrorRange);
    std::string name = messagePath(indexToNumber(current_));
    if (!openMessageFile(current_)) return fail(kErrorRead, name);
    if (fileReadOnly_ || !file_->isWritable()) {
      file_.reset();
      return fail(kErrorRead, name);
    }
    // Written over the old contents first and cut afterwards, so the file is
    // never seen empty.
    fileAtStart_ = false;
    if (!file_->seek(0) || !writeAll(*file_, bytes) ||
        !file_->setLength(static_cast<int64_t>(bytes.size()))) {
      return fail(kErrorWrite, name);
    }
    header_->number = indexToNumber(current_);
    header_->index = current_;
    return true;
  }

  // A new message is written whole under a temporary name and only then
  // given its number, so an interrupted write leaves no half message.
  if (!numbers_.empty() && numbers_.back() >= kMaxMsgNumber) {
    return fail(kErrorFull, messagePath(numbers_.back()) + ": message numbers have reached " +
                                std::to_string(kMaxMsgNumber));
  }
  std::string temporaryPath;
  if (!writeTemporaryFile(bytes, temporaryPath)) return false;
  uint32_t number = 0;
  if (!publishMessage(temporaryPath, number)) return false;
  numbers_.push_back(number);
  current_ = messageCount();
  // The message file stays open as the current message.
  openMessageFile(current_);
  header_->number = number;
  header_->index = current_;
  return true;
}

bool MsgBase::rewriteHeader() {
  if (!file_) return fail(kErrorRead, messagePath(indexToNumber(current_)));
  if (fileReadOnly_ || !file_->isWritable()) return fail(kErrorWrite, file_->path());
  fileAtStart_ = false;
  unsigned char raw[kMsgHeaderSize];
  buildHeader(raw);
  if (file_->writeAt(0, raw, kMsgHeaderSize) != kMsgHeaderSize) {
    return fail(kErrorWrite, file_->path());
  }
  return true;
}

bool MsgBase::deleteMessage() {
  if (current_ < 1 || current_ > messageCount()) return fail(kErrorRange);
  file_.reset();
  std::string name = platform::resolvePathCase(messagePath(indexToNumber(current_)));
  // A read-only message is locked by an editor; as on DOS, it cannot be
  // deleted.
  if (platform::isReadOnly(name)) {
    return fail(kErrorRead, name + ": read-only, locked by an editor");
  }
  if (!platform::removeFile(name)) return fail(kErrorRead, name);
  numbers_.erase(numbers_.begin() + (current_ - 1));
  // The editing lock follows its message: it is forgotten with the deleted
  // message and moves down with the messages behind it.
  if (lockedMessage_ == current_) {
    lockedMessage_ = 0;
    savedMarks_ = 0;
  } else if (lockedMessage_ > current_) {
    --lockedMessage_;
  }
  return true;
}

uint32_t MsgBase::lastRead() {
  if (userNumber_ > kMaxMsgLastReadUser) return 0;
  std::unique_ptr<File> file = openShared(lastReadPath(), "rb");
  if (!file) {
    fail(kErrorRead, lastReadPath());
    return 0;
  }
  unsigned char entry[2];
  if (!file->seek(2 * static_cast<int64_t>(userNumber_)) || file->read(entry, 2) != 2) return 0;
  uint32_t stored = getWord(entry, 0);
  if (stored == 0) return 0;
  // The highest message at or below the stored number: when that number is
  // gone, an unread message is never counted as read.
  auto above = std::upper_bound(numbers_.begin(), numbers_.end(), stored);
  return static_cast<uint32_t>(above - numbers_.begin());
}

bool MsgBase::setLastRead(uint32_t index) {
  if (userNumber_ > kMaxMsgLastReadUser) return fail(kErrorWrite);
  std::string name = lastReadPath();
  std::unique_ptr<File> file = openShared(name, "r+b");
  if (!file) file = openShared(name, "w+bx");
  if (!file) file = openShared(name, "r+b");
  if (!file) return fail(kErrorWrite, name);
  int64_t offset = 2 * static_cast<int64_t>(userNumber_);
  int64_t length = streamLength(*file);
  if (length < offset + 2 && !file->setLength(offset + 2)) return fail(kErrorWrite, name);
  uint32_t number = std::min<uint32_t>(indexToNumber(index), 0xFFFF);
  unsigned char entry[2];
  putWord(entry, 0, number);
  if (!file->seek(offset) || file->write(entry, 2) != 2 || !file->flush()) {
    return fail(kErrorWrite, name);
  }
  return true;
}

bool MsgBase::changeLocalBit(uint32_t number, bool setLocal, bool* wasLocal) {
  std::unique_ptr<File> file = openShared(messagePath(number), "r+b");
  if (!file) return fail(kErrorRead, messagePath(number));
  unsigned char raw[kMsgHeaderSize];
  if (!readStoredHeader(*file, raw)) return false;
  uint16_t word = getWord(raw, kAttributeOffset);
  if (wasLocal != nullptr) *wasLocal = (word & kStoredLocal) != 0;
  word = setLocal ? static_cast<uint16_t>(word | kStoredLocal)
                  : static_cast<uint16_t>(word & ~kStoredLocal);
  putWord(raw, kAttributeOffset, word);
  if (!file->seek(kAttributeOffset) || file->write(raw + kAttributeOffset, 2) != 2 ||
      !file->flush()) {
    return fail(kErrorWrite, file->path());
  }
  return true;
}

bool MsgBase::lockMessage() {
  if (current_ < 1 || current_ > messageCount()) return fail(kErrorRange);
  lockedMessage_ = current_;
  uint32_t number = indexToNumber(current_);
  std::string name = platform::resolvePathCase(messagePath(number));
  if (platform::isReadOnly(name)) return true;
  file_.reset();
  bool wasLocal = false;
  if (!changeLocalBit(number, false, &wasLocal)) {
    openMessageFile(current_);
    return false;
  }
  savedMarks_ = wasLocal ? 1 : 0;
  if (!platform::setReadOnly(name, true)) {
    changeLocalBit(number, wasLocal, nullptr);
    openMessageFile(current_);
    return fail(kErrorWrite, name);
  }
  if (!openMessageFile(current_)) return fail(kErrorRead, name);
  return true;
}

bool MsgBase::unlockMessage() {
  uint32_t index = lockedMessage_;
  uint32_t marks = savedMarks_;
  lockedMessage_ = 0;
  savedMarks_ = 0;
  if (index < 1 || index > messageCount()) return true;
  uint32_t number = indexToNumber(index);
  std::string name = platform::resolvePathCase(messagePath(number));
  if (!platform::isReadOnly(name)) return true;
  file_.reset();
  if (!platform::setReadOnly(name, false)) return fail(kErrorWrite, name);
  current_ = index;
  bool restored = changeLocalBit(number, (marks & 1) != 0, nullptr);
  if (!openMessageFile(index)) return fail(kErrorRead, name);
  return restored;
}

void MsgBase::translateLastRead(const std::vector<uint32_t>& oldNumbers,
                                const std::vector<uint32_t>& newNumbers) {
  std::unique_ptr<File> file = openShared(lastReadPath(), "r+b");
  if (!file) return;
  constexpr size_t kMaxBytes = 2 * (static_cast<size_t>(kMaxMsgLastReadUser) + 1);
  std::string bytes(kMaxBytes, '\0');
  size_t size = file->read(bytes.data(), bytes.size()) & ~static_cast<size_t>(1);
  bool changed = false;
  for (size_t offset = 0; offset < size; offset += 2) {
    auto* entry = reinterpret_cast<unsigned char*>(bytes.data() + offset);
    uint32_t stored = getWord(entry, 0);
    if (stored == 0) continue;
    auto above = std::upper_bound(oldNumbers.begin(), oldNumbers.end(), stored);
    uint32_t moved = above == oldNumbers.begin()
                         ? 0
                         : std::min<uint32_t>(newNumbers[(above - oldNumbers.begin()) - 1], 0xFFFF);
    // A pointer below every message keeps its value: nothing was read.
    if (above == oldNumbers.begin() || moved == stored) continue;
    putWord(entry, 0, moved);
    changed = true;
  }
  if (changed && file->seek(0)) {
    file->write(bytes.data(), size);
    file->flush();
  }
}

bool MsgBase::renumberArea() {
  file_.reset();
  std::vector<uint32_t> oldNumbers = numbers_;
  bool allRenamed = true;
  uint32_t next = 2;
  for (uint32_t& number : numbers_) {
    if (number == 1) continue;  // the high-water mark stays where it is
    uint32_t target = next;
    if (number != target) {
      std::string from = platform::resolvePathCase(messagePath(number));
      if (platform::renameFile(from, messagePath(target))) {
        number = target;
      } else {
        allRenamed = false;
      }
    }
    // After a failed rename the numbering goes on behind the kept number, so
    // the table stays in ascending order.
    next = number + 1;
  }
  translateLastRead(oldNumbers, numbers_);
  if (!allRenamed) return fail(kErrorWrite, path_);
  return true;
}

}  // namespace vt
