// The generated data files: note, gate and ambient sounds and the melody, as
// they lie in the game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "assets/gen/generate.h"

namespace {

std::vector<uint8_t> game_file(const std::string& name) {
  std::ifstream in(std::string(PRALO_GAME_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
         uint32_t(b.at(at + 3)) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

struct Pcm {
  int channels = 0, rate = 0, bits = 0;
  std::vector<double> mono;  // first channel, scaled to [-1, 1)
  double seconds() const { return rate ? double(mono.size()) / rate : 0; }
};

// A small reader of its own: RIFF chunks, 16-bit PCM only.
Pcm read_wav(const std::vector<uint8_t>& b) {
  Pcm p;
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    ADD_FAILURE() << "not a RIFF WAVE file";
    return p;
  }
  EXPECT_EQ(le32(b, 4) + 8, b.size());
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
    const size_t len = le32(b, at + 4);
    if (at + 8 + len > b.size()) break;
    if (id == "fmt ") {
      EXPECT_EQ(le16(b, at + 8), 1) << "PCM";
      p.channels = le16(b, at + 10);
      p.rate = int(le32(b, at + 12));
      p.bits = le16(b, at + 22);
    } else if (id == "data" && p.bits == 16 && p.channels > 0) {
      for (size_t i = at + 8; i + 2 <= at + 8 + len; i += 2 * size_t(p.channels))
        p.mono.push_back(int16_t(le16(b, i)) / 32768.0);
    }
    at += 8 + len + (len & 1);
  }
  return p;
}

double peak(const Pcm& p) {
  double m = 0;
  for (double s : p.mono) m = std::max(m, std::abs(s));
  return m;
}

struct SoundCase {
  const char* name;
  double min_s, max_s;
  bool loops;
  int rate;  // the ambience and the object sounds at the mixer's rate, the rest as they always were
};
const SoundCase kSounds[] = {
    {"vogel.wav", 30.0, 45.0, false, 44100}, {"Klick.wav", 0.005, 0.2, false, 44100},
    {"C.WAV", 0.2, 0.999, false, 22050},     {"D.WAV", 0.2, 0.999, false, 22050},
    {"E.WAV", 0.2, 0.999, false, 22050},     {"F.WAV", 0.2, 0.999, false, 22050},
    {"G.WAV", 0.2, 0.999, false, 22050},     {"A.WAV", 0.2, 0.999, false, 22050},
    {"H.WAV", 0.2, 0.999, false, 22050},     {"open.wav", 1.0, 5.0, false, 44100},
    {"close.wav", 1.0, 5.0, false, 44100},   {"hut.wav", 2.0, 20.0, true, 22050},
    {"kugel.wav", 0.3, 1.899, false, 44100},
};

TEST(GeneratedSounds, EveryFileIs16BitPcmOfSensibleLengthAndLevel) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    const Pcm p = read_wav(game_file(c.name));
    ASSERT_EQ(p.bits, 16);
    ASSERT_TRUE(p.channels == 1 || p.channels == 2);
    EXPECT_EQ(p.rate, c.rate);
    EXPECT_GE(p.seconds(), c.min_s);
    EXPECT_LE(p.seconds(), c.max_s);
    const double pk = peak(p);
    EXPECT_LT(pk, 0.99) << "clipped";
    EXPECT_GT(pk, 0.2) << "too quiet";
  }
}

TEST(GeneratedSounds, OneShotsStartAndEndInSilence) {
  // A sound that begins or ends away from zero clicks.
  for (const SoundCase& c : kSounds) {
    if (c.loops) continue;
    SCOPED_TRACE(c.name);
    const Pcm p = read_wav(game_file(c.name));
    ASSERT_GT(p.mono.size(), 2u);
    EXPECT_LT(std::abs(p.mono.front()), 0.01);
    EXPECT_LT(std::abs(p.mono.back()), 0.01);
  }
}

double rms(const Pcm& p, double from_s, double length_s) {
  const size_t from = size_t(from_s * p.rate), n = size_t(length_s * p.rate);
  double e = 0;
  for (size_t i = from; i < from + n && i < p.mono.size(); ++i) e += p.mono[i] * p.mono[i];
  return std::sqrt(e / double(n));
}

TEST(GeneratedSounds, OutdoorAmbienceFadesInSoundsThroughoutAndFadesOut) {
  const Pcm p = read_wav(game_file("vogel.wav"));
  ASSERT_GT(p.seconds(), 10.0);
  const double whole = rms(p, 0, p.seconds());
  ASSERT_GT(whole, 0.01);
  // It starts again from its beginning each time the player comes out: no
  // burst at either end, a gentle start.
  EXPECT_LT(rms(p, 0, 0.05), 0.02 * whole);
  EXPECT_LT(rms(p, p.seconds() - 0.05, 0.05), 0.02 * whole);
  EXPECT_LT(rms(p, 0, 0.5), rms(p, 4, 0.5));
  // No second of it falls silent between the fades.
  for (double t = 3; t + 1 <= p.seconds() - 4; t += 1) {
    SCOPED_TRACE(t);
    EXPECT_GT(rms(p, t, 1), 0.2 * whole);
  }
}

