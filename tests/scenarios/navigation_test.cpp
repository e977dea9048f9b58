// Walking the map as a player: every click area that moves the player, the
// window stack after each move, overlaps, the tower-top group, the deepest
// stack and the found notes window above an uncovered room.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "puzzles/Game1u3.h"
#include "puzzles/zettelu.h"
#include "rooms/Fliegeru.h"
#include "rooms/Game1u1.h"
#include "rooms/treesu.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

// One click at x, y inside the named window. The window is kept as a name because the form is
// looked up only when the step runs, and the tables are built before a game exists. The name
// "open" marks no window: Do handles it apart and ignores its coordinates.
struct Step {
  const char* window;
  int x, y;
};
using Walk = std::vector<Step>;
using Names = std::vector<std::string>;

const char* const S = "Bei_Brunnen_und_Tor";

// Routes from the start room to a room; "open" opens the gate passage, which
// the gate lock does in play.
const Walk kToBrunnen = {{S, 532, 332}};
const Walk kToTor = {{S, 312, 260}};
const Walk kToDown1 = {{S, 312, 260}, {"open", 0, 0}, {"Tor", 316, 200}};
// Each room below the gate repeats the route of the room above it and adds one click, so a moved
// click area has to be changed in each of the routes that pass through it.
const Walk kToDown2 = {{S, 312, 260}, {"open", 0, 0}, {"Tor", 316, 200}, {"down1", 308, 280}};
const Walk kToDown3 = {{S, 312, 260}, {"open", 0, 0}, {"Tor", 316, 200}, {"down1", 308, 280}, {"down2", 388, 220}};
const Walk kToUnderroom = {{S, 312, 260},     {"open", 0, 0},      {"Tor", 316, 200},
                           {"down1", 308, 280}, {"down2", 388, 220}, {"down3", 320, 200}};
const Walk kToTurm1 = {{S, 20, 340}};
const Walk kToTurm2 = {{S, 20, 340}, {"Turm1", 247, 285}};
const Walk kToTurmOben = {{S, 20, 340}, {"Turm1", 247, 285}, {"Turm2", 324, 108}};
// Takes the route by value, so the one passed in stays as it was and the longer copy is returned.
// The constants built with it are initialised in the order they stand here, so a route has to be
// defined above the ones that extend it.
Walk Then(Walk w, std::initializer_list<Step> more) {
  w.insert(w.end(), more);
  return w;
}
const Walk kToSofa = Then(kToTurmOben, {{"Turm_oben", 24, 300}});
const Walk kToTisch = Then(kToTurmOben, {{"Turm_oben", 150, 240}});
const Walk kToSchale = Then(kToTurmOben, {{"Turm_oben", 412, 300}});
const Walk kToRegal = Then(kToTurmOben, {{"Turm_oben", 600, 250}});
// The armchair view is reached by way of the table: five clicks in all, the last at 620, 200 in
// "tisch".
const Walk kToSessel = Then(kToTisch, {{"tisch", 620, 200}});
const Walk kToSchrank = Then(kToSessel, {{"sessel", 620, 200}});
const Walk kToTrees = {{S, 612, 340}};
const Walk kToSchilder = {{S, 20, 340}, {"Turm1", 16, 350}};
const Walk kToHut = Then(kToSchilder, {{"schilder", 24, 360}});
const Walk kToHutU = Then(kToHut, {{"hut", 348, 348}});
const Walk kToHutO = Then(kToHutU, {{"hut_u", 356, 24}});
const Walk kToFlieger = Then(kToHut, {{"hut", 16, 350}});

