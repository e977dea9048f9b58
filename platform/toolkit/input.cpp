#include "platform/toolkit/forms.h"

#include <algorithm>
#include <cmath>

#include "platform/toolkit/menu_window.h"

using plat::Millis;
using plat::Pixmap;
using plat::Rect;
using plat::toolkit::TMenuLine;

// ---- input ------------------------------------------------------------------------------------

TForm* TApplication::FormAtScreen(int x, int y) const {
  auto inside = [x, y](TForm* f) {
    return f && f->Visible() && x >= f->screen_x_ && y >= f->screen_y_ && x < f->screen_x_ + f->Width() &&
           y < f->screen_y_ + f->Height();
  };
  if (inside(menu_window_)) return menu_window_;
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if (inside(*it)) return *it;
  }
  for (TForm* f : floating_) {
    if (inside(f)) return f;
  }
  for (TForm* f : stack_) {
    if (inside(f)) return f;
  }
  return nullptr;
}

void TApplication::Dispatch(const plat::InputEvent& ev) {
  using plat::InputType;
  switch (ev.type) {
    case InputType::MouseMove:
    case InputType::MouseDown:
    case InputType::MouseUp:
      DispatchMouse(ev);
      break;
    case InputType::KeyDown: {
      if (menu_window_) {
        if (ev.key == plat::kKeyEscape) ClosePopup();
        break;
      }
      if (TForm* m = ModalForm()) {
        // Our boxes carry only OK, so Escape answers OK as well.
        if (ev.key == plat::kKeyReturn || ev.key == plat::kKeySpace || ev.key == plat::kKeyEscape) EndModal(m, kAnswerOk);
        break;
      }
      if (ev.key == plat::kKeyF4 && ev.alt && active_ && active_->HasSystemMenu()) active_->Close();
      break;
    }
    case InputType::Close: {
      if (TForm* m = ModalForm()) {
        if (m->id_ == ev.window) EndModal(m, kAnswerOk);
        break;
      }
      for (TForm* f : std::vector<TForm*>(stack_)) {
        if (f->id_ == ev.window) {
          if (f->HasSystemMenu()) f->Close();
          break;
        }
      }
      break;
    }
    case InputType::Expose: {
      // The window system lost the window's pixels (uncovered, or mapped
      // after its picture came): shown again as last painted.
      auto show = [&](TForm* f) {
        if (f && f->id_ == ev.window) f->PresentAgain();
      };
      for (TForm* f : std::vector<TForm*>(stack_)) show(f);
      for (TForm* f : std::vector<TForm*>(floating_)) show(f);
      for (TForm* f : std::vector<TForm*>(modal_)) show(f);
      show(menu_window_);
      break;
    }
    case InputType::Moved: {
      // The window manager moved a window; hit-testing follows it.
      auto follow = [&](TForm* f) {
        if (f && f->id_ == ev.window) {
          f->screen_x_ = ev.x;
          f->screen_y_ = ev.y;
        }
      };
      for (TForm* f : stack_) follow(f);
      for (TForm* f : floating_) follow(f);
      for (TForm* f : modal_) follow(f);
      follow(menu_window_);
      break;
    }
    case InputType::Quit:
      // Asked before the main window exists (the splash film's report): the
      // request must not be lost.
      if (MainForm) {
        MainForm->Close();
      } else {
        Terminate();
      }
      break;
    case InputType::Activated:
      // A press on a window that the toolkit, too, sees under the pointer
      // activates that window in turn; anything else (task bar, Alt+Tab)
      // gets our own active window back on top with the focus.
      if (!PressComing(ev)) ApplyStack();
      break;
  }
}

bool TApplication::PressComing(const plat::InputEvent& ev) const {
  auto ours = [&](int x, int y) {
    TForm* f = FormAtScreen(x, y);
    return f && f->id_ == ev.window;
  };
  if (ev.button_held && ours(ev.x, ev.y)) return true;
  for (const plat::InputEvent& e : pending_input_) {
    if (e.type == plat::InputType::MouseDown && ours(e.x, e.y)) return true;
  }
  return false;
}

