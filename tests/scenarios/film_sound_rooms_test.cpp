// The rooms with film and sound as the player meets them: the film in the
// field, the sphere that sounds three times, the hut's own loop, and what
// missing or broken files do to them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "tests/common/audio_log.h"
#include "puzzles/Game1u3.h"
#include "rooms/Fliegeru.h"
#include "rooms/Game1u1.h"
#include "rooms/Game1uk.h"
#include "rooms/hut_ou.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

using Events = std::vector<std::string>;

// The window every route below starts from, so a route can only be walked while that window is in
// front, as it is after Start.
const char* const S = "Bei_Brunnen_und_Tor";
// Each step is a window name and the point to click in it. This route and the next share their
// first three steps and part in "hut": a click at 16,350 leads to Flieger, one at 348,348 to
// hut_u.
const Route kToFlieger = {{S, 20, 340}, {"Turm1", 16, 350}, {"schilder", 24, 360}, {"hut", 16, 350}};
const Route kToHutU = {{S, 20, 340}, {"Turm1", 16, 350}, {"schilder", 24, 360}, {"hut", 348, 348}};
// With the gate lock solved, which opens the passage.
const Route kToKugel = {{S, 312, 260},      {"Tor", 316, 200},   {"down1", 308, 280},
                        {"down2", 388, 220}, {"down3", 320, 200}, {"underroom", 232, 200}};
const At kSphere = {"Flieger", 376, 330};
const At kKugel = {"UnderroomKugel", 296, 96};

// Ten frames a second; each frame one colour.
const std::vector<plat::Pixel> kFrames = [] {
  // Even frames are blue and odd ones red, so two samples taken one frame apart must differ if the
  // film moves.
  std::vector<plat::Pixel> v;
  for (int i = 0; i < 25; ++i) v.push_back(i % 2 ? plat::rgb(230, 40, 40) : plat::rgb(40, 40, 230));
  return v;
}();
// 25 frames at 100 ms each. It has to change together with the frame count above and the rate of
// 10 in Video().
constexpr int kFilmMs = 2500;

// The film is encoded on the first call and kept for the rest of the process, so later tests only
// pay for writing it to disk.
const std::vector<uint8_t>& Video() {
  static const std::vector<uint8_t> b = media_test::avi(media_test::FilmRecipe{160, 120, 10, kFrames, 440, 22050});
  return b;
}

// Compares by the summed difference of the three channels, because an encoded and scaled frame
// does not return its exact colours. The limit of 60 cannot confuse the test colours: red and blue
// are 190 + 0 + 190 = 380 apart, red and green 190 + 160 + 0 = 350.
bool Near(plat::Pixel a, plat::Pixel b) {
  return std::abs(plat::red(a) - plat::red(b)) + std::abs(plat::green(a) - plat::green(b)) +
             std::abs(plat::blue(a) - plat::blue(b)) <
         60;
}

class FilmSoundRoomsTest : public GameTest {
 protected:
  // Puts good files in place before any game runs. Tests call Start themselves, so they can
  // replace or remove a file first. Wav takes a sample count at 22050 a second: the sphere's sound
  // lasts 500 ms and the hut's one second.
  void SetUp() override {
    GameTest::SetUp();
    WriteFile("Video.avi", Video());
    WriteFile("kugel.wav", Wav(22050 / 2));
    WriteFile("hut.wav", Wav(22050));
  }
  void Click(const At& a) { GoThrough({a}); }
  // Shows the passage control directly instead of playing through the lock, then walks the route.
  // It needs a started game with the route's first window in front.
  void GoToTheSphere() {
    Tor->down->Show();
    GoThrough(kToKugel);
  }
  // Wave channel events of one file since the log was cleared, as "time kind".
  static Events Sounds(const std::string& file) {
    // Entries keep the order of the log, for example "1930 sound-start" for an event at driver
    // time 1930. The prefix test drops other kinds, such as the "play" entry a film leaves.
    Events out;
    for (const auto& e : plat::media::audio_log()) {
      if (e.kind.rfind("sound-", 0) == 0 && e.file == file) out.push_back(std::to_string(e.t) + " " + e.kind);
    }
    return out;
  }
  // Advances in steps until the panel is gone; the time it took.
  plat::Millis UntilPanelCloses(plat::Millis limit) {
    // The clock moves in steps of 50 ms, so the result can be up to 50 ms late. A panel that never
    // closes gives a result equal to or above the limit, which is why callers check that it is
    // below.
    const plat::Millis from = driver.now();
    while (Flieger->screan->Visible() && driver.now() - from < limit) driver.advance(50);
    return driver.now() - from;
  }
};

