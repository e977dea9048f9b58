// The ambient bird sound as the player moves: the tower top and the upper hut
// are quiet, and every way back out of them starts the birds again.
#include <gtest/gtest.h>

#include "tests/common/audio_log.h"
#include "rooms/Game1u1.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

struct Click {
  const char* window;
  int x, y;
};

class AmbientSoundTest : public GameTest {
 protected:
  // The wave channel's events caused by one click, as "kind file".
  std::vector<std::string> After(const Click& c) {
    plat::media::clear_audio_log();
    driver.click(Window(c.window), c.x, c.y);
    std::vector<std::string> out;
    for (const auto& e : plat::media::audio_log()) {
      if (e.kind.rfind("sound-", 0) == 0) out.push_back(e.kind + " " + e.file);
    }
    return out;
  }
  void SetUp() override {
    GameTest::SetUp();
    // Long enough to still be playing whenever a room stops it.
    WriteFile("vogel.wav", Wav(22050 * 30));
  }
};

using Events = std::vector<std::string>;
const Events kNone = {};
const Events kStop = {"sound-stop vogel.wav"};
const Events kStart = {"sound-start vogel.wav"};

TEST_F(AmbientSoundTest, TheTowerTopIsQuietAndZurueckStartsTheBirdsAgain) {
  Start();
  EXPECT_EQ(After({"Bei_Brunnen_und_Tor", 20, 340}), kNone);  // the tower outside
  EXPECT_EQ(After({"Turm1", 247, 285}), kNone);               // the stairs
  EXPECT_EQ(After({"Turm2", 324, 108}), kStop);               // up: silence
  EXPECT_EQ(After({"Turm_oben", 24, 300}), kNone);            // the views keep silence
  EXPECT_EQ(After({"sofa", 16, 200}), kNone);                 // back into the room: nothing starts
  EXPECT_EQ(After({"Turm_oben", 436, 460}), kStart);
  EXPECT_EQ(driver.active(), Window("Turm2"));
}

TEST_F(AmbientSoundTest, TheUpperHutSilencesTheBirdsAndItsExitStartsThemAgain) {
  Start();
  for (Click c : {Click{"Bei_Brunnen_und_Tor", 20, 340}, Click{"Turm1", 16, 350}, Click{"schilder", 24, 360},
                  Click{"hut", 348, 348}}) {
    EXPECT_EQ(After(c), kNone) << c.window;
  }
  // The hut's own loop takes the channel over, and gives it back on the way out.
  EXPECT_EQ(After({"hut_u", 356, 24}), (Events{"sound-stop vogel.wav", "sound-start hut.wav"}));
  EXPECT_EQ(After({"hut_o", 348, 464}), (Events{"sound-stop hut.wav", "sound-start vogel.wav"}));
  EXPECT_EQ(driver.active(), Window("hut_u"));
}

}  // namespace
