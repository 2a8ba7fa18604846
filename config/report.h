// How configuration problems reach the user: a language text with
// its arguments. The sink is replaceable; until the dialogs plug in a message
// box, the default prints "file:line: text" on standard error.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "config/text_format.h"
#include "lang/texts.h"

namespace vt {

struct Report {
  Text message{};    // the language text
  std::string file;  // the file the problem is in; empty when none
  int line = 0;      // its line number; 0 when none
  std::string text;  // the message formatted with its arguments
};

using ReportSink = std::function<void(const Report&)>;

// Where a configuration line came from, for messages.
struct LineContext {
  std::string file;
  int line = 0;
  std::string keyword;
};

// Installs a sink (an empty one restores the default); answers the previous.
ReportSink setReportSink(ReportSink sink);

// Formats language text `message` with args and hands it to the sink. file and
// line only locate the problem for the sink; they are not format arguments.
void report(Text message, const std::string& file, int line, std::initializer_list<FormatArg> args);
void report(Text message, std::initializer_list<FormatArg> args);

// The default sink.
void printReport(const Report& r);

// The two reports of a configuration line that cannot be used: message 24
// names the offending text, message 25 a wrong number of tokens or parts.
void badValue(const LineContext& where, const std::string& text);
void badCount(const LineContext& where);

// The configuration line being read, for problems that helpers find without
// being handed the line (an expansion that would grow past its limit). A
// reader makes one for the time of each line; it restores the previous line
// (that of the including file) when it ends.
class ReportLocation {
 public:
  ReportLocation(std::string file, int line);
  ~ReportLocation();
  ReportLocation(const ReportLocation&) = delete;
  ReportLocation& operator=(const ReportLocation&) = delete;

  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
  ReportLocation* previous_;
};

// Message 24 (a value that cannot be used) with the text, at the line being
// read (no file and line 0 when none is).
void reportBadValueHere(const std::string& text);

}  // namespace vt
