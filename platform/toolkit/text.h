#pragma once
// Text in the toolkit's fonts: family names of the classic desktop matched to
// the fonts on this machine (the game's own few by file name, others through
// fontconfig), drawn with SDL2_ttf. Nothing is resolved before text is first
// measured or drawn, and each family and style only once.
#include <string>
#include <string_view>

#include "platform/core/pixmap.h"

namespace plat::text {

struct Font {
  std::string family = "MS Sans Serif";
  // Negative: the character (em) height in pixels without
  // internal leading; positive = cell height; 0 = the default size.
  int height = -11;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Pixel color = 0;
};

struct Extent {
  int width = 0;
  int height = 0;
};

// The cell of one line of text: advance width by ascent plus descent. Zero
// when no font can be found at all.
Extent measure(const Font& font, std::string_view utf8);

// Anti-aliased text with its cell's top-left at (x, y), blended over dst,
// clipped to clip and to dst. Draws nothing when no font can be found.
void draw(Pixmap& dst, int x, int y, const Font& font, std::string_view utf8, const Rect& clip);

// The file chosen for a font (empty when none); for tests and logs.
std::string font_file(const Font& font);

// How often fontconfig was asked since the program started; for tests.
int fontconfig_lookups();

// Closes the cached fonts and releases fontconfig, for a clean exit; the
// module opens them again when next used. Call it when no other code in the
// process still holds fontconfig objects.
void shutdown();

}  // namespace plat::text
