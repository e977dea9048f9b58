// Painting ahead: which hidden rooms the idle loop paints, within which
// budget, and the windows it makes for them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/resources.h"
#include "platform/toolkit/bmp.h"
#include "tests/platform/toolkit/room_pictures.h"

using namespace testkit;
using plat::Pixmap;
using plat::rgb;

namespace {

class PaintAheadTest : public RoomPicturesTest {};

// The idle loop paints the hidden rooms nearest the active one ahead, keeps
// no more of them than its budget holds and no decoded pictures of hidden
// rooms; a room changed after it was painted ahead shows the change.
TEST_F(PaintAheadTest, PaintingAheadStaysWithinItsBudgetAndMissesNoChange) {
  plat::override_resource("TEST_OTHER", plat::encode_bmp24(Pixmap(640, 480, rgb(7, 8, 9))));
  const std::vector<TTestForm*> rooms = MakeRooms(5);
  Application->ShowMainForm();
  driver.process();
  Application->PaintAhead().SetBudget(2 * 640 * 480 * 4);
  auto settle = [] {
    int steps = 0;
    while (Application->PaintAhead().Step()) ASSERT_LT(++steps, 100);
  };
  auto picture_bytes = [](TForm* f) {
    size_t bytes = 0;
    f->ForEachPicture([&](TBitmap& b) { bytes += b.ForgettableBytes(); });
    return bytes;
  };
  // Which rooms hold a painted image, and which decoded pictures.
  auto holding = [&] {
    std::string out;
    for (TTestForm* r : rooms) out += r->HasImage() ? (picture_bytes(r) > 0 ? 'P' : 'i') : '-';
    return out;
  };
  EXPECT_EQ(holding(), "P----");  // before any idle turn: the start room only
  settle();
  EXPECT_EQ(holding(), "Pii--");
  EXPECT_TRUE(rooms[1]->Composed());
  const int presents = driver.backend().windows.count(rooms[1]->WindowId())
                           ? driver.backend().windows.at(rooms[1]->WindowId()).presents
                           : 0;
  EXPECT_EQ(presents, 0);  // painting ahead shows nothing

  // Changed while hidden, after a pass found nothing left to do: painted
  // ahead again, and the room comes up with its new picture.
  rooms[1]->Get<TImage>("Image1")->Picture()->Bitmap.LoadFromResourceName("TEST_OTHER");
  rooms[1]->Get<TImage>("Image1")->PictureChanged();
  EXPECT_FALSE(rooms[1]->Composed());
  settle();
  EXPECT_TRUE(rooms[1]->Composed());
  rooms[1]->Show();
  driver.process();
  EXPECT_EQ(driver.image(rooms[1]).at(100, 100), rgb(7, 8, 9));
  rooms[1]->Hide();

  // The player moves to the far end: what is now far is let go, what is near painted.
  rooms[4]->Show();
  driver.process();
  settle();
  EXPECT_EQ(holding(), "P-iiP");
  // A room painted ahead and shown looks as one painted at its showing.
  Application->PaintAhead().SetMode(TPaintAhead::Mode::Off);
  rooms[3]->Show();
  driver.process();
  const Pixmap ahead = driver.image(rooms[3]);
  rooms[3]->InvalidateWindow();
  EXPECT_EQ(driver.image(rooms[3]).pixels, ahead.pixels);
  EXPECT_EQ(ahead.pixels, Coordinates(640, 480).pixels);
}

// A room painted ahead gets its window made ahead, hidden, where it will show;
// its first showing then makes none, unless its place or size changed since.
TEST_F(PaintAheadTest, RoomsPaintedAheadHaveTheirWindowsMadeWhereTheyWillShow) {
  struct Case {
    const char* what;
    std::function<void(TForm*)> change;  // after the window was made ahead
    bool made_again;
  };
  const Case cases[] = {
      {"unchanged", [](TForm*) {}, false},
      {"a new caption", [](TForm* f) { f->SetCaption("Anders"); }, false},
      {"placed by its own coordinates", [](TForm* f) {
         f->Position = poDesigned;
         f->SetBounds(10, 20, f->Width(), f->Height());
       }, true},
      {"a new size", [](TForm* f) { f->SetBounds(f->Left(), f->Top(), 320, 240); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::HeadlessDriver fresh;
    const std::vector<TTestForm*> rooms = MakeRooms(2);
    Application->ShowMainForm();
    fresh.process();
    auto& be = fresh.backend();
    ASSERT_EQ(be.windows.count(rooms[1]->WindowId()), 0u);
    Application->PaintAhead().SetBudget(640 * 480 * 4);
    int steps = 0;
    while (Application->PaintAhead().Step()) ASSERT_LT(++steps, 100);
    ASSERT_EQ(be.windows.count(rooms[1]->WindowId()), 1u);
    const auto& ahead = be.windows.at(rooms[1]->WindowId());
    EXPECT_FALSE(ahead.visible);
    EXPECT_EQ(ahead.presents, 0);
    EXPECT_EQ(ahead.setup.x, (1024 - 640) / 2);
    const int made = be.windows_made;
    c.change(rooms[1]);
    rooms[1]->Show();
    fresh.process();
    EXPECT_EQ(be.windows_made - made, c.made_again ? 1 : 0);
    const auto& shown = be.windows.at(rooms[1]->WindowId());
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.setup.x, rooms[1]->ScreenLeft());
    EXPECT_EQ(shown.setup.y, rooms[1]->ScreenTop());
    EXPECT_EQ(shown.setup.width, rooms[1]->Width());
    EXPECT_EQ(shown.setup.title, rooms[1]->Caption());
    EXPECT_GE(shown.presents, 1);
  }
}

}  // namespace
