// The area list, the editor's home screen, and what the other screens use of
// it: the area picker, the count and personal-mail scans, catching an area
// up, and the current area that the main screen flow opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reader/area_list_screen.h"
#include "ui/rect.h"

namespace vt {

// The area the area list last opened (an index into areaList()); -1 before.
int currentArea();
void setCurrentArea(int areaIndex);

// The home screen over rows 0 .. screen height - 2 with the configured
// layout, options and starting view mode. It is the one the scans redraw
// while it exists.
std::unique_ptr<TAreaListScreen> makeMainAreaList();

// Runs the area list until a command leaves it: cmOpenList or cmOpenReader
// (after setting the current area, on the home screen only) or cmQuit (also
// when the editor was asked to end). Help topic 1000 on F1.
int32_t runAreaList(TAreaListScreen& screen);

// The area picker: a second area list over `bounds` showing every area, the
// given area focused (none: -1). Answers the area of the focused row when
// it is left with an open command, -1 when it is left with a quit command.
int pickArea(int areaIndex, const TRect& bounds);

// The count scan (personal false) or the personal-mail scan over the listed
// areas, with the progress window; Esc stops it. Bases that do not open are
// reported once at the end. The home screen is drawn again afterwards, its
// view re-applied.
void rescanAreas(bool personal, const std::vector<int>& areaIndices);

// The scans of the configured start-up passes: the count scan over the areas
// of the first pass lists, then the personal-mail scan over those of the
// second. Nothing when both include lists are empty.
void startupScan();

// Tells that the base of the areas named by tags cannot be opened: language
// text 9 with the base's error text and, when there is one, the detail.
void reportOpenError(const std::string& tags, uint32_t error, const std::string& detail);

// Sets the area's last read to its highest message and stores it in the base;
// a base that does not open is reported. True when stored.
bool markAreaRead(int areaIndex);

}  // namespace vt
