// The floor of the splash figure: the bare floor's window, alone or after one
// small window that shows what the splash shows (its logo, the "32-Bit"
// picture and its four lines of text in the same fonts), drawn the plainest
// way, with SDL and SDL_ttf. Linked with SDL_ttf in both cases, so the
// difference between them is the small window alone.
// Usage: splash_floor SECONDS [content LOGO.bmp 32BIT.bmp REGULAR.ttf BOLD.ttf SMALL.ttf]
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/floor.h"

namespace {

struct Content {
  const char* logo;
  const char* bits;
  const char* regular;
  const char* bold;
  const char* small;
};

// TEXT at (X, Y) in the window, or ending at X when RIGHT.
void Label(SDL_Surface* s, TTF_Font* font, const char* text, SDL_Color colour, int x, int y, bool right = false) {
  if (!font) return;
  SDL_Surface* t = TTF_RenderUTF8_Blended(font, text, colour);
  if (!t) return;
  SDL_Rect at{right ? x - t->w : x, y, t->w, t->h};
  SDL_BlitSurface(t, nullptr, s, &at);
  SDL_FreeSurface(t);
}

void Paint(SDL_Surface* s, const Content& c) {
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 74, 0, 255));
  SDL_Rect panel{0, 0, 385, 227};
  SDL_FillRect(s, &panel, SDL_MapRGB(s->format, 192, 192, 192));
  if (SDL_Surface* logo = SDL_LoadBMP(c.logo)) {
    SDL_Rect at{7, 5, logo->w, logo->h};
    SDL_BlitSurface(logo, nullptr, s, &at);
    SDL_FreeSurface(logo);
  }
  if (SDL_Surface* bits = SDL_LoadBMP(c.bits)) {
    SDL_SetColorKey(bits, SDL_TRUE, SDL_MapRGB(bits->format, 17, 0, 254));
    SDL_Rect at{296, 232, bits->w, bits->h};
    SDL_BlitSurface(bits, nullptr, s, &at);
    SDL_FreeSurface(bits);
  }
  TTF_Init();
  TTF_Font* regular = TTF_OpenFont(c.regular, 12);
  TTF_Font* bold = TTF_OpenFont(c.bold, 15);
  TTF_Font* small = TTF_OpenFont(c.small, 7);
  const SDL_Color grey{128, 128, 128, 255}, silver{192, 192, 192, 255}, rose{186, 116, 116, 255};
  Label(s, regular, "32-Bit", grey, 384, 0);
  Label(s, bold, "Version 1.1", rose, 369, 13, true);
  Label(s, small, "ab 16 Bit Farben", silver, 316, 5);
  Label(s, regular, "Ein Spiel von PRALO", grey, 256, 206);
  for (TTF_Font* f : {regular, bold, small}) {
    if (f) TTF_CloseFont(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  const bool content = argc > 7 && std::strcmp(argv[2], "content") == 0;
  const Content c{content ? argv[3] : "", content ? argv[4] : "", content ? argv[5] : "", content ? argv[6] : "",
                  content ? argv[7] : ""};
  floor_bench::Floor f = floor_bench::OpenFloor(640, 480, content, [&](SDL_Surface* s) { Paint(s, c); });
  auto figures = floor_bench::RunLoop(seconds, 10);
  figures.Print(f.present_ms);
  floor_bench::CloseFloor(f);
  TTF_Quit();
  return 0;
}
