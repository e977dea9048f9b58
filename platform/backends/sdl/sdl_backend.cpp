#include "platform/backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "platform/backends/sdl/controller.h"
#include "platform/backends/sdl/one_window.h"
#include "platform/backends/sdl/scale.h"
#include "platform/backends/sdl/x11_desktop.h"

namespace plat::sdl {

namespace {


class SdlBackend : public Backend {
 public:
  ~SdlBackend() override {
    one_.reset();
    for (auto& [id, w] : windows_) SDL_DestroyWindow(w.window);
    for (auto& [id, c] : cursors_) SDL_FreeCursor(c);
    if (icon_) SDL_FreeSurface(icon_);
    // No SDL_QuitSubSystem: on X11 it puts back Xlib's own error handler
    // before closing the display, and an error still in flight then ends
    // the process with exit code 1. The display goes with the process.
  }

  bool Init() {
    // Measured here: without these, start-up goes through OpenGL and is 4x
    // slower, the first click into a window is swallowed by a window manager
    // that activates on click, and the pointer can stay grabbed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Closing the only window SDL knows (the error report during start-up)
    // would otherwise end the game instead of answering the box.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#if defined(__unix__) && !defined(__APPLE__)
    // With no session bus, SDL's D-Bus use starts one of its own through
    // dbus-launch, which dies with the display and takes the game with it
    // (exit code 1 at quitting). The game needs no bus.
    if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
    if (!InitVideo()) return false;
    // Without a display SDL falls back to drivers that show nothing; a player
    // would see a game that never appears. Only an explicit choice gets them.
    if (OnInvisibleDriver()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      if (!RetryX11()) {
        if (!SDL_getenv("DISPLAY")) SDL_SetError("kein Bildschirm");
        return false;
      }
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    x11_ = driver && !std::strcmp(driver, "x11");
    if (x11_) IgnoreX11Errors(), EndOnLostDisplay();
    // The serials of exposures, to tell one that a picture already covers.
    if (x11_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // Elsewhere (Wayland, a console) a window's surface exists only through
    // SDL's renderer: without it nothing would ever show.
    if (!x11_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    return true;
  }

  // X11 first wherever there is a display and no other driver is asked for:
  // the game's windows are made for it. The game takes no typed text, so the
  // input method SDL opens there needs no compose sequences; Xlib reads the
  // locale's table of them (thousands of lines, twice) while the display
  // opens, a quarter of start-up's CPU. Only Xlib may be told so: Wayland's
  // keyboard library complains about the empty table.
  static bool InitVideo() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool x11_first = SDL_getenv("DISPLAY") && (!asked || !std::strcmp(asked, "x11"));
    if (!x11_first) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 || RetryX11();
#if defined(__unix__) && !defined(__APPLE__)
    const char* own = getenv("XCOMPOSEFILE");
    const std::string players = own ? own : "";
    setenv("XCOMPOSEFILE", "/dev/null", 1);
#endif
    if (!asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 || RetryX11();
    if (up || asked) return up;
#if defined(__unix__) && !defined(__APPLE__)
    if (own) {
      setenv("XCOMPOSEFILE", players.c_str(), 1);
    } else {
      unsetenv("XCOMPOSEFILE");
    }
#endif
    // No X server behind DISPLAY: whatever else SDL finds (Wayland).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }

  bool OnX11() const { return x11_; }

  // Shows the game as `p` asks; false, with the reason, when that cannot show
  // anything. Every window of the old presentation is gone after it.
  bool Present(Presentation p, std::string& why) {
    if (p == Presentation::Desktop && !x11_) p = Presentation::Fullscreen;
    int sw, sh;
    PhysicalScreen(sw, sh);
    // Every presentation shows a room at factor 1 at the least, unscrolled:
    // on a smaller screen part of it is cut, and the player is told once.
    if ((sw < fit_w_ || sh < fit_h_) && !warned_small_) {
      std::fprintf(stderr, "PRALO: Der Bildschirm (%d x %d) ist kleiner als ein Raum (%d x %d); das Spiel wird mit Faktor 1 gezeigt.\n",
                   sw, sh, fit_w_, fit_h_);
      warned_small_ = true;
    }
    if (p == Presentation::Desktop) {
      one_.reset();
    } else {
      int dw = fit_w_, dh = fit_h_, ww, wh;
      if (p == Presentation::Fullscreen) {
        FullscreenDesktop(sw, sh, fit_w_, fit_h_, dw, dh);
        ww = sw;
        wh = sh;
      } else {
        ww = fit_w_ * scale_;
        wh = fit_h_ * scale_;
      }
      auto one = std::make_unique<OneWindow>();
      if (!one->Open(p == Presentation::Fullscreen ? OneWindow::Kind::Fullscreen : OneWindow::Kind::Window, title_, dw, dh,
                     ww, wh, icon_, why)) {
        return false;
      }
      ForgetWindows();
      one_ = std::move(one);
    }
    ForgetCursors();
    presentation_ = p;
    wm_checked_ = false;
    return true;
  }

  // Alt+Enter and F11: fullscreen, and back to how the game started.
  void Toggle(std::vector<InputEvent>& out) {
    int ow, oh;
    screen_size(ow, oh);
    Presentation next = presentation_ != Presentation::Fullscreen ? Presentation::Fullscreen
                        : home_ != Presentation::Fullscreen       ? home_
                        : x11_                                     ? Presentation::Desktop
                                                                   : Presentation::Window;
    std::string why;
    if (!Present(next, why)) {
      std::fprintf(stderr, "PRALO: Die Darstellung lässt sich nicht wechseln: %s\n", why.c_str());
      return;
    }
    InputEvent ev;
    ev.type = InputType::Presentation;
    ev.x = ow;
    ev.y = oh;
    out.push_back(ev);
  }

  void SetHome(Presentation p) { home_ = p; }
  void SetFit(int w, int h) {
    fit_w_ = std::max(1, w);
    fit_h_ = std::max(1, h);
  }

  bool frames_needed() override {
    if (one_) return true;
    if (!x11_) return false;
    if (!wm_checked_) {
      wm_checked_ = true;
      no_wm_ = !X11WindowManagerRuns();
    }
    return no_wm_;
  }

  static bool OnInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen")) &&
           !(asked && !std::strcmp(asked, driver));
  }

  // Seen on a loaded machine, one start in ten: X11 failed to open for a
  // moment, Wayland failed too (no XDG_RUNTIME_DIR), and SDL settled on a
  // driver that shows nothing. With DISPLAY set and no driver chosen, X11
  // gets a few more tries, and its own error stands.
  static bool RetryX11() {
    if (!SDL_getenv("DISPLAY") || SDL_getenv("SDL_VIDEODRIVER")) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    for (int i = 0; i < 3; ++i) {
      SDL_Delay(200);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    return false;
  }

  // The toolkit sees the screen in logical pixels, the scale factor's share.
  void screen_size(int& w, int& h) override {
    if (one_) {
      w = one_->desktop().Width();
      h = one_->desktop().Height();
      return;
    }
    PhysicalScreen(w, h);
    w /= scale_;
    h /= scale_;
  }

  static void PhysicalScreen(int& w, int& h) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      w = mode.w;
      h = mode.h;
    } else {
      w = 1024;
      h = 768;
    }
  }

  void SetScale(int scale) { scale_ = std::max(1, scale); }
  // The largest windows' pictures (what must fit on the screen): the shared
  // memory that takes pictures to the X server is made for them at the first
  // picture, even a smaller window's, and need not be made again.
  void SetLargestPicture(int width, int height) {
    largest_picture_ =
        size_t(std::max(0, width * scale_)) * size_t(std::max(0, height * scale_)) * sizeof(Pixel);
  }

  void create_window(WindowId id, const WindowSetup& setup) override {
    if (one_) {
      one_->desktop().Create(id, setup);
      if (setup.in_taskbar) TitleOneWindow(id, setup.title);
      return;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    switch (setup.kind) {
      case WindowKind::Borderless: flags |= SDL_WINDOW_BORDERLESS; break;
      case WindowKind::ToolWindow: flags |= SDL_WINDOW_UTILITY; break;
      case WindowKind::PopupMenu: flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS; break;
      case WindowKind::Dialog: break;
    }
    // One entry in the task bar for the whole game.
    if (!setup.in_taskbar && setup.kind != WindowKind::PopupMenu) flags |= SDL_WINDOW_SKIP_TASKBAR;
    const int s = scale_;
    SDL_Window* w = SDL_CreateWindow(setup.title.c_str(), setup.x * s, setup.y * s, std::max(1, setup.width) * s,
                                     std::max(1, setup.height) * s, flags);
    if (!w) return;
    if (icon_) SDL_SetWindowIcon(w, icon_);
    Win win;
    win.window = w;
    win.sdl_id = SDL_GetWindowID(w);
    win.kind = setup.kind;
    win.in_taskbar = setup.in_taskbar;
    win.closable = setup.closable;
    win.x = setup.x;
    win.y = setup.y;
    win.xid = X11WindowOf(w);
    windows_[id] = win;
    by_sdl_id_[SDL_GetWindowID(w)] = id;
  }

  void set_icon(const Pixmap& icon) override {
    if (icon_) SDL_FreeSurface(icon_);
    icon_ = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon_) return;
    for (int y = 0; y < icon.height; ++y) {
      std::memcpy(static_cast<uint8_t*>(icon_->pixels) + size_t(y) * size_t(icon_->pitch),
                  &icon.pixels[size_t(y) * size_t(icon.width)], size_t(icon.width) * 4);
    }
    for (auto& [id, w] : windows_) SDL_SetWindowIcon(w.window, icon_);
    if (one_) SDL_SetWindowIcon(one_->window(), icon_);
  }

  void destroy_window(WindowId id) override {
    if (one_) {
      one_->desktop().Destroy(id);
      return;
    }
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    by_sdl_id_.erase(it->second.sdl_id);
    SDL_DestroyWindow(it->second.window);
    // SDL may have put back Xlib's handler, which ends the process on the
    // error that a late event to this window brings.
    if (x11_) IgnoreX11Errors();
    windows_.erase(it);
    std::erase(last_stack_, id);
  }

  void set_title(WindowId id, const std::string& title) override {
    if (one_) {
      if (id == titled_) TitleOneWindow(id, title);
      return;
    }
    if (auto* w = Find(id)) SDL_SetWindowTitle(w->window, title.c_str());
  }

  void set_visible(WindowId id, bool visible) override {
    if (one_) {
      one_->desktop().SetVisible(id, visible);
      return;
    }
    auto* w = Find(id);
    if (!w || w->visible == visible) return;
    w->visible = visible;
    w->origin_known = false;
    if (visible) {
      if (w->kind != WindowKind::PopupMenu) {
        X11ShowHints hints;
        hints.type = w->kind == WindowKind::ToolWindow ? X11Type::Utility
                     : w->kind == WindowKind::Dialog   ? X11Type::Dialog
                                                       : X11Type::Normal;
        hints.skip_taskbar = !w->in_taskbar;
        hints.closable = w->closable;
        if (auto* owner = Find(w->owner); owner && owner->visible) hints.transient_for = owner->window;
        hints.user_time = LastUserTime();
        X11PrepareShow(w->window, hints);
      }
      SDL_ShowWindow(w->window);
    } else {
      SDL_HideWindow(w->window);
      std::erase(last_stack_, id);
    }
  }

  void set_owner(WindowId id, WindowId owner) override {
    if (auto* w = Find(id)) w->owner = owner;
  }

  void apply_stack(const std::vector<WindowId>& top_first, WindowId active) override {
    if (one_) {
      one_->desktop().Stack(top_first);
      focus_ = active;
      return;
    }
    std::vector<WindowId> stack;
    for (WindowId id : top_first) {
      if (auto* w = Find(id); w && w->visible) stack.push_back(id);
    }
    auto* a = Find(active);
    if (a && !a->visible) a = nullptr;
    const bool restack = stack != last_stack_ || stale_;
    if (restack || active != focus_) {
      // From the bottom up, so the toolkit's order holds. Only the active
      // window asks the window manager for activation (which raises it, too):
      // a request for each would hand the focus around and back to us.
      for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Win* w = Find(*it);
        if (w == a) {
          if (!X11Activate(w->window, LastUserTime())) SDL_RaiseWindow(w->window);
        } else if (restack) {
          X11RaiseQuietly(w->window);
        }
      }
      last_stack_ = stack;
      stale_ = false;
    }
    focus_ = a ? active : 0;
    // Without a window manager nobody else moves the focus.
    if (a) SDL_SetWindowInputFocus(a->window);
  }

  void present(WindowId id, const Pixmap& image) override { present_changed(id, image, {image.bounds()}); }

  // Only the changed rectangles are scaled, straight into the memory the
  // window system reads, and only they are sent.
  void present_changed(WindowId id, const Pixmap& image, const std::vector<Rect>& changed) override {
    if (one_) {
      one_->desktop().Present(id, image, changed);
      one_->Flush();
      return;
    }
    auto* w = Find(id);
    if (!w || image.empty()) return;
    const unsigned long serial = X11NextSerial(w->window);
    if (!w->surface && X11PutPicture(w->window, image, scale_, changed, largest_picture_)) {
      if (changed.size() == 1 && changed[0] == image.bounds()) w->whole_since = serial;
      return;
    }
    SDL_Surface* s = SDL_GetWindowSurface(w->window);
    if (!s) return;
    w->surface = true;
    std::vector<SDL_Rect> sent;
    auto add = [&](const Rect& t) {
      if (!t.empty()) sent.push_back(SDL_Rect{t.left, t.top, t.width(), t.height()});
    };
    if (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888) {
      SDL_LockSurface(s);
      const PixelTarget target{static_cast<Pixel*>(s->pixels), s->w, s->h, size_t(s->pitch) / sizeof(Pixel)};
      for (const Rect& r : changed) add(ScaleArea(image, r, scale_, target));
      SDL_UnlockSurface(s);
    } else {
      // Another pixel format: scaled in our memory, then converted.
      scaled_.resize(size_t(image.width * scale_) * size_t(image.height * scale_));
      const PixelTarget target{scaled_.data(), image.width * scale_, image.height * scale_,
                                    size_t(image.width * scale_)};
      for (const Rect& r : changed) add(ScaleArea(image, r, scale_, target));
      SDL_ConvertPixels(std::min(target.width, s->w), std::min(target.height, s->h), SDL_PIXELFORMAT_RGB888,
                        scaled_.data(), target.width * 4, s->format->format, s->pixels, s->pitch);
    }
    if (!sent.empty()) SDL_UpdateWindowSurfaceRects(w->window, sent.data(), int(sent.size()));
  }

  void set_cursor(const CursorShape& shape) override {
    cursor_shape_ = shape;
    SDL_Cursor* c = CursorFor(shape);
    if (c) SDL_SetCursor(c);
  }

  void poll(std::vector<InputEvent>& out) override {
    if (one_) one_->Flush();
    LookForControllers();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Convert(e, out);
    // An open controller is read at every pump of events, as SDL does it.
    if (controllers_ && pad_.Any() != reading_pads_) {
      reading_pads_ = pad_.Any();
      SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, reading_pads_ ? "1" : "0");
    }
    int w = 0, h = 0, x, y;
    if (pad_.Moving()) screen_size(w, h);
    if (pad_.Step(SDL_GetTicks(), w, h, x, y)) {
      InputEvent ev;
      ev.type = InputType::MouseMove;
      ev.x = x;
      ev.y = y;
      out.push_back(ev);
      // The cursor goes along where the window system lets a program move it.
      if (one_) {
        int wx, wy;
        one_->FromDesktop(x, y, wx, wy);
        SDL_WarpMouseInWindow(one_->window(), wx, wy);
      } else {
        SDL_WarpMouseGlobal(x * scale_ + scale_ / 2, y * scale_ + scale_ / 2);
      }
    }
  }

