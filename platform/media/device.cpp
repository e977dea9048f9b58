/*
 * Plays one wave, melody or film at a time behind a common medium interface that starts sound at a
 * position and silences it. The position is not read back from the sound: while playing it is
 * computed from the clock with since_clock_ and since_pos_, and while stopped it rests in pos_.
 * Play, stop, seek and close first call settle, so an end the clock has already passed is recorded
 * before the new command acts. Between commands the pump delivers due film pictures and notes the
 * end.
 */
#include "platform/media/device.h"

#include <algorithm>
#include <cstring>

#include "platform/core/datafile.h"
#include "platform/media/audio.h"
#include "platform/media/audio_events.h"
#include "platform/media/film.h"
#include "platform/media/media_errors.h"
#include "platform/media/smf.h"
#include "platform/media/synth.h"
#include "platform/media/wave.h"

namespace plat::media {
namespace {

// Reads head up to byte 11, so the caller must supply 12 bytes; bytes 4 to 7, the chunk size, are
// not compared.
bool riff_of(const uint8_t* head, const char* form) {
  return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, form, 4) == 0;
}

}  // namespace

struct MediaDevice::Medium {
  virtual ~Medium() = default;
  virtual MediaKind kind() const = 0;
  virtual Millis length() const = 0;
  virtual void start(Millis pos) = 0;  // sound from pos on
  virtual void halt() = 0;             // silence (a melody's notes die away)
  virtual Film* film() { return nullptr; }
};

namespace {

class WaveMedium : public MediaDevice::Medium {
 public:
  explicit WaveMedium(std::shared_ptr<const WaveSource> source) : source_(std::move(source)) {}
  ~WaveMedium() override { halt(); }
  MediaKind kind() const override { return MediaKind::Wave; }
  Millis length() const override { return frames_to_ms(source_->frames()); }
  void start(Millis pos) override {
    // Each start makes a new voice, so the old one must leave the mixer first or both would sound.
    halt();
    voice_ = std::make_shared<WaveVoice>(source_, frame_at(pos), false);
    Mixer::instance().add(voice_);
  }
  void halt() override {
    if (voice_) Mixer::instance().remove(voice_.get());
    voice_.reset();
  }

 private:
  std::shared_ptr<const WaveSource> source_;
  std::shared_ptr<WaveVoice> voice_;
};

class MidiMedium : public MediaDevice::Medium {
 public:
  explicit MidiMedium(MidiFile file)
      : file_(std::make_shared<const MidiFile>(std::move(file))), voice_(std::make_shared<MidiVoice>(file_)) {}
  ~MidiMedium() override { Mixer::instance().remove(voice_.get()); }
  MediaKind kind() const override { return MediaKind::Midi; }
  Millis length() const override { return file_->length_ms(); }
  void start(Millis pos) override {
    // The one voice is changed in place, so the mixer first renders up to now with its old state.
    Mixer::instance().update();
    voice_->start(pos);
    Mixer::instance().add(voice_);
  }
  // The voice stays in the mixer so that its notes can ring out; only the destructor removes it.
  void halt() override {
    Mixer::instance().update();
    voice_->halt();
  }

 private:
  std::shared_ptr<const MidiFile> file_;
  std::shared_ptr<MidiVoice> voice_;
};

class FilmMedium : public MediaDevice::Medium {
 public:
  FilmMedium(std::shared_ptr<const ByteSource> file, const std::string& name) : film_(std::move(file), name) {}
  ~FilmMedium() override { halt(); }
  MediaKind kind() const override { return MediaKind::Film; }
  Millis length() const override { return film_.length_ms(); }
  void start(Millis pos) override {
    halt();
    voice_ = film_.sound_from(pos);
    // Without a voice the film runs silently, as its position depends on the clock alone.
    if (voice_) Mixer::instance().add(voice_);
  }
  void halt() override {
    if (voice_) Mixer::instance().remove(voice_.get());
    voice_.reset();
  }
  Film* film() override { return &film_; }

 private:
  Film film_;
  std::shared_ptr<Voice> voice_;
};

std::unique_ptr<MediaDevice::Medium> make_medium(const std::string& file, MediaKind kind) {
  DataFile::Status status = DataFile::Status::Missing;
  auto data = DataFile::open(file, &status);
  if (!data) throw status == DataFile::Status::Missing ? file_not_found(file) : cannot_open(file);
  uint8_t head[12] = {};
  const bool whole_head = data->read(0, head, sizeof head) == sizeof head;
  const bool wave = whole_head && riff_of(head, "WAVE");
  const bool avi = whole_head && riff_of(head, "AVI ");
  const bool midi = data->size() >= 4 && std::memcmp(head, "MThd", 4) == 0;
  // Unknown content falls through to Film, where the missing AVI head makes it an unsupported
  // format.
  if (kind == MediaKind::Auto) kind = wave ? MediaKind::Wave : midi ? MediaKind::Midi : MediaKind::Film;
  switch (kind) {
    case MediaKind::Wave: {
      if (!wave) throw unsupported_format(file);
      WaveRefusal why = WaveRefusal::None;
      auto source = WaveSource::open(std::move(data), &why);
      if (!source) {
        throw why == WaveRefusal::TooLarge      ? too_large(file)
              : why == WaveRefusal::Unsupported ? unsupported_format(file)
                                                : damaged_file(file);
      }
      return std::make_unique<WaveMedium>(std::move(source));
    }
    case MediaKind::Midi: {
      // Read whole and checked at once: a melody is small.
      if (data->size() > kMaxMidiBytes) throw too_large(file);
      return std::make_unique<MidiMedium>(read_smf(data->read_range(0, size_t(data->size())), file));
    }
    default:
      if (!avi) throw unsupported_format(file);
      return std::make_unique<FilmMedium>(std::move(data), file);
  }
}

}  // namespace

