/*
 * Holds the maps of both map files in four lists, one per direction and level, plus an optional
 * Unicode table per direction, and provides the process-wide instance. load builds each file's
 * path, loadFile reads up to 16 MiB of it, and addFileBytes checks the header and appends the
 * records in file order. findMap searches a list front to back, so the earlier of two same-named
 * maps wins. Nothing is cleared before loading; a second load appends until clear is called.
 */
#include "charset/charset_maps.h"

#include "base/file_access.h"
#include "base/text_helpers.h"

namespace vt {

namespace {

// Largest map file read: far more maps than any installation ships.
constexpr int64_t kMaxMapFileSize = 16 * 1024 * 1024;

size_t directionIndex(CharsetDirection direction) {
  return direction == CharsetDirection::Read ? 0 : 1;
}

}  // namespace

// Read level 1 is slot 0, read level 2 slot 1, write level 1 slot 2 and write level 2 slot 3; any
// level other than 1 lands in a level-2 slot, so findMap rejects other levels first.
size_t CharsetMaps::slot(CharsetDirection direction, int level) {
  return directionIndex(direction) * 2 + (level == kLevel7Bit ? 0 : 1);
}

bool CharsetMaps::addFileBytes(CharsetDirection direction, std::string_view bytes) {
  if (bytes.size() < kMapFileHeaderSize ||
      !isMapFileHeader(reinterpret_cast<const uint8_t*>(bytes.data()))) {
    return false;
  }
  // Runs while a whole record remains: a 600-byte file yields records at 12 and 300, and its last
  // 12 bytes are ignored.
  for (size_t at = kMapFileHeaderSize; bytes.size() - at >= kMapRecordSize; at += kMapRecordSize) {
    CharsetMap map = decodeMapRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at));
    if (map.level == kLevel7Bit || map.level == kLevel8Bit) {
      maps_[slot(direction, map.level)].push_back(std::move(map));
    } else if (map.level == kLevelUnicodeTable) {
      // A later level-4 record replaces an earlier one of the same direction.
      unicode_[directionIndex(direction)] = UnicodeTable::fromRecord(map);
    }
  }
  return true;
}

CharsetMaps::FileStatus CharsetMaps::loadFile(CharsetDirection direction, const std::string& path) {
  FileOpenFailure failure;
  auto file = openRegularFile(path, "rb", &failure);
  // Any open failure other than a non-regular file counts as Missing, which load does not treat as
  // an error.
  if (!file) return failure.notRegular ? FileStatus::NotRegular : FileStatus::Missing;
  int64_t length = file->length();
  if (length < 0) return FileStatus::Missing;
  if (length > kMaxMapFileSize) length = kMaxMapFileSize;
  std::string bytes(static_cast<size_t>(length), '\0');
  // A short read shrinks the buffer to the bytes actually read; an empty file or one under 12
  // bytes then comes out Invalid.
  bytes.resize(file->read(bytes.data(), bytes.size()));
  return addFileBytes(direction, bytes) ? FileStatus::Loaded : FileStatus::Invalid;
}

bool CharsetMaps::load(const std::string& directory, std::string* badFile) {
  struct FileOf {
    CharsetDirection direction;
    std::string_view name;
  };
  for (const FileOf& f : {FileOf{CharsetDirection::Read, kReadMapsFile},
                          FileOf{CharsetDirection::Write, kWriteMapsFile}}) {
    std::string path = directory;
    if (!path.empty() && !isPathSeparator(path.back())) path += '/';
    path += f.name;
    FileStatus status = loadFile(f.direction, path);
    // Only these two statuses stop loading; a bad readmaps.dat returns before writmaps.dat is
    // tried.
    if (status == FileStatus::Invalid || status == FileStatus::NotRegular) {
      if (badFile != nullptr) {
        *badFile = std::string(f.name);
        if (status == FileStatus::NotRegular) *badFile += " (not a regular file)";
      }
      return false;
    }
  }
  return true;
}

void CharsetMaps::clear() {
  for (auto& list : maps_) list.clear();
  for (auto& table : unicode_) table.reset();
}

const CharsetMap* CharsetMaps::findMap(std::string_view name, CharsetDirection direction,
                                       int level) const {
  if (level != kLevel7Bit && level != kLevel8Bit) return nullptr;
  for (const CharsetMap& map : maps_[slot(direction, level)]) {
    const std::string& mapName =
        direction == CharsetDirection::Read ? map.sourceName : map.targetName;
    if (mapNameMatches(mapName, name)) return &map;
  }
  return nullptr;
}

const std::vector<CharsetMap>& CharsetMaps::maps(CharsetDirection direction, int level) const {
  return maps_[slot(direction, level)];
}

const UnicodeTable& CharsetMaps::unicodeTable(CharsetDirection direction) const {
  const auto& table = unicode_[directionIndex(direction)];
  return table ? *table : cp437Table();
}

std::vector<std::string> CharsetMaps::writableCharsets() const {
  std::vector<std::string> names;
  for (int level : {kLevel8Bit, kLevel7Bit}) {
    for (const CharsetMap& map : maps(CharsetDirection::Write, level)) {
      if (map.targetName.empty()) continue;
      bool known = false;
      // The comparison ignores case, so the first spelling of a target name that is met is the one
      // listed.
      for (const std::string& name : names) known = known || equalsNoCase(name, map.targetName);
      if (!known) names.push_back(map.targetName);
    }
  }
  names.emplace_back("UTF-8");
  return names;
}

CharsetMaps& charsetMaps() {
  static CharsetMaps maps;
  return maps;
}

std::string CharsetMapsLoad::message() const {
  if (loaded) return {};
  return "Invalid charset translation file " + badFile + ".\n";
}

CharsetMapsLoad readCharsetMaps(const std::string& directory) {
  CharsetMapsLoad result;
  result.loaded = charsetMaps().load(directory, &result.badFile);
  return result;
}

std::string charsetMapsDirectory(const std::string& homeDirectory,
                                 const std::string& dataDirectory) {
  for (std::string_view name : {kReadMapsFile, kWriteMapsFile}) {
    std::string path = homeDirectory;
    if (!path.empty() && !isPathSeparator(path.back())) path += '/';
    path += name;
    // Either file is enough; load then looks for both in the home directory.
    if (fileExists(path)) return homeDirectory;
  }
  // With no data directory the home directory is returned even though it holds neither file, which
  // load treats as having no maps.
  return dataDirectory.empty() ? homeDirectory : dataDirectory;
}

}  // namespace vt
