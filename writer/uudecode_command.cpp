#include "writer/uudecode_command.h"

#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "config/language.h"
#include "config/settings.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "reader/rot13.h"
#include "ui/message_box.h"
#include "writer/uudecode.h"

namespace vt {
namespace {

// A name from a message as it may be shown: control bytes become "?" and a
// long one is cut, so that no byte of it reaches the terminal as a command.
constexpr size_t kShownNameLength = 60;

std::string shownName(std::string_view name) {
  std::string shown;
  for (char c : name.substr(0, kShownNameLength)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 32 || byte == 127 || (byte >= 128 && byte <= 159) ? '?' : c;
  }
  if (name.size() > kShownNameLength) shown += "...";
  return shown;
}

std::string pathIn(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  const char last = directory.back();
  return last == '/' || last == '\\' ? directory + name : directory + "/" + name;
}

// Makes the output file new under the block's name, or under a name the user
// gives when that one is taken. Null when the block is to be skipped (the
// user said so, or the file cannot be made, which was told).
std::unique_ptr<platform::File> createOutput(const std::string& directory, std::string name,
                                             const UudecodePrompts& prompts, std::string& path) {
  for (;;) {
    path = pathIn(directory, name);
    if (auto file = platform::File::createExact(path)) return file;
    if (errno != EEXIST) {
      prompts.tell(languageFormat(Text::CannotCreateFile, {shownName(name)}));
      return nullptr;
    }
    // Never replaced: another name, confined to the folder like the first.
    std::string offered = name;
    for (;;) {
      if (!prompts.askName(languageText(Text::FileToWritePrompt), offered)) return nullptr;
      name = decodedFileName(offered);
      if (!name.empty()) break;
      prompts.tell(languageFormat(Text::CannotCreateFile, {shownName(offered)}));
    }
  }
}

// Writes one block; true when its file was made whole.
bool writeBlock(const UudecodedBlock& block, const std::string& directory,
                const UudecodePrompts& prompts) {
  const std::string name = decodedFileName(block.name);
  if (name.empty()) {
    prompts.tell(languageFormat(Text::CannotCreateFile, {shownName(block.name)}));
    return false;
  }
  if (!prompts.confirm(languageFormat(Text::DecodeFile, {name}))) return false;
  std::string path;
  std::unique_ptr<platform::File> file = createOutput(directory, name, prompts, path);
  if (file == nullptr) return false;
  const bool whole = file->write(block.bytes) && file->flush();
  file.reset();
  if (!whole) {
    // The file is ours (made new above): a part of it is not left behind.
    platform::removeFile(path);
    prompts.tell(languageFormat(Text::CannotCreateFile, {shownName(path)}));
    return false;
  }
  // What came before a line that is not uuencoded stays written.
  if (block.badLine) prompts.tell(languageText(Text::BadUuencodedLine));
  return true;
}

}  // namespace

UudecodePrompts stockUudecodePrompts() {
  UudecodePrompts prompts;
  prompts.confirm = [](const std::string& question) { return confirmBox(question); };
  prompts.tell = [](const std::string& message) { messageBox(message); };
  prompts.askName = [](const std::string& prompt, std::string& name) {
    return inputBox(prompt, name, static_cast<int>(kMaxDecodedNameLength), nullptr, 0);
  };
  return prompts;
}

std::string uudecodeDirectory() {
  const std::string& home = settings().homeDirectory;
  return home.empty() ? std::string(".") : home;
}

UudecodeSummary uudecodeText(const TextLineList& text, const std::string& directory,
                             const UudecodePrompts& prompts) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size());
  for (const TextLine& line : text) lines.emplace_back(line.text);

  UudecodeSummary summary;
  UudecodedBlock block;
  size_t next = 0;
  for (size_t from = 0; nextUudecodedBlock(lines, from, block, next); from = next) {
    ++summary.blocks;
    if (writeBlock(block, directory, prompts)) ++summary.written;
  }
  if (summary.blocks == 0) prompts.tell(languageText(Text::NoUuencodedFile));
  return summary;
}

UudecodeSummary uudecodeMessageText(const TextLineList& text, bool rot13Shown) {
  if (!rot13Shown) return uudecodeText(text, uudecodeDirectory(), stockUudecodePrompts());
  TextLineList sent;
  for (const TextLine& line : text) sent.append(line.text);
  rot13Lines(sent);
  return uudecodeText(sent, uudecodeDirectory(), stockUudecodePrompts());
}

}  // namespace vt
