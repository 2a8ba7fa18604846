// The pop-up menus of the area list: the tag menu, the tag-set chooser and
// the user menu of the area context, and loading and saving tag files.
#pragma once

#include <string>

#include "reader/area_list_screen.h"

namespace vt {

// Tag all, untag all, tag by pattern, and the four view modes.
void runTagMenu(TAreaListScreen& screen);
// The ten tag sets with their comments; the chosen one is loaded, or (save)
// written after its comment is asked for.
void chooseTagSet(TAreaListScreen& screen, bool save);
// Loads a tag file (one that does not open changes nothing) and re-applies
// the view.
void loadTagsFrom(TAreaListScreen& screen, const std::string& path);
// Saves the tags; a file that cannot be written is silently not written.
void saveTagsTo(TAreaListScreen& screen, const std::string& path, const std::string& comment);
// The user-defined menu entries of the area context for the focused area's
// base type; the chosen entry's commands are played.
void runAreaUserMenu(TAreaListScreen& screen);

}  // namespace vt
