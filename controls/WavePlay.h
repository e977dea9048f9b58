#pragma once
// A WAV sound played on the process's one simple-sound channel. A sound
// loaded from its file is read from there as it plays: a long one costs no
// more memory than a short one.
#include <string>

#include "platform/toolkit/classes.h"

class TWavePlayer : public TComponent {
 public:
  explicit TWavePlayer(TComponent* owner);
  ~TWavePlayer() override;
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }

  TMemoryStream* Sound() const { return sound_; }
  bool Active() const { return active_; }
  void SetActive(bool v);  // true plays, false stops
  bool Loop = false;
  bool StopOthers = false;
  bool WaitToStop = false;

  void Clear();
  void LoadFromFile(const std::string& file_name);
  void Play();
  void Stop();
  // The flag set Play passes to the channel.
  unsigned Flags() const;

  void DefineProperties(TFiler& filer) override;

 private:
  TMemoryStream* sound_;
  bool active_ = false;
  std::string file_name_;  // names the sound in the audio log only
};
