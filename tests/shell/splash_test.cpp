// The splash window: when it comes, what it shows while the windows are
// built, its film, and that nothing of it is left once the start room is up.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/audio_log.h"
#include "tests/common/damaged_files.h"
#include "platform/toolkit/text.h"
#include "rooms/Game1u1.h"
#include "shell/Splash.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

const std::string kPath = "/usr/games/pralo";

class SplashTest : public GameTest {
 protected:
  // The media device events of the splash film, as "time kind".
  static std::vector<std::string> FilmEvents() {
    std::vector<std::string> out;
    for (const auto& e : plat::media::audio_log()) {
      if (e.file == "P.avi") out.push_back(std::to_string(e.t) + " " + e.kind);
    }
    return out;
  }
  // Every backend window still there: the splash's ids must not be among them.
  std::vector<plat::WindowId> BackendWindows() {
    std::vector<plat::WindowId> ids;
    for (const auto& [id, w] : driver.backend().windows) ids.push_back(id);
    return ids;
  }
  void ExpectNothingOfTheSplashLeft(plat::WindowId splash, plat::WindowId film) {
    EXPECT_EQ(SplashScreenForm, nullptr);
    auto ids = BackendWindows();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), splash), 0);
    if (film) {
      EXPECT_EQ(std::count(ids.begin(), ids.end(), film), 0);
    }
    for (TForm* f : driver.stack()) EXPECT_NE(f->Name, "SplashScreenForm");
    EXPECT_EQ(Stack(), std::vector<std::string>{"Bei_Brunnen_und_Tor"});
    EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
    // No tick of its loop timer comes any more.
    plat::media::clear_audio_log();
    driver.advance(3000);
    EXPECT_TRUE(FilmEvents().empty());
  }
};

struct PathCase {
  std::string path;
  bool splash;
};

TEST_F(SplashTest, OnlyAProgramPathUnder64CharactersWithoutAnUpperCaseDclGetsTheSplash) {
  const std::string dir = "/opt/spiele/";
  const PathCase cases[] = {
      {dir + std::string(63 - dir.size(), 'p'), true},
      {dir + std::string(64 - dir.size(), 'p'), false},
      {dir + std::string(90 - dir.size(), 'p'), false},
      {"/opt/x.DCL/pralo", false},
      {"/opt/x.dcl/pralo", true},
      {"/opt/x.Dcl/pralo", true},
      {kPath, true},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path + " (" + std::to_string(c.path.size()) + ")");
    ASSERT_TRUE(BuildGame(c.path));
    EXPECT_EQ(SplashScreenForm != nullptr, c.splash);
    EXPECT_EQ(Stack(), c.splash ? std::vector<std::string>{"SplashScreenForm"} : std::vector<std::string>{});
    EXPECT_TRUE(Application->Reports.empty());
    EndGame();
  }
}

