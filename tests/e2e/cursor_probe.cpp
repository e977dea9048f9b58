// Prints the cursor the X server shows now: width, height, hot spot and a
// checksum of its pixels, so a script can tell cursors apart.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "kein Bildschirm\n");
    return 1;
  }
  XFixesCursorImage* c = XFixesGetCursorImage(d);
  if (!c) {
    std::fprintf(stderr, "kein Mauszeiger\n");
    XCloseDisplay(d);
    return 1;
  }
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < c->width * c->height; ++i) {
    h ^= uint32_t(c->pixels[i]);
    h *= 1099511628211ull;
  }
  std::printf("%d %d %d %d %016llx\n", c->width, c->height, c->xhot, c->yhot, static_cast<unsigned long long>(h));
  XFree(c);
  XCloseDisplay(d);
  return 0;
}
