#pragma once
// What SDL does not do for our windows on an X11 desktop. Xlib's headers
// cannot share a file with ours, so these live in x11_desktop.cpp; each call
// does nothing when the window is not an X11 window.
#include <SDL.h>

namespace plat::sdl {

// Xlib's default error handler ends the process on any error.
void IgnoreX11Errors();
// A lost connection to the X server ends the game with a German message and exit code 1.
void EndOnLostDisplay();

enum class X11Type { Normal, Utility, Dialog, PopupMenu };

struct X11ShowHints {
  X11Type type = X11Type::Normal;
  bool skip_taskbar = true;
  SDL_Window* transient_for = nullptr;  // a dialog's owner; nullptr for none
};

// Writes the hints on a hidden window just before it is mapped: a window
// manager drops _NET_WM_STATE whenever a window is withdrawn.
void X11PrepareShow(SDL_Window* w, const X11ShowHints& hints);

// Raises without asking for activation, so only one window takes the focus.
void X11RaiseQuietly(SDL_Window* w);

// The desktop's own scale: Xft.dpi / 96, rounded down; 0 when not set.
int X11ResourceScale();

}  // namespace plat::sdl
