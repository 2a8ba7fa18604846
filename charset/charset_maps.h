// The translation maps of the two map files, readmaps.dat (foreign sets to
// IBM PC) and writmaps.dat (IBM PC to foreign sets), kept per direction and
// level in file order, and the Unicode form of the IBM PC set each file names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/charset_map.h"
#include "charset/unicode_table.h"

namespace vt {

inline constexpr std::string_view kReadMapsFile = "readmaps.dat";
inline constexpr std::string_view kWriteMapsFile = "writmaps.dat";

class CharsetMaps {
 public:
  // Adds the maps held in the bytes of one map file. False, and nothing
  // added, when the bytes are no map file (short, or the header's bytes 4..8
  // are not "IBMPC"). Records of levels other than 1 and 2 are skipped (a
  // level-4 record sets the direction's Unicode table); a short tail is
  // ignored.
  bool addFileBytes(CharsetDirection direction, std::string_view bytes);

  // NotRegular: the name is a device, FIFO or socket, which is never read.
  enum class FileStatus { Loaded, Missing, Invalid, NotRegular };
  FileStatus loadFile(CharsetDirection direction, const std::string& path);

  // Loads readmaps.dat and writmaps.dat from a directory; a file that cannot
  // be opened gives no maps of its direction. False at the first file with a
  // wrong header, or that is not a regular file, whose name is put in badFile
  // (with "(not a regular file)" after it in the second case).
  bool load(const std::string& directory, std::string* badFile = nullptr);

  void clear();

  // The first map of a direction and level whose source name (reading) or
  // target name (writing) equals the first 8 characters of name, ASCII case
  // ignored; null when none matches.
  const CharsetMap* findMap(std::string_view name, CharsetDirection direction, int level) const;

  const std::vector<CharsetMap>& maps(CharsetDirection direction, int level) const;

  // The IBM PC set the direction's file was made for; code page 437 when it
  // names none.
  const UnicodeTable& unicodeTable(CharsetDirection direction) const;

  // Target names of the write maps (level 2 first, then level 1), each once,
  // then "UTF-8": the sets a profile can write in besides IBMPC.
  std::vector<std::string> writableCharsets() const;

 private:
  static size_t slot(CharsetDirection direction, int level);

  std::array<std::vector<CharsetMap>, 4> maps_;
  std::array<std::optional<UnicodeTable>, 2> unicode_;
};

// The process-wide maps, read at start-up and kept for the whole run.
CharsetMaps& charsetMaps();

// What loading the process-wide maps came to.
struct CharsetMapsLoad {
  bool loaded = true;
  std::string badFile;  // the map file with a wrong header, when not loaded
  // "Invalid charset translation file <badFile>.\n"; empty when loaded.
  std::string message() const;
};

// Loads the process-wide maps from a directory (the configuration loader
// calls it once, with charsetMapsDirectory's answer). A map file with a wrong header stops
// the loading and is named in the answer; start-up then ends the program
// with the answer's message and status -1.
CharsetMapsLoad readCharsetMaps(const std::string& directory);

// The folder the maps are read from: the home directory when it holds either
// map file (the user's own set, such as the CP866 one copied there), else the
// data directory with the shipped maps.
std::string charsetMapsDirectory(const std::string& homeDirectory,
                                 const std::string& dataDirectory);

}  // namespace vt
