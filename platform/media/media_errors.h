#pragma once
// The German texts of the media devices' errors.
#include <string>

#include "platform/core/errors.h"

namespace plat::media {

// A module of ours that cannot be loaded (module.h): to the player an
// EMCIDeviceError like any other, but the media player reports it even where
// it keeps a failed play quiet, since no melody will ever sound without it.
class EMCIModuleError : public EMCIDeviceError {
 public:
  using EMCIDeviceError::EMCIDeviceError;
};

inline EMCIDeviceError no_device_open() { return EMCIDeviceError("Kein MCI-Gerät geöffnet"); }
inline EMCIDeviceError unknown_error() { return EMCIDeviceError("Unbekannter Fehler-Code"); }
inline EMCIDeviceError file_not_found(const std::string& name) {
  return EMCIDeviceError("Die Datei " + name + " wurde nicht gefunden");
}
// An entry of that name that is no file we can read: a folder, a FIFO, a device.
inline EMCIDeviceError cannot_open(const std::string& name) {
  return EMCIDeviceError("Die Datei " + name + " kann nicht geöffnet werden");
}
inline EMCIDeviceError unsupported_format(const std::string& name) {
  return EMCIDeviceError("Das Dateiformat von " + name + " wird nicht unterstützt");
}
inline EMCIDeviceError damaged_file(const std::string& name) {
  return EMCIDeviceError("Die Datei " + name + " ist beschädigt oder unvollständig");
}
inline EMCIDeviceError too_large(const std::string& name) {
  return EMCIDeviceError("Die Datei " + name + " ist zu groß oder zu lang zum Abspielen");
}
inline EMCIDeviceError no_sound_font() {
  return EMCIDeviceError(
      "Keine General-MIDI-Klangbank gefunden (erwartet: /usr/share/sounds/sf2/default-GM.sf2, "
      "Paket timgm6mb-soundfont)");
}

inline EMCIModuleError module_not_loaded(const std::string& file, const std::string& purpose) {
  return EMCIModuleError("Das Modul " + file + " für " + purpose + " kann nicht geladen werden");
}

}  // namespace plat::media
