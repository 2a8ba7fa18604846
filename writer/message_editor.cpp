/*
 * Runs the internal editor as a view that turns editor-context commands and keys into changes of
 * an EditorText over the caller's lines, and keeps the screen in step with the cursor. open makes
 * this editor the active one, remembering any outer one, and swaps the status line text; close
 * finishes the text, reports the 1-based cursor line and restores both, so the two calls must come
 * in pairs. Scrolling state lives in topLine_, topIndex_ and row_: placeTop picks the top line
 * from the cursor, then moved and apply draw only the rows that changed. runEditor wraps a run in
 * a TextRescue that reads the active editor's text through editorRecoveryText.
 */
#include "writer/message_editor.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/colour_table.h"
#include "base/text_helpers.h"
#include "config/area_record.h"
#include "config/key_bindings.h"
#include "config/language.h"
#include "config/settings.h"
#include "reader/display_line.h"
#include "reader/text_layout.h"
#include "reader/text_row.h"
#include "ui/event.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "writer/text_rescue.h"

namespace vt {
namespace {

// The position field covers 32 columns from column 17; drawTopRow cuts the work file name to 15
// characters from column 1 so it ends before the field.
constexpr int kPositionColumn = 17;
constexpr int kPositionWidth = 32;  // columns 17-48
// The margin never drops below 10 columns, even when a row is narrower than that.
constexpr size_t kSmallestMargin = 10;

// The editor that runs now, for the recovery text.
TMessageEditor*& activeEditor() {
  // Null while no editor is open; open and close keep it on the innermost open editor.
  static TMessageEditor* editor = nullptr;
  return editor;
}

uint8_t ruleCharacter() {
  return frameChar(kTopEdge, colour(Colour::ReaderFrameStyle));
}

// The base name of a path, upper-cased.
std::string workFileTitle(std::string_view path) {
  // Cuts after the last slash, backslash or colon; for example, "C:\WORK\msg.txt" gives "MSG.TXT".
  const size_t slash = findLastOf(path, "/\\:");
  if (slash != kNotFound) path.remove_prefix(slash + 1);
  return asciiUpper(path);
}

}  // namespace

// Every hook is empty until something installs it.
EditorHooks& editorHooks() {
  static EditorHooks hooks;
  return hooks;
}

std::string editorRecoveryText() {
  TMessageEditor* editor = activeEditor();
  // Empty when no editor is active.
  return editor != nullptr ? editor->text().wholeText() : std::string();
}

TMessageEditor::TMessageEditor(TextLineList& lines, MessageBase* base,
                               const MessageHeader* panelHeader)
    : TSavedView(TRect(0, 0, screenWidth() - 1, screenHeight() - 2)),
      lines_(lines),
      text_(lines),
      base_(base),
      panelHeader_(panelHeader),
      workFileName_(workFileTitle(settings().externalEditorFile)) {
  // layout then replaces the rectangle given above with corners, panel, scroll bar and margin
  // taken from the profile.
  text_.setAbbreviations(&settings().editorReplacements);
  layout();
}

TMessageEditor::~TMessageEditor() {
  // An editor destroyed while still open finishes its text and gives back the status line and the
  // active editor.
  if (opened_) {
    int line = 0;
    close(line);
  }
  scrollBar_.reset();
  headerPanel_.reset();
  panelCells_.reset();
}

SettingsProfile& TMessageEditor::profile() const {
  const AreaRecord* area = base_ != nullptr ? base_->area() : nullptr;
  // The area's profile when the base has an area that has one; otherwise the default profile.
  return area != nullptr && area->profile != nullptr ? *area->profile : defaultProfile();
}

void TMessageEditor::layout() {
  const bool fullScreen = profile().fullScreenEditor;
  // Without full screen the view starts on the panel's last row, so the editor's top row overlaps
  // the panel's bottom row.
  setCorners(0, fullScreen ? 0 : THeaderPanel::kRows - 1, screenWidth() - 1, screenHeight() - 2);
  if (fullScreen) {
    headerPanel_.reset();
    panelCells_.reset();
  } else if (!headerPanel_) {
    // The panel and a saved area of the first four rows are built only once, on the first layout
    // that is not full screen; later layouts only reset the panel's corners.
    panelCells_ = std::make_unique<TSavedView>(TRect(0, 0, screenWidth() - 1, 3));
    headerPanel_ = std::make_unique<THeaderPanel>(
        TRect(0, 0, screenWidth() - 1, THeaderPanel::kRows - 1), base_);
    headerPanel_->setHeader(panelHeader_);
  } else {
    headerPanel_->setCorners(0, 0, screenWidth() - 1, THeaderPanel::kRows - 1);
  }
  // The bar is rebuilt on every layout so it follows the right edge; it needs more than two rows
  // and takes the last text column.
  scrollBar_.reset();
  if (profile().editorScrollBar && height > 2) {
    scrollBar_ = std::make_unique<TScrollBar>(TRect(right, top + 1, right, bottom),
                                              colour(Colour::ReaderWindow));
  }
  // The margin never passes what a row can show.
  const int firstColumn = std::max(profile().textStartColumn, 1);
  // Example: width 80 without a bar and start column 1 give room 79; line width 75 gives margin
  // 75, 100 gives 79, and 5 gives 10; room under 10 still gives 10.
  const long room = static_cast<long>(textWidth()) - firstColumn;
  const long wanted = std::max<long>(profile().lineWidth, static_cast<long>(kSmallestMargin));
  text_.setMargin(
      static_cast<size_t>(std::clamp(wanted, static_cast<long>(kSmallestMargin),
                                     std::max(room, static_cast<long>(kSmallestMargin)))));
}

void TMessageEditor::screenResized() {
  layout();
  // The cursor keeps its row, clamped to the new height.
  if (text_.line() != nullptr) placeTop(row_);
}

void TMessageEditor::open(int startLine) {
  if (!opened_) {
    // Nested editors: the active editor is saved here and put back by close; a second open without
    // a close only restarts the text and redraws.
    outer_ = activeEditor();
    activeEditor() = this;
    TMainStatusLine* status = mainStatusLine();
    oldStatus_ = status != nullptr ? status->text() : std::string();
    if (status != nullptr) status->setText(languageText(Text::EditorStatus));
    opened_ = true;
  }
  // Every open clears the exit value, turns insert mode on and moves to the start line; any value
  // below 2 means the first line.
  exitValue_ = 0;
  text_.insertMode = true;
  text_.start();
  text_.gotoLine(startLine > 1 ? static_cast<size_t>(startLine - 1) : 0);
  placeTop(static_cast<long>(text_.lineIndex()) + 1);
  drawView();
}

void TMessageEditor::close(int& startLine) {
  text_.finish();
  // The ending rules and startLine apply even when the editor was never opened.
  startLine = static_cast<int>(text_.lineIndex()) + 1;
  if (!opened_) return;
  if (TMainStatusLine* status = mainStatusLine()) status->setText(oldStatus_);
  setCursorShape(1);
  activeEditor() = outer_;
  opened_ = false;
}

bool TMessageEditor::run(int& startLine) {
  open(startLine);
  // Only command and key events act, and after each one that leaves the run going the cursor is
  // put back.
  while (exitValue_ == 0) {
    TEvent event;
    getEvent(event, kEditorContext);
    if (event.kind == evCommand) {
      handleCommand(event.code);
    } else if (event.kind == evKey) {
      handleKey(static_cast<KeyCode>(event.code));
    }
    if (exitValue_ == 0) placeCursor();
  }
  close(startLine);
  // True only for cmOK, which only finishEditing(true) sets.
  return exitValue_ == cmOK;
}

void TMessageEditor::finishEditing(bool save) {
  exitValue_ = save ? cmOK : cmCancel;
}

// --- Following the cursor ------------------------------------------------------

void TMessageEditor::placeTop(long wanted) {
  const long rows = std::max(textRows(), 1);
  wanted = std::clamp(wanted, 1L, rows);
  // Walks back from the cursor line at most wanted-1 lines, fewer near the start of the text, so
  // the cursor row is steps+1; for example, index 4 with wanted 10 gives top index 0 and row 5.
  size_t steps = std::min(static_cast<size_t>(wanted - 1), text_.lineIndex());
  TextLine* line = text_.line();
  for (size_t i = 0; i < steps; ++i) line = line->prev;
  topLine_ = line;
  topIndex_ = text_.lineIndex() - steps;
  row_ = static_cast<int>(steps) + 1;
}

void TMessageEditor::moved(size_t oldIndex) {
  const size_t oldTop = topIndex_;
  // Asks for the old row shifted by the distance moved, so the cursor keeps its row while it can;
  // placeTop clamps it at the edges, and that is what scrolls.
  placeTop(static_cast<long>(row_) + static_cast<long>(text_.lineIndex()) -
           static_cast<long>(oldIndex));
  TCanvas own = canvas();
  // A top that moved by exactly one line scrolls the screen and draws only the row that came in;
  // any other new top redraws all rows; an unchanged top draws only the position.
  if (topIndex_ == oldTop + 1) {
    // One row up: only the row that comes in is drawn.
    vt::scrollUp(left, top + 1, textWidth(), textRows());
    drawRows(own, topIndex_ + textRows() - 1, topIndex_ + textRows() - 1);
  } else if (topIndex_ + 1 == oldTop) {
    vt::scrollDown(left, top, textWidth(), textRows());
    drawRows(own, topIndex_, topIndex_);
  } else if (topIndex_ != oldTop) {
    drawRows(own, topIndex_, topIndex_ + textRows());
  }
  drawPosition(own);
  updateScrollBar();
  placeCursor();
}

void TMessageEditor::apply(const EditChange& change, size_t oldIndex) {
  const size_t oldTop = topIndex_;
  placeTop(static_cast<long>(row_) + static_cast<long>(text_.lineIndex()) -
           static_cast<long>(oldIndex));
  TCanvas own = canvas();
  const size_t lastRow = topIndex_ + static_cast<size_t>(std::max(textRows(), 1)) - 1;
  // A new top or a whole-text change draws every row; Lines draws first to last, ToEnd draws first
  // to the bottom row, and any other kind draws only the position.
  if (topIndex_ != oldTop || change.kind == EditChange::Kind::All) {
    drawRows(own, topIndex_, lastRow);
  } else if (change.kind == EditChange::Kind::Lines) {
    drawRows(own, change.first, change.last);
  } else if (change.kind == EditChange::Kind::ToEnd) {
    drawRows(own, change.first, lastRow);
  }
  drawPosition(own);
  updateScrollBar();
  placeCursor();
}

void TMessageEditor::pageBy(long lines) {
  text_.moveLines(lines);
  // After paging, the cursor goes to the first row whatever row it was on.
  placeTop(1);
  redrawText();
}

void TMessageEditor::textReplaced() {
  const size_t index = text_.lineIndex();
  text_.start();
  // The line number is kept if it still exists, otherwise the cursor goes to the first line; the
  // old row is asked for again.
  text_.gotoLine(index < text_.lineCount() ? index : 0);
  placeTop(row_);
  redrawText();
}

void TMessageEditor::gotoLine(size_t index, size_t column) {
  const size_t old = text_.lineIndex();
  text_.gotoLine(index, column);
  // A jump to another line puts the cursor mid-view (21 text rows give row 11); staying on the
  // same line keeps the scroll.
  if (text_.lineIndex() != old) placeTop(textRows() / 2 + 1);
  redrawText();
}

void TMessageEditor::redrawText() {
  TCanvas own = canvas();
  draw(own);
  updateScrollBar();
  placeCursor();
}

// --- Drawing -------------------------------------------------------------------------

void TMessageEditor::drawView() {
  if (headerPanel_) headerPanel_->drawView();
  TSavedView::drawView();
  updateScrollBar();
  placeCursor();
}

void TMessageEditor::draw(TCanvas& canvas) {
  drawTopRow(canvas);
  // An empty text draws only the top row.
  if (text_.line() != nullptr) {
    drawRows(canvas, topIndex_, topIndex_ + static_cast<size_t>(std::max(textRows(), 1)));
  }
}

void TMessageEditor::drawTopRow(TCanvas& canvas) {
  const uint8_t title = colour(Colour::ReaderTitle);
  canvas.fill(0, 0, width, ruleCharacter(), colour(Colour::ReaderBorder));
  canvas.putStr(1, 0, workFileName_.substr(0, kPositionColumn - 2), title);
  const AreaRecord* area = base_ != nullptr ? base_->area() : nullptr;
  if (area != nullptr && !area->tag.empty()) {
    // The area tag is right-aligned, leaving the last two columns as rule.
    canvas.putStr(width - 2 - static_cast<int>(area->tag.size()), 0, area->tag, title);
  }
  drawPosition(canvas);
}

void TMessageEditor::drawPosition(TCanvas& canvas) {
  canvas.fill(kPositionColumn, 0, kPositionWidth, ruleCharacter(), colour(Colour::ReaderBorder));
  if (text_.line() == nullptr) return;
  char position[80];
  std::snprintf(
      position, sizeof position, "%zu:%zu %s", text_.lineIndex() + 1, text_.column() + 1,
      languageText(text_.insertMode ? Text::EditorInsertMode : Text::EditorOverwriteMode).c_str());
  canvas.putStr(kPositionColumn, 0, std::string_view(position).substr(0, kPositionWidth),
                colour(Colour::ReaderTitle));
}

void TMessageEditor::drawRows(TCanvas& canvas, size_t firstIndex, size_t lastIndex) {
  const TextLine* line = topLine_;
  // Rows outside firstIndex..lastIndex are skipped, but the line pointer still advances; rows past
  // the end of the text get a null line and draw blank.
  for (int row = 1; row <= textRows(); ++row) {
    const size_t index = topIndex_ + static_cast<size_t>(row) - 1;
    if (index > lastIndex) break;
    if (index >= firstIndex) drawRow(canvas, row, line);
    if (line != nullptr) line = line->next;
  }
}

void TMessageEditor::drawRow(TCanvas& canvas, int row, const TextLine* line) {
  // The cells span the text width only, so this never writes the scroll bar column.
  std::vector<platform::Cell> cells(static_cast<size_t>(std::max(textWidth(), 0)));
  if (line == nullptr) {
    renderBlankRow(cells);
  } else {
    const SettingsProfile& shown = profile();
    const bool visible = shown.visibleSpaces || shown.editorShowsHardReturns;
    std::string_view text = line->text;
    // Unless spaces or hard returns are shown, only the part that contentLength counts is drawn.
    if (!visible) text = text.substr(0, contentLength(line->text));
    DisplayLine piece;
    piece.text = text.data();
    piece.length = static_cast<uint32_t>(std::min<size_t>(text.size(), cells.size()));
    piece.kind = isKludgeText(text)   ? DisplayKind::Kludge
                 : isQuotedLine(text) ? DisplayKind::Quote
                                      : DisplayKind::Plain;
    TextRowStyle style;
    style.firstTextColumn = shown.textStartColumn;
    style.visibleSpaces = visible;
    style.lineEndEndsText = false;
    style.markupMode = MarkupMode::Colour;  // markup is always on in the editor
    style.markupCharacters = settings().markupCharacters;
    style.wordDelimiters = settings().wordDelimiters;
    renderTextRow(piece, style, cells);
    // A marked line keeps the low byte of each cell, and every cell takes the block colour.
    if ((line->mark & kLineMarked) != 0) {
      const uint8_t block = colour(Colour::ReaderBlock);
      for (platform::Cell& cell : cells) {
        cell = platform::makeCell(static_cast<uint8_t>(cell & 0xFF), block);
      }
    }
  }
  canvas.writeCells(0, row, cells.data(), static_cast<int>(cells.size()));
}

void TMessageEditor::placeCursor() {
  if (text_.line() == nullptr) return;
  const bool kludge = isKludgeText(text_.line()->text);
  // Kludge lines start at column 0, other lines at the profile's 1-based start column (at least
  // 1); x is clamped to the last text column, and the shape is 1 in insert mode and 2 in overwrite
  // mode.
  const long first = kludge ? 0 : std::max(profile().textStartColumn, 1) - 1;
  const long x =
      std::min<long>(first + static_cast<long>(text_.column()), std::max(textWidth() - 1, 0));
  setCursor(static_cast<int>(x), row_, text_.insertMode ? 1 : 2);
}

void TMessageEditor::updateScrollBar() {
  if (!scrollBar_) return;
  scrollBar_->setValue(static_cast<int>(text_.lineIndex()),
                       static_cast<int>(std::max<size_t>(text_.lineCount(), 1)));
  scrollBar_->draw();
}

bool runEditor(TextLineList& lines, int& startLine, MessageBase* base,
               const MessageHeader* panelHeader) {
  // Until the text is saved or given up, an abnormal end keeps it.
  TextRescue rescue(settings().homeDirectory, &editorRecoveryText);
  // Declared after the rescue, so the editor is destroyed and closed while the rescue still
  // exists.
  TMessageEditor editor(lines, base, panelHeader);
  return editor.run(startLine);
}

}  // namespace vt
