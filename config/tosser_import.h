// Importing the area lists of tossers and mailers: one importer per kind word
// of the area-file keyword. Each adds its areas through addArea, so that
// exclusions, duplicates and default attributes apply as for defined areas.
// An import that fails reports why and keeps the areas added before.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

// Kind words beyond the classic importers.
namespace word {
inline constexpr uint16_t kHusky = 0xD643;      // husky fidoconfig
inline constexpr uint16_t kCrashMail = 0xA50A;  // crashmail.prefs
}  // namespace word

// True for the CRC of a kind word that names an importer.
bool isTosserImportKind(uint16_t kind);
// Runs the importer of `kind` on `path` (already expanded; a directory or a
// file, as the importer expects).
void importTosserConfig(uint16_t kind, const std::string& path);

// Binary setups. `directory` names the folder of the setup files.
void importFrontDoor(const std::string& directory);
void importFastEcho(const std::string& file);
void importFmail(const std::string& directory);
void importGecho(const std::string& directory);
void importImail(const std::string& directory);
void importWaterGate(const std::string& directory);

// Text area lists.
void importSquishAreas(const std::string& file);
void importKeywordAreas(const std::string& file);
void importPathTagList(const std::string& file);
void importBbtArea(const std::string& directory);
void importDescriptions(const std::string& file);
void importHuskyConfig(const std::string& file);
void importCrashMail(const std::string& file);

}  // namespace vt
