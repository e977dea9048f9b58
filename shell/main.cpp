// PRALO: a small first-person point-and-click adventure.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/media/audio.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "shell/startup.h"

namespace {

std::string ProgramPath(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return argv0 ? argv0 : "pralo";
  return std::string(buf, size_t(n));
}

}  // namespace

int main(int, char** argv) {
  std::unique_ptr<plat::Backend> backend = plat::sdl::create_backend();
  if (!backend) {
    std::fputs("PRALO: Es konnte kein Bildschirm geöffnet werden (ist DISPLAY gesetzt?).\n", stderr);
    return 1;
  }
  plat::set_backend(backend.get());
  // Without a sound card the game runs silent; positions still follow the clock.
  plat::media::Mixer::instance().set_sink(plat::sdl::open_audio_output());
  int rc = RunGame(ProgramPath(argv[0]));
  plat::media::Mixer::instance().set_sink(nullptr);
  plat::set_backend(nullptr);
  return rc;
}
