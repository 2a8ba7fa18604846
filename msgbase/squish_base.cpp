#include "msgbase/squish_base.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "base/text_helpers.h"
#include "msgbase/base_creation.h"
#include "platform/clock.h"
#include "platform/directory.h"

namespace vt {

namespace {

// Reads that follow each other within this time (a list or a search going
// through the area) share what the read window holds; a read after a longer
// pause reads the file anew.
constexpr uint64_t kReadAheadLifeMs = 100;

// Opens a base file for update, or for reading when the file or its medium is
// read-only. Answers null when neither works.
std::unique_ptr<File> openForUpdate(const std::string& path, bool& readOnly) {
  std::unique_ptr<File> file = openShared(path, "r+b");
  if (file) return file;
  if (errno != EACCES && errno != EROFS && errno != EPERM) return nullptr;
  file = openShared(path, "rb");
  if (file) readOnly = true;
  return file;
}

// Control information: each control line up to its first line feed, each
// starting with 0x01 (added where a line lacks it), then one NUL.
std::string buildControlInformation(const TextLineList& lines) {
  std::string out;
  for (const TextLine& line : lines) {
    std::string_view text(line.text);
    text = text.substr(0, text.find('\n'));
    if (text.empty()) continue;
    if (text.front() != '\x01') out += '\x01';
    for (char c : text) {
      if (c != '\0') out += c;
    }
  }
  out += '\0';
  return out;
}

// The lines with their line feeds turned into carriage returns.
void appendStoredText(std::string& out, const TextLineList& lines) {
  for (const TextLine& line : lines) {
    size_t start = out.size();
    out += line.text;
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\n', '\r');
  }
}

// Cuts control information into lines at each 0x01: every piece from one 0x01
// up to the next, followed by a line feed. The information ends at its first
// NUL; bytes in front of the first 0x01 belong to no line.
void splitControlInformation(std::string_view info, TextLineList& lines) {
  info = info.substr(0, info.find('\0'));
  size_t start = info.find('\x01');
  while (start != std::string_view::npos) {
    size_t next = info.find('\x01', start + 1);
    std::string_view piece =
        info.substr(start, next == std::string_view::npos ? next : next - start);
    std::string line(piece);
    line += '\n';
    lines.append(std::move(line));
    start = next;
  }
}

// Text lines: a carriage return ends a line, line feeds are dropped, and the
// text ends at its first NUL (real bases store it by length alone, without
// one). Every other byte belongs to its line; 0x8D is kept, since the
// Cyrillic code pages that Squish areas carry use it as a letter.
void appendTextLines(std::string_view text, TextLineList& lines) {
  text = text.substr(0, text.find('\0'));
  if (text.find('\n') == std::string_view::npos) {
    // No line feeds (the usual case): each line is the run up to its
    // carriage return.
    while (!text.empty()) {
      const size_t end = text.find('\r');
      lines.appendLine(text.substr(0, end));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
    return;
  }
  std::string line;
  for (char c : text) {
    if (c == '\n') continue;
    if (c == '\r') {
      line += '\n';
      lines.append(std::move(line));
      line.clear();
      continue;
    }
    line += c;
  }
  if (!line.empty()) lines.append(line + '\n');
}

}  // namespace

SquishBase::SquishBase(std::string path, uint32_t userNumber)
    : path_(std::move(path)), userNumber_(userNumber) {
  stripTrailingSeparator(path_);
}

SquishBase::~SquishBase() {
  close();
}

std::string SquishBase::filePath(const char* extension) const {
  return path_ + extension;
}

bool SquishBase::baseAbsent() const {
  return !path_.empty() && !fileExists(filePath(".sqd")) && !fileExists(filePath(".sqi")) &&
         folderCanBeMade(baseFolder(path_));
}

bool SquishBase::lockBase(bool) {
  return false;
}

// A batch of changes (the link rebuild) holds the base lock from the first
// to the last: each change is written at once, as always, but the lock, the
// base header and the index are taken once for all of them.
bool SquishBase::holdForBatch(bool hold) {
  if (!hold) {
    if (!batch_) return false;
    batch_ = false;
    return endUpdate();
  }
  if (batch_ || !open_ || readOnly_ || updating_) return false;
  if (!beginUpdate()) return false;
  if (!freshIndex()) {
    endUpdate();
    return false;
  }
  batch_ = true;
  return true;
}

bool SquishBase::readAt(File& file, uint64_t offset, void* buffer, size_t size) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  // Other programs write the same files: what the stream read ahead earlier
  // is dropped (flushing a stream that was read from discards it), and one
  // positioned read takes the bytes from the file as it is now.
  return file.flush() && file.readAt(static_cast<int64_t>(offset), buffer, size) == size;
}

// One positioned write; the read window takes the bytes too.
bool SquishBase::writeAt(File& file, uint64_t offset, const void* buffer, size_t size) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  const bool written = file.writeAt(static_cast<int64_t>(offset), buffer, size) == size;
  if (&file == sqd_.get()) {
    if (written) {
      window_.patch(static_cast<int64_t>(offset), buffer, size);
    } else {
      window_.drop();
    }
  }
  return written;
}

void SquishBase::prepareWindow(uint64_t offset, size_t size) {
  const uint64_t now = platform::coarseTickCountMs();
  if (!updating_ && (offset < windowServed_ || now - windowTick_ > kReadAheadLifeMs)) {
    window_.drop();
  }
  windowTick_ = now;
  windowServed_ = offset + size;
}

bool SquishBase::readThroughWindow(uint64_t offset, void* buffer, size_t size) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  prepareWindow(offset, size);
  return window_.read(*sqd_, static_cast<int64_t>(offset), buffer, size);
}

