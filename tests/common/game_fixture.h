#pragma once
// The whole game on the headless backend, in a working directory of its own
// with small generated data files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/bmp.h"
#include "platform/toolkit/form.h"
#include "tests/common/headless_driver.h"
#include "platform/core/resources.h"
#include "shell/startup.h"
#include "tests/common/media_files.h"
#include "tests/common/work_dir.h"

namespace gametest {

inline std::vector<uint8_t> Bmp(int w, int h, plat::Pixel (*colour)(int x, int y)) {
  plat::Pixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = colour(x, y);
  return plat::encode_bmp24(p);
}

// A short 16-bit PCM mono WAV file: a square wave at 22050 Hz.
inline std::vector<uint8_t> Wav(int samples) {
  std::vector<float> x(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) x[size_t(i)] = (i % 50 < 25 ? 8000.0f : -8000.0f) / 32767.0f;
  return media_test::wav(x, 1, 22050);
}

// One note of a second at 120 beats a minute, format 0.
inline std::vector<uint8_t> Midi() {
  return media_test::smf(0, 96, {media_test::MidiTrack().note(0, 0, 60, 100, 192).end()});
}

inline void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream f(name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A silent film of four frames at ten a second, one colour each; the splash plays it.
inline const std::vector<uint8_t>& Film() {
  static const std::vector<uint8_t> bytes = media_test::avi(
      media_test::FilmRecipe{64, 48, 10, {plat::rgb(200, 0, 0), plat::rgb(0, 200, 0), plat::rgb(0, 0, 200), plat::rgb(200, 200, 0)}});
  return bytes;
}

// A film with sound in MPEG-4, as the field's own: only the film module plays it.
inline const std::vector<uint8_t>& FieldFilm() {
  static const std::vector<uint8_t> bytes = media_test::avi(media_test::FilmRecipe{
      64, 48, 10, {plat::rgb(200, 0, 0), plat::rgb(0, 200, 0), plat::rgb(0, 0, 200), plat::rgb(200, 200, 0)}, 1000, 22050,
      "mpeg4"});
  return bytes;
}

using testkit::WorkDir;

// The window of the registry by its name; nullptr for an unknown name.
inline TForm* Window(const std::string& name) {
  for (const auto& [n, f] : RegisteredWindows()) {
    if (n == name) return f;
  }
  return nullptr;
}

inline std::vector<std::string> StackNames(const std::vector<TForm*>& stack) {
  std::vector<std::string> out;
  for (TForm* f : stack) out.push_back(f->Name);
  return out;
}

// A player's click at window coordinates of a room named by its window, and a
// route of them.
struct At {
  const char* window;
  int x, y;
};
using Route = std::vector<At>;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile("vogel.wav", Wav(2205));
    WriteFile("Ahgeez.mid", Midi());
    // What the gate reads when it is built and entered.
    WriteFile("Klick.wav", Wav(441));
    WriteFile("C.wav", Wav(2205));
    for (const char* note : {"C", "D", "E", "F", "G", "A", "H"}) {
      WriteFile(std::string(note) + ".BMP", Bmp(35, 26, [](int, int) { return plat::rgb(240, 230, 200); }));
    }
    WriteFile("P.avi", Film());
    WriteFile("hut.wav", Wav(22050));
    WriteFile("kugel.wav", Wav(11025));
  }
  void TearDown() override {
    EndGame();
    plat::clear_resource_overrides();
  }
  // Builds the game and shows the start room, as the loop does first.
  void Start() { ASSERT_TRUE(StartGame("/usr/games/pralo")); }
  std::vector<std::string> Stack() { return StackNames(driver.stack()); }
  // Clicks along a route; each click must find the player in its room.
  void GoThrough(const Route& route) {
    for (const At& a : route) {
      TForm* f = Window(a.window);
      ASSERT_EQ(driver.active(), f) << "the player is not in " << a.window << " but in "
                                    << (driver.active() ? driver.active()->Name : "none");
      driver.click(f, a.x, a.y);
    }
  }

  WorkDir dir;
  plat::HeadlessDriver driver;
};

}  // namespace gametest
