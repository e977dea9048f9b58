#pragma once
// Windows for the scene-control tests: a room built from a definition with a
// patterned picture under its controls, and helpers to read its pixels.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/toolkit/bmp.h"
#include "platform/core/resources.h"
#include "tests/common/test_forms.h"

namespace ctltest {

using testkit::Log;
using testkit::TTestForm;

// A picture no two neighbouring pixels of which agree, so a control that
// paints anything over it shows.
inline plat::Pixmap Pattern(int w, int h) {
  plat::Pixmap px(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.at(x, y) = plat::rgb(x * 7 + y * 3, x * 5 + y * 11 + 40, (x ^ y) * 13 + 1);
  return px;
}

// A 640 × 480 room whose Image1 shows the pattern (built-in name "CTL_BACK"),
// with `body` (more objects) after the picture.
inline std::string Room(const std::string& body, const std::string& extra = "") {
  return "object Room: TRoom\n  BorderStyle = bsNone\n  ClientWidth = 640\n  ClientHeight = 480\n" + extra +
         "  object Image1: TImage\n    Width = 640\n    Height = 480\n    Picture = 'CTL_BACK'\n"
         "    OnClick = Image1Click\n  end\n" +
         body + "end\n";
}

// The standard 16-colour palette, as red, green, blue.
inline const plat::Pixel kVga[16] = {
    plat::rgb(0, 0, 0),       plat::rgb(128, 0, 0),   plat::rgb(0, 128, 0),   plat::rgb(128, 128, 0),
    plat::rgb(0, 0, 128),     plat::rgb(128, 0, 128), plat::rgb(0, 128, 128), plat::rgb(192, 192, 192),
    plat::rgb(128, 128, 128), plat::rgb(255, 0, 0),   plat::rgb(0, 255, 0),   plat::rgb(255, 255, 0),
    plat::rgb(0, 0, 255),     plat::rgb(255, 0, 255), plat::rgb(0, 255, 255), plat::rgb(255, 255, 255)};

// An uncompressed 4-bpp BMP file with the standard palette; index(x, y) picks
// each pixel's colour.
template <class F>
std::vector<uint8_t> Bmp4(int w, int h, F index) {
  const int row = ((w + 1) / 2 + 3) / 4 * 4;
  const uint32_t offset = 14 + 40 + 64, size = offset + uint32_t(row * h);
  std::vector<uint8_t> b;
  auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  b.push_back('B');
  b.push_back('M');
  u32(size); u32(0); u32(offset);
  u32(40); u32(uint32_t(w)); u32(uint32_t(h)); u16(1); u16(4); u32(0); u32(uint32_t(row * h)); u32(0); u32(0);
  u32(16); u32(0);
  for (plat::Pixel p : kVga) {
    b.push_back(uint8_t(plat::blue(p)));
    b.push_back(uint8_t(plat::green(p)));
    b.push_back(uint8_t(plat::red(p)));
    b.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> line(size_t(row), 0);
    for (int x = 0; x < w; ++x) line[size_t(x / 2)] |= uint8_t((index(x, y) & 15) << (x % 2 ? 0 : 4));
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

class ControlTest : public testkit::ToolkitTest {
 protected:
  void SetUp() override {
    back_ = Pattern(640, 480);
    back_bytes_ = plat::encode_bmp24(back_);
    plat::override_resource("CTL_BACK", back_bytes_);
    handlers["Image1Click"] = testkit::Notify([this](TObject*) { log("Image1Click"); });
  }
  void TearDown() override { plat::clear_resource_overrides(); }

  TTestForm* Make(const std::string& definition) {
    TTestForm* f = testkit::MakeForm("TRoom", definition, nullptr, handlers);
    f->Show();
    driver.process();
    return f;
  }
  // The click handler "name" logs its own name.
  void LogClick(const std::string& name) {
    handlers[name] = testkit::Notify([this, name](TObject*) { log(name); });
  }

  plat::Pixmap back_;
  std::vector<uint8_t> back_bytes_;
  std::map<std::string, HandlerRef> handlers;
  Log log;
};

}  // namespace ctltest
