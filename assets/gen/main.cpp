// Host tool of the build: writes the generated assets into a folder.
//   pralo_gen builtin|data OUTDIR
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "assets/gen/generate.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "builtin") != 0 && std::strcmp(argv[1], "data") != 0)) {
    std::fprintf(stderr, "usage: pralo_gen builtin|data OUTDIR\n");
    return 2;
  }
  try {
    const bool builtin = std::strcmp(argv[1], "builtin") == 0;
    for (const auto& f : builtin ? assets::builtin_assets() : assets::data_files())
      assets::write_file(std::string(argv[2]) + "/" + f.name, f.bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pralo_gen: %s\n", e.what());
    return 1;
  }
  // Cairo's font cache and fontconfig's configuration otherwise live to the
  // end, which LeakSanitizer counts as leaks and so fails the build.
  cairo_debug_reset_static_data();
  FcFini();
  return 0;
}
