/*
 * Routes configuration problems to the user. report builds a Report from a language text and a
 * location, then hands it to the installed sink, or to printReport on standard error when none is
 * installed. ReportLocation objects form a stack linked through previous_, and reportBadValueHere
 * reads the innermost one. They must end in reverse order of creation, which scoped lifetimes
 * give.
 */
#include "config/report.h"

#include <cstdio>
#include <utility>

#include "base/terminal_text.h"
#include "config/language.h"

namespace vt {

namespace {
// An empty std::function until setReportSink installs one; report tests it on every call.
ReportSink& currentSink() {
  static ReportSink sink;
  return sink;
}
}  // namespace

namespace {
// Configuration text is not trusted: its bytes are shown as the user's
// terminal shows OEM text, control bytes (C0 and C1) never reach the terminal
// raw, and an endless line is cut.
std::string printable(const std::string& text, size_t limit, LineFeeds lineFeeds) {
  // Bytes past limit are dropped before conversion and "..." marks the cut, e.g. a 500-byte
  // message shows 400 bytes and then "...".
  std::string out = terminalText(std::string_view(text).substr(0, limit), lineFeeds);
  if (text.size() > limit) out += "...";
  return out;
}
}  // namespace

void printReport(const Report& r) {
  // The message keeps its line feeds, while the file name has them replaced so that "file:line:"
  // stays on one line.
  std::string text = printable(r.text, 400, LineFeeds::Keep);
  if (!r.file.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", printable(r.file, 300, LineFeeds::Replace).c_str(), r.line,
                 text.c_str());
  } else {
    std::fprintf(stderr, "veltrm: %s\n", text.c_str());
  }
}

ReportSink setReportSink(ReportSink sink) {
  // The caller gets the previous sink back to restore it later; installing an empty one makes
  // report fall back to printReport.
  ReportSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void report(Text message, const std::string& file, int line,
            std::initializer_list<FormatArg> args) {
  Report r;
  r.message = message;
  r.file = file;
  r.line = line;
  // A number with no text in the language file is shown as "message N" (e.g. "message 24"), and
  // its arguments are dropped.
  if (hasLanguageText(message)) {
    r.text = languageFormat(message, args);
  } else {
    r.text = "message " + std::to_string(static_cast<int>(message));
  }
  if (currentSink()) {
    currentSink()(r);
  } else {
    printReport(r);
  }
}

void report(Text message, std::initializer_list<FormatArg> args) {
  report(message, "", 0, args);
}

void badValue(const LineContext& where, const std::string& text) {
  // The file and line go both to the Report's location and into message 24's format arguments.
  report(Text::ConfigBadValue, where.file, where.line, {where.file, text, where.line});
}

void badCount(const LineContext& where) {
  report(Text::ConfigWrongValueCount, where.file, where.line, {where.file, where.line});
}

namespace {
// The innermost location; null when no line is being read.
ReportLocation*& currentLocation() {
  static ReportLocation* location = nullptr;
  return location;
}
}  // namespace

ReportLocation::ReportLocation(std::string file, int line)
    : file_(std::move(file)), line_(line), previous_(currentLocation()) {
  // Pushes this object; the destructor pops back to previous_.
  currentLocation() = this;
}

ReportLocation::~ReportLocation() {
  currentLocation() = previous_;
}

void reportBadValueHere(const std::string& text) {
  const ReportLocation* here = currentLocation();
  std::string file = here ? here->file() : std::string();
  int line = here ? here->line() : 0;
  report(Text::ConfigBadValue, file, line, {file, text, line});
}

}  // namespace vt
