#include "writer/paragraph_wrap.h"

#include <algorithm>

#include "reader/text_layout.h"

namespace vt {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isLineEndChar(char c) {
  return c == '\n' || c == '\r';
}

// Only blanks and line ends from `at` on: a break there would leave an empty
// line behind.
bool onlyBlanksFrom(std::string_view text, size_t at) {
  for (size_t i = at; i < text.size(); ++i) {
    if (!isBlank(text[i]) && !isLineEndChar(text[i])) return false;
  }
  return true;
}

// The first line of the paragraph that holds `line`.
const TextLine* paragraphStart(const TextLine* line) {
  while (line->prev != nullptr && !hasLineEnd(line->prev->text)) line = line->prev;
  return line;
}

class Wrapper {
 public:
  Wrapper(TextLineList& lines, size_t width, TextPosition* follow)
      : lines_(lines), width_(std::max<size_t>(width, 2)), follow_(follow) {}

  WrapResult run(TextLine* line) {
    while (line != nullptr && !isKludgeText(line->text)) {
      TextLine* next = nullptr;
      if (line->text.size() >= width_) {
        next = pushTail(line);
      } else {
        bool stay = false;
        next = pullUp(line, stay);
        if (stay) continue;
      }
      if (next == nullptr) break;
      line = next;
      ++step_;
    }
    return result_;
  }

 private:
  void changed(size_t stepOfLine) {
    result_.changed = true;
    result_.lastChanged = std::max(result_.lastChanged, stepOfLine);
  }

  // The break of a line for the margin; 0 when it has none. A break inside
  // the quote prefix would move nothing on: the line is cut hard instead.
  size_t breakOf(std::string_view text, size_t realSize, size_t restAt,
                 const std::string& whole) const {
    size_t brk = cutPiece(text, width_).next;
    if (brk == 0 || brk >= realSize || onlyBlanksFrom(whole, restAt + brk)) return 0;
    if (isQuotedLine(text) && brk <= quotePrefixEnd(text)) brk = width_ - 1;
    return brk < realSize ? brk : 0;
  }

  // Step 1: the text from the break on goes to the next line of the
  // paragraph, or to a new line. Answers the next line, or null to stop.
  TextLine* pushTail(TextLine* line) {
    std::string& text = line->text;
    const size_t brk = breakOf(text, text.size(), 0, text);
    if (brk == 0) return nullptr;
    TextLine* next = line->next;
    const bool intoNext = next != nullptr && !hasLineEnd(text) && !isKludgeText(next->text) &&
                          isQuotedLine(text) == isQuotedLine(next->text);
    if (!intoNext) return splitIntoNewLines(line, brk);
    const std::string moved = text.substr(brk);
    const size_t at = quotePrefixEnd(next->text);
    next->text.insert(at, moved);
    if (follow_ != nullptr && follow_->line == next && follow_->offset >= at) {
      follow_->offset += moved.size();
    }
    if (follow_ != nullptr && follow_->line == line && follow_->offset >= brk) {
      follow_->line = next;
      follow_->offset = at + follow_->offset - brk;
      ++follow_->index;
    }
    text.resize(brk);
    changed(step_ + 1);
    return next;
  }

  // The text from the break on goes to new lines, each starting with the
  // quote prefix in a quoted paragraph. A tail with a hard line end is cut
  // into all its lines here, as the steps would cut it one line at a time,
  // without copying the rest of a long line at every step.
  TextLine* splitIntoNewLines(TextLine* line, size_t brk) {
    std::string& text = line->text;
    const bool quoted = isQuotedLine(paragraphStart(line)->text);
    std::string prefix = quoted ? text.substr(0, quotePrefixEnd(text)) : std::string();
    const bool hard = hasLineEnd(text);
    TextLine* last = line;
    size_t at = brk;
    size_t made = 0;
    while (at < text.size()) {
      const size_t rest = text.size() - at;
      size_t take = rest;
      std::string head = prefix;
      head.append(text, at, std::min(rest, width_ + 1));
      if (hard && prefix.size() + rest >= width_) {
        const size_t cut = breakOf(head, prefix.size() + rest, at - prefix.size(), text);
        if (cut > prefix.size()) take = cut - prefix.size();
      }
      TextLine* added = lines_.insertAfter(last, prefix + text.substr(at, take));
      added->mark = line->mark & kLineMarked;
      ++made;
      ++result_.lineDelta;
      if (follow_ != nullptr && follow_->line == line && follow_->offset >= at &&
          (follow_->offset < at + take || at + take == text.size())) {
        follow_->line = added;
        follow_->offset = prefix.size() + follow_->offset - at;
        follow_->index += made;
      }
      last = added;
      at += take;
      if (!hard) break;
      if (quoted) prefix = head.substr(0, quotePrefixEnd(head));
    }
    text.resize(brk);
    step_ += made - 1;
    changed(step_ + 1);
    return last;
  }

  // Step 2: a short soft line pulls the next line's text (after its quote
  // prefix) up: all of it when it fits, else the words that fit. `stay` is
  // set when the next line was taken whole, so this line may take more.
  TextLine* pullUp(TextLine* line, bool& stay) {
    std::string& text = line->text;
    TextLine* next = line->next;
    if (next == nullptr || hasLineEnd(text) || isKludgeText(next->text)) return nullptr;
    const size_t prefix = quotePrefixEnd(next->text);
    const std::string_view rest = std::string_view(next->text).substr(prefix);
    const size_t blank = !text.empty() && !isBlank(text.back()) ? 1 : 0;
    const size_t room = width_ - text.size();
    const size_t appendAt = text.size() + blank;
    if (rest.size() + blank < room) {
      if (blank != 0) text.push_back(' ');
      text.append(rest);
      if (follow_ != nullptr && follow_->line == next) {
        follow_->line = line;
        follow_->offset = appendAt + (follow_->offset > prefix ? follow_->offset - prefix : 0);
        --follow_->index;
      }
      lines_.remove(next);
      --result_.lineDelta;
      changed(step_ + 1);  // the row of the removed line changes too
      stay = true;
      return line;
    }
    if (room < 1 + blank) return nullptr;
    const size_t pos = room - 1 - blank;
    size_t cut = 0;
    if (isBlank(rest[pos])) {
      size_t end = pos;
      while (end < rest.size() && isBlank(rest[end])) ++end;
      cut = end >= rest.size() || isLineEndChar(rest[end]) ? pos + 1 : end;
    } else {
      size_t i = pos;
      while (i > 0 && !isBlank(rest[i])) --i;
      if (!isBlank(rest[i])) return nullptr;  // no word fits
      cut = i + 1;
    }
    if (blank != 0) text.push_back(' ');
    text.append(rest.substr(0, cut));
    next->text.erase(prefix, cut);
    if (follow_ != nullptr && follow_->line == next && follow_->offset >= prefix) {
      if (follow_->offset < prefix + cut) {
        follow_->line = line;
        follow_->offset = appendAt + follow_->offset - prefix;
        --follow_->index;
      } else {
        follow_->offset -= cut;
      }
    }
    changed(step_ + 1);
    return next;
  }

  TextLineList& lines_;
  size_t width_;
  TextPosition* follow_;
  WrapResult result_;
  size_t step_ = 0;  // lines after the start line
};

}  // namespace

WrapResult wrapParagraph(TextLineList& lines, TextLine* start, size_t width, TextPosition* follow) {
  return Wrapper(lines, width, follow).run(start);
}

}  // namespace vt
