#pragma once
// The assets made afresh at every build: each function returns complete files,
// the same bytes on every call.
#include <string>
#include <vector>

#include "assets/tools/bmp_write.h"

namespace assets {

struct NamedFile {
  std::string name;  // file name as written; built-ins are embedded without extension
  Bytes bytes;
};

std::vector<NamedFile> led_images();      // "LED_ROT.bmp" ...
std::vector<NamedFile> cursors();         // "UP.cur" ...
NamedFile main_icon();                    // "MAINICON.ico"
std::vector<uint8_t> icon_rgba(int size); // the same icon, un-premultiplied RGBA, size x size
std::vector<NamedFile> small_pictures();  // "ZETTEL_BUTTON.bmp" ...
std::vector<NamedFile> sounds();          // "vogel.wav" ...
NamedFile melody();                       // "Ahgeez.mid"

// Everything compiled into the program, and everything put beside it.
std::vector<NamedFile> builtin_assets();
std::vector<NamedFile> data_files();

}  // namespace assets
