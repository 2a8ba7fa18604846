#include "msgbase/message_base.h"

#include <cstring>

#include "base/text_helpers.h"
#include "msgbase/squish_base.h"

namespace vt {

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

bool MessageBase::scanArea(uint32_t& count, uint32_t& lastReadIndex) {
  bool opened = open();
  if (opened) {
    count = messageCount();
    lastReadIndex = lastRead();
  }
  close();
  return opened;
}

namespace {

constexpr char kSoftReturn = static_cast<char>(0x8D);

}  // namespace

bool isCharsetLine(std::string_view line) {
  if (line.empty() || line[0] != '\x01') return false;
  line.remove_prefix(1);
  return startsWithNoCase(line, "CHRS:") || startsWithNoCase(line, "CHARSET:");
}

void TextAssembler::add(const char* bytes, size_t size) {
  size_ += size;
  const char* end = bytes + size;
  const char* p = bytes;
  while (p < end) {
    // Copy the run up to the next byte that needs attention.
    const char* run = p;
    while (p < end && *p != '\r' && *p != '\n' && *p != '\0') ++p;
    if (p > run) {
      pending_.append(run, static_cast<size_t>(p - run));
      pendingStarted_ = true;
    }
    if (p == end) break;
    if (*p == '\r') {
      pending_ += '\n';
      lines_.append(std::move(pending_));
      pending_.clear();
      pendingStarted_ = false;
    }
    ++p;
  }
}

uint32_t TextAssembler::finish() {
  if (pendingStarted_) {
    pending_ += '\n';
    lines_.append(std::move(pending_));
    pending_.clear();
    pendingStarted_ = false;
  }
  if (lines_.empty()) lines_.append("\n");

  bool hasSoftReturn = false;
  bool declaresCharset = false;
  for (const TextLine& line : lines_) {
    if (!hasSoftReturn && line.text.find(kSoftReturn) != std::string::npos) hasSoftReturn = true;
    if (!declaresCharset && isCharsetLine(line.text)) declaresCharset = true;
  }
  if (hasSoftReturn && !declaresCharset) {
    for (TextLine& line : lines_) {
      std::erase(line.text, kSoftReturn);
    }
  }
  return size_ > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size_);
}

}  // namespace vt
