// Test harness for damaged bases of any format: the files of an area folder
// as data, a snapshot of every message a base reads whole, and the vtbase
// operations (list, show, post, delete, relink) checked against the rule that
// every message readable before is readable after with the same content, and
// that an operation either truly succeeds or reports an error and writes
// nothing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "msgbase/message_base.h"
#include "tests/msgbase/damage_operations.h"
#include "tests/support/json_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace vt::testing {

// The regular files of an area folder: name → bytes.
using FolderFiles = std::map<std::string, std::string>;

// The files of the area's folder, but for the MSGID serial file that vtbase
// keeps beside a base it opens without a configuration.
inline FolderFiles readFolder(const std::string& folder) {
  FolderFiles files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.is_regular_file() && entry.path().filename() != "msgid.dat") {
      files[entry.path().filename().string()] = ScratchDirectory::read(entry.path().string());
    }
  }
  return files;
}

// Makes the folder hold exactly these files.
inline void writeFolder(const std::string& folder, const FolderFiles& files) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  for (const auto& [name, bytes] : files) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Little-endian 16-bit value into a file's bytes (the file grows when short).
inline void putLe16(std::string& bytes, size_t offset, int value) {
  if (bytes.size() < offset + 2) bytes.resize(offset + 2, '\0');
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// One message as a base reads it whole: the header fields every format keeps
// and the text lines.
struct ReadMessage {
  std::string fields;              // everything but the reply links, as one text
  std::string links;               // replyTo and replies
  std::vector<std::string> lines;  // without line feeds
  std::string subject;
  bool operator==(const ReadMessage&) const = default;
};

inline ReadMessage readCurrent(const MessageHeader& h) {
  ReadMessage m;
  std::ostringstream fields;
  auto address = [&](const FidoAddress& a) {
    fields << a.zone << ':' << a.net << '/' << a.node << '.' << a.point << '|';
  };
  const BrokenDownTime& d = h.dateWritten;
  fields << h.fromName << '|' << h.toName << '|' << h.subject << '|';
  address(h.origAddress);
  address(h.destAddress);
  fields << d.year << '-' << d.month << '-' << d.day << ' ' << d.hour << ':' << d.minute << ':'
         << d.second << '|' << h.attributes << '|' << h.timesRead << '|' << h.cost << '|'
         << h.textSize;
  m.fields = fields.str();
  std::ostringstream links;
  links << h.replyTo;
  for (uint32_t reply : h.replies) {
    if (reply != 0) links << ',' << reply;
  }
  m.links = links.str();
  for (const TextLine& line : h.bodyLines) {
    std::string text = line.text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    m.lines.push_back(text);
  }
  m.subject = h.subject;
  return m;
}

// Every message of a base that reads whole, by number (a number that occurs
// more than once has one entry per message).
struct BaseSnapshot {
  bool opened = false;
  uint32_t count = 0;
  uint32_t unreadable = 0;
  std::vector<uint32_t> numbers;  // of every message, readable or not
  std::map<uint32_t, std::vector<ReadMessage>> messages;
};

inline BaseSnapshot takeSnapshot(MessageBase& base) {
  BaseSnapshot snapshot;
  snapshot.opened = base.open();
  if (!snapshot.opened) return snapshot;
  snapshot.count = base.messageCount();
  for (uint32_t index = 1; index <= snapshot.count; ++index) {
    uint32_t number = base.indexToNumber(index);
    snapshot.numbers.push_back(number);
    if (!base.selectMessage(index) || !base.readMessage(kReadText)) {
      ++snapshot.unreadable;
      continue;
    }
    snapshot.messages[number].push_back(readCurrent(base.header()));
    base.releaseMessage();
  }
  base.close();
  return snapshot;
}

// What a damaged area is made of, for one format.
struct AreaUnderTest {
  FolderFiles files;
  // Extra steps on the written folder (entries that are not plain files,
  // permissions).
  std::function<void(const std::string& folder)> finish;
  // The base object of the area in a folder.
  std::function<std::unique_ptr<MessageBase>(const std::string& folder)> makeBase;
  // vtbase's area options for a folder.
  std::function<std::vector<std::string>(const std::string& folder)> vtbaseArea;
  // Files that are no message of the base (or one no operation may change):
  // they must keep their bytes whatever is done to the area.
  std::vector<std::string> untouched;
};

// Messages of `before` that `after` no longer has with the same content, as
// texts for a failure report. `gone` is a number one of whose messages is
// expected to have left; with `ignoreLinks` the reply links may differ.
inline std::vector<std::string> lostMessages(const BaseSnapshot& before, const BaseSnapshot& after,
                                             uint32_t gone = 0, bool ignoreLinks = false) {
  std::vector<std::string> lost;
  for (const auto& [number, messages] : before.messages) {
    auto found = after.messages.find(number);
    std::vector<ReadMessage> left =
        found == after.messages.end() ? std::vector<ReadMessage>() : found->second;
    size_t allowed = number == gone ? 1 : 0;
    for (const ReadMessage& m : messages) {
      auto same = std::find_if(left.begin(), left.end(), [&](const ReadMessage& other) {
        return other.fields == m.fields && other.lines == m.lines &&
               (ignoreLinks || other.links == m.links);
      });
      if (same != left.end()) {
        left.erase(same);
      } else if (allowed > 0) {
        --allowed;
      } else {
        lost.push_back(std::to_string(number) + ": " + m.fields);
      }
    }
  }
  return lost;
}

inline std::vector<JsonValue> jsonLines(const std::string& text) {
  std::vector<JsonValue> values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (std::optional<JsonValue> v = parseJson(line)) values.push_back(*v);
  }
  return values;
}

