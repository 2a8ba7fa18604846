// What the editor leaves for the mail tosser after it saved a message: the
// process exit bits, the semaphore files, the Hudson and JAM export lists
// and the echotoss log.
// Shared by everything that writes a message (copies, moves, composing).
#pragma once

#include <cstdint>

#include "config/area_record.h"
#include "config/settings.h"
#include "msgbase/message_base.h"

namespace vt {

// Exit bits: one for each kind of area in which a message was saved.
inline constexpr int32_t kExitNetmail = 1;
inline constexpr int32_t kExitEchomail = 2;
inline constexpr int32_t kExitLocal = 4;  // area kind 3
inline constexpr int32_t kExitEmail = 8;  // area kind 4
inline constexpr int32_t kExitNews = 16;  // area kind 5

// The exit bits gathered so far in this process (0 before any save).
int32_t savedMailExitBits();
// Adds the bit of an area kind (1..5; other kinds add nothing).
void noteSavedMailKind(uint32_t areaKind);
// Back to 0 (tests, and a new run in the same process).
void resetSavedMailExitBits();

// The tosser notices for the message just written to the base (its current
// message), in the area given:
// - the exit bit of the area kind;
// - echomail and netmail: the configured ECHOSCAN or NETSCAN semaphore
//   files (relative names are in the home directory), created when they do
//   not exist;
// - Hudson echomail and netmail: the 16-bit message number appended to
//   echomail.bbs or netmail.bbs in the base's directory;
// - JAM echomail and netmail: "<base path> <number>" appended as a line to
//   echomail.jam or netmail.jam in the JAM log directory;
// - *.MSG and Squish echomail: the area tag appended to the echotoss log
//   (relative names are in the home directory) unless a line there already
//   equals it without regard to case.
// Files are created when missing. A notice that cannot be written is left
// out; answers false then (the message itself is saved all the same).
bool afterSave(MessageBase& base, const AreaRecord& area, const Settings& settings);
bool afterSave(MessageBase& base, const AreaRecord& area);

}  // namespace vt
