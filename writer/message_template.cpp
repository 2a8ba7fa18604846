// Expanding a template into the text a message starts from: the template
// file's lines (or the built-in template's) filtered by the writing flags,
// included files, random lines, tokens, the quoted or forwarded text and the
// cursor line, each finished line wrapped at the profile's line width.
#include "writer/message_template.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "areas/random_line.h"
#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/config_text.h"
#include "config/language.h"
#include "ui/message_box.h"
#include "writer/compose_record.h"
#include "writer/paragraph_wrap.h"
#include "writer/template_line.h"

namespace vt {
namespace {

// The template used when the template file cannot be read (CP437 text).
constexpr std::string_view kBuiltInTemplate[] = {
    "@moved* Reply auf eine Mail in @oecho (@odesc)",
    "@moved",
    "@changed* Ge\x84ndert von @cname (@caddr), @cdate @ctime.",
    "@changed",
    "@replyReply auf eine Mail vom @odate @otime, von @oname an @dname.",
    "@reply",
    "@quoted@odate @otime, @oname schrieb an @dname:",
    "@quoted",
    "@comment@odate @otime, @oname schrieb an @dname:",
    "@comment",
    "Hallo @tfname.",
    "",
    "@position",
    "@quoted@quote",
    "@quoted",
    "@comment@quote",
    "@comment",
    "",
    "@forward* Weitergeleitet aus @oecho von @cname (@caddr).",
    "@forward* Original von: @oname (@oaddr), @odate @otime.",
    "@forward* Original an : @dname.",
    "@forward",
    "@forward@message",
    "@forward",
    "Servus, @cfname",
    "",
    "@tagline",
    "@net--- @longpid",
    "@echo--- @longpid",
    "@local--- @longpid",
    "@echo * Origin: @origin (@caddr)",
};

constexpr std::string_view kIncludeWord = "@include ";
constexpr std::string_view kRandomWord = "@random ";
constexpr std::string_view kTaglineWord = "@tagline";
// Narrowest wrapping width.
constexpr int32_t kSmallestWidth = 10;

// The template file; under the default name, when there is no such file in
// the current directory, the shipped one in the data directory.
std::unique_ptr<File> openTemplate(const std::string& fileName) {
  std::unique_ptr<File> file = openRegularFile(fileName);
  if (file || fileName != kDefaultTemplateFile || settings().dataDirectory.empty()) return file;
  return openRegularFile(settings().dataDirectory + "/" + kDefaultTemplateFile);
}

// The lines of the template file, or of the built-in template when the file
// cannot be read (the user is told so, once).
class TemplateSource {
 public:
  explicit TemplateSource(const std::string& fileName) : file_(openTemplate(fileName)) {
    if (!file_) messageBox(languageText(Text::TemplateFileNotFound));
  }

  bool next(std::string& line) {
    if (file_) return file_->readLine(line, kMaxTemplateLine);
    if (builtIn_ >= std::size(kBuiltInTemplate)) return false;
    line = kBuiltInTemplate[builtIn_++];
    return true;
  }

 private:
  std::unique_ptr<File> file_;
  size_t builtIn_ = 0;
};

std::string slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A file name written in a template: trimmed, with the configured path
// replacements applied as they are to configured paths.
std::string templateFileName(std::string_view name) {
  std::string path = slashes(trim(name));
  std::vector<TextPair> replacements;
  for (const TextPair& pair : settings().pathReplacements) {
    replacements.push_back({slashes(pair.from), slashes(pair.to)});
  }
  replaceInPath(path, replacements);
  return path;
}

class TemplateExpansion {
 public:
  TemplateExpansion(TextLineList* quoteText, TextLineList* messageText, uint32_t writingFlags,
                    const ComposeRecord& record, const SettingsProfile& profile)
      : quoteText_(quoteText),
        messageText_(messageText),
        flags_(writingFlags),
        record_(record),
        width_(static_cast<size_t>(std::max(profile.lineWidth, kSmallestWidth))) {
    // The editor's wrapper joins this line with the first line of the text.
    result_.lines.append("");
  }

  // Answers false once the template has ended.
  bool addLine(const std::string& line) {
    if (!line.empty() && line[0] == ';') return true;
    if (equalsNoCase(line, "@end")) return false;
    const std::optional<std::string_view> kept = applySectionMarkers(line, flags_);
    if (!kept) return true;
    std::string_view text = *kept;
    if (startsWithNoCase(text, kIncludeWord)) {
      includeFile(text.substr(kIncludeWord.size()));
      return true;
    }
    std::optional<std::string> randomText;
    if (startsWithNoCase(text, kRandomWord)) {
      randomText = randomLineOf(templateFileName(text.substr(kRandomWord.size())));
      // An empty or unreadable file leaves no line behind.
      if (!randomText) return true;
      text = *randomText;
    }
    if (record_.taglineText.empty() && findNoCase(text, kTaglineWord) != kNotFound) return true;
    ExpandedLine expanded = expandTemplateLine(text, record_);
    switch (expanded.kind) {
      case ExpandedLine::Kind::Quote:
        appendOnce(quoteText_);
        break;
      case ExpandedLine::Kind::Message:
        appendOnce(messageText_);
        break;
      case ExpandedLine::Kind::Text:
        appendFinished(std::move(expanded));
        break;
    }
    return true;
  }

  TemplateResult take() {
    // The editor's wrapper joins the first line of the text into the empty
    // line before it and frees it: a cursor there goes to that empty line.
    TextLine* first = result_.lines.first();
    if (result_.cursorLine != nullptr && result_.cursorLine == first->next) {
      result_.cursorLine = first;
    }
    return std::move(result_);
  }

 private:
  // Every line of the file, unchanged; a missing file adds nothing.
  void includeFile(std::string_view name) {
    std::unique_ptr<File> file = openRegularFile(templateFileName(name));
    if (!file) return;
    std::string line;
    while (file->readLine(line, kMaxTemplateLine)) result_.lines.append(line + "\n");
  }

  // The quoted or forwarded text, taken the first time a line asks for it;
  // later lines that ask again are dropped.
  void appendOnce(TextLineList*& text) {
    if (text == nullptr) return;
    for (TextLine& line : *text) {
      TextLine* added = result_.lines.append(std::move(line.text));
      added->hidden = line.hidden;
    }
    text->clear();
    text = nullptr;
  }

  void appendFinished(ExpandedLine expanded) {
    TextLine* line = result_.lines.append(std::move(expanded.text) + "\n");
    if (expanded.cursor && result_.cursorLine == nullptr) result_.cursorLine = line;
    wrapParagraph(result_.lines, line, width_);
  }

  TextLineList* quoteText_;
  TextLineList* messageText_;
  uint32_t flags_;
  const ComposeRecord& record_;
  size_t width_;
  TemplateResult result_;
};

}  // namespace

TemplateResult expandTemplate(std::unique_ptr<TextLineList> quoteText,
                              std::unique_ptr<TextLineList> messageText, uint32_t writingFlags,
                              const ComposeRecord& record, const SettingsProfile& profile) {
  TemplateExpansion expansion(quoteText.get(), messageText.get(), writingFlags, record, profile);
  TemplateSource source(profile.templateFile);
  std::string line;
  while (source.next(line) && expansion.addLine(line)) {
  }
  return expansion.take();
}

}  // namespace vt
