/*
 * Builds a complete MIDI file in memory from constant chord and tune tables, so each call gives
 * the same bytes. Notes and settings are queued on per-channel tracks at absolute ticks, in
 * whatever order is handy. Turning a track into its chunk sorts them and converts the ticks to the
 * delta times the format stores. One further track carries only the name, tempo and time
 * signature, and the chunks are then joined behind a file header.
 */
#include <algorithm>
#include <tuple>

#include "assets/gen/generate.h"

namespace assets {
namespace {

constexpr int kDivision = 480;  // ticks per quarter note
constexpr int kBars = 16;
constexpr int kBar = 4 * kDivision;
constexpr int kEnd = kBars * kBar;
constexpr int kTempo = 750000;  // 80 beats per minute: 16 bars last 48 s

// Ticks count from the start of the tune. Order 0 is for settings and meta events, 1 for
// note-offs, 2 for note-ons, so a program change at tick 0 precedes the first note.
struct Event {
  int tick;
  int order;  // note-offs before note-ons at one tick, so repeated notes restrike
  Bytes data;
};

// The channel is OR-ed into the low four bits of each status byte, so it must lie in 0 to 15.
class Track {
 public:
  explicit Track(int channel) : channel_(channel) {}
  void control(int tick, int cc, int value) {
    events_.push_back({tick, 0, {uint8_t(0xB0 | channel_), uint8_t(cc), uint8_t(value)}});
  }
  void program(int tick, int p) { events_.push_back({tick, 0, {uint8_t(0xC0 | channel_), uint8_t(p)}}); }
  void note(int tick, int length, int pitch, int velocity) {
    events_.push_back({tick, 2, {uint8_t(0x90 | channel_), uint8_t(pitch), uint8_t(velocity)}});
    events_.push_back({tick + length, 1, {uint8_t(0x80 | channel_), uint8_t(pitch), 0}});
  }
  void meta(int tick, int type, const Bytes& payload) {
    // The length is written as a single byte, which is a valid variable-length number only for
    // payloads under 128 bytes.
    Bytes d{0xFF, uint8_t(type), uint8_t(payload.size())};
    d.insert(d.end(), payload.begin(), payload.end());
    events_.push_back({tick, 0, d});
  }
  Bytes chunk() const {
    std::vector<Event> ev = events_;
    // Stable, so settings sharing a tick keep the order they were added in.
    std::stable_sort(ev.begin(), ev.end(),
                     [](const Event& a, const Event& b) { return std::tie(a.tick, a.order) < std::tie(b.tick, b.order); });
    Bytes body;
    int last = 0;
    for (const Event& e : ev) {
      put_varlen(body, uint32_t(e.tick - last));
      last = e.tick;
      body.insert(body.end(), e.data.begin(), e.data.end());
    }
    // Every track ends exactly at the last bar line: a loop restarts in time.
    put_varlen(body, uint32_t(kEnd - last));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    Bytes out{'M', 'T', 'r', 'k'};
    put_be32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  static void put_be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
  }