  void wait(Millis until) override {
    if (one_) one_->Flush();
    // Controllers are looked for once the loop first rests, not in the 2 ms
    // of start-up they would cost; those plugged in already are found then.
    // Without the subsystem the mouse does it all.
    if (!controllers_) {
      SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
      controllers_ = true;
    }
    // A held stick moves the pointer on at a frame's pace.
    if (pad_.Moving()) {
      const Millis frame = clock().now() + 10;
      until = until < 0 ? frame : std::min(until, frame);
    }
    if (until < 0) {
      SDL_WaitEvent(nullptr);
      return;
    }
    Millis left = until - clock().now();
    if (left <= 0) return;
    SDL_WaitEventTimeout(nullptr, int(std::min<Millis>(left, 1000 * 60)));
  }

 private:
  struct Win {
    SDL_Window* window = nullptr;
    Uint32 sdl_id = 0;
    bool visible = false;
    WindowKind kind = WindowKind::Borderless;
    bool in_taskbar = false;
    bool closable = true;
    WindowId owner = 0;
    int x = 0, y = 0;  // the client area's top left in logical pixels, as the toolkit knows it
    bool surface = false;  // shown through SDL's window surface, not straight through X
    bool origin_known = false;  // asked of the server since it was last mapped
    unsigned long xid = 0;          // its X11 window
    unsigned long whole_since = 0;  // the serial of the last whole picture put
    unsigned long exposed_at = 0;   // the serial of its last Expose
  };