// Follows one showing from click to close: panel and closer come on together, the picture changes
// and fills the panel, and at the end both go off and the film is back at 0.
TEST_F(FilmSoundRoomsTest, TheSphereShowsTheFilmInThePanelWhichClosesWithinASecondOfItsEnd) {
  Start();
  GoThrough(kToFlieger);
  plat::media::clear_audio_log();
  Click(kSphere);
  EXPECT_TRUE(Flieger->screan->Visible());
  EXPECT_TRUE(Flieger->ScreanCloserT->Enabled());
  EXPECT_EQ(Flieger->vplayer->TrackLength(1), kFilmMs);
  // The film fills the panel and moves.
  const plat::Millis t0 = driver.now();
  // 150 ms is the middle of the second frame, which is red, and 100 ms later is the middle of the
  // third, which is blue. Sampling mid-frame keeps clear of the moments when the picture changes.
  driver.advance(150);
  const plat::Pixel a = driver.image(Flieger).at(320, 240);
  driver.advance(100);
  const plat::Pixel b = driver.image(Flieger).at(320, 240);
  EXPECT_TRUE(Near(a, plat::rgb(230, 40, 40)) || Near(a, plat::rgb(40, 40, 230))) << std::hex << a;
  EXPECT_NE(Near(a, plat::rgb(230, 40, 40)), Near(b, plat::rgb(230, 40, 40))) << "frames at " << t0;
  // The film is only 160 by 120, so a matching pixel near the far corner shows that it was scaled
  // up and not drawn at its own size.
  EXPECT_TRUE(Near(driver.image(Flieger).at(635, 475), b)) << "stretched over the whole panel";
  bool played = false;
  for (const auto& e : plat::media::audio_log()) played |= e.kind == "play" && e.file == "Video.avi";
  EXPECT_TRUE(played);
  // The film's end comes at its length; the panel goes within the next second.
  const plat::Millis start = driver.now() - Flieger->vplayer->Position();
  // This wait begins when the film is already 250 ms in, so the bounds below use the time since
  // the film's start, worked out from the player's position, and not this shorter span.
  const plat::Millis took = UntilPanelCloses(5000);
  const plat::Millis closed = driver.now() - start;
  EXPECT_GE(closed, kFilmMs);
  EXPECT_LE(closed, kFilmMs + 1000);
  EXPECT_LT(took, 5000);
  EXPECT_FALSE(Flieger->ScreanCloserT->Enabled());
  EXPECT_EQ(Flieger->vplayer->Position(), 0) << "rewound";
  // The hotspot is found at the sphere's point again, so the hidden panel no longer covers it and
  // the film can be started once more.
  EXPECT_EQ(Flieger->ControlAtPos(376, 330), Flieger->KugelHotspot);
  EXPECT_TRUE(Application->Reports.empty());
}

