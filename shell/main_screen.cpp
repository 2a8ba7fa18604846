#include "shell/main_screen.h"

#include <memory>
#include <string>

#include "areas/message_base_factory.h"
#include "config/area_list.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/area_kinds.h"
#include "reader/area_list.h"
#include "reader/highlight_text.h"
#include "reader/message_list.h"
#include "reader/message_reader.h"
#include "reader/screen_commands.h"
#include "search/message_search.h"
#include "shell/input_histories.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "writer/text_rescue.h"
#include "writer/writing_command_handler.h"

namespace vt {

namespace {

// The configuration has no per-kind rescan option: after a netmail area was
// used, the mail addressed to the user is counted again (replies may have
// been read or written); other areas keep their counts.
void rescanAfterUse(int areaIndex) {
  auto& records = areaList().records;
  if (areaIndex < 0 || areaIndex >= static_cast<int>(records.size())) return;
  if (records[static_cast<size_t>(areaIndex)]->kind() != kKindNetmail) return;
  rescanAreas(true, {areaIndex});
}

// Names the files that kept the text of an editor that ended abnormally (in
// this run or an earlier one), so the user can take the text back.
void tellRescuedTexts() {
  const std::vector<std::string> files = rescueFiles(settings().homeDirectory);
  if (files.empty()) return;
  constexpr size_t kShown = 5;
  std::string list;
  for (size_t i = 0; i < files.size() && i < kShown; ++i) {
    if (!list.empty()) list += '\n';
    for (char c : files[i]) list += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  }
  if (files.size() > kShown) list += "\n...";
  messageBox(languageFormat(Text::RescuedTextKept, {list}));
}

bool isOpenCommand(int32_t command) {
  return command == cmOpenList || command == cmOpenListFiltered || command == cmOpenReader;
}

}  // namespace

int32_t openArea(int areaIndex, int32_t command) {
  auto& records = areaList().records;
  if (areaIndex < 0 || areaIndex >= static_cast<int>(records.size())) return 0;
  AreaRecord& area = *records[static_cast<size_t>(areaIndex)];
  if (area.isSeparator()) return 0;

  std::string why;
  std::unique_ptr<MessageBase> base = createMessageBase(area, &why);
  if (!base || !base->open()) {
    if (base) {
      reportOpenError(area.tag, base->error(), base->errorDetail());
    } else {
      reportOpenError(area.tag, kErrorMissing, why);
    }
    if (base) base->close();
    return 0;
  }

  int32_t result = 0;
  {
    TMessageList list(TRect(0, 0, screenWidth() - 1, screenHeight() - 2), base.get());
    while (result == 0) {
      if (command == cmOpenListFiltered) {
        if (list.viewMode() != kViewThread) list.setViewMode(kViewThread);
        command = runMessageList(list);
      } else if (command == cmOpenList) {
        command = runMessageList(list);
      }
      if (command != cmOpenReader) {
        result = command;
        break;
      }
      TMessageReader reader(std::move(base));
      // The reader's highlight prompt offers the search texts.
      setSearchTextHistory(inputHistories() ? &inputHistories()->searchTexts : nullptr);
      const int32_t exit = reader.run();
      setSearchTextHistory(nullptr);
      base = reader.takeBase();
      if (base.get() != list.base()) list.setBase(base.get());
      if (exit == cmOpenList || exit == cmOpenListFiltered) {
        command = exit;
      } else {
        result = exit;
      }
    }
    // The reader may have ended the area itself (a quit, the area list):
    // the area's counts follow what was read, as when the list is left.
    list.recordCounts();
  }

  // The reader may have moved to another area: the close and the rescan
  // belong to the area whose base is open now. The count runs on a base of
  // its own, so this one is closed first.
  base->close();
  base.reset();
  rescanAfterUse(currentArea());
  return result;
}

void runMainScreen() {
  // The reader's writing commands go to the writing flows.
  installWritingCommands();
  // The reader's search command and its continuation go to the search.
  installSearchCommands();
  std::unique_ptr<TAreaListScreen> areas = makeMainAreaList();
  tellRescuedTexts();
  startupScan();
  areas->focusRow(0);
  for (;;) {
    const int32_t command = runAreaList(*areas);
    if (command == cmQuit) break;
    if (!isOpenCommand(command)) continue;
    if (openArea(currentArea(), command) == cmQuit) break;
    areas->focusArea(currentArea());
  }
}

}  // namespace vt
