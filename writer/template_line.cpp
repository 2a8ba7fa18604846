/*
 * Turns one line of a message template into text in two passes. expandJustFields first splits the
 * line into pieces and replaces each well-formed "@just(...)" with its filled field.
 * expandTemplateLine then copies the pieces out, searching only the template pieces for "@@",
 * tokens and "@position", so values put in are never read again. Every append goes through
 * appendBounded, which holds the result to kMaxTemplateLine characters. applySectionMarkers stands
 * apart and tells from the writing flags whether a line is kept at all.
 */
#include "writer/template_line.h"

#include <algorithm>
#include <vector>

#include "base/text_helpers.h"
#include "writer/template_tokens.h"
#include "writer/writing_flags.h"

namespace vt {
namespace {

// A marker word and the writing-flag bit it requires.
struct SectionMarker {
  std::string_view name;
  uint32_t bit;
};

// Area-kind markers, taken before the writing-kind ones by applySectionMarkers.
constexpr SectionMarker kAreaKindMarkers[] = {
    {"@net", writing::kNetmail}, {"@echo", writing::kEchomail}, {"@local", writing::kLocal},
    {"@news", writing::kNews},   {"@email", writing::kEmail},
};
constexpr SectionMarker kWritingKindMarkers[] = {
    {"@changed", writing::kChanged}, {"@forward", writing::kForward}, {"@moved", writing::kMoved},
    {"@comment", writing::kComment}, {"@reply", writing::kReply},     {"@quoted", writing::kQuoted},
    {"@new", writing::kNew},
};

// Removes the group's marker the line starts with; false when its bit is not
// in the flags.
template <size_t N>
bool takeMarker(std::string_view& line, const SectionMarker (&markers)[N], uint32_t flags) {
  // Only the first marker of the group that the line starts with counts, and a line that starts
  // with none passes unchanged: "@echo Hi" with kEchomail set gives " Hi", and without that bit
  // the line is dropped.
  for (const SectionMarker& marker : markers) {
    if (!startsWithNoCase(line, marker.name)) continue;
    if ((flags & marker.bit) == 0) return false;
    line.remove_prefix(marker.name.size());
    return true;
  }
  return true;
}

constexpr std::string_view kJustWord = "@just";
constexpr std::string_view kPositionWord = "@position";

// Appends only what still fits: with 4090 characters already out, a 10-character text adds its
// first 5, and a full result adds nothing.
void appendBounded(std::string& out, std::string_view text) {
  const size_t room = kMaxTemplateLine - std::min(out.size(), kMaxTemplateLine);
  out.append(text.substr(0, std::min(text.size(), room)));
}

// A part of a line: template text, still to be searched for tokens, or a
// value already put in.
struct Piece {
  std::string_view templateText;
  std::string value;
  bool isValue = false;
};

// The arguments of @just may be separated by blanks, tabs or commas.
bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',';
}

struct JustField {
  enum class Outcome : uint8_t { NotAField, UnknownToken, Field };
  // NotAField: the text after "@just" is not a well-formed field and stays template text.
  // UnknownToken: well-formed, but its first argument names no token. Field: text holds the
  // result.
  Outcome outcome = Outcome::NotAField;
  std::string text;   // the filled field
  size_t end = 0;     // after the closing parenthesis
  size_t resume = 0;  // after the width, for an unknown token
};

// Reads "@just(token side width 'f')" starting at `at` (the @).
JustField readJustField(std::string_view line, size_t at, const ComposeRecord& record) {
  JustField field;
  // Blanks may stand between "@just" and "("; anything else there means it is not a field.
  size_t pos = at + kJustWord.size();
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  if (pos >= line.size() || line[pos] != '(') return field;
  ++pos;
  // Token, side and width, in that order; an empty one, such as a ")" reached too early, means it
  // is not a field.
  std::string_view arguments[3];
  for (std::string_view& argument : arguments) {
    while (pos < line.size() && isSeparator(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !isSeparator(line[pos]) && line[pos] != ')') ++pos;
    argument = line.substr(start, pos - start);
    if (argument.empty()) return field;
  }
  // Remembered so that the search after an unknown token resumes here, leaving the fill and the
  // ")" to be read as template text.
  const size_t afterWidth = pos;
  while (pos < line.size() && isSeparator(line[pos])) ++pos;
  if (pos >= line.size() || line[pos] == ')') return field;
  char fill = line[pos];
  // The fill is the character after a quote, and the closing quote is skipped when present;
  // unquoted, it is the first character of the word and the rest of the word is passed over.
  // Anything between the fill and the first ")" after it is ignored.
  if (fill == '\'') {
    if (pos + 1 >= line.size()) return field;
    fill = line[pos + 1];
    pos += 2;
    if (pos < line.size() && line[pos] == '\'') ++pos;
  } else {
    while (pos < line.size() && !isSeparator(line[pos]) && line[pos] != ')') ++pos;
  }
  const size_t close = line.find(')', pos);
  if (close == std::string_view::npos) return field;

  // The first argument is a full token name with its @, matched whole, e.g. "@tname".
  const std::optional<TemplateToken> token = tokenNamed(arguments[0]);
  if (!token) {
    field.outcome = JustField::Outcome::UnknownToken;
    field.resume = afterWidth;
    return field;
  }
  size_t width = 0;
  // Only leading digits count, and each step is capped at kMaxJustWidth, so "300" gives 255 and
  // "x" gives 0, an empty field.
  for (char c : arguments[2]) {
    if (c < '0' || c > '9') break;
    width = std::min(width * 10 + static_cast<size_t>(c - '0'), kMaxJustWidth);
  }
  // A value longer than its field is cut: the field keeps its width, so the
  // text after it stays where the template put it.
  std::string value = tokenValue(*token, record);
  if (value.size() > width) value.resize(width);
  field.text.assign(width, fill);
  // "right" in any case puts the value at the end, and any other side puts it at the start:
  // "@just(@tname right 10 '.')" with a value "abc" gives ".......abc".
  const size_t start = equalsNoCase(arguments[1], "right") ? width - value.size() : 0;
  field.text.replace(start, value.size(), value);
  field.outcome = JustField::Outcome::Field;
  field.end = close + 1;
  return field;
}

// Template text between fields stays as views into the line; only the fields become values.
std::vector<Piece> expandJustFields(std::string_view line, const ComposeRecord& record) {
  std::vector<Piece> pieces;
  size_t copied = 0;
  size_t from = 0;
  for (;;) {
    const size_t at = findNoCase(line, kJustWord, from);
    if (at == kNotFound) break;
    JustField field = readJustField(line, at, record);
    switch (field.outcome) {
      case JustField::Outcome::NotAField:
        // Not a field: the search goes on just after "@just", so the same position is not read
        // twice.
        from = at + kJustWord.size();
        break;
      case JustField::Outcome::UnknownToken:
        from = field.resume;
        break;
      case JustField::Outcome::Field:
        pieces.push_back({line.substr(copied, at - copied), {}, false});
        pieces.push_back({{}, std::move(field.text), true});
        // Template text resumes after the field's ")".
        copied = from = field.end;
        break;
    }
  }
  // The tail after the last field, or the whole line when there is none, is always the last piece,
  // even when it is empty.
  pieces.push_back({line.substr(copied), {}, false});
  return pieces;
}

}  // namespace

// An area marker is taken first, then a writing marker from what remains: "@echo@reply Hi" with
// both bits set gives " Hi".
std::optional<std::string_view> applySectionMarkers(std::string_view line, uint32_t writingFlags) {
  if (!takeMarker(line, kAreaKindMarkers, writingFlags)) return std::nullopt;
  if (!takeMarker(line, kWritingKindMarkers, writingFlags)) return std::nullopt;
  return line;
}

ExpandedLine expandTemplateLine(std::string_view line, const ComposeRecord& record) {
  ExpandedLine result;
  for (const Piece& piece : expandJustFields(line, record)) {
    if (piece.isValue) {
      appendBounded(result.text, piece.value);
      continue;
    }
    const std::string_view text = piece.templateText;
    size_t done = 0;
    // done marks the first template character not yet copied; the text up to each @ is copied
    // before the @ is read.
    for (size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', done)) {
      appendBounded(result.text, text.substr(done, at - done));
      const std::string_view rest = text.substr(at);
      size_t length = 0;
      // "@@" gives one "@", and the second @ is not read as the start of a token.
      if (rest.size() > 1 && rest[1] == '@') {
        appendBounded(result.text, "@");
        done = at + 2;
      } else if (const std::optional<TemplateToken> token = tokenAtStart(rest, &length)) {
        // @quote or @message replaces the whole line: the text built so far is dropped and the
        // rest of the line is not read, though cursor keeps any "@position" seen before.
        if (*token == TemplateToken::Quote || *token == TemplateToken::Message) {
          result.kind = *token == TemplateToken::Quote ? ExpandedLine::Kind::Quote
                                                       : ExpandedLine::Kind::Message;
          result.text.clear();
          return result;
        }
        appendBounded(result.text, tokenValue(*token, record));
        done = at + length;
      } else if (!result.cursor && startsWithNoCase(rest, kPositionWord)) {
        result.cursor = true;
        done = at + kPositionWord.size();
      } else {
        // An @ that starts nothing known is kept, and the text after it is copied as template
        // text.
        appendBounded(result.text, "@");
        done = at + 1;
      }
    }
    appendBounded(result.text, text.substr(done));
  }
  return result;
}

}  // namespace vt
