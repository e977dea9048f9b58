/*
 * Plays one media file at a time through device_ and shows a film's pictures on one of two
 * targets: a child surface over Display, or a separate window when no Display is set. Open picks
 * the target once the device reports video. From then on the sink set in the constructor hands
 * each picture to ShowPicture, which stores it in that target and marks it for repaint. Play, Stop
 * and Rewind raise unless Open has succeeded, and both Open and the destructor go through Close.
 */
#include "platform/toolkit/MPlayer.h"

#include <algorithm>
#include <vector>

#include "platform/media/media_errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/streaming.h"

using plat::Pixel;
using plat::Pixmap;
using plat::Rect;
using plat::media::MediaKind;

// The film on its display: a child over the whole panel that lets clicks
// through to the panel.
class TFilmSurface : public TControl {
 public:
  explicit TFilmSurface(TComponent* owner) : TControl(owner) { SetEnabled(false); }
  void PaintTo(Pixmap& target, int ox, int oy, const Rect& clip) override {
    if (picture) StretchPixels(*picture, target, Rect{ox, oy, ox + Width(), oy + Height()}, clip);
  }
  // Until the first picture arrives PaintTo draws nothing, so what lies beneath must still be
  // painted.
  bool Opaque() const override { return picture && !picture->empty(); }
  std::shared_ptr<const Pixmap> picture;
};

// A film without display shows in a small window of its own, which neither
// takes the focus nor joins the program's own windows. It has no frame: it belongs
// to the window above it and shows as part of that one.
class TFilmWindow : public TForm {
 public:
  TFilmWindow(const std::string& caption, int w, int h) : TForm(nullptr) {
    FromDefinition = false;
    // FormShown floats such a window instead of raising it, and ActivateForm returns early for it,
    // so the active window gets no OnDeactivate when a film appears.
    IsToolkitWindow = true;
    BorderStyle = bsNone;
    SetCaption(caption);
    SetBounds(0, 0, w, h);
  }
  void PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) override {
    if (!picture || picture->empty()) {
      TCanvas c(&target, ox, oy, clip);
      c.Brush.Color = clBlack;
      c.FillRect(ClientRect());
      return;
    }
    StretchPixels(*picture, target, Rect{ox, oy, ox + Width(), oy + Height()}, clip);
  }
  std::shared_ptr<const Pixmap> picture;
};

const SetValue TMediaPlayer::kAllButtons = {"btPlay", "btPause", "btStop",   "btNext",  "btPrev",
                                            "btStep", "btBack",  "btRecord", "btEject"};

TMediaPlayer::TMediaPlayer(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 253, 30);
  device_.set_frame_sink([this](std::shared_ptr<const Pixmap> p) { ShowPicture(std::move(p)); });
}

// Members are destroyed in reverse order, so without Close window_ would go before the device that
// feeds it.
TMediaPlayer::~TMediaPlayer() { Close(); }

TForm* TMediaPlayer::FilmWindow() const { return window_.get(); }

void TMediaPlayer::Open() {
  // Closing first means that a refused type or a failed open leaves no picture of the previous
  // film behind.
  Close();
  MediaKind kind = MediaKind::Auto;
  switch (DeviceType) {
    case dtAutoSelect: break;
    case dtAVIVideo:
    case dtDigitalVideo: kind = MediaKind::Film; break;
    case dtWaveAudio: kind = MediaKind::Wave; break;
    case dtSequencer: kind = MediaKind::Midi; break;
    default: throw plat::media::unsupported_format(FileName);
  }
  device_.open(FileName, kind);
  if (!device_.has_video()) return;
  if (Display) {
    surface_ = new TFilmSurface(this);
    surface_->SetBounds(0, 0, Display->Width(), Display->Height());
    surface_->SetParent(Display);
  } else {
    // Made at the film's own size but not shown yet: Play places and shows it.
    window_ = std::make_unique<TFilmWindow>(FileName, device_.video_width(), device_.video_height());
  }
}

void TMediaPlayer::Close() {
  device_.close();
  delete surface_;
  // ShowPicture tests this pointer, so it must not outlive the surface. Null also makes a second
  // Close harmless.
  surface_ = nullptr;
  window_.reset();
}

