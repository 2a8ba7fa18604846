/*
 * Holds the editable state of a message text. EditorText works on a TextLineList it does not own,
 * keeps a cursor made of a line pointer, a line index and a column offset, and wraps paragraphs at
 * a margin of at least kMinimumMargin. A line ending in LF closes a paragraph; a line without one
 * is soft and runs on into the next. Each edit returns an EditChange naming the lines to redraw,
 * and merged combines such changes. start must run before editing, and finish settles the line
 * ends afterwards. Deleted lines and cut blocks go to the shared stores deletedLines and
 * blockBuffer.
 */
#include "writer/editor_text.h"

#include <algorithm>
#include <utility>

#include "base/text_helpers.h"
#include "reader/rot13.h"
#include "reader/text_layout.h"
#include "writer/line_stores.h"

namespace vt {
namespace {

// setMargin raises any smaller margin to this value, so 4 becomes 10.
constexpr size_t kMinimumMargin = 10;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isMarked(const TextLine* line) {
  return (line->mark & kLineMarked) != 0;
}

// Same quote prefix: same length and the same text, case ignored.
bool samePrefix(const std::string& a, const std::string& b) {
  // Two prefixes of different length never match, even when one begins the other.
  const size_t length = quotePrefixEnd(a);
  return length == quotePrefixEnd(b) &&
         equalsNoCase(std::string_view(a).substr(0, length), std::string_view(b).substr(0, length));
}

// Two changes as one: the wider of both.
EditChange merged(const EditChange& a, const EditChange& b) {
  // None is the identity and All absorbs everything. Otherwise a ToEnd from the smaller first line
  // wins over a range, and two ranges become their span: lines(3,3) with lines(5,7) gives
  // lines(3,7), and lines(5,5) with toEnd(2) gives toEnd(2).
  if (a.kind == EditChange::Kind::None) return b;
  if (b.kind == EditChange::Kind::None) return a;
  if (a.kind == EditChange::Kind::All || b.kind == EditChange::Kind::All) return EditChange::all();
  const size_t first = std::min(a.first, b.first);
  if (a.kind == EditChange::Kind::ToEnd || b.kind == EditChange::Kind::ToEnd) {
    return EditChange::toEnd(first);
  }
  return EditChange::lines(first, std::max(a.last, b.last));
}

}  // namespace

// Works on ASCII letters only; bytes outside A–Z and a–z are left as they are.
void upperCaseText(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void lowerCaseText(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

void toggleCaseText(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
}

// Text after the first LF is dropped. A line without an LF stays soft unless it is quoted, in
// which case it gets a hard end.
void finishLine(std::string& text) {
  const size_t end = text.find('\n');
  if (end != std::string::npos) {
    text.resize(end + 1);
  } else if (isQuotedLine(text)) {
    text.push_back('\n');
  }
}

EditorText::EditorText(TextLineList& lines, size_t margin) : lines_(lines) {
  setMargin(margin);
  cursor_.line = lines_.first();
}

void EditorText::setMargin(size_t margin) {
  margin_ = std::max(margin, kMinimumMargin);
}

void EditorText::start() {
  if (lines_.empty()) lines_.append(std::string());
  // Marks are cleared so that no block carries over. Then, from every line in turn, the paragraph
  // is wrapped at the margin.
  for (TextLine& line : lines_) line.mark = 0;
  for (TextLine* line = lines_.first(); line != nullptr; line = line->next) {
    wrapParagraph(lines_, line, margin_);
  }
  cursor_ = {lines_.first(), 0, 0};
}

std::string EditorText::wholeText() const {
  std::string text;
  for (const TextLine& line : lines_) text += line.text;
  return text;
}

// --- Moving ----------------------------------------------------------------------

void EditorText::clampColumn() {
  cursor_.offset = std::min(cursor_.offset, contentLength(cursor_.line->text));
}

// An index past the text goes to the last line. The walk starts from the start, the end or the
// cursor, whichever needs the fewest steps. With 100 lines, the cursor at 60 and index 70, the
// distances are 70, 29 and 10, so the walk starts from the cursor. Without a cursor line,
// fromCursor is index + 1 and is never chosen.
void EditorText::gotoLine(size_t index, size_t column) {
  if (lines_.empty()) return;
  index = std::min(index, lines_.size() - 1);
  // From whichever known place is nearest: the start, the end or the cursor.
  TextLine* line = lines_.first();
  size_t at = 0;
  const size_t fromEnd = lines_.size() - 1 - index;
  const size_t fromCursor =
      cursor_.line != nullptr
          ? (index > cursor_.index ? index - cursor_.index : cursor_.index - index)
          : index + 1;
  if (fromCursor < index && fromCursor < fromEnd) {
    line = cursor_.line;
    at = cursor_.index;
  } else if (fromEnd < index) {
    line = lines_.last();
    at = lines_.size() - 1;
  }
  while (at < index) {
    line = line->next;
    ++at;
  }
  while (at > index) {
    line = line->prev;
    --at;
  }
  cursor_ = {line, index, column};
  clampColumn();
}

// At column 0 the cursor moves to the end of the previous line's content. The result is false only
// at the very start of the text.
bool EditorText::charLeft() {
  if (cursor_.offset > 0) {
    --cursor_.offset;
    return true;
  }
  if (cursor_.line->prev == nullptr) return false;
  cursor_.line = cursor_.line->prev;
  --cursor_.index;
  cursor_.offset = contentLength(cursor_.line->text);
  return true;
}

bool EditorText::charRight() {
  if (cursor_.offset < contentLength(cursor_.line->text)) {
    ++cursor_.offset;
    return true;
  }
  if (cursor_.line->next == nullptr) return false;
  cursor_.line = cursor_.line->next;
  ++cursor_.index;
  cursor_.offset = 0;
  return true;
}

// Skips the rest of the current word and the blanks after it, landing on the next word's start. At
// the end of the line it acts as charRight.
bool EditorText::wordRight() {
  const std::string& text = cursor_.line->text;
  const size_t length = contentLength(text);
  if (cursor_.offset >= length) return charRight();
  size_t at = cursor_.offset;
  while (at < length && !isBlank(text[at])) ++at;
  while (at < length && isBlank(text[at])) ++at;
  cursor_.offset = at;
  return true;
}

bool EditorText::wordLeft() {
  if (cursor_.offset == 0) return charLeft();
  const std::string& text = cursor_.line->text;
  size_t at = std::min(cursor_.offset, text.size());
  while (at > 0 && isBlank(text[at - 1])) --at;
  while (at > 0 && !isBlank(text[at - 1])) --at;
  cursor_.offset = at;
  return true;
}

void EditorText::lineStart() {
  cursor_.offset = 0;
}

void EditorText::lineEnd() {
  cursor_.offset = contentLength(cursor_.line->text);
}

// Moves by up to |delta| lines, stopping at either end of the text. The offset is kept unless it
// lies past the new line's content. Returns the number of lines actually moved.
size_t EditorText::moveLines(long delta) {
  size_t moved = 0;
  while (delta > 0 && cursor_.line->next != nullptr) {
    cursor_.line = cursor_.line->next;
    ++cursor_.index;
    --delta;
    ++moved;
  }
  while (delta < 0 && cursor_.line->prev != nullptr) {
    cursor_.line = cursor_.line->prev;
    --cursor_.index;
    ++delta;
    ++moved;
  }
  clampColumn();
  return moved;
}

void EditorText::textStart() {
  cursor_ = {lines_.first(), 0, 0};
}

void EditorText::textEnd() {
  cursor_ = {lines_.last(), lines_.size() - 1, 0};
  lineEnd();
}

// --- Editing --------------------------------------------------------------------

EditChange EditorText::wrapFrom(TextLine* line, size_t index, bool followCursor) {
  // When the line count changed, every later line has shifted, so the change runs to the end.
  // Otherwise it covers this line and the lastChanged lines after it.
  const WrapResult result = wrapParagraph(lines_, line, margin_, followCursor ? &cursor_ : nullptr);
  if (result.lineDelta != 0) return EditChange::toEnd(index);
  return EditChange::lines(index, index + result.lastChanged);
}

EditChange EditorText::wrapAtCursor() {
  return wrapFrom(cursor_.line, cursor_.index, true);
}

void EditorText::insertCharacters(size_t at, std::string_view characters) {
  cursor_.line->text.insert(std::min(at, cursor_.line->text.size()), characters);
}

EditChange EditorText::expandAbbreviation() {
  // The word runs from the last space before the cursor up to the cursor; tabs do not split it. It
  // must equal an entry's from exactly, and the first match wins. With "btw" mapped to "by the
  // way" and the cursor at 7 in "see btw", begin is 4 and the cursor ends at 14.
  if (abbreviations_ == nullptr || abbreviations_->empty()) return EditChange::none();
  std::string& text = cursor_.line->text;
  const size_t end = std::min(cursor_.offset, text.size());
  size_t begin = end;
  while (begin > 0 && text[begin - 1] != ' ') --begin;
  if (begin == end) return EditChange::none();
  const std::string_view word = std::string_view(text).substr(begin, end - begin);
  for (const TextPair& entry : *abbreviations_) {
    if (entry.from != word) continue;
    text.replace(begin, end - begin, entry.to);
    cursor_.offset = begin + entry.to.size();
    return wrapAtCursor();
  }
  return EditChange::none();
}

EditChange EditorText::typeChar(char c) {
  if (c == '\r' || c == '\n') return EditChange::none();
  EditChange change;
  // A space first expands the word before the cursor, so the space lands after the expansion.
  if (c == ' ') change = expandAbbreviation();
  std::string& text = cursor_.line->text;
  const size_t at = std::min(cursor_.offset, text.size());
  // Overwrite applies only inside the line's content. At or past its end, including the position
  // of the LF, the character is always inserted.
  if (insertMode || at >= contentLength(text)) {
    text.insert(at, 1, c);
  } else {
    text[at] = c;
  }
  cursor_.offset = at + 1;
  const size_t index = cursor_.index;
  return merged(change, merged(EditChange::lines(index, index), wrapAtCursor()));
}

EditChange EditorText::tab() {
  // Columns are 1-based here: the cursor lands on a column 8n + 1.
  size_t column = cursor_.offset + 1;
  std::string blanks;
  // One blank is always added after the loop, so the cursor moves at least two columns. Offset 0
  // (column 1) gets 7 + 1 blanks and ends at offset 8. Offset 6 gets 1 + 1 blanks. Offset 7
  // (column 8) is already a multiple of 8, so it first steps past it and gets 1 + 7 + 1 blanks,
  // ending at offset 16.
  if (column % 8 == 0) {
    blanks.push_back(' ');
    ++column;
  }
  while (column % 8 != 0) {
    blanks.push_back(' ');
    ++column;
  }
  blanks.push_back(' ');
  insertCharacters(cursor_.offset, blanks);
  cursor_.offset += blanks.size();
  const size_t index = cursor_.index;
  return merged(EditChange::lines(index, index), wrapAtCursor());
}

EditChange EditorText::newLine() {
  TextLine* line = cursor_.line;
  std::string& text = line->text;
  // A quoted soft line first gets its LF, so the split below leaves both halves with a hard end.
  const bool quoted = isQuotedLine(text);
  if (quoted && !hasLineEnd(text)) text.push_back('\n');
  const size_t at = std::min(cursor_.offset, contentLength(text));
  std::string prefix;
  if (quoted) {
    const size_t prefixEnd = quotePrefixEnd(text);
    // The new line repeats the quote prefix only when the cursor stood after the prefix and more
    // than a bare LF moves down. With the prefix "> ", splitting "> abc def\n" at offset 6 leaves
    // "> abc \n" and adds "> def\n", with the cursor at offset 2.
    if (at >= prefixEnd) prefix = text.substr(0, prefixEnd);
  }
  std::string rest = text.substr(at);
  if (rest.empty() || rest == "\n") prefix.clear();
  text.resize(at);
  text.push_back('\n');
  TextLine* added = lines_.insertAfter(line, prefix + rest);
  added->mark = line->mark & kLineMarked;
  const size_t index = cursor_.index;
  cursor_ = {added, index + 1, prefix.size()};
  wrapAtCursor();
  // The line count grew, so the rest of the text is redrawn whatever the rewrap reported.
  return EditChange::toEnd(index);
}

// The cursor goes to the next line, keeping its index, or to the previous line when the last line
// is removed. Callers make sure another line remains.
void EditorText::removeCursorLine() {
  TextLine* gone = cursor_.line;
  if (gone->next != nullptr) {
    cursor_.line = gone->next;
  } else {
    cursor_.line = gone->prev;
    --cursor_.index;
  }
  lines_.remove(gone);
  clampColumn();
}

EditChange EditorText::deleteChar() {
  std::string& text = cursor_.line->text;
  const size_t index = cursor_.index;
  // A line that is empty or holds only an LF is removed as a whole. The only line in the text is
  // kept instead and just loses its LF.
  if (text.empty() || text == "\n") {
    if (lines_.size() == 1) {
      if (text.empty()) return EditChange::none();
      text.clear();
      cursor_.offset = 0;
      return EditChange::lines(index, index);
    }
    removeCursorLine();
    return EditChange::toEnd(std::min(index, cursor_.index));
  }
  // Otherwise the character at the offset is erased. When the offset is on the LF, the line
  // becomes soft and the rewrap pulls the next line up into it.
  if (cursor_.offset >= text.size()) return EditChange::none();
  text.erase(cursor_.offset, 1);
  return merged(EditChange::lines(index, index), wrapAtCursor());
}

EditChange EditorText::backspace() {
  if (cursor_.offset > 0) {
    cursor_.offset = std::min(cursor_.offset, cursor_.line->text.size()) - 1;
    return deleteChar();
  }
  if (cursor_.line->prev == nullptr) return EditChange::none();
  cursor_.line = cursor_.line->prev;
  --cursor_.index;
  const std::string& text = cursor_.line->text;
  // Onto the LF of a hard line end; on a soft line onto its last character.
  cursor_.offset = hasLineEnd(text) ? text.size() - 1 : (text.empty() ? 0 : text.size() - 1);
  // An empty previous line is simply removed by deleteChar. Otherwise that line's last character
  // goes: on a hard line this is the LF, which joins the two lines.
  if (text.empty()) return deleteChar();
  const EditChange change = deleteChar();
  // Lines may merge, so the redraw runs from the cursor's new line to the end.
  return merged(change, EditChange::toEnd(cursor_.index));
}

EditChange EditorText::deleteToEnd() {
  std::string& text = cursor_.line->text;
  const bool hard = hasLineEnd(text);
  const size_t at = std::min(cursor_.offset, contentLength(text));
  text.resize(at);
  if (hard) text.push_back('\n');
  return EditChange::lines(cursor_.index, cursor_.index);
}

EditChange EditorText::deleteLine() {
  // Each deleted line is pushed for undeleteLine first, including the only line.
  deletedLines().push(cursor_.line->text);
  const size_t index = cursor_.index;
  // The only line is emptied rather than removed, so the text keeps at least one line.
  if (lines_.size() == 1) {
    cursor_.line->text.clear();
    cursor_.line->mark = 0;
    cursor_.offset = 0;
    return EditChange::lines(index, index);
  }
  removeCursorLine();
  return EditChange::toEnd(std::min(index, cursor_.index));
}

EditChange EditorText::undeleteLine() {
  std::optional<std::string> text = deletedLines().pop();
  if (!text) return EditChange::none();
  // The most recently deleted line goes back in front of the cursor line and takes over the
  // cursor's index.
  TextLine* added = lines_.insertAfter(cursor_.line->prev, std::move(*text));
  cursor_.line = added;
  clampColumn();
  return EditChange::toEnd(cursor_.index);
}

EditChange EditorText::deleteQuotes() {
  const size_t index = cursor_.index;
  bool any = false;
  // Removes quoted lines from the cursor down, pushing each one for undeleteLine, and stops at the
  // first unquoted line. The last line of the text is never removed. The cursor index stays the
  // same, because only lines at or after it go.
  while (cursor_.line->next != nullptr && isQuotedLine(cursor_.line->text)) {
    deletedLines().push(cursor_.line->text);
    TextLine* gone = cursor_.line;
    cursor_.line = gone->next;
    lines_.remove(gone);
    any = true;
  }
  clampColumn();
  return any ? EditChange::toEnd(index) : EditChange::none();
}

EditChange EditorText::reformat() {
  TextLine* line = cursor_.line;
  bool any = false;
  while (line != nullptr && line->next != nullptr && isQuotedLine(line->text) &&
         isQuotedLine(line->next->text) && samePrefix(line->text, line->next->text)) {
    // A hard end between two lines with the same quote prefix is removed, a blank is added unless
    // the line already ends in one, and the paragraph is rewrapped. The pointer moves on only past
    // a soft line, so a joined line is checked again against its new next line.
    if (hasLineEnd(line->text)) {
      line->text.pop_back();
      if (!line->text.empty() && !isBlank(line->text.back())) line->text.push_back(' ');
      wrapParagraph(lines_, line, margin_);
      any = true;
    }
    if (!hasLineEnd(line->text)) line = line->next;
  }
  clampColumn();
  return any ? EditChange::all() : EditChange::none();
}

// --- Blocks ----------------------------------------------------------------------

size_t EditorText::markedCount() const {
  size_t count = 0;
  for (const TextLine& line : lines_) count += isMarked(&line) ? 1 : 0;
  return count;
}

EditChange EditorText::markBlock() {
  // Marking on an already marked line clears every mark.
  if (isMarked(cursor_.line)) {
    for (TextLine& line : lines_) line.mark &= static_cast<uint8_t>(~kLineMarked);
    return EditChange::all();
  }
  // The first marked line and its index.
  TextLine* first = nullptr;
  size_t firstIndex = 0;
  for (TextLine* line = lines_.first(); line != nullptr; line = line->next, ++firstIndex) {
    if (isMarked(line)) {
      first = line;
      break;
    }
  }
  if (first == nullptr) {
    cursor_.line->mark |= kLineMarked;
    return EditChange::lines(cursor_.index, cursor_.index);
  }
  TextLine* from = first;
  TextLine* to = cursor_.line;
  if (cursor_.index < firstIndex) std::swap(from, to);
  for (TextLine* line = from; line != nullptr; line = line->next) {
    line->mark |= kLineMarked;
    if (line == to) break;
  }
  return EditChange::all();
}

EditChange EditorText::removeBlock(bool keep) {
  std::vector<std::string> removed;
  TextLine* before = nullptr;  // the line before the first marked one
  size_t firstIndex = 0;
  bool found = false;
  size_t index = 0;
  // Removes every marked line, whether or not the marked lines are next to each other. index is
  // stepped back on each removal, so it counts only remaining lines and firstIndex - 1 is
  // afterwards the index of before.
  for (TextLine* line = lines_.first(); line != nullptr; ++index) {
    TextLine* next = line->next;
    if (isMarked(line)) {
      if (!found) {
        found = true;
        before = line->prev;
        firstIndex = index;
      }
      if (keep) removed.push_back(std::move(line->text));
      lines_.remove(line);
      --index;
    }
    line = next;
  }
  if (!found) return EditChange::none();
  // With keep, the removed lines replace the block buffer's contents. deleteBlock leaves the
  // buffer as it is.
  if (keep) blockBuffer() = std::move(removed);
  for (TextLine& line : lines_) line.mark &= static_cast<uint8_t>(~kLineMarked);
  // If every line was removed, one empty line is left.
  if (lines_.empty()) lines_.append(std::string());
  if (before != nullptr) {
    cursor_.line = before;
    cursor_.index = firstIndex - 1;
  } else {
    cursor_.line = lines_.first();
    cursor_.index = 0;
  }
  clampColumn();
  return EditChange::all();
}

EditChange EditorText::cutBlock() {
  return removeBlock(true);
}

EditChange EditorText::deleteBlock() {
  return removeBlock(false);
}

EditChange EditorText::pasteBlock() {
  const std::vector<std::string>& buffer = blockBuffer();
  if (buffer.empty()) return EditChange::none();
  // Copies of the buffer's lines go in front of the cursor line in their order. The buffer keeps
  // its lines, so the same block can be pasted again. The cursor moves to the first pasted line at
  // the same index.
  TextLine* after = cursor_.line->prev;
  TextLine* first = nullptr;
  for (const std::string& text : buffer) {
    after = lines_.insertAfter(after, text);
    if (first == nullptr) first = after;
  }
  cursor_.line = first;
  clampColumn();
  return EditChange::toEnd(cursor_.index);
}

// --- Line tools --------------------------------------------------------------------

EditChange EditorText::rot13Line() {
  // Qualified so that it calls the free function and not this member of the same name.
  vt::rot13Line(cursor_.line->text);
  return EditChange::lines(cursor_.index, cursor_.index);
}

EditChange EditorText::upperCaseLine() {
  upperCaseText(cursor_.line->text);
  return EditChange::lines(cursor_.index, cursor_.index);
}

EditChange EditorText::lowerCaseLine() {
  lowerCaseText(cursor_.line->text);
  return EditChange::lines(cursor_.index, cursor_.index);
}

EditChange EditorText::toggleCaseLine() {
  toggleCaseText(cursor_.line->text);
  return EditChange::lines(cursor_.index, cursor_.index);
}

// Clears every mark and gives each line its final form through finishLine.
void EditorText::finish() {
  for (TextLine& line : lines_) {
    line.mark = 0;
    finishLine(line.text);
  }
}

}  // namespace vt
