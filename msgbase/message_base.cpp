/*
 * Holds the format-independent parts of a message base: error texts, the default scanArea and raw
 * scan, and TextAssembler, which turns stored text bytes into lines. add is called once for each
 * block of stored bytes, in order. A line cut between two blocks is carried in pending_ until its
 * carriage return arrives. finish is called once at the end; it relies on lastBefore_, taken at
 * construction, to tell earlier lines from added ones.
 */
#include "msgbase/message_base.h"

#include <cstring>

#include "base/text_helpers.h"
#include "msgbase/squish_base.h"

namespace vt {

// Also covers codes defined in squish_base.h; any other code gets the generic text.
const char* errorText(uint32_t code) {
  switch (code) {
    case kErrorNone:
      return "no error";
    case kErrorRead:
      return "a file cannot be opened, positioned or read, or holds a damaged record";
    case kErrorMemory:
      return "memory exhausted, or the base has no path";
    case kErrorWrite:
      return "a write failed, or a file cannot be created";
    case kErrorMissing:
      return "the base or the message does not exist";
    case kErrorRange:
      return "message index out of range";
    case kErrorBaseLock:
      return "the base lock cannot be obtained: another program is writing";
    case kErrorSquishLocked:
      return "the base or the message is locked or being rewritten by another program";
    case kErrorFull:
      return "the message base is full: pack or renumber it with its tosser";
    case kErrorSquishFreeFrame:
      return "the index points at a free frame: the base is damaged";
    case kErrorSquishControlLength:
      return "a message has an impossible control information length";
    default:
      return "message base error";
  }
}

MessageBase::MessageBase() : header_(std::make_unique<MessageHeader>()) {}

MessageBase::~MessageBase() = default;

// close runs even when open failed; count and lastReadIndex are left untouched on failure.
bool MessageBase::scanArea(uint32_t& count, uint32_t& lastReadIndex) {
  bool opened = open();
  if (opened) {
    count = messageCount();
    lastReadIndex = lastRead();
  }
  close();
  return opened;
}

// The default hands the range to LineReadingScan; JamBase replaces it with its own raw scan.
std::unique_ptr<RawMessageScan> MessageBase::scanRawMessages(uint32_t first, uint32_t last) {
  return std::make_unique<LineReadingScan>(*this, first, last);
}

namespace {

constexpr char kSoftReturn = static_cast<char>(0x8D);

}  // namespace

// Example: "\x01chrs: CP437 2" is true; "CHRS:" without the 0x01 is false.
bool isCharsetLine(std::string_view line) {
  if (line.empty() || line[0] != '\x01') return false;
  line.remove_prefix(1);
  return startsWithNoCase(line, "CHRS:") || startsWithNoCase(line, "CHARSET:");
}

void TextAssembler::add(const char* bytes, size_t size) {
  if (size == 0) return;
  // Counts every byte, including line feeds and NUL bytes that are dropped later.
  size_ += size;
  if (!softReturnAdded_ &&
      std::memchr(bytes, static_cast<unsigned char>(kSoftReturn), size) != nullptr) {
    softReturnAdded_ = true;
  }
  // Most texts hold neither line feeds nor NUL bytes: each line is then the
  // run up to its carriage return, taken whole.
  const bool clean =
      std::memchr(bytes, '\n', size) == nullptr && std::memchr(bytes, '\0', size) == nullptr;
  const char* end = bytes + size;
  const char* p = bytes;
  while (p < end) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    const char* stop = cr != nullptr ? cr : end;
    // When nothing is carried over, a complete line goes straight to the list without being copied
    // into pending_.
    if (clean && cr != nullptr && pending_.empty()) {
      lines_.appendLine(std::string_view(p, static_cast<size_t>(stop - p)));
      p = cr + 1;
      continue;
    }
    if (clean) {
      pending_.append(p, static_cast<size_t>(stop - p));
    } else {
      // Line feeds and NUL bytes are dropped one byte at a time.
      for (const char* q = p; q < stop; ++q) {
        if (*q != '\n' && *q != '\0') pending_ += *q;
      }
    }
    // Without a carriage return, the rest waits in pending_. Example: blocks "ab" and "c\rd" give
    // the line "abc" and leave "d" pending.
    if (cr == nullptr) break;
    lines_.appendLine(pending_);
    pending_.clear();
    p = cr + 1;
  }
}

uint32_t TextAssembler::finish() {
  if (!pending_.empty()) {
    lines_.appendLine(pending_);
    pending_.clear();
  }
  // Earlier lines count here, so a text added after control lines gets no extra line.
  if (lines_.empty()) lines_.append("\n");

  // Soft returns in the added bytes were seen as they came; lines that were
  // in the list before (control lines) are looked at here.
  bool hasSoftReturn = softReturnAdded_;
  // Only the lines up to lastBefore_ are searched, because the added bytes were already checked in
  // add.
  if (lastBefore_ != nullptr) {
    for (const TextLine* line = lines_.first(); !hasSoftReturn && line != nullptr;
         line = line->next) {
      hasSoftReturn = line->text.find(kSoftReturn) != std::string::npos;
      if (line == lastBefore_) break;
    }
  }
  if (!hasSoftReturn) return size_ > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size_);
  bool declaresCharset = false;
  for (const TextLine& line : lines_) {
    if (isCharsetLine(line.text)) {
      declaresCharset = true;
      break;
    }
  }
  // Without a CHRS or CHARSET line, every 0x8D is removed from all lines, control lines included.
  if (!declaresCharset) {
    for (TextLine& line : lines_) {
      std::erase(line.text, kSoftReturn);
    }
  }
  return size_ > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size_);
}

}  // namespace vt
