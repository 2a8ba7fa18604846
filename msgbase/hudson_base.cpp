#include "msgbase/hudson_base.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/text_helpers.h"
#include "msgbase/name_keys.h"
#include "platform/clock.h"

namespace vt {

namespace {

constexpr const char* kInfoName = "msginfo.bbs";
constexpr const char* kIndexName = "msgidx.bbs";
constexpr const char* kToIndexName = "msgtoidx.bbs";
constexpr const char* kHeaderName = "msghdr.bbs";
constexpr const char* kTextName = "msgtxt.bbs";
constexpr const char* kLastReadName = "lastread.bbs";

// Texts are read in runs of this many bytes (eight blocks).
// Full reads that follow each other within this time (a search going through
// the area) share what the read-ahead windows hold.
constexpr uint64_t kReadAheadLifeMs = 100;

// A reply link as the header stores it: numbers beyond the 16-bit range
// cannot be links of this base.
int16_t storedLink(uint32_t number) {
  return number <= static_cast<uint32_t>(kHudsonHighestNumber) ? static_cast<int16_t>(number) : 0;
}

uint32_t linkOf(int16_t stored) {
  return stored > 0 ? static_cast<uint32_t>(stored) : 0;
}

uint8_t storedZone(int16_t zone) {
  return static_cast<uint8_t>(std::clamp<int>(zone, 0, 255));
}

// Opens a base file for update, or read-only where it may not be written.
// Only a refusal to write leads to the read-only open: a file that did not
// exist a moment ago may have just been made by another program, and a
// read-only handle on it would make every later write fail.
std::unique_ptr<File> openBaseFile(const std::string& path) {
  std::unique_ptr<File> file = openShared(path, "r+b");
  if (!file && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    file = openShared(path, "rb");
  }
  return file;
}

// One positioned read: nothing a stream buffered is used.
bool readAt(File& file, int64_t position, void* buffer, size_t size) {
  return file.readAt(position, buffer, size) == size;
}

}  // namespace

HudsonBase::HudsonBase(int board, std::string path, std::string lastReadDirectory,
                       uint32_t userNumber)
    : board_(board),
      path_(std::move(path)),
      lastReadDirectory_(std::move(lastReadDirectory)),
      userNumber_(userNumber) {
  stripTrailingSeparator(path_);
  stripTrailingSeparator(lastReadDirectory_);
  if (lastReadDirectory_.empty()) lastReadDirectory_ = path_;
  userKey_ = userNumber;
}

HudsonBase::~HudsonBase() = default;

std::string HudsonBase::filePath(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::string HudsonBase::lastReadPath() const {
  return lastReadDirectory_ + "/" + kLastReadName;
}

int64_t HudsonBase::recordOf(uint32_t index) const {
  if (index < 1 || index > table_.size()) return -1;
  return table_[index - 1].record;
}

bool HudsonBase::lockBase(bool lock) {
  if (lock == baseLocked_) return false;
  if (!infoFile_) return fail(kErrorBaseLock, filePath(kInfoName));
  bool done = lock ? lockStreamRegion(*infoFile_, 0, kHudsonInfoSize)
                   : unlockStreamRegion(*infoFile_, 0, kHudsonInfoSize);
  if (!done) return fail(kErrorBaseLock, filePath(kInfoName));
  baseLocked_ = lock;
  // What was read ahead or buffered before the lock may be old; what is read
  // under it stays true while it is held (this object's writes go into the
  // windows).
  if (lock) {
    invalidateWindows();
    for (File* file : {infoFile_.get(), indexFile_.get(), toIndexFile_.get(), headerFile_.get(),
                       textFile_.get()}) {
      if (file != nullptr) file->flush();
    }
  }
  return true;
}

// One positioned write; the read-ahead windows over the file take the bytes
// too, so that what was read under the lock stays true.
bool HudsonBase::writeAt(File& file, int64_t position, const void* buffer, size_t size) {
  if (file.writeAt(position, buffer, size) != size) {
    invalidateWindows();
    return false;
  }
  if (&file == headerFile_.get()) headerWindow_.patch(position, buffer, size);
  if (&file == toIndexFile_.get()) toIndexWindow_.patch(position, buffer, size);
  if (&file == textFile_.get()) textWindow_.patch(position, buffer, size);
  return true;
}

bool HudsonBase::takeLock(bool& took) {
  took = false;
  if (baseLocked_) return true;
  if (!lockBase(true)) return fail(kErrorBaseLock, filePath(kInfoName));
  took = true;
  return true;
}

void HudsonBase::invalidateWindows() {
  headerWindow_.invalidate();
  toIndexWindow_.invalidate();
  textWindow_.drop();
}

uint32_t HudsonBase::readAheadSpan(const HudsonRecordWindow& window) const {
  if (current_ < 1 || current_ > table_.size()) return 1;
  uint32_t first = table_[current_ - 1].record;
  uint32_t span = 1;
  // Records ascend along the table (it is in msgidx.bbs order).
  for (size_t i = current_; i < table_.size(); ++i) {
    uint32_t distance = table_[i].record - first;
    if (distance >= window.capacity()) break;
    span = distance + 1;
  }
  return span;
}

void HudsonBase::releaseLock(bool took) {
  if (!took) return;
  // Other programs may write once the lock is gone.
  invalidateWindows();
  uint32_t saved = error_;
  std::string savedDetail = errorDetail_;
  lockBase(false);
  // The operation's own outcome is what the caller needs.
  error_ = saved;
  errorDetail_ = std::move(savedDetail);
}

bool HudsonBase::open() {
  close();
  if (path_.empty()) return fail(kErrorMemory);
  // A board outside 1..200 is nothing of this base; it is never an index.
  if (board_ < 1 || board_ > kHudsonBoards) return fail(kErrorMissing);
  infoFile_ = openBaseFile(filePath(kInfoName));
  indexFile_ = openBaseFile(filePath(kIndexName));
  toIndexFile_ = openBaseFile(filePath(kToIndexName));
  headerFile_ = openBaseFile(filePath(kHeaderName));
  textFile_ = openBaseFile(filePath(kTextName));
  for (auto [file, name] : {std::pair{infoFile_.get(), kInfoName},
                            {indexFile_.get(), kIndexName},
                            {headerFile_.get(), kHeaderName},
                            {textFile_.get(), kTextName}}) {
    if (file == nullptr) {
      close();
      return fail(kErrorMissing, filePath(name));
    }
  }
  if (!readInfo()) {
    close();
    return fail(kErrorRead, filePath(kInfoName));
  }
  table_.reserve(256);
  sorted_ = true;
  bool read = forEachIndexRecord(*indexFile_, [&](uint32_t record, int16_t number, uint8_t board) {
    if (number <= 0 || board != board_) return;
    uint32_t value = static_cast<uint32_t>(number);
    if (!table_.empty() && value <= table_.back().number) sorted_ = false;
    table_.push_back(Entry{value, record});
  });
  if (!read) {
    close();
    return fail(kErrorRead, filePath(kIndexName));
  }
  info_.active[static_cast<size_t>(board_ - 1)] =
      static_cast<uint16_t>(std::min<size_t>(table_.size(), UINT16_MAX));
  return true;
}

void HudsonBase::close() {
  infoFile_.reset();  // closing the file also drops the base lock
  indexFile_.reset();
  toIndexFile_.reset();
  headerFile_.reset();
  textFile_.reset();
  table_.clear();
  table_.shrink_to_fit();
  baseLocked_ = false;
  current_ = 0;
  lockedMessage_ = 0;
  lockedRecord_ = -1;
  invalidateWindows();
}

uint32_t HudsonBase::numberToIndex(uint32_t number) {
  if (number == 0) return 0;
  if (sorted_) {
    auto it = std::lower_bound(table_.begin(), table_.end(), number,
                               [](const Entry& e, uint32_t n) { return e.number < n; });
    if (it == table_.end() || it->number != number) return 0;
    return static_cast<uint32_t>(it - table_.begin()) + 1;
  }
  for (size_t i = 0; i < table_.size(); ++i) {
    if (table_[i].number == number) return static_cast<uint32_t>(i) + 1;
  }
  return 0;
}

uint32_t HudsonBase::indexToNumber(uint32_t index) {
  if (index < 1 || index > table_.size()) return 0;
  return table_[index - 1].number;
}

bool HudsonBase::selectMessage(uint32_t index) {
  if (index < 1 || index > table_.size()) return fail(kErrorRange);
  if (lockedMessage_ != 0 && index == lockedMessage_) unlockMessage();
  current_ = index;
  return true;
}

bool HudsonBase::releaseMessage() {
  return true;
}

uint32_t HudsonBase::messageCount() {
  return static_cast<uint32_t>(table_.size());
}

bool HudsonBase::readInfo() {
  unsigned char raw[kHudsonInfoSize];
  if (!infoFile_ || !readAt(*infoFile_, 0, raw, sizeof raw)) return false;
  info_ = decodeInfo(raw);
  return true;
}

bool HudsonBase::writeInfo() {
  unsigned char raw[kHudsonInfoSize];
  encodeInfo(info_, raw);
  return writeAt(*infoFile_, 0, raw, sizeof raw) && infoFile_->flush();
}

bool HudsonBase::readHeaderRecord(uint32_t record, HudsonHeaderRecord& out) {
  unsigned char raw[kHudsonHeaderSize];
  if (!headerWindow_.read(*headerFile_, record, raw, readAheadSpan(headerWindow_))) return false;
  out = decodeHeader(raw);
  return true;
}

bool HudsonBase::writeHeaderRecord(uint32_t record, const HudsonHeaderRecord& in) {
  unsigned char raw[kHudsonHeaderSize];
  encodeHeader(in, raw);
  return writeAt(*headerFile_, static_cast<int64_t>(record) * kHudsonHeaderSize, raw, sizeof raw);
}

bool HudsonBase::writeIndexRecord(uint32_t record, int32_t number) {
  unsigned char raw[kHudsonIndexSize];
  writeLe16(raw, static_cast<uint16_t>(static_cast<int16_t>(number)));
  raw[2] = static_cast<unsigned char>(board_);
  return writeAt(*indexFile_, static_cast<int64_t>(record) * kHudsonIndexSize, raw, sizeof raw);
}

bool HudsonBase::writeToIndexRecord(uint32_t record, std::string_view name) {
  unsigned char raw[kHudsonToIndexSize];
  writeCountedText(raw, sizeof raw, kHudsonNameLength, name);
  return writeAt(*toIndexFile_, static_cast<int64_t>(record) * kHudsonToIndexSize, raw, sizeof raw);
}

bool HudsonBase::ensureToIndex() {
  if (toIndexFile_) return true;
  std::string path = filePath(kToIndexName);
  toIndexFile_ = openShared(path, "r+b");
  // Created only when it does not exist, so that a file another program has
  // just made is never emptied.
  if (!toIndexFile_) toIndexFile_ = openShared(path, "w+bx");
  if (!toIndexFile_) toIndexFile_ = openShared(path, "r+b");
  return toIndexFile_ != nullptr;
}

bool HudsonBase::scanForWrite(WriteScan& scan) {
  scan = WriteScan();
  std::vector<bool> active;
  bool read = forEachIndexRecord(*indexFile_, [&](uint32_t, int16_t number, uint8_t board) {
    scan.highestNumber = std::max<int32_t>(scan.highestNumber, number);
    active.push_back(number > 0);
    if (number <= 0) return;
    ++scan.active;
    if (scan.lowestNumber == 0 || number < scan.lowestNumber) scan.lowestNumber = number;
    if (board >= 1 && board <= kHudsonBoards) {
      uint16_t& count = scan.boardActive[static_cast<size_t>(board - 1)];
      if (count < UINT16_MAX) ++count;
    }
  });
  if (!read) return fail(kErrorRead, filePath(kIndexName));
  // A new record goes behind the last whole record of every index file, so
  // that no complete record of another message is ever overwritten and
  // record k stays the same message in all three files.
  int64_t headerRecords = headerFile_->length() / static_cast<int64_t>(kHudsonHeaderSize);
  int64_t toIndexRecords = toIndexFile_->length() / static_cast<int64_t>(kHudsonToIndexSize);
  if (headerRecords < 0) return fail(kErrorRead, filePath(kHeaderName));
  if (toIndexRecords < 0) return fail(kErrorRead, filePath(kToIndexName));
  scan.recordCount = static_cast<uint32_t>(
      std::max<int64_t>({static_cast<int64_t>(active.size()), headerRecords, toIndexRecords}));

  // The text blocks every active message's header points at: new text must
  // go behind all of them.
  if (!headerFile_->seek(0)) return fail(kErrorRead, filePath(kHeaderName));
  std::vector<unsigned char> buffer(kHudsonHeaderSize * 256);
  size_t record = 0;
  while (record < active.size()) {
    size_t got = headerFile_->read(buffer.data(), buffer.size());
    for (size_t at = 0; at + kHudsonHeaderSize <= got && record < active.size();
         at += kHudsonHeaderSize, ++record) {
      if (!active[record]) continue;
      uint16_t count = readLe16(buffer.data() + at + 10);
      if (count == 0) continue;
      uint64_t end = static_cast<uint64_t>(readLe16(buffer.data() + at + 8)) + count;
      scan.claimedBlocks = std::max(scan.claimedBlocks, end);
    }
    if (got < buffer.size()) break;
  }
  if (headerFile_->hasError()) return fail(kErrorRead, filePath(kHeaderName));
  return true;
}

void HudsonBase::convertHeader(const HudsonHeaderRecord& r) {
  MessageHeader& h = *header_;
  h.number = indexToNumber(current_);
  h.index = current_;
  h.replyTo = linkOf(r.previousReply);
  h.replies[0] = linkOf(r.nextReply);
  h.timesRead = r.timesRead;
  h.cost = r.cost;
  h.destAddress.zone = r.destZone;
  h.destAddress.net = r.destNet;
  h.destAddress.node = r.destNode;
  h.origAddress.zone = r.origZone;
  h.origAddress.net = r.origNet;
  h.origAddress.node = r.origNode;
  h.attributes = attributesFromHudson(r.attributes, areaKind_);
  h.dateWritten = dateFromHudson(r);
  h.toName = r.toName;
  h.fromName = r.fromName;
  h.subject = r.subject;
}

HudsonHeaderRecord HudsonBase::buildHeader(int32_t number, uint16_t firstBlock,
                                           uint16_t blockCount) const {
  const MessageHeader& h = *header_;
  HudsonHeaderRecord r;
  r.number = static_cast<int16_t>(number);
  r.previousReply = storedLink(h.replyTo);
  r.nextReply = storedLink(h.replies[0]);
  r.timesRead = h.timesRead;
  r.firstBlock = firstBlock;
  r.blockCount = blockCount;
  r.destNet = h.destAddress.net;
  r.destNode = h.destAddress.node;
  r.origNet = h.origAddress.net;
  r.origNode = h.origAddress.node;
  r.destZone = storedZone(h.destAddress.zone);
  r.origZone = storedZone(h.origAddress.zone);
  r.cost = h.cost;
  r.attributes = static_cast<uint16_t>(attributesToHudson(h.attributes) |
                                       exportMarksFor(h.attributes, areaKind_));
  r.board = static_cast<uint8_t>(board_);
  r.time = hudsonTimeText(h.dateWritten);
  r.date = hudsonDateText(h.dateWritten);
  r.toName = h.toName;
  r.fromName = h.fromName;
  r.subject = h.subject;
  return r;
}

bool HudsonBase::readMessage(uint32_t mode) {
  if (!headerFile_) return fail(kErrorMissing);
  int64_t record = recordOf(current_);
  if (record < 0) return fail(kErrorRange);

  if ((mode & kReadToKey) != 0) {
    header_->clear();
    header_->number = indexToNumber(current_);
    header_->index = current_;
    unsigned char raw[kHudsonToIndexSize];
    if (!toIndexFile_) return fail(kErrorRead, filePath(kToIndexName));
    uint32_t at = static_cast<uint32_t>(record);
    if (!toIndexWindow_.read(*toIndexFile_, at, raw, readAheadSpan(toIndexWindow_))) {
      return fail(kErrorRead, filePath(kToIndexName));
    }
    header_->toKey = squishHash(readCountedText(raw, sizeof raw, kHudsonNameLength));
    return true;
  }

  // Reads go through the read-ahead windows. A read with the text that does
  // not go on with a walk through the area (the reader opening a message, a
  // message read again, a read after a pause) drops them first and so sees
  // the files as they are now.
  bool headerOnly = (mode & kReadHeader) != 0 || mode == kReadLinks;
  if (!continuesWalk(record, headerOnly)) {
    headerWindow_.invalidate();
    textWindow_.drop();
  }
  HudsonHeaderRecord stored;
  if (!readHeaderRecord(static_cast<uint32_t>(record), stored)) {
    return fail(kErrorRead, filePath(kHeaderName));
  }
  header_->clear();
  convertHeader(stored);
  if (headerOnly) return true;
  return readText(stored);
}

bool HudsonBase::continuesWalk(int64_t record, bool headerOnly) {
  const uint64_t now = platform::coarseTickCountMs();
  // Header lists keep the window as they always did; they end a walk of
  // full reads.
  if (headerOnly) {
    walkRecord_ = -1;
    walkTick_ = 0;
    return true;
  }
  const bool continues =
      walkRecord_ >= 0 && record > walkRecord_ && now - walkTick_ <= kReadAheadLifeMs;
  walkRecord_ = record;
  walkTick_ = now;
  return continues;
}

bool HudsonBase::readText(const HudsonHeaderRecord& r) {
  TextAssembler assembler(header_->bodyLines);
  bool complete = true;
  uint32_t remaining = r.blockCount;
  int64_t position = static_cast<int64_t>(r.firstBlock) * kHudsonBlockSize;
  const size_t most = textWindow_.capacity() / kHudsonBlockSize * kHudsonBlockSize;
  while (complete && remaining > 0) {
    size_t want = std::min<size_t>(static_cast<size_t>(remaining) * kHudsonBlockSize, most);
    // The last block of the file may be short: what the file holds is taken.
    std::string_view bytes = textWindow_.viewAvailable(*textFile_, position, want);
    const auto* buffer = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t got = bytes.size();
    position += static_cast<int64_t>(want);
    for (size_t at = 0; at < want; at += kHudsonBlockSize) {
      // The last block of the file may be short as long as its text is there.
      if (at >= got) {
        complete = false;
        break;
      }
      size_t length = std::min<size_t>(buffer[at], kHudsonBlockText);
      if (at + 1 + length > got) {
        complete = false;
        break;
      }
      assembler.add(reinterpret_cast<const char*>(buffer + at + 1), length);
      --remaining;
    }
  }
  header_->textSize = assembler.finish();
  if (!complete) return fail(kErrorRead, filePath(kTextName));
  return true;
}

std::string HudsonBase::buildTextBlocks(uint64_t& textLength) const {
  std::string text;
  for (const TextLineList* list :
       {&header_->controlLines, &header_->middleLines, &header_->bodyLines}) {
    for (const TextLine& line : *list) text += line.text;
  }
  std::replace(text.begin(), text.end(), '\n', '\r');
  textLength = text.size();
  size_t blocks = (text.size() + kHudsonBlockText - 1) / kHudsonBlockText;
  std::string stored(blocks * kHudsonBlockSize, '\0');
  for (size_t block = 0; block < blocks; ++block) {
    size_t from = block * kHudsonBlockText;
    size_t length = std::min(kHudsonBlockText, text.size() - from);
    stored[block * kHudsonBlockSize] = static_cast<char>(length);
    std::memcpy(stored.data() + block * kHudsonBlockSize + 1, text.data() + from, length);
  }
  return stored;
}

bool HudsonBase::flushAll() {
  bool ok = textFile_->flush();
  ok = headerFile_->flush() && ok;
  ok = indexFile_->flush() && ok;
  if (toIndexFile_) ok = toIndexFile_->flush() && ok;
  return ok;
}

bool HudsonBase::writeMessage(bool replace) {
  if (!headerFile_) return fail(kErrorMissing);
  if (replace && recordOf(current_) < 0) return fail(kErrorRange);
  bool took = false;
  if (!takeLock(took)) return false;
  bool ok = storeMessage(replace);
  releaseLock(took);
  return ok;
}

bool HudsonBase::storeMessage(bool replace) {
  // Other programs may have written since open: numbers and counts are taken
  // from the files as they are now, under the lock.
  if (!readInfo()) return fail(kErrorRead, filePath(kInfoName));
  if (!ensureToIndex()) return fail(kErrorWrite, filePath(kToIndexName));
  WriteScan scan;
  if (!scanForWrite(scan)) return false;

  int32_t number = 0;
  uint32_t record = 0;
  if (replace) {
    number = static_cast<int32_t>(table_[current_ - 1].number);
    record = table_[current_ - 1].record;
  } else {
    // A number beyond the 16-bit range would read back as a deleted or
    // negative one: the base has to be renumbered by its tosser first.
    if (info_.highest < 0) {
      return fail(kErrorFull, filePath(kInfoName) + ": message numbers have gone past " +
                                  std::to_string(kHudsonHighestNumber));
    }
    int32_t highest = std::max<int32_t>(info_.highest, scan.highestNumber);
    if (highest >= kHudsonHighestNumber) {
      return fail(kErrorFull, filePath(kInfoName) + ": message numbers have reached " +
                                  std::to_string(kHudsonHighestNumber));
    }
    number = highest + 1;
    record = scan.recordCount;
  }

  int64_t textEnd = textFile_->length();
  if (textEnd < 0) return fail(kErrorRead, filePath(kTextName));
  // New text starts at the first whole block behind the end of the file: a
  // short last block (a tosser that does not pad, a cut copy) still holds
  // the end of a message's text.
  uint64_t firstBlock = (static_cast<uint64_t>(textEnd) + kHudsonBlockSize - 1) / kHudsonBlockSize;
  // A header pointing behind the end of the file means the file lost blocks:
  // writing there would give that message's place to the new text.
  if (scan.claimedBlocks > firstBlock) {
    return fail(kErrorRead, filePath(kTextName) + ": shorter than the message headers say (" +
                                std::to_string(firstBlock) + " of " +
                                std::to_string(scan.claimedBlocks) + " blocks)");
  }
  uint64_t textLength = 0;
  std::string blocks = buildTextBlocks(textLength);
  uint64_t blockCount = blocks.size() / kHudsonBlockSize;
  // Block numbers are 16-bit: a text that would end beyond the last block
  // number the header can hold is refused before anything is written.
  if (firstBlock > kHudsonLastBlock || firstBlock + blockCount > kHudsonLastBlock + 1) {
    std::string blocksLeft = firstBlock > kHudsonLastBlock
                                 ? "all 65536 text blocks are used"
                                 : std::to_string(firstBlock) + " of 65536 text blocks are used, " +
                                       "the text needs " + std::to_string(blockCount);
    return fail(kErrorFull, filePath(kTextName) + ": " + blocksLeft);
  }

  int64_t oldText = textEnd;
  int64_t oldHeader = headerFile_->length();
  int64_t oldIndex = indexFile_->length();
  int64_t oldToIndex = toIndexFile_->length();
  // Puts back the lengths the files had; what a failed write appended is
  // then gone again.
  auto undoAppends = [&](bool withRecords) {
    textFile_->setLength(oldText);
    if (withRecords) {
      headerFile_->setLength(oldHeader);
      indexFile_->setLength(oldIndex);
      toIndexFile_->setLength(oldToIndex);
    }
    flushAll();
  };

  // The text goes first, so that no header ever points at blocks not yet
  // written.
  if (blockCount > 0 && (!writeAt(*textFile_, static_cast<int64_t>(firstBlock * kHudsonBlockSize),
                                  blocks.data(), blocks.size()) ||
                         !textFile_->flush())) {
    undoAppends(false);
    return fail(kErrorWrite, filePath(kTextName));
  }

  HudsonHeaderRecord stored =
      buildHeader(number, static_cast<uint16_t>(firstBlock), static_cast<uint16_t>(blockCount));
  if (!writeHeaderRecord(record, stored) || !headerFile_->flush()) {
    undoAppends(!replace);
    return fail(kErrorWrite, filePath(kHeaderName));
  }
  bool received = (header_->attributes & attr::kReceived) != 0;
  bool namesWritten = writeToIndexRecord(record, received ? kHudsonReceivedName : header_->toName);
  if (!namesWritten || !writeIndexRecord(record, number)) {
    // A replaced header already points at the new text: only a new message
    // can be taken back whole.
    if (!replace) undoAppends(true);
    return fail(kErrorWrite, filePath(namesWritten ? kIndexName : kToIndexName));
  }

  if (!replace) {
    // The counts come from the index as it is, so counts that disagree with
    // it are put right with this write.
    size_t slot = static_cast<size_t>(board_ - 1);
    info_.lowest =
        static_cast<int16_t>(scan.lowestNumber == 0 ? number : std::min(scan.lowestNumber, number));
    info_.highest = static_cast<int16_t>(number);
    info_.total = static_cast<uint16_t>(std::min<uint32_t>(scan.active + 1, UINT16_MAX));
    info_.active = scan.boardActive;
    if (info_.active[slot] < UINT16_MAX) ++info_.active[slot];
    if (!flushAll() || !writeInfo()) {
      undoAppends(true);
      readInfo();
      return fail(kErrorWrite, filePath(kInfoName));
    }
    if (!table_.empty() && static_cast<uint32_t>(number) <= table_.back().number) sorted_ = false;
    table_.push_back(Entry{static_cast<uint32_t>(number), record});
    current_ = messageCount();
    header_->index = current_;
  }
  if (!flushAll()) return fail(kErrorWrite, path_);
  header_->number = static_cast<uint32_t>(number);
  header_->toKey = record;
  return true;
}

bool HudsonBase::rewriteHeader() {
  if (!headerFile_) return fail(kErrorMissing);
  int64_t record = recordOf(current_);
  if (record < 0) return fail(kErrorRange);
  bool took = false;
  if (!takeLock(took)) return false;
  bool ok = [&] {
    if (!ensureToIndex()) return fail(kErrorWrite, filePath(kToIndexName));
    uint32_t at = static_cast<uint32_t>(record);
    HudsonHeaderRecord old;
    if (!readHeaderRecord(at, old)) return fail(kErrorWrite, filePath(kHeaderName));
    int32_t number = static_cast<int32_t>(table_[current_ - 1].number);
    HudsonHeaderRecord stored = buildHeader(number, old.firstBlock, old.blockCount);
    stored.attributes = static_cast<uint16_t>((stored.attributes & ~hudson::kExportMarks) |
                                              (old.attributes & hudson::kExportMarks));
    bool received = (header_->attributes & attr::kReceived) != 0;
    if (!writeHeaderRecord(at, stored) ||
        !writeToIndexRecord(at, received ? kHudsonReceivedName : header_->toName) ||
        !writeIndexRecord(at, number) || !flushAll()) {
      return fail(kErrorWrite, filePath(kHeaderName));
    }
    return true;
  }();
  releaseLock(took);
  return ok;
}

bool HudsonBase::deleteMessage() {
  if (!headerFile_) return fail(kErrorMissing);
  int64_t record = recordOf(current_);
  if (record < 0) return fail(kErrorRange);
  bool took = false;
  if (!takeLock(took)) return false;
  bool ok = [&] {
    if (!readInfo()) return fail(kErrorRead, filePath(kInfoName));
    if (!ensureToIndex()) return fail(kErrorWrite, filePath(kToIndexName));
    uint32_t at = static_cast<uint32_t>(record);
    // Only the deleted bit changes; the rest of the record stays as stored.
    unsigned char raw[kHudsonHeaderSize];
    int64_t position = record * static_cast<int64_t>(kHudsonHeaderSize);
    if (!readAt(*headerFile_, position, raw, sizeof raw)) {
      return fail(kErrorRead, filePath(kHeaderName));
    }
    raw[24] = static_cast<unsigned char>(raw[24] | hudson::kDeleted);
    if (!writeAt(*headerFile_, position, raw, sizeof raw) ||
        !writeToIndexRecord(at, kHudsonDeletedName) ||
        !writeIndexRecord(at, kHudsonDeletedNumber) || !flushAll()) {
      return fail(kErrorWrite, filePath(kHeaderName));
    }
    table_.erase(table_.begin() + (current_ - 1));
    size_t slot = static_cast<size_t>(board_ - 1);
    if (info_.total > 0) --info_.total;
    if (info_.active[slot] > 0) --info_.active[slot];
    if (!writeInfo()) return fail(kErrorWrite, filePath(kInfoName));
    return true;
  }();
  if (ok) {
    if (lockedRecord_ == record) {
      lockedMessage_ = 0;
      lockedRecord_ = -1;
    } else if (lockedMessage_ > current_) {
      --lockedMessage_;
    }
    if (current_ > table_.size()) current_ = static_cast<uint32_t>(table_.size());
  }
  releaseLock(took);
  return ok;
}

bool HudsonBase::changeEditMarks(uint32_t record, bool lock) {
  bool took = false;
  if (!takeLock(took)) return false;
  bool ok = [&] {
    unsigned char raw[kHudsonHeaderSize];
    int64_t position = static_cast<int64_t>(record) * kHudsonHeaderSize;
    if (!readAt(*headerFile_, position, raw, sizeof raw)) {
      return fail(kErrorRead, filePath(kHeaderName));
    }
    // Only the attribute word changes; the rest of the record stays as read.
    uint16_t word = static_cast<uint16_t>(raw[24] | (raw[25] << 8));
    if (lock) {
      savedMarks_ =
          ((word & hudson::kSent) != 0 ? 1u : 0u) | ((word & hudson::kReceived) != 0 ? 2u : 0u);
      word |= hudson::kSent | hudson::kReceived;
    } else {
      word &= static_cast<uint16_t>(~(hudson::kSent | hudson::kReceived));
      if ((savedMarks_ & 1u) != 0) word |= hudson::kSent;
      if ((savedMarks_ & 2u) != 0) word |= hudson::kReceived;
    }
    raw[24] = static_cast<unsigned char>(word & 0xFF);
    raw[25] = static_cast<unsigned char>(word >> 8);
    if (!writeAt(*headerFile_, position, raw, sizeof raw) || !headerFile_->flush()) {
      return fail(kErrorWrite, filePath(kHeaderName));
    }
    return true;
  }();
  releaseLock(took);
  return ok;
}

bool HudsonBase::lockMessage() {
  if (!headerFile_) return fail(kErrorMissing);
  int64_t record = recordOf(current_);
  if (record < 0) return fail(kErrorRange);
  if (lockedRecord_ == record) return true;
  // One message is edited at a time; a message still marked gets its own
  // marks back first.
  if (lockedRecord_ >= 0 && !unlockMessage()) return false;
  if (!changeEditMarks(static_cast<uint32_t>(record), true)) return false;
  lockedMessage_ = current_;
  lockedRecord_ = record;
  return true;
}

bool HudsonBase::unlockMessage() {
  if (lockedRecord_ < 0) return true;
  if (!headerFile_) return fail(kErrorMissing);
  if (!changeEditMarks(static_cast<uint32_t>(lockedRecord_), false)) return false;
  lockedMessage_ = 0;
  lockedRecord_ = -1;
  return true;
}

uint32_t HudsonBase::lastRead() {
  if (userNumber_ > kMaxHudsonLastReadUser || board_ < 1 || board_ > kHudsonBoards) {
    error_ = kErrorRead;
    return 0;
  }
  std::unique_ptr<File> file = openShared(lastReadPath(), "rb");
  if (!file) {
    fail(kErrorRead, lastReadPath());
    return 0;
  }
  unsigned char raw[kHudsonLastReadSize];
  int32_t stored = 0;
  if (readAt(*file, static_cast<int64_t>(userNumber_) * kHudsonLastReadSize, raw, sizeof raw)) {
    stored = static_cast<int16_t>(readLe16(raw + 2 * (board_ - 1)));
  }
  if (stored <= 0) return 0;
  // The last message read, or when it is gone the last one before it.
  uint32_t index = 0;
  for (size_t i = 0; i < table_.size(); ++i) {
    if (table_[i].number <= static_cast<uint32_t>(stored)) index = static_cast<uint32_t>(i) + 1;
  }
  return index;
}

bool HudsonBase::setLastRead(uint32_t index) {
  if (board_ < 1 || board_ > kHudsonBoards) return fail(kErrorMissing);
  if (userNumber_ > kMaxHudsonLastReadUser) return fail(kErrorWrite);
  std::string path = lastReadPath();
  std::unique_ptr<File> file = openShared(path, "r+b");
  if (!file) file = openShared(path, "w+bx");
  if (!file) file = openShared(path, "r+b");
  if (!file) return fail(kErrorRead, path);
  int64_t position = static_cast<int64_t>(userNumber_) * kHudsonLastReadSize;
  unsigned char raw[kHudsonLastReadSize] = {};
  if (seekTo(*file, position)) file->read(raw, sizeof raw);  // what is missing stays zero
  uint32_t number = indexToNumber(index);
  if (number == 0) number = 1;
  writeLe16(raw + 2 * (board_ - 1), static_cast<uint16_t>(number));
  if (!writeAt(*file, position, raw, sizeof raw) || !file->flush()) return fail(kErrorWrite, path);
  return true;
}

}  // namespace vt
