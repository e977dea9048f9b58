#pragma once
// The one-window presentation: a single SDL window (fullscreen, or an
// ordinary resizable one) showing the toolkit's whole desktop, composed by
// compositor.h and scaled by the largest whole factor that fits.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/backends/compositor.h"

namespace plat::sdl {

class OneWindow {
 public:
  enum class Kind { Fullscreen, Window };
  OneWindow() = default;
  OneWindow(const OneWindow&) = delete;
  OneWindow& operator=(const OneWindow&) = delete;
  ~OneWindow();

  // Opens the window over a desktop of desk_w x desk_h logical pixels, at
  // window_w x window_h unless fullscreen; false, with the reason, when it
  // cannot show a picture.
  bool Open(Kind kind, const std::string& title, int desk_w, int desk_h, int window_w, int window_h, SDL_Surface* icon,
            std::string& why);
  Kind kind() const { return kind_; }
  SDL_Window* window() const { return window_; }
  Uint32 id() const { return window_ ? SDL_GetWindowID(window_) : 0; }
  Compositor& desktop() { return desktop_; }
  int factor() const { return layout_.factor; }

  // Composes what changed and shows it; the first call after a change of the
  // window's size lays the desktop out anew.
  void Flush();
  // The window lost its pixels.
  void Exposed();
  // A place in the window, in the desktop's logical pixels.
  void ToDesktop(int wx, int wy, int& x, int& y) const;
  // The middle of a desktop pixel, in the window.
  void FromDesktop(int x, int y, int& wx, int& wy) const {
    wx = layout_.x + x * layout_.factor + layout_.factor / 2;
    wy = layout_.y + y * layout_.factor + layout_.factor / 2;
  }

 private:
  SDL_Window* window_ = nullptr;
  Kind kind_ = Kind::Fullscreen;
  Compositor desktop_;
  DesktopLayout layout_;
  SDL_Surface* surface_ = nullptr;  // the surface laid out for
  int surface_w_ = 0, surface_h_ = 0;
  bool surface_behind_ = false;  // pictures went to the window past the surface
  std::vector<Pixel> scratch_;
};

// The desktop a fullscreen window of screen_w x screen_h shows: the screen at
// the largest whole factor at which a room of room_w x room_h fits; at least
// the room, at factor 1, on a screen too small for it.
void FullscreenDesktop(int screen_w, int screen_h, int room_w, int room_h, int& desk_w, int& desk_h);

}  // namespace plat::sdl
