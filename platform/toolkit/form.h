#pragma once
// Windows: the game's rooms, the toolkit's boxes and menus.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/damage.h"
#include "platform/core/window.h"
#include "platform/toolkit/caption_frame.h"
#include "platform/toolkit/controls.h"

class TPopupMenu;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  TFormBorderStyle BorderStyle = bsSizeable;
  SetValue BorderIcons{"biSystemMenu", "biMinimize", "biMaximize"};
  TPosition Position = poDesigned;
  TWindowState WindowState = wsNormal;
  TFont Font;
  TPopupMenu* PopupMenu = nullptr;
  int PixelsPerInch = 96;
  int TextHeight = 13;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& s);
  int ClientWidth() const { return width_; }
  int ClientHeight() const { return height_; }
  void SetClientWidth(int w) { SetBounds(left_, top_, w, height_); }
  void SetClientHeight(int h) { SetBounds(left_, top_, width_, h); }

  Event<TNotifySig> OnCreate;
  Event<TNotifySig> OnDestroy;
  Event<TNotifySig> OnShow;
  Event<TNotifySig> OnHide;
  Event<TNotifySig> OnActivate;
  Event<TNotifySig> OnDeactivate;

  // Shows, raises and activates; OnShow only when it was hidden.
  void Show();
  // The main window ends the application; any other window is hidden.
  void Close();
  void Hide();
  void SetVisible(bool v) override;
  bool Active() const;
  // Frees the window once the message being handled is done.
  void Release();
  bool Enabled() const { return enabled_; }

  // Window pixels as last painted; paints first when out of date.
  const plat::Pixmap& Image();
  void InvalidateWindow() { InvalidateRect(plat::Rect{0, 0, width_, height_}); }
  // Only `r` (window pixels) changed: the whole picture is painted again,
  // but only the changed part is sent to the screen.
  void InvalidateRect(const plat::Rect& r) {
    if (!dirty_ && !visible_ && !painting_) {
      ++changes_;
      ++hidden_changes_;
    }
    dirty_ = true;
    damage_.Add(r, plat::Rect{0, 0, width_, height_});
  }
  // Count what can give painting ahead new work: windows made, hidden ones
  // gone out of date (not by their own paint).
  static unsigned long HiddenChanges() { return hidden_changes_; }
  unsigned long ChangesWhileHidden() const { return changes_; }
  bool Dirty() const { return dirty_; }
  void PaintNow();
  // Shows the window's picture again, painting it first only if out of date.
  void PresentAgain();
  // The image is painted and up to date.
  bool Composed() const;
  bool HasImage() const { return !image_.empty(); }
  // Frees the image of a hidden window; it is painted again when next wanted.
  void ReleaseImage();

  // Reads the built-in definition of this class (named by class) and runs OnCreate.
  void CreateFromDefinition();
  void DoCreate();

  plat::WindowId WindowId() const { return id_; }
  int ScreenLeft() const { return screen_x_; }
  int ScreenTop() const { return screen_y_; }
  bool Placed() const { return placed_; }
  void Place();
  // Where Place would put the window now, without placing it (not for a
  // maximised window, whose size Place changes).
  void PlaceAt(int& x, int& y) const;
  plat::WindowKind Kind() const;
  // Without a system menu there is no close box, and nothing closes the
  // window from outside: neither the desktop's close request nor Alt+F4.
  bool HasSystemMenu() const;
  // Whether the toolkit draws this window's caption frame (no window manager
  // does), as it was when its window was made.
  bool Framed() const { return framed_; }
  // The window with its frame, in screen pixels.
  plat::Rect OuterRect() const;
  plat::Rect ClientScreenRect() const { return {screen_x_, screen_y_, screen_x_ + width_, screen_y_ + height_}; }
  // The frame's caption shows whether the window is active; its close box
  // whether it is held down.
  void ShowActive(bool active);
  void ShowClosePressed(bool pressed);
  // Every window alive, for making them again when the backend's presentation changes.
  static const std::vector<TForm*>& Alive() { return alive_; }

  // Windows created in code (message box, menus) carry no definition.
  bool FromDefinition = true;
  // A menu or message box: not part of the game's own windows.
  bool IsToolkitWindow = false;

 protected:
  void PaintSelf(plat::Pixmap& target, int ox, int oy, const plat::Rect& clip) override;

 private:
  friend class TApplication;
  friend class TMessageBoxes;
  std::string caption_;
  plat::WindowId id_ = 0;
  bool created_in_backend_ = false;
  // Made in the backend while idle, before its first showing, as it was set up then.
  bool created_ahead_ = false;
  plat::WindowSetup ahead_setup_;
  bool placed_ = false;
  int screen_x_ = 0, screen_y_ = 0;
  bool dirty_ = true;
  bool painting_ = false;
  unsigned long changes_ = 0;
  bool showing_ = false;      // inside OnShow
  bool show_cancelled_ = false;  // closed by its own OnShow
  plat::Pixmap image_;
  plat::Damage damage_;  // what changed since the last present
  // Sends the changed part of the picture, or all of it.
  void Present(bool whole);
  bool framed_ = false;
  bool frame_active_ = false;
  bool close_pressed_ = false;
  plat::Pixmap framed_image_;
  plat::toolkit::FrameLook painted_look_;
  void PresentFramed(bool whole);
  static inline unsigned long hidden_changes_ = 0;
  static inline std::vector<TForm*> alive_;
};

// Fills the registry reference before the window's definition is read, as
// CreateForm does.
template <class F>
F* NewForm(TComponent* owner, F** ref = nullptr) {
  F* f = new F(owner);
  if (ref) *ref = f;
  f->CreateFromDefinition();
  return f;
}

// Binds a window method to an event by name, for FindHandler.
template <class F, class... A>
HandlerRef BindMethod(F* f, void (F::*m)(A...)) {
  return HandlerRef::Make<void(A...)>(std::function<void(A...)>([f, m](A... a) { (f->*m)(a...); }));
}

// The class entry of a window class made from a definition: the definition is
// registered under the class name.
ClassInfo FormClassInfo(const std::string& class_name);