  Win* Find(WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  // The one window carries the main window's title, as a task bar shows it.
  void TitleOneWindow(WindowId id, const std::string& title) {
    titled_ = id;
    title_ = title;
    SDL_SetWindowTitle(one_->window(), title.c_str());
  }

  void ForgetWindows() {
    for (auto& [id, w] : windows_) SDL_DestroyWindow(w.window);
    if (x11_ && !windows_.empty()) IgnoreX11Errors();
    windows_.clear();
    by_sdl_id_.clear();
    last_stack_.clear();
    focus_ = 0;
    stale_ = false;
  }

  // Cursors are made at the factor they show at; the toolkit's one is made again.
  void ForgetCursors() {
    for (auto& [key, c] : cursors_) SDL_FreeCursor(c);
    cursors_.clear();
    if (cursor_shape_) set_cursor(*cursor_shape_);
  }

  int CursorScale() const { return one_ ? one_->factor() : scale_; }
  SDL_Window* AnyWindow() const {
    if (one_) return one_->window();
    return windows_.empty() ? nullptr : windows_.begin()->second.window;
  }

  SDL_Cursor* CursorFor(const CursorShape& shape) {
    int key = shape.system == CursorShape::Custom ? shape.id : -1 - int(shape.system);
    if (auto it = cursors_.find(key); it != cursors_.end()) return it->second;
    SDL_Cursor* c = nullptr;
    if (shape.system == CursorShape::Custom) {
      const int sw = shape.width, sh = shape.height, s = CursorScale();
      if (sw <= 0 || sh <= 0 || sw % 8 != 0 || shape.and_mask.size() < size_t(sw * sh) ||
          shape.xor_mask.size() < size_t(sw * sh)) {
        return nullptr;
      }
      const int w = sw * s, h = sh * s;
      // Windows masks to SDL's: AND 0 draws (XOR 0 black, XOR 1 white);
      // AND 1 leaves the screen (XOR 1 inverts it).
      std::vector<Uint8> data(size_t(w / 8 * h)), mask(size_t(w / 8 * h));
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          size_t i = size_t(y / s * sw + x / s);
          bool a = shape.and_mask[i], x_ = shape.xor_mask[i];
          bool d = a ? x_ : !x_;
          bool m = !a;
          size_t byte = size_t(y * (w / 8) + x / 8);
          Uint8 bit = Uint8(0x80 >> (x % 8));
          if (d) data[byte] |= bit;
          if (m) mask[byte] |= bit;
        }
      }
      c = SDL_CreateCursor(data.data(), mask.data(), w, h, shape.hot_x * s, shape.hot_y * s);
    } else {
      SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
      switch (shape.system) {
        case CursorShape::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
        case CursorShape::AppStarting: id = SDL_SYSTEM_CURSOR_WAITARROW; break;
        case CursorShape::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
        case CursorShape::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
        case CursorShape::Cross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
        case CursorShape::No: id = SDL_SYSTEM_CURSOR_NO; break;
        default: break;
      }
      // The classic arrow with a busy sign: the theme's "progress", one frame of it.
      if (shape.system == CursorShape::AppStarting && AnyWindow()) {
        for (const char* name : {"progress", "left_ptr_watch"}) {
          if (!c) c = X11ThemeCursor(AnyWindow(), name);
        }
      }
      if (!c) c = SDL_CreateSystemCursor(id);
    }
    if (c) cursors_[key] = c;
    return c;
  }

