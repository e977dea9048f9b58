// The puzzle, film and note windows as their definitions make them: their
// controls in creation order, hidden where they start hidden, and the players
// and timers with their settings.
#include <gtest/gtest.h>

#include "puzzles/Game1u3.h"
#include "puzzles/Game1u4.h"
#include "puzzles/zettelu.h"
#include "rooms/Fliegeru.h"
#include "rooms/Game1u1.h"
#include "rooms/Game1uk.h"
#include "rooms/hut_ou.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

// Builds the complete game before each test and compares the resulting windows with literal
// expected values, without clicking or advancing the clock. The tests reach the windows through
// their global pointers or, in the table of click areas, by name. Positions and sizes are read
// from the controls themselves, while overlaps and click areas are probed by asking a window which
// control it finds at a point. A deliberate change to a window's definition therefore has to be
// made here as well.
class WindowContentsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure here makes googletest skip the test body, so no test goes on to dereference
    // windows that were not built.
    ASSERT_TRUE(BuildGame("/usr/games/pralo"));
  }
  // Names of a window's controls in creation (stacking) order.
  static std::vector<std::string> ControlOrder(TWinControl* w) {
    std::vector<std::string> out;
    for (int i = 0; i < w->ControlCount(); ++i) out.push_back(w->Controls(i)->Name);
    return out;
  }
};

struct Rect {
  const char* name;
  int left, top, width, height;
  bool visible;
};

// The ASSERT leaves only this helper: the remaining rectangles of the list go unchecked, but the
// calling test carries on. ASSERT also requires the void return type.
void ExpectRects(TForm* f, std::initializer_list<Rect> rects) {
  for (const Rect& r : rects) {
    // The cast gives null for a component that is not a TControl as well as for a null lookup, so
    // the one check below covers both.
    auto* c = dynamic_cast<TControl*>(f->FindComponent(r.name));
    ASSERT_NE(c, nullptr) << r.name;
    EXPECT_EQ(c->Left(), r.left) << r.name;
    EXPECT_EQ(c->Top(), r.top) << r.name;
    EXPECT_EQ(c->Width(), r.width) << r.name;
    EXPECT_EQ(c->Height(), r.height) << r.name;
    EXPECT_EQ(c->Visible(), r.visible) << r.name;
  }
}

TEST_F(WindowContentsTest, TheGateHoldsItsLockControlsLedLabelTimersAndPlayers) {
  EXPECT_EQ(ControlOrder(Tor), (std::vector<std::string>{"Image1", "Image2", "k1", "k2", "k3", "k4", "f1", "f2", "f3",
                                                         "f4", "down", "dooropen", "LED", "ledHOT", "ton"}));
  // LED and ledHOT share one rectangle, and ledHOT comes later in the order above, so it lies over
  // the lamp. The gate fixture's press at (504, 304) falls inside both, as they span 496 to 512
  // across.
  ExpectRects(Tor, {{"Image1", 0, 0, 640, 480, true},
                    {"f4", 360, 288, 40, 30, true},
                    {"down", 168, 168, 297, 273, false},
                    {"dooropen", 208, 16, 0, 13, false},  // sized to its empty caption
                    {"LED", 496, 296, 17, 17, true},
                    {"ledHOT", 496, 296, 17, 17, true}});
  EXPECT_EQ(Tor->dooropen->Caption(), "");
  EXPECT_EQ(Tor->LED->LEDFarbe(), Rot);
  EXPECT_EQ(Tor->LED->LEDEinAus(), Aus);
  // With down hidden, this timer decides what the gate fixture's State() returns: disabled it
  // reads "Closed", enabled "Opening".
  EXPECT_FALSE(Tor->waiter->Enabled());
  EXPECT_EQ(Tor->waiter->Interval(), 4000);
  EXPECT_EQ(Tor->waiter->NumTicks(), 99999);
  EXPECT_FALSE(Tor->blinker->Enabled());
  EXPECT_EQ(Tor->blinker->Interval(), 200);
  EXPECT_FALSE(Tor->blinked->Enabled());
  EXPECT_EQ(Tor->blinked->Interval(), 0);
  EXPECT_EQ(Tor->blinked->Tag, 0);
  EXPECT_FALSE(Tor->ton->AutoOpen);
  EXPECT_TRUE(Tor->ton->AutoRewind);
  // Each picture is smaller than its 40 by 30 selector, and has the size of the note pictures the
  // gate fixture writes.
  for (TImage* f : {Tor->f1, Tor->f2, Tor->f3, Tor->f4}) {
    EXPECT_EQ(f->Picture()->Width(), 35) << f->Name;
    EXPECT_EQ(f->Picture()->Height(), 26) << f->Name;
  }
}

TEST_F(WindowContentsTest, TheRoomBelowTheGateOpensItsMelodyWhileItIsBuilt) {
  ExpectRects(down1, {{"Image3", 8, 440, 633, 41, true},
                      {"LED", 584, 256, 17, 17, true},
                      {"ledHot", 584, 256, 17, 17, true}});
  EXPECT_EQ(down1->LED->LEDEinAus(), Aus);
  EXPECT_EQ(down1->sound->FileName, "Ahgeez.mid");
  EXPECT_GT(down1->sound->TrackLength(1), 0) << "the melody's device is open";
  // Unlike the gate's three timers, this one is already enabled when the window is built.
  EXPECT_TRUE(down1->Timer1->Enabled());
  EXPECT_EQ(down1->Timer1->Interval(), 10);
}

