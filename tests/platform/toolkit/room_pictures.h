#pragma once
// Rooms of 640 x 480 that show one picture whose every pixel says where it
// is, for what windows compose and what is painted ahead.
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/toolkit/bmp.h"
#include "tests/common/test_forms.h"

namespace testkit {

// A picture whose every pixel says where it is: red = x, green = y (mod 256).
inline plat::Pixmap Coordinates(int w, int h) {
  plat::Pixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = plat::rgb(x & 255, y & 255, 99);
  return p;
}

class RoomPicturesTest : public ToolkitTest {
 protected:
  void SetUp() override {
    plat::override_resource("TEST_ROOM", plat::encode_bmp24(Coordinates(640, 480)));
  }
  void TearDown() override { plat::clear_resource_overrides(); }
  // Rooms Room0, Room1 ... of 640 x 480, each showing TEST_ROOM.
  static std::vector<TTestForm*> MakeRooms(int n) {
    std::vector<TTestForm*> rooms;
    for (int i = 0; i < n; ++i) {
      const std::string name = "Room" + std::to_string(i);
      rooms.push_back(MakeForm("T" + name, RoomDefinition(name, "T" + name, 640, 480,
                                                           "  object Image1: TImage\n    Align = alClient\n"
                                                           "    Picture = 'TEST_ROOM'\n  end\n")));
    }
    return rooms;
  }
};

}  // namespace testkit
