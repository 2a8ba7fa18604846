// A window that owns a ring of controls, moves the focus between them and
// runs the modal event loop.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/control.h"
#include "ui/window_base.h"

namespace vt {

class TGroup : public TWindowBase {
 public:
  using TWindowBase::TWindowBase;
  // Deletes the controls, first to last; then the screen under the window
  // comes back.
  ~TGroup() override;

  // The window, then every control from first to last.
  void drawWindow() override;
  virtual TControl* nextView(TControl* control);
  virtual TControl* prevView(TControl* control);
  virtual void selectView(TControl* control);
  // With 0: the first control becomes current and gets onFocus.
  virtual void resetCurrent(int flag);
  // Takes ownership; the control's corners move by the group's upper-left
  // corner, it is appended and becomes current.
  virtual TControl* insert(std::unique_ptr<TControl> control);
  virtual void getData(void* record);
  virtual void setData(const void* record);
  virtual void handleEvent(TEvent& event);
  // The modal loop; answers the command that ended it.
  virtual int32_t execute();

  template <class T>
  T* add(std::unique_ptr<T> control) {
    T* raw = control.get();
    insert(std::move(control));
    return raw;
  }

  TControl* first = nullptr;
  TControl* current = nullptr;

 private:
  // From control, the next (or previous) selectable one round the ring;
  // null when there is none.
  TControl* selectableFrom(TControl* control, bool forward);
};

}  // namespace vt
