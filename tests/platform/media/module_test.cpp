// The film and MIDI modules behind the devices: a module that cannot be
// loaded is the device's German error, the device stays usable, and once the
// folder is put right the next use loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/errors.h"
#include "tests/common/audio_log.h"
#include "platform/media/device.h"
#include "platform/media/media_errors.h"
#include "tests/common/media_files.h"
#include "tests/common/modules.h"

namespace {

using namespace plat::media;
using namespace media_test;
namespace fs = std::filesystem;

// The class name and text of what `fn` throws; empty when it throws nothing.
std::pair<std::string, std::string> thrown(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EMCIModuleError& e) {
    return {e.ClassName(), e.Message()};
  }
  return {};
}

class ModuleTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // With sound: only the module plays it.
    write_file("f.avi", avi(FilmRecipe{32, 24, 10, {plat::rgb(255, 0, 0), plat::rgb(0, 0, 255)}, 1000}));
    write_file("silent.avi", avi(FilmRecipe{32, 24, 10, {plat::rgb(255, 0, 0), plat::rgb(0, 0, 255)}}));
    write_file("m.mid", smf(0, 96, {MidiTrack().program(0, 0, 73).note(0, 0, 69, 110, 192).end()}));
  }
};

TEST_F(ModuleTest, AFilmWithoutItsModuleIsTheDevicesErrorUntilTheFolderIsPutRight) {
  for (const testkit::BadModuleFolder& bad : testkit::BadModuleFolders()) {
    SCOPED_TRACE(bad.what);
    MediaDevice dev;
    {
      testkit::ModuleDirs dirs(bad.make());
      EXPECT_EQ(thrown([&] { dev.open("f.avi"); }),
                std::make_pair(std::string("EMCIDeviceError"),
                               std::string("Das Modul pralo_film.so für Filme kann nicht geladen werden")));
      EXPECT_FALSE(dev.is_open());
    }
    dev.open("f.avi");
    EXPECT_EQ(dev.length(), 200);
    EXPECT_EQ(dev.video_width(), 32);
  }
}

// A silent MJPEG film, as the splash's own, needs no module at all.
TEST_F(ModuleTest, ASilentMotionJpegFilmPlaysWithoutTheModule) {
  for (const testkit::BadModuleFolder& bad : testkit::BadModuleFolders()) {
    SCOPED_TRACE(bad.what);
    testkit::ModuleDirs dirs(bad.make());
    MediaDevice dev;
    std::vector<plat::Pixel> shown;
    dev.set_frame_sink([&](std::shared_ptr<const plat::Pixmap> p) { shown.push_back(p->at(16, 12) & 0xFFFFFF); });
    dev.open("silent.avi");
    EXPECT_EQ(dev.length(), 200);
    dev.play();
    advance_to(clock_.now() + 300);
    EXPECT_EQ(dev.position(), 200);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(near_colour(shown[0], plat::rgb(255, 0, 0)));
    EXPECT_TRUE(near_colour(shown[1], plat::rgb(0, 0, 255)));
  }
}

TEST_F(ModuleTest, AMelodyOpensWithoutItsModuleAndOnlyItsPlayFails) {
  plat::Millis t = 0;
  for (const testkit::BadModuleFolder& bad : testkit::BadModuleFolders()) {
    SCOPED_TRACE(bad.what);
    MediaDevice dev;
    {
      testkit::ModuleDirs dirs(bad.make());
      dev.open("m.mid");  // read and checked by us: no module yet
      EXPECT_EQ(dev.length(), 1000);
      clear_audio_log();
      EXPECT_EQ(thrown([&] { dev.play(); }),
                std::make_pair(std::string("EMCIDeviceError"),
                               std::string("Das Modul pralo_midi.so für Melodien kann nicht geladen werden")));
      advance_to(t += 300);
      EXPECT_FALSE(dev.playing());
      EXPECT_EQ(dev.position(), 0);
      for (const AudioEvent& e : audio_log()) EXPECT_NE(e.kind, "play");
      EXPECT_EQ(peak(left(t - 250, t)), 0.0);  // after the last case's fade
    }
    // The same device plays once the module is there.
    dev.play();
    advance_to(t += 300);
    EXPECT_TRUE(dev.playing());
    EXPECT_EQ(dev.position(), 300);
    EXPECT_GT(peak(left(t - 250, t)), 0.01);
    dev.close();
  }
}

}  // namespace
