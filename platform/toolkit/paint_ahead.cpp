#include "platform/toolkit/paint_ahead.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"

namespace {

size_t ForgettablePictureBytes(TForm* f) {
  size_t bytes = 0;
  f->ForEachPicture([&](TBitmap& b) { bytes += b.ForgettableBytes(); });
  return bytes;
}

void ForgetPictures(TForm* f) {
  f->ForEachPicture([](TBitmap& b) { b.Forget(); });
}

// Freed pictures are reused by the allocator but stay with the process; the
// memory bound means them given back to the system.
void GiveBackMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

bool TPaintAhead::Idle(plat::Millis now, plat::Millis deadline) {
  switch (mode_) {
    case Mode::Off:
      return false;
    case Mode::EveryIdleTurn:
      while (Step()) {
      }
      return false;
    case Mode::WhenIdle:
      break;
  }
  if (now < held_until_) return false;
  // A step runs only where it ends before the next timer or pump is due. The
  // guess shrinks while no step fits, so one slow step cannot stop it for good.
  if (deadline >= 0 && double(deadline - now) < step_ms_) {
    step_ms_ = std::max(1.0, step_ms_ * 0.9);
    return false;
  }
  return Step();
}

plat::Millis TPaintAhead::ResumeAt(plat::Millis now) const {
  const bool work = !(settled_ && settled_at_ == TForm::HiddenChanges());
  return mode_ == Mode::WhenIdle && work && now < held_until_ ? held_until_ : -1;
}

void TPaintAhead::Forget(TForm* f) {
  settled_ = false;
  tried_.erase(f);
}

std::vector<TForm*> TPaintAhead::Candidates(TForm* anchor) const {
  std::vector<std::pair<int, TForm*>> hidden;  // creation-order distance to the anchor, window
  int anchor_at = -1;
  for (int i = 0; i < app_.ComponentCount(); ++i) {
    if (app_.Components(i) == anchor) anchor_at = i;
  }
  for (int i = 0; i < app_.ComponentCount(); ++i) {
    auto* f = dynamic_cast<TForm*>(app_.Components(i));
    if (!f || f->IsToolkitWindow || f->Visible() || (f->ComponentState & (csLoading | csDestroying)) ||
        f->Width() <= 0 || f->Height() <= 0)
      continue;
    // Nearest first; of two as near, the one created after the anchor.
    const int d = anchor_at < 0 ? i : 2 * std::abs(i - anchor_at) + (i < anchor_at ? 1 : 0);
    hidden.emplace_back(d, f);
  }
  std::stable_sort(hidden.begin(), hidden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TForm*> out;
  for (const auto& entry : hidden) out.push_back(entry.second);
  return out;
}

bool TPaintAhead::Step() {
  TForm* anchor = app_.ActiveForm() ? app_.ActiveForm() : app_.MainForm;
  if (!anchor || !anchor->Visible()) return false;
  // A window is painted ahead once a visit, and again when something changes
  // it while hidden: one that stays out of date after its own paint is not
  // tried again until the player moves on.
  if (anchor != anchor_) {
    anchor_ = anchor;
    tried_.clear();
    settled_ = false;
  }
  if (settled_ && settled_at_ == TForm::HiddenChanges()) return false;
  size_t kept = 0;
  for (TForm* f : Candidates(anchor)) {
    const size_t bytes = size_t(f->Width()) * size_t(f->Height()) * sizeof(plat::Pixel);
    const bool within = kept + bytes <= budget_;
    if (within) kept += bytes;
    if (StepOn(f, within)) {
      if (OnStep) OnStep(f);
      return true;
    }
  }
  settled_ = true;
  settled_at_ = TForm::HiddenChanges();
  return false;
}

// What one hidden window needs: painting and its window made while the budget
// holds it, else its image let go; its decoded pictures go either way.
bool TPaintAhead::StepOn(TForm* f, bool within_budget) {
  if (!within_budget) {
    if (!f->HasImage() && ForgettablePictureBytes(f) == 0) return false;
    f->ReleaseImage();
    ForgetPictures(f);
    GiveBackMemory();
    return true;
  }
  auto tried = tried_.find(f);
  if (!f->Composed() && (tried == tried_.end() || tried->second != f->ChangesWhileHidden())) return PaintOne(f);
  // Its window too: making one costs half a millisecond of the first visit.
  if (f->Composed() && app_.CreateAhead(f)) return true;
  if (ForgettablePictureBytes(f) == 0) return false;
  ForgetPictures(f);
  GiveBackMemory();
  return true;
}

bool TPaintAhead::PaintOne(TForm* f) {
  tried_[f] = f->ChangesWhileHidden();
  const auto t0 = std::chrono::steady_clock::now();
  f->Image();
  ForgetPictures(f);
  const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  step_ms_ = 0.7 * step_ms_ + 0.3 * took;
  return true;
}
