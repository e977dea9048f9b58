#pragma once
// Real windows through SDL2: borderless rooms, tool windows, cursors, input.
#include <memory>

#include "platform/backend.h"

namespace plat::sdl {

// Initialises SDL's video (with the hints this game needs) and returns the
// backend; nullptr when no display can be opened.
std::unique_ptr<Backend> create_backend();

}  // namespace plat::sdl
