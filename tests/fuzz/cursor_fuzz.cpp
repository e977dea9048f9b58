// Any bytes as a .CUR and as an .ICO file: a consistent result or
// "Bitmap ist ungültig", never a crash.
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/toolkit/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    const plat::MonoCursor c = plat::decode_cursor(bytes);
    const size_t n = size_t(c.width) * size_t(c.height);
    if (c.and_mask.size() != n || c.xor_mask.size() != n || c.hot_x < 0 || c.hot_y < 0 ||
        c.hot_x >= c.width || c.hot_y >= c.height)
      std::abort();
    for (size_t i = 0; i < n; ++i) {
      if (c.and_mask[i] > 1 || c.xor_mask[i] > 1) std::abort();
    }
  } catch (const EInvalidGraphic&) {
  }
  try {
    const plat::Pixmap icon = plat::decode_icon(bytes);
    if (icon.pixels.size() != size_t(icon.width) * size_t(icon.height)) std::abort();
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
