// Test helpers for JAM bases, written from the published file layout and kept
// apart from the production code: a generator that lays out the four files
// from a plain description, and a decoder that reads them back and lists
// everything that is not well-formed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vt::testing {

// CRC-32 as JAM uses it: reflected, polynomial 0xEDB88320, start all ones, no
// final inversion. Computed bit by bit (no table). `lower` folds A-Z first.
uint32_t jamCrcBitwise(std::string_view text, bool lower);

struct JamFixtureSubfield {
  uint16_t id = 0;
  std::string data;
  uint16_t highId = 0;
};

struct JamFixtureMessage {
  bool deleted = false;   // index record all ones; the header is still written
  bool noHeader = false;  // index record deleted and nothing written at all
  std::vector<JamFixtureSubfield> subfields;
  std::string text;  // raw bytes stored in .jdt
  uint32_t timesRead = 0;
  int64_t msgIdCrc = -1;  // default: from the first MSGID subfield, all ones without one
  int64_t replyCrc = -1;  // likewise from the first REPLY subfield
  uint32_t replyTo = 0;
  uint32_t firstReply = 0;
  uint32_t nextReply = 0;
  uint32_t dateWritten = 0;
  uint32_t dateReceived = 0;
  uint32_t dateProcessed = 0;
  uint32_t attribute = 0;
  uint32_t attribute2 = 0;
  uint32_t cost = 0;
  // Overrides that make broken files; -1 keeps the computed value.
  int64_t toCrc = -1;         // default: CRC of the lower-cased receiver
  int64_t headerOffset = -1;  // index record's header offset
  int64_t subfieldLength = -1;
  int64_t textOffset = -1;
  int64_t textLength = -1;
  int64_t number = -1;  // number stored in the header
  std::string signature = std::string("JAM\0", 4);

  // The usual subfields: addresses, names, subject, then the given lines.
  static JamFixtureMessage simple(std::string from, std::string to, std::string subject,
                                  std::string text);
};

struct JamFixtureLastRead {
  uint32_t userCrc = 0;
  uint32_t userId = 0;
  uint32_t lastRead = 0;
  uint32_t highestRead = 0;
};

struct JamFixture {
  uint32_t created = 700000000;
  uint32_t modCounter = 0;
  int64_t activeMessages = -1;  // default: the messages not deleted
  uint32_t passwordCrc = 0xFFFFFFFFu;
  uint32_t baseNumber = 1;
  std::string signature = std::string("JAM\0", 4);
  std::vector<JamFixtureMessage> messages;  // numbers baseNumber, baseNumber + 1, ...
  std::vector<JamFixtureLastRead> lastReads;

  // The file contents by extension (".jhr", ".jdt", ".jdx", ".jlr").
  std::map<std::string, std::string> build() const;
  // Writes the four files as base + extension.
  void writeTo(const std::string& base) const;
};

struct JamDecodedSubfield {
  uint16_t id = 0;
  uint16_t highId = 0;
  std::string data;
};

struct JamDecodedMessage {
  uint32_t number = 0;  // from the index position
  uint32_t toCrc = 0;
  uint32_t headerOffset = 0;
  bool deleted = false;  // the index record is all ones
  uint16_t revision = 0;
  uint32_t subfieldLength = 0;
  uint32_t timesRead = 0;
  uint32_t msgIdCrc = 0;
  uint32_t replyCrc = 0;
  uint32_t replyTo = 0;
  uint32_t firstReply = 0;
  uint32_t nextReply = 0;
  uint32_t dateWritten = 0;
  uint32_t dateReceived = 0;
  uint32_t dateProcessed = 0;
  uint32_t storedNumber = 0;
  uint32_t attribute = 0;
  uint32_t attribute2 = 0;
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
  uint32_t passwordCrc = 0;
  uint32_t cost = 0;
  std::vector<JamDecodedSubfield> subfields;
  std::string text;

  // Data of the first subfield with the identifier; empty when none.
  std::string field(uint16_t id) const;
  // Data of every subfield with the identifier, in order.
  std::vector<std::string> fields(uint16_t id) const;
};

struct JamDecoded {
  uint32_t created = 0;
  uint32_t modCounter = 0;
  uint32_t activeMessages = 0;
  uint32_t passwordCrc = 0;
  uint32_t baseNumber = 0;
  std::string reserved;                     // the 1000 reserved bytes
  std::vector<JamDecodedMessage> messages;  // by index record
  std::vector<JamFixtureLastRead> lastReads;
  std::vector<std::string> problems;  // empty: the base is well-formed

  // The message with the number; null when there is none.
  const JamDecodedMessage* message(uint32_t number) const;
  size_t activeCount() const;
  std::string problemText() const;
};

// Reads a base (path without extension) and checks it: signatures, revision,
// record sizes, offsets and lengths inside the files, the subfield walk
// against the subfield length, numbers against index positions, the active
// count, the addressee CRC of each index record, the MSGID and REPLY CRCs.
JamDecoded decodeJam(const std::string& base);

}  // namespace vt::testing