// Fundamental by normalised autocorrelation over 150..1000 Hz, refined by a
// parabola through the best lag and its neighbours.
double fundamental(const Pcm& p) {
  const size_t from = size_t(p.rate * 0.05), n = size_t(p.rate * 0.3);
  const int lo = p.rate / 1000, hi = p.rate / 150;
  std::vector<double> r(size_t(hi) + 2, 0);
  for (int lag = lo - 1; lag <= hi + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = from; i < from + n; ++i) {
      const double a = p.mono[i], b = p.mono[i + size_t(lag)];
      xy += a * b, xx += a * a, yy += b * b;
    }
    r[size_t(lag)] = xy / std::sqrt(xx * yy);
  }
  // The first lag that comes close to the best: the period, not a multiple.
  const double best = *std::max_element(r.begin() + lo, r.begin() + hi + 1);
  int lag = lo;
  for (int l = lo; l <= hi; ++l)
    if (r[size_t(l)] > 0.9 * best && r[size_t(l)] >= r[size_t(l - 1)] && r[size_t(l)] >= r[size_t(l + 1)]) {
      lag = l;
      break;
    }
  const double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
  const double shift = (a - c) / (2 * (a - 2 * b + c));
  return p.rate / (lag + shift);
}

TEST(GeneratedSounds, NotesAreTheOctaveFromMiddleCInEqualTemperament) {
  // German letters; H is B natural. Semitones above C4.
  const std::pair<const char*, int> notes[] = {{"C", 0}, {"D", 2}, {"E", 4}, {"F", 5},
                                               {"G", 7}, {"A", 9}, {"H", 11}};
  for (const auto& [letter, n] : notes) {
    SCOPED_TRACE(letter);
    const Pcm p = read_wav(game_file(std::string(letter) + ".WAV"));
    ASSERT_GT(p.seconds(), 0.4);
    const double want = 440.0 * std::pow(2.0, (n - 9) / 12.0);
    EXPECT_NEAR(fundamental(p), want, want * 0.01);
  }
}

TEST(GeneratedSounds, HutLoopJoinsWithoutAJump) {
  const Pcm p = read_wav(game_file("hut.wav"));
  ASSERT_GT(p.mono.size(), 1000u);
  std::vector<double> steps;
  for (size_t i = 1; i < p.mono.size(); ++i) steps.push_back(std::abs(p.mono[i] - p.mono[i - 1]));
  std::sort(steps.begin(), steps.end());
  const double p99 = steps[steps.size() * 99 / 100];
  const auto& s = p.mono;
  const size_t n = s.size();
  // The step across the seam is one the sound makes anyway, and so is the
  // change of slope there.
  EXPECT_LE(std::abs(s[0] - s[n - 1]), p99);
  EXPECT_LE(std::abs((s[1] - s[0]) - (s[n - 1] - s[n - 2])), 2 * p99);
  // And the level on both sides of the seam is alike: no fade to silence.
  auto rms = [&](size_t from, size_t count) {
    double e = 0;
    for (size_t i = from; i < from + count; ++i) e += s[i] * s[i];
    return std::sqrt(e / double(count));
  };
  const size_t w = size_t(p.rate / 10);
  const double head = rms(0, w), tail = rms(n - w, w);
  EXPECT_GT(std::min(head, tail), 0.4 * std::max(head, tail));
  EXPECT_GT(head, 0.01);
}

TEST(GeneratedSounds, NotesDifferClearlyFromOneAnother) {
  std::vector<double> f;
  for (const char* letter : {"C", "D", "E", "F", "G", "A", "H"})
    f.push_back(fundamental(read_wav(game_file(std::string(letter) + ".WAV"))));
  for (size_t i = 1; i < f.size(); ++i) EXPECT_GT(f[i] / f[i - 1], 1.04);  // at least a semitone up
}

// ---- The melody.

struct Smf {
  int format = -1, division = 0;
  std::map<int, int> tempo;  // tick -> microseconds per quarter
  int end_tick = 0;          // latest end of track
  std::vector<int> track_ends;
  int notes = 0, unmatched = 0, notes_at_start = 0, last_note_off = 0;
  std::map<int, int> programs;  // channel -> program
};

