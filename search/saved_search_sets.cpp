/*
 * Reads and writes the fifteen saved-set files and runs the menu that loads or saves one.
 * encodeSavedSet and decodeSavedSet convert a set to and from its bytes, and ByteReader refuses
 * any read past the end. loadSavedSet reads a file whole, up to a size cap, and then decodes it.
 * saveSavedSet writes through a temporary file. savedSets joins chooseSet, the file name and one
 * of these two paths to the process-wide list and options.
 */
#include "search/saved_search_sets.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/file_access.h"
#include "config/language.h"
#include "platform/directory.h"
#include "ui/menu_box.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace vt {
namespace {

// Menu item n carries command kSetCommand + n; chooseSet subtracts it again to get the set number.
constexpr int32_t kSetCommand = 1955;
constexpr size_t kNameLimit = 57;  // a name length byte must be below this
// The largest value a 16-bit count can hold; the encoder clamps group and entry counts to it.
constexpr size_t kMaxCount = 0xFFFF;
// A set file is read no further than this; what lies beyond counts as cut.
constexpr size_t kMaxSetFileBytes = size_t{8} << 20;

void putUint16(std::string& out, size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Reads the bytes in order; every read fails once the bytes run out.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool take(size_t count, std::string_view& piece) {
    // Comparing the bytes left with count, instead of adding count to at_, cannot overflow for a
    // huge count; at_ never passes the size.
    if (bytes_.size() - at_ < count) return false;
    piece = bytes_.substr(at_, count);
    at_ += count;
    return true;
  }
  bool uint16(size_t& value) {
    std::string_view piece;
    if (!take(2, piece)) return false;
    // The low byte comes first: the bytes 0x02 0x01 read as 0x0102, which is 258.
    value = static_cast<uint8_t>(piece[0]) | static_cast<size_t>(static_cast<uint8_t>(piece[1]))
                                                 << 8;
    return true;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

const uint8_t* unsignedBytes(std::string_view piece) {
  return reinterpret_cast<const uint8_t*>(piece.data());
}

// An entry record whose flag word carries bits beyond the eight an entry
// uses was not written by this program.
bool flagsDefined(std::string_view record) {
  // Bytes 69 to 71 are the upper three bytes of the little-endian flag word that begins at offset
  // 68 of an entry record.
  return record[69] == 0 && record[70] == 0 && record[71] == 0;
}

std::string shownName(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    const auto byte = static_cast<uint8_t>(c);
    // Only control bytes are replaced; a tab shows as '?', and bytes 0x80 and above stay as they
    // are.
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

std::optional<std::string> readSetFile(const std::string& path) {
  std::unique_ptr<File> file = openRegularFile(path, "rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  // The file is read in 4 KiB pieces until a read gives nothing or the cap is reached. A read
  // error therefore looks like the end of the file, and none is returned only when the file cannot
  // be opened.
  while (bytes.size() < kMaxSetFileBytes) {
    const size_t got = file->read(buffer, std::min(sizeof buffer, kMaxSetFileBytes - bytes.size()));
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return bytes;
}

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// The set menu; the chosen number, or -1 on Esc. names receives what each
// item shows (none for a missing file).
int chooseSet(std::vector<std::optional<std::string>>& names) {
  const Settings& s = settings();
  names.assign(kSavedSetCount, std::nullopt);
  std::unique_ptr<TMenuItem> items;
  // The items are built from the last number down, each new item taking the earlier chain as its
  // successor, so the menu lists sets 0 to 14 in order.
  for (int number = kSavedSetCount - 1; number >= 0; --number) {
    names[static_cast<size_t>(number)] = savedSetName(savedSetFileName(s, number));
    const auto& name = names[static_cast<size_t>(number)];
    const std::string shown = name ? *name : languageText(Text::TagSetEmpty);
    char text[80];
    // The name is padded or cut to exactly 50 columns, so every item has the same width.
    std::snprintf(text, sizeof text, "\b%u\b, %-50.50s", static_cast<unsigned>(number),
                  shown.c_str());
    items = std::make_unique<TMenuItem>(text, "", kSetCommand + number, 0, std::move(items));
  }
  int32_t command = 0;
  {
    // The box is 58 by 17 and centred on the screen. It is destroyed at the end of this block,
    // before the number is worked out.
    TMenuBox menu((screenWidth() - 58) / 2, (screenHeight() - 17) / 2, "", 0, std::move(items));
    command = runMenu(menu);
  }
  const int number = command - kSetCommand;
  // Any command outside the fifteen item commands gives -1.
  return number >= 0 && number < kSavedSetCount ? number : -1;
}

}  // namespace

// Example: the name "abc" with one group of two entries gives 1 + 3 + 267 + 2 + 2 + 2×72 = 419
// bytes.
std::string encodeSavedSet(const SavedSearchSet& set) {
  std::string out;
  const std::string_view name = std::string_view(set.name).substr(0, kMaxSavedSetName);
  // The cut to 56 bytes keeps the length below kNameLimit, so the file's name always decodes.
  out += static_cast<char>(name.size());
  out += name;
  const auto options = set.options.toRecord();
  out.append(reinterpret_cast<const char*>(options.data()), options.size());
  const size_t groups = std::min(set.groups.size(), kMaxCount);
  putUint16(out, groups);
  for (size_t g = 0; g < groups; ++g) {
    const SearchGroup& group = set.groups[g];
    const size_t entries = std::min(group.size(), kMaxCount);
    putUint16(out, entries);
    for (size_t e = 0; e < entries; ++e) {
      const auto record = group[e].toRecord();
      out.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
  }
  return out;
}

std::optional<SavedSearchSet> decodeSavedSet(std::string_view bytes) {
  ByteReader reader(bytes);
  std::string_view piece;
  if (!reader.take(1, piece)) return std::nullopt;
  const size_t nameLength = static_cast<uint8_t>(piece[0]);
  if (nameLength >= kNameLimit) return std::nullopt;
  SavedSearchSet set;
  if (!reader.take(nameLength, piece)) return std::nullopt;
  set.name = std::string(piece);
  if (!reader.take(SearchOptions::kRecordSize, piece)) return std::nullopt;
  set.options = SearchOptions::fromRecord(unsignedBytes(piece));
  size_t groups = 0;
  // A file that ends right after the options still gives a set, with an empty list.
  if (!reader.uint16(groups)) return set;
  // Each count read only promises records; every one is read before it is kept.
  for (size_t g = 0; g < groups; ++g) {
    size_t entries = 0;
    if (!reader.uint16(entries)) break;
    SearchGroup group;
    bool whole = true;
    for (size_t e = 0; e < entries; ++e) {
      // The first bad or missing entry ends the whole decoding, not just its group.
      if (!reader.take(SearchEntry::kRecordSize, piece) || !flagsDefined(piece)) {
        whole = false;
        break;
      }
      group.push_back(SearchEntry::fromRecord(unsignedBytes(piece)));
    }
    // A group with no entries is dropped even when it is whole; reading then goes on to the next
    // group.
    if (!group.empty()) set.groups.push_back(std::move(group));
    if (!whole) break;
  }
  return set;
}

std::string savedSetFileName(const Settings& settings, int number) {
  const std::string& home = settings.homeDirectory;
  // Example: home "/home/x" with number 3 gives "/home/x/veltrm3.smr"; an empty home gives
  // "./veltrm3.smr".
  return (home.empty() ? std::string(".") : home) + "/veltrm" + std::to_string(number) + ".smr";
}

std::optional<std::string> savedSetName(const std::string& path) {
  std::unique_ptr<File> file = openRegularFile(path, "rb");
  if (!file) return std::nullopt;
  uint8_t length = 0;
  char name[kNameLimit];
  // Only the length byte and the name are read. A length of 57 or more, or a file that ends too
  // soon, gives an empty text rather than none, so the menu still tells an existing file from a
  // missing one.
  if (file->read(&length, 1) != 1 || length >= kNameLimit || file->read(name, length) != length) {
    return std::string();
  }
  return shownName(std::string_view(name, length));
}

std::optional<SavedSearchSet> loadSavedSet(const std::string& path) {
  std::optional<std::string> bytes = readSetFile(path);
  if (!bytes) return std::nullopt;
  return decodeSavedSet(*bytes);
}

bool saveSavedSet(const std::string& path, const SavedSearchSet& set) {
  const std::string bytes = encodeSavedSet(set);
  // The temporary file sits next to the target, so the final replace stays within one directory.
  const std::string temporary = path + ".$$$";
  // A stale temporary (or a link under its name) goes first; the new one is
  // created exclusively, so nothing already there is written through.
  platform::removeFile(temporary);
  std::unique_ptr<File> file = File::createExact(temporary);
  if (!file) return false;
  const bool written = file->write(bytes) && file->flush() && !file->hasError();
  // The file is closed before the replace, so the whole contents are on disk when it takes the
  // target's name.
  file.reset();
  if (!written || !platform::replaceFile(temporary, path)) {
    platform::removeFile(temporary);
    return false;
  }
  return true;
}

bool savedSets(bool save) {
  std::vector<std::optional<std::string>> names;
  const int number = chooseSet(names);
  if (number < 0) return false;
  const std::string path = savedSetFileName(settings(), number);
  if (!save) {
    std::optional<SavedSearchSet> set = loadSavedSet(path);
    if (!set) return false;
    searchOptions() = set->options;
    searchList() = std::move(set->groups);
    return true;
  }
  const auto& shown = names[static_cast<size_t>(number)];
  // The prompt starts from the name the menu showed, control bytes already turned into '?', or
  // from the empty-set text, with trailing spaces and tabs removed.
  std::string name = withoutTrailingBlanks(shown ? *shown : languageText(Text::TagSetEmpty));
  if (!inputBox(languageText(Text::TagSetCommentPrompt), name, static_cast<int>(kMaxSavedSetName),
                nullptr, 0)) {
    return false;
  }
  SavedSearchSet set;
  set.name = name;
  set.options = searchOptions();
  set.groups = searchList();
  if (!saveSavedSet(path, set)) messageBox(languageFormat(Text::CannotCreateFile, {path}));
  // Saving changes neither the list nor the options, so it returns false even when the file was
  // written.
  return false;
}

}  // namespace vt
