#pragma once
// The one mixer: every voice rendered on the user-interface thread, in step
// with the toolkit clock, and handed to one output.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/clock.h"

namespace plat::media {

constexpr int kRate = 44100;   // frames per second
constexpr int kChannels = 2;   // interleaved stereo float

// The longest medium a device opens. Every length and position stays below
// it, so the frame arithmetic below cannot overflow.
constexpr Millis kMaxMediaLength = Millis(24) * 3600 * 1000;
// The longest sound decoded whole into memory (about 64 MB at our format).
constexpr int64_t kMaxDecodedFrames = int64_t(3) * 60 * kRate;

// The frame that sounds at clock time t (frame 0 at time 0).
constexpr int64_t frame_at(Millis t) { return t * kRate / 1000; }
// Milliseconds that `frames` frames last, rounded up, so a position reaches
// the length only once the last frame has sounded.
constexpr Millis frames_to_ms(int64_t frames) { return (frames * 1000 + kRate - 1) / kRate; }

// Every stop and cut-off ends with this short fade, so that no stop makes a
// step in the output; it is not counted as playing.
constexpr int kFadeFrames = kRate / 200;  // 5 ms
// Scales `frames` interleaved frames by a falling ramp that stands at step
// `at` of kFadeFrames at out[0]; zero from the ramp's end on.
void fade_out(float* out, int frames, int at);

// Where the mix goes. `frame` is the absolute frame of data[0]; calls come in
// rising order, and a gap means silence.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void write(int64_t frame, const float* data, int64_t frames) = 0;
};

class NullSink : public AudioSink {
 public:
  void write(int64_t, const float*, int64_t) override {}
};

// Something that sounds. Rendered only on the user-interface thread.
class Voice {
 public:
  virtual ~Voice() = default;
  // Writes `frames` interleaved stereo frames into `out` (zeroed by the
  // mixer); false once the voice has nothing more to say.
  virtual bool render(float* out, int frames) = 0;
};

class Mixer : public Pump {
 public:
  static Mixer& instance();

  // nullptr installs the null sink.
  void set_sink(std::shared_ptr<AudioSink> sink);
  // Renders every voice up to the clock's "now". Call before any change to a
  // voice, so the change takes effect at exactly that frame.
  void update();
  // Starts a voice at the clock's "now".
  void add(std::shared_ptr<Voice> v);
  // Drops a voice at the clock's "now"; its next few milliseconds, faded out,
  // are rendered at once and sound on, so the voice may go away right after.
  void remove(const Voice* v);
  bool contains(const Voice* v) const;
  bool active() const { return !voices_.empty() || !tail_.empty(); }
  // Drops every voice and starts the timeline afresh at the clock's "now".
  void reset();

  void pump(Millis now) override;
  Millis next_due(Millis now) override;

  // How often the loop must turn while anything sounds: more often than the
  // sound card's lead of one 512-frame buffer runs out.
  static constexpr Millis kFeedInterval = 5;

 private:
  Mixer();
  void render_to(int64_t frame);

  std::shared_ptr<AudioSink> sink_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::vector<float> mix_, scratch_;
  std::vector<float> tail_;  // fades of removed voices, from frame rendered_ on
  int64_t rendered_ = 0;     // frames before this one are done
};

}  // namespace plat::media
