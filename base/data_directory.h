// Where the shipped data files are (the language file, the help file, the
// charset maps, the default key file and template): beside the programs in a
// build tree, or in <prefix>/share/veltrim once installed with the programs
// in <prefix>/bin.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The folder of the installed data files, from the installation prefix.
inline constexpr std::string_view kInstalledDataFolder = "share/veltrim";

// The program directory when the language file veltrm.lng lies there; else
// "<programDirectory>/../share/veltrim" (written without the "..") when that
// folder exists; else the program directory.
std::string dataDirectory(const std::string& programDirectory);

// A shipped file: the copy in `ownDirectory` (the user's home directory) when
// it exists there, else the one in `dataDirectory`; the first when neither
// has it.
std::string shippedFile(const std::string& ownDirectory, const std::string& dataDirectory,
                        std::string_view name);

}  // namespace vt
