/*
 * Runs a full-screen, modal help viewer over a THelpFile. run loads the starting topic, then reads
 * raw keys; handleKey changes the viewer's position, selection or topic and redraws, and any
 * nonzero result ends the loop. The viewer's state (top line, current line, cursor column and
 * selected reference) is reset each time a topic loads. draw paints the text with its first
 * command span expanded, then paints cross references over it in their own colours. Module-level
 * settings hold the key-name look-up, the help file's path and the prompt history, all installed
 * by the program.
 */
#include "ui/help_viewer.h"

#include <algorithm>

#include "base/colour_table.h"
#include "ui/event.h"
#include "ui/file_prompt.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/ui_texts.h"

namespace vt {

namespace {

constexpr KeyCode kbAltR = 0x1300;
constexpr KeyCode kbAltI = 0x1700;
constexpr KeyCode kbAltO = 0x1800;
// Loaded by F1 inside the viewer and after another help file is opened.
constexpr int kContentsTopic = 1;
// The cursor shape of ordinary typing.
constexpr int kNormalCursor = 1;

// Null until setKeyNamesSource is called. While it is null, every command shows "n/a".
KeyNamesSource keyNamesSource = nullptr;

std::string& helpFilePath() {
  // A function-local static, so the default name exists on its first use from any caller.
  static std::string path = "veltrm.hlp";
  return path;
}

TStringList* helpFileHistory = nullptr;

// The scroll bar's rectangle for a viewer over bounds: the right frame
// column from row 1 to row height - 3, in screen cells.
TRect scrollBarBounds(const TRect& bounds) {
  return TRect(bounds.right, bounds.top + 1, bounds.right, bounds.top + bounds.height - 3);
}

std::string_view trimmedBlanks(std::string_view text) {
  // For example, "  Save  " becomes "Save", and a span of blanks only becomes empty.
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void setKeyNamesSource(KeyNamesSource source) {
  keyNamesSource = source;
}

std::string helpKeyNamesFor(std::string_view commandName) {
  return keyNamesSource ? keyNamesSource(commandName) : std::string("n/a");
}

void setHelpFileName(std::string path) {
  helpFilePath() = std::move(path);
}

const std::string& helpFileName() {
  return helpFilePath();
}

void setHelpFileHistory(TStringList* history) {
  helpFileHistory = history;
}

std::string expandCommandSpan(std::string_view line) {
  const char marker = static_cast<char>(help::kCommandMarker);
  // Only the first pair of markers is replaced. A line with one marker, or none, is shown as it
  // stands.
  size_t open = line.find(marker);
  if (open == std::string_view::npos) return std::string(line);
  size_t close = line.find(marker, open + 1);
  if (close == std::string_view::npos) return std::string(line);
  // For example, in "Press \x80Save\x80 now" the markers are at 6 and 11, so the span is 6 bytes.
  // The keys are cut or padded to 5 characters, and a blank makes 6, so the text after the span
  // keeps its columns.
  const size_t span = close - open + 1;
  std::string keys = helpKeyNamesFor(trimmedBlanks(line.substr(open + 1, close - open - 1)));
  keys.resize(span - 1, ' ');
  keys += ' ';
  std::string shown(line.substr(0, open));
  shown += keys;
  shown += line.substr(close + 1);
  return shown;
}

void showHelp(int topic) {
  TRect bounds(0, 0, screenWidth() - 1, screenHeight() - 2);
  // A new THelpFile is made on each call, so the file is reopened and its index read again every
  // time help is shown.
  THelpViewer viewer(bounds, std::make_unique<THelpFile>(helpFileName()), topic);
  viewer.run();
}

THelpViewer::THelpViewer(const TRect& bounds, std::unique_ptr<THelpFile> file, int topic)
    : TSavedView(bounds),
      file_(std::move(file)),
      scrollBar_(scrollBarBounds(bounds), colour(Colour::HelpScrollBar)),
      initialTopic_(topic) {
  scrollBar_.container = this;
}

bool THelpViewer::start() {
  // The topic is loaded only when the index was read.
  return file_->readIndex() && loadTopic(initialTopic_);
}

int THelpViewer::run() {
  if (!start()) return cannotShow();
  show();
  while (true) {
    TEvent event;
    // Key bindings do not apply here: raw keys, with the idle task (the
    // status line's clock) running while the viewer waits.
    readKeyEvent(event, kDialogContext);
    // Key events only. Any nonzero result from handleKey is the viewer's answer.
    if (int command = handleKey(static_cast<KeyCode>(event.code)); command != 0) return command;
  }
}

bool THelpViewer::loadTopic(int number) {
  // The old topic is released before the new one is read. On failure topic_ stays null, which the
  // other methods check.
  topic_.reset();
  topic_ = file_->loadTopic(number);
  if (!topic_) return false;
  // The position and selection are reset only when the load succeeds.
  topLine_ = 0;
  currentLine_ = 0;
  cursorColumn_ = 0;
  selected_ = -1;
  return true;
}

int THelpViewer::cannotShow() {
  messageBox(uiText(Text::HelpCannotBeShown));
  return cmCancel;
}

int THelpViewer::openAnotherFile() {
  std::string name = "*.HLP";
  // No help topic: F1 at this prompt would open another viewer.
  if (!askFileName(name, Text::HelpFilePrompt, 0, helpFileHistory)) return 0;
  auto other = std::make_unique<THelpFile>(name);
  if (!other->readIndex()) return cannotShow();
  // The current file is replaced only after the new one's index reads. If its contents topic then
  // fails, the viewer closes through cannotShow.
  file_ = std::move(other);
  return loadTopic(kContentsTopic) ? 0 : cannotShow();
}

void THelpViewer::moveToLine(int line) {
  const int last = topic_ ? topic_->lineCount() - 1 : 0;
  // With an empty or missing topic the line is clamped to 0.
  currentLine_ = std::clamp(line, 0, std::max(last, 0));
  const int rows = std::max(visibleRows(), 1);
  if (currentLine_ < topLine_) topLine_ = currentLine_;
  if (currentLine_ >= topLine_ + rows) topLine_ = currentLine_ - rows + 1;
}

void THelpViewer::selectReference(int index) {
  selected_ = index;
  const THelpTopic::Reference& reference = topic_->references()[static_cast<size_t>(index)];
  moveToLine(reference.line);
  // The reference's offset counts from the start of the text. Subtracting its line's start gives
  // the column on that line.
  cursorColumn_ = static_cast<int>(reference.offset -
                                   topic_->lines()[static_cast<size_t>(reference.line)].start);
}

int THelpViewer::referenceUnderCursor() const {
  if (!topic_ || currentLine_ >= topic_->lineCount()) return -1;
  const size_t position =
      topic_->lines()[static_cast<size_t>(currentLine_)].start + static_cast<size_t>(cursorColumn_);
  const auto& references = topic_->references();
  for (size_t i = 0; i < references.size(); ++i) {
    const THelpTopic::Reference& reference = references[i];
    // A reference covers offsets from offset up to, but not including, offset + length.
    if (reference.line == currentLine_ && position >= reference.offset &&
        position < size_t{reference.offset} + reference.length) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int THelpViewer::handleKey(KeyCode key) {
  const int count = topic_ ? static_cast<int>(topic_->references().size()) : 0;
  int command = 0;
  switch (key) {
    case kbEsc:
      return cmCancel;
    case kbTab:
      if (count == 0) return 0;
      // selected_ starts at -1, so the first Tab selects reference 0 and the last one wraps to 0.
      // Shift+Tab from -1 or 0 goes to the last reference.
      selectReference(selected_ + 1 >= count ? 0 : selected_ + 1);
      break;
    case kbShiftTab:
      if (count == 0) return 0;
      selectReference(selected_ <= 0 ? count - 1 : selected_ - 1);
      break;
    case kbEnter: {
      int under = referenceUnderCursor();
      if (under < 0) return 0;
      if (!loadTopic(topic_->references()[static_cast<size_t>(under)].target)) {
        return cannotShow();
      }
      break;
    }
    case kbF1:
      if (!loadTopic(kContentsTopic)) return cannotShow();
      break;
    case kbAltR:
    case kbAltI:
    case kbAltO:
      command = openAnotherFile();
      if (command != 0) return command;
      break;
    case kbUp:
      moveToLine(currentLine_ - 1);
      break;
    case kbDown:
      moveToLine(currentLine_ + 1);
      break;
    case kbPgUp:
      // Moves by the visible rows minus one (height - 3), so one line of the previous page stays
      // in view.
      moveToLine(currentLine_ - (height - 3));
      break;
    case kbPgDn:
      moveToLine(currentLine_ + (height - 3));
      break;
    case kbLeft:
      cursorColumn_ = std::max(cursorColumn_ - 1, 0);
      break;
    case kbRight:
      if (cursorColumn_ < width - 5) ++cursorColumn_;
      break;
    case kbHome:
      cursorColumn_ = 0;
      break;
    case kbEnd:
      cursorColumn_ = topic_ ? static_cast<int>(topic_->line(currentLine_).size()) : 0;
      break;
    default:
      // Unlisted keys are ignored without a redraw.
      return 0;
  }
  show();
  return 0;
}

void THelpViewer::show() {
  drawView();
  // The +1 on both axes skips the frame.
  setCursor(cursorColumn_ + 1, currentLine_ - topLine_ + 1, kNormalCursor);
}

void THelpViewer::drawView() {
  TSavedView::drawView();
  scrollBar_.value = currentLine_;
  // A missing topic gives a maximum of -1.
  scrollBar_.maximum = (topic_ ? topic_->lineCount() : 0) - 1;
  scrollBar_.draw();
}

void THelpViewer::moveBy(int dx, int dy) {
  TSavedView::moveBy(dx, dy);
  scrollBar_.moveBy(dx, dy);
}

void THelpViewer::draw(TCanvas& canvas) {
  const uint8_t text = colour(Colour::HelpWindow);
  canvas.frame(0, 0, width, height, colour(Colour::HelpBorder), colour(Colour::HelpFrameStyle));
  const std::string title = uiText(Text::HelpTitle);
  // The title is centred on the whole screen, and subtracting left turns that column into one
  // inside this view.
  canvas.putStr((screenWidth() - static_cast<int>(title.size())) / 2 - 1 - left, 0, title,
                colour(Colour::HelpTitle));
  const int lineCount = topic_ ? topic_->lineCount() : 0;
  // The text area inside the frame.
  TCanvas inside = canvas.part(1, 1, width - 2, height - 2);
  const int under = referenceUnderCursor();
  for (int row = 0; row < visibleRows(); ++row) {
    inside.fill(0, row, width - 2, ' ', text);
    const int line = topLine_ + row;
    if (line >= lineCount) continue;
    inside.putStr(0, row, expandCommandSpan(topic_->line(line)), text);
    const size_t start = topic_->lines()[static_cast<size_t>(line)].start;
    const auto& references = topic_->references();
    for (size_t i = 0; i < references.size(); ++i) {
      const THelpTopic::Reference& reference = references[i];
      if (reference.line != line) continue;
      // References are repainted from the raw text at their own columns, over the expanded line.
      // The one under the cursor gets the selector colour.
      inside.putStr(
          static_cast<int>(reference.offset - start), row,
          std::string_view(topic_->text()).substr(reference.offset, reference.length),
          colour(static_cast<int>(i) == under ? Colour::HelpSelector : Colour::HelpReference));
    }
  }
}

}  // namespace vt
