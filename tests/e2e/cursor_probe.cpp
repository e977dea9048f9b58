// Prints the cursor the X server shows now: width, height, hot spot and a
// checksum of its pixels, so a script can tell cursors apart. With
// "--theme NAME": the same of the first picture of the desktop theme's
// cursor NAME, at the desktop's size ("none" when the theme has none).
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

template <class P>
uint64_t Checksum(const P* pixels, int n) {
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < n; ++i) {
    h ^= uint32_t(pixels[i]);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "kein Bildschirm\n");
    return 1;
  }
  if (argc == 3 && !std::strcmp(argv[1], "--theme")) {
    XcursorImage* t = XcursorLibraryLoadImage(argv[2], XcursorGetTheme(d), XcursorGetDefaultSize(d));
    if (!t) {
      std::printf("none\n");
    } else {
      std::printf("%d %d %d %d %016llx\n", int(t->width), int(t->height), int(t->xhot), int(t->yhot),
                  static_cast<unsigned long long>(Checksum(t->pixels, int(t->width * t->height))));
      XcursorImageDestroy(t);
    }
    XCloseDisplay(d);
    return 0;
  }
  XFixesCursorImage* c = XFixesGetCursorImage(d);
  if (!c) {
    std::fprintf(stderr, "kein Mauszeiger\n");
    XCloseDisplay(d);
    return 1;
  }
  std::printf("%d %d %d %d %016llx\n", c->width, c->height, c->xhot, c->yhot,
              static_cast<unsigned long long>(Checksum(c->pixels, c->width * c->height)));
  XFree(c);
  XCloseDisplay(d);
  return 0;
}
