/*
 * Draws the indicator lamps as 4-bit bitmaps from one shared 15 x 15 character pattern. led_images
 * walks the lamp table, turns the pattern into palette indices with the lamp's own colour put in
 * for 'F', and hands indices and palette to bmp_4. Rim and highlights are the same for all lamps.
 * A colour the palette lacks throws instead of being approximated.
 */
#include <array>
#include <stdexcept>

#include "assets/gen/generate.h"

namespace assets {
namespace {

// The lamp: dark rim, white highlight top left, olive glint bottom right.
constexpr std::array<const char*, 15> kPattern = {
    "GGGGGMMKKKGGGGG", "GGGMKKKKKKKKGGG", "GGMMKFFFFFKMKGG", "GMMKFFGGFFFKMKG",
    "GKKFWWFFFFFFKKG", "MKFFWFFFFFFFFKK", "MKFGFFFFFFFFFKK", "KKFGFFFFFFFFFKK",
    "KKFFFFFFFFFOFKK", "KKFFFFFFFFOFFKK", "GKKFFFFFFOFFKKG", "GKMKFFFFFFFKMKG",
    "GGKMKFFFFFKMKGG", "GGGKKKKKKKKMGGG", "GGGGGKKKKKGGGGG"};

// The position in this list is the pixel value stored in the bitmap, so reordering it changes both
// the indices and the palette written.
const std::vector<Rgb> kVga = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

struct Led {
  const char* name;
  Rgb fill;
};

constexpr Led kLeds[] = {
    {"LED_ROT", {255, 0, 0}},         {"LED_ROT_DUNKEL", {128, 0, 0}},
    {"LED_BLAU", {0, 0, 255}},        {"LED_BLAU_DUNKEL", {0, 0, 0}},
    {"LED_GRUEN", {0, 255, 0}},       {"LED_GRUEN_DUNKEL", {0, 128, 0}},
    {"LED_GELB", {255, 255, 0}},      {"LED_GELB_DUNKEL", {128, 128, 0}},
    {"LED_MAGENTA", {255, 0, 255}},   {"LED_MAGENTA_DUNKEL", {128, 0, 0}},
    {"LED_GRAU", {128, 128, 128}},    {"LED_GRAU_DUNKEL", {128, 128, 0}},
    {"LED_CYAN", {0, 255, 255}},      {"LED_CYAN_DUNKEL", {0, 128, 0}},
    {"LED_WEISS", {255, 255, 255}},   {"LED_SCHWARZ", {0, 0, 0}},
};

// Exact match, no nearest colour: {255, 0, 0} gives 9.
uint8_t index_of(Rgb c) {
  for (size_t i = 0; i < kVga.size(); ++i)
    if (kVga[i] == c) return uint8_t(i);
  throw std::logic_error("LED colour outside the 16-colour palette");
}

// For LED_GELB 'F' gives 11, while 'G' gives 8 whatever the lamp.
uint8_t index_of(char code, Rgb fill) {
  switch (code) {
    case 'G': return index_of(Rgb{128, 128, 128});
    case 'K': return index_of(Rgb{0, 0, 0});
    case 'M': return index_of(Rgb{128, 0, 0});
    case 'W': return index_of(Rgb{255, 255, 255});
    case 'O': return index_of(Rgb{128, 128, 0});
    case 'F': return index_of(fill);
  }
  throw std::logic_error("unknown LED pattern code");
}

}  // namespace

std::vector<NamedFile> led_images() {
  std::vector<NamedFile> out;
  for (const Led& led : kLeds) {
    std::vector<uint8_t> idx;
    // Rows go in top-down, 225 indices a lamp. A row cut short throws at its terminator.
    for (const char* row : kPattern)
      for (int x = 0; x < 15; ++x) idx.push_back(index_of(row[x], led.fill));
    out.push_back({std::string(led.name) + ".bmp", bmp_4(15, 15, idx, kVga)});
  }
  return out;
}

}  // namespace assets
