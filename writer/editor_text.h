// The text model of the internal editor: the raw line list the reader shows
// and the saving step writes (a hard line end is a trailing LF, a line
// without one is a soft break made by wrapping), a cursor in it, and every
// editing operation of the editor as a screenless function that says which
// lines changed. TextLine::mark carries the marked-block flag; the quoted
// flag is the quote test of the line's text, taken when needed.
//
// Lines are edited in place: the current line's text is the line buffer, so
// it grows as needed and is never out of step with the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/settings.h"
#include "fido/text_line.h"
#include "writer/paragraph_wrap.h"

namespace vt {

// The lines an operation changed, for redrawing. Indexes are 0-based line
// numbers after the operation.
struct EditChange {
  enum class Kind : uint8_t {
    None,   // nothing changed (a move at most)
    Lines,  // lines first .. last changed, the line count stayed
    ToEnd,  // lines from first on changed or moved
    All,    // everything (block operations, reformat)
  };
  Kind kind = Kind::None;
  size_t first = 0;
  size_t last = 0;

  static EditChange none() { return {}; }
  static EditChange lines(size_t from, size_t to) { return {Kind::Lines, from, to}; }
  static EditChange toEnd(size_t from) { return {Kind::ToEnd, from, from}; }
  static EditChange all() { return {Kind::All, 0, 0}; }
};

class EditorText {
 public:
  // Works on `lines`, which the caller owns before and after.
  explicit EditorText(TextLineList& lines, size_t margin = 78);

  // The right margin (at least 10).
  void setMargin(size_t margin);
  size_t margin() const { return margin_; }
  // The abbreviations (word, expansion) a typed blank expands; null: none.
  void setAbbreviations(const std::vector<TextPair>* abbreviations) {
    abbreviations_ = abbreviations;
  }

  // Starting: a text without lines gets one empty line, every line is
  // unmarked and wrapped, and the cursor stands at the start of the text.
  void start();

  TextLineList& lines() { return lines_; }
  const TextLineList& lines() const { return lines_; }
  size_t lineCount() const { return lines_.size(); }
  TextLine* line() const { return cursor_.line; }
  size_t lineIndex() const { return cursor_.index; }
  // 0-based offset in the line (the editor shows it 1-based).
  size_t column() const { return cursor_.offset; }
  bool insertMode = true;

  // The cursor to a line by index (clamped to the text) and a column
  // (clamped to the line).
  void gotoLine(size_t index, size_t column = 0);

  // --- Moving ---
  bool charLeft();
  bool charRight();
  bool wordLeft();
  bool wordRight();
  void lineStart();
  void lineEnd();
  // Up (negative) or down by up to |delta| lines; answers the lines moved.
  size_t moveLines(long delta);
  void textStart();
  void textEnd();

  // --- Editing ---
  // A character typed at the cursor (CR and LF are ignored; a blank first
  // expands an abbreviation).
  EditChange typeChar(char c);
  EditChange newLine();
  EditChange tab();
  EditChange deleteChar();
  EditChange backspace();
  EditChange deleteToEnd();
  EditChange deleteLine();
  EditChange undeleteLine();
  EditChange deleteQuotes();
  EditChange reformat();

  // --- Blocks of whole lines ---
  EditChange markBlock();
  EditChange cutBlock();
  EditChange deleteBlock();
  EditChange pasteBlock();
  size_t markedCount() const;

  // --- Line tools ---
  EditChange rot13Line();
  EditChange upperCaseLine();
  EditChange lowerCaseLine();
  EditChange toggleCaseLine();

  // Ending: every line is cut after its first LF and every quoted line gets
  // one; marks are cleared.
  void finish();

  // The text as one string (every line as it stands).
  std::string wholeText() const;

 private:
  // Wraps from the cursor line, the cursor following its character, and
  // tells the lines to redraw.
  EditChange wrapAtCursor();
  EditChange wrapFrom(TextLine* line, size_t index, bool followCursor);
  EditChange expandAbbreviation();
  void clampColumn();
  // Unlinks a line that is not the only one; the cursor goes to the next
  // line, or the previous one at the end of the text.
  void removeCursorLine();
  EditChange removeBlock(bool keep);
  void insertCharacters(size_t at, std::string_view characters);

  TextLineList& lines_;
  size_t margin_ = 78;
  const std::vector<TextPair>* abbreviations_ = nullptr;
  TextPosition cursor_;
};

// The case tools of the editor (ASCII letters only).
void upperCaseText(std::string& text);
void lowerCaseText(std::string& text);
void toggleCaseText(std::string& text);

// Ending rules on one line: cut after its first LF; a quoted line without LF
// gets one.
void finishLine(std::string& text);

}  // namespace vt
