#include "platform/toolkit/application.h"

#include "platform/toolkit/form.h"

// ---- input ------------------------------------------------------------------------------------

TForm* TApplication::ShownById(plat::WindowId id) const {
  for (TForm* f : windows_.Shown()) {
    if (f->WindowId() == id) return f;
  }
  return nullptr;
}

void TApplication::Dispatch(const plat::InputEvent& ev) {
  using plat::InputType;
  switch (ev.type) {
    case InputType::MouseMove:
    case InputType::MouseDown:
    case InputType::MouseUp:
      mouse_.Route(ev);
      break;
    case InputType::KeyDown:
      DispatchKey(ev);
      break;
    case InputType::Close:
      DispatchClose(ev);
      break;
    case InputType::Presentation:
      RemakeWindows(ev.x, ev.y);
      break;
    case InputType::Expose:
      // The window system lost the window's pixels (uncovered, or mapped
      // after its picture came): shown again as last painted.
      if (TForm* f = ShownById(ev.window)) f->PresentAgain();
      break;
    case InputType::Moved:
      // The window manager moved a window; hit-testing follows it.
      // The backend knows the whole window, with our frame where we draw one.
      if (TForm* f = ShownById(ev.window)) {
        const plat::Rect outer = f->OuterRect();
        f->screen_x_ += ev.x - outer.left;
        f->screen_y_ += ev.y - outer.top;
      }
      break;
    case InputType::Quit:
      // Asked before the main window exists (a report during start-up): the
      // request must not be lost.
      Quit();
      break;
    case InputType::Activated:
      // A press on a window that the toolkit, too, sees under the pointer
      // activates that window in turn; anything else (task bar, Alt+Tab)
      // gets our own active window back on top with the focus.
      if (!PressComing(ev)) windows_.Apply();
      break;
  }
}

void TApplication::DispatchKey(const plat::InputEvent& ev) {
  if (TForm* m = ModalForm()) {
    // Our boxes carry only OK, so Escape answers OK as well.
    if (ev.key == plat::kKeyReturn || ev.key == plat::kKeySpace || ev.key == plat::kKeyEscape) EndModal(m, kAnswerOk);
    return;
  }
  if (QuitKey(ev)) {
    Quit();
    return;
  }
  if (windows_.Menu()) {
    if (ev.key == plat::kKeyEscape) ClosePopup();
    return;
  }
  if (ev.key != plat::kKeyF4 || !ev.alt) return;
  // Where the keyboard is: a room under the found notes has it, though the notes are active.
  TForm* at = ShownById(ev.window);
  CloseRequest(at && !at->IsToolkitWindow ? at : windows_.Active());
}

void TApplication::CloseWindow(plat::WindowId id) {
  plat::InputEvent ev;
  ev.type = plat::InputType::Close;
  ev.window = id;
  DispatchClose(ev);
}

void TApplication::DispatchClose(const plat::InputEvent& ev) {
  if (TForm* m = ModalForm()) {
    if (m->WindowId() == ev.window) EndModal(m, kAnswerOk);
    return;
  }
  for (TForm* f : windows_.Game()) {
    if (f->WindowId() == ev.window) return CloseRequest(f);
  }
}

void TApplication::Quit() {
  if (MainForm) {
    MainForm->Close();
  } else {
    Terminate();
  }
}

void TApplication::CloseRequest(TForm* f) {
  // Without a system menu (the splash) there is nothing to close.
  if (!f || !f->HasSystemMenu()) return;
  // A room hidden from outside would skip its way out (its sounds would play
  // on, the player would stand in the room beneath): the game ends instead,
  // as "Beenden" ends it. A tool window (the found notes) hides.
  if (f->Kind() == plat::WindowKind::Borderless) {
    Quit();
  } else {
    f->Close();
  }
}

bool TApplication::PressComing(const plat::InputEvent& ev) const {
  auto ours = [&](int x, int y) {
    TForm* f = windows_.At(x, y);
    return f && f->WindowId() == ev.window;
  };
  if (ev.button_held && ours(ev.x, ev.y)) return true;
  for (const plat::InputEvent& e : pending_input_) {
    if (e.type == plat::InputType::MouseDown && ours(e.x, e.y)) return true;
  }
  return false;
}