std::string_view SquishBase::viewThroughWindow(uint64_t offset, size_t size) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return {};
  prepareWindow(offset, size);
  return window_.view(*sqd_, static_cast<int64_t>(offset), size);
}

int64_t SquishBase::sqdLength() {
  return sqd_ ? streamLength(*sqd_) : 0;
}

SquishBase::Creation SquishBase::createBase() {
  // The data file comes first and complete with its header, locked until the
  // index and the last-read file are made: another process that opens the
  // area meanwhile waits for the lock instead of finding half a base.
  if (!makeBaseFolder(path_)) {
    fail(kErrorMissing, path_);
    return Creation::Failed;
  }
  SquishBaseHeader header = newBaseHeader(path_);
  switch (createLockedFile(filePath(".sqd"), header.raw.data(), header.raw.size(), sqd_)) {
    case CreateOutcome::Exists:
      return Creation::LostRace;
    case CreateOutcome::Failed:
      fail(kErrorWrite);
      return Creation::Failed;
    case CreateOutcome::Created:
      break;
  }
  base_ = header;
  // An index without a data file was made by something else than a Squish
  // writer; it is neither used nor truncated.
  sqi_ = createEmptyFile(filePath(".sqi"));
  bool madeLastRead = false;
  if (sqi_ != nullptr) {
    madeLastRead = !fileExists(filePath(".sql"));
    madeLastRead = openLastReadFile() && madeLastRead;
  }
  const bool indexTaken = sqi_ == nullptr && fileExists(filePath(".sqi"));
  const bool ok = sqi_ != nullptr && sql_ != nullptr;
  unlockStreamRegion(*sqd_, 0, 1);
  if (ok) return Creation::Created;
  // What this creation made goes again, so no incomplete base is left.
  platform::removeFile(filePath(".sqd"));
  if (sqi_ != nullptr) platform::removeFile(filePath(".sqi"));
  if (madeLastRead) platform::removeFile(filePath(".sql"));
  sqd_.reset();
  sqi_.reset();
  sql_.reset();
  fail(indexTaken ? kErrorMissing : kErrorWrite);
  return Creation::Failed;
}

bool SquishBase::openLastReadFile() {
  // Made when missing, never truncated: another process may have made it a
  // moment ago. A base on read-only media opens without it.
  std::string sql = filePath(".sql");
  // Read-only only where writing is refused: a file that another process
  // has made between the two opens must still be written.
  bool readOnly = false;
  sql_ = openForUpdate(sql, readOnly);
  if (sql_ == nullptr) sql_ = createEmptyFile(sql);
  if (sql_ == nullptr) sql_ = openShared(sql, "r+b");
  return sql_ != nullptr;
}

bool SquishBase::openFiles() {
  sqd_ = openForUpdate(filePath(".sqd"), readOnly_);
  sqi_ = openForUpdate(filePath(".sqi"), readOnly_);
  if (!sqd_ || !sqi_) {
    sqd_.reset();
    sqi_.reset();
    return fail(kErrorMissing);
  }
  openLastReadFile();
  return true;
}

bool SquishBase::openOnce(bool& incomplete) {
  incomplete = false;
  readOnly_ = false;
  bool haveData = fileExists(filePath(".sqd"));
  bool haveIndex = fileExists(filePath(".sqi"));
  bool created = false;
  if (!haveData && !haveIndex) {
    Creation creation = createBase();
    if (creation == Creation::Failed) return false;
    created = creation == Creation::Created;
  }
  if (!created) {
    // The data file without its index, or too short for its header, is what
    // another process's creation looks like until it is done.
    if (!openFiles()) {
      incomplete = fileExists(filePath(".sqd"));
      return false;
    }
    if (sqdLength() < static_cast<int64_t>(kSquishBaseHeaderSize)) incomplete = true;
  }
  if (!readBaseHeader(base_) || !loadIndex()) {
    sqd_.reset();
    sqi_.reset();
    sql_.reset();
    index_.clear();
    return false;
  }
  return true;
}

bool SquishBase::open() {
  close();
  clearError();
  if (path_.empty()) return fail(kErrorMemory);
  // A base found incomplete is looked at once more after its creator, if any,
  // has let go of the data file's lock.
  bool incomplete = false;
  if (!openOnce(incomplete)) {
    if (!incomplete || !waitForCreator(filePath(".sqd"))) return false;
    clearError();
    if (!openOnce(incomplete)) return false;
  }
  sqdSize_ = static_cast<uint64_t>(std::max<int64_t>(sqdLength(), 0));
  open_ = true;
  current_ = 0;
  return true;
}

void SquishBase::close() {
  batch_ = false;
  if (updating_) endUpdate();
  sqd_.reset();
  sqi_.reset();
  sql_.reset();
  index_.clear();
  index_.shrink_to_fit();
  window_ = ReadWindow();
  windowServed_ = 0;
  open_ = false;
  handleOpen_ = false;
}

bool SquishBase::readBaseHeader(SquishBaseHeader& header) {
  unsigned char raw[kSquishBaseHeaderSize];
  if (!readAt(*sqd_, 0, raw, sizeof raw)) return fail(kErrorRead);
  SquishBaseHeader read;
  decodeBaseHeader(raw, read);
  if (!baseHeaderValid(read)) return fail(kErrorRead);
  header = read;
  return true;
}

