// The sound of the field film: wind over the grass, a soft chord that swells
// as the view rises, and a few birds. usage: pralo_soundtrack OUT.wav SECONDS
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "assets/tools/wav_write.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pralo_soundtrack OUT.wav SECONDS\n");
    return 2;
  }
  const int rate = 22050;
  const double seconds = std::atof(argv[2]);
  if (!(seconds > 0 && seconds < 120)) {
    std::fprintf(stderr, "pralo_soundtrack: bad length\n");
    return 2;
  }
  const size_t n = size_t(seconds * rate);
  const double pi = 3.14159265358979;
  std::vector<float> out(n * 2);
  std::mt19937 rng(1999);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);

  // wind: noise through two one-pole low-passes, its strength drifting slowly
  double lp1 = 0, lp2 = 0;
  // chord of D major with a ninth, each voice with a gentle vibrato
  const double chord[] = {146.83, 220.0, 293.66, 369.99, 440.0, 659.25};
  // birds: short rising-falling chirps at fixed moments
  const double chirps[] = {1.3, 1.55, 3.9, 4.1, 4.3, 7.2, 9.6, 9.8, 11.0};

  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double fade = std::min(1.0, t / 1.5) * std::min(1.0, (seconds - t) / 1.5);
    lp1 += 0.04 * (uni(rng) - lp1);
    lp2 += 0.04 * (lp1 - lp2);
    const double gust = 0.55 + 0.45 * std::sin(2 * pi * 0.13 * t) * std::sin(2 * pi * 0.07 * t + 1);
    const double wind = lp2 * 2.2 * gust;

    double pad = 0;
    const double swell = 0.25 + 0.75 * std::min(1.0, t / (seconds * 0.6));
    for (size_t k = 0; k < 6; ++k) {
      const double f = chord[k] * (1 + 0.002 * std::sin(2 * pi * (4.5 + k * 0.3) * t));
      pad += std::sin(2 * pi * f * t + k) * (k < 3 ? 0.05 : 0.03);
    }
    pad *= swell;

    double bird = 0;
    for (double c : chirps) {
      const double d = t - c;
      if (d >= 0 && d < 0.12) {
        const double env = std::sin(pi * d / 0.12);
        const double f = 2600 + 1400 * std::sin(pi * d / 0.12);
        bird += 0.12 * env * env * std::sin(2 * pi * f * d);
      }
    }
    const double pan = 0.5 + 0.3 * std::sin(2 * pi * 0.05 * t);
    const double mono = (wind * 0.5 + pad) * fade;
    out[i * 2] = float(mono + bird * (1 - pan));
    out[i * 2 + 1] = float(mono + bird * pan);
  }
  try {
    assets::write_file(argv[1], assets::wav_16(out, 2, rate));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pralo_soundtrack: %s\n", e.what());
    return 1;
  }
  return 0;
}
