// The generated data files: note, gate and ambient sounds and the melody, as
// they lie in the game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <cstdio>
#include <string>

#include "assets/gen/generate.h"
#include "platform/media/audio.h"
#include "platform/media/device.h"
#include "tests/common/media_files.h"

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

// The level of every sound, as a player hears them side by side: the
// ambience, the hut's loop and the melody (below) alike, at about -21 LUFS;
// the note keys and the sphere a few dB above the ambience, the key click
// with them; the gate a little below, its loudest moments above.
constexpr double kAmbienceLufs = -21;
struct SoundCase {
  const char* name;
  double min_s, max_s;
  int rate;               // the object sounds at the mixer's rate, the rest as they always were
  double min_lu, max_lu;  // loudness relative to kAmbienceLufs
};
const SoundCase kSounds[] = {
    {"vogel.wav", 240.0, 360.0, 22050, -1, 1}, {"Klick.wav", 0.005, 0.2, 44100, 1, 5},
    {"C.WAV", 0.2, 0.999, 22050, 2, 5},        {"D.WAV", 0.2, 0.999, 22050, 2, 5},
    {"E.WAV", 0.2, 0.999, 22050, 2, 5},        {"F.WAV", 0.2, 0.999, 22050, 2, 5},
    {"G.WAV", 0.2, 0.999, 22050, 2, 5},        {"A.WAV", 0.2, 0.999, 22050, 2, 5},
    {"H.WAV", 0.2, 0.999, 22050, 2, 5},        {"open.wav", 1.0, 5.0, 44100, -4, 0},
    {"close.wav", 1.0, 5.0, 44100, -4, 0},     {"hut.wav", 2.0, 20.0, 22050, -2, 1},
    {"kugel.wav", 0.3, 1.899, 44100, 1, 4},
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

TEST(GeneratedSounds, EverySoundStartsAndEndsAtZero) {
  // A sound that begins or ends away from zero clicks, a loop at each start
  // too: the channel begins it from silence and a stop fades it from where it is.
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    const Pcm p = read_wav(game_file(c.name));
    ASSERT_GT(p.mono.size(), 2u);
    EXPECT_EQ(p.mono.front(), 0.0);
    EXPECT_EQ(p.mono.back(), 0.0);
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

// ---- Loudness, K-weighted and gated after ITU-R BS.1770, with the channels
// averaged rather than summed, so that a mono file and the same sound on
// both sides of the mix read alike.

// The two K-weighting stages (a shelf of +4 dB above 1.7 kHz, a high-pass at
// 38 Hz), designed for any rate.
struct Stage {
  double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};
std::vector<double> k_weighted(const std::vector<double>& x, int rate) {
  const double ks = std::tan(M_PI * 1681.974450955533 / rate), qs = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  const double as = 1 + ks / qs + ks * ks;
  Stage shelf{(vh + vb * ks / qs + ks * ks) / as, 2 * (ks * ks - vh) / as, (vh - vb * ks / qs + ks * ks) / as,
              2 * (ks * ks - 1) / as, (1 - ks / qs + ks * ks) / as};
  const double kh = std::tan(M_PI * 38.13547087602444 / rate), qh = 0.5003270373238773;
  const double ah = 1 + kh / qh + kh * kh;
  Stage high{1, -2, 1, 2 * (kh * kh - 1) / ah, (1 - kh / qh + kh * kh) / ah};
  std::vector<double> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = high(shelf(x[i]));
  return y;
}

double lufs(double mean_square) { return mean_square > 0 ? -0.691 + 10 * std::log10(mean_square) : -200; }

// The mean square of each channel's K-weighted signal over [from, from + n),
// averaged over the channels.
struct Weighted {
  std::vector<std::vector<double>> channels;  // prefix sums of squares
  int rate = 0;
  Weighted(const std::vector<std::vector<double>>& signal, int r) : rate(r) {
    for (const auto& ch : signal) {
      const std::vector<double> y = k_weighted(ch, rate);
      std::vector<double> sum(y.size() + 1, 0);
      for (size_t i = 0; i < y.size(); ++i) sum[i + 1] = sum[i] + y[i] * y[i];
      channels.push_back(std::move(sum));
    }
  }
  size_t size() const { return channels.front().size() - 1; }
  double mean_square(size_t from, size_t n) const {
    double e = 0;
    for (const auto& sum : channels) e += (sum[from + n] - sum[from]) / double(n);
    return e / double(channels.size());
  }
  // Integrated: 400 ms blocks every 100 ms, those below -70 LUFS left out,
  // then those 10 LU below the mean of the rest. A sound shorter than a block
  // is one block.
  double integrated() const {
    const size_t block = std::min(size(), size_t(rate * 4 / 10)), step = size_t(rate / 10);
    std::vector<double> z;
    for (size_t at = 0; at + block <= size(); at += step) z.push_back(mean_square(at, block));
    auto gated_mean = [&](double floor) {
      double e = 0;
      int n = 0;
      for (double v : z)
        if (lufs(v) > floor) e += v, ++n;
      return n ? e / n : 0.0;
    };
    return lufs(gated_mean(lufs(gated_mean(-70)) - 10));
  }
};

double integrated_lufs(const Pcm& p) { return Weighted({p.mono}, p.rate).integrated(); }

TEST(SoundLevels, TheMeasureReadsKnownSignalsAsTheStandardDoes) {
  // A 997 Hz sine at full scale reads -3.01 LUFS on one channel; the shelf
  // lifts a high tone and the high-pass lowers a low one (as the reference
  // meters read them); a burst of 1 s in silence reads by its sounding blocks,
  // the three that only partly cover it among them (8.5 of 10 blocks' worth).
  struct Case {
    double f, amplitude, seconds, silent_s;
    int rate;
    double want;
  };
  const Case cases[] = {
      {997, 1.0, 5, 0, 48000, -3.01},         {997, 0.1, 5, 0, 22050, -23.01},
      {100, 0.1, 5, 0, 22050, -24.8},         {5000, 0.1, 5, 0, 22050, -19.6},
      {997, 0.5, 1, 9, 44100, -9.03 + 10 * std::log10(0.85)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    Pcm p;
    p.rate = c.rate;
    for (int i = 0; i < int(c.seconds * p.rate); ++i)
      p.mono.push_back(c.amplitude * std::sin(2 * M_PI * c.f * i / p.rate));
    p.mono.resize(p.mono.size() + size_t(c.silent_s * p.rate), 0.0);
    EXPECT_NEAR(integrated_lufs(p), c.want, 0.15);
  }
}

TEST(SoundLevels, EverySoundSitsWithTheOthers) {
  std::string table;
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    const double l = integrated_lufs(read_wav(game_file(c.name)));
    table += std::string(c.name) + " " + std::to_string(l) + "\n";
    EXPECT_GE(l, kAmbienceLufs + c.min_lu);
    EXPECT_LE(l, kAmbienceLufs + c.max_lu);
  }
  std::printf("%s", table.c_str());
}

// Below the gate the melody plays alone, through the game's own synthesiser
// and sound font: it comes to about the ambience's level, not far below it.
class MelodyLevel : public media_test::MediaTest {};

TEST_F(MelodyLevel, TheMelodySitsWithTheAmbience) {
  media_test::write_file("Ahgeez.mid", game_file("Ahgeez.mid"));
  plat::media::MediaDevice melody;
  melody.open("Ahgeez.mid");
  melody.play();
  const plat::Millis length = melody.length();
  advance_to(length, 100);
  std::vector<std::vector<double>> both;
  for (int ch = 0; ch < 2; ++ch) {
    const std::vector<float> s = capture_->channel(ch, 0, length);
    both.emplace_back(s.begin(), s.end());
  }
  const double l = Weighted(both, plat::media::kRate).integrated();
  std::printf("Ahgeez.mid %f\n", l);
  double top = 0;
  for (const auto& ch : both)
    for (double v : ch) top = std::max(top, std::abs(v));
  EXPECT_LT(top, 0.99) << "clipped";
  EXPECT_GE(l, kAmbienceLufs - 2);
  EXPECT_LE(l, kAmbienceLufs + 1);
}

// ---- The ambience over a whole visit.

Pcm ambience() { return read_wav(game_file("vogel.wav")); }

TEST(OutdoorAmbience, NoTenSecondsFallQuietOrGrowLoud) {
  const Pcm p = ambience();
  const Weighted k({p.mono}, p.rate);
  const size_t window = size_t(p.rate) * 10;
  std::vector<double> level;
  for (size_t at = 0; at + window <= k.size(); at += window) level.push_back(lufs(k.mean_square(at, window)));
  ASSERT_GE(level.size(), 24u);
  std::vector<double> sorted = level;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (size_t i = 0; i < level.size(); ++i) EXPECT_NEAR(level[i], median, 6.0) << "the 10 s from " << 10 * i << " s";
}

// What a listener follows over time: the energy in eight bands, in 50 ms
// steps, on a log scale.
struct Bands {
  static constexpr int kBands = 8;
  std::vector<std::array<double, kBands>> frames;
  int per_second = 20;
};
Bands bands(const Pcm& p) {
  struct Band {
    double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  const double centres[Bands::kBands] = {300, 600, 1100, 1800, 2800, 4000, 5500, 7500};
  std::vector<Band> filters;
  for (double f : centres) {
    const double w = 2 * M_PI * f / p.rate, a = std::sin(w) / (2 * 1.4), a0 = 1 + a;
    filters.push_back({a / a0, -a / a0, -2 * std::cos(w) / a0, (1 - a) / a0});
  }
  Bands out;
  const size_t hop = size_t(p.rate / out.per_second);
  std::array<double, Bands::kBands> e{};
  for (size_t i = 0; i < p.mono.size(); ++i) {
    for (int b = 0; b < Bands::kBands; ++b) {
      Band& f = filters[size_t(b)];
      const double x = p.mono[i], y = f.b0 * x + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
      f.x2 = f.x1, f.x1 = x, f.y2 = f.y1, f.y1 = y;
      e[size_t(b)] += y * y;
    }
    if ((i + 1) % hop == 0) {
      for (double& v : e) v = std::log(v / double(hop) + 1e-10);
      out.frames.push_back(e);
      e = {};
    }
  }
  return out;
}

// The largest correlation between the course of any 10 s window starting
// on a 10 s mark and that of any other stretch of 10 s that does not
// overlap it: near 1 when something comes again.
double worst_likeness(const Bands& s) {
  const size_t n = size_t(s.per_second) * 10, total = s.frames.size();
  constexpr int B = Bands::kBands;
  // Per band, prefix sums of the values and their squares, for each
  // stretch's own mean and spread.
  std::vector<std::array<double, B>> sum(total + 1), sq(total + 1);
  for (size_t i = 0; i < total; ++i)
    for (int b = 0; b < B; ++b) {
      sum[i + 1][size_t(b)] = sum[i][size_t(b)] + s.frames[i][size_t(b)];
      sq[i + 1][size_t(b)] = sq[i][size_t(b)] + s.frames[i][size_t(b)] * s.frames[i][size_t(b)];
    }
  auto spread = [&](size_t at) {
    double v = 0;
    for (size_t b = 0; b < B; ++b) {
      const double m = (sum[at + n][b] - sum[at][b]) / double(n);
      v += sq[at + n][b] - sq[at][b] - double(n) * m * m;
    }
    return std::sqrt(v);
  };
  double worst = -1;
  for (size_t a = 0; a + n <= total; a += n) {
    std::vector<std::array<double, B>> centred(n);
    for (size_t b = 0; b < B; ++b) {
      const double m = (sum[a + n][b] - sum[a][b]) / double(n);
      for (size_t i = 0; i < n; ++i) centred[i][b] = s.frames[a + i][b] - m;
    }
    const double sa = spread(a);
    for (size_t o = 0; o + n <= total; ++o) {
      if (o + n > a && o < a + n) continue;
      double dot = 0;  // the window's values sum to zero: the other's mean drops out
      for (size_t i = 0; i < n; ++i)
        for (size_t b = 0; b < B; ++b) dot += centred[i][b] * s.frames[o + i][b];
      worst = std::max(worst, dot / (sa * spread(o)));
    }
  }
  return worst;
}

// Two stretches of the ambience alike enough to be heard as a repeat.
constexpr double kAlike = 0.65;

TEST(OutdoorAmbience, NoTwoStretchesOfTenSecondsAreAlike) {
  const Pcm p = ambience();
  const double worst = worst_likeness(bands(p));
  std::printf("worst likeness of two 10 s stretches: %.3f\n", worst);
  EXPECT_LT(worst, kAlike);
  // The measure hears a repeat: its first 38 s over and over, as the short
  // ambience would sound on a loop, and shifted off the 10 s marks.
  Pcm looped = p;
  const size_t piece = size_t(p.rate) * 38;
  for (size_t i = piece; i < looped.mono.size(); ++i) looped.mono[i] = p.mono[i % piece];
  const double repeat = worst_likeness(bands(looped));
  std::printf("the same with its first 38 s looped: %.3f\n", repeat);
  EXPECT_GT(repeat, 0.9);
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
