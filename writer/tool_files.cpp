/*
 * Handles the files of the tool commands. Names come from the caller or a prompt, are expanded for
 * macros against the base, then opened for reading or, after asking how to treat an existing file,
 * for writing. The plain writer keeps the last tear and origin lines in two static slots.
 * readEditedFile appends those back and clears them, so a plain write followed by an edited read
 * carries them through. Reading splits raw bytes on CR, LF or CR LF. Deletion takes names from the
 * key binding, or one name from a prompt.
 */
#include "writer/tool_files.h"

#include <cstdio>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "fido/address.h"
#include "fido/area_kinds.h"
#include "fido/attributes.h"
#include "msgbase/message_base.h"
#include "platform/directory.h"
#include "reader/header_panel.h"
#include "ui/file_prompt.h"
#include "ui/message_box.h"
#include "ui/ui_texts.h"
#include "writer/tool_macros.h"
#include "writer/work_file.h"

namespace vt {

namespace {

// Longest name the input boxes accept.
constexpr int kMostFileName = 249;
// The text file is read in pieces of this many bytes.
constexpr size_t kReadPiece = 4096;

// A function-local static, created on first use, that outlives every command; this lets a
// put-aside line survive from writeTextPlain to readEditedFile.
std::optional<std::string>& tearSlot() {
  static std::optional<std::string> line;
  return line;
}

std::optional<std::string>& originSlot() {
  static std::optional<std::string> line;
  return line;
}

// The name given, or the one asked for with the prompt (none after Esc).
std::optional<std::string> nameOrAsk(std::optional<std::string> name, Text prompt,
                                     TStringList* history) {
  if (name) return name;
  std::string asked;
  // Esc in the input box gives nullopt, which callers treat as a cancel without any message.
  if (!inputBox(languageText(prompt), asked, kMostFileName, history, 0)) return std::nullopt;
  return asked;
}

bool writeAll(MessageBase* base, std::optional<std::string> name, const std::string& text) {
  std::unique_ptr<platform::File> file = openWriteFile(base, std::move(name));
  if (!file) return false;
  return file->write(text) && file->flush();
}

// The line without its LF.
std::string_view lineBodyOf(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return text;
}

// Output longer than 511 characters is cut by snprintf, which still ends the buffer with a NUL.
std::string formatted(const char* format, auto... values) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

}  // namespace

std::unique_ptr<platform::File> openReadFile(MessageBase* base, std::optional<std::string> name) {
  std::optional<std::string> given =
      nameOrAsk(std::move(name), Text::FileToReadPrompt, fileNameHistory());
  if (!given) return nullptr;
  const std::string expanded = expandFileNameMacros(*given, base);
  std::unique_ptr<platform::File> file = openRegularFile(expanded, "rb");
  if (!file) messageBox(substituteArgument(languageText(Text::CannotOpenFile), expanded));
  return file;
}

std::unique_ptr<platform::File> openWriteFile(MessageBase* base, std::optional<std::string> name) {
  std::optional<std::string> given =
      nameOrAsk(std::move(name), Text::FileToWritePrompt, fileNameHistory());
  if (!given) return nullptr;
  const std::string expanded = expandFileNameMacros(*given, base);
  const WriteMode mode = askWriteMode(expanded);
  // Cancel at the write-mode question opens nothing and shows no message.
  if (mode == WriteMode::Cancel) return nullptr;
  std::unique_ptr<platform::File> file =
      openShared(expanded, mode == WriteMode::Append ? "abn" : "wbn");
  if (!file) messageBox(substituteArgument(languageText(Text::CannotCreateFile), expanded));
  return file;
}

bool writeText(MessageBase* base, const TextLineList& lines, std::optional<std::string> name) {
  return writeAll(base, std::move(name), fileTextOf(lines));
}

bool isOriginLine(std::string_view line) {
  return startsWithNoCase(line, " * Origin:");
}

bool isTearLine(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line == "---" || line.starts_with("--- ");
}

bool writeTextPlain(MessageBase* base, const TextLineList& lines, std::optional<std::string> name) {
  std::unique_ptr<platform::File> file = openWriteFile(base, std::move(name));
  if (!file) return false;
  TextLineList kept;
  // Each matching line is left out of the file wherever it stands, and a later one overwrites the
  // slot, so only the last tear and last origin line are kept.
  for (const TextLine& line : lines) {
    if (isOriginLine(line.text)) {
      originSlot() = line.text;
    } else if (isTearLine(line.text)) {
      tearSlot() = line.text;
    } else {
      kept.append(line.text);
    }
  }
  // The file is opened before the slots change, so a cancelled name leaves earlier put-aside lines
  // in place.
  return file->write(fileTextOf(kept)) && file->flush();
}

std::string headerBlockText(MessageBase& base, const MessageHeader* message) {
  const MessageHeader& h = message != nullptr ? *message : base.header();
  const AreaRecord* area = base.area();
  // The kind sits in the upper four bits of baseAndKind; only netmail shows a destination address.
  const bool netmail = area != nullptr && (area->baseAndKind >> 4) == kKindNetmail;
  const std::string destAddress = netmail ? formatAddress4D(h.destAddress) : std::string();
  const std::string written = headerDateText(h.dateWritten) + " " + headerTimeText(h.dateWritten);
  std::string out;
  out += formatted(" Area: %s (%s)\n", area != nullptr ? area->tag.c_str() : "",
                   area != nullptr ? area->description.c_str() : "");
  // With index 3, count 10 and number 42 this gives "3 von 10 (#42)", then padded or cut to 30
  // columns below.
  const std::string position = formatted("%lu von %lu (#%lu)", static_cast<unsigned long>(h.index),
                                         static_cast<unsigned long>(base.messageCount()),
                                         static_cast<unsigned long>(h.number));
  out += formatted(" Msgs: %-30.30s %41.41s\n", position.c_str(),
                   attributeDisplayText(h.attributes).c_str());
  if (!h.internetFrom.empty()) {
    out += formatted(" Von : %-52.52s %s\n", h.internetFrom.c_str(), written.c_str());
  } else {
    out += formatted(" Von:  %-30.30s %-21.21s %s\n", h.fromName.c_str(),
                     formatAddress4D(h.origAddress).c_str(), written.c_str());
  }
  // A day of zero counts as no arrival date even with the flag set; the line then pads the address
  // to 24 columns and shows no date.
  if (h.hasArrivalDate && h.dateArrived.day != 0) {
    const std::string arrived = headerDateText(h.dateArrived) + " " + headerTimeText(h.dateArrived);
    out += formatted(" An  : %-30.30s %-21.21s %s\n", h.toName.c_str(), destAddress.c_str(),
                     arrived.c_str());
  } else {
    out += formatted(" An  : %-30.30s %-24.24s\n", h.toName.c_str(), destAddress.c_str());
  }
  out += formatted(" Subj: %-72.72s\n", h.subject.c_str());
  // The block ends in a rule of 79 bytes of value 0xC4.
  out.append(79, '\xC4');
  out += '\n';
  return out;
}

bool writeHeaderBlock(MessageBase* base, std::optional<std::string> name,
                      const MessageHeader* message) {
  if (base == nullptr) return false;
  return writeAll(base, std::move(name), headerBlockText(*base, message));
}

void readLinesFrom(platform::File& file, TextLineList& lines) {
  lines.clear();
  std::string current;
  // afterCr remembers a CR just seen, so the LF of a CR LF pair ends only one line, even when the
  // pair is split across two pieces.
  bool afterCr = false;
  char piece[kReadPiece];
  for (;;) {
    const size_t got = file.read(piece, sizeof piece);
    if (got == 0) break;
    for (size_t i = 0; i < got; ++i) {
      const char c = piece[i];
      if (c == '\n' && afterCr) {
        afterCr = false;  // the LF of a CR LF pair
        continue;
      }
      afterCr = c == '\r';
      if (c == '\n' || c == '\r') {
        lines.appendLine(current);
        current.clear();
      } else if (c != '\0') {
        current += c;
      }
    }
  }
  // A last line without a line end is kept, and an empty file gives one empty line; "a\r\nb" gives
  // lines a and b, "a\n" gives only a.
  if (!current.empty() || lines.empty()) lines.appendLine(current);
}

bool readTextFile(MessageBase* base, std::optional<std::string> name, TextLineList& lines) {
  std::unique_ptr<platform::File> file = openReadFile(base, std::move(name));
  if (!file) return false;
  readLinesFrom(*file, lines);
  return true;
}

bool readEditedFile(MessageBase* base, std::optional<std::string> name, TextLineList& lines) {
  if (!readTextFile(base, std::move(name), lines)) return false;
  // next is taken first because remove unlinks the current line.
  for (TextLine* line = lines.first(); line != nullptr;) {
    TextLine* next = line->next;
    if (isOriginLine(line->text) || isTearLine(line->text)) {
      // The only line left is blanked instead of removed, so the list never ends up empty.
      if (lines.size() == 1) {
        line->text = "\n";
      } else {
        lines.remove(line);
      }
    }
    line = next;
  }
  // The tear line goes before the origin line, each stripped of its LF before appendLine.
  for (const std::optional<std::string>* slot : {&tearSlot(), &originSlot()}) {
    if (*slot) lines.appendLine(lineBodyOf(**slot));
  }
  // Cleared even when no slot was set, so a second edited read appends nothing.
  forgetPutAsideLines();
  return true;
}

const std::optional<std::string>& putAsideTearLine() {
  return tearSlot();
}
const std::optional<std::string>& putAsideOriginLine() {
  return originSlot();
}

void forgetPutAsideLines() {
  tearSlot().reset();
  originSlot().reset();
}

bool deleteToolFile(std::string_view name, MessageBase* base) {
  const std::string expanded = expandFileNameMacros(name, base);
  // An expansion that gives an empty name deletes nothing and answers false.
  return !expanded.empty() && platform::removeFile(expanded);
}

void deleteFiles(MessageBase* base) {
  bool named = false;
  // Each non-keystroke argument is deleted in turn; failures are ignored.
  while (std::optional<std::string> argument = nextArgument()) {
    if (isKeystrokeArgument(*argument)) continue;
    named = true;
    deleteToolFile(*argument, base);
  }
  // The prompt appears only when the binding named no file, and it passes no history list.
  if (named) return;
  std::string asked;
  if (inputBox(languageText(Text::FileToDeletePrompt), asked, kMostFileName, nullptr, 0)) {
    deleteToolFile(asked, base);
  }
}

}  // namespace vt
