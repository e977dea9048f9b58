// Any bytes as a Standard MIDI File: either a melody whose events are in time
// order and whose length follows its tempo map, played from a third of its
// length for a few blocks, or the device's clear error.
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/errors.h"
#include "platform/media/smf.h"
#include "platform/media/synth.h"

namespace {

// Starting a synthesiser costs about 15 ms: the fuzzer plays one melody in
// sixteen, the replay driver every one.
bool play_this(const uint8_t* data, size_t size) {
#ifdef PRALO_REPLAY
  (void)data, (void)size;
  return true;
#else
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h % 16 == 0;
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat::media;
  try {
    auto f = std::make_shared<const MidiFile>(read_smf(std::span<const uint8_t>(data, size), "f.mid"));
    for (size_t i = 1; i < f->events.size(); ++i)
      if (f->events[i].tick < f->events[i - 1].tick) std::abort();
    if (f->tempo.empty() || f->length_ms() < 0 || f->length_ms() > kMaxMediaLength) std::abort();
    for (const auto& e : f->events)
      if (e.tick > f->end_tick || f->tick_to_us(e.tick) > f->tick_to_us(f->end_tick)) std::abort();
    // The voice works out every event's frame, as the device does at open.
    MidiVoice voice(f);
    if (!play_this(data, size)) return 0;
    voice.start(f->length_ms() / 3);
    std::vector<float> out(1024 * kChannels);
    for (int i = 0; i < 8 && voice.render(out.data(), 1024); ++i) {
    }
  } catch (const EMCIDeviceError&) {
  }
  return 0;
}