bool SquishBase::loadIndex() {
  // The header's count must be backed by the index; a shorter index is
  // refused, never written over.
  uint64_t needed = static_cast<uint64_t>(base_.count) * kSquishIndexRecordSize;
  int64_t length = streamLength(*sqi_);
  if (length < 0 || static_cast<uint64_t>(length) < needed) return fail(kErrorRead);
  std::vector<SquishIndexRecord> records(base_.count);
  if constexpr (std::endian::native == std::endian::little &&
                sizeof(SquishIndexRecord) == kSquishIndexRecordSize) {
    // The records in memory are laid out as in the file: one read fills them.
    if (needed > 0 && !readAt(*sqi_, 0, records.data(), static_cast<size_t>(needed))) {
      return fail(kErrorRead);
    }
  } else {
    std::vector<unsigned char> raw(static_cast<size_t>(needed));
    if (needed > 0 && !readAt(*sqi_, 0, raw.data(), raw.size())) return fail(kErrorRead);
    for (size_t i = 0; i < records.size(); ++i) {
      decodeIndexRecord(raw.data() + i * kSquishIndexRecordSize, records[i]);
    }
  }
  index_ = std::move(records);
  indexSorted_ = std::is_sorted(
      index_.begin(), index_.end(),
      [](const SquishIndexRecord& a, const SquishIndexRecord& b) { return a.umsgid < b.umsgid; });
  return true;
}

bool SquishBase::beginUpdate() {
  if (!open_) return fail(kErrorRead);
  if (updating_) return batch_ ? true : fail(kErrorSquishLocked);
  if (readOnly_) return fail(kErrorWrite);
  if (!lockStreamRegion(*sqd_, 0, 1)) return fail(kErrorSquishLocked);
  updating_ = true;
  window_.drop();
  baseChanged_ = false;
  indexChangedFrom_ = UINT32_MAX;
  indexChangedTo_ = 0;
  // Other programs may have changed the base since it was read. While the
  // base header is what this object last saw, no message was added, removed
  // or renumbered, so the index positions hold; the records themselves are
  // read again where they are used.
  SquishBaseHeader seen = base_;
  bool ok = readBaseHeader(base_);
  if (ok && base_.raw == seen.raw) {
    indexStale_ = true;
  } else if (ok) {
    ok = loadIndex();
  }
  if (!ok) {
    unlockStreamRegion(*sqd_, 0, 1);
    updating_ = false;
    return false;
  }
  // Frames are appended behind everything the file holds: an end-of-file
  // field below the file's length (a writer that stopped before it stored
  // the header, or damage) is raised to it, never trusted into an overwrite.
  int64_t length = sqdLength();
  if (length > static_cast<int64_t>(base_.endOfFile) && length <= int64_t{UINT32_MAX}) {
    base_.endOfFile = static_cast<uint32_t>(length);
  }
  return true;
}

bool SquishBase::freshIndex() {
  if (!indexStale_) return true;
  if (!loadIndex()) return false;
  indexStale_ = false;
  return true;
}

bool SquishBase::readIndexRecord(uint32_t position, SquishIndexRecord& record) {
  unsigned char raw[kSquishIndexRecordSize];
  if (!readAt(*sqi_, static_cast<uint64_t>(position) * kSquishIndexRecordSize, raw, sizeof raw)) {
    return fail(kErrorRead);
  }
  decodeIndexRecord(raw, record);
  return true;
}

bool SquishBase::freshRecord(uint32_t position) {
  if (!updating_ || !indexStale_) return true;
  SquishIndexRecord record;
  if (!readIndexRecord(position, record)) return false;
  // A record that moved would mean the header lied about the base.
  if (record.umsgid != index_[position].umsgid) return fail(kErrorRead);
  index_[position] = record;
  return true;
}

bool SquishBase::endUpdate() {
  if (!updating_) return fail(kErrorBaseLock);
  bool ok = writeUpdate();
  if (batch_) return ok ? true : fail(kErrorWrite);
  ok = sqd_->flush() && ok;
  unlockStreamRegion(*sqd_, 0, 1);
  updating_ = false;
  indexStale_ = false;
  return ok ? true : fail(kErrorWrite);
}

bool SquishBase::writeUpdate() {
  bool ok = true;
  if (indexChangedFrom_ != UINT32_MAX) {
    size_t from = std::min<size_t>(indexChangedFrom_, index_.size());
    size_t to = std::min<size_t>(indexChangedTo_, index_.size());
    std::vector<unsigned char> raw((to > from ? to - from : 0) * kSquishIndexRecordSize);
    for (size_t i = from; i < to; ++i) {
      encodeIndexRecord(index_[i], raw.data() + (i - from) * kSquishIndexRecordSize);
    }
    const int64_t length = static_cast<int64_t>(index_.size() * kSquishIndexRecordSize);
    ok = raw.empty() || writeAt(*sqi_, from * kSquishIndexRecordSize, raw.data(), raw.size());
    if (ok && streamLength(*sqi_) != length) ok = sqi_->setLength(length);
    ok = sqi_->flush() && ok;
  }
  if (baseChanged_) {
    base_.count = static_cast<uint32_t>(index_.size());
    base_.highest = base_.count;
    encodeBaseHeader(base_);
    ok = writeAt(*sqd_, 0, base_.raw.data(), base_.raw.size()) && ok;
  }
  indexChangedFrom_ = UINT32_MAX;
  indexChangedTo_ = 0;
  baseChanged_ = false;
  return ok;
}

void SquishBase::markIndexChanged(uint32_t position, bool toEnd) {
  indexChangedFrom_ = std::min(indexChangedFrom_, position);
  indexChangedTo_ = toEnd ? UINT32_MAX : std::max(indexChangedTo_, position + 1);
}

bool SquishBase::readFrameHeader(uint32_t offset, SquishFrameHeader& frame) {
  if (offset < kSquishFirstFrameOffset || offset >= base_.endOfFile) return fail(kErrorRead);
  unsigned char raw[kSquishFrameHeaderSize];
  if (!readAt(*sqd_, offset, raw, sizeof raw)) return fail(kErrorRead);
  decodeFrameHeader(raw, frame);
  if (frame.id != kSquishFrameId) return fail(kErrorRead);
  return true;
}

