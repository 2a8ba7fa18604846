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

void printReport(const Report& r) {
  if (!r.file.empty()) {
    std::fprintf(stderr, "%s:%d: %s\n", r.file.c_str(), r.line, r.text.c_str());
  } else {
    std::fprintf(stderr, "veltrm: %s\n", r.text.c_str());
  }
}

ReportSink setReportSink(ReportSink sink) {
  ReportSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void report(int message, const std::string& file, int line, std::initializer_list<FormatArg> args) {
  Report r;
  r.message = message;
  r.file = file;
  r.line = line;
  if (hasLanguageText(message)) {
    r.text = languageFormat(message, args);
  } else {
    r.text = "message " + std::to_string(message);
  }
  if (currentSink()) {
    currentSink()(r);
  } else {
    printReport(r);
  }
}

void report(int message, std::initializer_list<FormatArg> args) { report(message, "", 0, args); }

}  // namespace vt
