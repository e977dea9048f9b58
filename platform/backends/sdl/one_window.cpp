/*
 * Shows the composed desktop in a single SDL window at a whole-number scale. Open sizes the
 * desktop, creates the window and draws it once; later Flush calls take the changed areas and
 * either hand them to X11PutScaled or scale them into the window surface. surface_ and its stored
 * size tell which surface layout_ was worked out for, and surface_behind_ tells Exposed whether
 * that surface can still be shown as it stands. ToDesktop undoes the same layout_ for window
 * positions.
 */
#include "platform/backends/sdl/one_window.h"

#include <algorithm>

#include "platform/backends/sdl/scale.h"
#include "platform/backends/sdl/x11_desktop.h"

namespace plat::sdl {

// The desktop takes all the room the factor leaves: a 1920 x 1080 screen with 640 x 480 rooms gets
// factor 2 and a 960 x 540 desktop. It is never smaller than a room, even where the screen is.
void FullscreenDesktop(int screen_w, int screen_h, int room_w, int room_h, int& desk_w, int& desk_h) {
  const int f = FitDesktop(screen_w, screen_h, room_w, room_h).factor;
  desk_w = std::max(screen_w / f, room_w);
  desk_h = std::max(screen_h / f, room_h);
}

OneWindow::~OneWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

bool OneWindow::Open(Kind kind, const std::string& title, int desk_w, int desk_h, int window_w, int window_h,
                     SDL_Surface* icon, std::string& why) {
  kind_ = kind;
  desktop_.SetSize(desk_w, desk_h);
  const Uint32 flags = kind == Kind::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, window_w),
                             std::max(1, window_h), flags);
  if (!window_) {
    why = SDL_GetError();
    return false;
  }
  if (icon) SDL_SetWindowIcon(window_, icon);
  // Smaller than the rooms, the window would cut them.
  if (kind == Kind::Window) SDL_SetWindowMinimumSize(window_, desk_w, desk_h);
  // Without a surface nothing would ever show: the game must not run on unseen.
  if (!SDL_GetWindowSurface(window_)) {
    why = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  Flush();
  return true;
}

void OneWindow::Flush() {
  if (!window_) return;
  // Asked for each time, since SDL replaces the surface when the window's size changes; the size
  // is compared too, as a new surface may have the old address.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return;
  const bool fresh = s != surface_ || s->w != surface_w_ || s->h != surface_h_;
  if (fresh) {
    surface_ = s;
    surface_w_ = s->w;
    surface_h_ = s->h;
    layout_ = FitDesktop(s->w, s->h, desktop_.Width(), desktop_.Height());
    SDL_FillRect(s, nullptr, 0);
    // The fill wiped the whole surface, so Compose below must return the whole desktop, not just
    // the latest changes.
    desktop_.DamageAll();
    surface_behind_ = false;
  }
  const int f = layout_.factor;
  // What of the desktop the window holds: all of it unless the screen is smaller than a room.
  const Rect seen = Rect{0, 0, (s->w - layout_.x) / f, (s->h - layout_.y) / f}.intersect(
      Rect{0, 0, desktop_.Width(), desktop_.Height()});
  std::vector<Rect> areas;
  if (!fresh) {
    // On X11 the changed areas go to the server as pictures of their own
    // size, not as parts of the window surface, and straight from a
    // window's own picture where it alone shows there.
    const std::vector<Compositor::Shown> shown = desktop_.ComposeShown();
    if (shown.empty()) return;
    std::vector<PicturePart> parts;
    for (const Compositor::Shown& a : shown) {
      const Rect r = a.area.intersect(seen);
      if (r.empty()) continue;
      // The source rectangle is in the picture's own pixels, the target is where the picture's top
      // left falls in the window: an area from 100 to 150 of a picture at x = 80 is its columns 20
      // to 70.
      parts.push_back(
          {a.picture, Rect{r.left - a.x, r.top - a.y, r.right - a.x, r.bottom - a.y}, layout_.x + a.x * f, layout_.y + a.y * f});
    }
    if (X11PutScaled(window_, parts, f, s->w, s->h, size_t(s->w) * size_t(s->h) * sizeof(Pixel))) {
      surface_behind_ = true;
      return;
    }
    // ComposeShown has already used up the damage, so its areas are kept for the surface path.
    for (const Compositor::Shown& a : shown) areas.push_back(a.area);
  } else {
    areas = desktop_.Compose();
  }
  // Picture() first fills in what ComposeShown left in the windows' pictures; the scaling below
  // reads only the backdrop.
  const Pixmap& desktop = desktop_.Picture();
  const bool direct = s->format->BytesPerPixel == 4 && (s->format->format == SDL_PIXELFORMAT_RGB888 ||
                                                        s->format->format == SDL_PIXELFORMAT_ARGB8888);
  std::vector<SDL_Rect> rects;
  SDL_LockSurface(s);
  for (const Rect& area : areas) {
    const Rect a = area.intersect(seen);
    if (a.empty()) continue;
    const SDL_Rect out{layout_.x + a.left * f, layout_.y + a.top * f, a.width() * f, a.height() * f};
    if (direct) {
      ScaleArea(desktop, a, f, PixelTarget{static_cast<Pixel*>(s->pixels), s->w, s->h, size_t(s->pitch / 4)},
                layout_.x, layout_.y);
    } else {
      scratch_.resize(size_t(out.w) * size_t(out.h));
      // The negative offset brings the area's top left to the scratch buffer's start: left 10 at
      // factor 2 gives 20 - 20 = 0.
      ScaleArea(desktop, a, f, PixelTarget{scratch_.data(), out.w, out.h, size_t(out.w)}, -a.left * f, -a.top * f);
      SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_RGB888, scratch_.data(), out.w * 4, s->format->format,
                        static_cast<uint8_t*>(s->pixels) + size_t(out.y) * size_t(s->pitch) +
                            size_t(out.x) * s->format->BytesPerPixel,
                        s->pitch);
    }
    rects.push_back(out);
  }
  SDL_UnlockSurface(s);
  if (fresh) {
    // The whole window goes out, so the black margins are shown too.
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
  }
}

void OneWindow::Exposed() {
  // A surface not yet drawn on is left to the next Flush, which paints it whole.
  if (!window_ || SDL_GetWindowSurface(window_) != surface_) return;
  if (!surface_behind_) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  // The surface lacks what went past it: all of it made anew.
  surface_ = nullptr;
  // With surface_ null, Flush takes the surface as fresh and repaints it.
  Flush();
}

void OneWindow::ToDesktop(int wx, int wy, int& x, int& y) const {
  const int f = layout_.factor;
  // Rounds down below zero too: at factor 2, -1 gives -1, where plain division would give 0 and
  // put a point in the margin on the desktop's edge.
  auto down = [f](int v) { return v >= 0 ? v / f : -((-v + f - 1) / f); };
  x = down(wx - layout_.x);
  y = down(wy - layout_.y);
}

}  // namespace plat::sdl