void TMediaPlayer::Play() {
  if (!device_.is_open()) throw plat::media::no_device_open();
  if (AutoRewind && device_.position() == device_.length()) device_.rewind();
  if (window_ && !window_->Visible()) {
    // Just below the window the player stands in, touching it, centred, and on the screen.
    if (TForm* f = ParentForm()) {
      int sw = 0, sh = 0;
      plat::backend().screen_size(sw, sh);
      // A 320 wide film under a 640 wide form at left 100 gets x = 100 + 320 / 2 = 260. If the
      // form ends at 580 on a 768 high screen, a 240 high film moves up to y = 528. The inner max
      // keeps clamp's upper bound from falling below 0 when the film is wider than the screen.
      const int x = f->ScreenLeft() + (f->Width() - window_->Width()) / 2;
      const int y = std::min(f->ScreenTop() + f->Height(), sh - window_->Height());
      window_->SetBounds(std::clamp(x, 0, std::max(0, sw - window_->Width())), std::max(0, y),
                         window_->Width(), window_->Height());
    }
    window_->Show();
  }
  try {
    device_.play();
  } catch (const plat::media::EMCIModuleError&) {
    throw;  // no melody will ever sound: the player is told
  } catch (const EMCIDeviceError&) {
    // A play that fails leaves the player as it was, without a report.
  }
}

void TMediaPlayer::Stop() {
  if (!device_.is_open()) throw plat::media::no_device_open();
  device_.stop();
}

void TMediaPlayer::Rewind() {
  if (!device_.is_open()) throw plat::media::no_device_open();
  device_.rewind();
}

int TMediaPlayer::Position() const { return int(device_.position()); }

// Every medium here is one track.
int TMediaPlayer::TrackLength(int track) const {
  // Asked before the track is tested, so an error from Length comes through for any track number.
  const int length = Length();
  return track == 1 ? length : 0;
}

int TMediaPlayer::Length() const { return int(device_.length()); }

void TMediaPlayer::Loaded() {
  TWinControl::Loaded();
  if (AutoOpen) Open();
}

// Nothing is drawn here. If several pictures arrive before the next paint, only the last is seen.
void TMediaPlayer::ShowPicture(std::shared_ptr<const Pixmap> p) {
  if (surface_) {
    surface_->picture = std::move(p);
    surface_->Invalidate();
  } else if (window_) {
    window_->picture = std::move(p);
    window_->InvalidateWindow();
  }
}


const ClassInfo& TMediaPlayer::StaticClass() {
  static const ClassInfo info = [] {
    using M = TMediaPlayer;
    ClassInfo i;
    i.name = "TMediaPlayer";
    i.parent = &TWinControl::StaticClass();
    i.create = Creator<TMediaPlayer>();
    // The DeviceType names must keep the order of TMPDeviceTypes, because the setter casts the
    // number straight to the enum: dtWaveAudio is 12 in both.
    i.props = {
        props::Bool<M>("AutoEnable", [](M* m) { return m->AutoEnable; }, [](M* m, bool v) { m->AutoEnable = v; },
                       true),
        props::Bool<M>("AutoOpen", [](M* m) { return m->AutoOpen; }, [](M* m, bool v) { m->AutoOpen = v; }, false),
        props::Bool<M>("AutoRewind", [](M* m) { return m->AutoRewind; }, [](M* m, bool v) { m->AutoRewind = v; },
                       true),
        props::Enum<M>("DeviceType",
                       {"dtAutoSelect", "dtAVIVideo", "dtCDAudio", "dtDAT", "dtDigitalVideo", "dtMMMovie", "dtOther",
                        "dtOverlay", "dtScanner", "dtSequencer", "dtVCR", "dtVideodisc", "dtWaveAudio"},
                       [](M* m) { return int(m->DeviceType); },
                       [](M* m, int v) { m->DeviceType = TMPDeviceTypes(v); }, 0),
        props::ComponentRef<M, TWinControl>("Display", &M::Display),
        props::Str<M>("FileName", [](M* m) { return m->FileName; },
                      [](M* m, const std::string& s) { m->FileName = s; }),
        props::Bool<M>("Visible", [](M* m) { return m->Visible(); }, [](M* m, bool v) { m->SetVisible(v); }, true),
        props::SetField<M>("VisibleButtons", &M::VisibleButtons, M::kAllButtons),
    };
    return i;
  }();
  return info;
}

