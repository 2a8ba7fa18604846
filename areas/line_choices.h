// The origin, tagline and tear line of a message into an area, by the
// area's choices and the profile's lists (literal entries, random lines of
// files); shared by the editor's writing flows and vtbase.
#pragma once

#include <string>

#include "config/area_record.h"

namespace vt {

// Each is empty when there is none; the tear line falls back to the
// program's name and version.
std::string chooseOrigin(const AreaRecord& area);
std::string chooseTagline(const AreaRecord& area);
std::string chooseTearline(const AreaRecord& area);

}  // namespace vt
