/*
 * Drives the area list screen. runAreaList reads events in a loop, maps key-binding commands to
 * moves, views, tags, scans and programs, feeds other keys into incremental search, and returns
 * the screen command that closes the list. The file-level current holds the area chosen from the
 * main list. homeScreen points at the main list while it runs, so scans started anywhere can
 * redraw it. Scans go through rescanAreas, which shows progress and reports areas that failed to
 * open, and marking areas read goes through markAreaRead.
 */
#include "reader/area_list.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "areas/area_scan.h"
#include "areas/message_base_factory.h"
#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "config/settings.h"
#include "msgbase/message_base.h"
#include "reader/area_list_menus.h"
#include "reader/area_views.h"
#include "reader/program_runner.h"
#include "reader/screen_commands.h"
#include "reader/writing_commands.h"
#include "ui/event.h"
#include "ui/exit_request.h"
#include "ui/help_request.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace vt {
namespace {

constexpr int kAreaListHelpTopic = 1000;
// Failed areas named in the report at the end of a scan.
constexpr size_t kReportedFailures = 5;

// Area commands: the CRCs of their names in the key-binding file.
namespace area {
constexpr int32_t kOpen = 0x184C, kOpenList = 0xF5A2, kRead = 0x75E5, kQuit = 0xBF72,
                  kQuitAsk = 0x477E;
constexpr int32_t kUp = 0x06F1, kDown = 0x2C92, kPageUp = 0xCDD7, kPageDown = 0x0E6A,
                  kFirst = 0x7ED6, kLast = 0xC1C0;
constexpr int32_t kNextUnread = 0x0A0D, kNextGroup = 0x0BE4, kNumberMode = 0x6AD0;
constexpr int32_t kTag = 0x1EA8, kTagMenu = 0x1E0A, kTagsLoad = 0x6163, kTagsSave = 0xC4E9;
constexpr int32_t kViewAll = 0x6C35, kViewTagged = 0x10CE, kViewUnread = 0x5180,
                  kViewTaggedUnread = 0xFEE0;
constexpr int32_t kMarkRead = 0xB59A, kRescanAll = 0xA58C, kPersonalScan = 0x2559;
constexpr int32_t kShell = 0xD8C0, kRunProgram = 0x068A, kDeleteFile = 0xFC80, kUserMenu = 0xA3BC;
}  // namespace area

// Index of the current area, -1 until one is set.
int current = -1;
// Null when no main list is running; set and restored by runAreaList.
TAreaListScreen* homeScreen = nullptr;

// The progress of a scan in the progress window; Esc stops it.
class ScanProgressWindow : public ScanObserver {
 public:
  bool aborted() override { return userAborted(); }
  void progress(int currentArea, int total, const AreaRecord& area) override {
    updateProgress(static_cast<uint32_t>(currentArea), static_cast<uint32_t>(total),
                   languageFormat(Text::ScanningArea, {area.tag}));
  }
  // Keeps the error and detail of the first failure only, and names at most kReportedFailures
  // areas: seven failures list five tags followed once by ", ...".
  void openFailed(const AreaRecord& area, uint32_t error, const std::string& detail) override {
    if (failures_ == 0) {
      error_ = error;
      detail_ = detail;
    }
    if (failures_ < kReportedFailures) {
      if (!tags_.empty()) tags_ += ", ";
      tags_ += area.tag;
    } else if (failures_ == kReportedFailures) {
      tags_ += ", ...";
    }
    ++failures_;
  }
  void report() const {
    if (failures_ > 0) reportOpenError(tags_, error_, detail_);
  }

