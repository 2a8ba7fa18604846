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

// Installs a sink (an empty one restores the default); answers the previous.
ReportSink setReportSink(ReportSink sink);

// Formats language text `message` with args and hands it to the sink. file and
// line only locate the problem for the sink; they are not format arguments.
void report(Text message, const std::string& file, int line, std::initializer_list<FormatArg> args);
void report(Text message, std::initializer_list<FormatArg> args);

// The default sink.
void printReport(const Report& r);

}  // namespace vt
