// Notes each window that the X server maps on the root, and each that goes
// again, with the wall clock in milliseconds, one line each:
//   MS map ID NAME  /  MS gone ID
// "ready" comes first, once the watch is set. Without a window manager every
// top-level window of the game is a child of the root.
// Usage: map_watch
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <set>

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "kein Bildschirm\n");
    return 1;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  std::printf("ready\n");
  std::fflush(stdout);
  std::set<Window> mapped;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    Window w = 0;
    if (e.type == MapNotify) {
      w = e.xmap.window;
      char* name = nullptr;
      XFetchName(d, w, &name);
      mapped.insert(w);
      std::printf("%lld map 0x%lx %s\n", NowMs(), w, name ? name : "");
      if (name) XFree(name);
    } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
      w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
      if (!mapped.erase(w)) continue;
      std::printf("%lld gone 0x%lx\n", NowMs(), w);
    } else {
      continue;
    }
    std::fflush(stdout);
  }
}