bool SquishBase::writeFrameHeader(uint32_t offset, const SquishFrameHeader& frame) {
  unsigned char raw[kSquishFrameHeaderSize];
  encodeFrameHeader(frame, raw);
  if (!writeAt(*sqd_, offset, raw, sizeof raw)) return fail(kErrorWrite);
  return true;
}

bool SquishBase::openMessageFrame(uint32_t position, FrameRef& ref, unsigned char* raw) {
  if (position >= index_.size()) return fail(kErrorRange);
  if (!freshRecord(position)) return false;
  uint32_t offset = index_[position].offset;
  if (offset < kSquishFirstFrameOffset || offset >= base_.endOfFile) return fail(kErrorRead);
  // The frame header and the message header behind it in one read.
  const uint32_t headerLength = base_.frameHeaderLength;
  unsigned char buffer[kSquishMaxFrameHeaderLength + kSquishMessageHeaderSize];
  size_t size = raw != nullptr ? headerLength + kSquishMessageHeaderSize : kSquishFrameHeaderSize;
  // Through the window: outside the lock it follows a walk's rules; under the
  // lock it was filled under it and takes this object's own writes, so it is
  // as fresh as the file.
  if (!readThroughWindow(offset, buffer, size)) return fail(kErrorRead);
  decodeFrameHeader(buffer, ref.frame);
  const SquishFrameHeader& frame = ref.frame;
  if (frame.id != kSquishFrameId) return fail(kErrorRead);
  if (frame.type == kSquishFrameFree) return fail(kErrorSquishFreeFrame);
  if (frame.type == kSquishFrameRewriting) return fail(kErrorSquishLocked);
  if (frame.type != kSquishFrameMessage) return fail(kErrorRead);
  // The message must fit its frame and the file.
  if (frame.messageLength < kSquishMessageHeaderSize || frame.messageLength > frame.frameLength) {
    return fail(kErrorRead);
  }
  uint64_t end = static_cast<uint64_t>(offset) + headerLength + frame.messageLength;
  if (end > sqdSize_) {
    // The file may have grown since its length was last taken.
    sqdSize_ = static_cast<uint64_t>(std::max<int64_t>(sqdLength(), 0));
    if (end > sqdSize_) return fail(kErrorRead);
  }
  if (raw != nullptr) std::memcpy(raw, buffer + headerLength, kSquishMessageHeaderSize);
  ref.position = position;
  ref.offset = offset;
  return true;
}

bool SquishBase::locateUnderLock(uint32_t position, const SquishIndexRecord& seen,
                                 uint32_t& found) {
  if (position < index_.size()) {
    SquishIndexRecord record = index_[position];
    if (indexStale_ && !readIndexRecord(position, record)) return false;
    if (record.umsgid == seen.umsgid) {
      index_[position] = record;
      found = position;
      return true;
    }
  }
  // Messages were added or removed meanwhile.
  if (!freshIndex()) return false;
  size_t matches = 0;
  size_t byUmsgid = index_.size();
  size_t byFrame = index_.size();
  for (size_t i = 0; i < index_.size(); ++i) {
    if (index_[i].umsgid != seen.umsgid) continue;
    ++matches;
    byUmsgid = i;
    if (index_[i].offset == seen.offset && byFrame == index_.size()) byFrame = i;
  }
  size_t at = matches == 1 ? byUmsgid : byFrame;
  if (at == index_.size()) return fail(kErrorMissing);
  found = static_cast<uint32_t>(at);
  return true;
}

bool SquishBase::frameShared(uint32_t position) const {
  for (size_t i = 0; i < index_.size(); ++i) {
    if (i != position && index_[i].offset == index_[position].offset) return true;
  }
  return false;
}

bool SquishBase::roomIsFree(uint32_t offset, uint32_t size, uint32_t own) const {
  const uint64_t end = uint64_t{offset} + base_.frameHeaderLength + size;
  for (size_t i = 0; i < index_.size(); ++i) {
    if (i != own && index_[i].offset >= offset && index_[i].offset < end) return false;
  }
  return true;
}

size_t SquishBase::findNumber(uint32_t umsgid, bool atOrBelow) const {
  if (indexSorted_) {
    if (!atOrBelow) {
      auto found = std::lower_bound(
          index_.begin(), index_.end(), umsgid,
          [](const SquishIndexRecord& record, uint32_t value) { return record.umsgid < value; });
      return found != index_.end() && found->umsgid == umsgid
                 ? static_cast<size_t>(found - index_.begin())
                 : index_.size();
    }
    auto after = std::upper_bound(
        index_.begin(), index_.end(), umsgid,
        [](uint32_t value, const SquishIndexRecord& record) { return value < record.umsgid; });
    return after == index_.begin() ? index_.size()
                                   : static_cast<size_t>(after - index_.begin()) - 1;
  }
  // An index out of order (damage, or another program's doing) is searched
  // from end to end, so that every message it lists is found.
  size_t best = index_.size();
  for (size_t i = 0; i < index_.size(); ++i) {
    uint32_t id = index_[i].umsgid;
    if (id == umsgid) return i;
    if (atOrBelow && id < umsgid && (best == index_.size() || id > index_[best].umsgid)) best = i;
  }
  return atOrBelow ? best : index_.size();
}

uint32_t SquishBase::highestUmsgid() const {
  if (index_.empty()) return 0;
  if (indexSorted_) return index_.back().umsgid;
  uint32_t highest = 0;
  for (const SquishIndexRecord& record : index_) highest = std::max(highest, record.umsgid);
  return highest;
}

