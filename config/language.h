// The language file veltrm.lng: every user-visible text, and the colour
// table's start values. Texts are looked up by name (lang/texts.h, generated
// from the language source); each name stands for the text's number.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/text_format.h"
#include "lang/texts.h"

namespace vt {

inline constexpr int16_t kLanguageRevision = 9;
inline constexpr size_t kLanguageHeaderSize = 146;
inline constexpr size_t kLanguageMaxTextLength = 249;

enum class LanguageStatus {
  Loaded,
  CannotOpen,   // "Error opening language file %s.\n"
  BadRevision,  // "Invalid language file. (required rev%u.0)\n"
  BadCrc,       // "CRC-error while reading language file.\n"
  CannotWrite,  // "Invalid language file.\n" (the stamped header could not be written)
};

struct LanguageLoadResult {
  LanguageStatus status = LanguageStatus::Loaded;
  std::string fileName;     // the file found (or tried)
  std::string openFailure;  // CannotOpen: the name, with the reason unless it is missing
  bool readOnly = false;    // opened read-only: stamp and colours kept in memory only
  // The console message for a failure; empty when loaded.
  std::string message() const;
};

// The file looked for: "<current directory>/veltrm.lng" when it exists, else
// the one in the data directory of programDirectory (base/data_directory.h).
std::string languageFileName(const std::string& programDirectory);

// Finds, checks and loads the file: fills the texts and the colour table and,
// on first load, stamps the file. Nothing is changed in memory on failure;
// the caller decides what a failure means (start-up ends the program with
// the result's message).
LanguageLoadResult loadLanguageFile(const std::string& programDirectory);
// The same from a given file name.
LanguageLoadResult loadLanguageFileFrom(const std::string& fileName);

// The text; the empty text when the file has none for its number.
const std::string& languageText(Text text);
bool hasLanguageText(Text text);
int languageTextCount();

// The text used as a printf format with the given arguments (checked: on a
// mismatch the text is answered unformatted).
std::string languageFormat(Text text, std::initializer_list<FormatArg> args);

// The framework's own table: the texts ButtonOk (10) to SelectFile (22) in
// number order (index 0 is ButtonOk).
const std::array<std::string, 13>& frameworkTexts();

// Replaces the loaded texts (tests and tools).
void setLanguageTexts(std::vector<std::string> texts);

// The file format's check value: CRC-32 (reflected, polynomial 0xEDB88320)
// continued from register crc, not inverted at the end.
uint32_t languageCrc(uint32_t crc, const void* data, size_t size);

}  // namespace vt
