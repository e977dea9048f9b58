// Any bytes as an AVI film: either a film whose pictures have its size and
// whose sound plays to its end, or the device's clear error.
#include <cstdlib>
#include <vector>

#include "platform/core/errors.h"
#include "platform/media/film.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat::media;
  try {
    Film film(plat::memory_bytes(std::vector<uint8_t>(data, data + size)), "f.avi");
    const plat::Millis length = film.length_ms();
    if (length < 0) std::abort();
    const plat::Millis step = length / 16 + 1;
    for (plat::Millis t = 0; t <= length && t < 60000; t += step) {
      const auto p = film.picture_at(t);
      if (p && (p->width != film.width() || p->height != film.height())) std::abort();
    }
    if (auto sound = film.sound_from(length / 3)) {
      std::vector<float> out(4096 * kChannels);
      for (int i = 0; i < 64 && sound->render(out.data(), 4096); ++i) {
      }
    }
  } catch (const EMCIDeviceError&) {
  }
  return 0;
}
