#pragma once
// Windows for the scene-control tests: a room built from a definition with a
// patterned picture under its controls, and helpers to read its pixels.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/graphics/bmp.h"
#include "platform/resources.h"
#include "tests/platform/toolkit/test_forms.h"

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
