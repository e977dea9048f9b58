#pragma once
// Caption frames the toolkit draws itself where no window manager does: in
// the one window that shows the whole desktop, and on a bare X server. A
// frame lies around the client area, which keeps its picture and its place.
#include <string>

#include "platform/core/window.h"
#include "platform/core/pixmap.h"

namespace plat::toolkit {

struct FrameInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What the frame of a window of this kind takes on each side; nothing for
// borderless windows and menus, which have none.
FrameInsets FrameOf(WindowKind kind);

enum class FramePart { Client, Border, Caption, CloseBox };

// The part at (x, y) of a frame whose outer size is w x h.
FramePart FramePartAt(WindowKind kind, bool close_box, int w, int h, int x, int y);
// The close box within a frame of outer width w.
Rect CloseBoxOf(WindowKind kind, int w);

struct FrameLook {
  std::string caption;
  bool active = false;
  bool close_box = true;
  bool close_pressed = false;
  bool operator==(const FrameLook&) const = default;
};

// Draws the frame into `outer`; the client area inside is left as it is.
void PaintFrame(Pixmap& outer, WindowKind kind, const FrameLook& look);

}  // namespace plat::toolkit