 private:
  size_t failures_ = 0;
  std::string tags_;
  uint32_t error_ = 0;
  std::string detail_;
};

// Assumes the argument starts with [group], as chosenBy checks. "[group]#3" picks areas whose
// group is numeric and equal to 3, "[group]a" picks areas whose group is a letter, matched without
// case, and "[group]" alone picks none.
bool isGroupArgument(const std::string& argument, const AreaRecord& area) {
  constexpr std::string_view kGroup = "[group]";
  std::string_view rest = std::string_view(argument).substr(kGroup.size());
  if (rest.empty()) return false;
  if (rest[0] == '#') {
    const int number = std::atoi(std::string(rest.substr(1)).c_str());
    return area.groupIsNumber() && area.group == number;
  }
  return !area.groupIsNumber() && asciiUpper(static_cast<char>(area.group)) == asciiUpper(rest[0]);
}

// Whether the area is chosen by one argument of the catch-up command.
bool chosenBy(const std::string& argument, const AreaRecord& area) {
  if (equalsNoCase(argument, "[tagged]")) return (area.areaFlags & kAreaTagged) != 0;
  if (equalsNoCase(argument, "[untagged]")) return (area.areaFlags & kAreaTagged) == 0;
  if (startsWithNoCase(argument, "[group]")) return isGroupArgument(argument, area);
  // Any other argument is a wildcard pattern matched against the area tag without case.
  return wildMatchNoCase(area.tag, argument);
}

// Applies each argument from nextArgument in turn to every non-separator area, stopping between
// arguments when the user aborts; the view is reapplied once, after all arguments.
void markReadByArguments(TAreaListScreen& screen, const std::string& first) {
  std::optional<std::string> argument = first;
  AreaList& areas = screen.areas();
  while (argument) {
    if (userAborted()) break;
    for (int i = 0; i < areas.count(); ++i) {
      const AreaRecord& area = areas.at(i);
      if (!area.isSeparator() && chosenBy(*argument, area)) markAreaRead(i);
    }
    argument = nextArgument();
  }
  screen.reapplyView();
}

std::vector<int> shownAreas(const TAreaListScreen& screen) {
  return screen.rows();
}

// Leaves the list on an open command: the current area is set on the home
// screen only.
int32_t openFocused(TAreaListScreen& screen, int32_t command) {
  // With no area focused it answers 0, so the list stays open; only the main list changes the
  // current area, so a picker leaves it as it was.
  if (screen.focusedArea() < 0) return 0;
  if (screen.isMainList()) setCurrentArea(screen.focusedArea());
  return command;
}

// One command; answers the screen command that ends the list, or 0.
int32_t handleCommand(TAreaListScreen& screen, int32_t code) {
  switch (code) {
    case area::kOpen:
    case area::kOpenList:
      return openFocused(screen, cmOpenList);
    case area::kRead:
      return openFocused(screen, cmOpenReader);
    case area::kQuit:
      return cmQuit;
    case area::kQuitAsk:
      // A nested list quits without asking; only the main list asks for confirmation.
      if (!screen.isMainList()) return cmQuit;
      return confirmBox(languageText(Text::QuitVeltrim)) ? cmQuit : 0;
    case area::kUp:
      screen.moveUp();
      return 0;
    case area::kDown:
      screen.moveDown();
      return 0;
    case area::kPageUp:
      screen.pageUp();
      return 0;
    case area::kPageDown:
      screen.pageDown();
      return 0;
    case area::kFirst:
      screen.moveFirst();
      return 0;
    case area::kLast:
      screen.moveLast();
      return 0;
    case area::kNextUnread:
      screen.nextUnread();
      return 0;
    case area::kNextGroup:
      screen.nextGroup();
      return 0;
    case area::kNumberMode:
      screen.toggleNumberMode();
      return 0;
    case area::kTag:
      screen.toggleTag();
      return 0;
    case area::kTagMenu:
      runTagMenu(screen);
      return 0;
    case area::kTagsLoad:
      // A file argument loads that tag set directly; without one, chooseTagSet is called for
      // loading.
      if (std::optional<std::string> file = nextArgument()) {
        loadTagsFrom(screen, *file);
      } else {
        chooseTagSet(screen, false);
      }
      return 0;
    case area::kTagsSave:
      if (std::optional<std::string> file = nextArgument()) {
        std::optional<std::string> comment = nextArgument();
        // The comment argument is optional and defaults to the language's default tag-set comment.
        saveTagsTo(screen, *file, comment ? *comment : languageText(Text::TagSetDefaultComment));
      } else {
        chooseTagSet(screen, true);
      }
      return 0;
    case area::kViewAll:
      screen.setView(kViewAll);
      return 0;
    case area::kViewTagged:
      screen.setView(kViewTagged);
      return 0;
    case area::kViewUnread:
      screen.setView(kViewUnread);
      return 0;
    case area::kViewTaggedUnread:
      screen.setView(kViewTaggedUnread);
      return 0;
    case area::kMarkRead:
      // With arguments, every matching area is caught up; without, only the focused one.
      if (std::optional<std::string> first = nextArgument()) {
        markReadByArguments(screen, *first);
      } else if (screen.focusedArea() >= 0) {
        markAreaRead(screen.focusedArea());
      }
      return 0;
    case area::kRescanAll:
      // Only the rows the screen currently shows are scanned.
      rescanAreas(false, shownAreas(screen));
      return 0;
    case area::kPersonalScan:
      rescanAreas(true, shownAreas(screen));
      return 0;
    case area::kDeleteFile:
      if (areaFileDeletion()) {
        // The deletion handler is called only when one is set, with nullptr when no area is
        // focused.
        areaFileDeletion()(screen.focusedArea() >= 0 ? &areaList().at(screen.focusedArea())
                                                     : nullptr);
      }
      return 0;
    case area::kShell:
      runShell();
      return 0;
    case area::kRunProgram: {
      // The programs see the focused area through a base object that is
      // not opened (no current message).
      std::unique_ptr<MessageBase> base;
      if (screen.focusedArea() >= 0)
        base = createMessageBase(screen.areas().at(screen.focusedArea()));
      runPrograms(base.get());
      return 0;
    }
    case area::kUserMenu:
      runAreaUserMenu(screen);
      return 0;
    default:
      return 0;
  }
}

void handleKey(TAreaListScreen& screen, KeyCode key) {
  // The low byte is the character: anything at 0x20 or above extends the search, and any other key
  // not handled above clears it.
  const uint8_t character = static_cast<uint8_t>(key & 0xFF);
  if (key == kbF1) {
    screen.clearSearch();
    requestHelp(kAreaListHelpTopic);
  } else if (key == kbBackspace) {
    screen.eraseSearchCharacter();
  } else if (character >= 0x20) {
    screen.typeSearchCharacter(static_cast<char>(character));
  } else {
    screen.clearSearch();
  }
}

}  // namespace

