#pragma once
// Every start and end of a sound with its time, as the tests read them: the
// log listens to the sound side from before the first test runs.
#include <vector>

#include "platform/media/audio_events.h"

namespace plat::media {

const std::vector<AudioEvent>& audio_log();
void clear_audio_log();

}  // namespace plat::media
