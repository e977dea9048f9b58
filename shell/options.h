#pragma once
// The command line and the environment a Linux player may use: a whole
// scale factor for HiDPI screens, fullscreen or one window, help and version.
#include <string>
#include <vector>

struct Options {
  enum Action { Play, Help, Version, Fail } action = Play;
  // Desktop: a window of the desktop's for each of the game's (where the
  // window system allows it); Fullscreen; Window: the game in one window.
  enum Mode { Desktop, Fullscreen, Window } mode = Desktop;
  int scale = 0;               // 0: the desktop's own factor
  std::string message;         // Fail: the error; Play: warnings, if any
};

// `args` without the program name; the variables PRALO_SCALE and
// PRALO_FULLSCREEN, each nullptr when unset.
Options ParseOptions(const std::vector<std::string>& args, const char* env_scale, const char* env_fullscreen = nullptr);

std::string HelpText();
std::string VersionText();
