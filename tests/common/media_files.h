#pragma once
// Test media made on the spot: WAV and MIDI writers, an AVI writer through
// FFmpeg, tone measurement, and a fixture with a virtual clock and a capture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/pixmap.h"
#include "platform/media/audio.h"
#include "tests/common/capture_sink.h"
#include "tests/common/virtual_clock.h"
#include "tests/common/work_dir.h"

namespace media_test {

using Bytes = std::vector<uint8_t>;

// A sine of `freq` Hz at `amp`, `ms` long, as mono float samples.
std::vector<float> tone(double freq, double amp, int rate, int ms);

// PCM WAV from float samples (interleaved when channels == 2), 8 or 16 bit.
Bytes wav(const std::vector<float>& samples, int channels, int rate, int bits = 16);
Bytes tone_wav(double freq, int ms, double amp = 0.5, int rate = 44100);
// A WAV in any encoding FFmpeg writes ("pcm_s24le", "pcm_f32le",
// "adpcm_ima_wav", "adpcm_ms", ...): `mono` on each of `channels`.
Bytes encoded_wav(const std::vector<float>& mono, int channels, int rate, const std::string& codec);

// Standard MIDI Files, one event at a time.
class MidiTrack {
 public:
  MidiTrack& note(uint32_t delta, int channel, int key, int velocity, uint32_t length);
  MidiTrack& program(uint32_t delta, int channel, int program);
  MidiTrack& tempo(uint32_t delta, uint32_t us_per_quarter);
  MidiTrack& raw(uint32_t delta, std::initializer_list<uint8_t> bytes);
  MidiTrack& end(uint32_t delta = 0);
  Bytes body;
};
Bytes smf(int format, uint16_t division, const std::vector<MidiTrack>& tracks);
void put_vlq(Bytes& b, uint32_t v);

// An AVI with PCM sound: one solid-coloured picture per entry of `colours`,
// `fps` a second, and (when tone_hz > 0) a mono sine under it all. The
// pictures are MJPEG unless `codec` names another of FFmpeg's encoders
// ("mpeg4", "libx264"), with up to `b_frames` B-frames between key frames
// `gop` pictures apart.
struct FilmRecipe {
  int width = 64, height = 48, fps = 10;
  std::vector<plat::Pixel> colours;
  double tone_hz = 0;
  int audio_rate = 22050;
  std::string codec = "mjpeg";
  int b_frames = 0;
  int gop = 12;
};
Bytes avi(const FilmRecipe& setup);
// The film `film` (as avi() writes it) grown on disk to `name`: its chunks
// over and over, up to `repeats` times and as often as fit in `size` bytes,
// each picture's chunk padded with zeros to `picture_chunk` bytes (a sparse
// file), its headers' lengths and its index to match. Returns the repeats.
uint32_t write_grown_film(const Bytes& film, const std::string& name, uint32_t picture_chunk, uint64_t size,
                          uint32_t repeats = UINT32_MAX);
// Whether this FFmpeg has the encoder `codec` (libx264 is optional).
bool have_encoder(const std::string& codec);

// The power of `freq` in the samples (Goertzel), normalised to amplitude:
// a sine of amplitude a gives about a.
double level_at(const std::vector<float>& x, double freq, int rate = plat::media::kRate);
// The strongest level within freq ± 3 %, for instruments with vibrato.
double band_level(const std::vector<float>& x, double freq);
double peak(const std::vector<float>& x);

void write_file(const std::string& name, const Bytes& bytes);

// Files that ask for more than the game can play, with the error opening
// them gives. `small` ones are also kept in the fuzz corpus.
struct HostileFile {
  std::string name;
  Bytes bytes;
  std::string error;
  bool small;
};
std::vector<HostileFile> hostile_media();
// A MIDI melody of `ticks` ticks at the slowest tempo (16.8 s a tick).
Bytes slow_melody(uint32_t ticks);

// The message of the EMCIDeviceError that fn raises, or "(kein Fehler)".
std::string device_error(const std::function<void()>& fn);

// Colours within a JPEG's rounding of each other.
bool near_colour(plat::Pixel a, plat::Pixel b, int tolerance = 16);

using testkit::WorkDir;

// A stop fades the sound out over this long; silence follows.
constexpr plat::Millis kFadeMs = 5;

// A quiet channel, no voices, an empty audio log and the mix captured from
// the clock's now on.
std::shared_ptr<plat::media::CaptureSink> fresh_sound();
// Silences everything and detaches the capture.
void end_sound();

// A fresh working directory, a virtual clock at 0, a capture sink on the
// mixer, a quiet channel and an empty audio log.
class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets the clock and runs the loop's pumps, in steps no longer than `step`.
  void advance_to(plat::Millis t, plat::Millis step = 10);
  std::vector<float> left(plat::Millis from, plat::Millis to) const { return capture_->channel(0, from, to); }

  plat::VirtualClock clock_;
  std::shared_ptr<plat::media::CaptureSink> capture_;
  std::unique_ptr<WorkDir> dir_;
};

}  // namespace media_test
