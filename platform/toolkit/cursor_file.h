#pragma once
// Windows cursor (.CUR) and icon (.ICO) files.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/pixmap.h"

namespace plat {

// One byte per pixel, 0 or 1, rows top-down. As on Windows: AND 1 / XOR 0
// transparent, AND 1 / XOR 1 inverts the screen, AND 0 draws black (XOR 0)
// or white (XOR 1).
struct MonoCursor {
  int width = 0, height = 0, hot_x = 0, hot_y = 0;
  std::vector<uint8_t> and_mask, xor_mask;
};

// The first monochrome image of a .CUR file; throws EInvalidGraphic when
// there is none, when the file is damaged or the hot spot lies outside it.
MonoCursor decode_cursor(std::span<const uint8_t> cur_file);

// The largest image of an .ICO file (at equal size the deepest). Unlike other
// pixmaps the high byte holds the opacity: 255 opaque, 0 transparent (from
// the alpha of 32-bit images, otherwise from the AND mask). PNG-compressed
// images are passed over; throws EInvalidGraphic when nothing else is left.
Pixmap decode_icon(std::span<const uint8_t> ico_file);

}  // namespace plat
