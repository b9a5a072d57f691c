// Built-in shapes are drawn into surfaces with a little anti-aliasing: edges are where
// a generated picture looks cheap.
#include "front/sprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/log.h"
#include "front/chat_avatars.h"
#include "front/draw_list.h"
#include "front/part_icons.h"

namespace vz::front {
namespace {

// Coverage of a rounded rectangle of size w x h and corner radius r at pixel centre (x, y).
float RoundedCoverage(float x, float y, float w, float h, float r) {
  // The nearest point of an inner rectangle set in by r on each side. It needs r to be at most
  // half of w and of h, or std::clamp gets its limits the wrong way round.
  const float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
  const float d = std::hypot(x - cx, y - cy);
  // The half pixel centres the ramp on the edge: with r 16, a distance of 15.5 gives 1, 16 gives
  // 0.5 and 16.5 gives 0.
  return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

using Shader = void (*)(float x, float y, int w, int h, uint32_t seed, float rgba[4]);

// Runs the shader once per pixel, at the pixel's centre. A shader must write all four channels,
// since c starts uninitialised. The caller frees the surface; null means SDL could not make it.
SDL_Surface* Paint(int w, int h, uint32_t seed, Shader shade) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return nullptr;
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float c[4];
      shade(x + 0.5f, y + 0.5f, w, h, seed, c);
      // Rows are stepped by pitch, which may be more than w * 4.
      uint8_t* p = px + y * s->pitch + x * 4;
      for (int k = 0; k < 4; ++k)
        p[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
    }
  return s;
}

// The colour stays white even at alpha 0, so a tint alone decides the drawn colour and filtered
// edges pick up no dark fringe.
void White(float rgba[4], float a) {
  rgba[0] = rgba[1] = rgba[2] = 1, rgba[3] = a;
}

// The radius comes from the width alone, so the picture is expected to be square.
void Circle(float x, float y, int w, int, uint32_t, float c[4]) {
  const float r = w / 2.0f;
  White(c, std::clamp(r - std::hypot(x - r, y - r) + 0.5f, 0.0f, 1.0f));
}

// A slider handle: a disc with a soft rim so it reads as raised on any fill colour.
void Knob(float x, float y, int w, int, uint32_t, float c[4]) {
  const float r = w / 2.0f, d = std::hypot(x - r, y - r);
  // The darker rim starts at 78% of the radius. Inside it the shade falls from 1 near the top to
  // about 0.9 at the bottom.
  const float shade = d > r * 0.78f ? 0.82f : 1.0f - 0.1f * (y / w);
  c[0] = c[1] = c[2] = shade;
  c[3] = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

// The radius of 16 has to stay within the border of 20 that Generate sets, or the stretched slices
// would cut into the curve.
void Rounded(float x, float y, int w, int h, uint32_t, float c[4]) {
  White(c, RoundedCoverage(x, y, static_cast<float>(w), static_cast<float>(h), 16.0f));
}

// Panels: rounded, with a faint top highlight.
void Panel(float x, float y, int w, int h, uint32_t, float c[4]) {
  // As with Rounded, the radius of 24 lies within the border of 30 set in Generate.
  const float a = RoundedCoverage(x, y, static_cast<float>(w), static_cast<float>(h), 24.0f);
  const float shade = y < 3 ? 1.0f : 0.94f;
  c[0] = c[1] = c[2] = shade;
  c[3] = a;
}

// A badge for an id without art: a rounded square in a colour of its own, with a ring.
void Badge(float x, float y, int w, int h, uint32_t seed, float c[4]) {
  // The hue lies in [0, 6): the whole part picks the sector, f is the way through it. Seed 90
  // gives 1.5, so case 1 with f 0.5: r 0.5, g 1, b 0.
  const float hue = (seed % 360) / 60.0f;
  const float f = hue - std::floor(hue);
  float r, g, b;
  switch (static_cast<int>(hue)) {
    case 0:
      r = 1, g = f, b = 0;
      break;
    case 1:
      r = 1 - f, g = 1, b = 0;
      break;
    case 2:
      r = 0, g = 1, b = f;
      break;
    case 3:
      r = 0, g = 1 - f, b = 1;
      break;
    case 4:
      r = f, g = 0, b = 1;
      break;
    default:
      r = 1, g = 0, b = 1 - f;
      break;
  }
  // Keeps each channel between 0.35 and 0.8, so the white ring stands out on any hue.
  const float base[3] = {0.35f + 0.45f * r, 0.35f + 0.45f * g, 0.35f + 0.45f * b};
  const float cx = w / 2.0f, cy = h / 2.0f, d = std::hypot(x - cx, y - cy);
  // Full strength at 0.28 of the width from the centre, fading to nothing 3 pixels to either side.
  const float ring = std::clamp(1.0f - std::fabs(d - w * 0.28f) / 3.0f, 0.0f, 1.0f);
  for (int k = 0; k < 3; ++k) c[k] = base[k] * (1 - ring) + ring;
  c[3] = RoundedCoverage(x, y, static_cast<float>(w), static_cast<float>(h), w * 0.22f);
}

// A fixed hash, so an id keeps its badge colour from run to run, which std::hash does not promise.
// The unsigned multiplication is meant to wrap.
uint32_t Fnv(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char ch : s) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
  return h;
}

}  // namespace

void DrawSpriteRect(Painter& p, const SpriteTexture& s, const SDL_FRect& d, float corner,
                    SDL_Color mod) {
  if (!s.texture) return;
  if (s.border <= 0) {
    p.Copy(s.texture, nullptr, d, mod);
    return;
  }
  const float b = static_cast<float>(s.border);
  // Opposite corners may meet but not overlap: a 30 pixel wide target with corner 20 uses 15,
  // which leaves the middle column empty.
  corner = std::min({corner, d.w / 2, d.h / 2});
  // Source cuts follow the border in texels, target cuts follow `corner` in pixels, so the corners
  // scale by corner / border whatever the target's size.
  const float sx[4] = {0, b, s.w - b, static_cast<float>(s.w)};
  const float sy[4] = {0, b, s.h - b, static_cast<float>(s.h)};
  // Slice edges on whole pixels: fractional ones leave seams (a gap, or a doubled blend).
  const float dx[4] = {std::round(d.x), std::round(d.x + corner), std::round(d.x + d.w - corner),
                       std::round(d.x + d.w)};
  const float dy[4] = {std::round(d.y), std::round(d.y + corner), std::round(d.y + d.h - corner),
                       std::round(d.y + d.h)};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (dx[i + 1] <= dx[i] || dy[j + 1] <= dy[j]) continue;
      const SDL_Rect src{static_cast<int>(sx[i]), static_cast<int>(sy[j]),
                         static_cast<int>(sx[i + 1] - sx[i]), static_cast<int>(sy[j + 1] - sy[j])};
      const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      p.Copy(s.texture, &src, dst, mod);
    }
}

