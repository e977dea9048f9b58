#pragma once
// A media device: one WAV, MIDI or AVI medium at a time, its position in
// milliseconds following the toolkit clock from the moment of play.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/pixmap.h"

namespace plat::media {

enum class MediaKind { Auto, Wave, Midi, Film };

class MediaDevice : public Pump {
 public:
  MediaDevice();
  ~MediaDevice() override;
  MediaDevice(const MediaDevice&) = delete;
  MediaDevice& operator=(const MediaDevice&) = delete;

  // Closes what is open, then opens the data file `file` (a bare name); the
  // position is then 0. Auto picks the kind from the file's content; Film
  // insists on an AVI. Throws EMCIDeviceError, leaving the device closed.
  void open(const std::string& file, MediaKind kind = MediaKind::Auto);
  void close();
  bool is_open() const { return medium_ != nullptr; }
  MediaKind kind() const;

  // These throw EMCIDeviceError "Kein MCI-Gerät geöffnet" when closed.
  void play();            // from the position on; at the length it ends at once
  void stop();            // the position stays
  void seek(Millis pos);  // stops first; a play goes on from pos
  void rewind() { seek(0); }
  Millis length() const;

  // Never throws: 0 when closed.
  Millis position() const;
  bool playing() const;

  // Films: where the pictures go (the display, or a window of the film's own
  // that the toolkit makes); each is delivered once, when it is due, and
  // stays as it is while the sink holds it.
  using FrameSink = std::function<void(std::shared_ptr<const Pixmap>)>;
  void set_frame_sink(FrameSink sink);
  bool has_video() const;
  int video_width() const;
  int video_height() const;

  void pump(Millis now) override;
  Millis next_due(Millis now) override;

  struct Medium;

 private:
  void settle(Millis now);  // notes an end that the clock has passed
  void show_picture(Millis pos, bool force);

  std::unique_ptr<Medium> medium_;
  std::string file_;
  bool playing_ = false;
  Millis since_clock_ = 0, since_pos_ = 0, pos_ = 0;
  int shown_ = -1;  // the film picture last delivered
  FrameSink sink_;
};

}  // namespace plat::media
