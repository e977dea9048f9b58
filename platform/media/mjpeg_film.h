#pragma once
// Silent Motion-JPEG AVIs, played by libjpeg in the program: such a film
// needs no film module, so a program whose first film is one neither waits
// for FFmpeg's hundred-odd libraries nor keeps their memory. Every other film
// goes to the film module.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/module.h"

namespace plat::media {

// The film, read from `file` as it plays; nullptr when the film is not one
// this plays just as the film module would:
// anything but a single MJPEG picture stream, a picture of another size than
// the header's, a first picture that does not decode, a film that goes on in
// a second RIFF.
std::unique_ptr<FilmEngine> open_motion_jpeg(const std::shared_ptr<const ByteSource>& file);

}  // namespace plat::media
