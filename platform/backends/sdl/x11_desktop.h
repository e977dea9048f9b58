#pragma once
// What SDL does not do for our windows on an X11 desktop. Xlib's headers
// cannot share a file with ours, so these live in x11_desktop.cpp; each call
// does nothing when the window is not an X11 window.
#include <SDL.h>

#include <vector>

#include "platform/core/pixmap.h"

struct SDL_SysWMmsg;  // SDL_syswm.h brings Xlib in

namespace plat::sdl {

// Xlib's default error handler ends the process on any error.
void IgnoreX11Errors();
// A lost connection to the X server ends the game with a German message and exit code 1.
void EndOnLostDisplay();

enum class X11Type { Normal, Utility, Dialog, PopupMenu };

struct X11ShowHints {
  X11Type type = X11Type::Normal;
  bool skip_taskbar = true;
  bool closable = true;                 // a close box and a window menu
  SDL_Window* transient_for = nullptr;  // a dialog's owner; nullptr for none
  unsigned long user_time = 0;          // of the input that shows it; 0: unknown
};

// Writes the hints on a hidden window just before it is mapped: a window
// manager drops _NET_WM_STATE whenever a window is withdrawn.
void X11PrepareShow(SDL_Window* w, const X11ShowHints& hints);

// Raises without asking for activation, so only one window takes the focus.
void X11RaiseQuietly(SDL_Window* w);

// The server time of the player's last press or key in `w` (SDL stamps each
// window that takes input with it), 0 when there is none or no X11.
unsigned long X11UserTime(SDL_Window* w);

// Raises w and asks the window manager to activate it for the player's input
// at `time`. SDL's own request carries the last time w itself took input: a
// room shown again would ask with a time older than the click that shows it,
// and a window manager that guards the focus (mutter) marks it as demanding
// attention instead. False when w is no X11 window or time is 0.
bool X11Activate(SDL_Window* w, unsigned long time);

// Where the X server has the client area's top left on the screen now, in
// physical pixels; false when the window is not an X11 window. SDL's own idea
// goes wrong under a reparenting window manager: it reads a ConfigureNotify
// against the window's parent at the time it reads it, so one sent while the
// window still sat on the root, read after the window manager framed it,
// counts the frame's place twice.
bool X11ClientOrigin(SDL_Window* w, int& x, int& y);

// Draws the `changed` rectangles of `image` (0x00RRGGBB, its rows one after
// another), each pixel a `factor` x `factor` block, into the window and waits
// until the server has them; the rest of the window keeps what it shows.
// SDL's window surface would keep a second copy of every window ever shown,
// in shared memory made at its first showing; this shares one segment among
// all windows (a plain XPutImage where the display has no MIT-SHM) and scales
// straight into it. False when the window is no X11 window or its screen is
// not 24-bit true colour. A segment made anew is made `reserve` bytes large
// at least: for the largest picture still to come.
bool X11PutPicture(SDL_Window* w, const Pixmap& image, int factor, const std::vector<Rect>& changed,
                   size_t reserve = 0);
// A part of a picture for X11PutScaled: its pixel (x, y) becomes the
// factor x factor block at (x0 + x * factor, y0 + y * factor) of the window.
struct PicturePart {
  const Pixmap* picture = nullptr;
  Rect area;
  int x0 = 0, y0 = 0;
};
// The same for parts of pictures anywhere in a window, clipped to its first
// width x height pixels.
bool X11PutScaled(SDL_Window* w, const std::vector<PicturePart>& areas, int factor, int width, int height,
                  size_t reserve = 0);

// The serial the window's connection gives its next request (0 where the
// window is no X11 window): an Expose the server made before it handled a
// request of that serial or later is older than that request.
unsigned long X11NextSerial(SDL_Window* w);
// For an SDL_SYSWMEVENT that carries an X11 Expose: its window and serial.
bool X11ExposeOf(const SDL_SysWMmsg* msg, unsigned long& window, unsigned long& serial);
// The X11 window of `w`; 0 when it is none.
unsigned long X11WindowOf(SDL_Window* w);

// For an SDL_SYSWMEVENT that tells of a new _NET_WM_STATE on a window: that window.
bool X11StateChangeOf(const SDL_SysWMmsg* msg, unsigned long& window);
// Asks the window manager to take back its mark that w demands attention,
// where w has one. mutter marks a tool window that it maps without the focus
// while it overlaps the focused window (the found notes over the room that
// keeps the keyboard), and GNOME Shell then shows a notice for it; the game
// raises each window it shows where the player sees it, so no mark is meant.
void X11DropAttention(SDL_Window* w);

// The first picture of the desktop theme's cursor `name` (as the theme's
// files call it: "progress"), as an SDL colour cursor; null where the theme
// has none or `any` (any window of ours) is no X11 window. SDL's own busy
// cursor reads every frame of the theme's animation four bytes at a time,
// milliseconds at its first showing; a still frame does for a cursor that
// stands while a program starts.
SDL_Cursor* X11ThemeCursor(SDL_Window* any, const char* name);

// The desktop's own scale: Xft.dpi / 96, rounded down; 0 when not set.
int X11ResourceScale();

// Whether a window manager runs on the X display (one that says so, as every
// current one does); true where that cannot be known.
bool X11WindowManagerRuns();

}  // namespace plat::sdl
