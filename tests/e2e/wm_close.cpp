// Asks the window manager to close a window (_NET_CLOSE_WINDOW), exactly as
// its close box does: the window then receives WM_DELETE_WINDOW. Without a
// window manager, --direct sends WM_DELETE_WINDOW itself, as one would.
// Usage: wm_close [--direct] WINDOW_ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const bool direct = argc == 3 && std::strcmp(argv[1], "--direct") == 0;
  if (argc != 2 && !direct) {
    std::fprintf(stderr, "Aufruf: wm_close [--direct] FENSTER\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "kein Bildschirm\n");
    return 1;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = Window(std::strtoul(argv[argc - 1], nullptr, 0));
  e.xclient.format = 32;
  if (direct) {
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
  } else {
    e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // from a pager or task bar, as the user's own request
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }
  XCloseDisplay(d);
  return 0;
}
