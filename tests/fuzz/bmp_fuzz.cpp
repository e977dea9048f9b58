// Any bytes as a BMP file and as a bare DIB: either a picture that survives
// a round trip through the 24-bit writer, or "Bitmap ist ungültig".
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/toolkit/bmp.h"

namespace {

void check(const plat::DecodedBitmap& b) {
  const plat::Pixmap& img = b.image;
  if (img.width <= 0 || img.height <= 0 ||
      img.pixels.size() != size_t(img.width) * size_t(img.height))
    std::abort();
  for (plat::Pixel p : img.pixels) {
    if (p >> 24) std::abort();
  }
  if (img.pixels.size() <= 4096 && plat::decode_bmp(plat::encode_bmp24(img)).image.pixels != img.pixels)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    check(plat::decode_bmp(bytes));
  } catch (const EInvalidGraphic&) {
  }
  try {
    check(plat::decode_dib(bytes));
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