TEST_F(SplashTest, TheSplashIsUpWithItsFilmWhileTheWindowsAreBuiltAndGoneWithTheStartRoom) {
  WriteFile("vogel.wav", Wav(22050 * 5));
  plat::media::clear_audio_log();
  ASSERT_TRUE(BuildGame(kPath));
  ASSERT_NE(SplashScreenForm, nullptr);
  TSplashScreenForm* s = SplashScreenForm;
  EXPECT_TRUE(s->Visible());
  EXPECT_EQ(driver.active(), s);
  EXPECT_EQ(s->Caption(), "Bitte warten...");
  EXPECT_EQ(s->ClientWidth(), 385);
  EXPECT_EQ(s->ClientHeight(), 269);
  EXPECT_EQ(s->Owner(), nullptr);
  const auto& setup = driver.backend().windows.at(s->WindowId()).setup;
  EXPECT_EQ(setup.kind, plat::WindowKind::ToolWindow);
  EXPECT_EQ(setup.title, "Bitte warten...");
  EXPECT_EQ(s->ScreenLeft(), (driver.backend().screen_w - 385) / 2);
  EXPECT_TRUE(s->BorderIcons.empty());
  // The controls in their creation order, the film control hidden, the loop timer on.
  std::vector<std::string> order;
  for (int i = 0; i < s->ControlCount(); ++i) order.push_back(s->Controls(i)->Name);
  EXPECT_EQ(order, (std::vector<std::string>{"LrsBmp1", "Panel1", "mplDrehendesP"}));
  std::vector<std::string> on_panel;
  for (int i = 0; i < s->Panel1->ControlCount(); ++i) on_panel.push_back(s->Panel1->Controls(i)->Name);
  EXPECT_EQ(on_panel, (std::vector<std::string>{"Label8", "Image1", "vers1", "Label6", "Label4"}));
  EXPECT_FALSE(s->mplDrehendesP->Visible());
  EXPECT_TRUE(s->xT->Enabled());
  EXPECT_EQ(s->xT->Interval(), 1000);
  // The splash blue shows beside the "32-Bit" letters and around their keyed ground.
  const plat::Pixmap& img = driver.image(s);
  EXPECT_EQ(img.at(4, 250), plat::rgb(74, 0, 255));
  EXPECT_EQ(img.at(297, 233), plat::rgb(74, 0, 255));
  EXPECT_EQ(img.at(7, 5), s->Image1->Picture()->Bitmap.Image().at(0, 0));
  // The film plays in a window of its own, without the focus.
  TForm* film = s->mplDrehendesP->FilmWindow();
  ASSERT_NE(film, nullptr);
  EXPECT_TRUE(film->Visible());
  // Without a frame or a task-bar entry, touching the splash's lower edge, centred, and above it:
  // one picture with the splash.
  const auto& film_setup = driver.backend().windows.at(film->WindowId()).setup;
  EXPECT_EQ(film_setup.kind, plat::WindowKind::Borderless);
  EXPECT_FALSE(film_setup.in_taskbar);
  EXPECT_EQ(film->ScreenTop(), s->ScreenTop() + s->Height());
  EXPECT_EQ(film->ScreenLeft() + film->Width() / 2, s->ScreenLeft() + s->Width() / 2);
  const auto& stack = driver.backend().stack;
  const auto at = [&](plat::WindowId id) { return std::find(stack.begin(), stack.end(), id) - stack.begin(); };
  EXPECT_LT(at(film->WindowId()), at(s->WindowId()));
  EXPECT_EQ(driver.backend().focus, s->WindowId());
  const plat::WindowId splash_id = s->WindowId(), film_id = film->WindowId();
  EXPECT_EQ(FilmEvents(), (std::vector<std::string>{"0 open", "0 play"}));

  // Start-up took longer than the film: it is not started again, since no message was handled.
  driver.clock().set(driver.now() + 2500);
  Application->ShowMainForm();
  EXPECT_EQ(s->mplDrehendesP->Position(), s->mplDrehendesP->TrackLength(1));
  driver.process();
  std::vector<std::string> kinds;
  for (const auto& e : plat::media::audio_log()) {
    if (e.file == "P.avi" || e.file == "vogel.wav") kinds.push_back(e.kind + " " + e.file);
  }
  // The start room's show handler, then the splash's deactivation, then its release; the
  // film's end is noted when the media next move on.
  EXPECT_EQ(kinds, (std::vector<std::string>{"open P.avi", "play P.avi", "sound-start vogel.wav", "end P.avi",
                                             "stop P.avi", "close P.avi"}));
  ExpectNothingOfTheSplashLeft(splash_id, film_id);
  EXPECT_TRUE(Application->Reports.empty());
}

// Building the windows asks fontconfig nothing, yet the splash's lines are drawn.
TEST_F(SplashTest, TheWindowsAreBuiltWithoutFontconfigAndTheSplashTextStillDraws) {
  plat::text::shutdown();
  const int before = plat::text::fontconfig_lookups();
  ASSERT_TRUE(BuildGame(kPath));
  ASSERT_NE(SplashScreenForm, nullptr);
  TSplashScreenForm* s = SplashScreenForm;
  const plat::Pixmap with_text = driver.image(s);
  // "32-Bit" lies past the panel's right edge; the other three lines show.
  for (TLabel* l : {s->vers1, s->Label6, s->Label4}) {
    SCOPED_TRACE(l->Name);
    l->Hide();
    const plat::Pixmap& without = driver.image(s);
    l->Show();
    int x0 = 0, y0 = 0;
    l->WindowOrigin(x0, y0);
    int inked = 0;
    for (int y = y0; y < y0 + l->Height(); ++y)
      for (int x = x0; x < x0 + l->Width(); ++x) inked += with_text.at(x, y) != without.at(x, y);
    EXPECT_GT(inked, l->Width());
  }
  EXPECT_EQ(plat::text::fontconfig_lookups(), before);
  // The film's log starts empty for the next test.
  EndGame();
  plat::media::clear_audio_log();
}

