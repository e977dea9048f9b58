// The outdoor ambience (vogel.wav): four and a half minutes of a spring
// morning by the fountain. Birds of several kinds come, sing a while from
// near or far, and go again; the breeze stirs the leaves; now and then
// something sounds far off. It plays once from its start each time the player
// comes back outside, so it fades in and out, and it lasts as long as a visit.
#include <functional>

#include "assets/gen/dsp.h"

namespace assets::dsp {
namespace {

// Little in it lies above 8 kHz: the low rate halves the file and the work.
constexpr int kRate = kAmbienceRate;
constexpr double kLength = 270.0;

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
// fast flutter that makes it rustle rather than hiss. The weather itself
// changes over minutes: calmer spells and windier ones.
void breeze(Wave& w) {
  Lcg rng(71);
  Drift gust(72, 0.18), flutter(73, 14), weather(74, 0.025);
  Biquad leaves = Biquad::bandpass(1400, 0.6, kRate), air = Biquad::lowpass(260, 0.7, kRate);
  Biquad soften = Biquad::lowpass(5000, 0.7, kRate);
  for (size_t i = 0; i < w.size(); ++i) {
    const double g = (0.25 + 0.75 * gust()) * (0.6 + 0.6 * weather());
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
// An overtone fades out before it reaches half the rate, where it would fold
// back as a false, falling pitch.
double below_fold(double f) { return std::clamp((0.45 * kRate - f) / (0.05 * kRate), 0.0, 1.0); }
void sing(Wave& w, double start, double length, const std::function<double(double)>& pitch,
          const std::function<double(double)>& env, double level, Voice v = {}) {
  const int at = samples(start, kRate), n = samples(length, kRate);
  double phase = 0;
  for (int i = 0; i < n && at + i < int(w.size()); ++i) {
    const double u = double(i) / n, f = pitch(u);
    phase += kTau * f / kRate;
    const double s = below_fold(f) * std::sin(phase) + v.h2 * below_fold(2 * f) * std::sin(2 * phase + 0.3) +
                     v.h3 * below_fold(3 * f) * std::sin(3 * phase + 0.9);
    w[size_t(at + i)] += level * env(u) * s;
  }
}

// Envelope: quick rise, a body, a softer fall.
double swell_env(double u) { return std::pow(std::sin(M_PI * std::pow(u, 0.7)), 1.5); }
double sharp_env(double u) { return std::min(1.0, u * 12) * std::pow(1 - u, 1.6); }

// Each song below is written from time t on and returns when it ends.

// Blackbird: a fluting, unhurried phrase of gliding notes, with a thin
// twitter at its end.
double blackbird(Wave& w, double t, Lcg& rng) {
  const double level = 0.3;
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
  return t;
}

// Chaffinch: a descending, quickening trill and a flourish at its end.
double chaffinch(Wave& w, double t, Lcg& rng) {
  const double level = 0.4, top = 5600 + 700 * rng.uniform();
  const int notes = 9 + int(rng.uniform() * 4);
  for (int k = 0; k < notes; ++k) {
    const double hi = top - 2200 * k / notes, len = 0.05 - 0.015 * k / notes;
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
  return t + 0.26;
}

// Great tit: "tee-cher" again and again, a high note and a lower one.
double great_tit(Wave& w, double t, Lcg& rng) {
  const double level = 0.35;
  const int pairs = 3 + int(rng.uniform() * 4);
  const double hi = 6300 + 500 * rng.uniform(), lo = 4100 + 300 * rng.uniform(), pace = 0.26 + 0.1 * rng.uniform();
  for (int k = 0; k < pairs; ++k) {
    sing(w, t, 0.09, [=](double u) { return hi - 500 * u; }, swell_env, level);
    sing(w, t + 0.13, 0.11, [=](double u) { return lo + 250 * std::sin(M_PI * u); }, swell_env, level * 0.85);
    t += pace + 0.03 * rng.uniform();
  }
  return t;
}

// Wren: a long, fast, rattling trill that changes pitch by sections.
double wren(Wave& w, double t, Lcg& rng) {
  const double level = 0.3;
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
  return t;
}

// Wood pigeon: soft low coos, the second stressed, never twice in quite
// the same time.
double pigeon(Wave& w, double t, Lcg& rng) {
  const double level = 0.35, f = 440 + 60 * rng.uniform();
  const double lens[] = {0.3, 0.55, 0.3, 0.3, 0.45};
  const double gaps[] = {0.12, 0.2, 0.45, 0.12, 0.9};
  const double stress[] = {0.6, 1.0, 0.7, 0.6, 0.8};
  const int phrases = 1 + int(rng.uniform() * 3);
  for (int p = 0; p < phrases; ++p) {
    const double pace = 0.8 + 0.4 * rng.uniform(), first = p == 0 && rng.uniform() < 0.4 ? 2 : 0;
    for (int k = first; k < 5; ++k) {
      const double len = lens[k] * pace * (0.9 + 0.2 * rng.uniform());
      sing(w, t, len, [=](double u) { return f + 60 * std::sin(M_PI * u) - 30 * u; }, swell_env,
           level * stress[k] * (0.8 + 0.2 * rng.uniform()), {0.3, 0.1});
      t += len + gaps[k] * pace * (0.7 + 0.6 * rng.uniform());
    }
  }
  return t;
}

// ---- Far off, now and then.

// A crow's harsh caws: a buzzing, falling tone rich in overtones.
double crow(Wave& w, double t, Lcg& rng) {
  const int caws = 2 + int(rng.uniform() * 3);
  const double f0 = 560 + 120 * rng.uniform();
  Biquad rasp = Biquad::lowpass(120, 0.7, kRate);
  for (int c = 0; c < caws; ++c) {
    const int at = samples(t, kRate), n = samples(0.32 + 0.08 * rng.uniform(), kRate);
    double phase = 0;
    for (int i = 0; i < n && at + i < int(w.size()); ++i) {
      const double u = double(i) / n, f = f0 * (1.08 - 0.2 * u);
      phase += kTau * f / kRate;
      double s = 0;
      for (int h = 1; h <= 8; ++h) s += below_fold(h * f) * std::sin(h * phase) / h;
      const double buzz = 1 + 3 * rasp(noise(rng));
      w[size_t(at + i)] += 0.25 * swell_env(u) * s * buzz;
    }
    t += double(n) / kRate + 0.22 + 0.2 * rng.uniform();
  }
  return t;
}

// A woodpecker drumming on a dead branch: a quick roll of knocks that
// speeds up and dies away.
double woodpecker(Wave& w, double t, Lcg& rng) {
  const int knocks = 14 + int(rng.uniform() * 8);
  const double wood = 900 + 300 * rng.uniform();
  for (int k = 0; k < knocks; ++k) {
    const double u = double(k) / knocks, level = 0.35 * (1 - 0.6 * u);
    const int at = samples(t, kRate);
    add_mode(w, at, wood, level, 0.006, kRate);
    add_mode(w, at, wood * 2.3, level * 0.5, 0.003, kRate, 0.4);
    t += 0.065 - 0.02 * u;
  }
  return t;
}

// The bell of a village church beyond the trees: a few slow strokes, each
// with the hum, prime, minor third and nominal of a tuned bell.
double bell(Wave& w, double t, Lcg& rng) {
  const int strokes = 3 + int(rng.uniform() * 3);
  const double f = 392;
  const double ratios[] = {0.5, 1.0, 1.2, 1.5, 2.0, 2.51};
  const double levels[] = {0.25, 0.3, 0.22, 0.1, 0.16, 0.06};
  const double decays[] = {2.2, 1.4, 1.1, 0.8, 0.7, 0.4};
  for (int s = 0; s < strokes; ++s) {
    const int at = samples(t, kRate);
    const double swing = 0.75 + 0.25 * rng.uniform();  // the rope never pulls quite alike
    for (int k = 0; k < 6; ++k) add_mode(w, at, f * ratios[k], levels[k] * swing, decays[k], kRate, 0.7 * k);
    t += 1.9 + 0.8 * rng.uniform();
  }
  return t + 4;
}

// A cuckoo across the field: its falling third, again and again.
double cuckoo(Wave& w, double t, Lcg& rng) {
  const int calls = 3 + int(rng.uniform() * 4);
  const double hi = 680 + 40 * rng.uniform(), lo = hi / 1.19;
  for (int c = 0; c < calls; ++c) {
    sing(w, t, 0.17, [=](double) { return hi; }, swell_env, 0.4, {0.05, 0.0});
    sing(w, t + 0.27, 0.26, [=](double u) { return lo * (1 - 0.02 * u); }, swell_env, 0.34, {0.05, 0.0});
    t += 0.95 + 0.1 * rng.uniform();
  }
  return t;
}

// A dog barking at a farm somewhere.
double dog(Wave& w, double t, Lcg& rng) {
  const int barks = 2 + int(rng.uniform() * 3);
  Biquad throat = Biquad::bandpass(900, 1.5, kRate);
  for (int b = 0; b < barks; ++b) {
    const int at = samples(t, kRate), n = samples(0.13, kRate);
    const double f0 = 380 + 80 * rng.uniform();
    double phase = 0;
    for (int i = 0; i < n && at + i < int(w.size()); ++i) {
      const double u = double(i) / n, f = f0 * (1 + 0.3 * std::sin(M_PI * u));
      phase += kTau * f / kRate;
      double s = 0;
      for (int h = 1; h <= 6; ++h) s += std::sin(h * phase) / h;
      w[size_t(at + i)] += 0.3 * sharp_env(u) * (s + 2 * throat(noise(rng)));
    }
    t += 0.33 + 0.15 * rng.uniform();
  }
  return t;
}

using Song = double (*)(Wave&, double, Lcg&);

// A sound further off comes duller and quieter, with a faint echo from the
// wall and the trees.
void place(Wave& mix, const Wave& song, size_t at, double cutoff, double gain) {
  Biquad dull = Biquad::lowpass(cutoff, 0.7, kRate);
  const size_t echo1 = size_t(samples(0.071, kRate)), echo2 = size_t(samples(0.134, kRate));
  for (size_t i = 0; i < song.size() && at + i < mix.size(); ++i) {
    const double s = dull(song[i]) * gain;
    mix[at + i] += s;
    if (at + i + echo1 < mix.size()) mix[at + i + echo1] += 0.16 * s;
    if (at + i + echo2 < mix.size()) mix[at + i + echo2] += 0.08 * s;
  }
}

// Sings `song` into a scratch buffer and places it at `start`; returns when
// it ends.
double perform(Wave& mix, Song song, double start, Lcg& rng, double cutoff, double gain, double room_s) {
  Wave buf(size_t(samples(room_s, kRate)), 0.0);
  const double end = song(buf, 0.05, rng);
  place(mix, buf, size_t(samples(start, kRate)), cutoff, gain);
  return start + end;
}

struct Bird {
  Song song;
  double near, far;  // the range of its loudness, by how close it sits
  double rest;       // its usual pause between songs
};

// Birds take turns: two or three are about at any time, each at its own
// distance, one leaving and another coming every half minute or so, and now
// and then two sing at once.
void birds(Wave& mix) {
  const Bird kinds[] = {
      {blackbird, 0.9, 0.45, 2.5}, {chaffinch, 0.6, 0.35, 3.0}, {great_tit, 0.6, 0.3, 2.5},
      {wren, 0.55, 0.25, 4.0},     {pigeon, 0.5, 0.3, 5.0},
  };
  constexpr int kKinds = 5;
  Lcg plan(91), rng(92);
  struct Present {
    int kind;
    double gain, cutoff, next, leaves;
  };
  std::vector<Present> about;
  double gone[kKinds] = {};  // when each kind was last about
  size_t want = 2;
  double t = 1.5;
  while (t < kLength - 7) {
    for (size_t i = 0; i < about.size();) {
      if (about[i].leaves > t) {
        ++i;
        continue;
      }
      gone[about[i].kind] = t;
      about.erase(about.begin() + long(i));
      want = plan.uniform() < 0.4 ? 3 : 2;
    }
    while (about.size() < want) {
      // Mostly the one away longest comes back; sometimes another.
      std::vector<int> away;
      for (int k = 0; k < kKinds; ++k)
        if (std::none_of(about.begin(), about.end(), [&](const Present& p) { return p.kind == k; }))
          away.push_back(k);
      std::stable_sort(away.begin(), away.end(), [&](int x, int y) { return gone[x] < gone[y]; });
      const int kind = away[plan.uniform() < 0.7 ? 0 : plan.next() % away.size()];
      const double d = plan.uniform();  // 0 near, 1 far
      const Bird& b = kinds[kind];
      about.push_back({kind, b.near + (b.far - b.near) * d, 9000 - 5000 * d, t + 2 * plan.uniform(),
                       t + 25 + 45 * plan.uniform()});
    }
    // The one whose turn it is: the earliest due.
    size_t pick = 0;
    for (size_t i = 1; i < about.size(); ++i)
      if (about[i].next < about[pick].next) pick = i;
    Present& p = about[pick];
    const double start = std::max(t, p.next);
    const double end = perform(mix, kinds[p.kind].song, start, rng, p.cutoff, p.gain, 8);
    p.next = end + kinds[p.kind].rest * (0.4 + 1.6 * plan.uniform());
    // Sometimes another answers before this one has finished.
    t = plan.uniform() < 0.25 ? start + 0.6 + (end - start) * 0.5 * plan.uniform()
                              : end + 0.3 + 1.6 * plan.uniform();
  }
}

void far_sounds(Wave& mix) {
  const struct {
    Song song;
    double cutoff, gain, room_s;
  } kinds[] = {
      {crow, 3000, 0.35, 4},   {woodpecker, 3500, 0.4, 3}, {bell, 2500, 0.3, 20},
      {cuckoo, 2500, 0.3, 8},  {dog, 2000, 0.3, 3},
  };
  Lcg plan(101), rng(102);
  double t = 14 + 8 * plan.uniform();
  size_t last = 99;
  while (t < kLength - 25) {
    size_t k;
    do k = plan.next() % std::size(kinds);
    while (k == last);
    last = k;
    const double end = perform(mix, kinds[k].song, t, rng, kinds[k].cutoff, kinds[k].gain, kinds[k].room_s);
    t = end + 14 + 22 * plan.uniform();
  }
}

}  // namespace

Wave outdoor_ambience() {
  Wave w(size_t(samples(kLength, kRate)), 0.0);
  breeze(w);
  fountain(w);
  birds(w);
  far_sounds(w);
  fade(w, 3.0, 4.0, kRate);
  normalise(w, 0.6);
  return w;
}

}  // namespace assets::dsp