bool SquishBase::setNeighbourLink(uint32_t neighbour, bool setNext, uint32_t target) {
  SquishFrameHeader frame;
  if (!readFrameHeader(neighbour, frame)) return false;
  (setNext ? frame.next : frame.prev) = target;
  return writeFrameHeader(neighbour, frame);
}

bool SquishBase::appendFreeFrame(uint32_t offset, SquishFrameHeader frame) {
  frame.type = kSquishFrameFree;
  frame.next = 0;
  frame.prev = base_.lastFree;
  if (base_.lastFree != 0) {
    if (!setNeighbourLink(base_.lastFree, true, offset)) return false;
  } else {
    base_.firstFree = offset;
  }
  base_.lastFree = offset;
  baseChanged_ = true;
  return writeFrameHeader(offset, frame);
}

bool SquishBase::findFreeFrame(uint32_t size, uint32_t& offset, uint32_t& previous,
                               SquishFrameHeader& frame) {
  offset = 0;
  previous = 0;
  const uint64_t headerLength = base_.frameHeaderLength;
  // Every frame takes at least a frame header, so a longer walk is a loop.
  const uint64_t maxSteps = base_.endOfFile / headerLength + 1;
  uint32_t at = base_.firstFree;
  for (uint64_t steps = 0; at != 0; ++steps) {
    SquishFrameHeader candidate;
    if (steps > maxSteps || !readFrameHeader(at, candidate)) return fail(kErrorRead);
    if (candidate.type != kSquishFrameFree || candidate.prev != previous ||
        at + headerLength + candidate.frameLength > base_.endOfFile) {
      return fail(kErrorRead);
    }
    if (candidate.frameLength >= size) {
      offset = at;
      frame = candidate;
      return true;
    }
    previous = at;
    at = candidate.next;
  }
  return true;
}

bool SquishBase::detachFreeFrame(uint32_t offset, uint32_t previous,
                                 const SquishFrameHeader& frame) {
  SquishFrameHeader after;
  if (frame.next != 0) {
    if (!readFrameHeader(frame.next, after)) return false;
    if (after.type != kSquishFrameFree || after.prev != offset) return fail(kErrorRead);
  }
  if (previous != 0) {
    if (!setNeighbourLink(previous, true, frame.next)) return false;
  } else {
    base_.firstFree = frame.next;
  }
  if (frame.next != 0) {
    after.prev = previous;
    if (!writeFrameHeader(frame.next, after)) return false;
  } else {
    base_.lastFree = previous;
  }
  baseChanged_ = true;
  return true;
}

bool SquishBase::frameAtEnd(uint32_t size, uint32_t& offset, SquishFrameHeader& frame) {
  // Every frame ends inside the file, so a file shorter than its end-of-file
  // field has lost frames: nothing is appended over the hole they left.
  int64_t length = sqdLength();
  if (length < 0 || length < static_cast<int64_t>(base_.endOfFile)) return fail(kErrorRead);
  uint64_t end = static_cast<uint64_t>(base_.endOfFile) + base_.frameHeaderLength + size;
  if (end > UINT32_MAX) return fail(kErrorFull);
  offset = base_.endOfFile;
  frame = SquishFrameHeader();
  frame.frameLength = size;
  base_.endOfFile = static_cast<uint32_t>(end);
  baseChanged_ = true;
  return true;
}

bool SquishBase::writeFrame(uint32_t offset, SquishFrameHeader frame, uint32_t controlLength,
                            const std::string& payload) {
  frame.id = kSquishFrameId;
  frame.messageLength = static_cast<uint32_t>(payload.size());
  frame.controlLength = controlLength;
  frame.type = kSquishFrameMessage;
  if (!writeFrameHeader(offset, frame)) return false;
  uint64_t at = static_cast<uint64_t>(offset) + base_.frameHeaderLength;
  if (!writeAt(*sqd_, at, payload.data(), payload.size())) return fail(kErrorWrite);
  sqdSize_ = std::max<uint64_t>(sqdSize_, at + payload.size());
  return true;
}

bool SquishBase::checkUnlink(uint32_t offset, const SquishFrameHeader& frame) {
  // The neighbours must point at this frame; a chain that does not is left
  // alone rather than cut somewhere else.
  SquishFrameHeader other;
  if (frame.prev != 0) {
    if (!readFrameHeader(frame.prev, other)) return false;
    if (other.next != offset) return fail(kErrorRead);
  } else if (base_.firstFrame != offset) {
    return fail(kErrorRead);
  }
  if (frame.next != 0) {
    if (!readFrameHeader(frame.next, other)) return false;
    if (other.prev != offset) return fail(kErrorRead);
  } else if (base_.lastFrame != offset) {
    return fail(kErrorRead);
  }
  // The frame will join the free chain behind its last frame.
  if (base_.lastFree != 0) {
    if (!readFrameHeader(base_.lastFree, other)) return false;
    if (other.type != kSquishFrameFree || other.next != 0) return fail(kErrorRead);
  }
  return true;
}

bool SquishBase::relinkNeighbours(const SquishFrameHeader& frame, uint32_t target) {
  if (frame.prev != 0) {
    if (!setNeighbourLink(frame.prev, true, target != 0 ? target : frame.next)) return false;
  } else {
    base_.firstFrame = target != 0 ? target : frame.next;
  }
  if (frame.next != 0) {
    if (!setNeighbourLink(frame.next, false, target != 0 ? target : frame.prev)) return false;
  } else {
    base_.lastFrame = target != 0 ? target : frame.prev;
  }
  baseChanged_ = true;
  return true;
}