TEST_F(SplashTest, WithAnErrorReportOpenDuringStartUpTheFilmStartsOverWithinASecondOfItsEnd) {
  std::filesystem::remove("vogel.wav");
  std::vector<std::string> while_open;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    d.advance(3200);
    while_open = FilmEvents();
    d.press_ok();
  };
  Start();
  ASSERT_EQ(Application->Reports.size(), 1u);
  // The film is 400 ms long; the loop timer finds it at its end once a second.
  EXPECT_EQ(while_open, (std::vector<std::string>{"0 open", "0 play", "400 end", "1000 rewind", "1000 play",
                                                  "1400 end", "2000 rewind", "2000 play", "2400 end", "3000 rewind",
                                                  "3000 play"}));
  EXPECT_EQ(SplashScreenForm, nullptr);
}

// One that stands at its start when the loop ticks (its play did not get
// under way) is started again too.
TEST_F(SplashTest, WithAnErrorReportOpenAFilmStandingAtItsStartIsStartedAgainAtTheNextTick) {
  std::filesystem::remove("vogel.wav");
  std::vector<std::string> while_open;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    d.advance(200);
    SplashScreenForm->mplDrehendesP->Stop();
    SplashScreenForm->mplDrehendesP->Rewind();
    d.advance(1000);
    while_open = FilmEvents();
    d.press_ok();
  };
  plat::media::clear_audio_log();
  Start();
  ASSERT_EQ(Application->Reports.size(), 1u);
  EXPECT_EQ(while_open, (std::vector<std::string>{"0 open", "0 play", "200 stop", "200 rewind", "1000 rewind",
                                                  "1000 play"}));
}

// A film of `frames` frames at ten a second, each a colour of its own.
std::vector<uint8_t> FilmOf(int frames) {
  media_test::FilmRecipe r{64, 48, 10, {}};
  for (int i = 0; i < frames; ++i) r.colours.push_back(plat::rgb(40 + i * 7 % 200, 250 - i * 11 % 200, i * 23 % 256));
  return media_test::avi(r);
}

// A film of `frames` frames whose pictures after the first are noise behind
// their start marker: it opens, and the rest of it cannot be decoded.
std::vector<uint8_t> FilmWithBrokenPictures(int frames) {
  std::vector<uint8_t> b = FilmOf(frames);
  const char tag[] = "00dc";
  int seen = 0;
  for (auto it = std::search(b.begin(), b.end(), tag, tag + 4); it != b.end();
       it = std::search(it + 4, b.end(), tag, tag + 4)) {
    // A chunk holds a picture (the index repeats the tag before its flags).
    if (b.end() - it < 10 || it[8] != 0xFF || it[9] != 0xD8) continue;
    if (seen++ == 0) continue;
    const size_t size = size_t(it[4]) | size_t(it[5]) << 8 | size_t(it[6]) << 16 | size_t(it[7]) << 24;
    if (size_t(b.end() - it) < 8 + size) continue;
    for (auto p = it + 10; p < it + 8 + std::ptrdiff_t(size); ++p) *p = uint8_t(0x5A ^ (p - it));
  }
  return b;
}

struct WaitCase {
  const char* what;
  int frames;         // of "P.avi"; -1: no such file
  plat::Millis input;  // when the player presses on the splash (-1: never)
  enum Input { None, Click, RightClick, Key, QuitKey } kind;
  plat::Millis shown;  // when the start room comes, measured from the film's start
  size_t reports;
  // How "P.avi" is spoiled: its pictures, or the whole file.
  enum Spoil { Whole, BrokenPictures, Garbage, Huge } spoil = Whole;
};