// Stacks are written top first and end with the start room, the same order Stack() returns, so
// they can be compared directly.
const Names kGate = {"Tor", S};
const Names kBelow1 = {"down1", "Tor", S};
const Names kBelow2 = {"down2", "down1", "Tor", S};
const Names kBelow3 = {"down3", "down2", "down1", "Tor", S};
const Names kUnder = {"underroom", "down3", "down2", "down1", "Tor", S};
// The views at the top of the tower rest on this stack and not on kStairs: going up from "Turm2"
// takes the stairs out of the stack, and "zurueck" puts them back.
const Names kTower = {"Turm1", S};
const Names kStairs = {"Turm2", "Turm1", S};
// Puts one room on top of a given stack and leaves that stack unchanged. Top("hut", kSchilder),
// for instance, gives hut, schilder, Turm1 and the start room. Calls can be nested, the innermost
// being the lowest part.
Names Top(const char* room, const Names& beneath) {
  Names n{room};
  n.insert(n.end(), beneath.begin(), beneath.end());
  return n;
}
const Names kSchilder = Top("schilder", kTower);
const Names kHut = Top("hut", kSchilder);

// One click area with the way to it and what must follow. An empty route means that the click is
// made in the start room itself. The last step of the route has to lead into the window named in
// the click, which the test checks before it uses the area.
struct Case {
  const char* what;
  Walk to;         // how the player gets there
  Step click;      // the click area under test
  int cursor;      // its cursor number
  Names expected;  // the stack afterwards, top first
};

