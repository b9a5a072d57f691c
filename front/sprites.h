// Sprites by id: data/sprites/<id>.png when it exists, otherwise a picture drawn at
// start (the few shapes the UI uses: "circle", "knob", "rounded", "panel"; and a tinted badge for
// ids without art, so a missing picture is visible but never breaks a screen).
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace vz::front {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  int border = 0;  // > 0: drawn nine-sliced, corners of this many texels kept unscaled
  bool generated = false;
};

class Painter;
// Draws `s` into `dst` (pixels) tinted by `mod` (colour and alpha); a sprite with a
// border is nine-sliced so its corners keep their shape, `corner` pixels across.
void DrawSpriteRect(Painter& p, const SpriteTexture& s, const SDL_FRect& dst, float corner,
                    SDL_Color mod);

// True for ids that may be turned into a path below the sprite folder: letters, digits,
// '_', '-', '.', '/', no empty segment and no "..".
bool IsSafeSpriteId(std::string_view id);

class SpriteCache {
 public:
  SpriteCache() = default;
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;
  ~SpriteCache();

  void Open(SDL_Renderer* renderer, std::string spriteDir);
  void Close();

  // Never null once opened; the same texture for the same id every time.
  const SpriteTexture& Get(std::string_view id);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  SpriteTexture Load(std::string_view id);
  SpriteTexture Generate(std::string_view id);

  SDL_Renderer* renderer_ = nullptr;
  std::string dir_;
  std::unordered_map<std::string, SpriteTexture, Hash, std::equal_to<>> sprites_;
  SpriteTexture none_;
};

}  // namespace vz::front
