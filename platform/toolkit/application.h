#pragma once
// The application object and its message loop, and the screen with its cursors.
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/window.h"
#include "platform/toolkit/classes.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/mouse_router.h"
#include "platform/toolkit/paint_ahead.h"
#include "platform/toolkit/window_stack.h"

class TControl;
class TForm;
class TPopupMenu;
class TTimer;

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

// The application: the message loop and the parts it coordinates.
class TApplication : public TComponent {
  // The parts come first: the public references below are bound to them.
  TWindowStack windows_;
  TMouseRouter mouse_{*this};
  TPaintAhead paint_ahead_{*this};
  TMessageBoxes boxes_{*this};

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
    try {
      f->CreateFromDefinition();
    } catch (...) {
      // Nothing of a half-built window may run on, such as its timers under
      // the report that ends start-up.
      ref = nullptr;
      if (MainForm == f) MainForm = nullptr;
      delete f;
      throw;
    }
  }

  TWindowStack& Windows() { return windows_; }
  TMouseRouter& Mouse() { return mouse_; }
  TPaintAhead& PaintAhead() { return paint_ahead_; }
  TMessageBoxes& Boxes() { return boxes_; }

  // Shows the main window, then handles messages until Terminate.
  void Run();
  void ShowMainForm();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Handles every message that waits, once; never waits.
  void ProcessMessages() { Turn(TurnKind::Drain); }
  // Handles one message, or paints, ticks and waits when none is there.
  void HandleMessage() { Turn(TurnKind::Wait); }
  // Films and sounds move on to now and changed windows are drawn, while no
  // message may be handled (while start-up builds the windows).
  void AdvanceMedia() { Turn(TurnKind::Media); }
  // Holds start-up with f up (the splash) while no message may be handled
  // yet: films and sounds move on and windows are drawn, and no handler runs.
  // Ends at `until` on the clock, once `done` says so, or at a press or a key
  // on f; true when the player ended it. The press is taken with its release;
  // a key that asks to quit, and a quit request, stay for the loop.
  bool HoldUp(TForm* f, plat::Millis until, const std::function<bool()>& done);
  // Runs fn as a message after the current one.
  void PostMessage(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

  // Runs fn; an exception it raises goes to the error report.
  void Guard(const std::function<void()>& fn);
  void ShowException(const std::exception& e) { boxes_.ShowException(e); }
  std::vector<ErrorReport>& Reports = boxes_.Reports;
  // While a modal box is open: every other window takes no input.
  TForm* ModalForm() const { return windows_.Modal(); }
  static constexpr int kAnswerOk = TMessageBoxes::kAnswerOk;
  int ShowModal(TForm* f) { return boxes_.ShowModal(f); }
  void EndModal(TForm* f, int result) { boxes_.EndModal(f, result); }
  int ModalResult(TForm* f) const { return boxes_.Result(f); }

  // The program's own visible windows (not the toolkit's boxes and menus),
  // top first, and the active one.
  const std::vector<TForm*>& Stack() const { return windows_.Game(); }
  TForm* ActiveForm() const { return windows_.Active(); }
  // by_press: the player pressed on f (see TWindowStack::SetActive).
  void ActivateForm(TForm* f, bool by_press = false);

  // Called by TForm and TControl.
  void FormShown(TForm* f);
  // The window system's window for f as it would be made now.
  plat::WindowSetup SetupOf(TForm* f, int x, int y) const;
  // Makes the backend's window for f.
  void MakeInBackend(TForm* f, const plat::WindowSetup& setup);
  // The backend forgot every window (Presentation): each is made again, the
  // shown ones shown as they were, on a screen of the new size.
  void RemakeWindows(int old_w, int old_h);
  // A press on the close box of a frame of our own: as the desktop's close request.
  void CloseWindow(plat::WindowId id);
  // Makes a hidden window's window in the backend ahead of its first showing,
  // which then costs no window creation; false when there is nothing to do.
  bool CreateAhead(TForm* f);
  void FormHidden(TForm* f);
  void FormDestroyed(TForm* f);
  void ControlDestroyed(TControl* c) { mouse_.ControlGone(c); }
  void ControlHidden(TControl* c) { mouse_.ControlGone(c); }
  void RegisterTimer(TTimer* t);
  void UnregisterTimer(TTimer* t);

  // Input from the backend, as the loop dispatches it.
  void Dispatch(const plat::InputEvent& ev);
  // Paints and presents every window that asked for it.
  void PaintDirty();
  // Fires the timers that are due at `now`, one tick each, in due order.
  // Returns whether any fired.
  bool FireDueTimers(plat::Millis now);
  plat::Millis NextTimerDue() const;
  bool HasPendingMessages() const { return !posted_.empty() || !pending_input_.empty(); }
  void UpdateCursor() { mouse_.UpdateCursor(); }
  plat::WindowId NewWindowId() { return ++last_window_id_; }
  TPopupMenu* OpenMenu() const { return open_menu_; }
  TForm* MenuWindow() const { return windows_.Menu(); }
  void OpenPopup(TPopupMenu* menu, int x, int y);
  void ClosePopup();

  // The default title: the program's name without folder, cut before the
  // first ".", with every letter after the first in lower case.
  static std::string DefaultTitle(const std::string& program_path);

 private:
  enum class TurnKind {
    Wait,   // one message, or else the loop's work and a wait
    Drain,  // every message, the loop's work, every message again; no wait
    Media   // the pumps and painting only: no message is handled
  };
  // One turn of the loop; every entry goes through it.
  void Turn(TurnKind kind);
  // The backend is asked when nothing from it waits.
  void PollInput();
  bool HandleOne();
  void HandleAll();
  void Rest(plat::Millis now);
  void DispatchKey(const plat::InputEvent& ev);
  void DispatchClose(const plat::InputEvent& ev);
  // The desktop's close of a window of the game, or Alt+F4 in it.
  void CloseRequest(TForm* f);
  // Ends the game as closing the main window does; before there is one, at once.
  void Quit();
  TForm* ShownById(plat::WindowId id) const;
  bool PressComing(const plat::InputEvent& activated) const;
  static bool QuitKey(const plat::InputEvent& ev) { return ev.ctrl && ev.key == plat::kKeyQ; }
  TForm* MakeMenuForm(TPopupMenu* menu, int x, int y);

  bool terminated_ = false;
  std::vector<TTimer*> timers_;
  std::deque<std::function<void()>> posted_;
  std::deque<plat::InputEvent> pending_input_;
  plat::WindowId last_window_id_ = 0;
  TPopupMenu* open_menu_ = nullptr;
};

extern TApplication* Application;
extern TScreen* Screen;

// Creates Application and Screen (the toolkit's own start-up) and frees them.
void InitToolkit(const std::string& program_path);
// A modal box with an error icon outside of any handler (the last-resort report).
void ShowMessageBox(const std::string& caption, const std::string& text);
void DoneToolkit();

