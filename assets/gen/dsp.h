#pragma once
// Small signal tools shared by the sound generators: filters, envelopes and
// level, at the rate each sound is made at.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/gen/cairo_util.h"

namespace assets::dsp {

// The old sounds were made at 22 050 Hz and stay so; the object sounds are
// made at the mixer's own rate, so they need no conversion and keep their
// highest partials. The outdoor ambience holds little above 8 kHz and lasts
// minutes: at the low rate its file is half the size.
constexpr int kLowRate = 22050;
constexpr int kHighRate = 44100;
constexpr int kAmbienceRate = kLowRate;
constexpr double kTau = 2 * M_PI;

using Wave = std::vector<double>;

inline int samples(double seconds, int rate) { return int(std::lround(seconds * rate)); }

// Two-pole filters after the well-known audio cookbook formulas.
class Biquad {
 public:
  static Biquad bandpass(double f, double q, int rate) {
    const double w = kTau * f / rate, a = std::sin(w) / (2 * q);
    return Biquad(a, 0, -a, 1 + a, -2 * std::cos(w), 1 - a);
  }
  static Biquad lowpass(double f, double q, int rate) {
    const double w = kTau * f / rate, a = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
  }
  static Biquad highpass(double f, double q, int rate) {
    const double w = kTau * f / rate, a = std::sin(w) / (2 * q), c = std::cos(w);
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

inline double noise(Lcg& rng) { return rng.range(-1, 1); }

// Raised-cosine fades at both ends, so no sound starts or stops with a jump.
inline void fade(Wave& w, double in_s, double out_s, int rate) {
  const int a = samples(in_s, rate), b = samples(out_s, rate);
  for (int i = 0; i < a && i < int(w.size()); ++i) w[size_t(i)] *= 0.5 - 0.5 * std::cos(M_PI * i / a);
  for (int i = 0; i < b && i < int(w.size()); ++i)
    w[w.size() - 1 - size_t(i)] *= 0.5 - 0.5 * std::cos(M_PI * i / b);
}

inline void normalise(Wave& w, double peak) {
  double m = 0;
  for (double s : w) m = std::max(m, std::abs(s));
  if (m > 0)
    for (double& s : w) s *= peak / m;
}

// A decaying sine mode of a struck body, added into w from sample `at`.
inline void add_mode(Wave& w, int at, double f, double level, double decay_s, int rate, double phase = 0) {
  const int n = std::min(int(w.size()) - at, samples(decay_s * 7, rate));
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    w[size_t(at + i)] += level * std::exp(-t / decay_s) * std::sin(kTau * f * t + phase);
  }
}

// The outdoor ambience of the start room (vogel.wav), at kAmbienceRate.
Wave outdoor_ambience();

}  // namespace assets::dsp
