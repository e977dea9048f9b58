// Xlib's default error handler ends the process on any error, also for an
// event that reaches a window destroyed a moment before (seen at quitting,
// which then ended with exit code 1). Such errors are harmless to the game.
#ifdef PRALO_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace plat::sdl {

#ifdef PRALO_HAVE_X11
namespace {
int Ignore(Display*, XErrorEvent*) { return 0; }
}  // namespace
void IgnoreX11Errors() { XSetErrorHandler(Ignore); }
#else
void IgnoreX11Errors() {}
#endif

}  // namespace plat::sdl