  // The time of the player's last press or key, read from the window that took it.
  unsigned long LastUserTime() {
    auto* w = Find(last_input_);
    return w ? X11UserTime(w->window) : 0;
  }

  // Windows that come back when the desktop minimises them.
  static bool Restored(const Win& w) { return w.kind == WindowKind::Dialog || w.kind == WindowKind::ToolWindow; }

  WindowId IdOf(Uint32 sdl_id) const {
    auto it = by_sdl_id_.find(sdl_id);
    return it == by_sdl_id_.end() ? 0 : it->second;
  }

  // Mouse positions as logical screen pixels: the window's place plus the
  // event's, each divided by the scale on its own so a click keeps its
  // place in the window whatever the window's physical position. The place
  // is the one last reported to the toolkit, not SDL's of the moment: events
  // are converted ahead of their dispatch, and a move read in between would
  // shift the click against the toolkit's hit-testing.
  bool ToScreen(Uint32 sdl_id, int x, int y, int& sx, int& sy) {
    if (one_) {
      if (sdl_id != one_->id()) return false;
      one_->ToDesktop(x, y, sx, sy);
      return true;
    }
    auto* w = Find(IdOf(sdl_id));
    if (!w) return false;
    sx = w->x + x / scale_;
    sy = w->y + y / scale_;
    return true;
  }

