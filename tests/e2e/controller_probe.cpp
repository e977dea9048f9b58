// The game as the program plays it, with a virtual game controller of SDL's
// plugged in, steered from outside: each line on standard input is
// "axis A VALUE", "button B 0|1", "unplug" or "plug" (SDL's controller axis
// and button numbers).
#include <SDL.h>

#include <climits>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/core/backend.h"
#include "platform/media/audio.h"
#include "shell/startup.h"

namespace {

SDL_Joystick* Plug() {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

}  // namespace

int main(int argc, char** argv) {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string program = n > 0 ? std::string(buf, size_t(n)) : argv[0];
  plat::sdl::BackendOptions options;
  options.fit_width = 640;
  options.fit_height = 480;
  std::string why;
  std::unique_ptr<plat::Backend> backend = plat::sdl::create_backend(options, &why);
  if (!backend) {
    std::fprintf(stderr, "controller_probe: no display: %s\n", why.c_str());
    return 1;
  }
  plat::set_backend(backend.get());
  plat::media::Mixer::instance().set_sink(plat::sdl::open_audio_output());
  // The game looks for controllers once its loop rests; the probe's is there before.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_Joystick* pad = Plug();
  if (!pad) {
    std::fprintf(stderr, "controller_probe: no virtual controller: %s\n", SDL_GetError());
    return 1;
  }
  // SDL's virtual joysticks take their state from any thread.
  std::thread([pad]() mutable {
    std::string line;
    while (std::getline(std::cin, line)) {
      std::istringstream in(line);
      std::string what;
      int a = 0, v = 0;
      in >> what >> a >> v;
      if (what == "axis" && pad) {
        SDL_JoystickSetVirtualAxis(pad, a, Sint16(v));
      } else if (what == "button" && pad) {
        SDL_JoystickSetVirtualButton(pad, a, Uint8(v));
      } else if (what == "unplug" && pad) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
          if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        pad = nullptr;
      } else if (what == "plug" && !pad) {
        pad = Plug();
      }
    }
  }).detach();
  const int rc = RunGame(program);
  plat::media::Mixer::instance().set_sink(nullptr);
  plat::set_backend(nullptr);
  std::_Exit(rc);
}
