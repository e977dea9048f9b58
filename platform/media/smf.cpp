/*
 * Turns the bytes of a Standard MIDI File into one time-ordered event list and a tempo map. A
 * bounds-checked reader walks the header and chunks, each track's events are merged into those
 * before it, and tempo changes from all tracks are collected apart. Only when every track is read
 * are they sorted into segments, through which ticks become microseconds. Faults inside are thrown
 * as bare markers that read_smf turns into errors naming the file.
 */
#include "platform/media/smf.h"

#include <algorithm>
#include <cmath>

#include "platform/media/audio.h"
#include "platform/media/media_errors.h"

namespace plat::media {
namespace {

struct Damaged {};
struct TooLarge {};

// A melody of this many events is hours long; more only costs memory and
// start-up time (two million events took 150 MB and a second).
constexpr size_t kMaxEvents = size_t(1) << 18;

class Reader {
 public:
  Reader(std::span<const uint8_t> b) : b_(b) {}
  bool done() const { return pos_ >= b_.size(); }
  size_t left() const { return b_.size() - pos_; }
  uint8_t byte() {
    if (done()) throw Damaged{};
    return b_[pos_++];
  }
  uint8_t peek() const {
    if (done()) throw Damaged{};
    return b_[pos_];
  }
  uint32_t be(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | byte();
    return v;
  }
  // Seven bits a byte, high bits first, with the top bit set on all but the last: 0x81 0x48 gives
  // (1 << 7) | 0x48 = 200. More than four bytes is damage, so the value stays below 2^28.
  uint32_t vlq() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t c = byte();
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    throw Damaged{};
  }
  std::span<const uint8_t> take(size_t n) {
    if (n > left()) throw Damaged{};
    auto s = b_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const uint8_t> b_;
  size_t pos_ = 0;
};

struct Tempo {
  int64_t tick;
  uint32_t us_per_quarter;
};

// Program change (0xC) and channel pressure (0xD) carry one data byte, the other channel messages
// two.
int data_bytes(uint8_t status) {
  const int kind = status >> 4;
  return kind == 0xC || kind == 0xD ? 1 : 2;
}

// Appends the track's events; returns the tick of its last event.
int64_t read_track(std::span<const uint8_t> body, std::vector<MidiEvent>& out, std::vector<Tempo>& tempo) {
  Reader r(body);
  int64_t tick = 0;
  uint8_t running = 0;
  while (!r.done()) {
    tick += r.vlq();
    uint8_t status = r.peek();
    if (status & 0x80) {
      r.byte();
    } else if (running) {
      // Running status: the byte peeked at is already data and stays unread. After 90 3C 40, the
      // bytes 00 3E 40 are a delta of 0 and another 0x90 message.
      status = running;
    } else {
      throw Damaged{};
    }
    if (status < 0xF0) {
      running = status;
      MidiEvent e;
      e.tick = tick;
      e.status = status;
      e.data1 = r.byte();
      if (data_bytes(status) == 2) e.data2 = r.byte();
      // A data byte with its top bit set is really a status byte, so the event was cut short.
      if ((e.data1 | e.data2) & 0x80) throw Damaged{};
      if (out.size() >= kMaxEvents) throw TooLarge{};
      out.push_back(std::move(e));
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      auto data = r.take(r.vlq());
      // The bytes of an 0xF7 event are skipped over and not kept.
      if (status == 0xF0) {
        MidiEvent e;
        e.tick = tick;
        e.status = 0xF0;
        e.sysex.assign(data.begin(), data.end());
        if (!e.sysex.empty() && e.sysex.back() == 0xF7) e.sysex.pop_back();
        if (out.size() >= kMaxEvents) throw TooLarge{};
        out.push_back(std::move(e));
      }
    } else if (status == 0xFF) {
      running = 0;
      const uint8_t type = r.byte();
      auto data = r.take(r.vlq());
      // Its tick may lie after the last note, so closing silence counts towards the length.
      // Whatever follows in the chunk is ignored.
      if (type == 0x2F) return tick;  // End of Track
      if (type == 0x51) {
        if (data.size() != 3) throw Damaged{};
        const uint32_t us = (uint32_t(data[0]) << 16) | (uint32_t(data[1]) << 8) | data[2];
        if (us == 0) throw Damaged{};
        if (tempo.size() >= kMaxEvents) throw TooLarge{};
        tempo.push_back({tick, us});
      }
    } else {
      throw Damaged{};  // real-time and common messages have no place in a file
    }
  }
  return tick;  // a missing End of Track is forgiven: the track ends with its last event
}

}  // namespace

// Finds the last segment starting at or before the tick and counts on from its start. With 480
// ticks a quarter and a change from 500000 to 250000 us at tick 480, tick 960 gives 500000 + 480 *
// 520.83 = 750000 us. The tempo list must not be empty.
double MidiFile::tick_to_us(int64_t tick) const {
  auto it = std::upper_bound(tempo.begin(), tempo.end(), tick,
                             [](int64_t t, const TempoSegment& s) { return t < s.tick; });
  const TempoSegment& s = it == tempo.begin() ? tempo.front() : *(it - 1);
  return s.start_us + double(tick - s.tick) * s.us_per_tick;
}

// Rounds up so that the end is not cut off, but a floating-point excess below a millionth of a
// millisecond adds nothing: 500.2 gives 501, 500.0000001 gives 500.
Millis MidiFile::length_ms() const { return Millis(std::ceil(tick_to_us(end_tick) / 1000.0 - 1e-6)); }

MidiFile read_smf(std::span<const uint8_t> bytes, const std::string& name) {
  static const uint8_t kMThd[4] = {'M', 'T', 'h', 'd'};
  if (bytes.size() < 4 || !std::equal(kMThd, kMThd + 4, bytes.begin())) throw unsupported_format(name);
  MidiFile f;
  try {
    Reader r(bytes);
    r.take(4);
    const uint32_t hlen = r.be(4);
    if (hlen < 6) throw Damaged{};
    // A header longer than six bytes is taken whole, so the next read starts at the first chunk.
    auto head = r.take(hlen);
    f.format = (head[0] << 8) | head[1];
    f.tracks = (head[2] << 8) | head[3];
    const int division = (head[4] << 8) | head[5];
    if (f.format > 1) throw unsupported_format(name);
    if (f.tracks < 1 || (f.format == 0 && f.tracks != 1)) throw Damaged{};

    double base_us_per_tick = 0;  // for SMPTE time, where tempo changes nothing
    int tpq = 0;
    if (division & 0x8000) {
      // The high byte is the negated frame rate: 0xE728 means 25 frames a second of 40 ticks each,
      // so 1000 us a tick.
      const int fps = -int(int8_t(division >> 8));
      const int per_frame = division & 0xFF;
      if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || per_frame == 0) throw Damaged{};
      base_us_per_tick = 1e6 / ((fps == 29 ? 29.97 : fps) * per_frame);
    } else {
      tpq = division;
      if (tpq == 0) throw Damaged{};
    }

    std::vector<Tempo> tempo;
    int found = 0;
    while (found < f.tracks) {
      const uint32_t id = r.be(4);
      auto body = r.take(r.be(4));
      if (id != 0x4D54726B) continue;  // not "MTrk": a chunk we may skip
      const size_t first = f.events.size();
      f.end_tick = std::max(f.end_tick, read_track(body, f.events, tempo));
      // Each track is in order; merging keeps earlier tracks first at equal ticks.
      std::inplace_merge(f.events.begin(), f.events.begin() + first, f.events.end(),
                         [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
      ++found;
    }

    if (tpq == 0) {
      f.tempo.push_back({0, 0.0, base_us_per_tick});
    } else {
      // Stable, so that of several changes at one tick the last one read wins.
      std::stable_sort(tempo.begin(), tempo.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
      // Half a second a quarter, 120 beats a minute, holds until the first change.
      f.tempo.push_back({0, 0.0, 500000.0 / tpq});
      for (const Tempo& t : tempo) {
        // Worked out before the pop below, which may leave the list empty. Replacing a segment at
        // the same tick keeps the start ticks strictly rising.
        const double at = f.tick_to_us(t.tick);
        if (f.tempo.back().tick == t.tick) f.tempo.pop_back();
        f.tempo.push_back({t.tick, at, double(t.us_per_quarter) / tpq});
      }
    }
    // Checked before anyone turns it into milliseconds or frames.
    if (!(f.tick_to_us(f.end_tick) <= double(kMaxMediaLength) * 1000.0)) throw TooLarge{};
  } catch (const Damaged&) {
    throw damaged_file(name);
  } catch (const TooLarge&) {
    throw too_large(name);
  }
  return f;
}

}  // namespace plat::media
