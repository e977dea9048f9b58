/*
 * Plays small generated films, melodies and sounds through TMediaPlayer and compares its position,
 * its pictures and its errors with what the elapsed time demands. A test writes its media file
 * first, then builds a form or a bare player, opens and plays it, and moves time on with
 * driver.advance. The file has to exist before the player opens it, which with AutoOpen happens
 * while the form is being built. Sound is set up before each test and shut down after it.
 */
#include "platform/toolkit/MPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/errors.h"
#include "tests/common/audio_log.h"
#include "tests/common/media_files.h"
#include "tests/common/test_forms.h"

namespace {

using namespace plat::media;
using namespace media_test;
using plat::Millis;
using plat::Pixel;
using plat::rgb;

// Each colour fills one film picture lasting 100 ms, so the colour on screen tells which picture
// is being shown. They lie far enough apart for a rough comparison to keep them distinct.
const std::vector<Pixel> kColours = {rgb(250, 10, 10), rgb(10, 250, 10), rgb(10, 10, 250), rgb(240, 240, 240)};

// The film room's panel and player, as a room definition has them.
const char* kFilmRoom = R"(object Flieger: TFlieger
  BorderStyle = bsNone
  ClientWidth = 640
  ClientHeight = 480
  object screan: TPanel
    Left = 0
    Top = 0
    Width = 641
    Height = 481
    Caption = 'Video'
    Visible = False
    OnClick = screanClick
    object vplayer: TMediaPlayer
      Left = 8
      Top = 8
      Width = 253
      Height = 30
      VisibleButtons = [btPlay, btStop]
      AutoRewind = False
      Display = screan
      FileName = 'Video.avi'
      Visible = False
      TabOrder = 0
    end
  end
end
)";

// No Display is given here, which is what makes the film open a window of its own. Visible = False
// concerns the control, not that window.
const char* kSplash = R"(object SplashScreenForm: TSplash
  BorderStyle = bsToolWindow
  Position = poScreenCenter
  ClientWidth = 385
  ClientHeight = 269
  object mplDrehendesP: TMediaPlayer
    Left = 216
    Top = 232
    Width = 57
    Height = 30
    DeviceType = dtAVIVideo
    AutoRewind = False
    FileName = 'P.avi'
    Visible = False
    TabOrder = 1
  end
end
)";

// The name goes between the quotes as it is, so it must not contain a quote itself.
std::string melody_room(const std::string& file) {
  return "object down1: TDown\n  object sound: TMediaPlayer\n    AutoOpen = True\n    FileName = '" + file +
         "'\n    Visible = False\n  end\nend\n";
}

