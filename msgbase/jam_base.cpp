#include "msgbase/jam_base.h"

#include <algorithm>
#include <cerrno>

#include "fido/address.h"
#include "msgbase/base_creation.h"
#include "msgbase/jam_subfields.h"
#include "msgbase/name_keys.h"
#include "msgbase/read_window.h"
#include "platform/clock.h"
#include "platform/directory.h"

namespace vt {

using jam::IndexRecord;
using jam::MessageHeaderRecord;

namespace {

constexpr int kReadAttempts = 3;          // a torn header is read up to three times
constexpr size_t kScanChunk = 64 * 1024;  // index records read at once by the scan
constexpr size_t kAddressFieldLength = 100;
// Reads that follow each other within this time (a list or a search going
// through the area) share what the streams read ahead; a read after a longer
// pause reads the files anew.
constexpr uint64_t kReadAheadLifeMs = 100;

// Opens an existing base file for update; a file that exists but may only be
// read (a base on read-only media) is opened for reading, and writes to it
// fail later with their own error.
std::unique_ptr<File> openExisting(const std::string& path) {
  std::unique_ptr<File> file = openShared(path, "r+b");
  if (file == nullptr && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    file = openShared(path, "rb");
  }
  return file;
}

uint32_t saturatedSum(uint64_t a, uint64_t b) {
  uint64_t sum = a + b;
  return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

}  // namespace

// Holds the base lock for the time of one write. When the caller already holds
// it (lockBase), the write runs under that lock and leaves it held.
class JamBase::WriteLock {
 public:
  explicit WriteLock(JamBase& base) : base_(base) {
    if (base_.baseLocked_) {
      held_ = true;
    } else {
      held_ = base_.lockBase(true);
      took_ = held_;
    }
  }
  ~WriteLock() {
    if (took_) {
      base_.flushAll();
      base_.lockBase(false);
    }
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  bool held() const { return held_; }

 private:
  JamBase& base_;
  bool held_ = false;
  bool took_ = false;
};

JamBase::JamBase(std::string path, uint32_t userCrc) : path_(std::move(path)) {
  userKey_ = userCrc;
}

JamBase::~JamBase() {
  close();
}

std::string JamBase::filePath(const char* extension) const {
  return path_ + extension;
}

ReadWindow* JamBase::windowOf(const File& file) {
  if (&file == jhr_.get()) return &jhrWindow_;
  if (&file == jdt_.get()) return &jdtWindow_;
  if (&file == jdx_.get()) return &jdxWindow_;
  return nullptr;  // .jlr is read through its stream
}

// Reads at a position through the file's read-ahead window, which another
// program may have changed since; `fresh` drops the window (so the reads
// after this one see the file as it is now too) and reads with one
// positioned read. Under the base lock the window is as fresh as the file:
// it was filled under the lock, and this object's own writes go into it.
bool JamBase::readAt(File& file, int64_t position, void* buffer, size_t size, bool fresh) {
  ReadWindow* window = windowOf(file);
  if (window != nullptr && (!fresh || baseLocked_)) {
    return window->read(file, position, buffer, size);
  }
  if (window != nullptr) window->drop();
  return file.flush() && file.readAt(position, buffer, size) == size;
}

// A positioned write: the bytes go to the file at once, and into what was
// read ahead of it so that later reads see them.
bool JamBase::writeAt(File& file, int64_t position, const void* buffer, size_t size) {
  ReadWindow* window = windowOf(file);
  const bool written = file.writeAt(position, buffer, size) == size;
  if (window != nullptr && written) window->patch(position, buffer, size);
  if (window != nullptr && !written) window->drop();
  return written;
}

bool JamBase::baseAbsent() const {
  return !path_.empty() && !fileExists(filePath(".jhr")) && !fileExists(filePath(".jdx")) &&
         !fileExists(filePath(".jdt")) && folderCanBeMade(baseFolder(path_));
}

bool JamBase::lockBase(bool lock) {
  if (lock == baseLocked_) return false;
  if (jhr_ == nullptr) return fail(kErrorRead);
  baseHeaderCurrent_ = false;
  if (lock) {
    if (!lockStreamRegion(*jhr_, 0, 1)) return fail(kErrorBaseLock);
    baseLocked_ = true;
    // What was read before the lock may be old; what is read under it stays
    // true until the lock goes, as every writer takes it.
    dropReadAhead();
    return true;
  }
  if (!unlockStreamRegion(*jhr_, 0, 1)) return fail(kErrorBaseLock);
  baseLocked_ = false;
  return true;
}

bool JamBase::open() {
  close();
  if (path_.empty()) return fail(kErrorMemory);
  // A base found incomplete is looked at once more after its creator, if any,
  // has let go of the lock on .jhr.
  bool incomplete = false;
  uint32_t code = openOnce(incomplete);
  if (code != kErrorNone && incomplete && waitForCreator(filePath(".jhr"))) {
    close();
    code = openOnce(incomplete);
  }
  if (code != kErrorNone) {
    close();
    return fail(code);
  }
  return true;
}

uint32_t JamBase::openOnce(bool& incomplete) {
  incomplete = false;
  jdx_ = openExisting(filePath(".jdx"));
  jhr_ = openExisting(filePath(".jhr"));
  jdt_ = openExisting(filePath(".jdt"));
  bool created = false;
  if (jdx_ == nullptr || jhr_ == nullptr || jdt_ == nullptr) {
    bool anyExisted = jdx_ != nullptr || jhr_ != nullptr || jdt_ != nullptr ||
                      fileExists(filePath(".jdx")) || fileExists(filePath(".jhr")) ||
                      fileExists(filePath(".jdt"));
    Creation creation = anyExisted ? Creation::LostRace : createBase();
    if (creation == Creation::Failed) return kErrorWrite;
    if (creation == Creation::LostRace) {
      incomplete = fileExists(filePath(".jhr"));
      return kErrorMissing;
    }
    created = true;
  }
  if (!created && !openLastReadFile()) return kErrorWrite;
  jhrLength_ = streamLength(*jhr_);
  jdtLength_ = streamLength(*jdt_);
  if (jhrLength_ < static_cast<int64_t>(jam::kBaseHeaderSize)) incomplete = true;
  uint32_t code = loadBaseHeader(true);
  if (code == kErrorNone) code = scanIndex();
  return code;
}

bool JamBase::openLastReadFile() {
  // Made when missing, never truncated: another process may have made it a
  // moment ago.
  std::string jlr = filePath(".jlr");
  jlr_ = openExisting(jlr);
  if (jlr_ == nullptr && !fileExists(jlr)) jlr_ = createEmptyFile(jlr);
  if (jlr_ == nullptr) jlr_ = openExisting(jlr);
  return jlr_ != nullptr;
}

JamBase::Creation JamBase::createBase() {
  jdx_.reset();
  jhr_.reset();
  jdt_.reset();
  // .jhr comes first and complete with its base header, locked until the
  // other files are made: another process that opens the base meanwhile
  // waits for the lock instead of finding half a base. No file is ever
  // truncated; what this creation made goes again when it fails, so that no
  // incomplete base is left behind.
  int64_t now = platform::secondsSince1970();
  jam::BaseHeader header = jam::BaseHeader::fresh(now < 0 ? 0 : static_cast<uint32_t>(now));
  switch (createLockedFile(filePath(".jhr"), header.raw.data(), header.raw.size(), jhr_)) {
    case CreateOutcome::Exists:
      return Creation::LostRace;
    case CreateOutcome::Failed:
      return Creation::Failed;
    case CreateOutcome::Created:
      break;
  }
  baseHeader_ = header;
  std::vector<std::string> made = {filePath(".jhr")};
  auto create = [&](const char* extension) {
    std::unique_ptr<File> file = createEmptyFile(filePath(extension));
    if (file != nullptr) made.push_back(filePath(extension));
    return file;
  };
  jdx_ = create(".jdx");
  jdt_ = jdx_ != nullptr ? create(".jdt") : nullptr;
  bool ok = jdt_ != nullptr;
  if (ok) {
    bool hadLastRead = fileExists(filePath(".jlr"));
    ok = openLastReadFile();
    if (ok && !hadLastRead) made.push_back(filePath(".jlr"));
  }
  unlockStreamRegion(*jhr_, 0, 1);
  if (!ok) {
    jdx_.reset();
    jhr_.reset();
    jdt_.reset();
    jlr_.reset();
    for (const std::string& path : made) platform::removeFile(path);
    return Creation::Failed;
  }
  return Creation::Created;
}

void JamBase::close() {
  if (baseLocked_ && jhr_ != nullptr) {
    flushAll();
    lockBase(false);
  }
  baseLocked_ = false;
  baseHeaderCurrent_ = false;
  jhr_.reset();
  jdt_.reset();
  jdx_.reset();
  jlr_.reset();
  deleted_.clear();
  deleted_.shrink_to_fit();
  count_ = 0;
  highest_ = 0;
  indexRecords_ = 0;
  current_ = 0;
  currentNumber_ = 0;
  lastReadPosition_ = -1;
  buffer_.clear();
  buffer_.shrink_to_fit();
  for (ReadWindow* window : {&jhrWindow_, &jdtWindow_, &jdxWindow_}) *window = ReadWindow();
}

uint32_t JamBase::loadBaseHeader(bool rereadOnMismatch) {
  // Under the base lock the header read once stays what this object keeps.
  if (baseLocked_ && baseHeaderCurrent_) return kErrorNone;
  for (int attempt = 1;; ++attempt) {
    jam::BaseHeader loaded;
    if (!readAt(*jhr_, 0, loaded.raw.data(), loaded.raw.size(), true)) return kErrorRead;
    if (loaded.valid()) {
      // Numbers start at the base number and 0 means "no message": a base
      // number of 0 would shift every number by one against its index
      // record, so such a base is damaged, not read.
      if (loaded.baseNumber() == 0) return kErrorRead;
      baseHeader_ = loaded;
      baseHeaderCurrent_ = baseLocked_;
      return kErrorNone;
    }
    if (!rereadOnMismatch || attempt >= kReadAttempts) return kErrorRead;
    pauseMs(rereadPauseMs_);
  }
}

uint32_t JamBase::scanIndex() {
  deleted_.clear();
  count_ = 0;
  highest_ = 0;
  lastHeaderOffset_ = 0;
  baseNumber_ = baseHeader_.baseNumber();
  int64_t length = streamLength(*jdx_);
  if (length < 0) return kErrorRead;
  // Numbers past 2^32 - 1 cannot be addressed; records beyond them are left out.
  uint64_t records = static_cast<uint64_t>(length) / jam::kIndexRecordSize;
  uint64_t addressable = uint64_t{UINT32_MAX} - baseNumber_ + 1;
  if (records > addressable) records = addressable;
  indexRecords_ = records;
  if (!jdx_->flush() || !seekTo(*jdx_, 0)) return kErrorRead;
  std::vector<unsigned char> chunk(kScanChunk);
  uint64_t k = 0;
  while (k < records) {
    uint64_t inChunk = std::min<uint64_t>(records - k, kScanChunk / jam::kIndexRecordSize);
    size_t bytes = static_cast<size_t>(inChunk) * jam::kIndexRecordSize;
    if (jdx_->read(chunk.data(), bytes) != bytes) return kErrorRead;
    for (uint64_t j = 0; j < inChunk; ++j) {
      uint32_t number = static_cast<uint32_t>(baseNumber_ + k + j);
      uint32_t headerOffset = jam::get32(&chunk[j * jam::kIndexRecordSize + 4]);
      if (headerOffset == jam::kNoOffset) {
        deleted_.push_back(number);
      } else {
        ++count_;
        highest_ = number;
        lastHeaderOffset_ = std::max(lastHeaderOffset_, headerOffset);
      }
    }
    k += inChunk;
  }
  return kErrorNone;
}

uint32_t JamBase::refreshIndexIfChanged() {
  int64_t length = streamLength(*jdx_);
  if (length < 0) return kErrorRead;
  if (baseHeader_.baseNumber() == baseNumber_ &&
      static_cast<uint64_t>(length) / jam::kIndexRecordSize == indexRecords_) {
    return kErrorNone;
  }
  uint32_t code = scanIndex();
  if (code != kErrorNone) return code;
  currentNumber_ = indexToNumber(current_);
  if (lockedNumber_ != 0) lockedMessage_ = numberToIndex(lockedNumber_);
  return kErrorNone;
}

uint32_t JamBase::numberToIndex(uint32_t number) {
  if (number == 0 || number < baseNumber_ || number > highest_) return 0;
  auto above = std::upper_bound(deleted_.begin(), deleted_.end(), number);
  if (above != deleted_.begin() && *(above - 1) == number) return 0;
  return number - baseNumber_ + 1 - static_cast<uint32_t>(above - deleted_.begin());
}

uint32_t JamBase::indexAtOrBelow(uint32_t number) const {
  if (number == 0 || number < baseNumber_) return 0;
  if (number >= highest_) return count_;
  auto above = std::upper_bound(deleted_.begin(), deleted_.end(), number);
  return number - baseNumber_ + 1 - static_cast<uint32_t>(above - deleted_.begin());
}

uint32_t JamBase::indexToNumber(uint32_t index) {
  if (index == 0 || index > count_) return 0;
  // The deleted numbers below the wanted one: the first k whose deleted
  // number has at least `index` active numbers below it.
  size_t low = 0;
  size_t high = deleted_.size();
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    uint64_t activeBelow = uint64_t{deleted_[middle]} - baseNumber_ - middle;
    if (activeBelow >= index) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return static_cast<uint32_t>(uint64_t{baseNumber_} + index - 1 + low);
}

bool JamBase::selectMessage(uint32_t index) {
  if (index < 1 || index > count_) return fail(kErrorRange);
  if (lockedMessage_ != 0 && index == lockedMessage_) unlockMessage();
  current_ = index;
  currentNumber_ = indexToNumber(index);
  return true;
}

bool JamBase::releaseMessage() {
  return true;
}

uint32_t JamBase::messageCount() {
  return count_;
}

uint32_t JamBase::readStoredOnce(uint32_t number, IndexRecord& record, MessageHeaderRecord& stored,
                                 bool fresh) {
  if (number == 0 || number < baseHeader_.baseNumber()) return kErrorMissing;
  unsigned char raw[jam::kHeaderSize];
  int64_t indexPosition =
      static_cast<int64_t>(number - baseHeader_.baseNumber()) * jam::kIndexRecordSize;
  if (!readAt(*jdx_, indexPosition, raw, jam::kIndexRecordSize, fresh)) return kErrorRead;
  record.decode(raw);
  if (record.deleted()) return kErrorMissing;
  if (record.headerOffset < jam::kBaseHeaderSize) return kErrorRead;
  if (!readAt(*jhr_, record.headerOffset, raw, jam::kHeaderSize, fresh)) return kErrorRead;
  stored.decode(raw);
  if (!stored.valid()) return kErrorRead;
  int64_t end =
      int64_t{record.headerOffset} + static_cast<int64_t>(jam::kHeaderSize) + stored.subfieldLength;
  if (end > jhrLength_) {
    jhrLength_ = streamLength(*jhr_);
    if (end > jhrLength_) return kErrorRead;
  }
  return kErrorNone;
}

uint32_t JamBase::readStored(uint32_t number, IndexRecord& record, MessageHeaderRecord& stored,
                             bool reread, bool fresh) {
  for (int attempt = 1;; ++attempt) {
    uint32_t code = readStoredOnce(number, record, stored, fresh || attempt > 1);
    if (code != kErrorRead || !reread || attempt >= kReadAttempts) return code;
    pauseMs(rereadPauseMs_);
  }
}

uint32_t JamBase::readStoredForUpdate(uint32_t number, IndexRecord& record,
                                      MessageHeaderRecord& stored) {
  uint32_t code = readStored(number, record, stored, true, true);
  if (code != kErrorNone) return code;
  // A header carrying another number means the files changed under us (the
  // base was packed): nothing may be written over it.
  if (stored.number != number) return kErrorMissing;
  return kErrorNone;
}

bool JamBase::readSubfieldBlock(uint32_t headerOffset, uint32_t length, std::string& block) {
  block.resize(length);
  if (length == 0) return true;
  // The header was read just before: the subfields follow it.
  int64_t start = int64_t{headerOffset} + static_cast<int64_t>(jam::kHeaderSize);
  return readAt(*jhr_, start, block.data(), length, false);
}

bool JamBase::readText(const MessageHeaderRecord& stored, TextLineList& lines, uint32_t& size) {
  TextAssembler assembler(lines);
  int64_t end = int64_t{stored.textOffset} + stored.textLength;
  if (end > jdtLength_) {
    jdtLength_ = streamLength(*jdt_);
    if (end > jdtLength_) return false;
  }
  if (stored.textLength > 0) {
    int64_t position = stored.textOffset;
    uint32_t left = stored.textLength;
    while (left > 0) {
      size_t piece = std::min<size_t>(left, jdtWindow_.capacity());
      std::string_view bytes = jdtWindow_.view(*jdt_, position, piece);
      if (bytes.size() != piece) return false;
      assembler.add(bytes.data(), piece);
      position += static_cast<int64_t>(piece);
      left -= static_cast<uint32_t>(piece);
    }
  }
  size = assembler.finish();
  return true;
}

void JamBase::collectLinks(const MessageHeaderRecord& stored, bool followChain) {
  MessageHeader& h = *header_;
  h.replyTo = stored.replyTo;
  size_t used = 0;
  if (stored.firstReply != 0) {
    h.replies[used++] = stored.firstReply;
    if (followChain) {
      uint32_t link = stored.firstReply;
      while (used < kReplySlots - 1) {
        IndexRecord record;
        MessageHeaderRecord answer;
        if (readStored(link, record, answer, false, false) != kErrorNone) break;
        link = answer.nextReply;
        if (link == 0) break;
        // A chain that comes back to an entry it already holds is a loop.
        if (std::find(h.replies.begin(), h.replies.begin() + used, link) !=
            h.replies.begin() + used) {
          break;
        }
        h.replies[used++] = link;
      }
    }
  }
  if (stored.nextReply != 0 && used < kReplySlots) {
    h.replies[used] = stored.nextReply;
    h.nextReplySlot = static_cast<uint32_t>(used + 1);
  }
  h.msgIdCrc = stored.msgIdCrc;
  h.replyIdCrc = stored.replyCrc;
}

bool JamBase::readMessage(uint32_t mode) {
  if (!isOpen()) return fail(kErrorRead);
  if (current_ == 0 || currentNumber_ == 0) return fail(kErrorRange);
  MessageHeader& h = *header_;
  uint64_t now = platform::coarseTickCountMs();
  if (now - lastReadTick_ > kReadAheadLifeMs || lastReadTick_ == 0) dropReadAhead();
  lastReadTick_ = now;

  if ((mode & kReadToKey) != 0) {
    if (currentNumber_ < baseHeader_.baseNumber()) return fail(kErrorMissing);
    unsigned char raw[jam::kIndexRecordSize];
    int64_t position =
        static_cast<int64_t>(currentNumber_ - baseHeader_.baseNumber()) * jam::kIndexRecordSize;
    if (!readAt(*jdx_, position, raw, sizeof raw, false)) return fail(kErrorRead);
    IndexRecord record;
    record.decode(raw);
    if (record.deleted()) return fail(kErrorMissing);
    h.toKey = record.toCrc;
    return true;
  }

  IndexRecord record;
  MessageHeaderRecord stored;
  uint32_t code = readStored(currentNumber_, record, stored, true, false);
  if (code != kErrorNone) return fail(code);
  h.clear();
  collectLinks(stored, (mode & kReadLinks) != 0);
  if (mode == kReadLinks) return true;

  if (!readSubfieldBlock(record.headerOffset, stored.subfieldLength, buffer_)) {
    return fail(kErrorRead);
  }
  bool withLines = (mode & kReadText) != 0;
  bool headerOnly = (mode & kReadHeader) != 0;
  std::vector<std::string> trailers;
  bool haveFrom = false;
  bool haveTo = false;
  bool haveSubject = false;
  bool haveOrig = false;
  bool haveDest = false;
  jam::SubfieldWalker walker(buffer_);
  uint16_t id = 0;
  std::string_view data;
  std::string line;
  for (;;) {
    if (headerOnly && haveFrom && haveTo && haveSubject) break;
    jam::SubfieldWalker::Step step = walker.next(id, data);
    if (step == jam::SubfieldWalker::Step::End) break;
    if (step == jam::SubfieldWalker::Step::Corrupt) {
      h.clear();
      return fail(kErrorRead);
    }
    switch (id) {
      case jam::field::kOrigAddress:
        if (!haveOrig) parseFullAddress(h.origAddress, jam::fieldText(data, kAddressFieldLength));
        haveOrig = true;
        break;
      case jam::field::kDestAddress:
        if (!haveDest) parseFullAddress(h.destAddress, jam::fieldText(data, kAddressFieldLength));
        haveDest = true;
        break;
      case jam::field::kSender:
        if (!haveFrom) h.fromName = jam::fieldText(data, kMaxNameLength);
        haveFrom = true;
        break;
      case jam::field::kReceiver:
        if (!haveTo) h.toName = jam::fieldText(data, kMaxNameLength);
        haveTo = true;
        break;
      case jam::field::kSubject:
        if (!haveSubject) h.subject = jam::fieldText(data, kMaxSubjectLength);
        haveSubject = true;
        break;
      default:
        if (!withLines) break;
        if (jam::lineFromSubfield(id, data, line) == jam::LinePlace::Trailer) {
          trailers.push_back(std::move(line));
        } else {
          h.bodyLines.append(std::move(line));
        }
        line = std::string();
        break;
    }
  }

  h.dateWritten = jam::brokenDownFromUnix(stored.dateWritten);
  if (stored.dateReceived != 0) {
    h.dateArrived = jam::brokenDownFromUnix(stored.dateReceived);
    h.hasArrivalDate = true;
  } else if (stored.dateProcessed != 0) {
    h.dateArrived = jam::brokenDownFromUnix(stored.dateProcessed);
    h.hasArrivalDate = true;
  }
  h.timesRead = static_cast<int16_t>(stored.timesRead);
  // The number is the one the index gives the message, as every lookup
  // uses it; a stored number that disagrees (damage, or a base packed by
  // another program meanwhile) never shifts what the reader calls it.
  h.number = currentNumber_;
  h.index = current_;
  h.attributes = jam::attributesFromJam(stored.attribute);
  if (headerOnly) return true;

  uint32_t textBytes = 0;
  if (!readText(stored, h.bodyLines, textBytes)) {
    h.clear();
    return fail(kErrorRead);
  }
  for (std::string& trailer : trailers) h.bodyLines.append(std::move(trailer));
  h.textSize = saturatedSum(stored.textLength, stored.subfieldLength);
  return true;
}

uint32_t JamBase::attributeWord(uint32_t storedWord, bool keepUnmapped) const {
  uint32_t word = jam::jamFromAttributes(header_->attributes);
  if (keepUnmapped) word |= storedWord & ~(jam::mappedJamBits() | jam::bit::kTypeMask);
  uint32_t type = jam::typeBitOfKind(areaKind_);
  word |= type != 0 ? type : (storedWord & jam::bit::kTypeMask);
  return word;
}

bool JamBase::writeStoredHeader(uint32_t offset, const MessageHeaderRecord& stored) {
  unsigned char raw[jam::kHeaderSize];
  stored.encode(raw);
  return writeAt(*jhr_, offset, raw, sizeof raw);
}

bool JamBase::writeBaseHeader() {
  return writeAt(*jhr_, 0, baseHeader_.raw.data(), baseHeader_.raw.size());
}

void JamBase::dropReadAhead() {
  for (ReadWindow* window : {&jhrWindow_, &jdtWindow_, &jdxWindow_}) window->drop();
  for (File* file : {jhr_.get(), jdt_.get(), jdx_.get()}) {
    if (file != nullptr) file->flush();
  }
}

bool JamBase::flushAll() {
  bool ok = true;
  for (File* file : {jhr_.get(), jdt_.get(), jdx_.get(), jlr_.get()}) {
    if (file != nullptr && !file->flush()) ok = false;
  }
  return ok;
}

bool JamBase::writeMessage(bool replace) {
  if (!isOpen()) return fail(kErrorRead);
  if (replace && (current_ == 0 || currentNumber_ == 0)) return fail(kErrorRange);
  WriteLock lock(*this);
  if (!lock.held()) return fail(kErrorBaseLock);
  // Another program may have written since the base header was read.
  uint32_t code = loadBaseHeader(true);
  if (code != kErrorNone) return fail(code);
  const MessageHeader& h = *header_;

  // Subfields: the header fields, then one per control line. Lines of the
  // control list that are no control lines go ahead of the text.
  std::string block;
  jam::appendSubfield(block, jam::field::kOrigAddress, formatAddress4D(h.origAddress));
  jam::appendSubfield(block, jam::field::kDestAddress, formatAddress4D(h.destAddress));
  jam::appendSubfield(block, jam::field::kSender, h.fromName);
  jam::appendSubfield(block, jam::field::kReceiver, h.toName);
  jam::appendSubfield(block, jam::field::kSubject, h.subject);
  MessageHeaderRecord stored;
  bool haveMsgId = false;
  bool haveReply = false;
  std::string text;
  for (const TextLine& line : h.controlLines) {
    uint16_t id = 0;
    std::string_view data;
    if (!jam::subfieldFromControlLine(line.text, id, data)) {
      if (line.text.empty() || line.text == "\n") continue;
      text += line.text;
      continue;
    }
    jam::appendSubfield(block, id, data);
    if (id == jam::field::kMsgId && !haveMsgId) {
      stored.msgIdCrc = jam::valueCrc(jam::trimmedValue(data));
      haveMsgId = true;
    } else if (id == jam::field::kReply && !haveReply) {
      stored.replyCrc = jam::valueCrc(jam::trimmedValue(data));
      haveReply = true;
    }
  }
  for (const TextLine& line : h.middleLines) text += line.text;
  for (const TextLine& line : h.bodyLines) text += line.text;
  std::replace(text.begin(), text.end(), '\n', '\r');
  if (block.size() > UINT32_MAX || text.size() > UINT32_MAX) return fail(kErrorWrite);

  // The number the message gets, and for a replacement the record it had.
  uint32_t number = 0;
  IndexRecord oldRecord;
  MessageHeaderRecord oldStored;
  if (replace) {
    number = currentNumber_;
    code = readStoredForUpdate(number, oldRecord, oldStored);
    if (code != kErrorNone) return fail(code);
  } else {
    code = refreshIndexIfChanged();
    if (code != kErrorNone) return fail(code);
    // The numbers and the 32-bit offsets are the base's limits: a base that
    // has used them up is full, and nothing is written.
    uint64_t next = uint64_t{baseHeader_.baseNumber()} + indexRecords_;
    if (next > UINT32_MAX) return fail(kErrorFull);
    number = static_cast<uint32_t>(next);
  }
  code = checkLastStored();
  if (code != kErrorNone) return fail(code);

  int64_t headerOffset = streamLength(*jhr_);
  int64_t textOffset = streamLength(*jdt_);
  if (headerOffset < 0 || textOffset < 0) return fail(kErrorRead);
  if (headerOffset < static_cast<int64_t>(jam::kBaseHeaderSize)) return fail(kErrorRead);
  if (headerOffset + static_cast<int64_t>(jam::kHeaderSize + block.size()) > int64_t{UINT32_MAX} ||
      textOffset + static_cast<int64_t>(text.size()) > int64_t{UINT32_MAX}) {
    return fail(kErrorFull);
  }

  stored.subfieldLength = static_cast<uint32_t>(block.size());
  stored.timesRead = static_cast<uint16_t>(h.timesRead);
  stored.replyTo = h.replyTo;
  uint32_t slot = h.nextReplySlot <= kReplySlots ? h.nextReplySlot : 0;
  stored.nextReply = slot != 0 ? h.replies[slot - 1] : 0;
  stored.firstReply = slot == 1 ? 0 : h.replies[0];
  stored.dateWritten = jam::unixFromBrokenDown(h.dateWritten);
  stored.dateReceived = jam::unixFromBrokenDown(h.dateArrived);
  stored.number = number;
  stored.attribute = attributeWord(replace ? oldStored.attribute : 0, false);
  stored.textOffset = static_cast<uint32_t>(textOffset);
  stored.textLength = static_cast<uint32_t>(text.size());

  // Text first, then header and subfields, the index record last: a reader
  // never meets an index record that points at something not yet written,
  // and a write that fails half-way leaves only unused space behind.
  if (!text.empty() && !writeAt(*jdt_, textOffset, text.data(), text.size())) {
    return fail(kErrorWrite);
  }
  std::string headerBytes(jam::kHeaderSize, '\0');
  stored.encode(reinterpret_cast<unsigned char*>(headerBytes.data()));
  headerBytes += block;
  if (!writeAt(*jhr_, headerOffset, headerBytes.data(), headerBytes.size())) {
    return fail(kErrorWrite);
  }
  if (!jdt_->flush() || !jhr_->flush()) return fail(kErrorWrite);
  jhrLength_ = headerOffset + static_cast<int64_t>(headerBytes.size());
  jdtLength_ = textOffset + static_cast<int64_t>(text.size());

  IndexRecord record;
  record.toCrc = jamNameCrc(h.toName);
  record.headerOffset = static_cast<uint32_t>(headerOffset);
  unsigned char raw[jam::kIndexRecordSize];
  record.encode(raw);
  int64_t indexPosition =
      static_cast<int64_t>(number - baseHeader_.baseNumber()) * jam::kIndexRecordSize;
  if (!writeAt(*jdx_, indexPosition, raw, sizeof raw) || !jdx_->flush()) {
    return fail(kErrorWrite);
  }

  lastHeaderOffset_ = static_cast<uint32_t>(headerOffset);
  if (!replace) {
    baseHeader_.setActiveMessages(baseHeader_.activeMessages() + 1);
    ++count_;
    ++indexRecords_;
    highest_ = number;
    currentNumber_ = number;
    current_ = count_;
  }
  baseHeader_.setModCounter(baseHeader_.modCounter() + 1);
  if (!writeBaseHeader() || !flushAll()) return fail(kErrorWrite);
  return true;
}

uint32_t JamBase::checkLastStored() {
  if (lastHeaderOffset_ < jam::kBaseHeaderSize) return kErrorNone;
  jhrLength_ = streamLength(*jhr_);
  jdtLength_ = streamLength(*jdt_);
  if (jhrLength_ < 0 || jdtLength_ < 0) return kErrorRead;
  unsigned char raw[jam::kHeaderSize];
  if (int64_t{lastHeaderOffset_} + static_cast<int64_t>(jam::kHeaderSize) > jhrLength_) {
    return kErrorRead;
  }
  if (!readAt(*jhr_, lastHeaderOffset_, raw, sizeof raw, true)) return kErrorRead;
  MessageHeaderRecord stored;
  stored.decode(raw);
  // A header without its signature says nothing about where its parts end.
  if (!stored.valid()) return kErrorNone;
  int64_t headerEnd =
      int64_t{lastHeaderOffset_} + static_cast<int64_t>(jam::kHeaderSize) + stored.subfieldLength;
  int64_t textEnd = int64_t{stored.textOffset} + stored.textLength;
  return headerEnd > jhrLength_ || textEnd > jdtLength_ ? kErrorRead : kErrorNone;
}

bool JamBase::rewriteHeader() {
  if (!isOpen()) return fail(kErrorRead);
  if (current_ == 0 || currentNumber_ == 0) return fail(kErrorRange);
  WriteLock lock(*this);
  if (!lock.held()) return fail(kErrorBaseLock);
  uint32_t code = loadBaseHeader(true);
  if (code != kErrorNone) return fail(code);
  IndexRecord record;
  MessageHeaderRecord stored;
  code = readStoredForUpdate(currentNumber_, record, stored);
  if (code != kErrorNone) return fail(code);

  const MessageHeader& h = *header_;
  std::memcpy(stored.signature, jam::kSignature, 4);
  stored.revision = jam::kRevision;
  stored.dateWritten = jam::unixFromBrokenDown(h.dateWritten);
  stored.dateReceived = jam::unixFromBrokenDown(h.dateArrived);
  stored.number = currentNumber_;
  stored.timesRead = static_cast<uint16_t>(h.timesRead);
  stored.replyTo = h.replyTo;
  uint32_t slot = h.nextReplySlot <= kReplySlots ? h.nextReplySlot : 0;
  if (slot != 0) stored.nextReply = h.replies[slot - 1];
  stored.firstReply = slot == 1 ? 0 : h.replies[0];
  stored.attribute = attributeWord(stored.attribute, true);
  if (!writeStoredHeader(record.headerOffset, stored)) return fail(kErrorWrite);
  baseHeader_.setModCounter(baseHeader_.modCounter() + 1);
  if (!writeBaseHeader() || !flushAll()) return fail(kErrorWrite);
  return true;
}

bool JamBase::deleteMessage() {
  if (!isOpen()) return fail(kErrorRead);
  if (current_ == 0 || currentNumber_ == 0) return fail(kErrorRange);
  WriteLock lock(*this);
  if (!lock.held()) return fail(kErrorBaseLock);
  uint32_t code = loadBaseHeader(true);
  if (code != kErrorNone) return fail(code);
  uint32_t number = currentNumber_;
  IndexRecord record;
  MessageHeaderRecord stored;
  code = readStoredForUpdate(number, record, stored);
  if (code != kErrorNone) return fail(code);

  stored.attribute |= jam::bit::kDeleted;
  if (!writeStoredHeader(record.headerOffset, stored)) return fail(kErrorWrite);
  IndexRecord gone{jam::kNoOffset, jam::kNoOffset};
  unsigned char raw[jam::kIndexRecordSize];
  gone.encode(raw);
  int64_t indexPosition =
      static_cast<int64_t>(number - baseHeader_.baseNumber()) * jam::kIndexRecordSize;
  if (!writeAt(*jdx_, indexPosition, raw, sizeof raw)) return fail(kErrorWrite);
  baseHeader_.setModCounter(baseHeader_.modCounter() + 1);
  if (baseHeader_.activeMessages() > 0) {
    baseHeader_.setActiveMessages(baseHeader_.activeMessages() - 1);
  }
  if (!writeBaseHeader()) return fail(kErrorWrite);

  auto place = std::lower_bound(deleted_.begin(), deleted_.end(), number);
  if (place == deleted_.end() || *place != number) deleted_.insert(place, number);
  if (count_ > 0) --count_;
  currentNumber_ = indexToNumber(current_);
  if (lockedNumber_ == number) {
    forgetLock();
  } else if (lockedNumber_ != 0) {
    lockedMessage_ = numberToIndex(lockedNumber_);
  }
  if (!flushAll()) return fail(kErrorWrite);
  return true;
}

bool JamBase::lockMessage() {
  if (!isOpen()) return fail(kErrorRead);
  if (current_ == 0 || currentNumber_ == 0) return fail(kErrorRange);
  // Only one message is marked at a time: a mark left on another one goes.
  if (lockedNumber_ != 0 && lockedNumber_ != currentNumber_) unlockMessage();
  WriteLock lock(*this);
  if (!lock.held()) return fail(kErrorBaseLock);
  IndexRecord record;
  MessageHeaderRecord stored;
  uint32_t code = readStoredForUpdate(currentNumber_, record, stored);
  if (code != kErrorNone) return fail(code);
  if (lockedNumber_ != currentNumber_) {
    savedMarks_ = ((stored.attribute & jam::bit::kLocal) != 0 ? 1u : 0u) |
                  ((stored.attribute & jam::bit::kLocked) != 0 ? 2u : 0u);
  }
  stored.attribute = (stored.attribute & ~jam::bit::kLocal) | jam::bit::kLocked;
  if (!writeStoredHeader(record.headerOffset, stored) || !jhr_->flush()) {
    return fail(kErrorWrite);
  }
  lockedMessage_ = current_;
  lockedNumber_ = currentNumber_;
  return true;
}

bool JamBase::unlockMessage() {
  if (lockedNumber_ == 0) return false;
  if (!isOpen()) {
    forgetLock();
    return fail(kErrorRead);
  }
  uint32_t number = lockedNumber_;
  // The mark is forgotten whatever happens: a message that cannot be
  // restored now (deleted meanwhile, base locked) is not retried.
  forgetLock();
  WriteLock lock(*this);
  if (!lock.held()) return fail(kErrorBaseLock);
  IndexRecord record;
  MessageHeaderRecord stored;
  uint32_t code = readStoredForUpdate(number, record, stored);
  if (code != kErrorNone) return fail(code);
  if ((savedMarks_ & 1) != 0) stored.attribute |= jam::bit::kLocal;
  if ((savedMarks_ & 2) != 0) {
    stored.attribute |= jam::bit::kLocked;
  } else {
    stored.attribute &= ~jam::bit::kLocked;
  }
  if (!writeStoredHeader(record.headerOffset, stored) || !jhr_->flush()) {
    return fail(kErrorWrite);
  }
  return true;
}

bool JamBase::findLastReadRecord(uint32_t& position, jam::LastReadRecord& record, bool& found) {
  found = false;
  position = 0;
  int64_t length = streamLength(*jlr_);
  if (length < 0 || !jlr_->flush() || !seekTo(*jlr_, 0)) return false;
  uint64_t records = static_cast<uint64_t>(length) / jam::kLastReadSize;
  if (records > UINT32_MAX) records = UINT32_MAX;
  std::vector<unsigned char> chunk(kScanChunk);
  uint64_t k = 0;
  while (k < records) {
    uint64_t inChunk = std::min<uint64_t>(records - k, kScanChunk / jam::kLastReadSize);
    size_t bytes = static_cast<size_t>(inChunk) * jam::kLastReadSize;
    if (jlr_->read(chunk.data(), bytes) != bytes) return false;
    for (uint64_t j = 0; j < inChunk; ++j) {
      const unsigned char* p = &chunk[j * jam::kLastReadSize];
      if (jam::get32(p) == userKey_) {
        record.decode(p);
        position = static_cast<uint32_t>(k + j);
        found = true;
        return true;
      }
    }
    k += inChunk;
  }
  position = static_cast<uint32_t>(records);
  return true;
}

uint32_t JamBase::lastRead() {
  if (!isOpen()) return 0;
  uint32_t position = 0;
  jam::LastReadRecord record;
  bool found = false;
  if (!findLastReadRecord(position, record, found)) {
    error_ = kErrorRead;
    lastReadPosition_ = -1;
    return 0;
  }
  lastReadPosition_ = position;
  // A user without a record has read everything.
  if (!found) return count_;
  return indexAtOrBelow(record.lastRead);
}

bool JamBase::setLastRead(uint32_t index) {
  if (!isOpen()) return fail(kErrorRead);
  WriteLock lock(*this);
  if (!lock.held()) return fail(kErrorBaseLock);
  // The record is looked up again under the lock: another program may have
  // added records since lastRead, and a new record must not land on one.
  uint32_t position = 0;
  jam::LastReadRecord record;
  bool found = false;
  if (!findLastReadRecord(position, record, found)) return fail(kErrorRead);
  lastReadPosition_ = position;
  record.userCrc = userKey_;
  record.userId = position;
  record.lastRead = indexToNumber(index);
  record.highestRead = highest_;
  unsigned char raw[jam::kLastReadSize];
  record.encode(raw);
  if (!writeAt(*jlr_, int64_t{position} * static_cast<int64_t>(jam::kLastReadSize), raw,
               sizeof raw) ||
      !jlr_->flush()) {
    return fail(kErrorWrite);
  }
  return true;
}

}  // namespace vt
