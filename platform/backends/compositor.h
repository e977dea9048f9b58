#pragma once
// The toolkit's desktop as one picture: its visible windows on a black
// backdrop, in its own order and at its own places. For window systems that
// let a program place nothing (Wayland, a console) and for fullscreen, where
// the game shows as one window.
#include <map>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/pixmap.h"

namespace plat {

// Where the backdrop stands in the window that shows it: every logical pixel
// a factor x factor block, the backdrop's top left at (x, y).
struct DesktopLayout {
  int factor = 1;
  int x = 0, y = 0;
  bool operator==(const DesktopLayout&) const = default;
};

// The largest whole factor (at least 1) at which a backdrop of desk_w x desk_h
// fits into out_w x out_h, centred; a window too small for it shows its top
// left part, never a negative offset.
DesktopLayout FitDesktop(int out_w, int out_h, int desk_w, int desk_h);

class Compositor {
 public:
  // The backdrop's size in logical pixels; everything is composed anew.
  void SetSize(int w, int h);
  int Width() const { return backdrop_.width; }
  int Height() const { return backdrop_.height; }

  // A window is made hidden; shown, it goes on top until the next Stack.
  void Create(WindowId id, const WindowSetup& setup);
  void Destroy(WindowId id);
  void SetVisible(WindowId id, bool visible);
  // The visible windows, top first; windows not named keep below, in their order.
  void Stack(const std::vector<WindowId>& top_first);
  // The window's picture, kept until the next one: uncovering shows it again.
  // Only `changed` (in the window's pixels) is taken, unless the size changed.
  void Present(WindowId id, const Pixmap& image, const std::vector<Rect>& changed);
  void Present(WindowId id, const Pixmap& image) { Present(id, image, {image.bounds()}); }

  // Composes what changed since the last call and returns those areas of the
  // backdrop (none overlapping another).
  std::vector<Rect> Compose();
  // A composed area and where its pixels are: the area's top left is at
  // (area.left - x, area.top - y) of `picture`.
  struct Shown {
    Rect area;
    const Pixmap* picture = nullptr;
    int x = 0, y = 0;
  };
  // As Compose, but an area that one window's picture alone shows is left in
  // that picture (valid until the window next changes); the backdrop gets it
  // when Picture() is asked for. Spares a film's frames a copy.
  std::vector<Shown> ComposeShown();
  void DamageAll();
  bool Damaged() const { return !damage_.empty(); }
  const Pixmap& Picture();

  // The window's place on the backdrop (empty for an unknown window).
  Rect PlaceOf(WindowId id) const;
  // Visible windows, top first.
  const std::vector<WindowId>& Order() const { return order_; }

 private:
  struct Win {
    Rect rect;
    bool visible = false;
    Pixmap image;
  };
  void Damage(const Rect& r);
  void ComposeArea(const Rect& area);
  // The window whose picture alone shows `area`, or null.
  const Win* AloneIn(const Rect& area);
  void LeaveUnpainted(const Rect& r);
  // Whether the window's picture fills all of `area`.
  static bool Covers(const Win& w, const Rect& area);
  // Whether a visible window above `id` hides all of `area`.
  bool CoveredAbove(WindowId id, const Rect& area);

  std::map<WindowId, Win> windows_;
  std::vector<WindowId> order_;
  std::vector<Rect> damage_;
  std::vector<Rect> unpainted_;  // left to windows' pictures by ComposeShown
  Pixmap backdrop_;
  Pixmap spare_;  // the last hidden window's picture memory
};

}  // namespace plat
