// The start room: its cursors, the hover reveal of the two buttons, the
// pop-up menu, quitting, the gate picture and the ambient sound.
#include <gtest/gtest.h>

#include "tests/common/audio_log.h"
#include "puzzles/Game1u3.h"
#include "puzzles/zettelu.h"
#include "rooms/Game1u1.h"
#include "rooms/Game1u2.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

class StartRoomTest : public GameTest {
 protected:
  TBei_Brunnen_und_Tor* room() { return Bei_Brunnen_und_Tor; }
  // A picture file whose pixel (x, y) tells where it came from.
  static void WriteGatePicture(const std::string& name, int blue) {
    plat::Pixmap p(640, 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) p.at(x, y) = plat::rgb(x & 255, y & 255, blue);
    WriteFile(name, plat::encode_bmp24(p));
  }
  // Leaves the fountain, which activates the start room again.
  void ReturnToStart() {
    driver.click(room(), 532, 332);
    driver.click(Brunnen, 320, 455);
    ASSERT_EQ(driver.active(), room());
  }
  std::vector<std::string> ChannelEvents() {
    std::vector<std::string> out;
    for (const auto& e : plat::media::audio_log()) {
      if (e.kind.rfind("sound-", 0) == 0) out.push_back(e.kind + " " + e.file);
    }
    return out;
  }
};

TEST_F(StartRoomTest, TheFiveCursorsAreRegisteredFromTheBuiltInResources) {
  Start();
  const std::pair<const char*, int> cursors[] = {{"UP", 8}, {"DOWN", 2}, {"LEFT", 4}, {"RIGHT", 6}, {"HAND", 7}};
  for (auto [name, number] : cursors) {
    plat::CursorShape expected;
    ASSERT_TRUE(TScreen::LoadCursorResource(name, expected)) << name;
    ASSERT_TRUE(Screen->HasCursor(number)) << number;
    plat::CursorShape got = Screen->CursorFor(number);
    EXPECT_EQ(got.xor_mask, expected.xor_mask) << name;
    EXPECT_EQ(got.and_mask, expected.and_mask) << name;
    EXPECT_EQ(got.hot_x, 0);
    EXPECT_EQ(got.hot_y, 0);
  }
  EXPECT_FALSE(Screen->HasCursor(5));
  // The hover zones and the bare picture keep the standard arrow.
  for (auto [x, y] : {std::pair{50, 20}, std::pair{580, 20}, std::pair{300, 100}}) {
    driver.move(room(), x, y);
    EXPECT_EQ(driver.cursor().system, plat::CursorShape::Arrow) << x << "," << y;
  }
}

TEST_F(StartRoomTest, TheQuitButtonShowsOverItsCornerAndHidesOnlyOverTheBarePicture) {
  Start();
  EXPECT_FALSE(room()->Beenden->Visible());
  driver.move(room(), 104, 40);  // the corner of Hotspot1
  EXPECT_TRUE(room()->Beenden->Visible());
  // Over the button, over the two rows of Hotspot1 below it, over click areas: it stays.
  for (auto [x, y] : {std::pair{50, 20}, std::pair{50, 39}, std::pair{50, 40}, std::pair{312, 260},
                      std::pair{20, 300}, std::pair{580, 20}}) {
    driver.move(room(), x, y);
    EXPECT_TRUE(room()->Beenden->Visible()) << x << "," << y;
  }
  // The button covers Hotspot1's top rows: moves there reach the button, not the zone.
  EXPECT_EQ(room()->ControlAtPos(50, 20), room()->Beenden);
  EXPECT_EQ(room()->ControlAtPos(50, 40), room()->Hotspot1);
  driver.move(room(), 300, 100);
  EXPECT_FALSE(room()->Beenden->Visible());
  // Just outside the zone nothing shows it.
  driver.move(room(), 105, 20);
  driver.move(room(), 50, 41);
  EXPECT_FALSE(room()->Beenden->Visible());
}

TEST_F(StartRoomTest, TheNotesButtonCoversItsZoneAndBothButtonsHideTogether) {
  Start();
  driver.move(room(), 560, 10);
  EXPECT_TRUE(room()->zet->Visible());
  EXPECT_EQ(room()->ControlAtPos(600, 30), room()->zet);
  driver.move(room(), 20, 20);
  EXPECT_TRUE(room()->Beenden->Visible());
  EXPECT_TRUE(room()->zet->Visible());
  driver.move(room(), 300, 100);
  EXPECT_FALSE(room()->Beenden->Visible());
  EXPECT_FALSE(room()->zet->Visible());
  // Made visible from elsewhere, the notes button stays until a move over the bare picture.
  room()->zet->Show();
  driver.move(room(), 312, 260);
  EXPECT_TRUE(room()->zet->Visible());
  driver.move(room(), 300, 100);
  EXPECT_FALSE(room()->zet->Visible());
}

