// Host tool of the build: the files a desktop needs beside the program, made
// from the game's own art.
//   pralo_desktop_files OUTDIR START_ROOM_BMP
// writes OUTDIR/icons/NxN/apps/ICON.png for N = 16 ... 256 (the icon drawn
// afresh at each size, never scaled up) and OUTDIR/screenshot.png (the start room).
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/gen/generate.h"
#include "platform/toolkit/bmp.h"

namespace {

// Becomes the file name of each icon: size 16 goes to OUTDIR/icons/16x16/apps/de.pralo.Pralo.png.
const char* kIconName = "de.pralo.Pralo";

// Takes over the surface and destroys it whether or not the write succeeds, so a caller must not
// use it afterwards.
bool WritePng(cairo_surface_t* s, const std::string& path) {
  // The callers write pixels straight into the surface's memory, and cairo has to be told so
  // before it reads them again.
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  if (!ok) std::fprintf(stderr, "pralo_desktop_files: %s kann nicht geschrieben werden\n", path.c_str());
  return ok;
}

bool WriteIcon(int size, const std::string& path) {
  const std::vector<uint8_t> rgba = assets::icon_rgba(size);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  auto* data = cairo_image_surface_get_data(s);
  // Cairo may pad its rows, so the target steps by the stride in bytes, while the source rows lie
  // close together.
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < size; ++x) {
      // Four bytes a pixel, red first and alpha last: at size 16, x = 3 and y = 2 start at byte (2
      // * 16 + 3) * 4 = 140.
      const uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
      // Widened to 32 bits for the shift and the products below. With alpha 128 a red of 200 is
      // stored as 200 * 128 / 255 = 100.
      const uint32_t a = p[3];
      // Cairo keeps colours premultiplied by alpha.
      row[x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
    }
  }
  return WritePng(s, path);
}

bool WriteScreenshot(const std::string& bmp_path, const std::string& path) {
  std::ifstream in(bmp_path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const plat::Pixmap image = plat::decode_bmp(bytes).image;
  // RGB24 ignores the top byte of each pixel, so the picture's values can be copied without
  // setting an alpha.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  auto* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < image.width; ++x) row[x] = image.at(x, y);
  }
  return WritePng(s, path);
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong call ends with 2, a failure during the work with 1, so a build script can tell them
  // apart.
  if (argc != 3) {
    std::fprintf(stderr, "Aufruf: pralo_desktop_files AUSGABEORDNER STARTRAUM.bmp\n");
    return 2;
  }
  const std::string out = argv[1];
  // Directory creation reports failure by throwing; the handler turns that into a message and exit
  // code 1, as for a failed write. Files already written stay in place.
  try {
    for (int size : {16, 32, 48, 64, 128, 256}) {
      const std::string dir = out + "/icons/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
      std::filesystem::create_directories(dir);
      if (!WriteIcon(size, dir + "/" + kIconName + ".png")) return 1;
    }
    if (!WriteScreenshot(argv[2], out + "/screenshot.png")) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pralo_desktop_files: %s\n", e.what());
    return 1;
  }
  return 0;
}
