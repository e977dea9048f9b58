#pragma once
// Silent Motion-JPEG AVIs, as the game's own splash film is, played by
// libjpeg in the program: the splash then needs no film module, and start-up
// neither waits for FFmpeg's hundred-odd libraries nor keeps their memory.
// Every other film goes to the film module.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/module.h"

namespace plat::media {

// The film, with `bytes` taken over; nullptr, with `bytes` left as they
// were, when the film is not one this plays just as the film module would:
// anything but a single MJPEG picture stream, a picture of another size than
// the header's, a first picture that does not decode, a film that goes on in
// a second RIFF.
std::unique_ptr<FilmEngine> open_motion_jpeg(std::vector<uint8_t>& bytes);

}  // namespace plat::media