bool IsSafeSpriteId(std::string_view id) {
  if (id.empty() || id.size() > 200) return false;
  size_t seg = 0;
  // Runs one step past the end so the last segment is checked like the others. A leading, trailing
  // or doubled slash shows up as an empty segment.
  for (size_t i = 0; i <= id.size(); ++i) {
    if (i == id.size() || id[i] == '/') {
      const std::string_view part = id.substr(seg, i - seg);
      // Dots are refused only as a whole segment: "a..b" passes, "a/../b" does not.
      if (part.empty() || part == "." || part == "..") return false;
      seg = i + 1;
      continue;
    }
    const char c = id[i];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
      return false;
  }
  return true;
}

SpriteCache::~SpriteCache() {
  Close();
}

void SpriteCache::Open(SDL_Renderer* renderer, std::string spriteDir) {
  Close();
  renderer_ = renderer;
  dir_ = std::move(spriteDir);
}

// Must run before the renderer is destroyed, as SDL frees a renderer's textures along with it. A
// second call finds an empty map and does nothing.
void SpriteCache::Close() {
  for (auto& [id, s] : sprites_)
    if (s.texture) SDL_DestroyTexture(s.texture);
  sprites_.clear();
  renderer_ = nullptr;
}

// The result is stored even when no texture could be made, so each id is loaded or drawn once
// until Close. The reference holds until then too: unordered_map keeps its elements in place when
// it grows.
const SpriteTexture& SpriteCache::Get(std::string_view id) {
  if (!renderer_) return none_;
  auto it = sprites_.find(id);
  if (it != sprites_.end()) return it->second;
  SpriteTexture s = Load(id);
  if (!s.texture) s = Generate(id);
  return sprites_.emplace(std::string(id), s).first->second;
}

SpriteTexture SpriteCache::Load(std::string_view id) {
  if (!IsSafeSpriteId(id)) {
    Debug::LogWarning("front: sprite id \"" + std::string(id) +
                      "\" is not a valid name; drawing a placeholder");
    return {};
  }
  const std::string path = dir_ + "/" + std::string(id) + ".png";
  // The probe tells a missing file, which is normal and silent, from one that exists but cannot be
  // decoded, which is logged.
  SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
  if (!probe) return {};  // no art shipped: the generated picture stands in
  SDL_RWclose(probe);
  SDL_Surface* surf = IMG_Load(path.c_str());
  if (!surf) {
    Debug::LogWarning("front: cannot read sprite " + path + ": " + IMG_GetError() +
                      "; drawing a placeholder");
    return {};
  }
  SpriteTexture s;
  // The border stays 0 for a picture from a file, so DrawSpriteRect stretches it whole, even under
  // an id whose built-in shape is sliced.
  s.texture = SDL_CreateTextureFromSurface(renderer_, surf);
  s.w = surf->w;
  s.h = surf->h;
  SDL_FreeSurface(surf);
  if (s.texture) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
  return s;
}

SpriteTexture SpriteCache::Generate(std::string_view id) {
  SpriteTexture s;
  s.generated = true;
  SDL_Surface* surf = nullptr;
  if (id == "circle") {
    surf = Paint(128, 128, 0, Circle);
  } else if (id == "knob") {
    surf = Paint(96, 96, 0, Knob);
  } else if (id == "rounded") {
    surf = Paint(64, 64, 0, Rounded);
    s.border = 20;
  } else if (id == "panel") {
    surf = Paint(96, 96, 0, Panel);
    s.border = 30;
  } else {
    surf = PaintChatSprite(id);  // the chat's pictures, the game's own, else a badge
    if (!surf && CurrentSpritePainter()) surf = CurrentSpritePainter()(id);
    if (!surf) surf = Paint(96, 96, Fnv(id), Badge);
  }
  // The entry then has no texture, and DrawSpriteRect skips it.
  if (!surf) return s;
  s.texture = SDL_CreateTextureFromSurface(renderer_, surf);
  s.w = surf->w;
  s.h = surf->h;
  SDL_FreeSurface(surf);
  if (s.texture) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
  return s;
}

}  // namespace vz::front
