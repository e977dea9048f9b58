#pragma once
// Real windows through SDL2: borderless and framed windows, tool windows, cursors, input.
#include <memory>
#include <string>

#include "platform/core/backend.h"
#include "platform/media/audio.h"

namespace plat::sdl {

// Desktop: one window of the window system for each of the toolkit's (X11
// only, which alone lets a program place its windows). Fullscreen and Window:
// the whole desktop in one window (one_window.h).
enum class Presentation { Desktop, Fullscreen, Window };

struct BackendOptions {
  int scale = 0;  // whole factor for every window; 0: the desktop's own
  // What must fit on the screen at that factor, in logical pixels.
  int fit_width = 0, fit_height = 0;
  // Desktop where the video driver is not X11 means Fullscreen.
  Presentation presentation = Presentation::Desktop;
};

// Initialises SDL's video (with the hints the toolkit's windows need) and returns the
// backend; nullptr when no display can be opened, with SDL's reason in `why`.
std::unique_ptr<Backend> create_backend(const BackendOptions& options = {}, std::string* why = nullptr);

// The factor asked for by the desktop: GDK_SCALE, else Xft.dpi / 96.
int DesktopScale();
// `wanted`, or the largest factor below it at which fit_w x fit_h fits the screen.
int FitScale(int wanted, int screen_w, int screen_h, int fit_w, int fit_h);

// The sound card as the mixer's output; nullptr when no audio device opens.
std::shared_ptr<media::AudioSink> open_audio_output();

}  // namespace plat::sdl
