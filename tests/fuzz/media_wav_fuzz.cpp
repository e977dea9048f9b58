// Any bytes as a WAV image: either sound in the mixer's format, played to its
// end (and looped once), or nothing.
#include <cstdlib>
#include <vector>

#include "platform/media/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat::media;
  auto pcm = decode_wave(std::span<const uint8_t>(data, size));
  if (!pcm) return 0;
  if (pcm->samples.size() % kChannels) std::abort();
  auto shared = std::make_shared<const Pcm>(std::move(*pcm));
  PcmVoice voice(shared, 0, true);
  std::vector<float> out(2048 * kChannels);
  for (int64_t done = 0; done < 2 * shared->frames() + 1 && done < 1 << 20; done += 2048)
    if (!voice.render(out.data(), 2048)) break;
  return 0;
}
