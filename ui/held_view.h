// The place in a group's ring of a view that is not a control: a plain view,
// drawn with the group; or a group, which takes the focus and the events for
// its own controls.
#pragma once

#include <memory>

#include "ui/control.h"
#include "ui/group.h"

namespace vt {

class THeldView : public TControl {
 public:
  explicit THeldView(std::unique_ptr<TView> view);

  void draw() override;
  void moveBy(int dx, int dy) override;

  TView& view() { return *view_; }

 private:
  std::unique_ptr<TView> view_;
};

class THeldGroup : public TControl {
 public:
  explicit THeldGroup(std::unique_ptr<TGroup> group);

  // The group's current control takes the focus.
  void onFocus() override;
  // The whole group; without the focus its current control shows none.
  void draw() override;
  // The group's controls first; then a focus key that the group can follow
  // without wrapping round moves the focus inside it.
  void handleEvent(TEvent& event) override;
  void getData(void* destination) override;
  void setData(const void* source) override;
  int dataSize() override;
  void moveBy(int dx, int dy) override;

  TGroup& group() { return *group_; }

 private:
  std::unique_ptr<TGroup> group_;
};

}  // namespace vt
