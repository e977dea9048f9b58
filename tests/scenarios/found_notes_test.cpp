// The four note pieces as the player finds them: picked up where they lie,
// collected in the found notes window, and the whole note once all four are in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "puzzles/zettelu.h"
#include "rooms/Game1u1.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

const char* const S = "Bei_Brunnen_und_Tor";

// From the start room to each piece, the last step being its pick-up area.
const std::array<Route, 4> kToPiece = {
    Route{{S, 612, 340}, {"Trees", 236, 384}},
    Route{{S, 20, 340}, {"Turm1", 247, 285}, {"Turm2", 324, 108}, {"Turm_oben", 600, 250}, {"regal", 396, 344}},
    Route{{S, 20, 340},
         {"Turm1", 247, 285},
         {"Turm2", 324, 108},
         {"Turm_oben", 150, 240},
         {"tisch", 620, 200},
         {"sessel", 620, 200},
         {"schrank", 208, 468}},
    Route{{S, 20, 340}, {"Turm1", 16, 350}, {"schilder", 24, 360}, {"hut", 348, 348}, {"hut_u", 356, 24}, {"hut_o", 336, 224}},
};

// Each piece's columns that no other piece covers; the whole note spans 8 to 307.
struct Zone {
  int left, from, to;
};
const std::array<Zone, 4> kZones = {Zone{0, 0, 64}, Zone{64, 79, 144}, Zone{144, 152, 208}, Zone{208, 235, 318}};

class FoundNotesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Start();
    // Column 318 lies beyond every picture: the window's own background.
    background_ = driver.image(zettel).at(318, 50);
  }
  TLrsBmp* Piece(int i) { return std::array<TLrsBmp*, 4>{zettel->p1, zettel->p2, zettel->p3, zettel->p4}[size_t(i)]; }

  // Picks up piece i (0 to 3) as the player does, starting from the start room.
  void PickUp(int i) {
    GoThrough(kToPiece[size_t(i)]);
    EXPECT_TRUE(zettel->Visible());
    EXPECT_EQ(driver.active(), zettel);
  }
  // The player closes the notes window with its close box and walks back to the start room.
  void CloseAndGoBack() {
    if (zettel->Visible()) driver.close_request(zettel);
    EXPECT_FALSE(zettel->Visible());
    while (driver.stack().size() > 1) driver.stack().front()->Close();
    ASSERT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  }
  // Back in the start room with the notes window left open beneath it.
  void GoBackLeavingTheNotesOpen() {
    for (TForm* f : std::vector<TForm*>(driver.stack())) {
      if (f != zettel && f != Bei_Brunnen_und_Tor) f->Close();
    }
    driver.click(Bei_Brunnen_und_Tor, 300, 100);
    ASSERT_TRUE(zettel->Visible());
    ASSERT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  }
  // A picture's pixel as the window draws it: white is keyed to the background.
  plat::Pixel Keyed(TLrsBmp* c, int x, int y) {
    plat::Pixel p = c->BitMap()->Image().at(x, y);
    return p == plat::rgb(255, 255, 255) ? background_ : p;
  }
  // What the window shows: the pieces of `found` at their places and nothing
  // in the places of the others, or the whole note alone.
  void ExpectShowing(const std::set<int>& found, bool whole) {
    const plat::Pixmap& img = driver.image(zettel);
    EXPECT_EQ(zettel->gesamt->Visible(), whole);
    for (int i = 0; i < 4; ++i) {
      int wrong = 0;
      const bool shown = !whole && found.count(i) > 0;
      EXPECT_EQ(Piece(i)->Visible(), shown) << "piece " << i + 1;
      const Zone z = kZones[size_t(i)];
      for (int y = 0; y < 100; ++y) {
        for (int x = z.from; x < z.to; ++x) {
          plat::Pixel want = shown ? Keyed(Piece(i), x - z.left, y)
                             : whole && x >= 8 && x < 308 ? zettel->gesamt->BitMap()->Image().at(x - 8, y)
                                                          : background_;
          wrong += img.at(x, y) != want;
        }
      }
      EXPECT_EQ(wrong, 0) << "piece " << i + 1 << (shown ? " missing" : " drawn");
    }
  }

  plat::Pixel background_ = 0;
};

