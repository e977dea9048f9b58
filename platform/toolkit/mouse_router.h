#pragma once
// Takes the pointer's events to the control they are meant for: an open menu
// takes them all, a pressed control keeps them until the release, and
// otherwise the control under the pointer gets them. The cursor follows.
#include "platform/core/backend.h"

class TApplication;
class TControl;
class TForm;

class TMouseRouter {
 public:
  explicit TMouseRouter(TApplication& app) : app_(app) {}

  void Route(const plat::InputEvent& ev);
  // The control that was pressed and gets every event until the release.
  TControl* Captured() const { return capture_; }
  void CancelCapture();
  // The press that ended a hold (the splash's) takes its release with it.
  void DropNextRelease() { drop_release_ = true; }
  // A window or control that is hidden or gone takes no more events.
  void FormGone(TForm* f);
  void ControlGone(TControl* c);
  // Shows the cursor of the control under the pointer (or of the captured one).
  void UpdateCursor();
  plat::CursorShape Current() const { return cursor_; }

 private:
  void RouteToMenu(const plat::InputEvent& ev);
  void RouteCaptured(const plat::InputEvent& ev);
  void RouteOver(const plat::InputEvent& ev);
  void PopupOnRightRelease(TForm* f, const plat::InputEvent& ev);
  // On a frame the toolkit draws: a press activates, the close box closes.
  void RouteFrame(TForm* f, const plat::InputEvent& ev);

  TApplication& app_;
  TControl* capture_ = nullptr;
  TForm* capture_form_ = nullptr;
  TControl* hover_ = nullptr;
  TForm* close_pressed_ = nullptr;  // whose own close box is held down
  int pointer_x_ = -1, pointer_y_ = -1;
  bool drop_release_ = false;
  // Matches no real shape, so the first window gets the standard arrow set.
  plat::CursorShape cursor_{plat::CursorShape::Custom, 0, 0, 0, 0, {}, {}, -1};
};