// Hiding the panel does not stop the film or its closer. The closer has to stay enabled, as it
// still has the film's end to deal with while the player is in another room.
TEST_F(FilmSoundRoomsTest, AClickOnThePanelHidesItAndTheFilmRunsOnUnseenAcrossAVisitToTheHut) {
  Start();
  GoThrough(kToFlieger);
  Click(kSphere);
  driver.advance(300);
  driver.click(Flieger, 100, 100);
  EXPECT_FALSE(Flieger->screan->Visible());
  EXPECT_TRUE(Flieger->ScreanCloserT->Enabled());
  Click({"Flieger", 620, 400});  // to the hut
  EXPECT_EQ(driver.active(), Window("hut"));
  driver.advance(700);
  // 300 ms before the panel was hidden plus 700 ms in the hut. The clicks between rooms take no
  // driver time, so the sum is exact.
  EXPECT_EQ(Flieger->vplayer->Position(), 1000) << "still playing";
  Click({"hut", 16, 350});  // back: the panel stays hidden
  EXPECT_EQ(driver.active(), Flieger);
  EXPECT_FALSE(Flieger->screan->Visible());
  // This brings the film's clock to 3500 ms, its length plus the second the closer may take, so
  // the closer must have finished by now.
  driver.advance(kFilmMs);
  EXPECT_FALSE(Flieger->ScreanCloserT->Enabled());
  EXPECT_EQ(Flieger->vplayer->Position(), 0);
}

// A second click while the film runs unseen must go back to the beginning and show the panel, not
// reveal the film at 1200 ms.
TEST_F(FilmSoundRoomsTest, TheSphereClickedAgainAfterHidingThePanelStartsTheFilmAfresh) {
  Start();
  GoThrough(kToFlieger);
  Click(kSphere);
  driver.advance(1200);
  driver.click(Flieger, 100, 100);
  ASSERT_EQ(Flieger->vplayer->Position(), 1200);
  Click(kSphere);
  EXPECT_EQ(Flieger->vplayer->Position(), 0);
  EXPECT_TRUE(Flieger->screan->Visible());
  driver.advance(500);
  EXPECT_EQ(Flieger->vplayer->Position(), 500);
  const plat::Millis took = UntilPanelCloses(5000);
  // The wait starts 500 ms into the restarted film, so 500 is added to measure from the restart.
  // Were the old run still timing the panel, it would close 1200 ms too early.
  EXPECT_GE(took + 500, kFilmMs);
  EXPECT_LE(took + 500, kFilmMs + 1000);
}

