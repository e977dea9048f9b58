#include <algorithm>
#include <cmath>

#include "assets/gen/cairo_util.h"
#include "assets/gen/dsp.h"
#include "assets/gen/generate.h"
#include "assets/tools/wav_write.h"

namespace assets {
namespace {

using namespace dsp;

constexpr int kRate = kLowRate;

int samples(double seconds) { return dsp::samples(seconds, kRate); }
void fade(Wave& w, double in_s, double out_s) { dsp::fade(w, in_s, out_s, kRate); }

Bytes to_wav(const Wave& w, int rate) {
  std::vector<float> f(w.begin(), w.end());
  return wav_16(f, 1, rate);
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
  normalise(w, 0.43);
  return w;
}

constexpr int kHi = kHighRate;

// A short burst of filtered noise: the contact of one hard thing on another.
void add_contact(Wave& w, int at, double length_s, double centre, double q, double level, Lcg& rng) {
  Biquad band = Biquad::bandpass(centre, q, kHi);
  const int n = dsp::samples(length_s, kHi);
  for (int i = 0; i < n && at + i < int(w.size()); ++i)
    w[size_t(at + i)] += level * band(noise(rng)) * std::exp(-double(i) / (n * 0.25));
}

// A wooden key pressed home: a hard contact, the ring of the key's small
// wooden body (a few quickly damped modes), and the lighter knock of it
// bottoming out a moment later.
Wave click() {
  Lcg rng(11);
  Wave w(size_t(dsp::samples(0.09, kHi)), 0.0);
  const double modes[] = {1150, 2480, 3930, 5610, 7350};
  const double levels[] = {1.0, 0.7, 0.45, 0.3, 0.18};
  const double decays[] = {0.016, 0.010, 0.0065, 0.0045, 0.003};
  const int second = dsp::samples(0.013, kHi);
  for (int k = 0; k < 5; ++k) {
    add_mode(w, 0, modes[k], levels[k], decays[k], kHi);
    add_mode(w, second, modes[k] * 0.94, levels[k] * 0.45, decays[k] * 0.8, kHi);
  }
  add_contact(w, 0, 0.0012, 3200, 0.8, 2.0, rng);
  add_contact(w, second, 0.0008, 2800, 0.8, 0.9, rng);
  dsp::fade(w, 0.0003, 0.02, kHi);
  normalise(w, 0.7);
  return w;
}

// The ring of struck iron: inharmonic partials of a bar or a band.
void add_iron(Wave& w, int at, double f, double level, double decay, Lcg& rng) {
  const double ratios[] = {1, 2.76, 5.40, 8.93, 13.3};
  const double levels[] = {0.5, 0.4, 0.25, 0.15, 0.08};
  for (int k = 0; k < 5; ++k)
    add_mode(w, at, f * ratios[k] * (1 + 0.004 * rng.uniform()), level * levels[k], decay / (1 + 0.6 * k), kHi);
  add_contact(w, at, 0.002, 4200, 0.7, level * 0.8, rng);
}

// A heavy leaf of oak planks swinging to against its stop: a low boom of the
// whole leaf, the knock of its wood, the rattle of its iron bands.
void add_thud(Wave& w, int at, double weight, Lcg& rng) {
  add_mode(w, at, 58, 1.2 * weight, 0.16, kHi);
  add_mode(w, at, 93, 0.8 * weight, 0.11, kHi, 0.5);
  const double wood[] = {205, 470, 850, 1420};
  for (int k = 0; k < 4; ++k) add_mode(w, at, wood[k], 0.5 * weight / (k + 1), 0.07 / (1 + 0.5 * k), kHi);
  add_contact(w, at, 0.006, 700, 0.6, 1.2 * weight, rng);
  add_iron(w, at + dsp::samples(0.004, kHi), 620, 0.35 * weight, 0.22, rng);
  add_iron(w, at + dsp::samples(0.085, kHi), 655, 0.15 * weight, 0.15, rng);
}

// The gate of wood and iron: the bolt drawn (opening) or shot (closing), the
// hinges creaking by stick and slip, the foot grinding on the flagstones,
// and the leaves coming to rest with a thud.
Wave gate(bool opening) {
  const double length = opening ? 2.8 : 2.6;
  Wave w(size_t(dsp::samples(length, kHi)), 0.0);
  Lcg rng(opening ? 21 : 22);
  const double move_from = opening ? 0.35 : 0.05, move_to = opening ? 2.2 : 1.7;

  if (opening) {
    add_contact(w, dsp::samples(0.03, kHi), 0.16, 2300, 3, 0.25, rng);  // the bolt slides back
    add_iron(w, dsp::samples(0.21, kHi), 410, 0.55, 0.25, rng);
    add_mode(w, dsp::samples(0.21, kHi), 170, 0.35, 0.05, kHi);
  }

  // Stick-slip: each slip is a pulse; its rate is the creak's pitch, wandering
  // and jittering, and the hinge's iron and the leaf's wood colour it.
  Biquad wood1 = Biquad::bandpass(opening ? 540 : 460, 7, kHi), wood2 = Biquad::bandpass(opening ? 1180 : 990, 9, kHi);
  Biquad hinge = Biquad::bandpass(3100, 18, kHi), hinge2 = Biquad::bandpass(2250, 14, kHi);
  Biquad grind_lp = Biquad::lowpass(380, 0.8, kHi), grain = Biquad::bandpass(950, 1.2, kHi);
  double phase = 0;
  const int a = dsp::samples(move_from, kHi), b = dsp::samples(move_to, kHi);
  for (int i = a; i < b; ++i) {
    const double u = double(i - a) / (b - a), t = double(i) / kHi;
    const double moving = std::pow(std::sin(M_PI * u), 0.8);
    // the creak swells in two or three groans as the load on the hinge shifts
    const double groan = 0.35 + 0.65 * std::pow(std::abs(std::sin(M_PI * (opening ? 2.6 : 2.1) * u)), 1.5);
    const double pitch = (opening ? 210 : 150) + (opening ? 260 : 200) * groan * (0.7 + 0.3 * std::sin(kTau * 1.3 * t)) +
                         25 * std::sin(kTau * 7 * t);
    phase += pitch * (1 + 0.15 * noise(rng)) / kHi;
    double pulse = 0;
    if (phase >= 1) phase -= 1, pulse = 1 + 0.3 * noise(rng);
    const double creak = wood1(pulse) * 9 + wood2(pulse) * 6 + hinge(pulse) * 4 + hinge2(pulse) * 3;
    // grinding: low rumble with grit in it
    const double n = noise(rng);
    const double grit = rng.uniform() < 0.004 ? noise(rng) * 6 : 0;
    const double grind = grind_lp(n) * 0.9 + grain(n * 0.3 + grit) * 0.5;
    w[size_t(i)] += (creak * groan * (opening ? 0.9 : 0.7) + grind * 0.8) * moving;
  }

  add_thud(w, b, opening ? 0.8 : 1.1, rng);
  if (!opening) {
    add_iron(w, b + dsp::samples(0.2, kHi), 430, 0.6, 0.3, rng);  // the bolt shot home
    add_contact(w, b + dsp::samples(0.12, kHi), 0.08, 2500, 3, 0.2, rng);
  }
  dsp::fade(w, 0.02, 0.3, kHi);
  normalise(w, 0.75);
  return w;
}

// Night in the hut: wind and crickets, built so that the last sample leads
// straight into the first.
Wave hut() {
  const int n = samples(8.0), overlap = samples(0.5);
  Wave raw(size_t(n + overlap));
  Lcg rng(33);
  Biquad wind1 = Biquad::bandpass(380, 1.2, kRate), wind2 = Biquad::lowpass(900, 0.6, kRate);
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
  // The channel starts the loop from silence: it begins where the wind
  // crosses zero most gently, and that crossing's two samples are set to zero,
  // so neither the first play nor the seam clicks.
  size_t best = 1;
  for (size_t i = 1; i < w.size(); ++i)
    if ((w[i - 1] < 0) != (w[i] < 0) &&
        std::abs(w[i - 1]) + std::abs(w[i]) < std::abs(w[best - 1]) + std::abs(w[best]))
      best = i;
  std::rotate(w.begin(), w.begin() + long(best), w.end());
  w.front() = w.back() = 0;
  normalise(w, 0.5);
  return w;
}

// The glass sphere struck once: the modes of a thin glass shell, each a
// close pair that beats slowly, ringing long, after a hard tap.
Wave sphere() {
  Lcg rng(41);
  Wave w(size_t(dsp::samples(1.85, kHi)), 0.0);
  const double f = 1318.5;  // E6
  const double ratios[] = {1.0, 2.71, 5.12, 8.21, 11.9};
  const double levels[] = {0.6, 0.45, 0.28, 0.16, 0.08};
  const double decays[] = {1.3, 0.8, 0.45, 0.25, 0.14};
  for (int k = 0; k < 5; ++k) {
    add_mode(w, 0, f * ratios[k], levels[k], decays[k], kHi);
    add_mode(w, 0, f * ratios[k] * (1.0022 + 0.0007 * k), levels[k] * 0.7, decays[k] * 0.9, kHi, 1.1);
  }
  add_contact(w, 0, 0.0015, 6000, 0.9, 0.5, rng);
  dsp::fade(w, 0.001, 0.45, kHi);
  normalise(w, 0.51);
  return w;
}

}  // namespace

std::vector<NamedFile> sounds() {
  std::vector<NamedFile> out;
  out.push_back({"vogel.wav", to_wav(outdoor_ambience(), kAmbienceRate)});
  out.push_back({"Klick.wav", to_wav(click(), kHighRate)});
  // German names, C4 to H4 (H is B natural), equal temperament on A4 = 440 Hz.
  const char* names[] = {"C", "D", "E", "F", "G", "A", "H"};
  const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
  for (int i = 0; i < 7; ++i) {
    const double f = 440.0 * std::pow(2.0, (semitones[i] - 9) / 12.0);
    out.push_back({std::string(names[i]) + ".WAV", to_wav(note(f), kRate)});
  }
  out.push_back({"open.wav", to_wav(gate(true), kHighRate)});
  out.push_back({"close.wav", to_wav(gate(false), kHighRate)});
  out.push_back({"hut.wav", to_wav(hut(), kRate)});
  out.push_back({"kugel.wav", to_wav(sphere(), kHighRate)});
  return out;
}

}  // namespace assets
