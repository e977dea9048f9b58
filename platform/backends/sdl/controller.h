#pragma once
// Game controllers as the pointer, for handhelds and the sofa: the left stick
// and the d-pad move it, faster the longer they are held; A is the left
// button, B and the menu button the right one (the start room's pop-up).
// Controllers plugged in or out while the game runs are picked up.
#include <SDL.h>

#include <map>
#include <vector>

#include "platform/core/window.h"

namespace plat::sdl {

class ControllerPointer {
 public:
  ControllerPointer() = default;
  ControllerPointer(const ControllerPointer&) = delete;
  ControllerPointer& operator=(const ControllerPointer&) = delete;
  ~ControllerPointer();

  // Where the pointer is, in logical pixels, as the mouse last left it.
  void PointerAt(int x, int y) {
    // Our own moves come back as the mouse's: their fractions are kept.
    if (int(x_) == x && int(y_) == y) return;
    x_ = x;
    y_ = y;
  }
  // Takes SDL's controller events; presses and releases go out at the
  // pointer. False for any other event.
  bool Handle(const SDL_Event& e, std::vector<InputEvent>& out);
  // Moves the pointer for the time since the last step, at most within w x h;
  // true, with the new place, when it moved.
  bool Step(Uint32 now_ms, int w, int h, int& x, int& y);
  // Whether a stick or the d-pad is held: the loop must wake to move the pointer.
  bool Moving() const;
  // Whether any controller is open.
  bool Any() const { return !pads_.empty(); }

  // Speed at full deflection, in logical pixels a second, and how much faster
  // it gets after a second held.
  static constexpr double kSpeed = 320, kBoost = 3;

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::map<int, int> held;  // SDL button -> our button
  };
  void Press(Pad& pad, int sdl_button, bool down, std::vector<InputEvent>& out);
  void ReleaseAll(Pad& pad, std::vector<InputEvent>& out);
  bool Deflection(double& dx, double& dy) const;

  std::map<SDL_JoystickID, Pad> pads_;
  double x_ = 0, y_ = 0;
  Uint32 last_step_ = 0;
  Uint32 held_since_ = 0;  // when the pointer started moving
};

}  // namespace plat::sdl
