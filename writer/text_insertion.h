// Putting files into the text being written: a text file as it is, between a
// begin and an end line, or quoted; a binary file uuencoded or as a MIME
// base64 part; the text of the clipboard. Lines go in after a given line, in
// order; foreign lines are neutralised and wrapped at the line width, the
// begin, end and encoding header lines go in as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fido/text_line.h"

namespace vt {

// Puts lines in after one line of the text, each after the one before.
class LineInserter {
 public:
  LineInserter(TextLineList& lines, TextLine* after, size_t width);

  // A line of foreign text (with or without its LF): neutralised, and
  // wrapped as a paragraph when it is longer than the width.
  void insertLine(std::string text);
  // A line as it is.
  void insertUnchanged(std::string text);
  // The last line put in (the line given when none was).
  TextLine* last() const { return at_; }

 private:
  TextLine* place(std::string text);

  TextLineList& lines_;
  TextLine* at_;
  size_t width_;
};

// The begin or end line of an inserted text file: every "@filename" (any
// case) becomes the base name of the file, then every "@file" the name as
// typed.
std::string insertionMarkLine(std::string_view pattern, std::string_view typedName);

// What an insertion of a text file looks like.
struct TextInsertion {
  bool withMarks = false;  // between the begin and the end line
  bool quoted = false;     // each line after " > "
  std::string beginPattern;
  std::string endPattern;
};

// Inserts a text file; false when it cannot be opened (nothing inserted).
// A CR before a line's LF is dropped; every other byte is kept, and a line
// longer than 2043 bytes comes in pieces that wrap as one paragraph.
bool insertTextFile(LineInserter& into, const std::string& name, const TextInsertion& how);
// Inserts text already in the screen's character set (the clipboard's): each
// line loses its trailing white space (CR included) and gets one LF.
void insertPlainText(LineInserter& into, std::string_view text);
// Inserts a file uuencoded ("begin 644 name" ... "`" "end"); false when it
// cannot be opened.
bool insertUuencoded(LineInserter& into, const std::string& name);
// Inserts a file as a MIME base64 part; false when it cannot be opened.
bool insertBase64(LineInserter& into, const std::string& name);

// The part of a path after its last slash or backslash.
std::string_view baseNameOf(std::string_view path);

}  // namespace vt