// What a case expects of the changes: the error code a post and a delete
// answer, 0 when they succeed.
struct Expected {
  uint32_t post = 0;
  uint32_t remove = 0;
};

// Runs one operation through the vtbase program at `vtbase` on a fresh copy
// of the area and checks the rule. The trace names the case.
inline void checkOperation(const std::string& vtbase, const AreaUnderTest& area,
                           Operation operation, Expected expected = {}) {
  SCOPED_TRACE(operationName(operation));
  ScratchDirectory scratch;
  const std::string folder = scratch / "area";
  writeFolder(folder, area.files);
  if (area.finish) area.finish(folder);
  std::unique_ptr<MessageBase> base = area.makeBase(folder);
  BaseSnapshot before = takeSnapshot(*base);
  FolderFiles filesBefore = readFolder(folder);

  std::vector<std::string> args = area.vtbaseArea(folder);
  args.insert(args.begin(), vtbase);
  auto run = [&](std::vector<std::string> more, const std::string& input = "") {
    std::vector<std::string> all = args;
    all.insert(all.end(), more.begin(), more.end());
    ProgramResult r = runProgram(all, input);
    // Success, or an error reported as such; never a crash or a hang.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << " " << r.err;
    if (r.status == 1) {
      EXPECT_EQ(r.err.rfind("vtbase: ", 0), 0u) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
    return r;
  };
  // A change answers as expected; a refused one says why and writes nothing.
  auto checkChange = [&](const ProgramResult& r, uint32_t error) {
    if (error == 0) {
      EXPECT_EQ(r.status, 0) << r.err;
    } else {
      EXPECT_NE(r.err.find("(error " + std::to_string(error) + ")"), std::string::npos) << r.err;
    }
    if (r.status != 0) {
      EXPECT_TRUE(readFolder(folder) == filesBefore) << "a refused change wrote";
    }
  };

  uint32_t gone = 0;
  std::string posted;
  uint32_t postedNumber = 0;
  switch (operation) {
    case Operation::List: {
      ProgramResult r = run({"list"});
      if (!before.opened) {
        EXPECT_EQ(r.status, 1);
        break;
      }
      EXPECT_EQ(r.status == 0, before.unreadable == 0) << r.err;
      std::map<int64_t, int> listed;
      for (const JsonValue& v : jsonLines(r.out)) ++listed[v["number"].number];
      for (const auto& [number, messages] : before.messages) {
        EXPECT_GE(listed[number], static_cast<int>(messages.size())) << number;
      }
      break;
    }
    case Operation::Show:
      // The first and the last message that read whole.
      for (const auto& [number, messages] : before.messages) {
        if (number != before.messages.begin()->first && number != before.messages.rbegin()->first) {
          continue;
        }
        ProgramResult r = run({"show", "--raw", std::to_string(number)});
        ASSERT_EQ(r.status, 0) << number << " " << r.err;
        std::optional<JsonValue> v = parseJson(r.out);
        ASSERT_TRUE(v.has_value()) << r.out;
        bool matches = false;
        for (const ReadMessage& m : messages) {
          matches =
              matches || ((*v)["lines"].texts() == m.lines && (*v)["subject"].text == m.subject);
        }
        EXPECT_TRUE(matches) << "show " << number << " differs from the base's own read";
      }
      break;
    case Operation::Post: {
      posted = "posted into a damaged area";
      ProgramResult r = run(
          {"post", "--from", "Matrix", "--to", "All", "--subject", "Damage", "--orig", "2:240/5"},
          posted + "\n");
      checkChange(r, expected.post);
      if (r.status != 0) break;
      EXPECT_TRUE(before.opened) << "posted into an area that does not open";
      postedNumber = static_cast<uint32_t>(std::stoul(r.out));
      for (uint32_t number : before.numbers) EXPECT_NE(number, postedNumber) << "number reused";
      break;
    }
    case Operation::Delete: {
      if (before.messages.empty()) break;
      gone = before.messages.begin()->first;
      ProgramResult r = run({"delete", std::to_string(gone)});
      checkChange(r, expected.remove);
      if (r.status != 0) gone = 0;
      break;
    }
    case Operation::Relink: {
      ProgramResult r = run({"relink"});
      if (!before.opened) {
        EXPECT_EQ(r.status, 1);
      }
      if (r.status == 0) {
        EXPECT_EQ(r.out.rfind("messages=", 0), 0u) << r.out;
      }
      break;
    }
  }

  FolderFiles filesAfter = readFolder(folder);
  for (const std::string& name : area.untouched) {
    EXPECT_EQ(filesAfter[name], filesBefore[name]) << name << " changed";
  }
  BaseSnapshot after = takeSnapshot(*base);
  std::vector<std::string> lost = lostMessages(before, after, gone, operation == Operation::Relink);
  EXPECT_TRUE(lost.empty()) << "lost or changed: " << ::testing::PrintToString(lost);
  if (gone != 0) {
    size_t left = after.messages.count(gone) ? after.messages.at(gone).size() : 0;
    EXPECT_EQ(left + 1, before.messages.at(gone).size()) << "message " << gone << " not deleted";
  }
  if (postedNumber != 0) {
    auto found = after.messages.find(postedNumber);
    ASSERT_NE(found, after.messages.end())
        << "the posted message " << postedNumber << " is not readable";
    const std::vector<std::string>& lines = found->second.back().lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), posted), lines.end());
  }
}

// Every operation on every damaged area of a table.
struct DamageCase {
  std::string name;
  std::function<void(AreaUnderTest&)> damage;
  Expected expected = {};
};

inline void runDamageMatrix(const std::string& vtbase, const AreaUnderTest& healthy,
                            const std::vector<DamageCase>& cases) {
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    AreaUnderTest area = healthy;
    c.damage(area);
    for (Operation operation : {Operation::List, Operation::Show, Operation::Post,
                                Operation::Delete, Operation::Relink}) {
      checkOperation(vtbase, area, operation, c.expected);
    }
  }
}

}  // namespace vt::testing