 private:
  // Seven bits a byte, high group first, the top bit set on all but the last. 480 is 3 * 128 + 96,
  // so it becomes 0x83 0x60. Five bytes hold any 32-bit value.
  static void put_varlen(Bytes& b, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    do {
      tmp[n++] = uint8_t(v & 0x7F);
      v >>= 7;
    } while (v);
    while (n--) b.push_back(uint8_t(tmp[n] | (n ? 0x80 : 0)));
  }
  int channel_;
  std::vector<Event> events_;
};

// D minor; the last bar (A7) leads back into the first (D minor).
struct Chord {
  int bass;
  int pad[3];
};
constexpr Chord kDm{38, {57, 62, 65}}, kBb{34, {58, 62, 65}}, kF{41, {57, 60, 65}},
    kC{36, {55, 60, 64}}, kGm{43, {55, 58, 62}}, kA{45, {57, 61, 64}}, kA7{45, {55, 61, 64}};
constexpr Chord kChords[kBars] = {kDm, kBb, kF, kC, kDm, kGm, kBb, kA,
                                  kDm, kBb, kF, kC, kGm, kBb, kGm, kA7};

struct Tone {
  int pitch;
  double beats;
};
// One row per bar, each adding up to four beats; a longer row would run into the next bar's notes.
const std::vector<std::vector<Tone>> kTune = {
    {{74, 1.5}, {72, 0.5}, {69, 2}},          {{70, 1}, {72, 1}, {74, 1}, {77, 1}},
    {{72, 3}, {69, 1}},                       {{67, 1}, {69, 1}, {72, 2}},
    {{74, 1.5}, {76, 0.5}, {77, 2}},          {{79, 1}, {77, 1}, {74, 2}},
    {{74, 1}, {72, 1}, {70, 2}},              {{64, 1}, {69, 1}, {73, 2}},
    {{74, 2}, {69, 2}},                       {{77, 1.5}, {74, 0.5}, {70, 2}},
    {{72, 1}, {69, 1}, {65, 1}, {69, 1}},     {{67, 1}, {72, 1}, {76, 2}},
    {{74, 1}, {70, 1}, {67, 2}},              {{65, 1}, {70, 1}, {74, 2}},
    {{70, 1}, {69, 1}, {67, 2}},              {{64, 1}, {67, 1}, {73, 1}, {76, 1}},
};

}  // namespace

NamedFile melody() {
  Track conductor(0);
  conductor.meta(0, 0x03, {'A', 'h', 'g', 'e', 'e', 'z'});
  // Microseconds per quarter note in three bytes, high first: 750000 gives 0B 71 B0.
  conductor.meta(0, 0x51, {uint8_t(kTempo >> 16), uint8_t(kTempo >> 8), uint8_t(kTempo)});
  // The denominator is stored as a power of two, so 4, 2 means 4/4.
  conductor.meta(0, 0x58, {4, 2, 24, 8});

  // Flute melody, warm string pad, fretless bass, soft harp arpeggios. It
  // plays alone below the gate, so it comes as loud as the birds above: the
  // lead at full volume, the others in proportion.
  Track lead(0), pad(1), bass(2), harp(3);
  const struct {
    Track* t;
    int program, volume, pan, reverb;
  } setup[] = {{&lead, 73, 127, 70, 60}, {&pad, 49, 89, 50, 80}, {&bass, 35, 114, 64, 30}, {&harp, 46, 76, 84, 70}};
  for (const auto& s : setup) {
    s.t->program(0, s.program);
    s.t->control(0, 7, s.volume);
    s.t->control(0, 10, s.pan);
    s.t->control(0, 91, s.reverb);
  }
  for (int bar = 0; bar < kBars; ++bar) {
    const int at = bar * kBar;
    const Chord& c = kChords[bar];
    int t = at;
    for (const Tone& tone : kTune[size_t(bar)]) {
      const int len = int(tone.beats * kDivision);
      // Released 20 ticks early, so neighbouring notes stay apart; the shortest, half a beat,
      // sounds for 220 of its 240 ticks.
      lead.note(t, len - 20, tone.pitch, t == at ? 110 : 94);
      t += len;
    }
    for (int p : c.pad) pad.note(at, kBar, p, 68);
    bass.note(at, 2 * kDivision - 10, c.bass, 104);
    // The second half of the bar takes the fifth, seven semitones above the bass note.
    bass.note(at + 2 * kDivision, 2 * kDivision - 10, c.bass + 7, 91);
    // Rising arpeggio in eighths through the second half of the tune.
    if (bar >= 8) {
      const int arp[] = {c.pad[0] - 12, c.pad[1] - 12, c.pad[2] - 12, c.pad[0], c.pad[1], c.pad[2], c.pad[1], c.pad[0]};
      for (int i = 0; i < 8; ++i) {
        const int start = at + i * kDivision / 2;
        // Each note rings for a quarter, overlapping the next, but is cut at kEnd: the last starts
        // at 30480 and gets 240 ticks.
        harp.note(start, kEnd - start < kDivision ? kEnd - start : kDivision, arp[i], 62 + (i == 0 ? 13 : 0));
      }
    }
  }
  Bytes b{'M', 'T', 'h', 'd'};
  Track::put_be32(b, 6);
  // Format 1, five tracks, then the division; the 5 must match the list of tracks in the loop
  // below.
  b.insert(b.end(), {0, 1, 0, 5, uint8_t(kDivision >> 8), uint8_t(kDivision & 0xFF)});
  for (const Track* t : {&conductor, &lead, &pad, &bass, &harp}) {
    const Bytes chunk = t->chunk();
    b.insert(b.end(), chunk.begin(), chunk.end());
  }
  return {"Ahgeez.mid", b};
}

}  // namespace assets