  // A move that SDL reports, or one it may have missed: the place is taken
  // from the X server where there is one (see X11ClientOrigin), and the
  // toolkit hears of it only when it changed.
  void Follow(WindowId id, int sdl_x, int sdl_y, std::vector<InputEvent>& out) {
    auto* w = Find(id);
    if (!w) return;
    int px, py;
    if (X11ClientOrigin(w->window, px, py)) {
      w->origin_known = true;
    } else {
      if (sdl_x == kUnknown) return;
      px = sdl_x;
      py = sdl_y;
    }
    if (px / scale_ == w->x && py / scale_ == w->y) return;
    w->x = px / scale_;
    w->y = py / scale_;
    InputEvent ev;
    ev.type = InputType::Moved;
    ev.window = id;
    ev.x = w->x;
    ev.y = w->y;
    out.push_back(ev);
  }
  static constexpr int kUnknown = std::numeric_limits<int>::min();

  void Convert(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (pad_.Handle(e, out)) return;
    InputEvent ev;
    switch (e.type) {
      case SDL_MOUSEMOTION:
        if (!ToScreen(e.motion.windowID, e.motion.x, e.motion.y, ev.x, ev.y)) return;
        pad_.PointerAt(ev.x, ev.y);
        ev.type = InputType::MouseMove;
        out.push_back(ev);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!ToScreen(e.button.windowID, e.button.x, e.button.y, ev.x, ev.y)) return;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputType::MouseDown : InputType::MouseUp;
        if (e.type == SDL_MOUSEBUTTONDOWN) last_input_ = IdOf(e.button.windowID);
        ev.button = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
            e.button.button != SDL_BUTTON_MIDDLE) {
          return;
        }
        ev.double_click = e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks == 2;
        out.push_back(ev);
        break;
      case SDL_KEYDOWN: {
        const bool toggle = e.key.keysym.sym == SDLK_F11 ||
                            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                             (e.key.keysym.mod & KMOD_ALT));
        if (toggle) {
          if (!e.key.repeat) Toggle(out);
          return;
        }
        ev.type = InputType::KeyDown;
        ev.window = one_ ? focus_ : IdOf(e.key.windowID);
        last_input_ = ev.window;
        ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        ev.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER: ev.key = kKeyReturn; break;
          case SDLK_ESCAPE: ev.key = kKeyEscape; break;
          case SDLK_SPACE: ev.key = kKeySpace; break;
          case SDLK_F4: ev.key = kKeyF4; break;
          case SDLK_q: ev.key = kKeyQ; break;
          case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LALT: case SDLK_RALT:
          case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: return;
          default: ev.key = kKeyOther; break;
        }
        out.push_back(ev);
        break;
      }
      case SDL_WINDOWEVENT: {
        if (one_) {
          if (e.window.windowID != one_->id()) return;
          // Closing the one window closes the game, as "Beenden" does.
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            ev.type = InputType::Quit;
            out.push_back(ev);
          } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            one_->Exposed();
          }
          return;
        }
        ev.window = IdOf(e.window.windowID);
        if (!ev.window) return;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            ev.type = InputType::Close;
            out.push_back(ev);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            // A window surface still holds the last picture; without one,
            // the toolkit shows its picture again, unless the whole picture
            // went out after the server made this exposure (the room a back
            // move uncovers is shown at once, before its exposure comes).
            if (auto* w = Find(ev.window); w && !w->surface && w->whole_since && w->exposed_at &&
                                           w->exposed_at < w->whole_since) {
              // Already covered.
            } else if (w && w->surface) {
              SDL_UpdateWindowSurface(w->window);
            } else if (w) {
              InputEvent expose = ev;
              expose.type = InputType::Expose;
              out.push_back(expose);
            }
            // Mapped anew: the window manager may have placed it elsewhere.
            // A window only uncovered stays where it was: no question to
            // the server for every back move.
            if (auto* w = Find(ev.window); w && !w->origin_known) Follow(ev.window, kUnknown, kUnknown, out);
            break;
          case SDL_WINDOWEVENT_MOVED:
            Follow(ev.window, e.window.data1, e.window.data2, out);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            // A box waits for its answer, and a tool window (the found notes)
            // has no task-bar entry to come back from: some window managers
            // (openbox) offer minimising them all the same.
            if (auto* w = Find(ev.window); w && Restored(*w)) {
              SDL_RestoreWindow(w->window);
              stale_ = true;
            }
            break;
          case SDL_WINDOWEVENT_HIDDEN:
            // openbox marks a box minimised before it unmaps it: a restore
            // that came in between only asked for the focus, and the box
            // would stay away while the game waits for its answer. Only a
            // minimised box: one on another desktop stays where it is.
            if (auto* w = Find(ev.window); w && Restored(*w) && w->visible &&
                                           (SDL_GetWindowFlags(w->window) & SDL_WINDOW_MINIMIZED)) {
              SDL_RestoreWindow(w->window);
              stale_ = true;
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The desktop moved the focus on its own: our order on screen
            // may no longer be the toolkit's, so the next stack is applied whole.
            if (ev.window != focus_) {
              stale_ = true;
              ev.type = InputType::Activated;
              int px, py;
              ev.button_held = SDL_GetGlobalMouseState(&px, &py) != 0;
              ev.x = px / scale_;
              ev.y = py / scale_;
              out.push_back(ev);
            }
            break;
          default:
            break;
        }
        break;
      }
      case SDL_SYSWMEVENT: {
        unsigned long xid = 0, serial = 0;
        if (X11ExposeOf(e.syswm.msg, xid, serial)) {
          for (auto& [id, w] : windows_) {
            if (w.xid == xid) w.exposed_at = serial;
          }
        } else if (X11StateChangeOf(e.syswm.msg, xid)) {
          for (auto& [id, w] : windows_) {
            if (w.xid == xid && w.visible) X11DropAttention(w.window);
          }
        }
        break;
      }
      case SDL_QUIT:
        ev.type = InputType::Quit;
        out.push_back(ev);
        break;
      default:
        break;
    }
  }

  std::unique_ptr<OneWindow> one_;
  // SDL looks for new controllers at every pump of events, two system calls
  // each time, and the loop pumps twice a turn. While none is open we look
  // here, a few times a second, at the turns that come anyway.
  void LookForControllers() {
    if (!controllers_ || reading_pads_) return;
    const Uint64 now = SDL_GetTicks64();
    if (now - looked_ < kLookForControllersMs) return;
    looked_ = now;
    SDL_GameControllerUpdate();
  }
  static constexpr Uint64 kLookForControllersMs = 100;

  ControllerPointer pad_;
  bool controllers_ = false;
  bool reading_pads_ = false;  // SDL reads the controllers at each pump
  Uint64 looked_ = 0;
  Presentation presentation_ = Presentation::Desktop;
  Presentation home_ = Presentation::Desktop;  // what Alt+Enter goes back to
  int fit_w_ = 640, fit_h_ = 480;
  bool warned_small_ = false;
  std::string title_ = "PRALO";
  WindowId titled_ = 0;
  std::optional<CursorShape> cursor_shape_;
  bool wm_checked_ = false, no_wm_ = false;
  std::map<WindowId, Win> windows_;
  std::map<Uint32, WindowId> by_sdl_id_;
  std::map<int, SDL_Cursor*> cursors_;
  std::vector<WindowId> last_stack_;
  WindowId focus_ = 0;  // where the toolkit last put the focus
  WindowId last_input_ = 0;  // the window of the player's last press or key
  bool stale_ = false;  // the desktop restacked or focused behind our back
  SDL_Surface* icon_ = nullptr;
  bool x11_ = false;
  int scale_ = 1;
  size_t largest_picture_ = 0;
  std::vector<Pixel> scaled_;  // only for a window surface of another pixel format
};

}  // namespace

