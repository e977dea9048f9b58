#pragma once
// The whole game on the headless backend, in a working directory of its own
// with small generated data files, and stand-ins for built-in pictures that
// are not made yet.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/graphics/bmp.h"
#include "platform/headless.h"
#include "platform/resources.h"
#include "shell/startup.h"

namespace gametest {

inline std::vector<uint8_t> Bmp(int w, int h, plat::Pixel (*colour)(int x, int y)) {
  plat::Pixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = colour(x, y);
  return plat::encode_bmp24(p);
}

// A short 16-bit PCM mono WAV file.
inline std::vector<uint8_t> Wav(int samples) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  tag("RIFF");
  u32(36 + uint32_t(samples) * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  tag("data");
  u32(uint32_t(samples) * 2);
  for (int i = 0; i < samples; ++i) u16(uint16_t((i % 50 < 25) ? 8000 : -8000));
  return b;
}

// One note of a second at 120 beats a minute, format 0.
inline std::vector<uint8_t> Midi() {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,                       // header, 96 ticks a beat
          'M', 'T', 'r', 'k', 0, 0, 0, 13, 0, 0x90, 60, 100, 0x81, 0x40, 0x80, 60, 0,  // note on, 192 ticks, off
          0, 0xFF, 0x2F, 0};                                                        // end of track
}

inline void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream f(name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh working directory, left again at the end.
class WorkDir {
 public:
  WorkDir() : old_(std::filesystem::current_path()) {
    char tmpl[] = "/tmp/pralo-rooms-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::current_path(dir_);
  }
  ~WorkDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
};

// Lays plain pictures over the built-in ones the art has not made yet.
inline void StandInsForMissingPictures() {
  struct Picture {
    std::string name;
    int width, height;
  };
  std::vector<Picture> pictures = {{"ZETTEL_BUTTON", 122, 83}, {"BEENDEN_GLYPH", 100, 32}, {"LOADING", 323, 185}};
  for (const auto& [name, form] : RegisteredWindows()) {
    if (name != "zettel" && name != "loading") pictures.push_back({"ROOM_" + name, 640, 480});
  }
  for (const Picture& p : pictures) {
    if (!plat::find_resource(p.name).empty()) continue;
    plat::override_resource(p.name, Bmp(p.width, p.height, [](int x, int y) { return plat::rgb(90, x & 255, y & 255); }));
  }
}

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

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StandInsForMissingPictures();
    WriteFile("vogel.wav", Wav(2205));
    WriteFile("Ahgeez.mid", Midi());
  }
  void TearDown() override {
    EndGame();
    plat::clear_resource_overrides();
  }
  // Builds the game and shows the start room, as the loop does first.
  void Start() { ASSERT_TRUE(StartGame("/usr/games/pralo")); }
  std::vector<std::string> Stack() { return StackNames(driver.stack()); }

  WorkDir dir;
  plat::HeadlessDriver driver;
};

}  // namespace gametest