bool SquishBase::removeMessage(uint32_t position) {
  // The records behind it move up, so all of them must be current.
  if (!freshIndex()) return false;
  if (position >= index_.size()) return fail(kErrorMissing);
  // A record that shares its frame with another is a duplicate: the record
  // goes and the frame stays with the other one.
  if (!frameShared(position)) {
    FrameRef ref;
    if (!openMessageFrame(position, ref) || !checkUnlink(ref.offset, ref.frame)) return false;
    if (!relinkNeighbours(ref.frame, 0) || !appendFreeFrame(ref.offset, ref.frame)) return false;
  }
  index_.erase(index_.begin() + position);
  if (base_.highWater > 0 && base_.highWater >= position + 1) --base_.highWater;
  markIndexChanged(position, true);
  baseChanged_ = true;
  return true;
}

bool SquishBase::trimForNewMessage() {
  if (base_.maxMessages == 0) return true;
  while (index_.size() >= base_.maxMessages && base_.skip < index_.size()) {
    if (!removeMessage(base_.skip)) return false;
  }
  return true;
}

bool SquishBase::storeNew(std::string& payload, uint32_t controlLength, uint32_t& umsgid,
                          uint32_t& position) {
  if (!trimForNewMessage()) return false;
  if (index_.size() >= kSquishMaxMessages) return fail(kErrorFull);
  // UMSGIDs ascend along the index even where the header's next one lags,
  // and a new one is above every one in use even in an index out of order.
  uint32_t highest = highestUmsgid();
  if (highest == UINT32_MAX || base_.nextUmsgid == UINT32_MAX) return fail(kErrorFull);
  umsgid = std::max({base_.nextUmsgid, highest + 1, 1u});
  if (base_.lastFrame != 0) {
    SquishFrameHeader tail;
    if (!readFrameHeader(base_.lastFrame, tail)) return false;
    if (tail.next != 0) return fail(kErrorRead);
  }
  const uint32_t size = static_cast<uint32_t>(payload.size());
  uint32_t offset = 0;
  uint32_t previous = 0;
  SquishFrameHeader frame;
  if (!findFreeFrame(size, offset, previous, frame)) return false;
  // A free frame whose stored length reaches over a message is left alone.
  if (offset != 0) {
    if (!freshIndex()) return false;
    if (!roomIsFree(offset, size, UINT32_MAX)) offset = 0;
  }
  if (offset != 0 ? !detachFreeFrame(offset, previous, frame) : !frameAtEnd(size, offset, frame)) {
    return false;
  }
  base_.nextUmsgid = umsgid + 1;
  baseChanged_ = true;
  encodeMessageHeader(*header_, umsgid, SquishStoredExtras(),
                      reinterpret_cast<unsigned char*>(payload.data()));
  frame.prev = base_.lastFrame;
  frame.next = 0;
  if (!writeFrame(offset, frame, controlLength, payload)) return false;
  if (base_.lastFrame != 0) {
    if (!setNeighbourLink(base_.lastFrame, true, offset)) return false;
  } else {
    base_.firstFrame = offset;
  }
  base_.lastFrame = offset;
  position = static_cast<uint32_t>(index_.size());
  indexSorted_ = indexSorted_ && (index_.empty() || index_.back().umsgid <= umsgid);
  index_.push_back({offset, umsgid, squishIndexHash(*header_)});
  markIndexChanged(position);
  return true;
}

bool SquishBase::storeReplacement(std::string& payload, uint32_t controlLength,
                                  uint32_t seenPosition, const SquishIndexRecord& seen,
                                  uint32_t& position) {
  FrameRef old;
  unsigned char oldRaw[kSquishMessageHeaderSize];
  // The old frame is freed below: every record must be current to tell
  // whether another one still points at it.
  if (!locateUnderLock(seenPosition, seen, position) || !freshIndex()) return false;
  if (frameShared(position)) return fail(kErrorRead);
  if (!openMessageFrame(position, old, oldRaw) || !checkUnlink(old.offset, old.frame)) {
    return false;
  }
  const uint32_t umsgid = index_[position].umsgid;
  SquishStoredExtras extras;
  MessageHeader ignored;
  decodeMessageHeader(oldRaw, ignored, &extras);
  encodeMessageHeader(*header_, umsgid, extras, reinterpret_cast<unsigned char*>(payload.data()));

  // First fit over the free chain with the old frame at its end: a free frame
  // with room wins, then the old frame itself, then a new frame at the end.
  const uint32_t size = static_cast<uint32_t>(payload.size());
  uint32_t offset = 0;
  uint32_t previous = 0;
  SquishFrameHeader frame;
  if (!findFreeFrame(size, offset, previous, frame)) return false;
  if (offset != 0 && !roomIsFree(offset, size, UINT32_MAX)) offset = 0;
  if (offset != 0) {
    if (!detachFreeFrame(offset, previous, frame) || !appendFreeFrame(old.offset, old.frame)) {
      return false;
    }
  } else if (old.frame.frameLength >= size && roomIsFree(old.offset, size, position)) {
    offset = old.offset;
    frame = old.frame;
  } else if (!appendFreeFrame(old.offset, old.frame) || !frameAtEnd(size, offset, frame)) {
    return false;
  }
  frame.prev = old.frame.prev;
  frame.next = old.frame.next;
  if (!writeFrame(offset, frame, controlLength, payload)) return false;
  if (offset != old.offset && !relinkNeighbours(old.frame, offset)) return false;
  index_[position] = {offset, umsgid, squishIndexHash(*header_)};
  markIndexChanged(position);
  return true;
}

uint32_t SquishBase::numberToIndex(uint32_t number) {
  if (number == 0) return 0;
  size_t position = findNumber(number, false);
  if (position == index_.size()) {
    fail(kErrorMissing);
    return 0;
  }
  return static_cast<uint32_t>(position) + 1;
}

uint32_t SquishBase::indexToNumber(uint32_t index) {
  if (index < 1 || index > index_.size()) {
    fail(kErrorMissing);
    return 0;
  }
  return index_[index - 1].umsgid;
}