// Where two areas overlap, the point lies in the overlap and the later one is expected.
const Case kCases[] = {
    {"start Image2 enters the fountain", {}, {S, 532, 332}, 8, {"Brunnen", S}},
    {"start Image3 enters the gate", {}, {S, 312, 260}, 8, kGate},
    {"start Image4 enters the tower", {}, {S, 20, 340}, 4, kTower},
    {"start Image4 down to the last row", {}, {S, 20, 471}, 4, kTower},
    {"start Image5 enters the trees", {}, {S, 612, 340}, 6, {"Trees", S}},
    {"start Image5 over Image2", {}, {S, 600, 300}, 6, {"Trees", S}},
    {"start Image5 over Image2, last column", {}, {S, 631, 392}, 6, {"Trees", S}},
    {"fountain exit strip", kToBrunnen, {"Brunnen", 320, 455}, 2, {S}},
    {"gate exit strip", kToTor, {"Tor", 320, 460}, 2, {S}},
    {"gate exit strip, last column", kToTor, {"Tor", 639, 479}, 2, {S}},
    {"gate passage", Then(kToTor, {{"open", 0, 0}}), {"Tor", 316, 200}, 8, kBelow1},
    {"down1 onwards", kToDown1, {"down1", 308, 280}, 8, kBelow2},
    {"down1 exit strip", kToDown1, {"down1", 320, 460}, 2, kGate},
    {"down2 onwards", kToDown2, {"down2", 388, 220}, 6, kBelow3},
    {"down2 exit strip", kToDown2, {"down2", 320, 460}, 2, kBelow1},
    {"down3 onwards", kToDown3, {"down3", 320, 200}, 8, kUnder},
    {"down3 exit strip", kToDown3, {"down3", 320, 460}, 2, kBelow2},
    {"down3 exit strip over its Image2", kToDown3, {"down3", 320, 440}, 2, kBelow2},
    {"underroom exit strip", kToUnderroom, {"underroom", 320, 450}, 2, kBelow3},
    {"underroom up", kToUnderroom, {"underroom", 464, 20}, 8, Top("underroom_up", kUnder)},
    {"underroom Image4 to the sphere", kToUnderroom, {"underroom", 232, 200}, 8, Top("UnderroomKugel", kUnder)},
    {"underroom Image5 to the sphere", kToUnderroom, {"underroom", 220, 270}, 8, Top("UnderroomKugel", kUnder)},
    {"underroom Image5 over Image4", kToUnderroom, {"underroom", 230, 256}, 8, Top("UnderroomKugel", kUnder)},
    {"underroom_up exit strip", Then(kToUnderroom, {{"underroom", 464, 20}}), {"underroom_up", 320, 460}, 2, kUnder},
    {"sphere room exit strip", Then(kToUnderroom, {{"underroom", 232, 200}}), {"UnderroomKugel", 320, 450}, 2,
     kUnder},
    {"tower leave", kToTurm1, {"Turm1", 610, 370}, 6, {S}},
    {"tower door", kToTurm1, {"Turm1", 247, 285}, 8, kStairs},
    {"tower to the signposts", kToTurm1, {"Turm1", 16, 350}, 4, kSchilder},
    {"stairs exit strip back to the visible tower", kToTurm2, {"Turm2", 320, 455}, 2, kTower},
    {"stairs up", kToTurm2, {"Turm2", 324, 108}, 8, Top("Turm_oben", kTower)},
    {"tower top zurueck", kToTurmOben, {"Turm_oben", 436, 460}, 2, kStairs},
    {"tower top Sofa1", kToTurmOben, {"Turm_oben", 24, 300}, 8, Top("sofa", kTower)},
    {"tower top Sofa2", kToTurmOben, {"Turm_oben", 100, 400}, 8, Top("sofa", kTower)},
    {"tower top Sofa2 over Sofa1", kToTurmOben, {"Turm_oben", 48, 400}, 8, Top("sofa", kTower)},
    {"tower top Sofa3", kToTurmOben, {"Turm_oben", 248, 450}, 8, Top("sofa", kTower)},
    {"tower top tisch1", kToTurmOben, {"Turm_oben", 150, 240}, 8, Top("tisch", kTower)},
    {"tower top tisch2", kToTurmOben, {"Turm_oben", 240, 330}, 8, Top("tisch", kTower)},
    {"tower top tisch2 over tisch1", kToTurmOben, {"Turm_oben", 240, 304}, 8, Top("tisch", kTower)},
    {"tower top Schale1", kToTurmOben, {"Turm_oben", 412, 300}, 8, Top("schale", kTower)},
    {"tower top regal1", kToTurmOben, {"Turm_oben", 600, 250}, 6, Top("regal", kTower)},
    {"sofa Hotspot1", kToSofa, {"sofa", 16, 200}, 4, Top("Turm_oben", kTower)},
    {"sofa tisch1", kToSofa, {"sofa", 624, 200}, 6, Top("tisch", kTower)},
    {"sofa schale1", kToSofa, {"sofa", 320, 460}, 2, Top("schale", kTower)},
    {"sofa schale1 over Hotspot1", kToSofa, {"sofa", 16, 448}, 2, Top("schale", kTower)},
    {"sofa schale1 over tisch1", kToSofa, {"sofa", 624, 470}, 2, Top("schale", kTower)},
    {"tisch Hotspot1", kToTisch, {"tisch", 300, 460}, 2, Top("sofa", kTower)},
    {"tisch sessel1", kToTisch, {"tisch", 620, 200}, 6, Top("sessel", kTower)},
    {"tisch sessel1 over Hotspot1", kToTisch, {"tisch", 620, 460}, 6, Top("sessel", kTower)},
    {"schale zurueck", kToSchale, {"schale", 320, 460}, 2, Top("Turm_oben", kTower)},
    {"schale tisch1", kToSchale, {"schale", 76, 200}, 8, Top("tisch", kTower)},
    {"sessel tisch1", kToSessel, {"sessel", 20, 200}, 4, Top("tisch", kTower)},
    {"sessel zurueck", kToSessel, {"sessel", 300, 465}, 2, Top("schale", kTower)},
    {"sessel zurueck over tisch1", kToSessel, {"sessel", 36, 465}, 2, Top("schale", kTower)},
    {"sessel schrank1 closes first", kToSessel, {"sessel", 620, 200}, 6, Top("schrank", kTower)},
    {"sessel schrank1 over zurueck", kToSessel, {"sessel", 600, 465}, 6, Top("schrank", kTower)},
    {"sessel schrank1 at the top row", kToSessel, {"sessel", 620, 0}, 6, Top("schrank", kTower)},
    {"schrank regal1", kToSchrank, {"schrank", 624, 200}, 6, Top("regal", kTower)},
    {"schrank zurueck", kToSchrank, {"schrank", 400, 468}, 2, Top("sessel", kTower)},
    {"schrank zurueck over regal1", kToSchrank, {"schrank", 608, 468}, 2, Top("sessel", kTower)},
    {"regal schrank1", kToRegal, {"regal", 16, 200}, 4, Top("schrank", kTower)},
    {"regal anfang1", kToRegal, {"regal", 608, 200}, 6, Top("Turm_oben", kTower)},
    {"regal anfang1 at the top row", kToRegal, {"regal", 608, 0}, 6, Top("Turm_oben", kTower)},
    {"trees leave", kToTrees, {"Trees", 16, 300}, 4, {S}},
    {"signposts leave", kToSchilder, {"schilder", 616, 360}, 6, kTower},
    {"signposts to the hut", kToSchilder, {"schilder", 24, 360}, 4, kHut},
    {"hut leave", kToHut, {"hut", 620, 360}, 6, kSchilder},
    {"hut down", kToHut, {"hut", 348, 348}, 8, Top("hut_u", kHut)},
    {"hut to the field", kToHut, {"hut", 16, 350}, 4, Top("Flieger", kSchilder)},
    {"beneath the hut, up", kToHutU, {"hut_u", 356, 24}, 8, Top("hut_o", Top("hut_u", kHut))},
    {"beneath the hut, leave", kToHutU, {"hut_u", 320, 460}, 2, kHut},
    {"up in the hut, leave", kToHutO, {"hut_o", 348, 464}, 2, Top("hut_u", kHut)},
    {"field back to the hut", kToFlieger, {"Flieger", 620, 400}, 6, kHut},
};

