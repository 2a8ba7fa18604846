// Copying, moving and deleting messages from the reader.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/message_base_factory.h"
#include "areas/message_transfer.h"
#include "base/text_helpers.h"
#include "config/area_list.h"
#include "config/area_record.h"
#include "config/language.h"
#include "reader/area_list.h"
#include "reader/marked_messages.h"
#include "reader/message_reader.h"
#include "reader/writing_commands.h"
#include "ui/menu_box.h"
#include "ui/menu_item.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/screen.h"

namespace vt {
namespace {

// This is the top-left corner of every choice menu in this file.
constexpr int kMenuX = 4;
constexpr int kMenuY = 7;

// Menu choices.
constexpr int32_t kChooseCopy = 1, kChooseMove = 2, kChooseForward = 3;
constexpr int32_t kChooseMarked = 10, kChooseCurrent = 11, kChooseCancel = 12;

// Each item is placed ahead of an existing chain, so nested calls read top to bottom in menu
// order.
std::unique_ptr<TMenuItem> item(Text text, Text hint, int32_t command,
                                std::unique_ptr<TMenuItem> next = nullptr) {
  return std::make_unique<TMenuItem>(languageText(text), languageText(hint), command, 0,
                                     std::move(next));
}

int32_t runChoiceMenu(std::string_view title, std::unique_ptr<TMenuItem> items) {
  TMenuBox menu(kMenuX, kMenuY, title, 0, std::move(items));
  menu.draw();
  return runMenu(menu);
}

// Marked messages, the current one, or none (Esc and cancel).
int32_t askMarkedOrCurrent(std::string_view title, Text marked, Text markedHint, Text current,
                           Text currentHint, Text cancel, Text cancelHint) {
  return runChoiceMenu(title, item(marked, markedHint, kChooseMarked,
                                   item(current, currentHint, kChooseCurrent,
                                        item(cancel, cancelHint, kChooseCancel))));
}

// The progress window is closed before the error is reported.
void reportFailure(const std::string& tag, const TransferFailure& failure) {
  closeProgress();
  reportOpenError(tag, failure.code, failure.detail);
}

}  // namespace

void TMessageReader::copyMoveForwardMenu() {
  if (!base_ || !current_) return;
  const int32_t choice = runChoiceMenu(
      languageText(Text::ForwardMenuTitle),
      item(Text::ForwardMenuCopy, Text::ForwardMenuCopyHint, kChooseCopy,
           item(Text::ForwardMenuMove, Text::ForwardMenuMoveHint, kChooseMove,
                item(Text::ForwardMenuForward, Text::ForwardMenuForwardHint, kChooseForward))));
  // The reader is redrawn over the menu before any action starts.
  drawView();
  if (choice == kChooseCopy || choice == kChooseMove) copyOrMove(choice == kChooseMove);
  // Forwarding writes a new message: the writing screens take it.
  if (choice == kChooseForward && writingCommandHandler()) {
    writingCommandHandler()(*this, writing_command::kForward);
  }
}

int TMessageReader::chooseTargetArea() {
  const SettingsProfile& own = profile();
  // A non-empty areaKludgeTag names a default target area. When copyToTargetDirectly is set and
  // that area is found and is not a separator, no picker is shown.
  const int copyTarget = own.areaKludgeTag.empty() ? -1 : findAreaByTag(own.areaKludgeTag);
  if (copyTarget >= 0 && !areaList().at(copyTarget).isSeparator() && own.copyToTargetDirectly) {
    return copyTarget;
  }
  // The picker starts on that target, or else on this area, and covers every screen row but the
  // last.
  const int start = copyTarget >= 0 ? copyTarget : (area() ? findAreaByTag(area()->tag) : -1);
  const int chosen = pickArea(start, TRect(0, 0, screenWidth() - 1, screenHeight() - 2));
  setStatusLine();
  drawView();
  // A cancelled pick (negative), an index out of range or a separator all give -1.
  if (chosen < 0 || chosen >= areaList().count() || areaList().at(chosen).isSeparator()) return -1;
  return chosen;
}

void TMessageReader::copyOrMove(bool move) {
  AreaRecord* record = area();
  if (!base_ || !current_ || record == nullptr) return;
  // The current message's number is the default list. It is also what later decides whether the
  // current message was removed.
  const uint32_t currentNumber = base_->indexToNumber(currentIndex_);
  std::vector<uint32_t> numbers{currentNumber};
  // When marks are present the menu decides, and a cancel ends the call with nothing done.
  if (markCount(*record) > 0) {
    const int32_t choice =
        askMarkedOrCurrent(languageText(move ? Text::MoveMenuTitle : Text::CopyMenuTitle),
                           Text::CopyMarked, Text::CopyMarkedHint, Text::CopyCurrent,
                           Text::CopyCurrentHint, Text::CopyCancel, Text::CopyCancelHint);
    drawView();
    // Both items take the marked messages.
    if (choice != kChooseMarked && choice != kChooseCurrent) return;
    numbers = markedSet(*record).numbers;
  }
  const int targetIndex = chooseTargetArea();
  if (targetIndex < 0) return;
  AreaRecord& targetArea = areaList().at(targetIndex);

  // The open base serves when the target is this area.
  std::unique_ptr<MessageBase> opened;
  MessageBase* target = base_.get();
  // Tags are compared without case. A different tag opens the target base in opened, which is
  // closed at the end.
  if (!equalsNoCase(targetArea.tag, record->tag)) {
    std::string why;
    opened = createMessageBase(targetArea, &why);
    if (!opened || !opened->open()) {
      // A base that could not be created reports kErrorMissing with the factory's reason. A base
      // that failed to open reports its own error and detail.
      reportOpenError(targetArea.tag, opened ? opened->error() : kErrorMissing,
                      opened ? opened->errorDetail() : why);
      if (opened) opened->close();
      reload();
      return;
    }
    target = opened.get();
  }

  const std::string progressText = languageText(Text::CopyingMessages);
  const uint32_t total = static_cast<uint32_t>(numbers.size());
  uint32_t lastMoved = 0;
  bool currentMoved = false;
  updateProgress(0, total, progressText);
  for (uint32_t done = 0; done < total; ++done) {
    if (userAborted()) break;
    const uint32_t number = numbers[done];
    // Indices are looked up by number at each step. A number with no index (0) is skipped but
    // still counted in the progress.
    const uint32_t index = base_->numberToIndex(number);
    if (index != 0) {
      TransferFailure failure;
      const bool ok = move ? moveMessage(*base_, index, *target, failure)
                           : copyMessage(*base_, index, *target, failure);
      if (!ok) {
        // The failure is reported under the tag of the base it happened in, and the loop stops, so
        // messages already handled stay handled.
        reportFailure(failure.inTarget ? targetArea.tag : record->tag, failure);
        break;
      }
      // Only a move tracks the last number removed and drops that message's mark. A copy leaves
      // the marks as they are.
      if (move) {
        lastMoved = number;
        currentMoved = currentMoved || number == currentNumber;
        if (isMarked(*record, number)) vt::toggleMark(*record, number);
      }
    }
    updateProgress(done + 1, total, progressText);
  }
  closeProgress();
  if (opened) {
    // The area list shows the target's new counts.
    targetArea.noteCounts(opened->messageCount(), opened->lastRead());
    opened->close();
  }
  // After a copy, lastMoved stays 0 and currentMoved stays false, so the current message keeps its
  // place.
  placeCurrentAfterRemoval(currentNumber, lastMoved, currentMoved);
  reload();
}

void TMessageReader::deleteMessages() {
  AreaRecord* record = area();
  if (!base_ || !current_ || record == nullptr) return;
  const uint32_t currentNumber = base_->indexToNumber(currentIndex_);
  std::vector<uint32_t> numbers{currentNumber};
  bool marked = false;
  if (markCount(*record) > 0) {
    const int32_t choice =
        askMarkedOrCurrent("", Text::DeleteMarked, Text::DeleteMarkedHint, Text::DeleteCurrent,
                           Text::DeleteCurrentHint, Text::DeleteCancel, Text::DeleteCancelHint);
    drawView();
    // Unlike copy and move, deleting the current message keeps the single number even when marks
    // exist.
    if (choice == kChooseMarked) {
      numbers = markedSet(*record).numbers;
      marked = true;
    } else if (choice != kChooseCurrent) {
      return;
    }
  } else {
    // With no marks, a yes/no box confirms deleting just the current message.
    const bool yes = confirmBox(languageText(Text::DeleteThisMessage));
    drawView();
    if (!yes) return;
  }

  const std::string progressText = languageText(Text::DeletingMessages);
  const uint32_t total = static_cast<uint32_t>(numbers.size());
  uint32_t lastDeleted = 0;
  bool currentDeleted = false;
  bool finished = true;
  // Progress is shown, and abort is checked, only for a marked delete. A single delete runs
  // without them.
  if (marked) updateProgress(0, total, progressText);
  // Marked numbers ascend: the messages go in number order.
  for (uint32_t done = 0; done < total; ++done) {
    if (marked && userAborted()) {
      finished = false;
      break;
    }
    const uint32_t number = numbers[done];
    const uint32_t index = base_->numberToIndex(number);
    if (index != 0) {
      TransferFailure failure;
      // The message's reply chain is closed as it is deleted, and a failure stops the loop.
      if (!deleteMessageClosingChain(*base_, index, failure)) {
        reportFailure(record->tag, failure);
        finished = false;
        break;
      }
      lastDeleted = number;
      currentDeleted = currentDeleted || number == currentNumber;
      if (isMarked(*record, number)) vt::toggleMark(*record, number);
    }
    if (marked) updateProgress(done + 1, total, progressText);
  }
  closeProgress();
  // The marks name what was deleted or is gone; those of messages a stop
  // left undeleted stay.
  if (marked && finished) clearMarks(*record);
  placeCurrentAfterRemoval(currentNumber, lastDeleted, currentDeleted);
  reload();
}

// Sets where the reader stands after removals. If the current message survived, its new index is
// found by its number.
void TMessageReader::placeCurrentAfterRemoval(uint32_t currentNumber, uint32_t lastRemoved,
                                              bool currentRemoved) {
  if (!base_) return;
  if (!currentRemoved) {
    const uint32_t index = base_->numberToIndex(currentNumber);
    if (index != 0) currentIndex_ = index;
    return;
  }
  // The first message numbered above the last one removed (numbers ascend
  // with the index); past the end when there is none, which the reload
  // turns into the last message.
  uint32_t low = 1;
  uint32_t high = base_->messageCount() + 1;
  // For example, the numbers 10, 30, 40 remain after 20 was removed, so lastRemoved is 20. Start
  // with low 1 and high 4. Middle 2 holds 30, which is above 20, so high becomes 2. Middle 1 holds
  // 10, so low becomes 2, and the result is index 2.
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (base_->indexToNumber(middle) > lastRemoved) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  currentIndex_ = low;
}

}  // namespace vt