bool SquishBase::selectMessage(uint32_t index) {
  if (index < 1 || index > index_.size()) return fail(kErrorRange);
  if (lockedMessage_ != 0 && index == lockedMessage_) unlockMessage();
  current_ = index;
  return true;
}

bool SquishBase::releaseMessage() {
  bool wasOpen = handleOpen_;
  handleOpen_ = false;
  return wasOpen;
}

bool SquishBase::readMessage(uint32_t mode) {
  if (!open_) return fail(kErrorRead);
  if (current_ < 1 || current_ > index_.size()) return fail(kErrorRange);
  MessageHeader& h = *header_;
  h.clear();
  const SquishIndexRecord& record = index_[current_ - 1];
  h.number = record.umsgid;
  h.index = current_;
  if (mode == kReadToKey) {
    // The stored hash carries the read bit, so a read message matches no key.
    h.toKey = record.hash;
    return true;
  }

  // UMSGIDs start at 1 and 0 names no message: a record numbered 0 could be
  // listed but never looked up or linked to, so it counts as damage.
  if (record.umsgid == 0) return fail(kErrorRead);

  // Reads go through the read window: a walk over the area reads the file
  // in large pieces, and a message read again is read from the file anew.
  const bool headerOnly = (mode & kReadHeader) || mode == kReadLinks;
  FrameRef ref;
  unsigned char raw[kSquishMessageHeaderSize];
  if (!openMessageFrame(current_ - 1, ref, raw)) return false;
  handleUmsgid_ = decodeMessageHeader(raw, h);
  if (handleUmsgid_ == 0) handleUmsgid_ = record.umsgid;
  h.number = record.umsgid;
  h.index = current_;
  handleOpen_ = true;
  if (headerOnly) return true;

  const uint32_t control = ref.frame.controlLength;
  const uint32_t stored = ref.frame.messageLength - static_cast<uint32_t>(kSquishMessageHeaderSize);
  if (control == kSquishInvalidControlLength || control > stored) {
    return fail(kErrorSquishControlLength);
  }
  uint64_t at =
      static_cast<uint64_t>(ref.offset) + base_.frameHeaderLength + kSquishMessageHeaderSize;
  std::string bytes;
  std::string_view all;
  if (stored <= window_.capacity()) {
    all = viewThroughWindow(at, stored);
    if (all.size() != stored) return fail(kErrorRead);
  } else if (stored > 0) {
    bytes.resize(stored);
    if (!readAt(*sqd_, at, bytes.data(), bytes.size())) return fail(kErrorRead);
    all = bytes;
  }
  splitControlInformation(all.substr(0, control), h.bodyLines);
  appendTextLines(all.substr(control), h.bodyLines);
  if (h.bodyLines.empty()) h.bodyLines.append("\n");
  h.textSize = stored;
  return true;
}

bool SquishBase::writeMessage(bool replace) {
  if (!open_) return fail(kErrorRead);
  if (readOnly_) return fail(kErrorWrite);
  uint32_t umsgid = 0;
  SquishIndexRecord seen;
  if (replace) {
    if (current_ < 1 || current_ > index_.size()) return fail(kErrorRange);
    seen = index_[current_ - 1];
  }
  MessageHeader& h = *header_;
  // The frame's contents: room for the message header, the control
  // information, the text with its NUL.
  std::string control = buildControlInformation(h.controlLines);
  std::string payload(kSquishMessageHeaderSize, '\0');
  payload += control;
  appendStoredText(payload, h.middleLines);
  appendStoredText(payload, h.bodyLines);
  payload += '\0';
  if (payload.size() > UINT32_MAX / 2) return fail(kErrorWrite);
  const uint32_t controlLength = static_cast<uint32_t>(control.size());

  if (!beginUpdate()) return false;
  uint32_t position = 0;
  bool stored = replace ? storeReplacement(payload, controlLength, current_ - 1, seen, position)
                        : storeNew(payload, controlLength, umsgid, position);
  if (stored && replace) umsgid = index_[position].umsgid;
  uint32_t failure = stored ? kErrorNone : error();
  bool ended = endUpdate();
  if (!stored) return fail(failure);
  if (!ended) return false;
  current_ = position + 1;
  h.number = umsgid;
  h.index = current_;
  return true;
}

bool SquishBase::changeStoredAttributes(uint32_t seenPosition, const SquishIndexRecord& seen,
                                        uint32_t clear, uint32_t set, uint32_t* before) {
  if (!beginUpdate()) return false;
  uint32_t position = 0;
  FrameRef ref;
  bool ok = locateUnderLock(seenPosition, seen, position) && openMessageFrame(position, ref);
  uint32_t failure = ok ? kErrorNone : error();
  if (ok) {
    uint64_t at = static_cast<uint64_t>(ref.offset) + base_.frameHeaderLength;
    unsigned char raw[4];
    if (!readAt(*sqd_, at, raw, sizeof raw)) {
      failure = kErrorRead;
    } else {
      uint32_t word = static_cast<uint32_t>(raw[0]) | (static_cast<uint32_t>(raw[1]) << 8) |
                      (static_cast<uint32_t>(raw[2]) << 16) | (static_cast<uint32_t>(raw[3]) << 24);
      if (before != nullptr) *before = word;
      word = (word & ~clear) | set;
      for (int i = 0; i < 4; ++i) raw[i] = static_cast<unsigned char>((word >> (8 * i)) & 0xFF);
      if (!writeAt(*sqd_, at, raw, sizeof raw)) failure = kErrorWrite;
    }
  }
  bool ended = endUpdate();
  if (failure != kErrorNone) return fail(failure);
  return ended;
}