void TApplication::DispatchMouse(const plat::InputEvent& ev) {
  using plat::InputType;
  pointer_x_ = ev.x;
  pointer_y_ = ev.y;
  const TMouseButton button = ev.button == 1 ? mbRight : ev.button == 2 ? mbMiddle : mbLeft;
  const TShiftState shift = ev.double_click ? ssDouble : 0;

  auto local = [&](TForm* f, TControl* c, int& lx, int& ly) {
    int ox, oy;
    c->WindowOrigin(ox, oy);
    if (c == f) ox = oy = 0;
    lx = ev.x - f->screen_x_ - ox;
    ly = ev.y - f->screen_y_ - oy;
  };

  // An open menu takes the mouse; a press elsewhere only closes it.
  if (menu_window_) {
    TForm* at = FormAtScreen(ev.x, ev.y);
    if (at != menu_window_) {
      if (ev.type == InputType::MouseDown) ClosePopup();
      UpdateCursor();
      return;
    }
    TControl* c = menu_window_->ControlAtPos(ev.x - at->screen_x_, ev.y - at->screen_y_);
    auto* line = dynamic_cast<TMenuLine*>(c);
    if (ev.type == InputType::MouseMove) {
      if (line) line->SetHot(true);
    } else if (ev.type == InputType::MouseUp && line && line->Item()->Enabled) {
      TMenuItem* item = line->Item();
      ClosePopup();
      item->Click();
    }
    UpdateCursor();
    return;
  }

  if (capture_) {
    TControl* c = capture_;
    TForm* f = capture_form_;
    int lx, ly;
    local(f, c, lx, ly);
    if (ev.type == InputType::MouseMove) {
      hover_ = c;
      c->MouseMove(shift, lx, ly);
    } else if (ev.type == InputType::MouseUp) {
      capture_ = nullptr;
      capture_form_ = nullptr;
      c->MouseUp(button, shift, lx, ly);
      if (button == mbLeft && (c->ControlStyle & csClickEvents) && c->ClientRect().contains(lx, ly) &&
          c->Visible()) {
        c->Click();
      }
      if (button == mbRight && f && f->PopupMenu && f->PopupMenu->AutoPopup && !ModalForm()) {
        f->PopupMenu->Popup(ev.x, ev.y);
      }
    }
    UpdateCursor();
    return;
  }

  TForm* f = FormAtScreen(ev.x, ev.y);
  if (!f) {
    hover_ = nullptr;
    UpdateCursor();
    return;
  }
  // While a modal box is open, the game's windows take no input.
  if (TForm* m = ModalForm(); m && f != m) {
    hover_ = nullptr;
    UpdateCursor();
    return;
  }
  TControl* c = f->ControlAtPos(ev.x - f->screen_x_, ev.y - f->screen_y_);
  int lx, ly;
  local(f, c, lx, ly);
  switch (ev.type) {
    case InputType::MouseMove:
      hover_ = c;
      c->MouseMove(shift, lx, ly);
      break;
    case InputType::MouseDown:
      if (!ModalForm() && f != active_ && !f->IsToolkitWindow) ActivateForm(f);
      if (ev.double_click && button == mbLeft && (c->ControlStyle & csDblClicks)) {
        c->DblClick();
        c->MouseDown(button, shift, lx, ly);
      } else {
        c->MouseDown(button, shift, lx, ly);
      }
      if (c->ControlStyle & csCaptureMouse) {
        capture_ = c;
        capture_form_ = f;
      }
      break;
    case InputType::MouseUp:
      c->MouseUp(button, shift, lx, ly);
      if (button == mbRight && f->PopupMenu && f->PopupMenu->AutoPopup && !ModalForm()) {
        f->PopupMenu->Popup(ev.x, ev.y);
      }
      break;
    default:
      break;
  }
  UpdateCursor();
}

void TApplication::UpdateCursor() {
  TControl* c = capture_ ? capture_ : hover_;
  if (!c && pointer_x_ >= 0) {
    TForm* f = FormAtScreen(pointer_x_, pointer_y_);
    if (f && (!ModalForm() || f == ModalForm())) c = f->ControlAtPos(pointer_x_ - f->screen_x_, pointer_y_ - f->screen_y_);
  }
  if (c && ModalForm() && c->ParentForm() != ModalForm()) c = nullptr;
  TCursor number = crDefault;
  for (TControl* p = c; p && number == crDefault; p = p->Parent()) number = p->Cursor;
  plat::CursorShape shape = Screen ? Screen->CursorFor(number == crDefault ? crArrow : number) : plat::CursorShape{};
  if (!(shape == cursor_)) {
    cursor_ = shape;
    plat::backend().set_cursor(shape);
  }
}