TEST_F(SplashTest, TheSplashStaysUpUntilItsFilmHasPlayedOnceAtLeastASecondAtMostTwoOrUntilThePlayerActs) {
  const WaitCase cases[] = {
      {"a film of 0.4 s", 4, -1, WaitCase::None, 1000, 0},
      {"a film of 1.5 s", 15, -1, WaitCase::None, 1500, 0},
      {"a film of 3 s", 30, -1, WaitCase::None, 2000, 0},
      {"a film of a minute", 600, -1, WaitCase::None, 2000, 0},
      {"a click at 0.5 s", 30, 500, WaitCase::Click, 500, 0},
      {"a right click at 0.3 s", 30, 300, WaitCase::RightClick, 300, 0},
      {"a key at 0.7 s", 30, 700, WaitCase::Key, 700, 0},
      {"Ctrl+Q at 0.6 s, which then quits", 30, 600, WaitCase::QuitKey, 600, 0},
      {"no film", -1, -1, WaitCase::None, 0, 1},
      {"a film without frames, which does not open", 0, -1, WaitCase::None, 0, 1},
      {"a film of 3 s whose pictures after the first are broken", 30, -1, WaitCase::None, 2000, 0,
       WaitCase::BrokenPictures},
      {"garbage under the film's name", 30, -1, WaitCase::None, 0, 1, WaitCase::Garbage},
      {"a film that claims 4 GB", 30, -1, WaitCase::None, 0, 1, WaitCase::Huge},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("P.avi");
    if (c.frames >= 0) {
      WriteFile("P.avi", c.spoil == WaitCase::BrokenPictures ? FilmWithBrokenPictures(c.frames) : FilmOf(c.frames));
    }
    if (c.spoil == WaitCase::Garbage) testkit::Spoil("P.avi", testkit::Damage::Garbage);
    if (c.spoil == WaitCase::Huge) testkit::Spoil("P.avi", testkit::Damage::Huge);
    plat::media::clear_audio_log();
    const plat::Millis start = driver.now();
    int film_presents = 0;
    // The player, whenever the loop waits: presses on the splash or types when the time comes.
    const std::function<void()> idle = driver.backend().on_idle;
    bool acted = false;
    driver.backend().on_idle = [&] {
      TSplashScreenForm* s = SplashScreenForm;
      if (TForm* film = s ? s->mplDrehendesP->FilmWindow() : nullptr) {
        film_presents = std::max(film_presents, driver.backend().windows[film->WindowId()].presents);
      }
      if (!s || acted || c.input < 0 || driver.now() - start < c.input) return idle();
      acted = true;
      plat::InputEvent ev;
      if (c.kind == WaitCase::Key || c.kind == WaitCase::QuitKey) {
        ev.type = plat::InputType::KeyDown;
        ev.window = s->WindowId();
        ev.key = c.kind == WaitCase::Key ? plat::kKeyOther : plat::kKeyQ;
        ev.ctrl = c.kind == WaitCase::QuitKey;
        driver.backend().queue.push_back(ev);
        return;
      }
      ev.type = plat::InputType::MouseDown;
      ev.button = c.kind == WaitCase::RightClick ? 1 : 0;
      ev.x = s->ScreenLeft() + 100;
      ev.y = s->ScreenTop() + 100;
      driver.backend().queue.push_back(ev);
      ev.type = plat::InputType::MouseUp;
      driver.backend().queue.push_back(ev);
    };
    Start();
    driver.backend().on_idle = idle;
    EXPECT_EQ(Application->Reports.size(), c.reports);
    std::vector<plat::Millis> birds;
    for (const auto& e : plat::media::audio_log()) {
      if (e.file == "vogel.wav" && e.kind == "sound-start") birds.push_back(e.t - start);
    }
    EXPECT_EQ(birds, std::vector<plat::Millis>{c.shown});
    EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
    EXPECT_EQ(SplashScreenForm, nullptr);
    // The press that ended the wait went nowhere else: no menu opened, no click reached the room.
    EXPECT_EQ(Application->MenuWindow(), nullptr);
    EXPECT_EQ(Application->Terminated(), c.kind == WaitCase::QuitKey);
    if (c.frames > 0 && c.kind == WaitCase::None && c.spoil == WaitCase::Whole) {
      // The film moved while it was held up: a picture for each frame it reached.
      EXPECT_GE(film_presents, std::min<int>(c.frames, int(c.shown / 100)) - 1);
    }
    EndGame();
  }
}

TEST_F(SplashTest, WithoutTheSplashNothingWaits) {
  const std::string path = "/opt/spiele/" + std::string(64, 'p');
  ASSERT_TRUE(StartGame(path));
  EXPECT_EQ(driver.now(), 0);
  EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
}

