// Every dialog and message box of the editor.
#pragma once

#include "ui/group.h"

namespace vt {

class TDialog : public TGroup {
 public:
  using TGroup::TGroup;
  ~TDialog() override = default;
};

}  // namespace vt
