#include "nodelist/sorted_user_list.h"

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "nodelist/node_record.h"

namespace vt {

namespace {

// The record's start against the key over the key's length, ASCII letters
// without case: <0, 0, >0.
int compareStart(std::string_view record, std::string_view key) {
  return compareNoCase(record.substr(0, key.size()), key);
}

}  // namespace

bool SortedUserList::open(const std::string& path, std::string& problem) {
  close();
  count_ = 0;
  file_ = openRegularFile(path, "rb");
  if (!file_) {
    problem = path + ": the user list cannot be opened";
    return false;
  }
  // The record length is the first line's, line end included (CR LF as the
  // lists are written; a list with bare line feeds works the same).
  char first[kMaxRecord + 1] = {};
  const size_t got = file_->readAt(0, first, sizeof first);
  const std::string_view head(first, got);
  const size_t end = head.find('\n');
  if (end == std::string_view::npos || end + 1 < kMinRecord || end + 1 > kMaxRecord) {
    problem = path + ": the first line is no user list record (10 to 98 bytes)";
    close();
    return false;
  }
  recordLength_ = end + 1;
  const int64_t length = file_->length();
  count_ = length > 0 ? static_cast<uint32_t>(std::min<int64_t>(
                            length / static_cast<int64_t>(recordLength_), UINT32_MAX))
                      : 0;
  return true;
}

bool SortedUserList::recordText(uint32_t n, std::string& text) {
  if (!file_ || n >= count_) return false;
  text.assign(recordLength_, '\0');
  const size_t got = file_->readAt(static_cast<int64_t>(n) * static_cast<int64_t>(recordLength_),
                                   text.data(), recordLength_);
  text.resize(got);
  return got > 0;
}

uint32_t SortedUserList::locate(std::string_view text) {
  if (count_ == 0) return 0;
  const std::string key = turnName(text);
  std::string record;
  uint32_t low = 0;
  uint32_t high = count_ - 1;
  uint32_t probe = 0;
  bool matched = false;
  while (low <= high) {
    probe = low + (high - low) / 2;
    if (!recordText(probe, record)) break;
    const int c = compareStart(record, key);
    if (c == 0) {
      matched = true;
      break;
    }
    if (c < 0) {
      low = probe + 1;
    } else {
      if (probe == 0) break;
      high = probe - 1;
    }
  }
  if (!matched) return probe;
  while (probe > 0 && recordText(probe - 1, record) && compareStart(record, key) == 0) --probe;
  return probe;
}

bool SortedUserList::read(uint32_t n, const FidoAddress& defaults, NodelistEntry& entry) {
  entry = NodelistEntry();
  std::string record;
  if (!recordText(n, record)) return false;
  std::string_view line(record);
  line = line.substr(0, line.find_first_of("\r\n"));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  const size_t blank = line.find_last_of(" \t");
  const std::string_view address = blank == std::string_view::npos ? line : line.substr(blank + 1);
  std::string_view name =
      blank == std::string_view::npos ? std::string_view() : line.substr(0, blank);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  parseAddress(entry.address, address, defaults);
  // The list keeps names turned round for its order; the entry carries the
  // name as it is written in mail ("Smith, John" is John Smith).
  entry.sysopName = turnNameBack(name).substr(0, NodelistEntry::kMaxSysopName);
  entry.phone = "n/a";
  return true;
}

}  // namespace vt
