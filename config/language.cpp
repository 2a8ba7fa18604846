/*
 * Loads the language file, which is a fixed header holding a revision, colour start values, a
 * stamp and a check value, followed by length-prefixed texts. It keeps those texts in one
 * process-wide state that the lookup functions read. Loading reads and checks everything into
 * locals first, so a failed revision or CRC check leaves memory untouched. Only then does it copy
 * the colours into the colour table, swap in the texts and rebuild the framework table.
 * setLanguageTexts replaces the texts directly and rebuilds the framework table the same way.
 */
#include "config/language.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/colour_table.h"
#include "base/crc32.h"
#include "base/data_directory.h"
#include "base/file_access.h"
#include "base/little_endian.h"
#include "base/terminal_text.h"
#include "platform/clock.h"
#include "platform/directory.h"

namespace vt {

namespace {

// Header byte offsets: the little-endian 16-bit revision sits at 8, kColourCount colour bytes
// start at 10, the 4 stamp bytes are at 138, and the little-endian 32-bit check value at 142 ends
// the 146-byte header.
constexpr size_t kRevisionOffset = 8;
constexpr size_t kColourOffset = 10;
constexpr size_t kStampOffset = 138;
constexpr size_t kCheckOffset = 142;

// The texts the windowing framework keeps in a table of its own.
constexpr std::array<Text, 13> kFrameworkTexts = {
    Text::ButtonOk,         Text::ButtonCancel, Text::ButtonYes,  Text::ButtonNo,
    Text::TitleInformation, Text::TitleWarning, Text::TitleError, Text::TitleConfirm,
    Text::TitleInput,       Text::TitleHelp,    Text::PleaseWait, Text::PressAnyKey,
    Text::SelectFile};

// present marks which texts were non-empty, and framework mirrors 13 entries of texts, so it must
// be rebuilt whenever texts changes.
struct LanguageState {
  std::vector<std::string> texts;
  std::vector<bool> present;
  std::array<std::string, 13> framework;
  std::string fileName;  // the loaded file
  bool readOnly = false;
};

// Function-local static, created on first use and shared by every function here.
LanguageState& state() {
  static LanguageState s;
  return s;
}

// Copies each framework text by its number; a number past the loaded count gives an empty string,
// e.g. with only 15 texts loaded, SelectFile (22) becomes empty.
void fillFrameworkTexts(LanguageState& s) {
  for (size_t i = 0; i < kFrameworkTexts.size(); ++i) {
    const auto n = static_cast<size_t>(kFrameworkTexts[i]);
    s.framework[i] = n < s.texts.size() ? s.texts[n] : std::string();
  }
}

}  // namespace

uint32_t languageCrc(uint32_t crc, const void* data, size_t size) {
  return crc32Update(crc, data, size);
}

std::string LanguageLoadResult::message() const {
  // The name is cut to 300 bytes to keep the line well inside the buffer; snprintf truncates
  // anything longer rather than overrunning.
  char buffer[1400];
  switch (status) {
    case LanguageStatus::Loaded:
      return {};
    case LanguageStatus::CannotOpen: {
      // openFailure already carries the reason from describe(); the bare file name is used only
      // when it is empty.
      std::string_view named = openFailure.empty() ? fileName : openFailure;
      std::string shown = terminalText(named.substr(0, 300));
      std::snprintf(buffer, sizeof buffer, "Error opening language file %s.\n", shown.c_str());
      return buffer;
    }
    case LanguageStatus::BadRevision:
      std::snprintf(buffer, sizeof buffer, "Invalid language file. (required rev%u.0)\n",
                    static_cast<unsigned>(kLanguageRevision));
      return buffer;
    case LanguageStatus::BadCrc:
      return "CRC-error while reading language file.\n";
    case LanguageStatus::CannotWrite:
      return "Invalid language file.\n";
  }
  return {};
}

std::string languageFileName(const std::string& programDirectory) {
  // A file in the current directory is preferred over the one in the data directory.
  std::string local = platform::currentDirectory() + "/veltrm.lng";
  if (fileExists(local)) return local;
  return dataDirectory(programDirectory) + "/veltrm.lng";
}

LanguageLoadResult loadLanguageFileFrom(const std::string& fileName) {
  LanguageLoadResult result;
  result.fileName = fileName;
  FileOpenFailure failure;
  // Only read: a file the user may not write loads as well.
  std::unique_ptr<File> file = openRegularFile(fileName, "rb", &failure);
  result.readOnly = true;
  if (!file) {
    result.status = LanguageStatus::CannotOpen;
    result.openFailure = failure.describe(fileName);
    return result;
  }
  // A short header read and a wrong revision both give BadRevision. The two bytes are combined low
  // byte first and cast to int16_t, so bytes 09 00 match kLanguageRevision 9.
  uint8_t header[kLanguageHeaderSize];
  if (file->read(header, sizeof header) != sizeof header ||
      static_cast<int16_t>(header[kRevisionOffset] | (header[kRevisionOffset + 1] << 8)) !=
          kLanguageRevision) {
    result.status = LanguageStatus::BadRevision;
    return result;
  }

  // The file is only read: a fresh file's stamp is given in memory, so the
  // program directory need not be writable and configurations with other
  // colours never overwrite each other's file.
  uint32_t checkA = languageCrc(0xFFFFFFFFu, header + kStampOffset, 4);

  // The check is CRC-32 started at 0xFFFFFFFF over the 4 stamp bytes, then over each text's bytes
  // in file order (length bytes excluded), and it must equal the value stored at kCheckOffset.
  std::vector<std::string> texts;
  std::vector<bool> present;
  for (;;) {
    uint8_t length = 0;
    // End of file, a short read or a length byte of 250 or more ends the list, which keeps texts
    // at most kLanguageMaxTextLength (249) bytes long.
    if (file->read(&length, 1) != 1 || length >= 250) break;
    std::string text(length, '\0');
    // A truncated text is neither checksummed nor stored. A zero length still takes its number, as
    // an empty and absent entry.
    if (length > 0 && file->read(text.data(), length) != length) break;
    checkA = languageCrc(checkA, text.data(), text.size());
    present.push_back(length > 0);
    texts.push_back(std::move(text));
  }
  // Nothing outside this function has changed yet, so on a mismatch the previous texts and colours
  // stay in force.
  if (checkA != loadLe32(header + kCheckOffset)) {
    result.status = LanguageStatus::BadCrc;
    return result;
  }

  auto& colours = colourTable();
  for (int i = 0; i < kColourCount; ++i) {
    // Colour byte i fills table slot i + 1, so slot 0 is never written; e.g. header byte 10 goes
    // to slot 1.
    colours[static_cast<size_t>(i + 1)] = header[kColourOffset + static_cast<size_t>(i)];
  }
  LanguageState& s = state();
  s.texts = std::move(texts);
  s.present = std::move(present);
  s.fileName = fileName;
  s.readOnly = result.readOnly;
  // Needed after every change of texts, since framework holds copies, not references.
  fillFrameworkTexts(s);
  return result;
}

LanguageLoadResult loadLanguageFile(const std::string& programDirectory) {
  return loadLanguageFileFrom(languageFileName(programDirectory));
}

// The reference points into the shared state and lasts only until a later load or setLanguageTexts
// replaces the vector.
const std::string& languageText(Text text) {
  static const std::string empty;
  const LanguageState& s = state();
  const auto n = static_cast<size_t>(text);
  return n < s.texts.size() ? s.texts[n] : empty;
}

bool hasLanguageText(Text text) {
  const LanguageState& s = state();
  const auto n = static_cast<size_t>(text);
  // False both for numbers past the loaded count and for texts stored with length 0.
  return n < s.present.size() && s.present[n];
}

int languageTextCount() {
  return static_cast<int>(state().texts.size());
}

std::string languageFormat(Text text, std::initializer_list<FormatArg> args) {
  return formatChecked(languageText(text), args);
}

const std::array<std::string, 13>& frameworkTexts() {
  return state().framework;
}

void setLanguageTexts(std::vector<std::string> texts) {
  LanguageState& s = state();
  s.present.assign(texts.size(), false);
  // Presence follows the loader's rule, non-empty means present; colours and fileName are left as
  // they were.
  for (size_t i = 0; i < texts.size(); ++i) s.present[i] = !texts[i].empty();
  s.texts = std::move(texts);
  fillFrameworkTexts(s);
}

}  // namespace vt