// The splash's lines, its panel and its film player as the player gets them.
TEST_F(SplashTest, TheSplashsLettersPanelAndFilmAreAsDefined) {
  ASSERT_TRUE(BuildGame(kPath));
  TSplashScreenForm* s = SplashScreenForm;
  ASSERT_NE(s, nullptr);
  struct Line {
    TLabel* label;
    const char* font;
    int height;
    TColor colour;
    unsigned style;
    TAlignment alignment;
  };
  const Line lines[] = {
      {s->Label8, "Arial", -12, clGray, 0, taLeftJustify},
      {s->vers1, "Arial", -15, TColor(7632058), fsBold, taRightJustify},
      {s->Label6, "Small Fonts", -7, clSilver, 0, taLeftJustify},
      {s->Label4, "Arial", -12, clGray, 0, taLeftJustify},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.label->Name);
    EXPECT_EQ(l.label->Font.Name, l.font);
    EXPECT_EQ(l.label->Font.Height, l.height);
    EXPECT_EQ(l.label->Font.Color, l.colour);
    EXPECT_EQ(l.label->Font.Style, l.style);
    EXPECT_EQ(l.label->Alignment, l.alignment);
    EXPECT_TRUE(l.label->Transparent);
  }
  // "32-Bit" stands on the panel's right edge, past what the panel shows.
  EXPECT_EQ(s->Label8->Left(), s->Panel1->Width() - 1);
  EXPECT_EQ(s->Label8->Top(), 0);
  EXPECT_EQ(s->Panel1->BevelInner, bvLowered);
  EXPECT_EQ(s->mplDrehendesP->DeviceType, dtAVIVideo);
  EXPECT_FALSE(s->mplDrehendesP->AutoRewind);
}

struct BadFilm {
  const char* what;
  std::vector<uint8_t> bytes;
  bool missing;
};

TEST_F(SplashTest, ABrokenOrMissingFilmGivesOneReportUnderTheDefaultTitleAndTheSplashStillGoes) {
  std::vector<uint8_t> garbage(3000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 31 + 7);
  const BadFilm cases[] = {{"missing", {}, true}, {"empty", {}, false}, {"garbage", garbage, false},
                           {"header only", std::vector<uint8_t>(Film().begin(), Film().begin() + 200), false}};
  for (const BadFilm& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("P.avi");
    if (!c.missing) WriteFile("P.avi", c.bytes);
    std::string title_then;
    driver.on_modal = [&](plat::HeadlessDriver& d) {
      if (title_then.empty()) title_then = Application->Title;
      d.press_ok();
    };
    ASSERT_TRUE(BuildGame(kPath));
    ASSERT_EQ(Application->Reports.size(), 1u);
    EXPECT_EQ(Application->Reports[0].caption, TApplication::DefaultTitle(kPath));
    EXPECT_EQ(title_then, TApplication::DefaultTitle(kPath));
    EXPECT_EQ(Application->Reports[0].class_name, "EMCIDeviceError");
    EXPECT_NE(Application->Reports[0].text.find("P.avi"), std::string::npos) << Application->Reports[0].text;
    // The splash stays up without film or loop.
    ASSERT_NE(SplashScreenForm, nullptr);
    EXPECT_TRUE(SplashScreenForm->Visible());
    EXPECT_EQ(SplashScreenForm->mplDrehendesP->FilmWindow(), nullptr);
    EXPECT_FALSE(SplashScreenForm->xT->Enabled());
    const plat::WindowId splash_id = SplashScreenForm->WindowId();
    Application->ShowMainForm();
    driver.process();
    // No second report for a film that never opened, and the splash is released all the same.
    EXPECT_EQ(Application->Reports.size(), 1u);
    ExpectNothingOfTheSplashLeft(splash_id, 0);
    EndGame();
  }
}

TEST_F(SplashTest, TestTellsWhetherASplashIsUpAndWritingItShowsOne) {
  ASSERT_TRUE(BuildGame("/opt/x.DCL/pralo"));
  ASSERT_EQ(SplashScreenForm, nullptr);
  Application->ShowMainForm();
  driver.process();
  {
    TSplashScreen component(nullptr);  // shows one at once
    EXPECT_TRUE(component.Test());
    ASSERT_NE(SplashScreenForm, nullptr);
    EXPECT_EQ(driver.active(), SplashScreenForm);
    // The start room taking the focus back ends it.
    driver.click(Bei_Brunnen_und_Tor, 300, 100);
    EXPECT_FALSE(component.Test());
    EXPECT_EQ(SplashScreenForm, nullptr);
    component.SetTest(false);  // either value shows one
    EXPECT_TRUE(component.Test());
  }
  // The splash outlives the component that showed it.
  EXPECT_NE(SplashScreenForm, nullptr);
}

}  // namespace
