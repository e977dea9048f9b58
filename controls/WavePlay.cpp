/*
 * Keeps a WAV's bytes in an owned stream and plays them through snd_play_sound. The bytes come
 * from LoadFromFile or from the Data property of a definition, and Play hands them over with the
 * flags built from the three public switches. active_ holds the outcome of the last Play or Stop;
 * nothing here resets it when a sound ends by itself.
 */
#include "controls/WavePlay.h"

#include <memory>

#include "platform/media/simple_sound.h"

using namespace plat::media;

TWavePlayer::TWavePlayer(TComponent* owner) : TComponent(owner), sound_(new TMemoryStream) {}

TWavePlayer::~TWavePlayer() {
  Stop();
  delete sound_;
}

void TWavePlayer::SetActive(bool v) {
  if (v) {
    Play();
  } else {
    Stop();
  }
}

void TWavePlayer::Clear() {
  // An empty stream makes this a no-op: the channel is not stopped either.
  if (sound_->Size() == 0) return;
  Stop();
  sound_->Clear();
  file_name_.clear();
}

void TWavePlayer::LoadFromFile(const std::string& file_name) {
  Clear();
  sound_->LoadFromFile(file_name);
  file_name_ = file_name;
}

unsigned TWavePlayer::Flags() const {
  // With the three switches at their default false, the set also gets SND_ASYNC and SND_NOSTOP:
  // Play returns at once and gives way to a sound already playing. WaitToStop removes the first,
  // StopOthers the second.
  unsigned f = SND_NODEFAULT | SND_MEMORY;
  if (Loop) f |= SND_LOOP;
  if (!WaitToStop) f |= SND_ASYNC;
  if (!StopOthers) f |= SND_NOSTOP;
  return f;
}

void TWavePlayer::Play() {
  // Without bytes, neither active_ nor the channel is touched.
  if (sound_->Size() == 0) return;
  // The channel keeps the bytes as they are now: a later change to Sound goes
  // to a copy of the stream's own and cannot reach the sound that plays.
  active_ = snd_play_sound(sound_->Share(), Flags(), file_name_) != 0;
}

void TWavePlayer::Stop() {
  active_ = false;
  snd_play_sound(nullptr, SND_MEMORY);
}

void TWavePlayer::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Data", [this](const Binary& b) { sound_->Assign(b); }, [this] { return sound_->Bytes(); },
      sound_->Size() > 0);
}

const ClassInfo& TWavePlayer::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TWavePlayer";
    i.parent = &TComponent::StaticClass();
    i.create = Creator<TWavePlayer>();
    i.props = {
        props::Bool<TWavePlayer>(
            "Active", [](TWavePlayer* p) { return p->Active(); }, [](TWavePlayer* p, bool v) { p->SetActive(v); },
            false),
        props::Bool<TWavePlayer>(
            "StopOthers", [](TWavePlayer* p) { return p->StopOthers; },
            [](TWavePlayer* p, bool v) { p->StopOthers = v; }, false),
        props::Bool<TWavePlayer>(
            "WaitToStop", [](TWavePlayer* p) { return p->WaitToStop; },
            [](TWavePlayer* p, bool v) { p->WaitToStop = v; }, false),
        props::Bool<TWavePlayer>(
            "Loop", [](TWavePlayer* p) { return p->Loop; }, [](TWavePlayer* p, bool v) { p->Loop = v; }, false),
    };
    return i;
  }();
  return info;
}

