/*
 * Keeps the single InputHistories in a function-local owner, so inputHistories answers null until
 * createInputHistories and after deleteInputHistories.
 */
#include "shell/input_histories.h"

#include <memory>

namespace vt {
namespace {

std::unique_ptr<InputHistories>& histories() {
  static std::unique_ptr<InputHistories> owned;
  return owned;
}

}  // namespace

InputHistories* inputHistories() {
  return histories().get();
}
void createInputHistories() {
  histories() = std::make_unique<InputHistories>();
}
void deleteInputHistories() {
  histories().reset();
}

}  // namespace vt
