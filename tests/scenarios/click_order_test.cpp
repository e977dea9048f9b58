// Between a click and the picture it causes nothing is painted ahead: a room
// entered shows at once, the room a back move uncovers shows at the window
// system's exposure a round trip later, and painting ahead goes on after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

const char* const S = "Bei_Brunnen_und_Tor";

class ClickOrderTest : public GameTest {
 protected:
  // The player's click as the window system delivers it; the loop's own
  // turns take it from there.
  void Click(TForm* f, int x, int y) {
    for (plat::InputType type : {plat::InputType::MouseMove, plat::InputType::MouseDown, plat::InputType::MouseUp}) {
      plat::InputEvent ev;
      ev.type = type;
      ev.window = f->WindowId();
      ev.x = f->ScreenLeft() + x;
      ev.y = f->ScreenTop() + y;
      driver.backend().queue.push_back(ev);
    }
  }
  // Turns of the loop, with the player resting a little between them.
  void Turns(int n) {
    for (int i = 0; i < n; ++i) {
      Application->HandleMessage();
      driver.clock().set(driver.now() + 5);
    }
  }
};

TEST_F(ClickOrderTest, NothingIsPaintedAheadBetweenAClickAndThePictureItCauses) {
  Start();
  auto& be = driver.backend();
  TPaintAhead& ahead = Application->PaintAhead();
  ahead.SetMode(TPaintAhead::Mode::WhenIdle);
  ahead.OnStep = [&](TForm* f) { be.Log("paint-ahead " + f->Name); };
  be.expose_uncovered = true;
  be.log_calls = true;
  struct Case {
    const char* what;
    const char* from;
    int x, y;
    const char* to;
  };
  const Case cases[] = {
      {"forward, first visit", S, 532, 332, "Brunnen"},
      {"back", "Brunnen", 320, 455, S},
      {"forward again", S, 532, 332, "Brunnen"},
      {"back again", "Brunnen", 320, 455, S},
  };
  int painted_ahead = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Turns(100);  // painting ahead has had its time
    ASSERT_EQ(driver.active(), Window(c.from));
    be.calls.clear();
    Click(Window(c.from), c.x, c.y);
    const std::string shown = "present " + std::to_string(Window(c.to)->WindowId());
    int turns = 0;
    while (std::find(be.calls.begin(), be.calls.end(), shown) == be.calls.end()) {
      ASSERT_LT(++turns, 50) << "never shown";
      Turns(1);
    }
    EXPECT_EQ(driver.active(), Window(c.to));
    const auto click = std::find(be.calls.begin(), be.calls.end(), "input 3");
    const auto picture = std::find(be.calls.begin(), be.calls.end(), shown);
    ASSERT_NE(click, be.calls.end());
    for (auto it = click; it != picture; ++it) EXPECT_EQ(it->rfind("paint-ahead", 0), std::string::npos) << *it;
    // It does go on afterwards, so there was something it could have done.
    Turns(100);
    painted_ahead += int(std::count_if(picture, be.calls.end(), [](const std::string& e) {
      return e.rfind("paint-ahead", 0) == 0;
    }));
  }
  EXPECT_GT(painted_ahead, 0);
}

}  // namespace
