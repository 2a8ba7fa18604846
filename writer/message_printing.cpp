/*
 * Writes the reader's messages to a printer port or a text file. printCommand settles the target
 * name, either the key binding's parameter with macros expanded or a name typed into an input box
 * that offers the profile's export file. printMessages then opens the output and writes the
 * printer's start string. For each number from messagesToPrint it loads the message and appends
 * printedMessageText, adding the per-message printer string and, if configured, a form feed. It
 * then closes the output, and printCommand reloads the reader.
 */
#include "writer/message_printing.h"

#include <memory>
#include <optional>

#include "config/area_record.h"
#include "config/language.h"
#include "config/settings.h"
#include "fido/message_header.h"
#include "msgbase/message_base.h"
#include "reader/marked_messages.h"
#include "reader/message_for_writing.h"
#include "reader/message_reader.h"
#include "reader/text_layout.h"
#include "ui/file_prompt.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/status_line.h"
#include "ui/ui_texts.h"
#include "writer/print_output.h"
#include "writer/print_target.h"
#include "writer/tool_file_commands.h"
#include "writer/tool_files.h"
#include "writer/tool_macros.h"

namespace vt {

namespace {

// The help topic of the target prompt.
constexpr int kPrintHelpTopic = 10;
constexpr size_t kRuleWidth = 79;
constexpr char kRuleCharacter = '\xC4';
constexpr char kFormFeed = '\x0C';

// Shows the cannot-create-file text with the target substituted; used for a rejected name, a
// failed open and a failed close alike.
void reportFailure(std::string_view target) {
  messageBox(substituteArgument(languageText(Text::CannotCreateFile), target));
}

// The output for the target, opened; null when it was not (the user
// cancelled, or it failed and was reported).
std::unique_ptr<PrintOutput> openTarget(std::string_view name, const PrintTarget& target) {
  std::unique_ptr<PrintOutput> output;
  if (target.printer) {
    output = PrintOutput::openPrinter(target.port);
  } else {
    const std::string file(name);
    // WriteMode::Cancel returns null without a report, so the caller stops quietly; Append opens
    // the file for appending instead of overwriting.
    const WriteMode mode = askWriteMode(file);
    if (mode == WriteMode::Cancel) return nullptr;
    output = PrintOutput::openFile(file, mode == WriteMode::Append);
  }
  // Open failures are reported here, so callers only need to return on null.
  if (!output) reportFailure(name);
  return output;
}

}  // namespace

std::vector<uint32_t> messagesToPrint(const AreaRecord* area, uint32_t currentNumber) {
  // A null area or an empty mark set gives a single-entry list, so the print loop always has at
  // least one number.
  if (area == nullptr || markCount(*area) == 0) return {currentNumber};
  return area->markedSet->numbers;
}

std::string printedMessageText(MessageBase& base, MessageHeader& message, int wrapWidth) {
  std::string text(kRuleWidth, kRuleCharacter);
  text += '\n';
  text += headerBlockText(base, &message);
  LayoutOptions layout;
  layout.wrapWidth = wrapWidth;
  layout.hiddenPrefixes = &settings().hiddenLinePrefixes;
  std::vector<DisplayLine> display;
  layoutText(message.bodyLines, layout, display);
  for (const DisplayLine& line : display) {
    std::string_view piece = line.view();
    // find_first_of returns npos on a line without CR or LF, and substr(0, npos) then keeps the
    // whole piece.
    piece = piece.substr(0, piece.find_first_of("\r\n"));
    text += piece;
    text += '\n';
  }
  return text;
}

void printMessages(TMessageReader& reader, std::string_view name) {
  MessageBase* base = reader.base();
  // A null base or an overlong name is reported with at most kMaxPrintTargetName characters of the
  // name; an empty name returns without any box.
  if (base == nullptr || name.empty() || name.size() > kMaxPrintTargetName) {
    if (!name.empty()) reportFailure(name.substr(0, kMaxPrintTargetName));
    return;
  }
  const PrintTarget target = printTargetOf(name);
  std::unique_ptr<PrintOutput> output = openTarget(name, target);
  if (!output) return;
  const Settings& config = settings();
  // The port indexes the configured printer strings; it is read only when the target is a printer.
  const size_t port = static_cast<size_t>(target.port);
  if (target.printer) output->write(controlStringBytes(config.printerStartStrings[port]));

  showProgress();
  if (mainStatusLine() != nullptr) mainStatusLine()->setText(languageText(Text::ScanningAreas));
  const std::vector<uint32_t> numbers =
      messagesToPrint(base->area(), base->indexToNumber(reader.currentIndex()));
  const uint32_t count = static_cast<uint32_t>(numbers.size());
  for (uint32_t i = 0; i < count; ++i) {
    // An index of 0 counts as not found: the message is skipped at the load below, but it still
    // advances the progress count.
    const uint32_t index = base->numberToIndex(numbers[i]);
    updateProgress(i + 1, count, languageFormat(Text::ExportProgress, {i + 1, count}));
    // Esc is checked before loading, so the message already written is complete and nothing after
    // it is written.
    if (userAborted()) break;
    MessageForWriting loaded;
    if (index == 0 || !loadMessageForWriting(*base, index, loaded)) continue;
    if (target.printer) output->write(controlStringBytes(config.printerMessageStrings[port]));
    output->write(printedMessageText(*base, *loaded.header, reader.wrapWidth()));
    if (target.printer && config.printFormFeed) output->write(std::string_view(&kFormFeed, 1));
  }
  closeProgress();
  // A failed close is reported like a failed open.
  if (!output->close()) reportFailure(name);
}

void printCommand(TMessageReader& reader) {
  MessageBase* base = reader.base();
  if (base == nullptr || reader.current() == nullptr) return;
  std::string target;
  if (std::optional<std::string> parameter = boundName()) {
    // The scope makes the current message available to the macro expansion for as long as it
    // lives.
    ToolMessageScope scope(reader.current());
    target = expandFileNameMacros(*parameter, base);
  } else {
    const AreaRecord* area = base->area();
    const SettingsProfile& profile =
        area != nullptr && area->profile != nullptr ? *area->profile : defaultProfile();
    target = profile.exportFile;
    // Cut to the input box's maximum length, so a long profile name is still offered.
    if (target.size() > kMaxPrintTargetName) target.resize(kMaxPrintTargetName);
    if (!inputBox(languageText(Text::WriteMessageToFilePrompt), target,
                  static_cast<int>(kMaxPrintTargetName), fileNameHistory(), kPrintHelpTopic)) {
      return;
    }
  }
  printMessages(reader, target);
  // The loop loaded other messages through the same base; reloading makes the reader show its own
  // message again.
  reader.reload();
}

}  // namespace vt
