// The help file and the key-binding file from a hostile hand. The first byte
// chooses what the rest is: a help file (even) or the lines of a key-binding
// file (odd). A help file may only make its reader unusable: nothing crashes,
// nothing larger than the file is allocated, and every topic the index names
// either loads with its references on its own lines or fails. Key-binding
// lines may only add bindings: every binding has commands, and playing them
// ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/key_bindings.h"
#include "config/key_file_reader.h"
#include "config/report.h"
#include "tests/fuzz/fuzz_target.h"
#include "ui/help_file.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void readHelpFile(const std::string& bytes) {
  std::string path = vt::fuzz::scratchFolder() + "/input.hlp";
  vt::fuzz::writeFile(path, bytes);
  vt::THelpFile file(path);
  if (!file.readIndex()) return;
  check(file.entryCount() * 6 <= static_cast<int>(bytes.size()));
  for (const vt::help::IndexEntry& entry : file.index()) {
    std::unique_ptr<vt::THelpTopic> topic = file.loadTopic(entry.topic);
    if (!topic) return;  // the file is unusable from here on
    check(topic->text().size() <= bytes.size());
    for (const vt::THelpTopic::Reference& reference : topic->references()) {
      check(reference.line >= 0 && reference.line < topic->lineCount());
      const vt::THelpTopic::Line& line = topic->lines()[static_cast<size_t>(reference.line)];
      check(reference.offset >= line.start);
      check(reference.offset + reference.length <= line.start + line.length);
    }
  }
}

void readKeyLines(const std::string& text) {
  vt::clearBindings();
  int number = 0;
  size_t start = 0;
  while (start <= text.size() && number < 200) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    vt::readKeyBindingLine("fuzz.cfg", ++number, std::string_view(text).substr(start, end - start),
                           80);
    start = end + 1;
  }
  for (const vt::BindingEntry& entry : vt::bindingTable()) check(!entry.commands.empty());
  // Every binding's list plays to its end.
  for (int context : {65, 76, 82, 69}) {
    for (uint16_t key : {0x1C0D, 0x011B, 0x3B00, 0x0073, 0x2C19}) {
      int steps = 0;
      for (int32_t command = vt::nextCommand(key, context); command != -1;
           command = vt::nextCommand(0, context)) {
        while (vt::nextArgument()) {
        }
        check(++steps <= 200);
      }
    }
  }
  (void)vt::keyNamesFor("ReadGotoNextMsg");
  vt::clearBindings();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    vt::setReportSink([](const vt::Report&) {});
    return true;
  }();
  (void)quiet;
  if (size == 0 || vt::fuzz::scratchFolder().empty()) return 0;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    readHelpFile(rest);
  } else {
    readKeyLines(rest);
  }
  return 0;
}

namespace vt::fuzz {

std::vector<std::string> seeds() {
  auto input = [](uint8_t mode, const std::string& text) {
    return std::string(1, static_cast<char>(mode)) + text;
  };
  // A help file of one topic with one reference: header, record, index.
  std::string topic = "Hello\nsee {x}\n";
  std::string file = "VTHF";
  auto put16 = [](std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  };
  auto put32 = [&](std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xFFFF));
    put16(s, static_cast<uint16_t>(v >> 16));
  };
  std::string record;
  put16(record, static_cast<uint16_t>(topic.size()));
  record += topic;
  put16(record, 1);
  put16(record, 1);
  put16(record, 1);
  put16(record, 10);
  put16(record, 3);
  put32(file, static_cast<uint32_t>(12 + record.size()));
  put16(file, 1);
  put16(file, 1);
  file += record;
  put32(file, 12);
  put16(file, 1);
  std::vector<std::string> out;
  out.push_back(input(0, file));
  std::string huge = file;
  huge[12] = '\xFF';
  huge[13] = '\xFF';
  out.push_back(input(0, huge));
  out.push_back(input(1,
                      "@Z ReadGotoMsgno ReadMacro \"1\" Enter\n"
                      "MenuAll \"~Next\" ReadGotoNextMsg\n"
                      "W32 ^Y ReadQuitNow\nLINUX #F1 ReadAskExit \"\" ^Y\n"
                      "s ReadMacro \"s\" s\n"));
  out.push_back(input(1, "Enter AreaMacro Enter\n1 ReadMacro \"1\"\n"));
  return out;
}

}  // namespace vt::fuzz
