#pragma once
// What the toolkit and a window system tell each other about windows: their
// setup, the input on them, the cursor over them.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

using WindowId = int;

// The largest whole factor a backend scales windows by: 16 x 480 pixels is
// beyond any screen made.
constexpr int kMaxWindowScale = 16;

enum class WindowKind { Borderless, ToolWindow, Dialog, PopupMenu };

struct WindowSetup {
  WindowKind kind = WindowKind::Borderless;
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;  // client area in screen pixels
  bool in_taskbar = false;
  // Offers the desktop's close box and window menu (a system menu).
  bool closable = true;
  bool operator==(const WindowSetup&) const = default;
};

// Activated: the desktop raised or focused one of our windows on its own
// (task bar, Alt+Tab, a click), which the toolkit then answers.
// Presentation: the backend now presents otherwise (the player switched to or
// from fullscreen): it forgot every window, the toolkit makes them again; x, y
// carry the screen's size before, in logical pixels.
enum class InputType { MouseMove, MouseDown, MouseUp, KeyDown, Close, Expose, Moved, Quit, Activated, Presentation };

// Keys the toolkit cares about; any other key is reported as kKeyOther
// (modifier keys alone are not reported).
enum Key { kKeyNone = 0, kKeyReturn = 13, kKeyEscape = 27, kKeySpace = 32, kKeyQ = 81, kKeyF4 = 115, kKeyOther = 255 };

struct InputEvent {
  InputType type = InputType::MouseMove;
  WindowId window = 0;  // for Close, Expose, Moved, KeyDown; mouse events use screen x, y
  int x = 0, y = 0;     // screen pixels (Moved: the client area's new top left)
  int button = 0;       // 0 left, 1 right, 2 middle
  bool double_click = false;
  int key = 0;
  bool alt = false;
  bool ctrl = false;
  bool button_held = false;  // Activated: a mouse button is down at (x, y)
};

// A cursor: either a system shape or a 32 x 32 monochrome image with masks.
struct CursorShape {
  enum System { Arrow, Wait, AppStarting, Hand, IBeam, Cross, No, Custom } system = Arrow;
  int width = 0, height = 0, hot_x = 0, hot_y = 0;
  std::vector<uint8_t> and_mask, xor_mask;  // one byte a pixel, rows top-down
  int id = 0;                               // identifies a custom shape for caching
  bool operator==(const CursorShape& o) const { return system == o.system && id == o.id; }
};

}  // namespace plat
