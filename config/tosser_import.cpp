/*
 * Picks the importer for a kind word of the area-file keyword and runs it on the given path.
 * isTosserImportKind answers true for exactly the thirteen kinds that importTosserConfig
 * dispatches, so a caller can test a kind before calling. The dispatcher silently does nothing for
 * any other kind.
 */
#include "config/tosser_import.h"

#include "base/text_helpers.h"
#include "config/keywords.h"

namespace vt {

bool isTosserImportKind(uint16_t kind) {
  switch (kind) {
    case word::kFrontDoor:
    case word::kFastEcho:
    case word::kFmail:
    case word::kGecho:
    case word::kImail:
    case word::kWaterGate:
    case word::kSquish:
    case word::kKeywordAreas:
    case word::kAreasBbs:
    case word::kBbtArea:
    case word::kEchoList:
    case word::kHusky:
    case word::kCrashMail:
      return true;
    default:
      return false;
  }
}

void importTosserConfig(uint16_t kind, const std::string& path) {
  // Importers that name a directory take it without its trailing separator.
  std::string directory = path;
  // FastEcho, Squish, keyword areas, AREAS.BBS, echo lists, Husky and CrashMail receive the path
  // unchanged, while the setup-folder importers and BbtArea receive the stripped copy.
  stripTrailingSeparator(directory);
  switch (kind) {
    case word::kFrontDoor:
      importFrontDoor(directory);
      break;
    case word::kFastEcho:
      importFastEcho(path);
      break;
    case word::kFmail:
      importFmail(directory);
      break;
    case word::kGecho:
      importGecho(directory);
      break;
    case word::kImail:
      importImail(directory);
      break;
    case word::kWaterGate:
      importWaterGate(directory);
      break;
    case word::kSquish:
      importSquishAreas(path);
      break;
    case word::kKeywordAreas:
      importKeywordAreas(path);
      break;
    case word::kAreasBbs:
      importPathTagList(path);
      break;
    case word::kBbtArea:
      importBbtArea(directory);
      break;
    case word::kEchoList:
      importDescriptions(path);
      break;
    case word::kHusky:
      importHuskyConfig(path);
      break;
    case word::kCrashMail:
      importCrashMail(path);
      break;
    default:
      break;
  }
}

}  // namespace vt