TEST_F(StartRoomTest, TheNotesButtonShowsTheFoundNotesWindow) {
  Start();
  driver.move(room(), 600, 30);
  driver.click(room(), 600, 30);
  EXPECT_EQ(driver.active(), zettel);
  EXPECT_TRUE(zettel->Visible());
}

TEST_F(StartRoomTest, TheQuitButtonEndsTheGame) {
  Start();
  driver.move(room(), 50, 20);
  driver.click(room(), 50, 20);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(StartRoomTest, ThePopupMenuOffersBeendenAnywhereOverTheRoom) {
  Start();
  driver.move(room(), 20, 20);  // the quit button shows
  // Bare picture, a click area, the hover zone of the notes button, the quit button.
  for (auto [x, y] : {std::pair{300, 100}, std::pair{312, 260}, std::pair{580, 20}, std::pair{50, 20}}) {
    driver.right_click(room(), x, y);
    TForm* menu = Application->MenuWindow();
    ASSERT_NE(menu, nullptr) << x << "," << y;
    ASSERT_EQ(room()->Menue->Items.size(), 1u);
    EXPECT_EQ(room()->Menue->Items[0]->Caption, "Beenden");
    EXPECT_EQ(Stack(), std::vector<std::string>{"Bei_Brunnen_und_Tor"});  // the right button moves nobody
    driver.key(plat::kKeyEscape);
    ASSERT_EQ(Application->MenuWindow(), nullptr);
  }
  EXPECT_FALSE(Application->Terminated());
  driver.right_click(room(), 300, 100);
  driver.click(Application->MenuWindow(), 20, 10);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(StartRoomTest, ThePictureFollowsTheGateFlagOnEveryActivation) {
  WriteGatePicture("bild1o.bmp", 7);
  Start();
  const plat::Pixel built_in = driver.image(room()).at(0, 0);
  struct Flag {
    const char* caption;
    bool opens;
  };
  for (Flag f : {Flag{"", false}, Flag{"false", false}, Flag{"True", false}, Flag{"true ", false},
                 Flag{" true", false}, Flag{"TRUE", false}}) {
    Tor->dooropen->SetCaption(f.caption);
    ReturnToStart();
    EXPECT_EQ(driver.image(room()).at(0, 0), built_in) << "'" << f.caption << "'";
  }
  Tor->dooropen->SetCaption("true");
  ReturnToStart();
  // Centred: the file's pixel (4, 4) lies at the window's top left.
  EXPECT_EQ(driver.image(room()).at(0, 0), plat::rgb(4, 4, 7));
  EXPECT_EQ(driver.image(room()).at(631, 471), plat::rgb(635 & 255, 475 & 255, 7));
  // The file is read again on each return.
  WriteGatePicture("bild1o.bmp", 99);
  ReturnToStart();
  EXPECT_EQ(driver.image(room()).at(0, 0), plat::rgb(4, 4, 99));
  // Another flag leaves whatever picture is there.
  Tor->dooropen->SetCaption("false");
  ReturnToStart();
  EXPECT_EQ(driver.image(room()).at(0, 0), plat::rgb(4, 4, 99));
}

TEST_F(StartRoomTest, ABrokenOrMissingOpenGatePictureIsReportedOnEveryActivation) {
  Start();
  Tor->dooropen->SetCaption("true");
  const plat::Pixel built_in = driver.image(room()).at(0, 0);
  ReturnToStart();
  ASSERT_EQ(Application->Reports.size(), 1u);
  EXPECT_EQ(Application->Reports[0].text, "Datei bild1o.bmp kann nicht geöffnet werden.");
  EXPECT_EQ(Application->Reports[0].caption, "PRALO");
  WriteFile("bild1o.bmp", {'B', 'M', 1, 2, 3});
  ReturnToStart();
  ASSERT_EQ(Application->Reports.size(), 2u);
  EXPECT_EQ(Application->Reports[1].text, "Bitmap ist ungültig.");
  EXPECT_EQ(driver.image(room()).at(0, 0), built_in);
  EXPECT_EQ(driver.active(), room());
}

TEST_F(StartRoomTest, TheBirdsSingWhenTheGameStartsAndStopForTheGate) {
  plat::media::clear_audio_log();
  Start();
  EXPECT_EQ(ChannelEvents(), std::vector<std::string>{"sound-start vogel.wav"});
  driver.click(room(), 312, 260);
  EXPECT_EQ(ChannelEvents().back(), "sound-stop vogel.wav");
  EXPECT_EQ(driver.active(), Tor);
  // Back from the gate they sing again from the start.
  driver.click(Tor, 320, 460);
  EXPECT_EQ(ChannelEvents().back(), "sound-start vogel.wav");
  EXPECT_EQ(driver.active(), room());
}

}  // namespace
