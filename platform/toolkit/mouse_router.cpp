/*
 * Sends each pointer event down one of four paths: to the open menu, to the window whose close box
 * is held, to the captured control, or to whatever lies under the pointer. A press in the last
 * path can set the capture or the held close box, which then steers the following events until the
 * release. The cursor is worked out again after each event. The router holds plain pointers to
 * forms and controls, so FormGone and ControlGone have to be told before these go away.
 */
#include "platform/toolkit/mouse_router.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/menu_window.h"
#include "platform/toolkit/menus.h"

using plat::InputType;
using plat::toolkit::TMenuLine;

namespace {

TMouseButton ButtonOf(const plat::InputEvent& ev) {
  return ev.button == 1 ? mbRight : ev.button == 2 ? mbMiddle : mbLeft;
}

TShiftState ShiftOf(const plat::InputEvent& ev) { return ev.double_click ? ssDouble : 0; }

// The event's point in c's own coordinates.
void Local(const plat::InputEvent& ev, TForm* f, TControl* c, int& x, int& y) {
  // An event at x 250 on a form whose client area starts at 100, over a control 30 further in,
  // gives 120. The form itself needs no inner offset.
  int ox = 0, oy = 0;
  if (c != f) c->WindowOrigin(ox, oy);
  x = ev.x - f->ScreenLeft() - ox;
  y = ev.y - f->ScreenTop() - oy;
}

}  // namespace

void TMouseRouter::Route(const plat::InputEvent& ev) {
  pointer_x_ = ev.x;
  pointer_y_ = ev.y;
  if (ev.type == InputType::MouseDown) {
    // A new press calls off the pending drop, so that its own release is delivered.
    drop_release_ = false;
  } else if (ev.type == InputType::MouseUp && drop_release_) {
    drop_release_ = false;
    UpdateCursor();
    return;
  }
  // The menu is tested first, so it takes events ahead of a held close box or a capture.
  if (app_.Windows().Menu()) {
    RouteToMenu(ev);
  } else if (close_pressed_ && ev.type != InputType::MouseDown) {
    // A close box held down takes the mouse until the release.
    RouteFrame(close_pressed_, ev);
  } else if (capture_) {
    RouteCaptured(ev);
  } else {
    RouteOver(ev);
  }
  UpdateCursor();
}

// An open menu takes the mouse; a press elsewhere only closes it.
void TMouseRouter::RouteToMenu(const plat::InputEvent& ev) {
  TForm* menu = app_.Windows().Menu();
  if (app_.Windows().At(ev.x, ev.y) != menu) {
    // The press is used up here and does not reach the window below; moves and releases off the
    // menu do nothing.
    if (ev.type == InputType::MouseDown) app_.ClosePopup();
    return;
  }
  auto* line = dynamic_cast<TMenuLine*>(menu->ControlAtPos(ev.x - menu->ScreenLeft(), ev.y - menu->ScreenTop()));
  if (ev.type == InputType::MouseMove) {
    if (line) line->SetHot(true);
  } else if (ev.type == InputType::MouseUp && line && line->Item()->Enabled) {
    TMenuItem* item = line->Item();
    // The item is fetched beforehand, so the line is not touched once the menu is closed, and the
    // click handler starts with no menu open.
    app_.ClosePopup();
    item->Click();
  }
}

// The control gets moves and the release wherever the pointer is, so x and y may be negative or
// beyond its size. Further presses are ignored until the capture ends.
void TMouseRouter::RouteCaptured(const plat::InputEvent& ev) {
  TControl* c = capture_;
  TForm* f = capture_form_;
  int x, y;
  Local(ev, f, c, x, y);
  if (ev.type == InputType::MouseMove) {
    hover_ = c;
    c->MouseMove(ShiftOf(ev), x, y);
  } else if (ev.type == InputType::MouseUp) {
    // Let go before any handler runs: one that opens a modal box handles more messages inside this
    // call, and those must not go to this control.
    CancelCapture();
    const TMouseButton button = ButtonOf(ev);
    c->MouseUp(button, ShiftOf(ev), x, y);
    // A click needs a left release inside the control while it is still visible; dragging off
    // before letting go cancels it.
    if (button == mbLeft && (c->ControlStyle & csClickEvents) && c->ClientRect().contains(x, y) && c->Visible())
      c->Click();
    PopupOnRightRelease(f, ev);
  }
}