class MediaPlayerTest : public testkit::ToolkitTest {
 protected:
  void SetUp() override {
    capture_ = fresh_sound();
  }
  void TearDown() override { end_sound(); }
  static const Bytes& film() {
    // Built once and then shared by the tests; four pictures of 80 by 60 at ten a second run for
    // 400 ms.
    static const Bytes b = avi(FilmRecipe{80, 60, 10, kColours, 1000, 22050});
    return b;
  }
  template <class T>
  T* get(TForm* f, const std::string& name) {
    // A missing component and one of another class both end up as null here. The check only
    // records the failure and null is still returned, so callers assert on the pointer before they
    // use it.
    auto* c = dynamic_cast<T*>(f->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  WorkDir dir_;
  std::shared_ptr<CaptureSink> capture_;
};

// Pixels whose unused top byte is set: a film picture drawn as it came.
int Unclean(const plat::Pixmap& p) {
  return int(std::count_if(p.pixels.begin(), p.pixels.end(), [](plat::Pixel x) { return (x >> 24) != 0; }));
}

TEST_F(MediaPlayerTest, FilmIsDrawnIntoItsDisplayAndClicksReachThePanel) {
  write_file("Video.avi", film());
  int clicks = 0;
  auto* room = testkit::MakeForm("TFlieger", kFilmRoom, nullptr,
                                 {{"screanClick", testkit::Notify([&](TObject*) { ++clicks; })}});
  room->Show();
  driver.process();
  auto* player = get<TMediaPlayer>(room, "vplayer");
  auto* screan = get<TPanel>(room, "screan");
  ASSERT_TRUE(player && screan);
  EXPECT_EQ(player->Display, screan);
  EXPECT_EQ(player->VisibleButtons, (SetValue{"btPlay", "btStop"}));
  player->Open();
  player->Play();
  // The panel is shown only after playing has begun, so the first picture must appear although its
  // display was hidden when the film started.
  screan->Show();
  for (size_t i = 0; i < kColours.size(); ++i) {
    // Pending work is processed before looking, and time moves on only after the checks, so round
    // i sees the picture for i * 100 ms. After the fourth round the clock stands at 400, the
    // film's full length.
    driver.process();
    EXPECT_TRUE(near_colour(driver.image(room).at(320, 240), kColours[i])) << i;
    EXPECT_TRUE(near_colour(driver.image(room).at(630, 470), kColours[i])) << i;  // stretched over the panel
    EXPECT_EQ(Unclean(driver.image(room)), 0) << i;
    driver.advance(100);
  }
  EXPECT_EQ(player->Position(), player->TrackLength(1));
  driver.click(room, 320, 240);
  EXPECT_EQ(clicks, 1);
  // Played again without auto-rewind, it stays at its end.
  player->Play();
  driver.advance(100);
  // The definition sets AutoRewind to False. With a rewind the position would be 100 after this
  // second start.
  EXPECT_EQ(player->Position(), 400);
  player->Rewind();
  EXPECT_EQ(player->Position(), 0);
}

TEST_F(MediaPlayerTest, FilmWithoutDisplayHasItsOwnWindowUntilClosed) {
  write_file("P.avi", film());
  auto* splash = testkit::MakeForm("TSplash", kSplash);
  splash->Show();
  driver.process();
  auto* player = get<TMediaPlayer>(splash, "mplDrehendesP");
  ASSERT_TRUE(player);
  player->Open();
  ASSERT_NE(player->FilmWindow(), nullptr);
  player->Play();
  // 250 ms falls into the third picture, which lasts from 200 to 300, hence index 2 below.
  driver.advance(250);
  driver.process();
  TForm* window = player->FilmWindow();
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(driver.active(), splash);  // the film takes no focus
  EXPECT_EQ(window->ClientWidth(), 80);
  EXPECT_TRUE(near_colour(window->Image().at(40, 30), kColours[2]));
  EXPECT_EQ(Unclean(window->Image()), 0);
  // The id is noted while the window exists, because after Close it is the only way left to ask
  // the backend about it.
  const plat::WindowId id = window->WindowId();
  EXPECT_TRUE(driver.backend().windows.at(id).visible);
  EXPECT_GE(window->ScreenTop(), splash->ScreenTop() + splash->Height());  // below, not over the splash
  player->Stop();
  player->Close();
  EXPECT_EQ(player->FilmWindow(), nullptr);
  EXPECT_EQ(driver.backend().windows.count(id), 0u);
  // Freeing the control closes its device and the window with it.
  player->Open();
  player->Play();
  const plat::WindowId id2 = player->FilmWindow()->WindowId();
  // The player is deleted while still playing and while its form lives on, so its destructor alone
  // has to close the device and remove the window.
  delete player;
  EXPECT_EQ(driver.backend().windows.count(id2), 0u);
  EXPECT_EQ(audio_log().back().kind, "close");
}

TEST_F(MediaPlayerTest, MelodyOpensWithItsWindowAndLoopsThroughAutoRewind) {
  MidiTrack t;
  // Two notes of 96 ticks each, at 96 ticks to the quarter note, make two quarters; the default
  // MIDI tempo gives each 500 ms.
  t.program(0, 0, 73).note(0, 0, 69, 100, 96).note(0, 0, 72, 100, 96).end();
  write_file("Ahgeez.mid", smf(0, 96, {t}));  // 1000 ms at the default tempo
  auto* room = testkit::MakeForm("TDown", melody_room("Ahgeez.mid"));
  auto* sound = get<TMediaPlayer>(room, "sound");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->TrackLength(1), 1000);
  EXPECT_EQ(sound->Position(), 0);
  sound->Play();
  driver.advance(1000);
  EXPECT_EQ(sound->Position(), sound->TrackLength(1));
  sound->Play();  // at the end: rewinds first
  driver.advance(250);
  // Exactly 250 shows that playing restarted from 0, as the position would otherwise still be
  // 1000.
  EXPECT_EQ(sound->Position(), 250);
  sound->Stop();
  driver.advance(250);
  // Stop holds the position where it was; it neither runs on nor goes back to the start.
  EXPECT_EQ(sound->Position(), 250);
  // With AutoOpen the missing file makes building the form itself fail, and the error reaches the
  // caller of MakeForm.
  EXPECT_THROW(testkit::MakeForm("TDown", melody_room("fehlt.mid")), EMCIDeviceError);
}

TEST_F(MediaPlayerTest, ErrorsLeaveTheControlAsItWas) {
  write_file("C.wav", tone_wav(500, 600));
  write_file("open.wav", tone_wav(900, 600));
  TMediaPlayer player(nullptr);
  for (const auto& op : std::vector<std::function<void()>>{[&] { player.Play(); }, [&] { player.Stop(); },
                                                           [&] { player.Rewind(); },
                                                           [&] { (void)player.TrackLength(1); }})
    EXPECT_EQ(device_error(op), "Kein MCI-Gerät geöffnet");
  // Asking for the position is the exception: without a device it answers 0 where the calls above
  // throw.
  EXPECT_EQ(player.Position(), 0);

  player.FileName = "C.wav";
  player.Open();
  player.Play();
  driver.advance(200);
  player.FileName = "open.wav";
  player.Open();  // closes the playing device first
  // The first sound had reached 200, so 0 shows that nothing carries over to the new device.
  EXPECT_EQ(player.Position(), 0);
  player.Play();
  driver.advance(100);
  EXPECT_EQ(player.Position(), 100);
  player.FileName = "fehlt.wav";
  EXPECT_THROW(player.Open(), EMCIDeviceError);
  EXPECT_EQ(player.FileName, "fehlt.wav");
  EXPECT_TRUE(player.AutoRewind);
  // The failed Open had already closed open.wav, so no device is left to stop. The file name and
  // the other settings stay as they were set.
  EXPECT_THROW(player.Stop(), EMCIDeviceError);
  // A fixed device type outranks what the file is: a sound opened as a film is refused.
  player.DeviceType = dtAVIVideo;
  player.FileName = "C.wav";
  EXPECT_EQ(device_error([&] { player.Open(); }), "Das Dateiformat von C.wav wird nicht unterstützt");
  player.DeviceType = dtAutoSelect;
  // The same file opens once the type is chosen automatically, so the refusal came from the type,
  // and a failed Open does not keep the player from being used again.
  EXPECT_NO_THROW(player.Open());
}

}  // namespace