// Films made elsewhere under "Video.avi": B-frames, which the decoder gives
// in another order than the file holds them, other frame sizes, no sound.
// Each plays stretched over the panel, picture by picture in its order, draws
// nothing in any other window, and the panel closes after it.
TEST_F(FilmSoundRoomsTest, FilmsMadeElsewherePlayInThePanelAndNowhereElse) {
  // Three colours in turn, because with only two a swapped order could still look right: each
  // frame differs from both of its neighbours, and those differ from each other.
  const std::vector<plat::Pixel> cycle = {plat::rgb(230, 40, 40), plat::rgb(40, 200, 40), plat::rgb(40, 40, 230)};
  std::vector<plat::Pixel> colours;
  for (int i = 0; i < 15; ++i) colours.push_back(cycle[size_t(i) % cycle.size()]);
  struct Row {
    const char* what;
    media_test::FilmRecipe recipe;
  };
  // At ten frames a second the 15 colours last 1500 ms. A tone of 0 Hz stands for a film without
  // sound and selects the silence check further down.
  const Row rows[] = {
      {"MPEG-4 with B-frames", {160, 120, 10, colours, 440, 22050, "mpeg4", 2, 6}},
      {"H.264 with B-frames, wide", {200, 60, 10, colours, 440, 48000, "libx264", 3, 8}},
      {"larger than the panel, no sound", {800, 600, 10, colours, 0, 22050, "mjpeg", 0, 12}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // An FFmpeg build without this encoder cannot make the film, so the row is skipped with a note
    // and does not fail.
    if (!media_test::have_encoder(row.recipe.codec)) {
      std::cout << "left out, FFmpeg has no " << row.recipe.codec << " encoder: " << row.what << "\n";
      continue;
    }
    WriteFile("Video.avi", media_test::avi(row.recipe));
    Start();
    GoThrough(kToFlieger);
    const std::vector<std::string> stack = Stack();
    // The pictures are stored by value, so they hold the state before the click and can be
    // compared with what the windows show after the film.
    std::vector<std::pair<TForm*, plat::Pixmap>> others;
    for (TForm* f : driver.stack())
      if (f != Flieger) others.emplace_back(f, driver.image(f));
    // The capture has to be running before the click, or the start of the film's sound would be
    // missed. t0 marks the film's start within it.
    const auto capture = media_test::fresh_sound();
    const plat::Millis t0 = driver.now();
    Click(kSphere);
    ASSERT_TRUE(Application->Reports.empty()) << Application->Reports[0].text;
    ASSERT_TRUE(Flieger->screan->Visible());
    EXPECT_EQ(Flieger->vplayer->TrackLength(1), 1500);
    // Shifts the samples to the middle of each frame: frame 0 is read at 50 ms, frame 14 at 1450
    // ms.
    driver.advance(50);
    for (size_t i = 0; i < colours.size(); ++i, driver.advance(100)) {
      SCOPED_TRACE(i);
      const plat::Pixmap& img = driver.image(Flieger);
      // The centre and two opposite corners. The 200 by 60 film would fail at the corners if it
      // were shown with bars to keep its shape.
      for (auto [x, y] : {std::pair{320, 240}, {2, 2}, {637, 477}})
        EXPECT_TRUE(Near(img.at(x, y), colours[i])) << std::hex << img.at(x, y) << " at " << std::dec << x << "," << y;
    }
    EXPECT_EQ(Stack(), stack) << "no window of its own";
    for (const auto& [f, before] : others) EXPECT_TRUE(driver.image(f).pixels == before.pixels) << f->Name;
    // Leaves out the first and last 100 ms of the film, so the level is measured on steady tone
    // only.
    const std::vector<float> sound = capture->channel(0, t0 + 100, t0 + 1400);
    if (row.recipe.tone_hz > 0) {
      EXPECT_NEAR(media_test::level_at(sound, row.recipe.tone_hz), 0.5, 0.05);
    } else {
      EXPECT_LT(media_test::peak(sound), 1e-6);
    }
    media_test::end_sound();
    EXPECT_LT(UntilPanelCloses(3000), 3000);
    EXPECT_EQ(Flieger->vplayer->Position(), 0);
    EXPECT_TRUE(Application->Reports.empty());
    EndGame();
  }
}

// Missing and empty files both have no bytes, so the flag is what tells them apart.
struct BadFile {
  const char* what;
  std::vector<uint8_t> bytes;  // empty with missing: no file at all
  bool missing;
};

// Gives four kinds of damage to a good file. The truncated one keeps the first third, so its
// header is intact. The garbage is computed and not random, so each run gets the same bytes: i = 1
// gives 7919 >> 3 = 989, stored as 221.
std::vector<BadFile> BadFiles(const std::vector<uint8_t>& good) {
  std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 3));
  std::vector<uint8_t> garbage(4000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 7919 >> 3);
  return {{"missing", {}, true}, {"empty", {}, false}, {"truncated", truncated, false}, {"garbage", garbage, false}};
}

TEST_F(FilmSoundRoomsTest, ABrokenFilmIsReportedAndLeavesTheFieldIdleForTheNextTry) {
  for (const BadFile& bad : BadFiles(Video())) {
    SCOPED_TRACE(bad.what);
    // Needed for the missing case, since SetUp or the round before has left a file there. Removing
    // a file that does not exist is no error.
    std::filesystem::remove("Video.avi");
    if (!bad.missing) WriteFile("Video.avi", bad.bytes);
    Start();
    GoThrough(kToFlieger);
    Click(kSphere);
    if (std::string(bad.what) == "truncated") {
      // What decodes plays; the panel closes at the end of the decodable part.
      EXPECT_TRUE(Application->Reports.empty());
      EXPECT_LT(UntilPanelCloses(5000), 5000);
    } else {
      // The failed click must leave exactly one report, no panel and no running closer. Otherwise
      // the retry below would not start from an idle room.
      ASSERT_EQ(Application->Reports.size(), 1u);
      const std::string text = Application->Reports[0].text;
      EXPECT_NE(text.find("Video.avi"), std::string::npos) << text;
      EXPECT_EQ(text.back(), '.');
      EXPECT_FALSE(Flieger->screan->Visible());
      EXPECT_FALSE(Flieger->ScreanCloserT->Enabled());
      EXPECT_EQ(driver.active(), Flieger);
      // The file put right, the next click plays.
      WriteFile("Video.avi", Video());
      Click(kSphere);
      EXPECT_TRUE(Flieger->screan->Visible());
      EXPECT_EQ(Application->Reports.size(), 1u);
    }
    EndGame();
    plat::media::clear_audio_log();
  }
}