bool SquishBase::lockMessage() {
  if (!open_) return fail(kErrorRead);
  if (current_ < 1 || current_ > index_.size()) return fail(kErrorRange);
  if (readOnly_) return fail(kErrorWrite);
  // One message at a time: an earlier lock gets its marks back first.
  if (lockedMessage_ != 0) unlockMessage();
  const SquishIndexRecord seen = index_[current_ - 1];
  uint32_t before = 0;
  if (!changeStoredAttributes(current_ - 1, seen, kSquishLocal, kSquishLocked, &before)) {
    return false;
  }
  savedMarks_ = ((before & kSquishLocal) ? 1u : 0u) | ((before & kSquishLocked) ? 2u : 0u);
  lockedMessage_ = current_;
  lockedRecord_ = seen;
  return true;
}

bool SquishBase::unlockMessage() {
  if (lockedMessage_ == 0) return false;
  uint32_t set = (savedMarks_ & 1) ? kSquishLocal : 0;
  uint32_t clear = 0;
  if (savedMarks_ & 2) {
    set |= kSquishLocked;
  } else {
    clear |= kSquishLocked;
  }
  bool ok = changeStoredAttributes(lockedMessage_ - 1, lockedRecord_, clear, set, nullptr);
  lockedMessage_ = 0;
  lockedRecord_ = SquishIndexRecord();
  return ok;
}

bool SquishBase::rewriteHeader() {
  if (!open_) return fail(kErrorRead);
  if (current_ < 1 || current_ > index_.size()) return fail(kErrorRange);
  if (readOnly_) return fail(kErrorWrite);
  const SquishIndexRecord seen = index_[current_ - 1];
  if (!beginUpdate()) return false;
  uint32_t position = 0;
  FrameRef ref;
  unsigned char raw[kSquishMessageHeaderSize];
  uint32_t failure = kErrorNone;
  if (!locateUnderLock(current_ - 1, seen, position) || !openMessageFrame(position, ref, raw)) {
    failure = error();
  } else {
    MessageHeader ignored;
    SquishStoredExtras extras;
    decodeMessageHeader(raw, ignored, &extras);
    encodeMessageHeader(*header_, index_[position].umsgid, extras, raw);
    if (!writeAt(*sqd_, static_cast<uint64_t>(ref.offset) + base_.frameHeaderLength, raw,
                 sizeof raw)) {
      failure = kErrorWrite;
    } else {
      index_[position].hash = squishIndexHash(*header_);
      markIndexChanged(position);
      current_ = position + 1;
    }
  }
  bool ended = endUpdate();
  if (failure != kErrorNone) return fail(failure);
  return ended;
}

bool SquishBase::deleteMessage() {
  if (!open_) return fail(kErrorRead);
  if (current_ < 1 || current_ > index_.size()) return fail(kErrorMissing);
  if (readOnly_) return fail(kErrorWrite);
  const SquishIndexRecord seen = index_[current_ - 1];
  if (!beginUpdate()) return false;
  uint32_t position = 0;
  uint32_t failure = kErrorNone;
  if (!locateUnderLock(current_ - 1, seen, position) || !removeMessage(position)) {
    failure = error();
  }
  bool ended = endUpdate();
  handleOpen_ = false;
  if (failure == kErrorNone && lockedMessage_ != 0) {
    // The locked message moves up with the others behind the deleted one.
    if (lockedMessage_ == position + 1) {
      lockedMessage_ = 0;
      lockedRecord_ = SquishIndexRecord();
    } else if (lockedMessage_ > position + 1) {
      --lockedMessage_;
    }
  }
  if (failure != kErrorNone) return fail(failure);
  return ended;
}

uint32_t SquishBase::messageCount() {
  return static_cast<uint32_t>(index_.size());
}

uint32_t SquishBase::lastRead() {
  if (!sql_ || userNumber_ > kMaxSquishLastReadUser) {
    fail(kErrorRead);
    return 0;
  }
  uint64_t at = static_cast<uint64_t>(userNumber_) * 4;
  int64_t length = streamLength(*sql_);
  if (length < 0) {
    fail(kErrorRead);
    return 0;
  }
  // A user beyond the end of the file has read nothing yet.
  if (static_cast<uint64_t>(length) < at + 4) return 0;
  unsigned char raw[4];
  if (!readAt(*sql_, at, raw, sizeof raw)) {
    fail(kErrorRead);
    return 0;
  }
  uint32_t umsgid = static_cast<uint32_t>(raw[0]) | (static_cast<uint32_t>(raw[1]) << 8) |
                    (static_cast<uint32_t>(raw[2]) << 16) | (static_cast<uint32_t>(raw[3]) << 24);
  // The index of that message, or of the highest one below it when it is gone.
  size_t position = findNumber(umsgid, true);
  return position == index_.size() ? 0 : static_cast<uint32_t>(position) + 1;
}

bool SquishBase::setLastRead(uint32_t index) {
  if (!sql_ || !sql_->isWritable() || userNumber_ > kMaxSquishLastReadUser) {
    return fail(kErrorWrite);
  }
  uint32_t umsgid = (index >= 1 && index <= index_.size()) ? index_[index - 1].umsgid : 0;
  int64_t at = static_cast<int64_t>(userNumber_) * 4;
  int64_t length = streamLength(*sql_);
  if (length < 0 || (length < at + 4 && !sql_->setLength(at + 4))) return fail(kErrorWrite);
  unsigned char raw[4];
  for (int i = 0; i < 4; ++i) raw[i] = static_cast<unsigned char>((umsgid >> (8 * i)) & 0xFF);
  if (!writeAt(*sql_, static_cast<uint64_t>(at), raw, sizeof raw) || !sql_->flush()) {
    return fail(kErrorWrite);
  }
  return true;
}

}  // namespace vt
