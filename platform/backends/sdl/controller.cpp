/*
 * Turns controller state into mouse input. Button events run through Handle into Press, which
 * queues MouseDown and MouseUp at the position in x_ and y_, while stick and d-pad are read afresh
 * by Deflection whenever Step or Moving asks. Step moves that same position over time, so a press
 * made after a step lands where the pointer now is. Pads are keyed by SDL's instance id, and
 * buttons from an id not in pads_ are swallowed without effect.
 */
#include "platform/backends/sdl/controller.h"

#include <algorithm>
#include <cmath>

namespace plat::sdl {

namespace {

// A stick at rest reads a little off centre.
constexpr double kDeadZone = 0.2;

// The travel beyond the dead zone is stretched to 0..1, squared and given its sign back: a reading
// of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 and returns 0.25.
double Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
  const double v = SDL_GameControllerGetAxis(c, a) / 32767.0;
  if (std::fabs(v) < kDeadZone) return 0;
  // Fine steps near the centre, full speed at the edge.
  const double s = (std::fabs(v) - kDeadZone) / (1 - kDeadZone);
  return std::copysign(s * s, v);
}

}  // namespace

ControllerPointer::~ControllerPointer() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

void ControllerPointer::Press(Pad& pad, int sdl_button, bool down, std::vector<InputEvent>& out) {
  int button;
  switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_A: button = 0; break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: button = 1; break;
    default: return;
  }
  // A repeated down, or an up whose down was never seen, ends here, so the downs and ups sent for
  // one SDL button alternate.
  if (down == (pad.held.count(sdl_button) > 0)) return;
  if (down) {
    pad.held[sdl_button] = button;
  } else {
    pad.held.erase(sdl_button);
  }
  InputEvent ev;
  ev.type = down ? InputType::MouseDown : InputType::MouseUp;
  ev.x = int(x_);
  ev.y = int(y_);
  ev.button = button;
  out.push_back(ev);
}

void ControllerPointer::ReleaseAll(Pad& pad, std::vector<InputEvent>& out) {
  // Iterates over a copy, because Press erases from pad.held.
  const std::map<int, int> held = pad.held;
  for (const auto& [sdl_button, button] : held) Press(pad, sdl_button, false, out);
}

bool ControllerPointer::Handle(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is a device index; in the removal and button events it is the instance id.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // Opening an already open controller adds a reference to it, which this close gives back.
        if (pads_.count(id)) {
          SDL_GameControllerClose(c);
        } else {
          pads_[id].controller = c;
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        // Gone mid-press: the press ends, as a mouse button let go would.
        ReleaseAll(it->second, out);
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      if (it != pads_.end()) Press(it->second, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, out);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
}

bool ControllerPointer::Deflection(double& dx, double& dy) const {
  dx = dy = 0;
  for (const auto& [id, pad] : pads_) {
    SDL_GameController* c = pad.controller;
    dx += Axis(c, SDL_CONTROLLER_AXIS_LEFTX);
    dy += Axis(c, SDL_CONTROLLER_AXIS_LEFTY);
    dx += SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
          SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    dy += SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) -
          SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
  }
  // Stick and d-pad, and several pads, add up: 0.25 from a stick plus 1 from the d-pad is cut to
  // 1.
  dx = std::clamp(dx, -1.0, 1.0);
  dy = std::clamp(dy, -1.0, 1.0);
  return dx != 0 || dy != 0;
}

bool ControllerPointer::Moving() const {
  double dx, dy;
  return Deflection(dx, dy);
}

bool ControllerPointer::Step(Uint32 now_ms, int w, int h, int& x, int& y) {
  double dx, dy;
  if (!Deflection(dx, dy)) {
    held_since_ = 0;
    last_step_ = now_ms;
    return false;
  }
  if (!held_since_) {
    // Zero means at rest, so a start at time 0 is stored as 1.
    held_since_ = now_ms ? now_ms : 1;
    last_step_ = now_ms;
  }
  // A long wait (the loop was busy) moves no further than a frame would.
  const double dt = std::min(0.05, (now_ms - last_step_) / 1000.0);
  last_step_ = now_ms;
  const double held = (now_ms - held_since_) / 1000.0;
  // From 320 pixels a second at the start to 640 after half a second and 960 from one second on.
  const double speed = kSpeed * (1 + (kBoost - 1) * std::min(1.0, held));
  const int old_x = int(x_), old_y = int(y_);
  x_ = std::clamp(x_ + dx * speed * dt, 0.0, double(std::max(0, w - 1)));
  y_ = std::clamp(y_ + dy * speed * dt, 0.0, double(std::max(0, h - 1)));
  x = int(x_);
  y = int(y_);
  // Only whole pixels count as a move; smaller steps gather in x_ and y_.
  return x != old_x || y != old_y;
}

}  // namespace plat::sdl