// The closer is still enabled from the first showing when the second one fails to open, so it goes
// on polling a player without a film. Those polls must not add reports of their own.
TEST_F(FilmSoundRoomsTest, AFilmThatFailsToOpenWhileTheCloserRunsGivesOneReportNotOneASecond) {
  Start();
  GoThrough(kToFlieger);
  Click(kSphere);
  driver.advance(500);
  driver.click(Flieger, 100, 100);  // hidden; the closer still polls
  std::filesystem::remove("Video.avi");
  Click(kSphere);
  ASSERT_EQ(Application->Reports.size(), 1u);
  ASSERT_TRUE(Flieger->ScreanCloserT->Enabled());
  // Long enough for several polls, so a report from each would raise the count well above one.
  driver.advance(5000);
  EXPECT_EQ(Application->Reports.size(), 1u);
  EXPECT_FALSE(Flieger->screan->Visible());
  // The room still works once the film is back.
  WriteFile("Video.avi", Video());
  Click(kSphere);
  EXPECT_TRUE(Flieger->screan->Visible());
  EXPECT_LT(UntilPanelCloses(5000), 5000);
}

// Clicks during a running series neither restart nor lengthen it: the times count from the first
// click, and the four that follow at 100 ms intervals change nothing.
TEST_F(FilmSoundRoomsTest, QuickClicksOnTheSphereGiveOneSeriesOfThreeAtItsTimes) {
  Start();
  GoToTheSphere();
  ASSERT_EQ(driver.active(), UnderroomKugel);
  plat::media::clear_audio_log();
  const plat::Millis t = driver.now();
  for (int i = 0; i < 5; ++i) {
    Click(kKugel);
    driver.advance(100);
  }
  // The five clicks have used 500 ms, so this ends at t + 8000, well after the last sound's end at
  // 5790 + 500 = 6290. A fourth tick at 7720 would show up in the log.
  driver.advance(8000 - 500);
  auto at = [&](plat::Millis ms) { return std::to_string(t + ms); };
  EXPECT_EQ(Sounds("kugel.wav"), (Events{at(1930) + " sound-start", at(1930 + 500) + " sound-end",
                                         at(3860) + " sound-start", at(3860 + 500) + " sound-end",
                                         at(5790) + " sound-start", at(5790 + 500) + " sound-end"}));
  EXPECT_FALSE(UnderroomKugel->sounder->Enabled());
  // A click after the series starts a new one, which goes on when the player has left.
  plat::media::clear_audio_log();
  const plat::Millis t2 = driver.now();
  Click(kKugel);
  Click({"UnderroomKugel", 320, 450});
  EXPECT_EQ(driver.active(), Window("underroom"));
  // Covers the third start at 5790 but not its end at 6290, so only the starts are counted.
  driver.advance(6000);
  int starts = 0;
  for (const auto& e : plat::media::audio_log()) starts += e.kind == "sound-start" && e.file == "kugel.wav";
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(Sounds("kugel.wav").front(), std::to_string(t2 + 1930) + " sound-start");
}

// The sound lasts 2500 ms and the ticks are 1930 ms apart. The first runs until 4430, so the tick
// at 3860 is refused and not queued, yet it counts as one of the three. The tick at 5790 finds the
// channel free again.
TEST_F(FilmSoundRoomsTest, AKugelSoundLongerThanATickLeavesTheTickWhileItPlaysSilent) {
  WriteFile("kugel.wav", Wav(22050 * 5 / 2));
  Start();
  GoToTheSphere();
  plat::media::clear_audio_log();
  const plat::Millis t = driver.now();
  Click(kKugel);
  driver.advance(9000);
  auto at = [&](plat::Millis ms) { return std::to_string(t + ms); };
  EXPECT_EQ(Sounds("kugel.wav"), (Events{at(1930) + " sound-start", at(3860) + " sound-refused",
                                         at(1930 + 2500) + " sound-end", at(5790) + " sound-start",
                                         at(5790 + 2500) + " sound-end"}));
}

