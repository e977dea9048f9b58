#pragma once
// Windows, the application object and its message loop, the screen, timers
// and pop-up menus.
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/streaming.h"

class TPopupMenu;
class TTimer;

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
  void InvalidateWindow() { dirty_ = true; }
  bool Dirty() const { return dirty_; }
  void PaintNow();

  // Reads the built-in definition of this class (named by class) and runs OnCreate.
  void CreateFromDefinition();
  void DoCreate();

  plat::WindowId WindowId() const { return id_; }
  int ScreenLeft() const { return screen_x_; }
  int ScreenTop() const { return screen_y_; }
  bool Placed() const { return placed_; }
  void Place();
  plat::WindowKind Kind() const;

  // Windows created in code (message box, menus) carry no definition.
  bool FromDefinition = true;
  // A menu or message box: not part of the game's own windows.
  bool IsToolkitWindow = false;

 protected:
  void PaintSelf(plat::Pixmap& target, int ox, int oy, const plat::Rect& clip) override;

 private:
  friend class TApplication;
  std::string caption_;
  plat::WindowId id_ = 0;
  bool created_in_backend_ = false;
  bool placed_ = false;
  int screen_x_ = 0, screen_y_ = 0;
  bool dirty_ = true;
  bool showing_ = false;      // inside OnShow
  bool show_cancelled_ = false;  // closed by its own OnShow
  plat::Pixmap image_;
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

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int Interval() const { return interval_; }
  void SetInterval(int v);
  Event<TNotifySig> OnTimer;
  void Loaded() override;

  // The tick; the counted timer overrides it.
  virtual void Timer() { OnTimer(this); }

  plat::Millis NextDue() const { return next_due_; }
  bool Running() const;

 private:
  friend class TApplication;
  void Restart();
  bool enabled_ = true;
  int interval_ = 1000;
  plat::Millis next_due_ = -1;
};

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  std::string Caption;
  bool Enabled = true;
  bool Visible = true;
  Event<TNotifySig> OnClick;
  TComponent* Menu = nullptr;  // the pop-up menu it stands in
  void SetParentComponent(TComponent* parent) override;
  TComponent* GetParentComponent() const override { return Menu; }
  void Click() { OnClick(this); }
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  std::vector<TMenuItem*> Items;
  bool AutoPopup = true;
  // Opens the menu with its top left at (x, y) on the screen.
  void Popup(int x, int y);
};

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* owner) : TComponent(owner) {}
  int Width() const;
  int Height() const;
  // The cursor table: numbers bound to cursor shapes.
  void SetCursor(int number, const plat::CursorShape& shape);
  // Loads a cursor by name from the program's resources; false when there is none.
  static bool LoadCursorResource(const std::string& name, plat::CursorShape& out);
  plat::CursorShape CursorFor(int number) const;
  bool HasCursor(int number) const { return cursors_.count(number) > 0; }
  void ClearCursors() { cursors_.clear(); }

 private:
  std::map<int, plat::CursorShape> cursors_;
};

// What the error report showed; kept for tests.
struct ErrorReport {
  std::string caption;
  std::string text;
  std::string class_name;
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  std::string Title;
  TForm* MainForm = nullptr;
  bool ShowMainFormMaximized = false;

  template <class F>
  void CreateForm(F*& ref) {
    F* f = new F(this);
    ref = f;
    if (!MainForm) MainForm = f;
    f->CreateFromDefinition();
  }