void reportOpenError(const std::string& tags, uint32_t error, const std::string& detail) {
  // Appends the detail in parentheses when there is one, as "text (detail)", and shows it with the
  // tags in one message box.
  std::string text = errorText(error);
  if (!detail.empty()) text += " (" + detail + ")";
  messageBox(languageFormat(Text::AreaErrorBox, {tags, text}));
}

int currentArea() {
  return current;
}

void setCurrentArea(int areaIndex) {
  current = areaIndex;
}

std::unique_ptr<TAreaListScreen> makeMainAreaList() {
  const Settings& s = settings();
  const uint16_t options = areaListOptions(s);
  auto screen = std::make_unique<TAreaListScreen>(
      areaList(), TRect(0, 0, screenWidth() - 1, screenHeight() - 2), true, options,
      s.areaListLayout);
  // Bits 4 to 7 of the options select the first view, so options 0x25 gives mode 2. Only a mode
  // equal to one of the three filtered views is applied; any other value keeps the screen's
  // default.
  const int mode = (options >> 4) & 0x0F;
  if (mode != kViewAll &&
      (mode == kViewTagged || mode == kViewUnread || mode == kViewTaggedUnread)) {
    screen->setView(mode);
  }
  return screen;
}

int32_t runAreaList(TAreaListScreen& screen) {
  // Only a main list becomes homeScreen, and the previous value is restored on leaving, so after
  // return it no longer names this screen.
  TAreaListScreen* previousHome = homeScreen;
  if (screen.isMainList()) homeScreen = &screen;
  int32_t result = 0;
  while (result == 0) {
    if (exitRequested()) {
      result = cmQuit;
      break;
    }
    screen.drawView();
    screen.showFocusStatus();
    TEvent event;
    getEvent(event, kAreaListContext);
    if (event.kind == evCommand) {
      // Any command clears the incremental search first; an exit request becomes cmQuit.
      screen.clearSearch();
      result = event.code == cmExitRequest ? cmQuit : handleCommand(screen, event.code);
    } else if (event.kind == evKey) {
      handleKey(screen, static_cast<KeyCode>(event.code));
    }
  }
  if (screen.isMainList()) homeScreen = previousHome;
  return result;
}

