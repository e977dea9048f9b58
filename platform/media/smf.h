#pragma once
// Standard MIDI Files, read and checked by us: FluidSynth's own loader only
// logs what it finds wrong and knows the length only after playing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace plat::media {

// A melody file is read whole; no real one comes near this.
constexpr uint64_t kMaxMidiBytes = uint64_t(8) << 20;

struct MidiEvent {
  int64_t tick = 0;
  uint8_t status = 0;          // a channel message, or 0xF0 for system exclusive
  uint8_t data1 = 0, data2 = 0;
  std::vector<uint8_t> sysex;  // without the leading 0xF0 and the closing 0xF7
};

struct TempoSegment {
  int64_t tick;       // where this tempo starts
  double start_us;    // time of that tick
  double us_per_tick;
};

struct MidiFile {
  int format = 0;
  int tracks = 0;
  std::vector<MidiEvent> events;  // all tracks merged in time order
  std::vector<TempoSegment> tempo;
  int64_t end_tick = 0;           // the last event of any track, End of Track included

  double tick_to_us(int64_t tick) const;
  Millis length_ms() const;
};

// Throws EMCIDeviceError naming `name`: the format is not supported (no
// MThd, format 2), the file is damaged (truncated, broken events), or it is
// longer than kMaxMediaLength or holds too many events to keep.
MidiFile read_smf(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace plat::media
