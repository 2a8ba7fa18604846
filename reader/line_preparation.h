// Preparing a message's lines for the reader: hidden flags for kludge lines
// and the mail header block, the Internet header capture, the AREA line, the
// control-line parser, the display filter that drops what the profile does
// not show, and the charset translation for reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fido/message_header.h"

namespace vt {

class CharsetMaps;

// What is shown of a message (the profile's display flags).
struct ShownParts {
  bool hiddenPrefixLines = false;  // bit 0: lines with a hidden-line prefix
  bool kludges = false;            // bit 1: kludge and mail header lines
  bool quotes = true;              // bit 2: quoted lines
};

struct PrepareOptions {
  uint32_t areaKind = 0;
  int baseType = 0;
  ShownParts shown;
  const std::vector<std::string>* hiddenPrefixes = nullptr;
  // The maps for reading; null: the process-wide maps.
  const CharsetMaps* maps = nullptr;
};

// The area tag an AREA line names, at most 49 characters cut to its first
// word; empty when there is none.
inline constexpr size_t kMaxAreaTagLength = 49;

// Prepares header.bodyLines in place and answers the AREA line's tag. Lines
// the display flags leave out are removed: they are neither shown, nor
// quoted, nor written to files.
std::string prepareLines(MessageHeader& header, const PrepareOptions& options);

}  // namespace vt
