// Test helper for the tests that run crashmail (Debian's tosser) as a peer:
// its work folders and settings in a scratch directory (one *.MSG netmail
// area, one *.MSG echo TEST.ECHO and a bad area, all at 2:240/5, exporting to
// 2:240/1), and the messages of the type-2 packets it writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace vt::testing {

// One message of a type-2 packet.
struct PackedMessage {
  uint16_t origNode = 0, destNode = 0, origNet = 0, destNet = 0, attributes = 0, cost = 0;
  std::string date, to, from, subject, text;
  std::vector<std::string> lines() const {  // the text split at carriage returns
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\r', start);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
};

inline uint16_t packetWord(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Reads the messages of a packet; false when its layout is broken.
inline bool readPacket(const std::string& bytes, std::vector<PackedMessage>& messages) {
  constexpr size_t kPacketHeader = 58;
  if (bytes.size() < kPacketHeader + 2 || packetWord(bytes, 18) != 2) return false;
  size_t pos = kPacketHeader;
  auto cString = [&](size_t limit, std::string& out) {
    size_t end = bytes.find('\0', pos);
    if (end == std::string::npos || end - pos > limit) return false;
    out = bytes.substr(pos, end - pos);
    pos = end + 1;
    return true;
  };
  while (pos + 2 <= bytes.size()) {
    const uint16_t type = packetWord(bytes, pos);
    if (type == 0) return true;
    if (type != 2 || pos + 34 > bytes.size()) return false;
    PackedMessage m;
    m.origNode = packetWord(bytes, pos + 2);
    m.destNode = packetWord(bytes, pos + 4);
    m.origNet = packetWord(bytes, pos + 6);
    m.destNet = packetWord(bytes, pos + 8);
    m.attributes = packetWord(bytes, pos + 10);
    m.cost = packetWord(bytes, pos + 12);
    m.date = bytes.substr(pos + 14, 19);
    pos += 34;
    if (!cString(36, m.to) || !cString(36, m.from) || !cString(72, m.subject) ||
        !cString(1 << 20, m.text)) {
      return false;
    }
    messages.push_back(m);
  }
  return false;
}

// Makes crashmail's folders in the directory and writes its settings file;
// answers the settings file's path. The areas are the folders "netmail",
// "echo" and "bad"; packets go to "out".
inline std::string writeCrashmailSetup(ScratchDirectory& dir) {
  for (const char* d : {"in", "out", "tmp", "netmail", "echo", "bad"}) {
    std::filesystem::create_directory(dir / d);
  }
  const std::string root = dir.path();
  return dir.write(
      "crashmail.prefs",
      "SYSOP \"Test Sysop\"\nLOGFILE \"" + root + "/log\"\nLOGLEVEL 3\nDUPEFILE \"" + root +
          "/dupes\" 200\nDUPEMODE IGNORE\nINBOUND \"" + root + "/in\"\nOUTBOUND \"" + root +
          "/out\"\nTEMPDIR \"" + root + "/tmp\"\nCREATEPKTDIR \"" + root + "/tmp\"\nPACKETDIR \"" +
          root + "/out\"\nSTATSFILE \"" + root +
          "/stats\"\nAKA 2:240/5\n"
          "NODE 2:240/1 \"\" \"\" PACKNETMAIL\n"
          "ROUTE \"*:*/*.*\" \"2:240/1\" 2:240/5\n"
          "MSG_HIGHWATER\nNETMAIL \"NETMAIL\" 2:240/5 MSG \"" +
          root + "/netmail\"\nAREA \"BAD\" 2:240/5 MSG \"" + root +
          "/bad\"\nAREA \"TEST.ECHO\" 2:240/5 MSG \"" + root + "/echo\"\nEXPORT 2:240/1\n");
}

// The messages of every packet crashmail left in the directory's "out".
inline std::vector<PackedMessage> exportedMessages(const ScratchDirectory& dir) {
  std::vector<PackedMessage> messages;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".pkt" && ext != ".cut" && ext != ".out" && ext != ".hut" && ext != ".dut") {
      continue;
    }
    EXPECT_TRUE(readPacket(ScratchDirectory::read(entry.path().string()), messages))
        << entry.path();
  }
  return messages;
}

}  // namespace vt::testing