int pickArea(int areaIndex, const TRect& bounds) {
  const Settings& s = settings();
  TAreaListScreen picker(areaList(), fitOnScreen(bounds), false, areaListOptions(s),
                         s.areaListLayout);
  picker.setView(kViewAll);
  if (areaIndex >= 0) picker.focusArea(areaIndex);
  const int32_t command = runAreaList(picker);
  // Quitting the picker answers -1; any other closing command answers the focused area, which may
  // itself be -1.
  return command == cmQuit ? -1 : picker.focusedArea();
}

void rescanAreas(bool personal, const std::vector<int>& areaIndices) {
  // The status line, when there is one, shows the scan while it runs and is blanked afterwards.
  if (TMainStatusLine* line = mainStatusLine()) line->setText(languageText(Text::ScanningAreas));
  ScanProgressWindow observer;
  scanAreas(areaList(), settings(), personal ? ScanKind::Personal : ScanKind::Count, areaIndices,
            &observer);
  closeProgress();
  if (TMainStatusLine* line = mainStatusLine()) line->setText("");
  // Failures are reported after the progress window is closed and the status line cleared.
  observer.report();
  if (homeScreen) {
    // Only a filtered view is reapplied before the home list is redrawn.
    if (homeScreen->viewMode() != kViewAll) homeScreen->reapplyView();
    homeScreen->drawView();
  }
}

void startupScan() {
  const Settings& s = settings();
  // Nothing is scanned when neither pass names any areas; the counting pass runs before the
  // personal pass, each only when its patterns select something.
  if (s.firstPassAreas.empty() && s.secondPassAreas.empty()) return;
  std::vector<int> counted = selectAreasByPatterns(areaList(), s.firstPassAreas,
                                                   s.firstPassExcluded, s.firstPassReincluded);
  if (!counted.empty()) rescanAreas(false, counted);
  std::vector<int> personal = selectAreasByPatterns(areaList(), s.secondPassAreas,
                                                    s.secondPassExcluded, s.secondPassReincluded);
  if (!personal.empty()) rescanAreas(true, personal);
}

// Answers false for an index out of range, a separator, or a failed catch-up, which is reported
// with the area's tag; the status line shows the tag while it runs.
bool markAreaRead(int areaIndex) {
  AreaList& areas = areaList();
  if (areaIndex < 0 || areaIndex >= areas.count()) return false;
  AreaRecord& area = areas.at(areaIndex);
  if (area.isSeparator()) return false;
  if (TMainStatusLine* line = mainStatusLine()) line->setText(area.tag);
  uint32_t error = kErrorNone;
  std::string detail;
  if (!catchUpArea(area, settings(), error, &detail)) {
    reportOpenError(area.tag, error, detail);
    return false;
  }
  return true;
}

}  // namespace vt
