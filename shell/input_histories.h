// The five input histories behind the editor's input lines, created at
// start-up and deleted at shut-down.
#pragma once

#include "ui/collection.h"

namespace vt {

struct InputHistories {
  TStringList headerNames{1, 2};     // header entry: names
  TStringList headerSubjects{1, 2};  // header entry: subjects and addresses
  TStringList reader{1, 2};          // the message reader's input lines
  TStringList fileNames{1, 2};       // external tools, print/export, file insertion
  TStringList searchTexts{1, 2};     // message search
};

// Null before start-up has created them and after shut-down.
InputHistories* inputHistories();
void createInputHistories();
void deleteInputHistories();

}  // namespace vt
