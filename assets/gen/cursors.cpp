#include <array>
#include <utility>

#include "assets/gen/generate.h"

namespace assets {
namespace {

constexpr int kSize = 32;

// '#' white body, 'K' black detail; every empty pixel touching the body
// becomes the black outline, so each cursor reads on any background.
using Grid = std::array<std::array<char, kSize>, kSize>;

Grid empty_grid() {
  Grid g;
  for (auto& row : g) row.fill(' ');
  return g;
}

bool inside(const std::vector<std::pair<double, double>>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = poly[i];
    const auto [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

Grid fill(const std::vector<std::pair<double, double>>& poly) {
  Grid g = empty_grid();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (inside(poly, x + 0.5, y + 0.5)) g[y][x] = '#';
  return g;
}

// The hot spot is the top-left corner, so each arrow is drawn small and from
// that corner: the up arrow has its tip there (its head leans, the left edge
// straight), the left arrow is its transpose.
Grid up_arrow() {
  return fill({{1, 1}, {1, 9.5}, {4.5, 9.5}, {4.5, 21}, {8.5, 21}, {8.5, 9.5}, {11.5, 9.5}});
}

// A downward arrow cannot have its tip at the top: it starts at the corner
// and turns down, so the player aims with the end it starts from.
Grid down_arrow() {
  return fill({{1, 1}, {10, 1}, {10, 12}, {15, 12}, {8.25, 19.5}, {1.5, 12}, {6.5, 12}, {6.5, 4.5}, {1, 4.5}});
}

Grid transpose(const Grid& g) {
  Grid out = empty_grid();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) out[y][x] = g[x][y];
  return out;
}

// A pointing hand whose index fingertip sits at the top-left corner.
Grid hand() {
  static constexpr const char* kRows[] = {
      "",
      " ###",
      " ####",
      " ####",
      " ####",
      " ####",
      " ####",
      " ####",
      " ####  ##",
      " #### ####  ##",
      " #### #### ####",
      " #### #### ####  ##",
      " #### #### #### ####",
      " #### #### #### ####",
      " ####K####K####K####",
      " ###################",
      " ###################",
      " ###################",
      " #KKK###############",
      " ####KKK############",
      " ###################",
      " ###################",
      "  #################",
      "   ###############",
      "    #############",
      "    KKKKKKKKKKKKK",
      "    #############",
      "    #############",
  };

  Grid g = empty_grid();
  int y = 0;
  for (const char* row : kRows) {
    for (int x = 0; row[x] != '\0'; ++x) g[y][x] = row[x];
    ++y;
  }
  return g;
}

Bytes cursor_file(const Grid& g) {
  // Masks: AND 1 / XOR 0 transparent, AND 0 / XOR 0 black, AND 0 / XOR 1 white.
  auto body = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kSize && y < kSize && g[y][x] != ' ';
  };
  std::array<std::array<bool, kSize>, kSize> opaque{}, white{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (g[y][x] == '#') {
        opaque[y][x] = white[y][x] = true;
      } else if (g[y][x] == 'K') {
        opaque[y][x] = true;
      } else {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (body(x + dx, y + dy)) opaque[y][x] = true;
      }
    }
  const uint32_t mask_bytes = kSize * 4;  // 32 pixels = 4 bytes a row, already aligned
  const uint32_t image = 40 + 8 + 2 * mask_bytes;
  Bytes b;
  put_u16(b, 0);  // reserved
  put_u16(b, 2);  // cursor
  put_u16(b, 1);  // one image
  b.push_back(kSize);
  b.push_back(kSize);
  b.push_back(2);  // colours
  b.push_back(0);
  put_u16(b, 0);  // hot spot x
  put_u16(b, 0);  // hot spot y
  put_u32(b, image);
  put_u32(b, 6 + 16);
  put_u32(b, 40);
  put_u32(b, kSize);
  put_u32(b, kSize * 2);  // XOR and AND mask stacked
  put_u16(b, 1);
  put_u16(b, 1);
  put_u32(b, 0);
  put_u32(b, 2 * mask_bytes);
  put_u32(b, 0);
  put_u32(b, 0);
  put_u32(b, 2);
  put_u32(b, 0);
  put_u32(b, 0x000000);  // palette: black, white
  put_u32(b, 0xFFFFFF);
  auto put_mask = [&](auto bit) {
    for (int y = kSize - 1; y >= 0; --y)
      for (int byte = 0; byte < 4; ++byte) {
        uint8_t v = 0;
        for (int i = 0; i < 8; ++i)
          if (bit(byte * 8 + i, y)) v |= uint8_t(0x80 >> i);
        b.push_back(v);
      }
  };
  put_mask([&](int x, int y) { return white[y][x]; });
  put_mask([&](int x, int y) { return !opaque[y][x]; });
  return b;
}

}  // namespace

std::vector<NamedFile> cursors() {
  const Grid up = up_arrow();
  const Grid down = down_arrow();
  return {
      {"UP.cur", cursor_file(up)},
      {"DOWN.cur", cursor_file(down)},
      {"LEFT.cur", cursor_file(transpose(up))},
      {"RIGHT.cur", cursor_file(transpose(down))},
      {"HAND.cur", cursor_file(hand())},
  };
}

}  // namespace assets
