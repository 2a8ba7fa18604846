// The attribute set shared by every message base format: its bits, their
// three-letter names, and the texts built from them (flag names read from and
// written to text, the FLAGS control line, the attribute column).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

using AttributeSet = uint32_t;

namespace attr {
inline constexpr AttributeSet kPrivate = 0x1;               // PVT
inline constexpr AttributeSet kLocal = 0x2;                 // LOC
inline constexpr AttributeSet kCrash = 0x4;                 // CRA
inline constexpr AttributeSet kSent = 0x8;                  // SNT
inline constexpr AttributeSet kKillSent = 0x10;             // K/S
inline constexpr AttributeSet kReceived = 0x20;             // RCV
inline constexpr AttributeSet kHold = 0x40;                 // HLD
inline constexpr AttributeSet kDirect = 0x80;               // DIR
inline constexpr AttributeSet kImmediate = 0x100;           // IMM
inline constexpr AttributeSet kArchiveSent = 0x200;         // A/S
inline constexpr AttributeSet kXmail = 0x400;               // XMA
inline constexpr AttributeSet kHub = 0x800;                 // HUB
inline constexpr AttributeSet kZoneGate = 0x1000;           // ZON
inline constexpr AttributeSet kFileAttach = 0x2000;         // FIL
inline constexpr AttributeSet kFileRequest = 0x4000;        // FRQ
inline constexpr AttributeSet kTruncFileSent = 0x8000;      // TFS
inline constexpr AttributeSet kKillFileSent = 0x10000;      // KFS
inline constexpr AttributeSet kAuditRequest = 0x20000;      // ARQ
inline constexpr AttributeSet kReturnReceiptReq = 0x40000;  // RRQ
inline constexpr AttributeSet kReturnReceipt = 0x80000;     // RRC
inline constexpr AttributeSet kConfirmReq = 0x100000;       // CFM
inline constexpr AttributeSet kForward = 0x200000;          // FWD (in transit)
inline constexpr AttributeSet kOrphan = 0x400000;           // ORP
inline constexpr AttributeSet kUpdateRequest = 0x800000;    // URQ
inline constexpr AttributeSet kTransit = 0x1000000;         // TRS (JAM in-transit bit)
inline constexpr AttributeSet kLocked = 0x2000000;          // LOK
inline constexpr AttributeSet kUnsent = 0x4000000;          // UNS (derived on read)
inline constexpr AttributeSet kDeleted = 0x8000000;         // DEL
inline constexpr AttributeSet kScanned = 0x10000000;        // scn (no name entry)
}  // namespace attr

// One entry of the flag-name table.
struct FlagName {
  const char* name;  // three characters
  AttributeSet bit;
};

// The flag-name table in its writing order (28 entries; the scanned bit has
// none).
inline constexpr FlagName kFlagNames[] = {
    {"PVT", attr::kPrivate},
    {"CRA", attr::kCrash},
    {"RCV", attr::kReceived},
    {"SNT", attr::kSent},
    {"FIL", attr::kFileAttach},
    {"FWD", attr::kForward},
    {"ORP", attr::kOrphan},
    {"K/S", attr::kKillSent},
    {"LOC", attr::kLocal},
    {"HLD", attr::kHold},
    {"DIR", attr::kDirect},
    {"FRQ", attr::kFileRequest},
    {"RRQ", attr::kReturnReceiptReq},
    {"RRC", attr::kReturnReceipt},
    {"CFM", attr::kConfirmReq},
    {"ARQ", attr::kAuditRequest},
    {"URQ", attr::kUpdateRequest},
    {"TRS", attr::kTransit},
    {"LOK", attr::kLocked},
    {"KFS", attr::kKillFileSent},
    {"TFS", attr::kTruncFileSent},
    {"A/S", attr::kArchiveSent},
    {"IMM", attr::kImmediate},
    {"UNS", attr::kUnsent},
    {"DEL", attr::kDeleted},
    {"XMA", attr::kXmail},
    {"HUB", attr::kHub},
    {"ZON", attr::kZoneGate},
};

// Every table entry whose name occurs anywhere in the text, without regard to
// case (a plain substring search: DIRECT also yields DIR).
AttributeSet parseFlagNames(std::string_view text);

// The attribute mask of a configuration value: the same search as
// parseFlagNames.
inline AttributeSet readAttributes(std::string_view text) {
  return parseFlagNames(text);
}

// The name of every table entry in the set, in table order, each followed by
// one space ("PVT CRA " for private crash).
std::string formatFlagNames(AttributeSet set);

// The flags the stored attribute words of the bases cannot all carry, for the
// FLAGS control line of a new message; empty when none is set.
std::string controlFlagsText(AttributeSet set);

// The attribute column of the message list and reader.
std::string attributeDisplayText(AttributeSet set);

// The three-letter name of a single bit, or null when the bit has no entry.
const char* flagName(AttributeSet bit);

}  // namespace vt
