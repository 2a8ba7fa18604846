/*
 * Translates help source text into topic records. parseHelpSource makes a SourceParser whose parse
 * splits the source into lines, strips a trailing CR and blanks, and handles the @ directives.
 * Each text line goes through addLine, which expands {shown|topic} references and <<Name>> command
 * spans. Topics build up in topics_, together with the line of each reference. Reference targets
 * are checked against lineOfTopic_ only after the whole source is read, so forward references
 * work. The first problem stops the parse, and the caller's vector is filled only on success.
 */
#include "tools/help_source.h"

#include <algorithm>
#include <map>

namespace vt::help {

namespace {

// referenceLines runs parallel to record.references: entry i is the line of reference i.
struct PendingTopic {
  TopicRecord record;
  // The source line of each reference, for an error about its target.
  std::vector<size_t> referenceLines;
};

// Meant for one parse: lineNumber_, topics_ and lineOfTopic_ are never reset.
class SourceParser {
 public:
  SourceParser(std::string_view sourceName, std::string& error)
      : sourceName_(sourceName), error_(error) {}

  bool parse(std::string_view source, std::vector<TopicRecord>& topics);

 private:
  // Names whatever lineNumber_ holds at the time of the call. parse sets that number on purpose
  // before its late errors: 0 for an empty source, and the reference's own line for an undefined
  // target.
  bool fail(std::string_view what) {
    error_ =
        std::string(sourceName_) + ":" + std::to_string(lineNumber_) + ": " + std::string(what);
    return false;
  }
  bool startTopic(std::string_view arguments);
  bool finishTopic();
  bool addLine(std::string_view line);
  bool checkCharacters(std::string_view line);
  bool addReference(std::string_view line, size_t& position, std::string& out);
  bool addCommand(std::string_view line, size_t& position, std::string& out);

  std::string_view sourceName_;
  // The caller's string, written by fail; it must outlive the parser.
  std::string& error_;
  size_t lineNumber_ = 0;
  std::vector<PendingTopic> topics_;
  // Maps a topic number to the line that defined it. It is used both to reject a second @topic
  // with the same number and to check reference targets.
  std::map<uint16_t, size_t> lineOfTopic_;
  // False until the first @topic. Before that, blank lines are skipped and any other text is an
  // error.
  bool inTopic_ = false;
};

// std::string_view::npos without the long name at every use.
constexpr size_t npos() {
  return std::string_view::npos;
}

bool isDigits(std::string_view text) {
  // The limit of five digits keeps stoul from overflowing, and callers then check the 1..65535
  // range: "070000" fails here, while "99999" passes here and fails that range check.
  return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == npos();
}

bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string_view trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == npos()) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Bytes 0x80 and above, apart from kCommandMarker, pass unchanged. The marker byte is kept for the
// spans that addCommand writes.
bool SourceParser::checkCharacters(std::string_view line) {
  for (char c : line) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') return fail("a tab; indent with blanks");
    if (byte < 0x20 || byte == 0x7F) return fail("a control character");
    if (byte == kCommandMarker) return fail("the byte 0x80, which marks commands");
  }
  return true;
}

bool SourceParser::startTopic(std::string_view arguments) {
  arguments = trimmed(arguments);
  // "12 Getting started" splits into number "12" and title "Getting started". With no blank, the
  // whole argument is taken as the number and the title is empty.
  size_t blank = arguments.find(' ');
  std::string_view number = arguments.substr(0, blank);
  std::string_view title = blank == npos() ? std::string_view{} : trimmed(arguments.substr(blank));
  if (!isDigits(number)) return fail("@topic needs a topic number from 1 to 65535");
  // stoul cannot throw here, since isDigits has already passed.
  unsigned long value = std::stoul(std::string(number));
  if (value < 1 || value > 0xFFFF) return fail("@topic needs a topic number from 1 to 65535");
  if (title.empty()) return fail("@topic needs a title after the number");
  if (title.size() > kMaxLineWidth) return fail("the title is wider than the viewer");
  auto topic = static_cast<uint16_t>(value);
  if (auto known = lineOfTopic_.find(topic); known != lineOfTopic_.end()) {
    return fail("topic " + std::to_string(topic) + " is already defined on line " +
                std::to_string(known->second));
  }
  if (!checkCharacters(title)) return false;
  lineOfTopic_[topic] = lineNumber_;
  topics_.emplace_back();
  PendingTopic& pending = topics_.back();
  pending.record.number = topic;
  // The title heads the text, underlined.
  pending.record.text = std::string(title) + "\n" + std::string(title.size(), '=') + "\n";
  inTopic_ = true;
  return true;
}

