// A window that owns a ring of controls, moves the focus between them and
// runs the modal event loop. Besides controls it may hold any view and other
// groups, each taking one place in the ring.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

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

  // A group inside this one, its rectangle relative to this group's corner
  // like a control's: it stops being a window of its own (it leaves the
  // screen's open views and puts nothing back when deleted) and takes one
  // place in the ring. It takes the focus when one of its controls can, gets
  // every event of a kind its controls want, and moves the focus among its
  // own controls before the focus keys leave it. Insert its controls first.
  TControl* insertGroup(std::unique_ptr<TGroup> group);
  // Any other view, drawn with the group (one that saved the cells under it
  // gives them up as a group does); it never takes the focus or events.
  TControl* insertView(std::unique_ptr<TView> view);

  // A control, a group or another view, by its kind.
  template <class T>
  T* add(std::unique_ptr<T> view) {
    T* raw = view.get();
    if constexpr (std::is_base_of_v<TControl, T>) {
      insert(std::move(view));
    } else if constexpr (std::is_base_of_v<TGroup, T>) {
      insertGroup(std::move(view));
    } else {
      insertView(std::move(view));
    }
    return raw;
  }

  // One turn of execute's loop with an event already read: handleEvent, then
  // the keys that end the loop or move the focus. True when the loop ends,
  // with its command in result.
  bool modalTurn(TEvent& event, int32_t& result);
  // One turn without waiting, for a loop driven from outside (tests step it
  // one event at a time): the screen is flushed, at most one input record is
  // read (a resize is handled there) and a key goes to modalTurn.
  bool step(int32_t& result);

  // The group and its controls move together.
  void moveBy(int dx, int dy) override;

  TControl* first = nullptr;
  TControl* current = nullptr;

 private:
  // From control, the next (or previous) selectable one round the ring;
  // null when there is none.
  TControl* selectableFrom(TControl* control, bool forward);
};

}  // namespace vt
