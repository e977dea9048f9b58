// The outdoor ambience (vogel.wav): several kinds of birds, a breeze in the
// trees and the fountain, fading in and out, since it plays once from its
// start each time the player comes back outside.
#include <functional>

#include "assets/gen/dsp.h"

namespace assets::dsp {
namespace {

constexpr int kRate = kHighRate;
constexpr double kLength = 38.0;

// A slowly wandering level in [0, 1]: smoothed random steps, for gusts and
// the waxing and waning of the water.
class Drift {
 public:
  Drift(uint32_t seed, double per_second) : rng_(seed), step_(per_second / kRate) {}
  double operator()() {
    phase_ += step_;
    if (phase_ >= 1) phase_ -= 1, from_ = to_, to_ = rng_.uniform();
    const double u = phase_ * phase_ * (3 - 2 * phase_);
    return from_ + (to_ - from_) * u;
  }

 private:
  Lcg rng_;
  double step_, phase_ = 0, from_ = 0.5, to_ = 0.5;
};

// Leaves stirred by a breeze: band-limited noise, gusting slowly, with a
// fast flutter that makes it rustle rather than hiss.
void breeze(Wave& w) {
  Lcg rng(71);
  Drift gust(72, 0.18), flutter(73, 14);
  Biquad leaves = Biquad::bandpass(1400, 0.6, kRate), air = Biquad::lowpass(260, 0.7, kRate);
  Biquad soften = Biquad::lowpass(5000, 0.7, kRate);
  for (size_t i = 0; i < w.size(); ++i) {
    const double g = 0.25 + 0.75 * gust();
    const double rustle = 0.45 + 0.55 * flutter();
    w[i] += soften(leaves(noise(rng)) * 0.11 * g * rustle) + air(noise(rng)) * 0.09 * g;
  }
}

// The fountain a few steps away: a steady wash of falling water and the
// small rising plinks of bubbles where it lands.
void fountain(Wave& w) {
  Lcg rng(81);
  Drift swell(82, 0.35);
  Biquad wash = Biquad::bandpass(2600, 0.7, kRate), splash = Biquad::bandpass(700, 0.9, kRate);
  for (size_t i = 0; i < w.size(); ++i) {
    const double s = 0.8 + 0.2 * swell();
    w[i] += (wash(noise(rng)) * 0.05 + splash(noise(rng)) * 0.03) * s;
  }
  // A bubble rings at its size's pitch, rising as it reaches the surface.
  double t = 0;
  while (t < kLength) {
    t += -std::log(1 - rng.uniform()) / 45;  // about 45 a second, at random moments
    const int at = samples(t, kRate);
    if (at >= int(w.size())) break;
    const double f0 = 900 * std::pow(3.5, rng.uniform()), decay = 0.004 + 0.012 * rng.uniform();
    const double level = 0.012 + 0.03 * rng.uniform() * rng.uniform();
    const int n = std::min(int(w.size()) - at, samples(decay * 6, kRate));
    double phase = 0;
    for (int k = 0; k < n; ++k) {
      const double u = double(k) / kRate;
      phase += kTau * f0 * (1 + 0.6 * u / decay * 0.25) / kRate;
      w[size_t(at + k)] += level * std::exp(-u / decay) * std::sin(phase) * std::min(1.0, k / 20.0);
    }
  }
}

// One sung note: its pitch follows pitch(u) and its loudness env(u) over
// u in [0, 1]; a syrinx gives a nearly pure tone with weak overtones.
struct Voice {
  double h2 = 0.12, h3 = 0.04;
};
void sing(Wave& w, double start, double length, const std::function<double(double)>& pitch,
          const std::function<double(double)>& env, double level, Voice v = {}) {
  const int at = samples(start, kRate), n = samples(length, kRate);
  double phase = 0;
  for (int i = 0; i < n && at + i < int(w.size()); ++i) {
    const double u = double(i) / n;
    phase += kTau * pitch(u) / kRate;
    const double s = std::sin(phase) + v.h2 * std::sin(2 * phase + 0.3) + v.h3 * std::sin(3 * phase + 0.9);
    w[size_t(at + i)] += level * env(u) * s;
  }
}

// Envelope: quick rise, a body, a softer fall.
double swell_env(double u) { return std::pow(std::sin(M_PI * std::pow(u, 0.7)), 1.5); }
double sharp_env(double u) { return std::min(1.0, u * 12) * std::pow(1 - u, 1.6); }

// Blackbird: a fluting, unhurried phrase of gliding notes, with a thin
// twitter at its end.
void blackbird(Wave& w, double t, Lcg& rng, double level) {
  const int notes = 4 + int(rng.uniform() * 4);
  double f = 1700 + 500 * rng.uniform();
  for (int k = 0; k < notes; ++k) {
    const double len = 0.12 + 0.16 * rng.uniform();
    const double to = 1500 + 1700 * rng.uniform(), via = (f + to) / 2 + 500 * (rng.uniform() - 0.3);
    const double vib = 22 + 8 * rng.uniform();
    const double a = f;
    sing(w, t, len,
         [=](double u) {
           const double g = (1 - u) * (1 - u) * a + 2 * u * (1 - u) * via + u * u * to;
           return g * (1 + 0.012 * std::sin(kTau * vib * u * len));
         },
         swell_env, level * (0.7 + 0.3 * rng.uniform()), {0.22, 0.07});
    t += len + 0.04 + 0.07 * rng.uniform();
    f = to;
  }
  for (int k = 0; k < 3 + int(rng.uniform() * 3); ++k) {
    const double hi = 4800 + 1400 * rng.uniform();
    sing(w, t, 0.035, [=](double u) { return hi - 1400 * u; }, sharp_env, level * 0.35);
    t += 0.05;
  }
}

// Chaffinch: a descending, quickening trill and a flourish at its end.
void chaffinch(Wave& w, double t, Lcg& rng, double level) {
  const int notes = 9 + int(rng.uniform() * 4);
  for (int k = 0; k < notes; ++k) {
    const double hi = 6000 - 2200 * k / notes, len = 0.05 - 0.015 * k / notes;
    sing(w, t, len, [=](double u) { return hi - 1800 * u; }, sharp_env, level * (0.6 + 0.4 * k / notes));
    t += len + 0.025;
  }
  for (int k = 0; k < 3; ++k) {
    sing(w, t, 0.07, [](double u) { return 3600 + 500 * std::sin(M_PI * u); }, swell_env, level * 0.8);
    t += 0.09;
  }
  sing(w, t, 0.26,
       [](double u) { return u < 0.35 ? 2600 + 2800 * (u / 0.35) : 5400 - 2600 * (u - 0.35) / 0.65; },
       swell_env, level, {0.15, 0.05});
}

// Great tit: "tee-cher" again and again, a high note and a lower one.
void great_tit(Wave& w, double t, Lcg& rng, double level) {
  const int pairs = 3 + int(rng.uniform() * 3);
  const double hi = 6300 + 500 * rng.uniform(), lo = 4100 + 300 * rng.uniform();
  for (int k = 0; k < pairs; ++k) {
    sing(w, t, 0.09, [=](double u) { return hi - 500 * u; }, swell_env, level);
    sing(w, t + 0.13, 0.11, [=](double u) { return lo + 250 * std::sin(M_PI * u); }, swell_env, level * 0.85);
    t += 0.3 + 0.03 * rng.uniform();
  }
}

// Wren, further off: a long, fast, rattling trill that changes pitch by
// sections.
void wren(Wave& w, double t, Lcg& rng, double level) {
  const int sections = 3 + int(rng.uniform() * 2);
  for (int s = 0; s < sections; ++s) {
    const double top = 5200 + 1800 * rng.uniform(), drop = 900 + 1400 * rng.uniform();
    const int notes = 6 + int(rng.uniform() * 6);
    for (int k = 0; k < notes; ++k) {
      sing(w, t, 0.026, [=](double u) { return top - drop * u; }, sharp_env, level);
      t += 0.038;
    }
    t += 0.02;
  }
}

// Wood pigeon in the distance: soft low coos, the second stressed.
void pigeon(Wave& w, double t, double level) {
  const double lens[] = {0.3, 0.55, 0.3, 0.3, 0.45};
  const double gaps[] = {0.12, 0.2, 0.45, 0.12, 0};
  const double stress[] = {0.6, 1.0, 0.7, 0.6, 0.8};
  for (int k = 0; k < 5; ++k) {
    sing(w, t, lens[k], [](double u) { return 470 + 60 * std::sin(M_PI * u) - 30 * u; }, swell_env,
         level * stress[k], {0.3, 0.1});
    t += lens[k] + gaps[k];
  }
}

// A bird further off sounds duller and quieter, with a faint echo from the
// wall and the trees. Songs are short: only the stretch after `from` is mixed.
void place(Wave& mix, const Wave& song, size_t from, double cutoff, double gain) {
  Biquad dull = Biquad::lowpass(cutoff, 0.7, kRate);
  const size_t echo1 = size_t(samples(0.071, kRate)), echo2 = size_t(samples(0.134, kRate));
  const size_t to = std::min(song.size(), from + size_t(samples(6, kRate)));
  for (size_t i = from; i < to; ++i) {
    const double s = dull(song[i]) * gain;
    mix[i] += s;
    if (i + echo1 < mix.size()) mix[i + echo1] += 0.16 * s;
    if (i + echo2 < mix.size()) mix[i + echo2] += 0.08 * s;
  }
}

}  // namespace

Wave outdoor_ambience() {
  const size_t n = size_t(samples(kLength, kRate));
  Wave w(n, 0.0);
  breeze(w);
  fountain(w);

  Lcg rng(91);
  enum Kind { Blackbird, Chaffinch, GreatTit, Wren, Pigeon };
  struct Song {
    double at;
    Kind kind;
    double cutoff, gain;
  };
  // Near and far birds take turns, so there is always one singing somewhere.
  const Song songs[] = {
      {1.6, Blackbird, 9000, 1.0},  {4.6, Chaffinch, 7000, 0.6}, {7.4, GreatTit, 8000, 0.55},
      {9.3, Blackbird, 9000, 0.9},  {11.8, Wren, 5000, 0.4},     {13.2, Chaffinch, 7000, 0.65},
      {15.4, Pigeon, 2500, 0.45},   {17.6, Blackbird, 9000, 1.0}, {19.9, GreatTit, 8000, 0.5},
      {22.0, Chaffinch, 7000, 0.6}, {24.1, Wren, 5000, 0.45},    {26.2, Blackbird, 9000, 0.85},
      {28.6, GreatTit, 8000, 0.55}, {30.4, Pigeon, 2500, 0.4},   {31.2, Chaffinch, 7000, 0.55},
      {33.3, Blackbird, 9000, 0.9}, {35.2, Wren, 5000, 0.35},
  };
  Wave song(n, 0.0);
  for (const Song& s : songs) {
    std::fill(song.begin(), song.end(), 0.0);
    switch (s.kind) {
      case Blackbird: blackbird(song, s.at, rng, 0.5); break;
      case Chaffinch: chaffinch(song, s.at, rng, 0.4); break;
      case GreatTit: great_tit(song, s.at, rng, 0.35); break;
      case Wren: wren(song, s.at, rng, 0.3); break;
      case Pigeon: pigeon(song, s.at, 0.35); break;
    }
    place(w, song, size_t(samples(s.at, kRate)), s.cutoff, s.gain);
  }
  fade(w, 3.0, 4.0, kRate);
  normalise(w, 0.7);
  return w;
}

}  // namespace assets::dsp
