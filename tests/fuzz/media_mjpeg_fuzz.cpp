// Any bytes as a silent MJPEG film played in the program: refused, or a film whose pictures have its size at every time, held or not.
#include <cstdlib>
#include <vector>

#include "platform/media/mjpeg_film.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat::media;
  auto film = open_motion_jpeg(plat::memory_bytes(std::vector<uint8_t>(data, data + size)));
  if (!film) return 0;
  const plat::Millis length = film->length_ms();
  if (length <= 0 || length > kMaxMediaLength || film->has_sound() || film->sound_from(0)) std::abort();
  const plat::Millis step = length / 16 + 1;
  std::shared_ptr<const plat::Pixmap> held;
  for (plat::Millis t = 0; t <= length && t < 60000; t += step) {
    const auto p = film->picture_at(t);
    if (!p || p->width != film->width() || p->height != film->height()) std::abort();
    if (film->next_picture_time(t) != -1 && film->next_picture_time(t) <= t) std::abort();
    held = p;
  }
  return 0;
}
