/*
 * Forwards sound events to at most one registered observer, held by bare pointer; without one they
 * are dropped.
 */
#include "platform/media/audio_events.h"

namespace plat::media {
namespace {

AudioObserver* g_observer = nullptr;

}  // namespace

void set_audio_observer(AudioObserver* o) { g_observer = o; }

void tell_audio(Millis t, std::string kind, std::string file) {
  if (g_observer) g_observer->Heard(AudioEvent{t, std::move(kind), std::move(file)});
}

}  // namespace plat::media