TEST_F(WindowContentsTest, TheFoundNotesWindowHoldsTheHiddenPiecesOverTheWholeNote) {
  EXPECT_EQ(ControlOrder(zettel), (std::vector<std::string>{"gesamt", "p4", "p3", "p2", "p1"}));
  // Neighbouring pieces overlap: p1 covers columns 0 to 78 while p2 starts at 64, so they share 15
  // columns. As p1 is created last, it lies on top there.
  ExpectRects(zettel, {{"gesamt", 8, 0, 300, 100, false},
                       {"p4", 208, 0, 110, 100, false},
                       {"p3", 144, 0, 91, 100, false},
                       {"p2", 64, 0, 88, 100, false},
                       {"p1", 0, 0, 79, 100, false}});
  EXPECT_EQ(zettel->gesamt->TransparentColor(), TColor(-1));
  for (TLrsBmp* p : {zettel->p1, zettel->p2, zettel->p3, zettel->p4}) EXPECT_EQ(p->TransparentColor(), clWhite);
  EXPECT_EQ(zettel->BorderStyle, bsToolWindow);
}

TEST_F(WindowContentsTest, TheSoundAndFilmRoomsHoldTheirPlayersAndTimers) {
  EXPECT_FALSE(UnderroomKugel->sounder->Enabled());
  EXPECT_EQ(UnderroomKugel->sounder->Interval(), 1930);
  EXPECT_EQ(UnderroomKugel->sounder->NumTicks(), 3);
  EXPECT_FALSE(UnderroomKugel->wav->Loop);
  EXPECT_TRUE(hut_o->s->Loop);
  EXPECT_FALSE(hut_o->s->StopOthers);
  // The film panel covers the whole field, above every click area.
  ExpectRects(Flieger, {{"screan", 0, 0, 641, 481, false}});
  // The point lies inside the panel's rectangle, yet the click area is found, because the panel
  // starts hidden and a hidden control does not take the hit.
  EXPECT_EQ(Flieger->ControlAtPos(376, 330), Flieger->KugelHotspot);
  EXPECT_EQ(Flieger->screan->Caption, "Video");
  EXPECT_EQ(Flieger->vplayer->Display, Flieger->screan);
  EXPECT_EQ(Flieger->vplayer->FileName, "Video.avi");
  EXPECT_FALSE(Flieger->vplayer->AutoRewind);
  EXPECT_FALSE(Flieger->vplayer->AutoOpen);
  EXPECT_FALSE(Flieger->ScreanCloserT->Enabled());
  EXPECT_EQ(Flieger->ScreanCloserT->Interval(), 1000);
}

// Each click area covers its own rectangle as the player finds it through
// the hit-testing: its four inner corners are its own, the pixels just
// outside are not.
TEST_F(WindowContentsTest, TheGatesKeysAndSelectorsAndThePickUpAreasCoverTheirRectangles) {
  struct Area {
    const char* window;
    const char* name;
    int left, top, width, height;
  };
  // The first three selectors are 56 pixels apart, but f4 stands at 360, 288 instead of 365, 290.
  // The gate fixture allows for the same shift when it clicks or reads the fourth selector.
  const Area areas[] = {
      {"Tor", "k1", 200, 336, 25, 25},          {"Tor", "k2", 256, 336, 25, 25},
      {"Tor", "k3", 312, 336, 25, 25},          {"Tor", "k4", 368, 336, 25, 25},
      {"Tor", "f1", 197, 290, 40, 30},          {"Tor", "f2", 253, 290, 40, 30},
      {"Tor", "f3", 309, 290, 40, 30},          {"Tor", "f4", 360, 288, 40, 30},
      {"hut_o", "Hotspot2", 312, 200, 49, 49},  {"regal", "zettel2", 360, 320, 73, 49},
      {"schrank", "zettel3", 192, 456, 33, 25}, {"Trees", "zettel1", 208, 368, 57, 33},
  };
  for (const Area& a : areas) {
    SCOPED_TRACE(std::string(a.window) + "." + a.name);
    TForm* f = Window(a.window);
    ASSERT_NE(f, nullptr);
    auto* c = dynamic_cast<TControl*>(f->FindComponent(a.name));
    ASSERT_NE(c, nullptr);
    // Last column and row still inside the area: k1 starts at 200, 336 and is 25 wide and high,
    // which gives 224 and 360.
    const int r = a.left + a.width - 1, b = a.top + a.height - 1;
    for (auto [x, y] : {std::pair{a.left, a.top}, {r, a.top}, {a.left, b}, {r, b}})
      EXPECT_EQ(f->ControlAtPos(x, y), c) << x << ", " << y;
    // One probe per side: for k1 these are (199, 336), (225, 360), (200, 335) and (224, 361).
    // Finding a different control or none at all both pass.
    for (auto [x, y] : {std::pair{a.left - 1, a.top}, {r + 1, b}, {a.left, a.top - 1}, {r, b + 1}})
      EXPECT_NE(f->ControlAtPos(x, y), c) << x << ", " << y;
  }
}

// What the player sees of the start room's notes button and the film panel.
TEST_F(WindowContentsTest, TheNotesButtonIsStretchedAndTheFilmPanelIsBlueWithAquaLetters) {
  EXPECT_TRUE(Bei_Brunnen_und_Tor->zet->Stretch);
  // The width checked next belongs to the loaded picture, not to the button, so it stays the same
  // however the button is sized.
  EXPECT_EQ(Bei_Brunnen_und_Tor->zet->Picture()->Width(), 122) << "a picture larger than the button";
  EXPECT_EQ(Flieger->screan->Color(), clBlue);
  EXPECT_EQ(Flieger->screan->Font.Color, clAqua);
  // A negative height follows the Windows font convention: it gives the character height rather
  // than the height of the whole cell.
  EXPECT_EQ(Flieger->screan->Font.Height, -11);
  EXPECT_EQ(Flieger->screan->Font.Name, "MS Sans Serif");
}

}  // namespace
