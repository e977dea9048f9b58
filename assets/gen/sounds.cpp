#include <algorithm>
#include <cmath>

#include "assets/gen/cairo_util.h"
#include "assets/gen/generate.h"
#include "assets/tools/wav_write.h"

namespace assets {
namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * M_PI;

using Wave = std::vector<double>;

int samples(double seconds) { return int(std::lround(seconds * kRate)); }

// Two-pole filters after the well-known audio cookbook formulas.
class Biquad {
 public:
  static Biquad bandpass(double f, double q) {
    const double w = kTau * f / kRate, a = std::sin(w) / (2 * q);
    return Biquad(a, 0, -a, 1 + a, -2 * std::cos(w), 1 - a);
  }
  static Biquad lowpass(double f, double q) {
    const double w = kTau * f / kRate, a = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
  }
  static Biquad highpass(double f, double q) {
    const double w = kTau * f / kRate, a = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
  }
  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double noise(Lcg& rng) { return rng.range(-1, 1); }

// Raised-cosine fades at both ends, so no sound starts or stops with a jump.
void fade(Wave& w, double in_s, double out_s) {
  const int a = samples(in_s), b = samples(out_s);
  for (int i = 0; i < a && i < int(w.size()); ++i) w[size_t(i)] *= 0.5 - 0.5 * std::cos(M_PI * i / a);
  for (int i = 0; i < b && i < int(w.size()); ++i)
    w[w.size() - 1 - size_t(i)] *= 0.5 - 0.5 * std::cos(M_PI * i / b);
}

void normalise(Wave& w, double peak) {
  double m = 0;
  for (double s : w) m = std::max(m, std::abs(s));
  if (m > 0)
    for (double& s : w) s *= peak / m;
}

Bytes to_wav(const Wave& w) {
  std::vector<float> f(w.begin(), w.end());
  return wav_16(f, 1, kRate);
}

// A soft plucked tone, a little like a music box: exact harmonics, each
// dying away faster than the one below it.
Wave note(double f) {
  Wave w(size_t(samples(0.85)));
  const double amp[] = {1.0, 0.30, 0.12, 0.06, 0.025};
  const double decay[] = {0.42, 0.22, 0.14, 0.09, 0.06};
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    double s = 0;
    for (int h = 0; h < 5; ++h) s += amp[h] * std::exp(-t / decay[h]) * std::sin(kTau * f * (h + 1) * t);
    w[i] = s;
  }
  fade(w, 0.006, 0.08);
  normalise(w, 0.6);
  return w;
}

// A dry wooden tick.
Wave click() {
  Lcg rng(11);
  Wave w(size_t(samples(0.045)));
  Biquad body = Biquad::bandpass(1900, 6), snap = Biquad::bandpass(3400, 4);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    const double exc = noise(rng) * std::exp(-t / 0.0015);
    w[i] = body(exc) * std::exp(-t / 0.008) * 3 + snap(exc) * 1.5;
  }
  fade(w, 0.0004, 0.01);
  normalise(w, 0.7);
  return w;
}

// Birdsong: rising and falling whistles, a trill, a pause, an answer.
Wave birds() {
  Wave w(size_t(samples(3.6)));
  struct Chirp {
    double start, length, f0, f1, level;
  };
  std::vector<Chirp> song;
  for (int i = 0; i < 6; ++i) song.push_back({0.15 + i * 0.085, 0.06, 3600, 4700, 0.8});
  song.push_back({0.75, 0.28, 5200, 2900, 1.0});
  song.push_back({1.35, 0.12, 2800, 4200, 0.7});
  song.push_back({1.52, 0.12, 2800, 4300, 0.75});
  for (int i = 0; i < 9; ++i) song.push_back({2.0 + i * 0.05, 0.035, 4400, 3900, 0.55 + 0.03 * i});
  song.push_back({2.6, 0.35, 3300, 4900, 0.9});
  song.push_back({3.05, 0.16, 4600, 3400, 0.6});
  for (const Chirp& c : song) {
    const int start = samples(c.start), n = samples(c.length);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
      const double u = double(i) / n;
      // Curved sweep with a quick vibrato, as a real syrinx does.
      const double f = c.f0 + (c.f1 - c.f0) * (u * u * (3 - 2 * u)) + 120 * std::sin(kTau * 38 * u * c.length);
      phase += kTau * f / kRate;
      const double env = std::pow(std::sin(M_PI * u), 2);
      w[size_t(start + i)] += c.level * env * (std::sin(phase) + 0.12 * std::sin(2 * phase));
    }
  }
  // A breath of air under the song.
  Lcg rng(5);
  Biquad air = Biquad::lowpass(600, 0.7);
  for (double& s : w) s += 0.02 * air(noise(rng));
  fade(w, 0.05, 0.2);
  normalise(w, 0.55);
  return w;
}

