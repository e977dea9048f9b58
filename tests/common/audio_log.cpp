#include "tests/common/audio_log.h"

namespace plat::media {
namespace {

// A soak test left running for long must not grow without bound.
constexpr size_t kMaxEvents = 100000;

class AudioLog : public AudioObserver {
 public:
  AudioLog() { set_audio_observer(this); }
  ~AudioLog() override { set_audio_observer(nullptr); }
  void Heard(const AudioEvent& e) override {
    if (events.size() >= kMaxEvents) events.erase(events.begin(), events.begin() + kMaxEvents / 2);
    events.push_back(e);
  }
  std::vector<AudioEvent> events;
};

AudioLog& log() {
  static AudioLog l;
  return l;
}

// Installed before any test plays a sound.
[[maybe_unused]] const bool installed = (log(), true);

}  // namespace

const std::vector<AudioEvent>& audio_log() { return log().events; }
void clear_audio_log() { log().events.clear(); }

}  // namespace plat::media
