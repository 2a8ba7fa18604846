#include "shell/semaphore_scan.h"

#include <string>
#include <vector>

#include "areas/semaphore_entries.h"
#include "base/file_access.h"
#include "config/area_list.h"
#include "config/settings.h"
#include "platform/directory.h"
#include "reader/area_list.h"
#include "ui/exit_request.h"

namespace vt {

bool SemaphoreScanner::tick(uint64_t nowMs) {
  const int32_t interval = settings().semaphoreInterval;
  if (interval <= 0 || running_) return false;
  // The interval counts hundredths of a second of real time: seconds x 100.
  const uint64_t intervalMs = static_cast<uint64_t>(interval) * 100 * 10;
  if (hasRun_ && nowMs - lastMs_ < intervalMs) return false;
  running_ = true;
  scanOnce();
  running_ = false;
  hasRun_ = true;
  lastMs_ = nowMs;
  return true;
}

void SemaphoreScanner::scanOnce() {
  // A copy: a scan may show windows whose loops run the idle task again.
  const std::vector<SemaphoreEntry> entries = settings().semaphoreEntries;
  for (const SemaphoreEntry& entry : entries) {
    // Files left for the tosser (NETSCAN, ECHOSCAN) are not the editor's to take.
    const SemaphoreAction action = semaphoreAction(entry);
    if (entry.fileName.empty() || action == SemaphoreAction::None) continue;
    const std::string file = pathIn(settings().homeDirectory, entry.fileName);
    if (!fileExists(file)) continue;
    switch (action) {
      case SemaphoreAction::Exit:
        requestExit();
        break;
      case SemaphoreAction::Recount:
      case SemaphoreAction::PersonalCount: {
        const std::vector<int> areas = semaphoreAreas(areaList(), entry);
        if (!areas.empty()) {
          rescanAreas(action == SemaphoreAction::PersonalCount, areas);
        }
        break;
      }
      case SemaphoreAction::None:
        break;
    }
    platform::removeFile(file);
  }
}

SemaphoreScanner& semaphoreScanner() {
  static SemaphoreScanner scanner;
  return scanner;
}

}  // namespace vt
