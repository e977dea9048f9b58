// PRALO: a small first-person point-and-click adventure.
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/media/audio.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "shell/options.h"
#include "shell/startup.h"

namespace {

std::string ProgramPath(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return argv0 ? argv0 : "pralo";
  return std::string(buf, size_t(n));
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("PRALO_SCALE"),
                                       std::getenv("PRALO_FULLSCREEN"));
  switch (options.action) {
    case Options::Help: std::fputs(HelpText().c_str(), stdout); return 0;
    case Options::Version: std::fputs(VersionText().c_str(), stdout); return 0;
    case Options::Fail: std::fprintf(stderr, "pralo: %s\n", options.message.c_str()); return 2;
    case Options::Play:
      if (!options.message.empty()) std::fprintf(stderr, "PRALO: %s\n", options.message.c_str());
      break;
  }
  const std::string program = ProgramPath(argv[0]);
  plat::sdl::BackendOptions backend_options;
  backend_options.scale = options.scale;
  // The rooms' size: no factor may push them off the screen.
  backend_options.fit_width = 640;
  backend_options.fit_height = 480;
  backend_options.presentation = options.mode == Options::Fullscreen ? plat::sdl::Presentation::Fullscreen
                                 : options.mode == Options::Window   ? plat::sdl::Presentation::Window
                                                                     : plat::sdl::Presentation::Desktop;
  std::string why;
  std::unique_ptr<plat::Backend> backend = plat::sdl::create_backend(backend_options, &why);
  if (!backend) {
    std::fprintf(stderr, "PRALO: Es konnte kein Bildschirm geöffnet werden (ist DISPLAY oder WAYLAND_DISPLAY gesetzt?): %s\n",
                 why.empty() ? "kein Grund bekannt" : why.c_str());
    return 1;
  }
  // SDL turns SIGINT and SIGTERM into a request to quit, which closes the main
  // window as "Beenden" does; a closed terminal's SIGHUP asks the same.
  std::signal(SIGHUP, [](int) { std::raise(SIGTERM); });
  plat::set_backend(backend.get());
  // Without a sound card the game runs silent; positions still follow the clock.
  plat::media::Mixer::instance().set_sink(plat::sdl::open_audio_output());
  int rc = RunGame(program);
  plat::media::Mixer::instance().set_sink(nullptr);
  plat::set_backend(nullptr);
  return rc;
}
