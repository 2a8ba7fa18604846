// Test helper: a text given as its lines (each with its LF or soft end), and
// a script of keys played on the editor's text model. Characters are typed;
// names in braces are commands: {enter} {del} {bs} {tab} {eol} {dl} {undel}
// {zapq} {reformat} {mark} {cut} {paste} {delblock} {ins} {left} {right}
// {wl} {wr} {up} {down} {home} {end} {rot13} {upper} {lower} {toggle}.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fido/text_line.h"
#include "writer/editor_text.h"

namespace vt::test {

inline void setLines(TextLineList& list, const std::vector<std::string>& lines) {
  list.clear();
  for (const std::string& line : lines) list.append(line);
}

inline std::vector<std::string> linesOf(const TextLineList& list) {
  std::vector<std::string> lines;
  for (const TextLine& line : list) lines.push_back(line.text);
  return lines;
}

inline void runCommand(EditorText& text, std::string_view name) {
  if (name == "enter") {
    text.newLine();
  } else if (name == "del") {
    text.deleteChar();
  } else if (name == "bs") {
    text.backspace();
  } else if (name == "tab") {
    text.tab();
  } else if (name == "eol") {
    text.deleteToEnd();
  } else if (name == "dl") {
    text.deleteLine();
  } else if (name == "undel") {
    text.undeleteLine();
  } else if (name == "zapq") {
    text.deleteQuotes();
  } else if (name == "reformat") {
    text.reformat();
  } else if (name == "mark") {
    text.markBlock();
  } else if (name == "cut") {
    text.cutBlock();
  } else if (name == "paste") {
    text.pasteBlock();
  } else if (name == "delblock") {
    text.deleteBlock();
  } else if (name == "ins") {
    text.insertMode = !text.insertMode;
  } else if (name == "left") {
    text.charLeft();
  } else if (name == "right") {
    text.charRight();
  } else if (name == "wl") {
    text.wordLeft();
  } else if (name == "wr") {
    text.wordRight();
  } else if (name == "up") {
    text.moveLines(-1);
  } else if (name == "down") {
    text.moveLines(1);
  } else if (name == "home") {
    text.lineStart();
  } else if (name == "end") {
    text.lineEnd();
  } else if (name == "rot13") {
    text.rot13Line();
  } else if (name == "upper") {
    text.upperCaseLine();
  } else if (name == "lower") {
    text.lowerCaseLine();
  } else if (name == "toggle") {
    text.toggleCaseLine();
  } else {
    ADD_FAILURE() << "unknown command {" << name << "}";
  }
}

inline void playScript(EditorText& text, std::string_view script) {
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '{') {
      const size_t end = script.find('}', i);
      ASSERT_NE(end, std::string_view::npos);
      runCommand(text, script.substr(i + 1, end - i - 1));
      i = end;
    } else {
      text.typeChar(script[i]);
    }
  }
}

}  // namespace vt::test