TEST_F(FilmSoundRoomsTest, TheHutLoopsItsOwnSoundExactlyWhileItIsShown) {
  // Thirty seconds, so that this sound does not run out by itself during the test and every stop
  // in the log comes from a change of room.
  WriteFile("vogel.wav", Wav(22050 * 30));
  Start();
  GoThrough(kToHutU);
  plat::media::clear_audio_log();
  Click({"hut_u", 356, 24});
  driver.advance(3500);  // the one-second loop runs on
  EXPECT_TRUE(hut_o->s->Active());
  // A single entry after 3.5 seconds: the loop's repeats are not logged as new starts.
  EXPECT_EQ(Sounds("hut.wav"), Events{std::to_string(driver.now() - 3500) + " sound-start"});
  Click({"hut_o", 348, 464});
  EXPECT_EQ(driver.active(), Window("hut_u"));
  Events kinds;
  for (const auto& e : plat::media::audio_log()) {
    if (e.kind.rfind("sound-", 0) == 0) kinds.push_back(e.kind + " " + e.file);
  }
  // The order matters here: each room's sound is stopped before the next one starts, both on the
  // way in and on the way out.
  EXPECT_EQ(kinds, (Events{"sound-stop vogel.wav", "sound-start hut.wav", "sound-stop hut.wav", "sound-start vogel.wav"}));
  driver.advance(3000);
  EXPECT_EQ(Sounds("hut.wav").size(), 2u) << "no loop after leaving";
}

TEST_F(FilmSoundRoomsTest, TheTowerTopStaysQuietThroughAllItsCloseViews) {
  WriteFile("vogel.wav", Wav(22050 * 30));
  Start();
  GoThrough({{S, 20, 340}, {"Turm1", 247, 285}});
  plat::media::clear_audio_log();
  const std::string entered = std::to_string(driver.now());
  GoThrough({{"Turm2", 324, 108},
      {"Turm_oben", 24, 300},
      {"sofa", 16, 200},
      {"Turm_oben", 150, 240},
      {"tisch", 620, 200},
      {"sessel", 620, 200},
      {"schrank", 620, 200},
      {"regal", 600, 200}});
  // One stop on entering and nothing more, so moving between the close views must neither start
  // the sound nor stop it again.
  EXPECT_EQ(Sounds("vogel.wav"), Events{entered + " sound-stop"});
  Click({"Turm_oben", 436, 460});
  EXPECT_EQ(driver.active(), Window("Turm2"));
  EXPECT_EQ(Sounds("vogel.wav").back(), std::to_string(driver.now()) + " sound-start");
}

