// Test helper: a corruption matrix for message bases. A healthy area's files
// are damaged one way at a time, and each operation (list, show, post,
// delete, relink) runs on the damaged area through a fresh base object, as a
// separate program would. The rule checked for every damage and operation:
// the messages that read afterwards are exactly those that read before, with
// the same content (less the one deleted, plus the one posted), and an
// operation either does what it says or answers an error with the files
// unchanged. The format supplies only its files and how to make its base.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "areas/reply_link_rebuild.h"
#include "fido/attributes.h"
#include "msgbase/message_base.h"
#include "tests/msgbase/damage_operations.h"
#include "tests/support/scratch_directory.h"

namespace vt::testing::damage {

// The files of an area by extension (".sqd", ".jhr", ...).
using Files = std::map<std::string, std::string>;

struct Damage {
  std::string name;
  std::function<void(Files&)> apply;
};

struct Format {
  // Makes the base object for an area path (without extension).
  std::function<std::unique_ptr<MessageBase>(const std::string& path)> make;
};

using testing::Operation;
using testing::operationName;

inline uint32_t getLe(const std::string& bytes, size_t at, int size = 4) {
  uint32_t value = 0;
  for (int i = 0; i < size && at + i < bytes.size(); ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

inline void putLe(std::string& bytes, size_t at, uint64_t value, int size = 4) {
  for (int i = 0; i < size && at + i < bytes.size(); ++i) {
    bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// A damage that sets a little-endian field of one file.
inline Damage setField(std::string name, std::string extension, size_t at, uint64_t value,
                       int size = 4) {
  return {std::move(name), [=](Files& files) { putLe(files[extension], at, value, size); }};
}

// One damage per offset: the file cut there (offsets past its end are left out).
inline std::vector<Damage> cuts(const Files& healthy, const std::string& extension,
                                const std::vector<size_t>& offsets) {
  std::vector<Damage> out;
  size_t length = healthy.at(extension).size();
  for (size_t offset : offsets) {
    if (offset >= length) continue;
    out.push_back({extension + " cut at " + std::to_string(offset),
                   [=](Files& files) { files[extension].resize(offset); }});
  }
  return out;
}

// What a message is, apart from its links and attributes, which relink and
// delete may change.
struct Content {
  uint32_t number = 0;
  std::string from, to, subject, text;
  auto operator<=>(const Content&) const = default;
};

struct Snapshot {
  bool opened = false;
  uint32_t count = 0;
  std::vector<std::optional<Content>> messages;  // by index; none: unreadable

  std::vector<Content> readable() const {
    std::vector<Content> out;
    for (const auto& m : messages) {
      if (m) out.push_back(*m);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

inline std::optional<Content> readContent(MessageBase& base, uint32_t index) {
  if (!base.selectMessage(index)) return std::nullopt;
  bool read = base.readMessage(kReadText);
  base.releaseMessage();
  if (!read) return std::nullopt;
  const MessageHeader& h = base.header();
  Content c{h.number, h.fromName, h.toName, h.subject, {}};
  for (const TextLine& line : h.bodyLines) c.text += line.text;
  return c;
}

inline Snapshot readArea(const Format& format, const std::string& path) {
  Snapshot s;
  std::unique_ptr<MessageBase> base = format.make(path);
  s.opened = base->open();
  if (!s.opened) return s;
  s.count = base->messageCount();
  for (uint32_t i = 1; i <= s.count; ++i) s.messages.push_back(readContent(*base, i));
  base->close();
  return s;
}

inline Files readFiles(const std::string& path, const Files& like) {
  Files out;
  for (const auto& entry : like) out[entry.first] = ScratchDirectory::read(path + entry.first);
  return out;
}

inline void fillPost(MessageHeader& h) {
  h.clear();
  h.fromName = "Matrix";
  h.toName = "All";
  h.subject = "Posted into damage";
  h.attributes = attr::kLocal;
  h.controlLines.append("\x01MSGID: 2:240/1 0badcafe\n");
  h.bodyLines.append("A message posted into a damaged area.\n");
  h.bodyLines.append("Its second line.\n");
}

// Runs one operation on the area; answers whether it said it succeeded. A
// failure to open counts as a failed operation. `expected` is the set of
// readable contents afterwards as the operation's answer implies.
inline bool runOperation(const Format& format, const std::string& path, Operation operation,
                         const Snapshot& before, std::vector<Content>& expected) {
  expected = before.readable();
  std::unique_ptr<MessageBase> base = format.make(path);
  if (!base->open()) return false;
  bool ok = true;
  switch (operation) {
    case Operation::List:
      for (uint32_t i = 1; i <= base->messageCount(); ++i) {
        std::optional<Content> c = readContent(*base, i);
        EXPECT_EQ(c, before.messages[i - 1]) << "message " << i;
      }
      break;
    case Operation::Show:
      // Every message the list showed is found by its number.
      for (const Content& c : before.readable()) {
        uint32_t index = base->numberToIndex(c.number);
        EXPECT_NE(index, 0u) << "number " << c.number;
        if (index == 0) continue;
        std::optional<Content> shown = readContent(*base, index);
        EXPECT_TRUE(shown.has_value()) << "number " << c.number;
        if (shown) {
          EXPECT_EQ(shown->number, c.number);
        }
      }
      break;
    case Operation::Post: {
      fillPost(base->header());
      ok = base->writeMessage(false);
      if (ok) {
        std::optional<Content> posted = readContent(*base, base->messageCount());
        EXPECT_TRUE(posted.has_value()) << "the new message does not read back";
        if (posted) {
          EXPECT_EQ(posted->subject, "Posted into damage");
          expected.push_back(*posted);
        }
      }
      break;
    }
    case Operation::Delete: {
      uint32_t index = std::min<uint32_t>(2, base->messageCount());
      if (index == 0) break;
      ok = base->selectMessage(index) && base->deleteMessage();
      if (ok && before.messages[index - 1]) {
        expected.erase(std::find(expected.begin(), expected.end(), *before.messages[index - 1]));
      }
      break;
    }
    case Operation::Relink:
      rebuildReplyLinks(*base);
      break;
  }
  base->close();
  std::sort(expected.begin(), expected.end());
  return ok;
}

// Runs every operation on the area damaged each way, checking the rule.
inline void runMatrix(const Format& format, const Files& healthy,
                      const std::vector<Damage>& damages) {
  for (const Damage& damage : damages) {
    Files damaged = healthy;
    damage.apply(damaged);
    for (Operation operation : {Operation::List, Operation::Show, Operation::Post,
                                Operation::Delete, Operation::Relink}) {
      SCOPED_TRACE(damage.name + ", " + operationName(operation));
      ScratchDirectory dir;
      const std::string path = dir / "area";
      for (const auto& [extension, bytes] : damaged) dir.write("area" + extension, bytes);
      Snapshot before = readArea(format, path);
      Files filesBefore = readFiles(path, damaged);

      std::vector<Content> expected;
      bool ok = runOperation(format, path, operation, before, expected);

      Snapshot after = readArea(format, path);
      bool unchanged = readFiles(path, damaged) == filesBefore;
      if (!before.opened) {
        EXPECT_FALSE(after.opened);
        EXPECT_TRUE(unchanged) << "an area that does not open was changed";
        continue;
      }
      EXPECT_TRUE(after.opened) << "the area no longer opens";
      if (!ok || operation == Operation::List || operation == Operation::Show) {
        EXPECT_TRUE(unchanged) << "files changed by an operation that "
                               << (ok ? "only reads" : "answered an error");
      }
      if (ok && operation == Operation::Delete && before.count > 0) {
        EXPECT_EQ(after.count + 1, before.count);
      }
      EXPECT_TRUE(after.readable() == expected) << "readable before: " << before.readable().size()
                                                << ", expected after: " << expected.size()
                                                << ", readable after: " << after.readable().size();
    }
  }
}

}  // namespace vt::testing::damage
