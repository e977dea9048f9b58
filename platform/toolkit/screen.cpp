/*
 * Answers questions about the display and turns cursor numbers into shapes. Width and Height ask
 * the backend at each call, so nothing goes stale. A program can decode a cursor with
 * LoadCursorResource and bind it to a number with SetCursor; the mouse router then gets it through
 * CursorFor.
 */
#include "platform/toolkit/application.h"

#include "platform/core/resources.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/cursor_file.h"

using plat::Millis;
using plat::Pixmap;
using plat::Rect;

// ---- screen ---------------------------------------------------------------------------------

int TScreen::Width() const {
  int w, h;
  plat::backend().screen_size(w, h);
  return w;
}

int TScreen::Height() const {
  int w, h;
  plat::backend().screen_size(w, h);
  return h;
}

void TScreen::SetCursor(int number, const plat::CursorShape& shape) {
  static int next_id = 0;
  plat::CursorShape s = shape;
  // Each binding gets a fresh id, even when the same picture is bound again.
  s.id = ++next_id;
  cursors_[number] = s;
  // Shows a rebound cursor at once if it is in use under the pointer.
  if (Application) Application->UpdateCursor();
}

// Returns false when the resource is missing or cannot be decoded. In both cases out is left
// unchanged, as it is filled only after decoding.
bool TScreen::LoadCursorResource(const std::string& name, plat::CursorShape& out) {
  auto bytes = plat::find_resource(name);
  if (bytes.empty()) return false;
  try {
    plat::MonoCursor c = plat::decode_cursor(bytes);
    out.system = plat::CursorShape::Custom;
    out.width = c.width;
    out.height = c.height;
    out.hot_x = c.hot_x;
    out.hot_y = c.hot_y;
    out.and_mask = std::move(c.and_mask);
    out.xor_mask = std::move(c.xor_mask);
    return true;
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

plat::CursorShape TScreen::CursorFor(int number) const {
  plat::CursorShape s;
  // Positive numbers belong to the program; the rest name system shapes.
  if (number > 0) {
    auto it = cursors_.find(number);
    if (it != cursors_.end()) return it->second;
    return s;  // an unbound number shows the standard arrow
  }
  switch (number) {
    case crAppStart: s.system = plat::CursorShape::AppStarting; break;
    case crHourGlass: s.system = plat::CursorShape::Wait; break;
    case crHandPoint: s.system = plat::CursorShape::Hand; break;
    case crIBeam: s.system = plat::CursorShape::IBeam; break;
    case crCross: s.system = plat::CursorShape::Cross; break;
    case crNo: s.system = plat::CursorShape::No; break;
    default: s.system = plat::CursorShape::Arrow; break;
  }
  return s;
}
