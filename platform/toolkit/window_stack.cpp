/*
 * Keeps the windows in separate lists and joins them, top first, in Shown(), which hit testing and
 * the window system both use. The lists hold plain pointers and own nothing, so a form must be
 * removed before it is destroyed.
 */
#include "platform/toolkit/window_stack.h"

#include <algorithm>

#include "platform/toolkit/form.h"

void TWindowStack::ForEachShown(const std::function<void(TForm*)>& fn) const {
  for (TForm* f : Shown()) fn(f);
}

std::vector<TForm*> TWindowStack::Shown() const {
  std::vector<TForm*> out;
  out.reserve(1 + modal_.size() + floating_.size() + game_.size());
  if (menu_) out.push_back(menu_);
  // Modal boxes are pushed at the back, so they are read in reverse: A then B gives B, A. The
  // other lists already have their top at the front.
  out.insert(out.end(), modal_.rbegin(), modal_.rend());
  out.insert(out.end(), floating_.begin(), floating_.end());
  out.insert(out.end(), game_.begin(), game_.end());
  return out;
}

TForm* TWindowStack::At(int x, int y) const {
  for (TForm* f : Shown()) {
    if (f->Visible() && f->OuterRect().contains(x, y)) return f;
  }
  return nullptr;
}

void TWindowStack::Raise(TForm* f) {
  // Erasing first keeps each form in the list once.
  std::erase(game_, f);
  game_.insert(game_.begin(), f);
}

void TWindowStack::Float(TForm* f) {
  std::erase(floating_, f);
  floating_.insert(floating_.begin(), f);
}

bool TWindowStack::IsModal(const TForm* f) const { return std::find(modal_.begin(), modal_.end(), f) != modal_.end(); }

void TWindowStack::PopModal(TForm* f) { std::erase(modal_, f); }

void TWindowStack::Hidden(TForm* f) {
  std::erase(game_, f);
  std::erase(floating_, f);
}

void TWindowStack::Remove(TForm* f) {
  Hidden(f);
  PopModal(f);
  if (menu_ == f) menu_ = nullptr;
}

const TForm* TWindowStack::Focus() const {
  if (Modal()) return Modal();
  if (!active_ || active_by_press_ || active_->Kind() != plat::WindowKind::ToolWindow) return active_;
  for (const TForm* f : game_) {
    if (f->Kind() != plat::WindowKind::ToolWindow) return f;
  }
  // With no ordinary window to take the keyboard, the tool window gets it after all.
  return active_;
}

void TWindowStack::Apply() const {
  std::vector<plat::WindowId> ids;
  for (TForm* f : Shown()) ids.push_back(f->WindowId());
  const TForm* focus = Focus();
  plat::backend().apply_stack(ids, focus ? focus->WindowId() : 0);
  // Our own frames show which window is active, as a desktop's captions do.
  const TForm* active = Modal() ? Modal() : active_;
  // Frames follow the active window, not Focus(): a tool window shown without a press looks active
  // while the keyboard stays elsewhere.
  for (TForm* f : TForm::Alive()) {
    if (f->Framed()) f->ShowActive(f == active);
  }
}