// Stone and metal: a stick-slip creak through wood-like resonances, grinding
// stone, and a clank with a low thud at the end.
Wave gate(bool opening) {
  const double length = opening ? 2.6 : 2.3;
  Wave w(size_t(samples(length)));
  Lcg rng(opening ? 21 : 22);
  Biquad grind_lp = Biquad::lowpass(320, 0.8), grind_bp = Biquad::bandpass(140, 1.5);
  Biquad creak1 = Biquad::bandpass(opening ? 620 : 480, 9), creak2 = Biquad::bandpass(opening ? 1350 : 1050, 12);
  double phase = 0;
  const double clank_at = length - 0.75;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    const double moving = t < clank_at ? std::sin(M_PI * std::min(1.0, t / clank_at)) : 0;
    // Grinding stone: low noise swelling with the motion.
    const double n = noise(rng);
    double s = (grind_lp(n) * 0.8 + grind_bp(n) * 0.6) * (0.25 + 0.75 * moving) * moving;
    // Creak: pulses whose rate wanders between 25 and 70 per second.
    const double rate = 45 + 20 * std::sin(kTau * 0.9 * t) + 8 * std::sin(kTau * 2.3 * t);
    phase += rate / kRate;
    double pulse = 0;
    if (phase >= 1) {
      phase -= 1;
      pulse = 1;
    }
    s += (creak1(pulse) * 40 + creak2(pulse) * 22) * moving * (opening ? 1.0 : 0.6);
    // The clank: inharmonic metal partials and a heavy thud.
    if (t >= clank_at) {
      const double u = t - clank_at;
      const double f = opening ? 240 : 190;
      const double ratios[] = {1, 2.76, 5.40, 8.93};
      const double levels[] = {0.5, 0.35, 0.2, 0.12};
      for (int k = 0; k < 4; ++k)
        s += levels[k] * std::exp(-u / (0.35 / (k + 1))) * std::sin(kTau * f * ratios[k] * u);
      s += 0.9 * std::exp(-u / 0.12) * std::sin(kTau * 55 * u) + 0.6 * std::exp(-u / 0.01) * n;
    }
    w[i] = s;
  }
  fade(w, 0.02, 0.25);
  normalise(w, 0.75);
  return w;
}

// Night in the hut: wind and crickets, built so that the last sample leads
// straight into the first.
Wave hut() {
  const int n = samples(8.0), overlap = samples(0.5);
  Wave raw(size_t(n + overlap));
  Lcg rng(33);
  Biquad wind1 = Biquad::bandpass(380, 1.2), wind2 = Biquad::lowpass(900, 0.6);
  for (size_t i = 0; i < raw.size(); ++i) {
    const double t = double(i) / kRate;
    // Gusts whose periods divide the loop length.
    const double gust = 0.55 + 0.3 * std::sin(kTau * t / 8.0) + 0.15 * std::sin(kTau * t / 2.0 + 1);
    raw[i] = (wind1(noise(rng)) * 0.9 + wind2(noise(rng)) * 0.15) * gust;
  }
  // Warm-up of the filters lies in the part that is cross-faded away.
  Wave w(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (i < overlap) {
      const double a = double(i) / overlap;  // equal-power blend of uncorrelated noise
      w[size_t(i)] = raw[size_t(i)] * std::sin(M_PI / 2 * a) + raw[size_t(n + i)] * std::cos(M_PI / 2 * a);
    } else {
      w[size_t(i)] = raw[size_t(i)];
    }
  }
  // Crickets: trains of short 4.4 kHz pulses, wrapped round the loop.
  struct Cricket {
    double start, f, level;
    int pulses;
  };
  const Cricket crickets[] = {{0.3, 4400, 0.20, 4},  {1.1, 4400, 0.18, 4}, {1.9, 4400, 0.20, 4},
                              {2.7, 4380, 0.17, 4},  {3.5, 4400, 0.19, 4}, {4.3, 4400, 0.20, 4},
                              {5.1, 4400, 0.18, 4},  {5.9, 4380, 0.16, 4}, {6.7, 4400, 0.20, 4},
                              {7.5, 4400, 0.19, 4},  {0.9, 3900, 0.08, 3}, {2.9, 3900, 0.09, 3},
                              {4.9, 3900, 0.08, 3},  {6.9, 3900, 0.09, 3}, {7.8, 3900, 0.07, 3}};
  for (const Cricket& c : crickets) {
    for (int p = 0; p < c.pulses; ++p) {
      const int start = samples(c.start + p * 0.028), len = samples(0.018);
      for (int i = 0; i < len; ++i) {
        const double u = double(i) / len;
        const size_t at = size_t((start + i) % n);
        w[at] += c.level * std::pow(std::sin(M_PI * u), 2) * std::sin(kTau * c.f * i / kRate);
      }
    }
  }
  normalise(w, 0.5);
  return w;
}

// The sphere: a glass bowl struck once, with a slow beat between twin partials.
Wave sphere() {
  Wave w(size_t(samples(1.7)));
  const double f = 987.77;  // B5
  const double ratios[] = {1.0, 1.0035, 2.32, 4.25, 6.63};
  const double levels[] = {0.6, 0.5, 0.35, 0.18, 0.08};
  const double decays[] = {0.7, 0.6, 0.35, 0.18, 0.09};
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    double s = 0;
    for (int k = 0; k < 5; ++k) s += levels[k] * std::exp(-t / decays[k]) * std::sin(kTau * f * ratios[k] * t);
    w[i] = s;
  }
  fade(w, 0.003, 0.3);
  normalise(w, 0.65);
  return w;
}

}  // namespace

std::vector<NamedFile> sounds() {
  std::vector<NamedFile> out;
  out.push_back({"vogel.wav", to_wav(birds())});
  out.push_back({"Klick.wav", to_wav(click())});
  // German names, C4 to H4 (H is B natural), equal temperament on A4 = 440 Hz.
  const char* names[] = {"C", "D", "E", "F", "G", "A", "H"};
  const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
  for (int i = 0; i < 7; ++i) {
    const double f = 440.0 * std::pow(2.0, (semitones[i] - 9) / 12.0);
    out.push_back({std::string(names[i]) + ".WAV", to_wav(note(f))});
  }
  out.push_back({"open.wav", to_wav(gate(true))});
  out.push_back({"close.wav", to_wav(gate(false))});
  out.push_back({"hut.wav", to_wav(hut())});
  out.push_back({"kugel.wav", to_wav(sphere())});
  return out;
}

}  // namespace assets
