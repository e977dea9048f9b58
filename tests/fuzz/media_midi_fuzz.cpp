// Any bytes as a Standard MIDI File: either a melody whose events are in time
// order and whose length follows its tempo map, or the device's clear error.
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/media/smf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const plat::media::MidiFile f = plat::media::read_smf(std::span<const uint8_t>(data, size), "f.mid");
    for (size_t i = 1; i < f.events.size(); ++i)
      if (f.events[i].tick < f.events[i - 1].tick) std::abort();
    if (f.tempo.empty() || f.length_ms() < 0) std::abort();
    for (const auto& e : f.events)
      if (e.tick > f.end_tick || f.tick_to_us(e.tick) > f.tick_to_us(f.end_tick)) std::abort();
  } catch (const EMCIDeviceError&) {
  }
  return 0;
}