// "hut.wav" and "kugel.wav" as a player may put them there, in the
// encodings WAVs come in: each plays in its room at its own level.
TEST_F(FilmSoundRoomsTest, RoomSoundsInOtherWaveEncodingsPlay) {
  struct Row {
    const char* codec;
    int channels, rate;
  };
  const Row rows[] = {{"pcm_u8", 1, 22050},        {"pcm_s16le", 1, 11025}, {"pcm_s24le", 2, 44100},
                      {"pcm_s32le", 1, 32000},     {"pcm_f32le", 2, 48000}, {"adpcm_ima_wav", 1, 22050},
                      {"adpcm_ms", 2, 22050},      {"pcm_alaw", 1, 8000},   {"pcm_mulaw", 2, 8000}};
  constexpr double kHz = 700;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.codec) + " " + std::to_string(row.channels) + " " + std::to_string(row.rate));
    const std::vector<uint8_t> sound =
        media_test::encoded_wav(media_test::tone(kHz, 0.5, row.rate, 500), row.channels, row.rate, row.codec);
    WriteFile("hut.wav", sound);
    WriteFile("kugel.wav", sound);
    Start();
    ASSERT_TRUE(Application->Reports.empty()) << Application->Reports[0].text;
    // The hut's loop.
    GoThrough(kToHutU);
    auto capture = media_test::fresh_sound();
    plat::media::clear_audio_log();
    plat::Millis t = driver.now();
    Click({"hut_u", 356, 24});
    driver.advance(1200);
    EXPECT_EQ(Sounds("hut.wav"), Events{std::to_string(t) + " sound-start"});
    // The first pass is measured from 20 to 480 ms and the second from 520 to 980, keeping clear
    // of the seam at 500. Reading channel 1 for the second pass also shows that mono files reach
    // both sides.
    EXPECT_NEAR(media_test::level_at(capture->channel(0, t + 20, t + 480), kHz), 0.5, 0.08);
    EXPECT_NEAR(media_test::level_at(capture->channel(1, t + 520, t + 980), kHz), 0.5, 0.08) << "looped";
    // The capture ends before the windows are closed down to the last one, from which the route to
    // the sphere starts.
    media_test::end_sound();
    while (driver.stack().size() > 1) driver.stack().front()->Close();
    // The sphere's first tick.
    GoToTheSphere();
    capture = media_test::fresh_sound();
    plat::media::clear_audio_log();
    t = driver.now();
    Click(kKugel);
    // Takes in the whole first sound, from 1930 to 2430, and stops before the second tick at 3860.
    driver.advance(2500);
    ASSERT_FALSE(Sounds("kugel.wav").empty());
    EXPECT_EQ(Sounds("kugel.wav")[0], std::to_string(t + 1930) + " sound-start");
    EXPECT_NEAR(media_test::level_at(capture->channel(0, t + 1950, t + 2400), kHz), 0.5, 0.08);
    media_test::end_sound();
    EXPECT_TRUE(Application->Reports.empty());
    EndGame();
  }
}

// A missing file is reported once, at the start of the game; empty, truncated and garbage files
// give no report. In all cases the rooms can be entered, used and left.
TEST_F(FilmSoundRoomsTest, BrokenRoomSoundsAreReportedOnlyWhenMissingAndNeverStopTheRooms) {
  for (const char* file : {"hut.wav", "kugel.wav"}) {
    std::vector<uint8_t> good = Wav(22050);
    for (const BadFile& bad : BadFiles(good)) {
      SCOPED_TRACE(std::string(file) + " " + bad.what);
      std::filesystem::remove(file);
      if (!bad.missing) WriteFile(file, bad.bytes);
      Start();
      if (bad.missing) {
        ASSERT_EQ(Application->Reports.size(), 1u);
        EXPECT_EQ(Application->Reports[0].text, std::string("Datei ") + file + " kann nicht geöffnet werden.");
        EXPECT_EQ(Application->Reports[0].caption, "PRALO");
      } else {
        EXPECT_TRUE(Application->Reports.empty());
      }
      // The rooms still play as far as their sounds let them.
      if (std::string(file) == "hut.wav") {
        GoThrough(kToHutU);
        Click({"hut_u", 356, 24});
        driver.advance(2000);
        Click({"hut_o", 348, 464});
        EXPECT_EQ(driver.active(), Window("hut_u"));
      } else {
        GoToTheSphere();
        Click(kKugel);
        // Longer than the three ticks, the last at 5790, so the series must have ended and
        // switched its timer off even when no sound could be played.
        driver.advance(8000);
        EXPECT_FALSE(UnderroomKugel->sounder->Enabled());
        Click({"UnderroomKugel", 320, 450});
        EXPECT_EQ(driver.active(), Window("underroom"));
      }
      // Counted again after the visit, so a room that tries to play its bad sound must not add a
      // report.
      EXPECT_EQ(Application->Reports.size(), bad.missing ? 1u : 0u);
      EndGame();
    }
    // Puts the good file back, so that the rounds for the next file have only that one broken.
    WriteFile(file, good);
  }
}

}  // namespace
