// *.MSG message files and control lines from arbitrary bytes: reading in every
// mode, parsing every line, and, when the input asks for it, writing the
// message back and the editing lock. Nothing may crash; what is read must keep
// the header limits, and a message written back must read the same.
//
// Input: one flag byte (bit 0: write the message back; bit 1: lock and unlock
// it; bit 2: use a Hudson base type for the control lines), then the bytes of
// the message file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fido/control_lines.h"
#include "msgbase/msg_base.h"
#include "msgbase/msg_date.h"
#include "platform/directory.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/msg_fixture.h"

namespace {

// A broken expectation names itself, then ends the run as a crash.
#define require(condition)                                                                  \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "msg_fuzz: %s does not hold (line %d)\n", #condition, __LINE__); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

void checkLimits(const vt::MessageHeader& h) {
  require(h.fromName.size() <= vt::kMaxNameLength);
  require(h.toName.size() <= vt::kMaxNameLength);
  require(h.subject.size() <= vt::kMaxSubjectLength);
  require(h.msgId.size() <= vt::kMaxKludgeValue);
  require(h.replyId.size() <= vt::kMaxKludgeValue);
  require(h.replyAddress.size() <= vt::kMaxKludgeValue);
  require(h.gatewayReplyTo.size() <= vt::kMaxKludgeValue);
  require(h.charset.size() <= vt::kMaxCharsetLength);
  require(h.origAddress.domain.size() <= vt::FidoAddress::kMaxDomain);
  require(h.destAddress.domain.size() <= vt::FidoAddress::kMaxDomain);
}

std::vector<std::string> textsOf(const vt::TextLineList& lines) {
  std::vector<std::string> texts;
  for (const vt::TextLine& line : lines) texts.push_back(line.text);
  return texts;
}

void parseRawLines(std::string_view bytes, int baseType) {
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    vt::MessageHeader h;
    vt::parseControlLine(bytes.substr(start, end - start), h, baseType);
    checkLimits(h);
    start = end + 1;
  }
}

}  // namespace

namespace vt::fuzz {

std::vector<std::string> seeds() {
  using vt::testing::RawMsg;
  std::vector<std::string> out;
  RawMsg plain;
  out.push_back(std::string(1, '\0') + plain.bytes());
  RawMsg netmail;
  netmail.attributes = 0x0101;
  netmail.text = std::string(
                     "\x01INTL 1:2/3 4:5/6\r\x01"
                     "FMPT 7\r\x01TOPT 8\r\x01MSGID: 4:5/6.7@net 1a\r"
                     "\x01REPLY: <x@y> 2\r\x01"
                     "FLAGS DIR IMM\r\x01"
                     "CHRS: CP866 2\r\x8d\r"
                     "\x01REPLYADDR a@b\r\x01REPLYTO 2:2/2 UUCP\rHello\r") +
                 '\0';
  out.push_back(std::string(1, '\x03') + netmail.bytes());
  RawMsg echo;
  echo.date = "Mon  1 Jan 86 02:34";
  echo.text = " * Origin: Somewhere (2:240/5.1)\rSEEN-BY: 240/1\r\x01PATH: 240/5";
  out.push_back(std::string(1, '\x05') + echo.bytes());
  RawMsg longNames;
  longNames.from = std::string(36, 'F');
  longNames.subject = std::string(72, 'S');
  longNames.text = std::string(300, 'x') + "\r\x01MSGID: " + std::string(200, '9');
  out.push_back(std::string(1, '\x01') + longNames.bytes());
  out.push_back(std::string(1, '\0') + plain.header().substr(0, 120));  // truncated header
  out.push_back(std::string(1, '\0'));                                  // empty file
  out.push_back(std::string(1, '\x01') + plain.header());               // no text at all
  return out;
}

}  // namespace vt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || vt::fuzz::scratchFolder().empty()) return 0;
  const uint8_t flags = data[0];
  std::string_view message(reinterpret_cast<const char*>(data + 1), size - 1);
  const int baseType = (flags & 4) ? 2 : 1;

  // The date field and the raw lines on their own.
  vt::BrokenDownTime date;
  vt::parseMsgDate(message.substr(0, 20), date);
  require(vt::formatMsgDate(date).size() == 19);
  parseRawLines(message.substr(0, 4096), baseType);

  const std::string area = vt::fuzz::scratchFolder() + "/area";
  std::error_code ignored;
  std::filesystem::remove_all(area, ignored);
  std::filesystem::create_directories(area, ignored);
  {
    std::FILE* file = std::fopen((area + "/2.msg").c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(message.data(), 1, message.size(), file);
    std::fclose(file);
  }

  vt::MsgBase base(area, "lastread", 0);
  require(base.open());
  if (message.size() < vt::kMsgHeaderSize) {
    require(base.messageCount() == 0);
    return 0;
  }
  require(base.messageCount() == 1);
  require(base.selectMessage(1));
  for (uint32_t mode : {vt::kReadToKey, vt::kReadHeader, vt::kReadLinks, vt::kReadText}) {
    require(base.readMessage(mode));
  }
  vt::MessageHeader& h = base.header();
  require(h.textSize == message.size() - vt::kMsgHeaderSize);
  require(!h.bodyLines.empty());
  for (const vt::TextLine& line : h.bodyLines) {
    require(!line.text.empty() && line.text.back() == '\n');
    require(line.text.find_first_of(std::string("\r\0", 2)) == std::string::npos);
    require(line.text.find('\n') == line.text.size() - 1);
  }
  vt::parseControlLines(h.bodyLines, h, baseType);
  checkLimits(h);

  if (flags & 1) {
    vt::MessageHeader before;
    before.fromName = h.fromName;
    before.toName = h.toName;
    before.subject = h.subject;
    before.attributes = h.attributes;
    before.replyTo = h.replyTo;
    before.timesRead = h.timesRead;
    std::vector<std::string> lines = textsOf(h.bodyLines);
    require(base.rewriteHeader());
    require(base.writeMessage(true));
    require(base.readMessage(vt::kReadText));
    vt::parseControlLines(h.bodyLines, h, baseType);
    require(h.fromName == before.fromName && h.toName == before.toName);
    // UNS is derived from the stored bits, which a FLAGS line naming SNT or
    // RCV changes once it is written back.
    require(h.subject == before.subject);
    require((h.attributes & ~vt::attr::kUnsent) == (before.attributes & ~vt::attr::kUnsent));
    require(h.replyTo == before.replyTo && h.timesRead == before.timesRead);
    require(textsOf(h.bodyLines) == lines);
  }
  if (flags & 2) {
    require(base.readMessage(vt::kReadHeader));  // the stored bits, no FLAGS line
    bool wasLocal = (h.attributes & vt::attr::kLocal) != 0;
    require(base.lockMessage());
    require(base.selectMessage(1));  // unlocks
    require(base.readMessage(vt::kReadHeader));
    require(((h.attributes & vt::attr::kLocal) != 0) == wasLocal);
    require(!vt::platform::isReadOnly(area + "/2.msg"));
  }
  base.close();
  return 0;
}
