// The art tool: turns POV-Ray renders (binary PPM) into the game's BMP files,
// fingerprints scene files, and draws the review sheets (review.cpp).
#include <libimagequant.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/art/art_image.h"
#include "assets/art/fnv.h"
#include "assets/tools/bmp_write.h"

namespace art {

// Loads the whole file, reads the header as four words, then scales the samples to 8 bits. A wrong
// first word or too few samples throw, as does std::stoi on a size that doesn't begin with a
// number.
Image read_ppm(const std::string& path) {
  auto bytes = read_all(path);
  if (!bytes) throw std::runtime_error("cannot read " + path);
  const std::string& s = *bytes;
  size_t pos = 0;
  // Skips blanks and # comments, then returns the next run of non-blank characters. pos is left on
  // the blank that ended the word, and at the end of the data the result is empty.
  auto token = [&]() {
    while (pos < s.size()) {
      if (s[pos] == '#') {
        while (pos < s.size() && s[pos] != '\n') ++pos;
      } else if (std::isspace(static_cast<unsigned char>(s[pos]))) {
        ++pos;
      } else {
        break;
      }
    }
    size_t start = pos;
    while (pos < s.size() && !std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    return s.substr(start, pos - start);
  };
  if (token() != "P6") throw std::runtime_error(path + ": not a binary PPM");
  Image img;
  img.w = std::stoi(token());
  img.h = std::stoi(token());
  const int maxval = std::stoi(token());
  // The word reader stopped on this blank. Only one may be skipped, since a first sample with the
  // value 10 or 32 would look like another blank.
  ++pos;  // the single blank after the header
  const size_t bpc = maxval > 255 ? 2 : 1;
  const size_t n = size_t(img.w) * size_t(img.h);
  if (img.w <= 0 || img.h <= 0 || s.size() < pos + n * 3 * bpc)
    throw std::runtime_error(path + ": truncated PPM");
  img.px.resize(n);
  for (size_t i = 0; i < n; ++i) {
    uint8_t c[3];
    for (int k = 0; k < 3; ++k) {
      const size_t at = pos + (i * 3 + size_t(k)) * bpc;
      unsigned v = static_cast<unsigned char>(s[at]);
      if (bpc == 2) v = (v << 8) | static_cast<unsigned char>(s[at + 1]);
      // Scales to 0..255 with rounding: 32768 of 65535 gives 127.502, stored as 128.
      c[k] = uint8_t(std::lround(double(v) * 255.0 / maxval));
    }
    img.px[i] = {c[0], c[1], c[2]};
  }
  return img;
}

namespace {

int dist2(assets::Rgb a, assets::Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// 256 colours by libimagequant. With a key colour, that colour is an exact
// palette entry used by the background pixels and by nothing else.
assets::Bytes to_8bpp(const Image& img, const assets::Rgb* key) {
  std::vector<uint8_t> rgba(img.px.size() * 4);
  for (size_t i = 0; i < img.px.size(); ++i) {
    rgba[i * 4 + 0] = img.px[i].r;
    rgba[i * 4 + 1] = img.px[i].g;
    rgba[i * 4 + 2] = img.px[i].b;
    rgba[i * 4 + 3] = 255;
  }
  liq_attr* attr = liq_attr_create();
  liq_set_max_colors(attr, 256);
  liq_set_speed(attr, 3);
  liq_image* li = liq_image_create_rgba(attr, rgba.data(), img.w, img.h, 0);
  if (key) liq_image_add_fixed_color(li, liq_color{key->r, key->g, key->b, 255});
  liq_result* res = nullptr;
  if (liq_image_quantize(li, attr, &res) != LIQ_OK) {
    liq_image_destroy(li);
    liq_attr_destroy(attr);
    throw std::runtime_error("libimagequant failed");
  }
  liq_set_dithering_level(res, key ? 0.5f : 1.0f);
  std::vector<uint8_t> idx(img.px.size());
  liq_write_remapped_image(res, li, idx.data(), idx.size());
  // The palette belongs to res, so its entries are copied out before res is destroyed.
  const liq_palette* lp = liq_get_palette(res);
  std::vector<assets::Rgb> pal;
  for (unsigned i = 0; i < lp->count; ++i)
    pal.push_back({lp->entries[i].r, lp->entries[i].g, lp->entries[i].b});
  liq_result_destroy(res);
  liq_image_destroy(li);
  liq_attr_destroy(attr);

  if (key) {
    // The nearest palette entry is overwritten with the key, so a slight shift by the quantiser
    // can't leave the background a step off.
    int ki = -1;
    for (size_t i = 0; i < pal.size(); ++i)
      if (ki < 0 || dist2(pal[i], *key) < dist2(pal[size_t(ki)], *key)) ki = int(i);
    pal[size_t(ki)] = *key;
    for (size_t i = 0; i < idx.size(); ++i) {
      // Background pixels go to the key's entry whatever the dithering chose. Other pixels that
      // landed there move to their nearest remaining entry, or they would turn into background.
      if (img.px[i] == *key) {
        idx[i] = uint8_t(ki);
      } else if (idx[i] == ki) {
        int best = -1;
        for (size_t p = 0; p < pal.size(); ++p)
          if (int(p) != ki && (best < 0 || dist2(pal[p], img.px[i]) < dist2(pal[size_t(best)], img.px[i])))
            best = int(p);
        idx[i] = uint8_t(best);
      }
    }
  }
  while (pal.size() < 256) pal.push_back({0, 0, 0});
  return assets::bmp_8(img.w, img.h, idx, pal);
}

int bake(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: pralo_art bake IN.ppm OUT.bmp 8|16|24 [R,G,B key]\n");
    return 2;
  }
  Image img = read_ppm(argv[2]);
  const int depth = std::atoi(argv[4]);
  assets::Rgb key{};
  bool has_key = false;
  // The snap runs for each depth, not just 8. A limit of 12 admits 2 off in all three channels
  // (4+4+4) or 3 off in one (9), but not 4 off in one (16). It also lets to_8bpp find background
  // pixels by exact comparison.
  if (argc > 5) {
    int r, g, b;
    if (std::sscanf(argv[5], "%d,%d,%d", &r, &g, &b) != 3) throw std::runtime_error("bad key colour");
    key = {uint8_t(r), uint8_t(g), uint8_t(b)};
    has_key = true;
    // The renderer's rounding leaves the ground a step or two off the key.
    for (auto& p : img.px)
      if (dist2(p, key) <= 12) p = key;
  }
  assets::Bytes out;
  switch (depth) {
    case 8: out = to_8bpp(img, has_key ? &key : nullptr); break;
    case 16: out = assets::bmp_16_bitfields(img.w, img.h, img.px); break;
    case 24: out = assets::bmp_24(img.w, img.h, img.px); break;
    default: throw std::runtime_error("depth must be 8, 16 or 24");
  }
  assets::write_file(argv[3], out);
  return 0;
}

// Prints one line per path in argument order, a blank one for an unreadable file, so output lines
// still match the arguments. The remaining files are still hashed, and the exit code becomes 1.
int hash(int argc, char** argv) {
  int rc = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string h = file_hash(argv[i]);
    if (h.empty()) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      rc = 1;
    }
    std::printf("%s\n", h.c_str());
  }
  return rc;
}

}  // namespace
}  // namespace art

// Exit code 2 means wrong usage and 1 a failure; errors thrown by the commands end here.
int main(int argc, char** argv) {
  try {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "bake") return art::bake(argc, argv);
    if (cmd == "hash") return art::hash(argc, argv);
    if (cmd == "review") return art::review(argc, argv);
    std::fprintf(stderr, "usage: pralo_art bake|hash|review ...\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pralo_art: %s\n", e.what());
    return 1;
  }
}
