#pragma once
// The LED lamp as the tables print it: one pattern, a fill colour per image.
#include <map>
#include <string>

#include "platform/core/pixmap.h"

namespace led_tables {

inline const char* const kPattern[15] = {
    "GGGGGMMKKKGGGGG", "GGGMKKKKKKKKGGG", "GGMMKFFFFFKMKGG", "GMMKFFGGFFFKMKG", "GKKFWWFFFFFFKKG",
    "MKFFWFFFFFFFFKK", "MKFGFFFFFFFFFKK", "KKFGFFFFFFFFFKK", "KKFFFFFFFFFOFKK", "KKFFFFFFFFOFFKK",
    "GKKFFFFFFOFFKKG", "GKMKFFFFFFFKMKG", "GGKMKFFFFFKMKGG", "GGGKKKKKKKKMGGG", "GGGGGKKKKKGGGGG"};

inline const std::map<std::string, plat::Pixel> kFill = {
    {"LED_ROT", plat::rgb(255, 0, 0)},       {"LED_ROT_DUNKEL", plat::rgb(128, 0, 0)},
    {"LED_BLAU", plat::rgb(0, 0, 255)},      {"LED_BLAU_DUNKEL", plat::rgb(0, 0, 0)},
    {"LED_GRUEN", plat::rgb(0, 255, 0)},     {"LED_GRUEN_DUNKEL", plat::rgb(0, 128, 0)},
    {"LED_GELB", plat::rgb(255, 255, 0)},    {"LED_GELB_DUNKEL", plat::rgb(128, 128, 0)},
    {"LED_MAGENTA", plat::rgb(255, 0, 255)}, {"LED_MAGENTA_DUNKEL", plat::rgb(128, 0, 0)},
    {"LED_GRAU", plat::rgb(128, 128, 128)},  {"LED_GRAU_DUNKEL", plat::rgb(128, 128, 0)},
    {"LED_CYAN", plat::rgb(0, 255, 255)},    {"LED_CYAN_DUNKEL", plat::rgb(0, 128, 0)},
    {"LED_WEISS", plat::rgb(255, 255, 255)}, {"LED_SCHWARZ", plat::rgb(0, 0, 0)}};

// The pixel (x, y) of the image `name`, from the pattern and its fill.
inline plat::Pixel Pixel(const std::string& name, int x, int y) {
  switch (kPattern[y][x]) {
    case 'G': return plat::rgb(128, 128, 128);
    case 'K': return plat::rgb(0, 0, 0);
    case 'M': return plat::rgb(128, 0, 0);
    case 'W': return plat::rgb(255, 255, 255);
    case 'O': return plat::rgb(128, 128, 0);
    default: return kFill.at(name);
  }
}

}  // namespace led_tables