void TMouseRouter::RouteOver(const plat::InputEvent& ev) {
  TForm* f = app_.Windows().At(ev.x, ev.y);
  // While a modal box is open, every other window takes no input.
  TForm* modal = app_.ModalForm();
  if (!f || (modal && f != modal)) {
    hover_ = nullptr;
    return;
  }
  // Inside the window but outside its client area means the pointer is on the frame.
  if (!f->ClientScreenRect().contains(ev.x, ev.y)) {
    hover_ = nullptr;
    RouteFrame(f, ev);
    return;
  }
  TControl* c = f->ControlAtPos(ev.x - f->ScreenLeft(), ev.y - f->ScreenTop());
  int x, y;
  Local(ev, f, c, x, y);
  const TMouseButton button = ButtonOf(ev);
  switch (ev.type) {
    case InputType::MouseMove:
      hover_ = c;
      c->MouseMove(ShiftOf(ev), x, y);
      break;
    case InputType::MouseDown:
      // Activation comes before the control sees the press. An active window is activated again if
      // it did not become active by a press.
      if (!modal && !f->IsToolkitWindow && (f != app_.ActiveForm() || !app_.Windows().ActiveByPress()))
        app_.ActivateForm(f, true);
      // On a double click the control gets DblClick first and then the ordinary MouseDown, marked
      // ssDouble.
      if (ev.double_click && button == mbLeft && (c->ControlStyle & csDblClicks)) c->DblClick();
      c->MouseDown(button, ShiftOf(ev), x, y);
      // From here on RouteCaptured handles the mouse, and Click is raised only there.
      if (c->ControlStyle & csCaptureMouse) {
        capture_ = c;
        capture_form_ = f;
      }
      break;
    case InputType::MouseUp:
      // Reached when nothing was captured, so the release is delivered without a Click.
      c->MouseUp(button, ShiftOf(ev), x, y);
      PopupOnRightRelease(f, ev);
      break;
    default:
      break;
  }
}

void TMouseRouter::PopupOnRightRelease(TForm* f, const plat::InputEvent& ev) {
  // Popup wants screen coordinates, so the event's point is passed on as it came.
  if (ButtonOf(ev) == mbRight && f && f->PopupMenu && f->PopupMenu->AutoPopup && !app_.ModalForm())
    f->PopupMenu->Popup(ev.x, ev.y);
}

void TMouseRouter::RouteFrame(TForm* f, const plat::InputEvent& ev) {
  using plat::toolkit::FramePart;
  const plat::Rect outer = f->OuterRect();
  const FramePart part = plat::toolkit::FramePartAt(f->Kind(), f->HasSystemMenu(), outer.width(), outer.height(),
                                                    ev.x - outer.left, ev.y - outer.top);
  // During a hold the pointer may be over another window that covers this one; the box then does
  // not count as hit.
  const bool on_box = part == FramePart::CloseBox && app_.Windows().At(ev.x, ev.y) == f;
  if (ev.type == InputType::MouseDown && ButtonOf(ev) == mbLeft) {
    if (!app_.ModalForm() && f != app_.ActiveForm() && !f->IsToolkitWindow) app_.ActivateForm(f);
    if (on_box) {
      close_pressed_ = f;
      f->ShowClosePressed(true);
    }
  } else if (ev.type == InputType::MouseMove && close_pressed_ == f) {
    // Held down, the box shows pressed only while the pointer is on it.
    f->ShowClosePressed(on_box);
  } else if (ev.type == InputType::MouseUp && ButtonOf(ev) == mbLeft && close_pressed_ == f) {
    // Cleared before the window is closed, so the router no longer points at it. A release off the
    // box just ends the hold.
    close_pressed_ = nullptr;
    f->ShowClosePressed(false);
    if (on_box) app_.CloseWindow(f->WindowId());
  }
}

// Ends the capture silently: the control gets no MouseUp.
void TMouseRouter::CancelCapture() {
  capture_ = nullptr;
  capture_form_ = nullptr;
}

void TMouseRouter::FormGone(TForm* f) {
  if (capture_form_ == f) CancelCapture();
  if (close_pressed_ == f) close_pressed_ = nullptr;
  // Looks inside the hovered control, so the form's controls must still exist when this is called.
  if (hover_ && hover_->ParentForm() == f) hover_ = nullptr;
}

void TMouseRouter::ControlGone(TControl* c) {
  if (capture_ == c) CancelCapture();
  if (hover_ == c) hover_ = nullptr;
}

void TMouseRouter::UpdateCursor() {
  TForm* modal = app_.ModalForm();
  // A captured control decides the cursor even while the pointer is over something else.
  TControl* c = capture_ ? capture_ : hover_;
  // With nothing hovered, the control is looked up afresh at the last known point; -1 means no
  // event has come yet.
  if (!c && pointer_x_ >= 0) {
    TForm* f = app_.Windows().At(pointer_x_, pointer_y_);
    if (f && f->ClientScreenRect().contains(pointer_x_, pointer_y_) && (!modal || f == modal)) c = f->ControlAtPos(pointer_x_ - f->ScreenLeft(), pointer_y_ - f->ScreenTop());
  }
  // Windows behind a modal box show the plain arrow.
  if (c && modal && c->ParentForm() != modal) c = nullptr;
  TCursor number = crDefault;
  // crDefault defers to the parent: a control without its own cursor on one set to crHandPoint
  // shows the hand. If no ancestor names one, the arrow is used.
  for (TControl* p = c; p && number == crDefault; p = p->Parent()) number = p->Cursor;
  plat::CursorShape shape = Screen ? Screen->CursorFor(number == crDefault ? crArrow : number) : plat::CursorShape{};
  // The backend is called only when the shape really changes, not on every move.
  if (!(shape == cursor_)) {
    cursor_ = shape;
    plat::backend().set_cursor(shape);
  }
}
