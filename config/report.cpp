#include "config/report.h"

#include <cstdio>
#include <utility>

#include "config/language.h"

namespace vt {

namespace {
ReportSink& currentSink() {
  static ReportSink sink;
  return sink;
}
}  // namespace

namespace {
// Configuration text is not trusted: control bytes never reach the terminal,
// and an endless line is cut.
std::string printable(const std::string& text, size_t limit) {
  std::string out;
  for (char c : text.substr(0, limit)) {
    auto byte = static_cast<unsigned char>(c);
    out += (byte < 0x20 && c != '\n') || byte == 0x7F ? '?' : c;
  }
  if (text.size() > limit) out += "...";
  return out;
}
}  // namespace

void printReport(const Report& r) {
  std::string text = printable(r.text, 400);
  if (!r.file.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", printable(r.file, 300).c_str(), r.line, text.c_str());
  } else {
    std::fprintf(stderr, "veltrm: %s\n", text.c_str());
  }
}

ReportSink setReportSink(ReportSink sink) {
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

}  // namespace vt
