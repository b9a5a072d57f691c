// Build step: saves the game's icon (front/game_icon) as a PNG of one size.
//   make_icon SIZE OUTPUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <string_view>

#include "front/game_icon.h"

// Parses the size, has the icon drawn at that size and saves it as a PNG. A wrong argument count
// or trailing text such as "64x" leaves size at 0, which the range check turns into exit code 2.
// Failures after that exit with 1.
int main(int argc, char** argv) {
  int size = 0;
  if (argc == 3) {
    std::string_view s = argv[1];
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), size);
    if (ec != std::errc() || end != s.data() + s.size()) size = 0;
  }
  if (size < 8 || size > 2048) {
    std::fprintf(stderr, "usage: make_icon SIZE OUTPUT.png (SIZE 8..2048)\n");
    return 2;
  }
  std::vector<uint8_t> pixels = vz::front::DrawGameIcon(size);
  // The surface uses the vector's memory without copying it, so pixels must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::fprintf(stderr, "make_icon: %s\n", SDL_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(surface, argv[2]);
  if (saved != 0) std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[2], IMG_GetError());
  SDL_FreeSurface(surface);
  IMG_Quit();
  return saved == 0 ? 0 : 1;
}
