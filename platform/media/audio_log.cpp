#include "platform/media/audio_log.h"

namespace plat::media {
namespace {

// A game left running for days must not grow without bound.
constexpr size_t kMaxEvents = 100000;

std::vector<AudioEvent>& events() {
  static std::vector<AudioEvent> v;
  return v;
}

}  // namespace

const std::vector<AudioEvent>& audio_log() { return events(); }
void clear_audio_log() { events().clear(); }

void log_audio(Millis t, std::string kind, std::string file) {
  auto& v = events();
  if (v.size() >= kMaxEvents) v.erase(v.begin(), v.begin() + kMaxEvents / 2);
  v.push_back(AudioEvent{t, std::move(kind), std::move(file)});
}

}  // namespace plat::media
