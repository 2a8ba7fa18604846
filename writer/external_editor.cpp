#include "writer/external_editor.h"

#include <memory>
#include <string>
#include <vector>

#include "base/file_access.h"
#include "base/text_helpers.h"
#include "config/language.h"
#include "config/settings.h"
#include "reader/program_runner.h"
#include "ui/message_box.h"
#include "ui/ui_texts.h"
#include "writer/tool_files.h"
#include "writer/work_file.h"

namespace vt {

bool runExternalEditor(TextLineList& lines, int startLine, bool firstPass) {
  const Settings& s = settings();
  if (s.externalEditorProgram.empty()) return !firstPass;
  WorkFile work;
  if (!work.create(lines)) {
    messageBox(substituteArgument(languageText(Text::CannotCreateFile), s.externalEditorFile));
    return !firstPass;
  }
  const std::string written = fileTextOf(lines);
  // The program and its arguments: the argument text is split into words
  // first, then "[file]" and "[line]" are put into the words that hold them.
  // An editor line without "[file]" ("EDITOR vi") gets the work file last.
  std::vector<std::string> argv{s.externalEditorProgram};
  bool named = false;
  for (std::string word : splitWords(s.externalEditorArguments)) {
    named = replaceAll(word, "[file]", work.path()) > 0 || named;
    replaceAll(word, "[line]", std::to_string(startLine));
    argv.push_back(std::move(word));
  }
  if (!named) argv.push_back(work.path());
  startProgram(argv, kDefaultStartFlags);
  std::string now;
  if (!work.readBack(now)) return true;  // the text stays as it was
  if (firstPass && now == written) return true;
  std::unique_ptr<platform::File> file = openRegularFile(work.path(), "rb");
  if (!file) return true;
  TextLineList edited;
  readLinesFrom(*file, edited);
  lines = std::move(edited);
  return true;
}

}  // namespace vt