  // Shows the main window, then handles messages until Terminate.
  void Run();
  void ShowMainForm();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Handles every message that waits, once; never waits.
  void ProcessMessages();
  // Handles one message, or paints, ticks and waits when none is there.
  void HandleMessage();
  // Runs fn as a message after the current one.
  void PostMessage(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

  // The error report: a modal box with the application title, an error icon,
  // the message (with a full stop added) and OK.
  void ShowException(const std::exception& e);
  // Runs fn; an exception it raises goes to the error report.
  void Guard(const std::function<void()>& fn);
  std::vector<ErrorReport> Reports;  // every report shown, for tests
  // While a modal box is open: every other window takes no input.
  TForm* ModalForm() const { return modal_.empty() ? nullptr : modal_.back(); }
  int ShowModal(TForm* f);
  void EndModal(TForm* f, int result);

  // Window stack: visible windows, top first, and the active one.
  const std::vector<TForm*>& Stack() const { return stack_; }
  TForm* ActiveForm() const { return active_; }
  void ActivateForm(TForm* f);

  // Called by TForm and TControl.
  void FormShown(TForm* f);
  void FormHidden(TForm* f);
  void FormDestroyed(TForm* f);
  void ControlDestroyed(TControl* c);
  void ControlHidden(TControl* c);
  void RegisterTimer(TTimer* t);
  void UnregisterTimer(TTimer* t);

  // Input from the backend, as the loop dispatches it.
  void Dispatch(const plat::InputEvent& ev);
  TControl* Captured() const { return capture_; }
  void CancelCapture() { capture_ = nullptr; }
  // Paints and presents every window that asked for it.
  void PaintDirty();
  // Fires the timers that are due at `now`, one tick each, in due order.
  // Returns whether any fired.
  bool FireDueTimers(plat::Millis now);
  plat::Millis NextTimerDue() const;
  bool HasPendingMessages() const { return !posted_.empty() || !pending_input_.empty(); }
  void UpdateCursor();
  plat::CursorShape CurrentCursor() const { return cursor_; }
  plat::WindowId NewWindowId() { return ++last_window_id_; }
  TPopupMenu* OpenMenu() const { return open_menu_; }
  TForm* MenuWindow() const { return menu_window_; }
  void OpenPopup(TPopupMenu* menu, int x, int y);
  void ClosePopup();

  // The default title: the program's name without folder, cut before the
  // first ".", with every letter after the first in lower case.
  static std::string DefaultTitle(const std::string& program_path);

 private:
  bool HandleOne();
  void ApplyStack();
  void DispatchMouse(const plat::InputEvent& ev);
  TForm* FormAtScreen(int x, int y) const;

  bool terminated_ = false;
  std::vector<TForm*> stack_;
  TForm* active_ = nullptr;
  std::vector<TForm*> modal_;
  std::map<TForm*, int> modal_results_;  // 0 while a box waits for its answer
  std::vector<TForm*> floating_;  // toolkit windows shown above the game's, such as a film's
  std::vector<TTimer*> timers_;
  std::deque<std::function<void()>> posted_;
  std::deque<plat::InputEvent> pending_input_;
  TControl* capture_ = nullptr;
  TForm* capture_form_ = nullptr;
  TControl* hover_ = nullptr;
  int pointer_x_ = -1, pointer_y_ = -1;
  plat::CursorShape cursor_;
  plat::WindowId last_window_id_ = 0;
  TPopupMenu* open_menu_ = nullptr;
  TForm* menu_window_ = nullptr;
  plat::Millis last_click_time_ = -1000;
  TControl* last_click_control_ = nullptr;
};

extern TApplication* Application;
extern TScreen* Screen;

// Creates Application and Screen (the toolkit's own start-up) and frees them.
void InitToolkit(const std::string& program_path);
// A modal box with an error icon outside of any handler (the last-resort report).
void ShowMessageBox(const std::string& caption, const std::string& text);
void DoneToolkit();

// Binds a window method to an event by name, for FindHandler.
template <class F, class... A>
HandlerRef BindMethod(F* f, void (F::*m)(A...)) {
  return HandlerRef::Make<void(A...)>(std::function<void(A...)>([f, m](A... a) { (f->*m)(a...); }));
}

#define PRALO_HANDLER(Name) \
  if (n == #Name) return BindMethod(self, &std::remove_pointer_t<decltype(self)>::Name);
#define PRALO_FIELD(Name)                                            \
  if (n == #Name) {                                                  \
    self->Name = FieldCast<std::remove_pointer_t<decltype(self->Name)>>(c, n); \
    return;                                                          \
  }

// Declares what a window class needs for its definition: its class entry,
// its handlers by name and its published fields by name.
#define PRALO_FORM_DECLARE(Cls)                                           \
 public:                                                                  \
  explicit Cls(TComponent* owner) : TForm(owner) {}                       \
  static const ClassInfo& StaticClass();                                  \
  const ClassInfo& Class() const override { return StaticClass(); }       \
  HandlerRef FindHandler(const std::string& n) const override;            \
  void BindField(const std::string& n, TComponent* c) override;

// The class entry of a window class; its definition is registered under the
// class name.
#define PRALO_FORM_INFO(Cls)                                              \
  const ClassInfo& Cls::StaticClass() {                                   \
    static const ClassInfo info = [] {                                    \
      ClassInfo i;                                                        \
      i.name = #Cls;                                                      \
      i.parent = &TForm::StaticClass();                                   \
      return i;                                                           \
    }();                                                                  \
    return info;                                                          \
  }