// Walks the routes in one running game and compares the window stack afterwards. The helpers use
// ASSERT, which on failure leaves only the helper: a loop in the test goes on to its next step, so
// the first failure reported is the one to read.
class NavigationTest : public GameTest {
 protected:
  void Do(const Step& s) {
    // Compared as a string, since == on two char pointers would compare addresses and not the
    // text.
    if (std::string(s.window) == "open") {
      // Shows the passage directly instead of playing the lock, with no check on which window is
      // active.
      Tor->down->Show();
      return;
    }
    TForm* f = Window(s.window);
    // Stops a misspelt window name here, before the null pointer reaches the click.
    ASSERT_NE(f, nullptr) << s.window;
    // A click on a window further down raises it, so without this check a route that had gone
    // astray could carry on from a buried room and fail much later, or not at all.
    ASSERT_EQ(driver.active(), f) << "the player is not in " << s.window;
    driver.click(f, s.x, s.y);
  }
  // Building the whole game for each case takes long; closing every room
  // above the start room and shutting the gate again gives the same state.
  void BackToTheStart() {
    while (driver.stack().size() > 1) driver.stack().front()->Close();
    // The forms live on from case to case, so a passage opened by an "open" step would still be
    // open for the next one if it were only left by closing the rooms.
    Tor->down->Hide();
    // The loop stops at the last window whichever it is, so this makes sure that it is the start
    // room.
    ASSERT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  }
  // The visible windows are exactly the stack, and its top is active.
  void ExpectConsistent() {
    // Gathered from the registry and not from the driver, so that a room left visible but missing
    // from the stack is noticed, as is a stacked one that is hidden.
    std::vector<std::string> visible;
    for (const auto& [name, f] : RegisteredWindows()) {
      if (f->Visible()) visible.push_back(name);
    }
    Names stack = Stack();
    // The registry has its own order and the stack runs from the top down, so both lists are
    // sorted before they are compared. Stack() returned a copy, and the driver's order is
    // untouched. The order itself is checked by the caller against the expected stack.
    std::sort(visible.begin(), visible.end());
    std::sort(stack.begin(), stack.end());
    EXPECT_EQ(visible, stack);
    // Has to come before front(), which is undefined on an empty vector.
    ASSERT_FALSE(driver.stack().empty());
    EXPECT_EQ(driver.active(), driver.stack().front());
  }
};

