#pragma once
// The media player control: one media device (WAV, MIDI or AVI) at a time,
// driven by the game through Open, Play, Stop and Rewind. Its button bar is
// never shown.
#include <memory>
#include <string>

#include "platform/toolkit/controls.h"
#include "platform/media/device.h"

enum TMPDeviceTypes {
  dtAutoSelect, dtAVIVideo, dtCDAudio, dtDAT, dtDigitalVideo, dtMMMovie, dtOther,
  dtOverlay, dtScanner, dtSequencer, dtVCR, dtVideodisc, dtWaveAudio
};

class TFilmSurface;
class TFilmWindow;

class TMediaPlayer : public TWinControl {
 public:
  explicit TMediaPlayer(TComponent* owner);
  ~TMediaPlayer() override;
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  std::string FileName;
  TMPDeviceTypes DeviceType = dtAutoSelect;
  bool AutoOpen = false;    // open once the window's definition has been read
  bool AutoRewind = true;   // Play at the end starts from the beginning
  bool AutoEnable = true;
  static const SetValue kAllButtons;
  SetValue VisibleButtons = kAllButtons;
  TWinControl* Display = nullptr;  // where a film is drawn; none: a window of its own

  // Each raises EMCIDeviceError; all but Open need an open device.
  void Open();
  void Play();
  void Stop();
  void Rewind();
  void Close();

  // In milliseconds. Position never raises; TrackLength needs an open device.
  int Position() const;
  int TrackLength(int track) const;
  int Length() const;
  int StartPos() const { return 0; }
  int EndPos() const { return 0; }

  void Loaded() override;
  plat::media::MediaDevice& Device() { return device_; }
  // The film's own window while one is open (no Display), for tests.
  TForm* FilmWindow() const;

 private:
  void ShowPicture(std::shared_ptr<const plat::Pixmap> p);

  plat::media::MediaDevice device_;
  TFilmSurface* surface_ = nullptr;     // on Display, owned by this control
  std::unique_ptr<TFilmWindow> window_;
};