TEST_F(FoundNotesTest, EveryOrderShowsThePiecesAtTheirPlacesAndTheWholeNoteAtTheFourth) {
  std::array<int, 4> order = {0, 1, 2, 3};
  do {
    SCOPED_TRACE(::testing::Message() << "order " << order[0] + 1 << order[1] + 1 << order[2] + 1 << order[3] + 1);
    for (TLrsBmp* c : {zettel->p1, zettel->p2, zettel->p3, zettel->p4, zettel->gesamt}) c->Hide();
    std::set<int> found;
    for (size_t n = 0; n < 4; ++n) {
      PickUp(order[n]);
      found.insert(order[n]);
      ExpectShowing(found, n == 3);
      CloseAndGoBack();
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(FoundNotesTest, TheFourthPieceFoundWhileTheWindowIsOpenWaitsForTheNextShowing) {
  for (int i : {0, 1, 2}) {
    PickUp(i);
    CloseAndGoBack();
  }
  PickUp(0);
  GoBackLeavingTheNotesOpen();
  PickUp(3);
  ExpectShowing({0, 1, 2, 3}, false);
  CloseAndGoBack();
  // The notes button brings it back, now with the whole note.
  driver.move(Bei_Brunnen_und_Tor, 580, 20);
  driver.click(Bei_Brunnen_und_Tor, 580, 20);
  EXPECT_EQ(driver.active(), zettel);
  ExpectShowing({}, true);
}

TEST_F(FoundNotesTest, APieceFoundAgainAddsNothingAndNeverCoversTheWholeNote) {
  PickUp(1);
  CloseAndGoBack();
  PickUp(1);
  ExpectShowing({1}, false);
  CloseAndGoBack();
  for (int i : {0, 2, 3}) {
    PickUp(i);
    CloseAndGoBack();
  }
  for (int i : {0, 1, 2, 3}) {
    SCOPED_TRACE(i + 1);
    PickUp(i);  // once with the window closed, then
    ExpectShowing({}, true);
    GoBackLeavingTheNotesOpen();
    PickUp(i);  // with it open
    ExpectShowing({}, true);
    CloseAndGoBack();
  }
}

TEST_F(FoundNotesTest, TheNotesButtonBringsTheOpenWindowBackToTheFront) {
  PickUp(0);
  GoBackLeavingTheNotesOpen();
  ASSERT_EQ(Stack(), (std::vector<std::string>{S, "zettel"}));
  driver.move(Bei_Brunnen_und_Tor, 580, 20);
  ASSERT_TRUE(Bei_Brunnen_und_Tor->zet->Visible());
  driver.click(Bei_Brunnen_und_Tor, 580, 20);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"zettel", S}));
  EXPECT_EQ(driver.active(), zettel);
  // The same window with what it held: no second one.
  ExpectShowing({0}, false);
  ASSERT_FALSE(driver.backend().stack.empty());
  EXPECT_EQ(driver.backend().stack.front(), zettel->WindowId()) << "not on top on the screen";
  EXPECT_EQ(std::count(driver.backend().stack.begin(), driver.backend().stack.end(), zettel->WindowId()), 1);
}

TEST_F(FoundNotesTest, TheNotesButtonBeforeAnyPieceShowsAnEmptyWindow) {
  driver.move(Bei_Brunnen_und_Tor, 580, 20);
  ASSERT_TRUE(Bei_Brunnen_und_Tor->zet->Visible());
  driver.click(Bei_Brunnen_und_Tor, 580, 20);
  EXPECT_EQ(driver.active(), zettel);
  EXPECT_EQ(zettel->Caption(), "Gefundene Zettel");
  const plat::Pixmap& img = driver.image(zettel);
  int drawn = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) drawn += img.at(x, y) != background_;
  EXPECT_EQ(drawn, 0);
}

TEST_F(FoundNotesTest, ThePieceUnderTheTreesLeavesTheNotesButtonWaitingAndTheRoomUsable) {
  PickUp(0);
  // The window does not hold the player: the room beneath takes the next click,
  // and the window stays open above the start room.
  driver.click(Window("Trees"), 16, 300);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"zettel", "Bei_Brunnen_und_Tor"}));
  EXPECT_TRUE(Bei_Brunnen_und_Tor->zet->Visible());
  // It hides again as the pointer crosses the bare picture.
  driver.click(Bei_Brunnen_und_Tor, 300, 100);
  EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  EXPECT_FALSE(Bei_Brunnen_und_Tor->zet->Visible());
  // The close box hides the window; the room keeps the focus.
  driver.close_request(zettel);
  EXPECT_FALSE(zettel->Visible());
  EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  EXPECT_EQ(std::count(zettel->BorderIcons.begin(), zettel->BorderIcons.end(), "biSystemMenu"), 1);
}

}  // namespace
