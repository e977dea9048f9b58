// The baked art: every picture the game needs is there at its size and depth,
// and none is older than the scene files it was rendered from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/art/fnv.h"

namespace fs = std::filesystem;

namespace {

// Paths start from the source tree fixed at build time, so the tests do not depend on the working
// directory.
const fs::path kSource = PRALO_SOURCE_DIR;
const fs::path kBaked = kSource / "assets" / "baked";

// One required BMP: its path below the baked folder and the header values it must carry.
struct Expected {
  std::string file;
  int width, height, bpp;
};

// The room pictures at the depth the room catalogue gives each room; the rest
// as the gate, the splash and the selectors use them.
std::vector<Expected> expected_pictures() {
  const std::pair<const char*, int> rooms[] = {
      {"Bei_Brunnen_und_Tor", 8}, {"Brunnen", 8}, {"Tor", 8},       {"down1", 8},
      {"down2", 8},               {"down3", 8},   {"underroom", 8}, {"underroom_up", 8},
      {"UnderroomKugel", 8},      {"Turm1", 8},   {"Turm2", 8},     {"Turm_oben", 8},
      {"sofa", 8},                {"tisch", 8},   {"schale", 8},    {"sessel", 8},
      {"schrank", 8},             {"regal", 8},   {"Trees", 8},     {"schilder", 24},
      {"hut", 24},                {"hut_u", 24},  {"hut_o", 24},    {"Flieger", 8}};
  std::vector<Expected> out;
  for (const auto& [name, bpp] : rooms) out.push_back({std::string("builtin/ROOM_") + name + ".bmp", 640, 480, bpp});
  for (const char* f : {"bild1o.bmp", "bild1c.bmp", "open.bmp", "close.bmp"})
    out.push_back({std::string("data/") + f, 640, 480, 8});
  // Each letter is needed twice, as a file in data and as a built-in picture, both of the same
  // size.
  for (const char* letter : {"C", "D", "E", "F", "G", "A", "H"}) {
    out.push_back({std::string("data/") + letter + ".BMP", 35, 26, 8});
    out.push_back({std::string("builtin/SEL_") + letter + ".bmp", 35, 26, 8});
  }
  out.push_back({"builtin/SPLASH_LOGO.bmp", 372, 217, 16});
  out.push_back({"builtin/SPLASH_32BIT.bmp", 77, 32, 8});
  return out;
}

// A file that cannot be read comes back as an empty string, so the tests check the size before
// they read a header field.
std::string slurp(const fs::path& p) {
  auto b = art::read_all(p.string());
  return b ? *b : std::string();
}

// Reads n bytes with the lowest first, starting at the highest and shifting up by eight each time:
// the bytes 80 02 give 0x0280, which is 640. Reading past the end makes at() throw, which fails
// the test.
uint32_t le(const std::string& s, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + size_t(i)));
  return v;
}

