// Quoting the message answered: the prefix made of the sender's initials,
// foreign lines neutralised, and paragraphs re-wrapped at the quote width.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "reader/text_layout.h"
#include "writer/message_saving.h"
#include "writer/paragraph_wrap.h"

namespace vt {
namespace {

// A quote prefix longer than this is cut (the template is configuration,
// but the result must leave room for text).
constexpr size_t kMaxPrefixLength = 40;
// The quote width is kept within these bounds.
constexpr int kMinQuoteWidth = 20;
constexpr int kMaxQuoteWidth = 250;
// Paragraphs are never wrapped narrower than this, however long the prefix.
constexpr size_t kMinTextWidth = 10;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isBlankLine(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return isBlank(c) || c == '\n' || c == '\r'; });
}

// The first characters of the first three words of a name; a control
// character is no initial.
std::vector<std::string> initialsOf(std::string_view name) {
  std::vector<std::string> initials;
  size_t at = 0;
  while (initials.size() < 3) {
    while (at < name.size() && isBlank(name[at])) ++at;
    if (at >= name.size()) break;
    const unsigned char c = static_cast<unsigned char>(name[at]);
    initials.push_back(c < 0x20 || c == 0x7F ? std::string() : std::string(1, name[at]));
    while (at < name.size() && !isBlank(name[at])) ++at;
  }
  return initials;
}

// The first line of the paragraph that holds `line`.
TextLine* paragraphStart(TextLine* line) {
  while (line->prev != nullptr && !hasLineEnd(line->prev->text)) line = line->prev;
  return line;
}

class Quoter {
 public:
  Quoter(TextLineList& lines, std::string prefix, size_t width)
      : lines_(lines), prefix_(std::move(prefix)), width_(width) {}

  void run() {
    wrapUnquoted();
    prefixLines();
    wrapLongLines();
    reflow();
  }

 private:
  // Wraps every line of the paragraph that starts at `start` (the wrapper
  // stops at the first line that needs nothing).
  void wrapWhole(TextLine* start, size_t width) {
    for (TextLine* line = start; line != nullptr; line = line->next) {
      wrapParagraph(lines_, line, width);
      if (hasLineEnd(line->text)) break;
    }
  }

  // Lines that are not quoted yet are wrapped at the quote width.
  void wrapUnquoted() {
    for (TextLine* line = lines_.first(); line != nullptr;) {
      if (line->text.empty()) line->text = "\n";
      if (!isQuotedLine(line->text) && !isKludgeText(line->text)) {
        wrapWhole(line, width_);
        while (line != nullptr && !hasLineEnd(line->text)) line = line->next;
      }
      if (line != nullptr) line = line->next;
    }
  }

  // A line that was quoted already gets one more ">".
  static void quoteAgain(std::string& text) {
    const size_t mark = text.find('>');
    if (mark != std::string::npos && mark < 7) text.insert(mark, 1, '>');
    if (!hasLineEnd(text)) text.push_back('\n');
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  }

  // A line with a line end gets the prefix unless it is blank.
  void prefixHardLine(std::string& text) const {
    if (isBlankLine(text)) {
      text = "\n";
      return;
    }
    neutraliseLine(text);
    text.insert(0, prefix_);
  }

  void prefixLines() {
    const size_t textWidth =
        std::max(width_ > prefix_.size() ? width_ - prefix_.size() : 0, kMinTextWidth);
    for (TextLine* line = lines_.first(); line != nullptr;) {
      if (line->text.empty()) {
        line->text = "\n";
      } else if (isQuotedLine(line->text)) {
        quoteAgain(line->text);
      } else if (hasLineEnd(line->text)) {
        prefixHardLine(line->text);
      } else {
        // A paragraph of soft lines, wrapped for the prefix; each soft line
        // becomes a line of its own.
        wrapWhole(line, textWidth);
        while (line != nullptr && !hasLineEnd(line->text)) {
          neutraliseLine(line->text);
          line->text = prefix_ + line->text + "\n";
          line = line->next;
        }
        if (line == nullptr) break;
        prefixHardLine(line->text);
      }
      line = line->next;
    }
  }

  void wrapLongLines() {
    for (TextLine* line = lines_.first(); line != nullptr && line->next != nullptr;
         line = line->next) {
      if (contentLength(line->text) > width_) wrapParagraph(lines_, line, width_);
    }
  }

  // A paragraph that wrapping left with a short last line flows on into the
  // next line when that one carries the same quote prefix.
  void reflow() {
    for (TextLine* line = lines_.first(); line != nullptr; line = line->next) {
      if (!hasLineEnd(line->text) || line->prev == nullptr || hasLineEnd(line->prev->text)) {
        continue;
      }
      const TextLine* next = line->next;
      if (next == nullptr || isBlankLine(next->text)) continue;
      const size_t prefix = quotePrefixEnd(line->text);
      if (prefix == 0 || quotePrefixEnd(next->text) != prefix ||
          line->text.compare(0, prefix, next->text, 0, prefix) != 0) {
        continue;
      }
      line->text.pop_back();
      TextLine* start = paragraphStart(line);
      wrapWhole(start, width_);
      line = start;
    }
  }

  TextLineList& lines_;
  const std::string prefix_;
  const size_t width_;
};

}  // namespace

std::string quotePrefixFor(const std::string& quoteTemplate, const std::string& name) {
  const std::vector<std::string> initials = initialsOf(name);
  const size_t count = initials.size();
  std::string prefix;
  for (char c : quoteTemplate) {
    if (c == 'F') {
      if (count >= 1) prefix += initials[0];
    } else if (c == 'M') {
      if (count == 3) prefix += initials[1];
    } else if (c == 'L') {
      if (count >= 2) prefix += initials[count - 1];
    } else if (c != '\n' && c != '\r') {
      prefix += c;
    }
    if (prefix.size() >= kMaxPrefixLength) break;
  }
  return prefix.substr(0, kMaxPrefixLength);
}

std::unique_ptr<TextLineList> quoteLines(const TextLineList& raw, const MessageHeader& answered,
                                         const std::string& quoteTemplate, int width) {
  auto quoted = std::make_unique<TextLineList>();
  for (const TextLine& line : raw) quoted->append(line.text);
  const size_t quoteWidth = static_cast<size_t>(std::clamp(width, kMinQuoteWidth, kMaxQuoteWidth));
  Quoter(*quoted, quotePrefixFor(quoteTemplate, answered.fromName), quoteWidth).run();
  return quoted;
}

}  // namespace vt