TEST_F(NavigationTest, EveryClickAreaMovesThePlayerWhereTheMapSays) {
  Start();
  // All cases share one game, so each begins by going back to the start room and does not depend
  // on where the case before it ended.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    BackToTheStart();
    for (const Step& s : c.to) Do(s);
    TForm* room = Window(c.click.window);
    // Separates a broken route from a broken click area: if the way there fails, the area is not
    // tried.
    ASSERT_EQ(driver.active(), room);
    // The pointer is moved and the cursor read before the click, because the click may change the
    // room under the pointer.
    driver.move(room, c.click.x, c.click.y);
    EXPECT_EQ(driver.cursor(), Screen->CursorFor(c.cursor)) << "cursor " << c.cursor;
    // The comparison above would also hold if the number led to a standard shape; this one demands
    // a picture cursor.
    EXPECT_EQ(driver.cursor().system, plat::CursorShape::Custom);
    Do(c.click);
    // Compares names and order from the top down. For "stairs up" that is Turm_oben, Turm1 and the
    // start room, with no Turm2.
    EXPECT_EQ(Stack(), c.expected);
    ExpectConsistent();
  }
}

TEST_F(NavigationTest, TheSphereOfTheFieldShowsTheStandardArrow) {
  Start();
  for (const Step& s : kToFlieger) Do(s);
  driver.move(Flieger, 376, 330);
  EXPECT_EQ(driver.cursor().system, plat::CursorShape::Arrow);
  // Coming from the hut, the field shows without its film panel, even when
  // the panel was left up.
  driver.click(Flieger, 620, 400);
  // The player is in the hut by now, so the panel is put up on a field that is not the active
  // room. Only entering the field again can take it down.
  Flieger->screan->Show();
  Do({"hut", 16, 350});
  EXPECT_EQ(driver.active(), Flieger);
  EXPECT_FALSE(Flieger->screan->Visible());
}

TEST_F(NavigationTest, ClicksOutsideEveryAreaOrPastTheWindowEdgeMoveNobody) {
  Start();
  // Bare picture, and just past the end of Image4 and Image5 in the smaller start room.
  for (auto [x, y] : {std::pair{150, 100}, std::pair{431, 271}, std::pair{20, 207}}) {
    driver.click(Bei_Brunnen_und_Tor, x, y);
    // The start room alone on the stack means that no room was entered; the coordinates in the
    // message tell the three points apart.
    EXPECT_EQ(Stack(), Names{S}) << x << "," << y;
  }
  Do(kToTurm2[0]);
  Do(kToTurm2[1]);
  // The stairs' exit strip starts at row 432.
  driver.click(Window("Turm2"), 320, 431);
  // Row 431 is one short of the strip, so the stairs must still be on top. The same column at row
  // 455 leaves them in the table above.
  EXPECT_EQ(Stack(), kStairs);
}