bool SourceParser::finishTopic() {
  // inTopic_ stays true afterwards. This is called before each @topic and once at the end.
  if (!inTopic_) return true;
  std::string& text = topics_.back().record.text;
  // Blank lines before the next topic belong to no one.
  while (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') {
    text.pop_back();
  }
  return true;
}

// "{shown text|1002}": the text is shown, the reference leads to topic 1002.
bool SourceParser::addReference(std::string_view line, size_t& position, std::string& out) {
  // position is at the '{'. The first '|' and the first '}' after it are used, so "{a}b|1}" fails
  // because the close comes before the bar.
  size_t bar = line.find('|', position);
  size_t close = line.find('}', position);
  if (bar == npos() || close == npos() || close < bar) {
    return fail("a reference is written {shown text|topic} on one line");
  }
  std::string_view shown = line.substr(position + 1, bar - position - 1);
  std::string_view target = line.substr(bar + 1, close - bar - 1);
  if (shown.empty() || shown.find('{') != npos()) {
    return fail("a reference needs a shown text without braces");
  }
  if (!isDigits(target) || std::stoul(std::string(target)) < 1 ||
      std::stoul(std::string(target)) > 0xFFFF) {
    return fail("a reference needs a topic number from 1 to 65535 after the bar");
  }
  PendingTopic& pending = topics_.back();
  // The offset is the byte position of the shown text in the finished topic. It is the text stored
  // so far plus this line's expanded part: with 30 stored bytes and out holding "See ", the offset
  // is 34.
  size_t offset = pending.record.text.size() + out.size();
  if (offset + shown.size() > kMaxTextLength) {
    return fail("the topic's text grows beyond " + std::to_string(kMaxTextLength) + " bytes");
  }
  if (pending.record.references.size() >= kMaxReferences) {
    return fail("more than " + std::to_string(kMaxReferences) + " references in one topic");
  }
  pending.record.references.push_back(
      CrossReference{static_cast<uint16_t>(std::stoul(std::string(target))),
                     static_cast<uint16_t>(offset), static_cast<uint16_t>(shown.size())});
  pending.referenceLines.push_back(lineNumber_);
  out += shown;
  position = close + 1;
  return true;
}

// "<<Name>>" or "<<Name:width>>": a span of the given width (both markers
// included) that the viewer fills with the keys bound to the command.
bool SourceParser::addCommand(std::string_view line, size_t& position, std::string& out) {
  // The search starts after the opening "<<", and the first ">>" found ends the command.
  size_t close = line.find(">>", position + 2);
  if (close == npos()) return fail("a command is written <<Name>> or <<Name:width>>");
  std::string_view inside = line.substr(position + 2, close - position - 2);
  size_t colon = inside.find(':');
  std::string_view name = inside.substr(0, colon);
  size_t span = kDefaultCommandSpan;
  if (colon != npos()) {
    std::string_view width = inside.substr(colon + 1);
    if (!isDigits(width)) return fail("the width of a command span is a number");
    span = std::stoul(std::string(width));
  }
  if (name.empty() || name.size() > kMaxCommandName) {
    return fail("a command name of 1 to " + std::to_string(kMaxCommandName) + " characters");
  }
  for (char c : name) {
    if (!isNameCharacter(c)) return fail("a command name has letters and digits only");
  }
  // The span covers at least the name and both markers. "<<Help:3>>" grows to 6 with no padding,
  // while the default 18 for "Help" gives a marker, "Help", 12 blanks and a marker.
  span = std::max(span, name.size() + 2);
  if (span > kMaxLineWidth) return fail("a command span wider than the viewer");
  out += static_cast<char>(kCommandMarker);
  out += name;
  out.append(span - 2 - name.size(), ' ');
  out += static_cast<char>(kCommandMarker);
  position = close + 2;
  return true;
}

