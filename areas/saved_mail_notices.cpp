/*
 * Writes the notices a mail tosser looks for after a message was saved. afterSave first records
 * the exit bit of the area kind in gatheredBits. For echomail and netmail it then creates the
 * ECHOSCAN or NETSCAN semaphores. Last, noteInLists adds the entry of the base format: a two-byte
 * number for Hudson, a path-and-number line for JAM, or the area tag in the echotoss log for *.MSG
 * and Squish. Every file is opened shared in append mode, so missing files are created. The bits
 * add up over saves until resetSavedMailExitBits.
 */
#include "areas/saved_mail_notices.h"

#include <cstdio>
#include <memory>
#include <string>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/keywords.h"
#include "fido/area_kinds.h"

namespace vt {
namespace {

// Lines of the echotoss log are compared up to this length.
constexpr size_t kMaxLogLine = 79;
// A log longer than this is not searched any further (the tag is appended).
constexpr int kMaxLogLines = 100000;

// The OR of the exit bits of every area kind saved into since start or the last reset.
int32_t gatheredBits = 0;

// Opens a file for appending, creating it when missing.
std::unique_ptr<File> openForAppend(const std::string& path) {
  return openShared(path, "a+b");
}

bool appendBytes(const std::string& path, const std::string& bytes) {
  std::unique_ptr<File> file = openForAppend(path);
  if (!file) return false;
  // False when the open, the seek, the write or the flush fails; later steps are skipped after a
  // failure.
  return file->seekEnd() && file->write(bytes) && file->flush();
}

bool appendHudsonNumber(const std::string& directory, bool echomail, uint32_t number) {
  const std::string path = joinPath(directory, echomail ? "echomail.bbs" : "netmail.bbs");
  std::string bytes(2, '\0');
  // The low byte comes first: number 0x1234 is written as 0x34 then 0x12, and only the low 16 bits
  // of larger numbers are kept.
  bytes[0] = static_cast<char>(number & 0xFF);
  bytes[1] = static_cast<char>((number >> 8) & 0xFF);
  return appendBytes(path, bytes);
}

bool appendJamLine(const std::string& directory, bool echomail, const std::string& basePath,
                   uint32_t number) {
  const std::string path = joinPath(directory, echomail ? "echomail.jam" : "netmail.jam");
  char digits[24];
  // Example: base path "/mail/area" and number 57 give the line "/mail/area 57".
  std::snprintf(digits, sizeof digits, " %li\n", static_cast<long>(number));
  return appendBytes(path, basePath + digits);
}

bool addToEchotossLog(const std::string& path, const std::string& tag) {
  std::unique_ptr<File> file = openForAppend(path);
  if (!file) return false;
  // The log is opened for appending so that a missing one is created, then rewound so existing
  // lines can be searched.
  if (!file->seek(0)) return false;
  std::string line;
  for (int lines = 0; lines < kMaxLogLines && file->readLine(line, kMaxLogLine); ++lines) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Line endings are stripped first so CR/LF logs compare too; a tag already listed counts as
    // success without writing.
    if (equalsNoCase(line, tag)) return true;
  }
  // No equal line among the first kMaxLogLines, so the tag is added at the end.
  return file->seekEnd() && file->write(tag + "\n") && file->flush();
}

// Creates the configured semaphore files of the kind (ECHOSCAN after
// echomail, NETSCAN after netmail; a relative name is in the home
// directory); one that exists is left as it is.
bool touchSemaphores(const Settings& settings, uint16_t kind) {
  bool done = true;
  for (const SemaphoreEntry& entry : settings.semaphoreEntries) {
    // Entries of another kind, or without a file name, are skipped.
    if (entry.kind != kind || entry.fileName.empty()) continue;
    const std::string path = pathIn(settings.homeDirectory, entry.fileName);
    if (fileExists(path)) continue;
    // Opening in append mode creates the empty file. A failure marks the result false, but the
    // remaining entries are still tried.
    if (!openForAppend(path)) done = false;
  }
  return done;
}

// The export list or echotoss log entry of the base format.
bool noteInLists(MessageBase& base, const AreaRecord& area, const Settings& settings, bool echomail,
                 bool netmail) {
  // Number 0 adds nothing to the Hudson or JAM lists.
  const uint32_t number = base.indexToNumber(base.current());
  switch (area.baseType()) {
    case kBaseHudson:
      if ((echomail || netmail) && number != 0) {
        return appendHudsonNumber(area.path, echomail, number);
      }
      return true;
    case kBaseJam:
      if ((echomail || netmail) && number != 0) {
        return appendJamLine(settings.jamLogDirectory, echomail, area.path, number);
      }
      return true;
    case kBaseMsg:
    case kBaseSquish:
      // Only echomail goes to the echotoss log, and only with an area tag and a configured log
      // name.
      if (echomail && !area.tag.empty() && !settings.echotossLogName.empty()) {
        return addToEchotossLog(pathIn(settings.homeDirectory, settings.echotossLogName), area.tag);
      }
      return true;
    // Other formats keep no list.
    default:
      return true;
  }
}

}  // namespace

int32_t savedMailExitBits() {
  return gatheredBits;
}

void noteSavedMailKind(uint32_t areaKind) {
  // Indexed by area kind, with entry 0 unused. Example: saves in kinds 1 and 3 gather
  // kExitEchomail | kExitLocal = 6.
  static constexpr int32_t kBits[] = {0,          kExitEchomail, kExitNetmail,
                                      kExitLocal, kExitEmail,    kExitNews};
  // The range check keeps the index inside kBits.
  if (areaKind >= 1 && areaKind <= 5) gatheredBits |= kBits[areaKind];
}

void resetSavedMailExitBits() {
  gatheredBits = 0;
}

bool afterSave(MessageBase& base, const AreaRecord& area, const Settings& settings) {
  const uint32_t kind = area.kind();
  // The bit is noted before any file work, so a failing notice still sets it.
  noteSavedMailKind(kind);
  const bool echomail = kind == kKindEchomail;
  const bool netmail = kind == kKindNetmail;
  bool done = true;
  if (echomail || netmail) {
    // The semaphore result is kept, and the list entry is still written even when it failed.
    done = touchSemaphores(settings, echomail ? word::kEchoScan : word::kNetScan);
  }
  // noteInLists runs first, so it is written whatever the semaphores answered.
  return noteInLists(base, area, settings, echomail, netmail) && done;
}

bool afterSave(MessageBase& base, const AreaRecord& area) {
  // Uses the process-wide settings().
  return afterSave(base, area, settings());
}

}  // namespace vt