// output -> (file -> hash)
std::map<std::string, std::map<std::string, std::string>> read_manifest() {
  // Each line holds an output and then its file=hash words, parted by white space, so no path may
  // contain a blank. A word without '=' is ignored.
  std::map<std::string, std::map<std::string, std::string>> m;
  std::istringstream in(slurp(kBaked / "manifest.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string out, dep;
    if (!(ls >> out)) continue;
    // Makes the entry even if no dependency follows, so that an output without scene files can be
    // reported.
    auto& deps = m[out];
    while (ls >> dep) {
      const auto eq = dep.rfind('=');
      if (eq != std::string::npos) deps[dep.substr(0, eq)] = dep.substr(eq + 1);
    }
  }
  return m;
}

TEST(BakedArt, EveryPictureHasItsSizeAndDepth) {
  for (const Expected& e : expected_pictures()) {
    SCOPED_TRACE(e.file);
    const std::string b = slurp(kBaked / e.file);
    // 54 bytes hold the 14-byte file header and the 40-byte info header, enough for the fields
    // read before the colour masks.
    ASSERT_GE(b.size(), 54u) << "missing or cut short";
    ASSERT_EQ(b.substr(0, 2), "BM");
    const uint32_t offset = le(b, 10, 4);
    const int w = int(le(b, 18, 4));
    // A negative height marks a picture stored top row first; dropping the sign accepts both row
    // orders.
    const int h = std::abs(int32_t(le(b, 22, 4)));
    const int bpp = int(le(b, 28, 2));
    const uint32_t compression = le(b, 30, 4);
    EXPECT_EQ(w, e.width);
    EXPECT_EQ(h, e.height);
    EXPECT_EQ(bpp, e.bpp);
    if (e.bpp == 16) {
      // bit fields 5-6-5, the masks right after the 40-byte header
      EXPECT_EQ(compression, 3u);
      EXPECT_EQ(le(b, 54, 4), 0xF800u);
      EXPECT_EQ(le(b, 58, 4), 0x07E0u);
      EXPECT_EQ(le(b, 62, 4), 0x001Fu);
    } else {
      EXPECT_EQ(compression, 0u);
    }
    // Rows are padded to four bytes: 35 pixels at 8 bits are 280 bits, (280 + 31) / 32 is 9, so a
    // row takes 36 bytes.
    const size_t stride = size_t((w * bpp + 31) / 32) * 4;
    EXPECT_GE(b.size(), offset + stride * size_t(h));
  }
}

TEST(BakedArt, NoPictureIsOlderThanItsScene) {
  const auto manifest = read_manifest();
  // With an empty manifest the loop below would pass without having checked anything.
  ASSERT_FALSE(manifest.empty()) << "no manifest at " << (kBaked / "manifest.txt");
  for (const auto& [out, deps] : manifest) {
    EXPECT_TRUE(fs::exists(kBaked / out)) << out << " is in the manifest but not baked";
    EXPECT_FALSE(deps.empty()) << out << " names no scene files";
    for (const auto& [file, hash] : deps) {
      // Content decides, not file times; an empty hash is taken to mean that the source is gone.
      const std::string now = art::file_hash((kSource / file).string());
      EXPECT_FALSE(now.empty()) << out << ": its source " << file << " is gone";
      EXPECT_EQ(now, hash) << out << " is stale: " << file << " changed since it was rendered; run the art target";
    }
  }
}

TEST(BakedArt, EveryBakedFileIsInTheManifest) {
  const auto manifest = read_manifest();
  for (const char* dir : {"builtin", "data"}) {
    // Looks at the direct entries only, and throws if the folder is missing, which fails the test.
    for (const auto& entry : fs::directory_iterator(kBaked / dir)) {
      const std::string rel = std::string(dir) + "/" + entry.path().filename().string();
      EXPECT_TRUE(manifest.count(rel)) << rel << " was not made by the art target";
    }
  }
  // The other direction: an expected picture that is not listed would escape the check for
  // staleness.
  for (const Expected& e : expected_pictures()) EXPECT_TRUE(manifest.count(e.file)) << e.file;
}

// A picture must be re-rendered when any include of ours it pulls in changes,
// so the manifest has to list those too.
TEST(BakedArt, ManifestListsEveryIncludeOfAScene) {
  // Takes only quoted includes that start their line, blanks aside, and captures the name between
  // the quotes.
  const std::regex include_re(R"re(^\s*#include\s+"([^"]+)")re");
  for (const auto& [out, deps] : read_manifest()) {
    for (const auto& [file, hash] : deps) {
      if (fs::path(file).extension() != ".pov" && fs::path(file).extension() != ".inc") continue;
      std::istringstream in(slurp(kSource / file));
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, include_re)) continue;
        const fs::path name = m[1].str();
        // The including file's own folder comes before the common one, and the first hit ends the
        // search. A name found in neither place is passed over. An included .inc that is listed
        // gets scanned in its turn, so nested includes are covered too.
        for (const fs::path& cand : {fs::path(file).parent_path() / name, fs::path("assets/scenes/common") / name}) {
          if (fs::exists(kSource / cand)) {
            // The path is normalised to match the manifest's keys:
            // "assets/scenes/x/../common/y.inc" becomes "assets/scenes/common/y.inc".
            EXPECT_TRUE(deps.count(cand.lexically_normal().string()))
                << out << ": " << file << " includes " << cand.string() << ", which the manifest does not track";
            break;
          }
        }
      }
    }
  }
}

// The splash keys out its ground colour, so it must survive quantising exactly
// and be used by the ground only.
TEST(BakedArt, ThirtyTwoBitPictureKeepsItsKeyColour) {
  const std::string b = slurp(kBaked / "builtin/SPLASH_32BIT.bmp");
  ASSERT_GE(b.size(), 54u);
  const uint32_t offset = le(b, 10, 4), header = le(b, 14, 4);
  uint32_t colours = le(b, 46, 4);
  // In an 8-bit BMP a colour count of 0 means the full 256.
  if (colours == 0) colours = 256;
  int key = -1;
  for (uint32_t i = 0; i < colours; ++i) {
    // The palette follows the headers, four bytes an entry in the order blue, green, red. With a
    // 40-byte header, entry 3 starts at 14 + 40 + 12 = 66.
    const size_t p = 14 + header + i * 4;
    if (le(b, p + 2, 1) == 17 && le(b, p + 1, 1) == 0 && le(b, p, 1) == 254) {
      EXPECT_EQ(key, -1) << "key colour twice in the palette";
      key = int(i);
    }
  }
  ASSERT_GE(key, 0) << "palette lacks red 17 green 0 blue 254";
  const int w = int(le(b, 18, 4)), h = std::abs(int32_t(le(b, 22, 4)));
  // One byte a pixel, padded to four: a width of 77 gives rows of 80 bytes.
  const size_t stride = size_t((w + 3) / 4) * 4;
  int keyed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) keyed += uint8_t(b.at(offset + stride * size_t(y) + size_t(x))) == key;
  // the corners are ground, the lettering is not
  EXPECT_EQ(uint8_t(b.at(offset)), key);
  // The last pixel of the last stored row is the corner opposite the first one, whichever way up
  // the rows are stored.
  EXPECT_EQ(uint8_t(b.at(offset + stride * size_t(h - 1) + size_t(w - 1))), key);
  // At 77 by 32 there are 2464 pixels, so more than 616 and fewer than 2340 must be ground. This
  // catches both a lost ground and missing lettering.
  EXPECT_GT(keyed, w * h / 4);
  EXPECT_LT(keyed, w * h * 95 / 100);
}

TEST(BakedArt, FilmsAreAviFiles) {
  for (const char* f : {"data/Video.avi", "data/P.avi"}) {
    const std::string b = slurp(kBaked / f);
    // The RIFF tag, a four-byte size and the form type fill the first 12 bytes, so a shorter file
    // cannot be compared.
    ASSERT_GE(b.size(), 12u) << f << " missing";
    EXPECT_EQ(b.substr(0, 4), "RIFF") << f;
    EXPECT_EQ(b.substr(8, 4), "AVI ") << f;
  }
}

}  // namespace
