#pragma once
// Real windows through SDL2: borderless rooms, tool windows, cursors, input.
#include <memory>
#include <string>

#include "platform/core/backend.h"
#include "platform/media/audio.h"

namespace plat::sdl {

// Initialises SDL's video (with the hints this game needs) and returns the
// backend; nullptr when no display can be opened, with SDL's reason in `why`.
std::unique_ptr<Backend> create_backend(std::string* why = nullptr);

// The sound card as the mixer's output; nullptr when no audio device opens.
std::shared_ptr<media::AudioSink> open_audio_output();

}  // namespace plat::sdl