// Raw characters are checked first. The width limit then applies to the expanded line, where a
// reference counts only its shown text and a command counts its whole span.
bool SourceParser::addLine(std::string_view line) {
  if (!checkCharacters(line)) return false;
  PendingTopic& pending = topics_.back();
  std::string out;
  bool hasCommand = false;
  size_t position = 0;
  while (position < line.size()) {
    // "{{" is checked before a single '{', so it writes one literal brace. A lone '}' passes as
    // plain text.
    if (line.compare(position, 2, "{{") == 0) {
      out += '{';
      position += 2;
    } else if (line[position] == '{') {
      if (!addReference(line, position, out)) return false;
    } else if (line.compare(position, 2, "<<") == 0) {
      // The viewer replaces only the first command of a line.
      if (hasCommand) return fail("one command per line");
      if (!addCommand(line, position, out)) return false;
      hasCommand = true;
    } else {
      out += line[position++];
    }
  }
  if (out.size() > kMaxLineWidth) {
    return fail("the line is " + std::to_string(out.size()) + " columns wide, more than " +
                std::to_string(kMaxLineWidth));
  }
  // The +1 is the newline appended below.
  if (pending.record.text.size() + out.size() + 1 > kMaxTextLength) {
    return fail("the topic's text grows beyond " + std::to_string(kMaxTextLength) + " bytes");
  }
  pending.record.text += out;
  pending.record.text += '\n';
  return true;
}

bool SourceParser::parse(std::string_view source, std::vector<TopicRecord>& topics) {
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    // A last line with no newline is still read, because end is npos there.
    std::string_view line = source.substr(start, end == npos() ? npos() : end - start);
    start = end == npos() ? source.size() : end + 1;
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Trailing blanks are invisible in the viewer; leave them out.
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);

    // Comment lines still count toward line numbers, since lineNumber_ has already been
    // incremented.
    if (line.starts_with("@#")) continue;
    if (line.starts_with("@@")) {
      // Drops one '@' and treats the rest as text, so it is also subject to the check on text
      // before the first topic.
      line.remove_prefix(1);
    } else if (line.starts_with("@topic ") || line == "@topic") {
      // substr(6) leaves " 12 Title", or an empty string for a bare "@topic"; startTopic trims it.
      // "@topicX" falls through to the unknown-directive error.
      if (!finishTopic() || !startTopic(line.substr(6))) return false;
      continue;
    } else if (line.starts_with("@")) {
      return fail("unknown directive; @topic starts a topic, @# a comment, @@ writes one @");
    }
    if (!inTopic_) {
      if (line.empty()) continue;
      return fail("text before the first @topic");
    }
    if (!addLine(line)) return false;
  }
  // Trims the blank lines at the end of the last topic.
  finishTopic();
  if (topics_.empty()) {
    lineNumber_ = 0;
    return fail("no topics");
  }
  // Runs only once every topic is known. The first undefined target, in source order, is reported
  // at the line of its reference.
  for (const PendingTopic& pending : topics_) {
    for (size_t i = 0; i < pending.record.references.size(); ++i) {
      uint16_t target = pending.record.references[i].target;
      if (!lineOfTopic_.contains(target)) {
        lineNumber_ = pending.referenceLines[i];
        return fail("a reference to topic " + std::to_string(target) + ", which is not defined");
      }
    }
  }
  // The output is replaced only here, so after any failure the caller's topics are unchanged. The
  // records are moved out of topics_.
  topics.clear();
  for (PendingTopic& pending : topics_) topics.push_back(std::move(pending.record));
  return true;
}

}  // namespace

// Makes a new parser on each call, so no state is carried between sources.
bool parseHelpSource(std::string_view source, std::string_view sourceName,
                     std::vector<TopicRecord>& topics, std::string& error) {
  SourceParser parser(sourceName, error);
  return parser.parse(source, topics);
}

}  // namespace vt::help
