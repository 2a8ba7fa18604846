/*
 * Puts text from files or the clipboard into a line list through a LineInserter, which keeps the
 * insertion point at the last line placed so that each line follows the one before. Foreign lines
 * go through insertLine, which neutralises them, wraps them when they are longer than the width
 * and moves the point past every wrapped piece. Header, begin and end lines go through
 * insertUnchanged. Text files are read as LF-ended pieces by PieceReader, and binary files as
 * fixed blocks that are encoded one block per line.
 */
#include "writer/text_insertion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "writer/file_encoding.h"
#include "writer/message_saving.h"
#include "writer/paragraph_wrap.h"

namespace vt {

namespace {

// A file line longer than this comes in pieces.
constexpr size_t kMostPiece = 2043;
// A clipboard line longer than this comes in pieces.
constexpr size_t kMostClipboardLine = 2044;

// The six white-space bytes of the C locale, tested without depending on the current locale.
bool isSpaceByte(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads a file in pieces that end at a LF (kept) or after kMostPiece bytes.
class PieceReader {
 public:
  explicit PieceReader(platform::File& file) : file_(file) {}
  // A piece may span buffer refills; it ends after a LF, at kMostPiece bytes, or at the end of the
  // file. A 5000-byte line comes as pieces of 2043, 2043 and 914 bytes.
  bool next(std::string& piece) {
    piece.clear();
    while (piece.size() < kMostPiece) {
      if (at_ == filled_ && !fill()) break;
      const size_t want = std::min(filled_ - at_, kMostPiece - piece.size());
      const char* start = buffer_.data() + at_;
      const void* lf = std::memchr(start, '\n', want);
      // take counts the LF, so the LF stays at the end of the piece.
      const size_t take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) + 1 : want;
      piece.append(start, take);
      at_ += take;
      if (lf) break;
    }
    // An empty piece means the file is used up.
    return !piece.empty();
  }

 private:
  // A read that gives nothing ends the file; the position is reset before each read.
  bool fill() {
    at_ = 0;
    filled_ = file_.read(buffer_.data(), buffer_.size());
    return filled_ > 0;
  }
  platform::File& file_;
  std::array<char, 65536> buffer_{};
  size_t at_ = 0;
  size_t filled_ = 0;
};

std::unique_ptr<platform::File> openForInsertion(const std::string& name) {
  return openRegularFile(name, "rb");
}

}  // namespace

// Widths below 10 become 10.
LineInserter::LineInserter(TextLineList& lines, TextLine* after, size_t width)
    : lines_(lines), at_(after), width_(std::max<size_t>(width, 10)) {}

// When the list holds only one line and it is empty, the first line placed goes into it instead of
// after it.
TextLine* LineInserter::place(std::string text) {
  // The single empty line of a new text takes the first line itself.
  if (at_ != nullptr && at_->text.empty() && lines_.size() == 1) {
    at_->text = std::move(text);
    return at_;
  }
  // Without a line to follow, the line is appended at the end of the list.
  at_ = at_ != nullptr ? lines_.insertAfter(at_, std::move(text)) : lines_.append(std::move(text));
  return at_;
}

void LineInserter::insertUnchanged(std::string text) {
  place(std::move(text));
}

void LineInserter::insertLine(std::string text) {
  neutraliseLine(text);
  TextLine* line = place(std::move(text));
  // A line whose content fits the width stays one line.
  if (contentLength(line->text) <= width_) return;
  wrapParagraph(lines_, line, width_);
  // The paragraph ends at the first line with a LF (or the end of the text).
  while (!hasLineEnd(line->text) && line->next != nullptr) line = line->next;
  // The point moves to the paragraph's last line, so the next line goes after all the wrapped
  // pieces and not between them.
  at_ = line;
}

std::string_view baseNameOf(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string insertionMarkLine(std::string_view pattern, std::string_view typedName) {
  std::string line(pattern);
  // "@filename" goes first because "@file" is its prefix; the other order would turn "@filename"
  // into the typed name followed by "name".
  replaceAll(line, "@filename", baseNameOf(typedName));
  replaceAll(line, "@file", typedName);
  return line;
}

bool insertTextFile(LineInserter& into, const std::string& name, const TextInsertion& how) {
  std::unique_ptr<platform::File> file = openForInsertion(name);
  if (!file) return false;
  // The begin and end lines are not neutralised or wrapped.
  if (how.withMarks) into.insertUnchanged(insertionMarkLine(how.beginPattern, name));
  PieceReader reader(*file);
  std::string piece;
  while (reader.next(piece)) {
    // A CR LF line end is a line end.
    if (piece.size() >= 2 && piece[piece.size() - 1] == '\n' && piece[piece.size() - 2] == '\r') {
      // Only the CR right before the LF is removed; other CRs stay.
      piece.erase(piece.size() - 2, 1);
    }
    // The prefix is added before insertLine, so a quoted line wraps with the prefix counted in its
    // length.
    into.insertLine(how.quoted ? " > " + piece : piece);
  }
  if (how.withMarks) into.insertUnchanged(insertionMarkLine(how.endPattern, name));
  return true;
}

void insertPlainText(LineInserter& into, std::string_view text) {
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
    // A longer line is cut, and each part becomes a line with its own LF: 3000 bytes without a LF
    // give lines of 2044 and 956 bytes, each followed by a LF.
    length = std::min(length, kMostClipboardLine);
    std::string line(text.substr(0, length));
    text.remove_prefix(length);
    while (!line.empty() && isSpaceByte(static_cast<unsigned char>(line.back()))) line.pop_back();
    // The LF was stripped with the trailing white space, so every line, the last included, ends
    // with exactly one LF.
    line += '\n';
    into.insertLine(std::move(line));
  }
}

bool insertUuencoded(LineInserter& into, const std::string& name) {
  std::unique_ptr<platform::File> file = openForInsertion(name);
  if (!file) return false;
  into.insertUnchanged("begin 644 " + std::string(baseNameOf(name)) + "\n");
  std::array<char, kEncodedLineBytes> block{};
  size_t got = 0;
  while ((got = file->read(block.data(), block.size())) > 0) {
    // Each read block of up to kEncodedLineBytes bytes becomes one encoded line; the last block
    // may be shorter.
    into.insertLine(uuencodeLine(std::string_view(block.data(), got)));
  }
  // A line holding a single backquote, then "end", close the uuencoded block.
  into.insertUnchanged("`\n");
  into.insertUnchanged("end\n");
  return true;
}

bool insertBase64(LineInserter& into, const std::string& name) {
  std::unique_ptr<platform::File> file = openForInsertion(name);
  if (!file) return false;
  into.insertUnchanged("Content-Type: application/octet-stream; name=\"" +
                       std::string(baseNameOf(name)) + "\"\n");
  into.insertUnchanged("Content-transfer-encoding: base64\n");
  // The blank line separates the part headers from the encoded lines.
  into.insertUnchanged("\n");
  std::array<char, kEncodedLineBytes> block{};
  size_t got = 0;
  while ((got = file->read(block.data(), block.size())) > 0) {
    into.insertLine(base64Line(std::string_view(block.data(), got)));
  }
  into.insertUnchanged("\n");
  return true;
}

}  // namespace vt
