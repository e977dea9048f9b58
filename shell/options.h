#pragma once
// The command line and the environment a Linux player may use: a whole
// scale factor for HiDPI screens, help and version.
#include <string>
#include <vector>

struct Options {
  enum Action { Play, Help, Version, Fail } action = Play;
  int scale = 0;               // 0: the desktop's own factor
  std::string message;         // Fail: the error; Play: a warning, if any
};

// `args` without the program name; `env_scale` is PRALO_SCALE or nullptr.
Options ParseOptions(const std::vector<std::string>& args, const char* env_scale);

std::string HelpText();
std::string VersionText();