int DesktopScale() {
  // The toolkits' own variable wins over the X resource, as in GTK.
  if (const char* gdk = SDL_getenv("GDK_SCALE")) {
    char* end = nullptr;
    long v = std::strtol(gdk, &end, 10);
    if (end != gdk && *end == '\0' && v >= 1 && v <= kMaxWindowScale) return int(v);
  }
  return std::max(1, X11ResourceScale());
}

int FitScale(int wanted, int screen_w, int screen_h, int fit_w, int fit_h) {
  int fits = std::max(1, std::min(fit_w > 0 ? screen_w / fit_w : wanted, fit_h > 0 ? screen_h / fit_h : wanted));
  return std::min(wanted, fits);
}

std::unique_ptr<Backend> create_backend(const BackendOptions& options, std::string* why) {
  auto b = std::make_unique<SdlBackend>();
  if (!b->Init()) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  int sw, sh;
  SdlBackend::PhysicalScreen(sw, sh);
  const int wanted = options.scale > 0 ? options.scale : DesktopScale();
  const int scale = FitScale(wanted, sw, sh, options.fit_width, options.fit_height);
  if (options.scale > 0 && scale < options.scale) {
    std::fprintf(stderr, "PRALO: Bei Faktor %d passen die Räume nicht auf den Bildschirm (%d x %d); Faktor %d wird verwendet.\n",
                 options.scale, sw, sh, scale);
  }
  b->SetScale(scale);
  b->SetLargestPicture(options.fit_width, options.fit_height);
  if (options.fit_width > 0 && options.fit_height > 0) b->SetFit(options.fit_width, options.fit_height);
  Presentation p = options.presentation;
  if (p == Presentation::Desktop && !b->OnX11()) p = Presentation::Fullscreen;
  b->SetHome(p);
  std::string reason;
  if (!b->Present(p, reason)) {
    if (why) *why = "Das Fenster bekommt kein Bild (" + reason + ")";
    return nullptr;
  }
  return b;
}

}  // namespace plat::sdl
