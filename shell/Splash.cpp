#include "shell/Splash.h"
#include "shell/Splash_form.inc"  // the window's binding tables, compiled in this unit

#include "platform/toolkit/application.h"
#include "shell/startup.h"

TSplashScreenForm::~TSplashScreenForm() {
  if (SplashScreenForm == this) SplashScreenForm = nullptr;
}

void TSplashScreenForm::FormActivate(TObject*) {
  mplDrehendesP->Open();
  mplDrehendesP->Play();
  film_started_ = plat::clock().now();
  xT->SetEnabled(true);
  // Drawn now: start-up handles no messages until the start room is shown.
  Application->ProcessMessages();
}

// Only while an error report holds up start-up does the loop tick: the film starts over at its end.
void TSplashScreenForm::xTTimer(TObject*) {
  const int pos = mplDrehendesP->Position();
  if (pos == mplDrehendesP->EndPos() || pos == mplDrehendesP->TrackLength(1)) {
    mplDrehendesP->Rewind();
    mplDrehendesP->Play();
  }
}

void TSplashScreenForm::FormDeactivate(TObject*) {
  xT->SetEnabled(false);
  // A film that never opened has nothing to stop; the splash must go all the same.
  if (mplDrehendesP->Device().is_open()) mplDrehendesP->Stop();
  // Freed after the deactivation has run to its end; the window and its film go with it.
  if (released_) return;
  released_ = true;
  Application->PostMessage([this] { delete this; });
}

void TSplashScreenForm::HoldUp() {
  // Building the windows takes a blink: the splash would be gone before it is seen.
  if (!Visible() || !mplDrehendesP->Device().is_open()) return;
  TMediaPlayer* film = mplDrehendesP;
  if (Application->HoldUp(this, film_started_ + kShortest, nullptr) || Application->Terminated()) return;
  Application->HoldUp(this, film_started_ + kLongest, [film] { return film->Position() >= film->Length(); });
}

TSplashScreen::TSplashScreen(TComponent* owner) : TComponent(owner) {
  if (!(ComponentState & csDesigning)) ShowSplash();
}

bool TSplashScreen::Test() const { return SplashScreenForm != nullptr; }

void TSplashScreen::SetTest(bool) { ShowSplash(); }

const ClassInfo& TSplashScreen::StaticClass() {
  static const ClassInfo info = [] {
    using S = TSplashScreen;
    ClassInfo i;
    i.name = "TSplashScreen";
    i.parent = &TComponent::StaticClass();
    i.create = Creator<TSplashScreen>();
    i.props = {props::Bool<S>("Test", [](S* s) { return s->Test(); }, [](S* s, bool v) { s->SetTest(v); }, false)};
    return i;
  }();
  return info;
}

void ShowSplash() {
  NewForm<TSplashScreenForm>(nullptr, &SplashScreenForm);
  SplashScreenForm->Show();
  // Painted at once: shown as painted, and painted again only if out of date.
  SplashScreenForm->PresentAgain();
}

bool SplashWanted(const std::string& program_path) {
  // The path as a 64-character buffer would hold it: a longer one gets no splash.
  return program_path.size() < 64 && program_path.find(".DCL") == std::string::npos;
}

void SplashStep(const std::string& program_path) {
  if (!SplashWanted(program_path)) return;
  TSplashScreen splash(nullptr);
}

void HoldSplash() {
  if (SplashScreenForm) SplashScreenForm->HoldUp();
}

void EndSplash() {
  delete SplashScreenForm;
}
