#include "nodelist/compiled_nodelist.h"

#include <algorithm>
#include <array>

#include "base/file_access.h"
#include "nodelist/node_record.h"

namespace vt {

namespace {

constexpr size_t kDetailBytes = 200;  // read of a nodelist line at most

std::string cut(std::string_view text, size_t most) {
  return std::string(text.substr(0, most));
}

}  // namespace

CompiledNodelist::~CompiledNodelist() {
  close();
}

bool CompiledNodelist::open(const std::string& directory, std::string& problem) {
  close();
  const std::string names = joinPath(directory, "nodelist.vtn");
  // vtnc renames a new set of files into place under the install lock: the
  // names file is read and the indexes opened under it, and a names file
  // that was replaced while the lock was awaited is opened again, so the
  // three files always come from one compile.
  for (int attempt = 0;; ++attempt) {
    std::unique_ptr<platform::File> file = openShared(names, "rb");
    if (!file) {
      problem = indexOpenFailure(names);
      return false;
    }
    const bool locked = lockStreamRegion(*file, kNodelistInstallLock, 1);
    if (locked && !platform::pathNamesOpenFile(names, file->handle()) && attempt < 3) continue;
    const bool opened = openSet(directory, *file, problem);
    if (locked) unlockStreamRegion(*file, kNodelistInstallLock, 1);
    return opened;
  }
}

bool CompiledNodelist::openSet(const std::string& directory, platform::File& names,
                               std::string& problem) {
  // Length-prefixed names, one nodelist file each, in list-number order.
  while (lists_.size() < kMaxLists) {
    unsigned char length = 0;
    if (names.read(&length, 1) != 1) break;
    std::string name(length, '\0');
    if (length > 0 && names.read(name.data(), length) != length) break;
    lists_.push_back(name.empty() ? nullptr : openRegularFile(name, "rb"));
  }
  for (auto [index, name] : {std::pair{&users_, "userlist.vti"}, {&nodes_, "nodelist.vti"}}) {
    if (!openIndexForReading(joinPath(directory, name), *index, true)) {
      problem = index->failed() ? indexErrorMessage(*index)
                                : std::string("the node cache cannot be set up");
      close();
      return false;
    }
  }
  users_.compare = compareUserNamePrefix;
  nodes_.compare = compareNodeNoPoint;
  current_ = &users_;
  return true;
}

void CompiledNodelist::close() {
  closeIndex(users_);
  closeIndex(nodes_);
  lists_.clear();
  positioned_ = false;
}

std::string CompiledNodelist::failure() const {
  for (const IndexHandle* index : {&users_, &nodes_}) {
    if (index->failed()) return indexErrorMessage(*index);
  }
  return {};
}

bool CompiledNodelist::moved(int result) {
  positioned_ = result == 1 || result == 0;
  return positioned_;
}

bool CompiledNodelist::locate(std::string_view text) {
  if (!users_.isOpen() || !nodes_.isOpen()) return false;
  if (isFullAddressText(text)) {
    FidoAddress wanted;
    parseAddress(wanted, text);
    current_ = &nodes_;
    NodeRecord key;
    key.zone = static_cast<uint16_t>(wanted.zone);
    key.net = static_cast<uint16_t>(wanted.net);
    key.node = static_cast<uint16_t>(wanted.node);
    key.point = static_cast<uint16_t>(wanted.point);
    uint8_t bytes[NodeRecord::kSize];
    encodeNodeRecord(key, bytes);
    setKey(at_, bytes, NodeRecord::kAddressSize);
    const int found = findEntry(at_, nodes_);
    if (found == -2) return moved(lastEntry(at_, nodes_));
    if (!moved(found)) return false;
    // The node's own entry comes first; its points follow in order: go on to
    // the highest point not above the searched one.
    int steps = 0;
    for (;;) {
      IndexEntry ahead = at_;
      NodeRecord here = decodeNodeRecord(ahead.key());
      if (here.zone != key.zone || here.net != key.net || here.node != key.node ||
          key.point < here.point) {
        break;
      }
      if (nextEntry(at_, nodes_) != 1) {
        at_ = ahead;
        if (lastEntry(at_, nodes_) != 1) return moved(-2);
        return true;
      }
      ++steps;
    }
    if (steps > 0 && prevEntry(at_, nodes_) != 1) return moved(-2);
    return true;
  }
  current_ = &users_;
  setKey(at_, turnName(text));
  const int found = findEntry(at_, users_);
  if (found == -2) return moved(lastEntry(at_, users_));
  return moved(found);
}

bool CompiledNodelist::first() {
  return moved(firstEntry(at_, *current_));
}

bool CompiledNodelist::last() {
  return moved(lastEntry(at_, *current_));
}

bool CompiledNodelist::next() {
  return step(nextEntry, lastEntry);
}

bool CompiledNodelist::previous() {
  return step(prevEntry, firstEntry);
}

bool CompiledNodelist::step(int (*move)(IndexEntry&, IndexHandle&),
                            int (*end)(IndexEntry&, IndexHandle&)) {
  if (!positioned_) return false;
  IndexEntry reached = at_;
  if (move(reached, *current_) == 1) {
    at_ = reached;
    return true;
  }
  // Past the end: the index goes back to the entry it stood at, the last
  // (or first) one, so that a step the other way leaves it.
  end(at_, *current_);
  return false;
}

NodelistEntry CompiledNodelist::entry() {
  NodelistEntry entry;
  if (!positioned_) return entry;
  const bool byAddress = current_ == &nodes_;
  const size_t size = byAddress ? at_.keyLength : at_.dataLength;
  if (size < NodeRecord::kSize) return entry;
  const NodeRecord record = decodeNodeRecord(byAddress ? at_.key() : at_.data());
  entry.address.zone = static_cast<int16_t>(record.zone);
  entry.address.net = static_cast<int16_t>(record.net);
  entry.address.node = static_cast<int16_t>(record.node);
  entry.address.point = static_cast<int16_t>(record.point);
  // The name of the user index, turned back as mail writes it, until the
  // nodelist line gives the sysop name.
  if (!byAddress) entry.sysopName = cut(turnNameBack(getKey(at_)), NodelistEntry::kMaxSysopName);
  readDetails(record.listNumber, record.fileOffset, entry);
  return entry;
}

void CompiledNodelist::readDetails(uint16_t listNumber, uint32_t offset, NodelistEntry& entry) {
  std::array<char, kDetailBytes> bytes{};
  const size_t got = listNumber < lists_.size() && lists_[listNumber] != nullptr
                         ? lists_[listNumber]->readAt(offset, bytes.data(), bytes.size())
                         : 0;
  if (got == 0) {
    entry.systemName = entry.location = entry.phone = entry.baudText = "n/a";
    entry.flagsText.clear();
    return;
  }
  fillFromNodelistLine(std::string_view(bytes.data(), got), entry);
}

}  // namespace vt
