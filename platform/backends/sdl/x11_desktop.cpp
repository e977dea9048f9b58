#include "platform/backends/sdl/x11_desktop.h"

#include "platform/backends/sdl/scale.h"

#ifdef PRALO_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#if defined(PRALO_HAVE_XCURSOR)
#include <X11/Xcursor/Xcursor.h>
#endif
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#endif

namespace plat::sdl {

#ifdef PRALO_HAVE_X11
namespace {

// An event that reaches a window destroyed a moment before raises an error
// (seen at quitting, which then ended with exit code 1); harmless to the game.
int Ignore(Display*, XErrorEvent*) { return 0; }

bool X11Of(SDL_Window* w, Display*& d, Window& x) {
  if (!w) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  d = info.info.x11.display;
  x = info.info.x11.window;
  return true;
}

Atom A(Display* d, const char* name) { return XInternAtom(d, name, False); }

// Xlib's own handler prints English and exits from inside Xlib; nothing can
// be shown or played any more, so the game ends at once, with a German word.
int LostDisplay(Display*) {
  static const char kText[] = "PRALO: Die Verbindung zum Bildschirm ist abgebrochen; das Spiel wird beendet.\n";
  (void)!write(2, kText, sizeof kText - 1);
  _exit(1);
}

}  // namespace

void IgnoreX11Errors() { XSetErrorHandler(Ignore); }
void EndOnLostDisplay() { XSetIOErrorHandler(LostDisplay); }

void X11PrepareShow(SDL_Window* w, const X11ShowHints& hints) {
  Display* d;
  Window x;
  if (!X11Of(w, d, x)) return;
  Atom state[2];
  int n = 0;
  if (hints.skip_taskbar) {
    state[n++] = A(d, "_NET_WM_STATE_SKIP_TASKBAR");
    state[n++] = A(d, "_NET_WM_STATE_SKIP_PAGER");
  }
  XChangeProperty(d, x, A(d, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state), n);
  const char* type_name = "_NET_WM_WINDOW_TYPE_NORMAL";
  switch (hints.type) {
    case X11Type::Utility: type_name = "_NET_WM_WINDOW_TYPE_UTILITY"; break;
    case X11Type::Dialog: type_name = "_NET_WM_WINDOW_TYPE_DIALOG"; break;
    case X11Type::PopupMenu: type_name = "_NET_WM_WINDOW_TYPE_POPUP_MENU"; break;
    case X11Type::Normal: break;
  }
  Atom type = A(d, type_name);
  XChangeProperty(d, x, A(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  if (hints.type == X11Type::Dialog || hints.type == X11Type::Utility) {
    // Motif hints, as most window managers read them: a title and a border
    // that move, no minimise or maximise button, and the close box and
    // window menu only where the window has them (openbox keeps its close
    // box whatever they say; the toolkit then ignores the request).
    enum : long { kFunctions = 1, kDecorations = 2, kFuncMove = 4, kFuncClose = 32 };
    enum : long { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16 };
    const long functions = kFuncMove | (hints.closable ? long(kFuncClose) : 0L);
    const long decorations = kDecorBorder | kDecorTitle | (hints.closable ? long(kDecorMenu) : 0L);
    long motif[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    Atom motif_atom = A(d, "_MOTIF_WM_HINTS");
    XChangeProperty(d, x, motif_atom, motif_atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);
  }
  // Mapped for the player's click: a window manager gives it the focus as asked.
  if (hints.user_time) {
    const long t = long(hints.user_time);
    XChangeProperty(d, x, A(d, "_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&t), 1);
  }
  Display* od;
  Window owner;
  if (X11Of(hints.transient_for, od, owner) && od == d) {
    XSetTransientForHint(d, x, owner);
  } else {
    XDeleteProperty(d, x, XA_WM_TRANSIENT_FOR);
  }
  XFlush(d);
}

void X11RaiseQuietly(SDL_Window* w) {
  Display* d;
  Window x;
  if (!X11Of(w, d, x)) return;
  XRaiseWindow(d, x);
  XFlush(d);
}

unsigned long X11UserTime(SDL_Window* w) {
  Display* d;
  Window x;
  if (!X11Of(w, d, x)) return 0;
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long time = 0;
  if (XGetWindowProperty(d, x, A(d, "_NET_WM_USER_TIME"), 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                         &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && n == 1) time = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  return time;
}

bool X11Activate(SDL_Window* w, unsigned long time) {
  Display* d;
  Window x;
  if (!time || !X11Of(w, d, x)) return false;
  const long t = long(time);
  XChangeProperty(d, x, A(d, "_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&t), 1);
  XRaiseWindow(d, x);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = x;
  e.xclient.message_type = A(d, "_NET_ACTIVE_WINDOW");
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // from an application
  e.xclient.data.l[1] = t;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  return true;
}

bool X11ClientOrigin(SDL_Window* w, int& x, int& y) {
  Display* d;
  Window xw, child;
  if (!X11Of(w, d, xw)) return false;
  // Fails only for a window already destroyed; errors are ignored.
  return XTranslateCoordinates(d, xw, DefaultRootWindow(d), 0, 0, &x, &y, &child);
}

namespace {

// One shared-memory segment for every window's picture, as large as the
// largest yet: a picture goes through it to the server without passing the
// socket. The server has read it once XSync returns, so the next may follow.
struct SharedPicture {
  Display* display = nullptr;
  XShmSegmentInfo info{};
  size_t size = 0;
  bool failed = false;  // no MIT-SHM here (a remote display): plain XPutImage

  // Never dropped at exit: the display outlives every window, and the
  // kernel frees the segment with the process (it is marked for removal).
  void Drop() {
    if (!size) return;
    XShmDetach(display, &info);
    XSync(display, False);
    shmdt(info.shmaddr);
    size = 0;
  }
  static int Refuse(Display*, XErrorEvent*) {
    refused = true;
    return 0;
  }
  static inline bool refused = false;

  // Room for `bytes`, made for `reserve` if it must be made; false when
  // shared memory cannot be had.
  bool Fit(Display* d, size_t bytes, size_t reserve) {
    if (failed || (d == display && bytes <= size)) return !failed;
    bytes = std::max(bytes, reserve);
    if (display && d != display) size = 0;  // that display is gone with its segment
    Drop();
    display = d;
    if (!XShmQueryExtension(d)) return !(failed = true);
    info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (info.shmid < 0) return !(failed = true);
    info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    // Marked for removal at once: it goes when the last of us lets go, even after a crash.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (info.shmaddr == reinterpret_cast<char*>(-1)) return !(failed = true);
    info.readOnly = True;
    refused = false;
    XSync(d, False);
    auto* before = XSetErrorHandler(Refuse);
    XShmAttach(d, &info);
    XSync(d, False);
    XSetErrorHandler(before);
    if (refused) {
      shmdt(info.shmaddr);
      return !(failed = true);
    }
    size = bytes;
    return true;
  }
};

SharedPicture g_shared;

}  // namespace

bool X11PutScaled(SDL_Window* w, const std::vector<PicturePart>& areas, int factor, int width, int height,
                  size_t reserve) {
  Display* d;
  Window x;
  if (factor < 1 || width <= 0 || height <= 0 || !X11Of(w, d, x)) return false;
  const int screen = DefaultScreen(d);
  Visual* v = DefaultVisual(d, screen);
  // SDL makes its windows with the screen's default visual.
  if (DefaultDepth(d, screen) != 24 || v->c_class != TrueColor || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
      v->blue_mask != 0xFF)
    return false;
  // Each area, clipped, and where it goes in the window.
  struct Part {
    const PicturePart* from;
    Rect in, out;
  };
  std::vector<Part> parts;
  size_t pixels = 0;
  const Rect window{0, 0, width, height};
  for (const PicturePart& a : areas) {
    if (!a.picture) continue;
    const Rect in = a.area.intersect(a.picture->bounds());
    const Rect out = Rect{a.x0 + in.left * factor, a.y0 + in.top * factor, a.x0 + in.right * factor,
                          a.y0 + in.bottom * factor}
                         .intersect(window);
    if (in.empty() || out.empty()) continue;
    parts.push_back({&a, in, out});
    pixels += size_t(out.width()) * size_t(out.height());
  }
  // Our pixels are 32-bit words in the host's byte order: a server that
  // packs 24-bit pixels, or (through shared memory, where nothing converts)
  // orders bytes otherwise, gets them the plain way or through SDL.
  const int host = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
  auto fits = [](XImage* img, int w) { return img->bits_per_pixel == 32 && img->bytes_per_line == w * 4; };
  // Each area is scaled into a picture as wide as itself: the server takes
  // a part of a wider picture a slower way, two to three times as long for
  // a room at factor 2 in a fullscreen window (Xvfb).
  auto scale = [factor](const Part& p, Pixel* to) {
    ScaleArea(*p.from->picture, p.in, factor, PixelTarget{to, p.out.width(), p.out.height(), size_t(p.out.width())},
              p.from->x0 - p.out.left, p.from->y0 - p.out.top);
  };
  if (ImageByteOrder(d) == host && g_shared.Fit(d, pixels * sizeof(Pixel), reserve)) {
    // One after another in the segment, so none overwrites another before
    // the server has read it.
    Pixel* next = reinterpret_cast<Pixel*>(g_shared.info.shmaddr);
    bool sent = false;
    for (const Part& p : parts) {
      const int pw = p.out.width(), ph = p.out.height();
      XImage* img = XShmCreateImage(d, v, 24, ZPixmap, reinterpret_cast<char*>(next), &g_shared.info, unsigned(pw),
                                    unsigned(ph));
      if (img && !fits(img, pw)) {
        img->data = nullptr;
        XDestroyImage(img);
        img = nullptr;
      }
      if (!img) {
        if (!sent) break;  // nothing sent yet: the plain way below
        continue;
      }
      sent = true;
      scale(p, next);
      XShmPutImage(d, x, DefaultGC(d, screen), img, 0, 0, p.out.left, p.out.top, unsigned(pw), unsigned(ph), False);
      img->data = nullptr;
      XDestroyImage(img);
      next += size_t(pw) * size_t(ph);
    }
    if (sent || parts.empty()) {
      XSync(d, False);
      return true;
    }
  }
  // Without shared memory, through the socket: Xlib has taken the pixels
  // once XPutImage returns, so one buffer serves every area.
  XImage* probe = XCreateImage(d, v, 24, ZPixmap, 0, nullptr, 1, 1, 32, 4);
  if (!probe) return false;
  const bool ok = fits(probe, 1);
  XDestroyImage(probe);
  if (!ok) return false;
  static std::vector<Pixel> scaled;
  for (const Part& p : parts) {
    const int pw = p.out.width(), ph = p.out.height();
    scaled.resize(size_t(pw) * size_t(ph));
    scale(p, scaled.data());
    XImage* img = XCreateImage(d, v, 24, ZPixmap, 0, nullptr, unsigned(pw), unsigned(ph), 32, pw * 4);
    if (!img) continue;
    img->data = reinterpret_cast<char*>(scaled.data());
    img->byte_order = host;  // Xlib converts for the server
    XPutImage(d, x, DefaultGC(d, screen), img, 0, 0, p.out.left, p.out.top, unsigned(pw), unsigned(ph));
    img->data = nullptr;  // ours, not Xlib's to free
    XDestroyImage(img);
  }
  XSync(d, False);
  return true;
}

bool X11PutPicture(SDL_Window* w, const Pixmap& image, int factor, const std::vector<Rect>& changed, size_t reserve) {
  if (image.empty()) return false;
  std::vector<PicturePart> areas;
  for (const Rect& r : changed) areas.push_back({&image, r});
  return X11PutScaled(w, areas, factor, image.width * factor, image.height * factor, reserve);
}

unsigned long X11NextSerial(SDL_Window* w) {
  Display* d;
  Window x;
  return X11Of(w, d, x) ? NextRequest(d) : 0;
}

bool X11ExposeOf(const SDL_SysWMmsg* msg, unsigned long& window, unsigned long& serial) {
  if (!msg || msg->subsystem != SDL_SYSWM_X11 || msg->msg.x11.event.type != Expose) return false;
  window = msg->msg.x11.event.xexpose.window;
  serial = msg->msg.x11.event.xexpose.serial;
  return true;
}

unsigned long X11WindowOf(SDL_Window* w) {
  Display* d;
  Window x;
  return X11Of(w, d, x) ? x : 0;
}

bool X11StateChangeOf(const SDL_SysWMmsg* msg, unsigned long& window) {
  if (!msg || msg->subsystem != SDL_SYSWM_X11 || msg->msg.x11.event.type != PropertyNotify) return false;
  const XPropertyEvent& p = msg->msg.x11.event.xproperty;
  if (p.state != PropertyNewValue || p.atom != A(p.display, "_NET_WM_STATE")) return false;
  window = p.window;
  return true;
}

void X11DropAttention(SDL_Window* w) {
  Display* d;
  Window x;
  if (!X11Of(w, d, x)) return;
  const Atom attention = A(d, "_NET_WM_STATE_DEMANDS_ATTENTION");
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  bool marked = false;
  if (XGetWindowProperty(d, x, A(d, "_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &n, &after, &data) ==
          Success &&
      data) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    if (type == XA_ATOM && format == 32) marked = std::find(atoms, atoms + n, attention) != atoms + n;
    XFree(data);
  }
  if (!marked) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = x;
  e.xclient.message_type = A(d, "_NET_WM_STATE");
  e.xclient.format = 32;
  e.xclient.data.l[0] = 0;  // remove
  e.xclient.data.l[1] = long(attention);
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
}

SDL_Cursor* X11ThemeCursor(SDL_Window* any, const char* name) {
#if !defined(PRALO_HAVE_XCURSOR)
  (void)any;
  (void)name;
  return nullptr;
#else
  Display* d;
  Window x;
  if (!X11Of(any, d, x)) return nullptr;
  // Without a theme of the desktop's, libXcursor looks in the default one.
  XcursorImage* image = XcursorLibraryLoadImage(name, XcursorGetTheme(d), XcursorGetDefaultSize(d));
  if (!image) return nullptr;
  SDL_Cursor* cursor = nullptr;
  // Both are 32-bit ARGB with the alpha premultiplied; SDL hands the pixels on to Xcursor as they are.
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image->pixels, int(image->width), int(image->height), 32,
                                                           int(image->width) * 4, SDL_PIXELFORMAT_ARGB8888)) {
    cursor = SDL_CreateColorCursor(s, int(image->xhot), int(image->yhot));
    SDL_FreeSurface(s);
  }
  XcursorImageDestroy(image);
  return cursor;
#endif
}

int X11ResourceScale() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 0;
  int scale = 0;
  if (const char* res = XResourceManagerString(d)) {
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(res);
    char* type = nullptr;
    XrmValue value;
    if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
      double dpi = std::strtod(value.addr, nullptr);
      if (dpi >= 96) scale = int(dpi / 96);
    }
    if (db) XrmDestroyDatabase(db);
  }
  XCloseDisplay(d);
  return scale;
}

bool X11WindowManagerRuns() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return true;
  // The window named on the root must name itself: one left behind by a
  // window manager that has ended names nothing.
  auto check = [d](Window w, Window& out) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    bool ok = XGetWindowProperty(d, w, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW, &type,
                                 &format, &n, &after, &data) == Success &&
              type == XA_WINDOW && format == 32 && n == 1 && data;
    if (ok) out = Window(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return ok;
  };
  Window named = 0, self = 0;
  const bool runs = check(DefaultRootWindow(d), named) && check(named, self) && self == named;
  XCloseDisplay(d);
  return runs;
}
#else
bool X11WindowManagerRuns() { return true; }
void IgnoreX11Errors() {}
void EndOnLostDisplay() {}
void X11PrepareShow(SDL_Window*, const X11ShowHints&) {}
void X11RaiseQuietly(SDL_Window*) {}
unsigned long X11UserTime(SDL_Window*) { return 0; }
bool X11Activate(SDL_Window*, unsigned long) { return false; }
bool X11ClientOrigin(SDL_Window*, int&, int&) { return false; }
bool X11PutScaled(SDL_Window*, const std::vector<PicturePart>&, int, int, int, size_t) { return false; }
bool X11PutPicture(SDL_Window*, const Pixmap&, int, const std::vector<Rect>&, size_t) { return false; }
unsigned long X11NextSerial(SDL_Window*) { return 0; }
bool X11ExposeOf(const SDL_SysWMmsg*, unsigned long&, unsigned long&) { return false; }
unsigned long X11WindowOf(SDL_Window*) { return 0; }
bool X11StateChangeOf(const SDL_SysWMmsg*, unsigned long&) { return false; }
void X11DropAttention(SDL_Window*) {}
SDL_Cursor* X11ThemeCursor(SDL_Window*, const char*) { return nullptr; }
int X11ResourceScale() { return 0; }
#endif

}  // namespace plat::sdl