MediaDevice::MediaDevice() {
  Mixer::instance();  // the mixer's pump runs before ours
  add_pump(this);
}

MediaDevice::~MediaDevice() {
  close();
  remove_pump(this);
}

void MediaDevice::open(const std::string& file, MediaKind kind) {
  close();
  medium_ = make_medium(file, kind);
  file_ = file;
  pos_ = 0;
  // No picture has index -1, so the first one of the new film is not taken for one already
  // delivered.
  shown_ = -1;
  tell_audio(clock().now(), "open", file_);
}

void MediaDevice::close() {
  if (!medium_) return;
  const Millis now = clock().now();
  settle(now);
  medium_->halt();
  medium_.reset();
  playing_ = false;
  pos_ = 0;
  tell_audio(now, "close", file_);
}

MediaKind MediaDevice::kind() const { return medium_ ? medium_->kind() : MediaKind::Auto; }

void MediaDevice::play() {
  if (!medium_) throw no_device_open();
  const Millis now = clock().now();
  settle(now);
  if (playing_) {
    // Must come before playing_ is cleared, since position() then returns the old pos_ instead of
    // the running time.
    pos_ = position();
    playing_ = false;
    medium_->halt();
  }
  // At the end no sound is started; play and end are told for the same instant and the position
  // stays.
  if (pos_ >= medium_->length()) {
    tell_audio(now, "play", file_);
    tell_audio(now, "end", file_);
    return;
  }
  // A melody whose module will not load throws here: the device stays stopped.
  medium_->start(pos_);
  tell_audio(now, "play", file_);
  playing_ = true;
  since_clock_ = now;
  since_pos_ = pos_;
  show_picture(pos_, true);
}

void MediaDevice::stop() {
  if (!medium_) throw no_device_open();
  const Millis now = clock().now();
  settle(now);
  if (playing_) {
    pos_ = position();
    playing_ = false;
    medium_->halt();
  }
  tell_audio(now, "stop", file_);
}

void MediaDevice::seek(Millis pos) {
  if (!medium_) throw no_device_open();
  const Millis now = clock().now();
  settle(now);
  if (playing_) {
    playing_ = false;
    medium_->halt();
  }
  // With a length of 3000, -5 becomes 0 and 9000 becomes 3000.
  pos_ = std::clamp<Millis>(pos, 0, medium_->length());
  tell_audio(now, pos_ == 0 ? "rewind" : "seek", file_);
  show_picture(pos_, false);
}

Millis MediaDevice::length() const {
  if (!medium_) throw no_device_open();
  return medium_->length();
}

Millis MediaDevice::position() const {
  if (!medium_) return 0;
  if (!playing_) return pos_;
  // Played from 2000 at clock 10000, the position at clock 10500 is 2500; it stops growing at the
  // length.
  return std::min(medium_->length(), since_pos_ + (clock().now() - since_clock_));
}

// Turns false as soon as the clock reaches the end, even if settle has not yet cleared playing_.
bool MediaDevice::playing() const {
  return playing_ && medium_ && since_pos_ + (clock().now() - since_clock_) < medium_->length();
}

void MediaDevice::settle(Millis now) {
  if (!playing_) return;
  // The end is told with the time it fell due, not the time it was noticed: a length of 5000
  // played from 2000 at clock 10000 ends at 13000, even when the call comes at 13020.
  const Millis end = since_clock_ + (medium_->length() - since_pos_);
  if (now < end) return;
  playing_ = false;
  pos_ = medium_->length();
  medium_->halt();
  tell_audio(end, "end", file_);
}

void MediaDevice::set_frame_sink(FrameSink sink) {
  sink_ = std::move(sink);
  shown_ = -1;
}

bool MediaDevice::has_video() const {
  Film* f = medium_ ? medium_->film() : nullptr;
  return f && f->width() > 0;
}
int MediaDevice::video_width() const { return has_video() ? medium_->film()->width() : 0; }
int MediaDevice::video_height() const { return has_video() ? medium_->film()->height() : 0; }

void MediaDevice::show_picture(Millis pos, bool force) {
  Film* f = medium_ ? medium_->film() : nullptr;
  if (!f || f->width() <= 0 || !sink_) return;
  const int index = f->picture_index(pos);
  if (index == shown_ && !force) return;
  auto p = f->picture_at(pos);
  if (!p) return;
  // Set only once a picture was obtained, so a failed one is tried again on the next call.
  shown_ = index;
  sink_(std::move(p));
}

void MediaDevice::pump(Millis now) {
  if (!medium_ || !playing_) return;
  // Comes before settle, which clears playing_ and would leave the last due picture undelivered.
  show_picture(std::min(medium_->length(), since_pos_ + (now - since_clock_)), false);
  settle(now);
}

Millis MediaDevice::next_due(Millis now) {
  if (!medium_ || !playing_) return -1;
  Millis due = since_clock_ + (medium_->length() - since_pos_);
  if (Film* f = medium_->film()) {
    const Millis next = f->next_picture_time(since_pos_ + (now - since_clock_));
    // Turns film time into clock time: played from 2000 at clock 10000, a picture at 2040 is due
    // at 10040. A negative next leaves only the end to wait for.
    if (next >= 0) due = std::min(due, since_clock_ + (next - since_pos_));
  }
  return due;
}

}  // namespace plat::media
