/*
 * Plays WAV sounds one at a time through a single channel object, made at first use and registered
 * as a pump. A play call retires a sound whose time is up, opens the new one, then stops the old
 * and hands a voice to the mixer. The end comes from the clock and the frame count, not from what
 * the mixer has rendered.
 */
#include "platform/media/simple_sound.h"

#include <algorithm>

#include "platform/media/audio_events.h"
#include "platform/media/wave.h"

namespace plat::media {
namespace {

class Channel : public Pump {
 public:
  Channel() { add_pump(this); }

  int play(SoundImage image, unsigned flags, const std::string& name) {
    const Millis now = clock().now();
    // A sound that has run out must not count as busy under SND_NOSTOP.
    retire(now);
    if (!image) {
      stop(now);
      return 1;
    }
    if ((flags & SND_NOSTOP) && voice_) {
      tell_audio(now, "sound-refused", name);
      return 0;
    }
    // Opened before the old sound is stopped, so a refusal leaves that one playing.
    auto source = (flags & SND_MEMORY) ? WaveSource::open(image) : nullptr;
    if (!source) {
      tell_audio(now, "sound-invalid", name);
      return 0;
    }
    stop(now);
    const bool sync = !(flags & SND_ASYNC);
    loop_ = (flags & SND_LOOP) && !sync;
    end_ = now + frames_to_ms(source->frames());
    image_ = std::move(image);
    name_ = name;
    voice_ = std::make_shared<WaveVoice>(std::move(source), 0, loop_);
    Mixer::instance().add(voice_);
    tell_audio(now, "sound-start", name_);
    if (sync) wait_for_end();
    return 1;
  }

  bool playing() {
    retire(clock().now());
    return voice_ != nullptr;
  }

  void pump(Millis now) override { retire(now); }
  // -1 means no turn is needed: nothing plays, or a loop that has no end.
  Millis next_due(Millis now) override { return voice_ && !loop_ ? end_ : -1; }

 private:
  void retire(Millis now) {
    if (voice_ && !loop_ && now >= end_) {
      // Logged at the sound's own end, however late the pump notices it.
      tell_audio(end_, "sound-end", name_);
      release();
    }
  }

  void stop(Millis now) {
    if (!voice_) return;
    Mixer::instance().remove(voice_.get());
    tell_audio(now, "sound-stop", name_);
    release();
  }

  void release() {
    voice_.reset();
    image_.reset();
  }

  void wait_for_end() {
    // A copy, since a pump may start another sound and move end_.
    const Millis end = end_;
    // The caller's thread waits for the sound, but the mixer and films keep going.
    for (Millis now = clock().now(); voice_ && now < end; now = clock().now()) {
      run_pumps(now);
      Millis due = next_pump_due(now);
      if (due < 0 || due > end) due = end;
      // A pump that wants a turn now again still lets the clock move.
      clock().sleep_until(std::max(due, now + 1));
    }
    retire(clock().now());
  }

  SoundImage image_;  // kept while it plays, whatever the caller does with its copy
  std::shared_ptr<WaveVoice> voice_;
  std::string name_;
  Millis end_ = 0;
  bool loop_ = false;
};

Channel& channel() {
  static Channel c;
  return c;
}

}  // namespace

int snd_play_sound(SoundImage image, unsigned flags, const std::string& name) {
  return channel().play(std::move(image), flags, name);
}

bool simple_sound_playing() { return channel().playing(); }

}  // namespace plat::media
