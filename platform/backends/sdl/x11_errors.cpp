// Xlib's default error handler ends the process on any error, also for an
// event that reaches a window destroyed a moment before (seen at quitting,
// which then ended with exit code 1). Such errors are harmless to the game.
#ifdef PRALO_HAVE_X11
#include <X11/Xlib.h>
#include <unistd.h>
#endif

namespace plat::sdl {

#ifdef PRALO_HAVE_X11
namespace {
int Ignore(Display*, XErrorEvent*) { return 0; }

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
#else
void IgnoreX11Errors() {}
void EndOnLostDisplay() {}
#endif

}  // namespace plat::sdl
