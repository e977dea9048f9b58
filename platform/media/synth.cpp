/*
 * Plays a parsed melody through FluidSynth, sending each event at its own output frame. The
 * constructor turns event ticks into frames and finds a sound font; start makes the synthesiser if
 * need be and brings its channels to the state they have at the chosen position. render then
 * alternates between sending the events that are due and synthesising up to the next one. After
 * halt or the melody's end it goes on rendering until the voices and the reverb have died away.
 */
#include "platform/media/synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

#include "platform/media/media_errors.h"

namespace plat::media {
inline namespace PRALO_MEDIA_SIDE {
namespace {

void quiet(int, const char*, void*) {}

void silence_fluidsynth_log() {
  static const bool done = [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, quiet, nullptr);
    return true;
  }();
  (void)done;
}

// Reverb rings on this long after the last voice has gone.
constexpr int64_t kTailFrames = kRate / 2;

}  // namespace

std::vector<std::filesystem::path>& sound_font_candidates() {
  static std::vector<std::filesystem::path> v = default_sound_fonts();
  return v;
}

struct MidiVoice::Impl {
  std::shared_ptr<const MidiFile> file;
  // Parallel to file->events: `next` indexes both.
  std::vector<int64_t> at;  // the frame of each event
  int64_t end_frame = 0;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  size_t next = 0;      // the next event to send
  int64_t frame = 0;    // where the melody stands
  bool playing = false;
  int64_t quiet_frames = 0;  // rendered since the synthesiser fell silent
  std::filesystem::path font;

  // The synthesiser and its sound font (8 MB, tens of ms) come with the first
  // play: the melody is opened at start-up but may never sound.
  bool ensure_synth() {
    if (synth) return true;
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setnum(settings, "synth.gain", 0.6);  // 0.2, the default, is too quiet
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    synth = new_fluid_synth(settings);
    // On failure both objects are freed and nulled, the synthesiser before the settings it was
    // made from, so a later start tries afresh.
    if (synth && fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED) return true;
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
    return false;
  }
};

MidiVoice::MidiVoice(std::shared_ptr<const MidiFile> file) : d_(std::make_unique<Impl>()) {
  silence_fluidsynth_log();
  d_->file = std::move(file);
  for (const MidiEvent& e : d_->file->events)
    d_->at.push_back(std::llround(d_->file->tick_to_us(e.tick) * kRate / 1e6));
  d_->end_frame = frame_at(d_->file->length_ms());

  // Looked up here although it is loaded later, so that a missing font is reported when the melody
  // is opened.
  d_->font = first_sound_font(sound_font_candidates());
  if (d_->font.empty()) throw no_sound_font();
}

MidiVoice::~MidiVoice() {
  if (d_->synth) delete_fluid_synth(d_->synth);
  if (d_->settings) delete_fluid_settings(d_->settings);
}

// Without `notes`, note on, note off and key pressure are dropped, while controllers, programs,
// channel pressure, bends and system exclusive still go through.
void MidiVoice::send(const MidiEvent& e, bool notes) {
  fluid_synth_t* s = d_->synth;
  const int ch = e.status & 0x0F;
  switch (e.status >> 4) {
    case 0x8:
      if (notes) fluid_synth_noteoff(s, ch, e.data1);
      break;
    case 0x9:
      // A note on with velocity 0 is a note off by the MIDI standard.
      if (notes) e.data2 ? fluid_synth_noteon(s, ch, e.data1, e.data2) : fluid_synth_noteoff(s, ch, e.data1);
      break;
    case 0xA:
      if (notes) fluid_synth_key_pressure(s, ch, e.data1, e.data2);
      break;
    case 0xB:
      fluid_synth_cc(s, ch, e.data1, e.data2);
      break;
    case 0xC:
      fluid_synth_program_change(s, ch, e.data1);
      break;
    case 0xD:
      fluid_synth_channel_pressure(s, ch, e.data1);
      break;
    case 0xE:
      // Two 7-bit halves, low one first: 0x00 and 0x40 give 8192, the centre.
      fluid_synth_pitch_bend(s, ch, e.data1 | (e.data2 << 7));
      break;
    case 0xF:
      if (!e.sysex.empty())
        fluid_synth_sysex(s, reinterpret_cast<const char*>(e.sysex.data()), int(e.sysex.size()), nullptr,
                          nullptr, nullptr, 0);
      break;
  }
}

void MidiVoice::start(Millis from_ms) {
  // A sound font that will not load leaves the melody silent, as any play error.
  if (!d_->ensure_synth()) {
    d_->playing = false;
    return;
  }
  // Clears notes and controllers left from an earlier play, which the chase would not undo.
  fluid_synth_system_reset(d_->synth);
  const int64_t from = std::clamp<int64_t>(frame_at(from_ms), 0, d_->end_frame);
  d_->next = 0;
  // Chase: what the melody set up before `from`, without its notes.
  while (d_->next < d_->at.size() && d_->at[d_->next] < from) send(d_->file->events[d_->next++], false);
  d_->frame = from;
  d_->playing = true;
  d_->quiet_frames = 0;
}

void MidiVoice::halt() {
  // A second halt does nothing, so render may call this at the end of a melody whatever the caller
  // does later.
  if (!d_->playing || !d_->synth) return;
  d_->playing = false;
  fluid_synth_all_notes_off(d_->synth, -1);
}

bool MidiVoice::render(float* out, int frames) {
  if (!d_->synth) return false;
  int done = 0;
  while (done < frames) {
    int n = frames - done;
    if (d_->playing) {
      // Sends what is due, including events exactly at the start frame, which the chase left out.
      // Events at or past the end frame are never sent.
      while (d_->next < d_->at.size() && d_->at[d_->next] <= d_->frame && d_->at[d_->next] < d_->end_frame)
        send(d_->file->events[d_->next++], true);
      // Once halted, the loop goes round again and fills the rest of the buffer with the dying
      // sound.
      if (d_->frame >= d_->end_frame) {
        halt();
        continue;
      }
      int64_t until = d_->end_frame;
      if (d_->next < d_->at.size()) until = std::min(until, d_->at[d_->next]);
      // Stops short at the next event so that it sounds on its exact frame: at frame 100 with an
      // event at 130, n is at most 30. Events up to the current frame have gone out above, so n is
      // at least 1.
      n = int(std::min<int64_t>(n, until - d_->frame));
    }
    float* p = out + size_t(done) * kChannels;
    // Both channels write into the same buffer, at offsets 0 and 1 with a stride of 2, which
    // interleaves left and right.
    fluid_synth_write_float(d_->synth, n, p, 0, 2, p, 1, 2);
    if (d_->playing) {
      d_->frame += n;
    } else if (fluid_synth_get_active_voice_count(d_->synth) == 0) {
      d_->quiet_frames += n;
      // With the melody stopped, n covered all that was left, so the buffer is full even when
      // false says the voice is finished.
      if (d_->quiet_frames >= kTailFrames) return false;
    }
    done += n;
  }
  return true;
}

}  // namespace PRALO_MEDIA_SIDE
}  // namespace plat::media
