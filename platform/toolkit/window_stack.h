#pragma once
// The windows on screen, top first: an open menu, the modal boxes, the
// toolkit's floating windows (a film's) and the program's own windows, of
// which one is active. The window system is told the order and the focus from here.
#include <functional>
#include <vector>

#include "platform/core/backend.h"

class TForm;

class TWindowStack {
 public:
  // The program's own windows, top first.
  const std::vector<TForm*>& Game() const { return game_; }
  TForm* Active() const { return active_; }
  // by_press: the player pressed on it. A tool window activated otherwise
  // (the found notes, shown by a pick-up) leaves the keyboard with the room
  // on top.
  void SetActive(TForm* f, bool by_press = false) {
    active_ = f;
    active_by_press_ = by_press;
  }
  bool ActiveByPress() const { return active_by_press_; }
  // The window that gets the input focus: a modal box, else the active
  // window, unless that is a tool window the player did not press on.
  const TForm* Focus() const;
  // The topmost modal box; null while none is open.
  TForm* Modal() const { return modal_.empty() ? nullptr : modal_.back(); }
  TForm* Menu() const { return menu_; }
  void SetMenu(TForm* f) { menu_ = f; }

  // Every shown window, top first, in the order the window system gets them.
  // fn may change the stack: it walks a copy.
  void ForEachShown(const std::function<void(TForm*)>& fn) const;
  std::vector<TForm*> Shown() const;
  // The topmost shown window at screen point (x, y); null where there is none.
  TForm* At(int x, int y) const;

  // Puts one of the program's windows on top, or a floating one above them.
  void Raise(TForm* f);
  void Float(TForm* f);
  void PushModal(TForm* f) { modal_.push_back(f); }
  void PopModal(TForm* f);
  bool IsModal(const TForm* f) const;
  // A hidden window leaves the program's and the floating windows.
  void Hidden(TForm* f);
  // Takes f out of every list; the active place is the caller's to hand on.
  void Remove(TForm* f);

  // Hands the order and the focus to the window system.
  void Apply() const;

 private:
  std::vector<TForm*> game_;
  TForm* active_ = nullptr;
  bool active_by_press_ = false;
  std::vector<TForm*> modal_;
  std::vector<TForm*> floating_;
  TForm* menu_ = nullptr;
};
