#pragma once
// AVI films through FFmpeg: pictures decoded on demand at a position, the
// sound as a mixer voice. Everything runs on the user-interface thread.
// FFmpeg lives in the film module, loaded when the first film opens (module.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/datafile.h"
#include "platform/media/audio.h"
#include "platform/core/pixmap.h"
#include "platform/media/module_side.h"

namespace plat::media {
inline namespace PRALO_MEDIA_SIDE {

class Film {
 public:
  // Reads the film's packet index; the packets are read from the file as
  // they are decoded. Throws EMCIDeviceError: no AVI, nothing decodable in
  // it, or (EMCIModuleError) no film module.
  Film(std::shared_ptr<const ByteSource> file, const std::string& name);
  ~Film();

  // The end of its decodable data, whatever the header claims.
  Millis length_ms() const;
  int width() const;
  int height() const;
  bool has_sound() const;

  // The index of the picture due at `pos`, and that picture (nullptr only if
  // none can be decoded). It stays unchanged while held. The top byte of its
  // pixels is left as the scaler wrote it: whoever draws it clears it.
  int picture_index(Millis pos) const;
  std::shared_ptr<const Pixmap> picture_at(Millis pos);
  // When the picture after the one due at `pos` is due, or -1 at the last.
  Millis next_picture_time(Millis pos) const;
  // The film's sound from `pos` to its end; nullptr for a silent film.
  std::shared_ptr<Voice> sound_from(Millis pos);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace PRALO_MEDIA_SIDE
}  // namespace plat::media