TEST_F(NavigationTest, TheTowerTopGroupIsLeftOnlyThroughZurueckWithTheStackAsBefore) {
  Start();
  for (const Step& s : kToTurm2) Do(s);
  // Three windows: Turm2, Turm1 and the start room. Inside the group the top one is replaced, so
  // the size stays at three while the lower two must not change.
  const Names before = Stack();
  // Each step is made in the view the step before led to, which Do checks. The tour shows all
  // seven views, some of them more than once, and ends in "Turm_oben", where the way out lies.
  const Walk tour = {{"Turm2", 324, 108},  {"Turm_oben", 24, 300}, {"sofa", 624, 200},   {"tisch", 620, 200},
                     {"sessel", 620, 200}, {"schrank", 624, 200},  {"regal", 16, 200},   {"schrank", 400, 468},
                     {"sessel", 300, 465}, {"schale", 76, 200},    {"tisch", 300, 460},  {"sofa", 16, 200},
                     {"Turm_oben", 600, 250}, {"regal", 608, 200}, {"Turm_oben", 412, 300}, {"schale", 320, 460}};
  const std::set<std::string> group = {"Turm_oben", "sofa", "tisch", "schale", "sessel", "schrank", "regal"};
  for (const Step& s : tour) {
    Do(s);
    // One view of the group at a time, on top of the stack the group was entered from.
    Names stack = Stack();
    // An ASSERT, because the lines below take the front and everything after it, which needs a
    // stack that is not empty.
    ASSERT_EQ(stack.size(), before.size());
    EXPECT_TRUE(group.count(stack.front())) << stack.front();
    EXPECT_EQ(Names(stack.begin() + 1, stack.end()), Names(before.begin() + 1, before.end()));
  }
  // Leaving must bring back Turm2, which was off the stack during the whole tour.
  Do({"Turm_oben", 436, 460});
  EXPECT_EQ(Stack(), before);
}

TEST_F(NavigationTest, TheDeepestStackUnwindsOneRoomAtATime) {
  Start();
  for (const Step& s : Then(kToUnderroom, {{"underroom", 464, 20}})) Do(s);
  const Names deepest = {"underroom_up", "underroom", "down3", "down2", "down1", "Tor", S};
  EXPECT_EQ(Stack(), deepest);
  zettel->Show();
  // Seven rooms and the notes window on top of them.
  EXPECT_EQ(Stack().size(), 8u);
  // Closed again before the way back, since the first step there requires "underroom_up" to be the
  // active window.
  zettel->Close();
  // Each leave uncovers exactly the room that entered the one left.
  const Walk back = {{"underroom_up", 320, 460}, {"underroom", 320, 450}, {"down3", 320, 460},
                     {"down2", 320, 460},        {"down1", 320, 460},     {"Tor", 320, 460}};
  // Six leaves for seven rooms. After step i the stack must equal the deepest one without its
  // first i + 1 names: i = 0 leaves "underroom" on top, i = 5 only the start room.
  for (size_t i = 0; i < back.size(); ++i) {
    Do(back[i]);
    EXPECT_EQ(Stack(), Names(deepest.begin() + long(i) + 1, deepest.end()));
  }
}

TEST_F(NavigationTest, ALeaveActivatesTheFoundNotesWindowWhenItIsOpenAbove) {
  // A single flat colour serves as the open gate's picture, so one pixel is enough to tell whether
  // the start room has changed over to it.
  plat::Pixmap open(640, 480, plat::rgb(1, 2, 3));
  // Written before Start(), so the file is in the working directory from the moment the game is
  // built.
  WriteFile("bild1o.bmp", plat::encode_bmp24(open));
  Start();
  Do(kToTrees[0]);
  // What a pick-up does: the notes window comes up over the room.
  zettel->Show();
  // Set while the trees are active, so the start room can take it up only when it is next
  // activated.
  Tor->dooropen->SetCaption("true");
  // The click raises the trees above the notes window first, then leaves.
  driver.click(Trees, 16, 300);
  EXPECT_EQ(Stack(), (Names{"zettel", S}));
  // The start room is uncovered but the notes window above it gets the focus, and this is what
  // delays the change of picture.
  EXPECT_EQ(driver.active(), zettel);
  // The start room was not activated, so it has not read the gate flag yet.
  EXPECT_NE(driver.image(Bei_Brunnen_und_Tor).at(300, 100), plat::rgb(1, 2, 3));
  // The click activates the start room, and the same pixel now has to show the colour of the file.
  driver.click(Bei_Brunnen_und_Tor, 300, 100);
  EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  EXPECT_EQ(driver.image(Bei_Brunnen_und_Tor).at(300, 100), plat::rgb(1, 2, 3));
}

}  // namespace