Smf read_smf(const std::vector<uint8_t>& b) {
  Smf m;
  auto be32 = [&](size_t at) {
    return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
  };
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") {
    ADD_FAILURE() << "no MThd";
    return m;
  }
  m.format = b[8] << 8 | b[9];
  const int tracks = b[10] << 8 | b[11];
  m.division = b[12] << 8 | b[13];
  size_t at = 8 + be32(4);
  for (int t = 0; t < tracks; ++t) {
    if (at + 8 > b.size() || std::string(b.begin() + long(at), b.begin() + long(at) + 4) != "MTrk") {
      ADD_FAILURE() << "track " << t << " missing";
      return m;
    }
    const size_t end = at + 8 + be32(at + 4);
    size_t i = at + 8;
    int tick = 0, status = 0;
    std::map<std::pair<int, int>, int> on;
    bool ended = false;
    while (i < end && !ended) {
      uint32_t delta = 0;
      uint8_t c;
      do {
        c = b.at(i++);
        delta = delta << 7 | (c & 0x7F);
      } while (c & 0x80);
      tick += int(delta);
      if (b.at(i) & 0x80) status = b.at(i++);
      const int kind = status & 0xF0, ch = status & 0x0F;
      if (status == 0xFF) {
        const int type = b.at(i++);
        const int len = b.at(i++);
        if (type == 0x51) m.tempo[tick] = b.at(i) << 16 | b.at(i + 1) << 8 | b.at(i + 2);
        if (type == 0x2F) ended = true;
        i += size_t(len);
      } else if (kind == 0x90 && b.at(i + 1) > 0) {
        ++on[{ch, b.at(i)}];
        ++m.notes;
        if (tick == 0) ++m.notes_at_start;
        i += 2;
      } else if (kind == 0x80 || kind == 0x90) {
        auto it = on.find({ch, b.at(i)});
        if (it == on.end() || it->second == 0) ++m.unmatched;
        else --it->second;
        m.last_note_off = std::max(m.last_note_off, tick);
        i += 2;
      } else if (kind == 0xC0) {
        m.programs[ch] = b.at(i++);
      } else if (kind == 0xD0) {
        i += 1;
      } else {
        i += 2;
      }
    }
    EXPECT_TRUE(ended) << "track " << t << " has no end";
    for (const auto& [key, count] : on) m.unmatched += count;
    m.track_ends.push_back(tick);
    m.end_tick = std::max(m.end_tick, tick);
    at = end;
  }
  return m;
}

double seconds_at(const Smf& m, int tick) {
  double s = 0;
  int last = 0, us = 500000;
  for (const auto& [t, tempo] : m.tempo) {
    if (t >= tick) break;
    s += double(t - last) * us / m.division / 1e6;
    last = t, us = tempo;
  }
  return s + double(tick - last) * us / m.division / 1e6;
}

TEST(GeneratedMelody, IsAStandardMidiFileOfHalfAMinuteToAMinuteAndAHalf) {
  const Smf m = read_smf(game_file("Ahgeez.mid"));
  EXPECT_TRUE(m.format == 0 || m.format == 1);
  ASSERT_GT(m.division, 0);
  ASSERT_LT(m.division, 0x8000);  // ticks per quarter, not SMPTE
  EXPECT_FALSE(m.tempo.empty());
  const double length = seconds_at(m, m.end_tick);
  EXPECT_GE(length, 30.0);
  EXPECT_LE(length, 90.0);
  EXPECT_GT(m.notes, 100);
  EXPECT_GE(m.programs.size(), 2u);
  for (const auto& [ch, program] : m.programs) EXPECT_NE(ch, 9) << "melodic channels only";
}

TEST(GeneratedMelody, LoopsWithoutASeam) {
  const Smf m = read_smf(game_file("Ahgeez.mid"));
  // Every note ends inside the piece, the music starts on the first tick and
  // plays up to the last, and all tracks end together.
  EXPECT_EQ(m.unmatched, 0);
  EXPECT_GT(m.notes_at_start, 0);
  EXPECT_EQ(m.last_note_off, m.end_tick);
  for (int end : m.track_ends) EXPECT_EQ(end, m.end_tick);
  // Whole bars of 4/4, so the loop keeps the beat.
  EXPECT_EQ(m.end_tick % (4 * m.division), 0);
}

TEST(GeneratedDataFiles, TwoRunsGiveTheSameBytesAsTheBuild) {
  const auto first = assets::data_files();
  const auto second = assets::data_files();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(first.size(), std::size(kSounds) + 1);
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].name);
    EXPECT_EQ(first[i].name, second[i].name);
    EXPECT_TRUE(first[i].bytes == second[i].bytes);
    EXPECT_TRUE(game_file(first[i].name) == first[i].bytes) << "game folder copy differs";
  }
}

}  // namespace
