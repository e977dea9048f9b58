// Any bytes as a WAV image: either sound in the mixer's format, played to its
// end (and looped once), or nothing.
#include <cstdlib>
#include <vector>

#include "platform/media/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat::media;
  auto source = WaveSource::open(plat::memory_bytes(std::vector<uint8_t>(data, data + size)));
  if (!source) return 0;
  WaveVoice voice(source, 0, true);
  std::vector<float> out(2048 * kChannels);
  for (int64_t done = 0; done < 2 * source->frames() + 1 && done < 1 << 20; done += 2048)
    if (!voice.render(out.data(), 2048)) break;
  return 0;
}
