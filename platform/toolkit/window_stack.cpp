#include "platform/toolkit/forms.h"

#include <algorithm>

using plat::Millis;
using plat::Pixmap;
using plat::Rect;

// ---- window stack --------------------------------------------------------------------------

void TApplication::ApplyStack() {
  std::vector<plat::WindowId> ids;
  if (menu_window_) ids.push_back(menu_window_->id_);
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) ids.push_back((*it)->id_);
  for (TForm* f : floating_) ids.push_back(f->id_);
  for (TForm* f : stack_) ids.push_back(f->id_);
  plat::WindowId active = !modal_.empty() ? modal_.back()->id_ : active_ ? active_->id_ : 0;
  plat::backend().apply_stack(ids, active);
}

plat::WindowSetup TApplication::SetupOf(TForm* f, int x, int y) const {
  plat::WindowSetup setup;
  setup.kind = f->Kind();
  setup.title = f == MainForm ? Title : f->Caption();
  setup.x = x;
  setup.y = y;
  setup.width = f->Width();
  setup.height = f->Height();
  setup.in_taskbar = f == MainForm;
  setup.closable = f->HasSystemMenu();
  return setup;
}

bool TApplication::CreateAhead(TForm* f) {
  if (f->created_in_backend_ || f->placed_ || f->Kind() != plat::WindowKind::Borderless || f->WindowState == wsMaximized)
    return false;
  int x = 0, y = 0;
  f->PlaceAt(x, y);
  f->ahead_setup_ = SetupOf(f, x, y);
  plat::backend().create_window(f->id_, f->ahead_setup_);
  f->created_in_backend_ = true;
  f->created_ahead_ = true;
  return true;
}

void TApplication::FormShown(TForm* f) {
  prefetch_settled_ = false;
  auto& be = plat::backend();
  if (!f->placed_) f->Place();
  const plat::WindowSetup setup = SetupOf(f, f->screen_x_, f->screen_y_);
  // Made ahead for another place, size or title than it shows with now: made again.
  if (f->created_ahead_ && !(f->ahead_setup_ == setup)) {
    be.destroy_window(f->id_);
    f->created_in_backend_ = false;
  }
  f->created_ahead_ = false;
  if (!f->created_in_backend_) {
    be.create_window(f->id_, setup);
    f->created_in_backend_ = true;
  }
  f->Image();
  // A dialog belongs to the window it speaks for.
  if (f->Kind() == plat::WindowKind::Dialog) be.set_owner(f->id_, active_ && active_ != f ? active_->id_ : 0);
  be.set_visible(f->id_, true);
  // After mapping: a picture sent to an unmapped window may be dropped.
  be.present(f->id_, f->image_);
  if (!f->IsToolkitWindow) {
    std::erase(stack_, f);
    stack_.insert(stack_.begin(), f);
  } else if (f != menu_window_ && std::find(modal_.begin(), modal_.end(), f) == modal_.end()) {
    // A film's own window floats above the game's windows without the focus.
    std::erase(floating_, f);
    floating_.insert(floating_.begin(), f);
  }
  ApplyStack();
  UpdateCursor();
}

void TApplication::ActivateForm(TForm* f) {
  if (!f || !f->Visible() || f->IsToolkitWindow) return;
  std::erase(stack_, f);
  stack_.insert(stack_.begin(), f);
  TForm* old = active_;
  active_ = f;
  ApplyStack();
  if (old == f) return;
  if (old) Guard([old] { old->OnDeactivate(old); });
  // The old window's handler may have moved the focus on.
  if (active_ == f) Guard([f] { f->OnActivate(f); });
}

void TApplication::FormHidden(TForm* f) {
  prefetch_settled_ = false;
  plat::backend().set_visible(f->id_, false);
  if (capture_form_ == f) {
    capture_ = nullptr;
    capture_form_ = nullptr;
  }
  if (hover_ && hover_->ParentForm() == f) hover_ = nullptr;
  if (f->IsToolkitWindow) {
    std::erase(floating_, f);
    ApplyStack();
    return;
  }
  std::erase(stack_, f);
  if (active_ == f) {
    TForm* next = stack_.empty() ? nullptr : stack_.front();
    active_ = next;
    ApplyStack();
    Guard([f] { f->OnDeactivate(f); });
    if (next && active_ == next) Guard([next] { next->OnActivate(next); });
  } else {
    ApplyStack();
  }
  UpdateCursor();
}

void TApplication::FormDestroyed(TForm* f) {
  prefetch_settled_ = false;
  prefetch_tried_.erase(f);
  const bool shown = f->Visible();
  std::erase(stack_, f);
  std::erase(floating_, f);
  std::erase(modal_, f);
  if (active_ == f) active_ = stack_.empty() ? nullptr : stack_.front();
  if (MainForm == f) MainForm = nullptr;
  if (menu_window_ == f) {
    menu_window_ = nullptr;
    open_menu_ = nullptr;
  }
  if (capture_form_ == f) {
    capture_ = nullptr;
    capture_form_ = nullptr;
  }
  if (hover_ && hover_->ParentForm() == f) hover_ = nullptr;
  if (last_click_control_ && last_click_control_->ParentForm() == f) last_click_control_ = nullptr;
  if (shown && !(ComponentState & csDestroying)) ApplyStack();
}

void TApplication::ControlDestroyed(TControl* c) {
  if (capture_ == c) capture_ = nullptr;
  if (hover_ == c) hover_ = nullptr;
  if (last_click_control_ == c) last_click_control_ = nullptr;
}

void TApplication::ControlHidden(TControl* c) {
  if (capture_ == c) capture_ = nullptr;
  if (hover_ == c) hover_ = nullptr;
}
