// A stand-in until the template language lands: the quoted or forwarded text
// alone.
#include "writer/message_template.h"

#include "config/area_record.h"

namespace vt {

TemplateResult expandTemplate(std::unique_ptr<TextLineList> quoteText,
                              std::unique_ptr<TextLineList> messageText, uint32_t writingFlags,
                              const ComposeRecord& record, const SettingsProfile& profile) {
  (void)writingFlags;
  (void)record;
  (void)profile;
  TemplateResult result;
  result.lines.append("");
  for (TextLineList* text : {quoteText.get(), messageText.get()}) {
    if (text == nullptr) continue;
    for (TextLine* line = text->first(); line != nullptr; line = line->next) {
      result.lines.append(line->text);
    }
  }
  result.cursorLine = result.lines.append("\n");
  return result;
}

std::string chooseOrigin(const AreaRecord& area) {
  return area.origin;
}
std::string chooseTagline(const AreaRecord&) {
  return {};
}
std::string chooseTearline(const AreaRecord&) {
  return {};
}

}  // namespace vt
