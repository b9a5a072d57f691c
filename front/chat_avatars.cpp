// Avatars are a few soft shapes composited back to front (body, neck, hair behind, head, face,
// hair in front), each anti-aliased by its distance to the edge; the set and the index choose
// skin, hair style and colour, clothes and extras, so every picture of a set differs.
#include "front/chat_avatars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vz::front {
namespace {

constexpr int kSize = 128;
constexpr int kPerSet = 8;  // pictures per set and backgrounds

struct Rgb {
  float r, g, b;
};

constexpr Rgb kSkins[] = {{0.99f, 0.86f, 0.74f}, {0.96f, 0.78f, 0.64f}, {0.87f, 0.66f, 0.50f},
                          {0.74f, 0.52f, 0.37f}, {0.56f, 0.38f, 0.26f}, {0.42f, 0.28f, 0.20f}};
constexpr Rgb kHairs[] = {{0.16f, 0.11f, 0.09f}, {0.36f, 0.22f, 0.13f}, {0.62f, 0.40f, 0.20f},
                          {0.93f, 0.78f, 0.45f}, {0.70f, 0.27f, 0.14f}, {0.55f, 0.55f, 0.60f},
                          {0.45f, 0.30f, 0.75f}, {0.95f, 0.45f, 0.60f}};
constexpr Rgb kShirts[] = {{0.98f, 0.33f, 0.45f}, {0.33f, 0.42f, 0.96f}, {0.20f, 0.70f, 0.55f},
                           {1.00f, 0.70f, 0.20f}, {0.55f, 0.35f, 0.85f}, {0.25f, 0.65f, 0.90f},
                           {0.95f, 0.50f, 0.25f}, {0.30f, 0.30f, 0.40f}};
constexpr Rgb kBackTop[] = {{1.00f, 0.85f, 0.75f}, {0.75f, 0.95f, 0.85f}, {0.75f, 0.88f, 1.00f},
                            {0.88f, 0.80f, 1.00f}, {1.00f, 0.95f, 0.70f}, {1.00f, 0.78f, 0.78f},
                            {0.70f, 0.92f, 0.92f}, {0.98f, 0.80f, 0.92f}};
constexpr Rgb kBackBottom[] = {{0.98f, 0.62f, 0.50f}, {0.40f, 0.80f, 0.62f}, {0.42f, 0.62f, 0.98f},
                               {0.62f, 0.50f, 0.92f}, {0.98f, 0.80f, 0.35f}, {0.95f, 0.48f, 0.50f},
                               {0.30f, 0.70f, 0.72f}, {0.92f, 0.50f, 0.72f}};

// Coverage of an ellipse at a pixel, anti-aliased over about one pixel.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  const float d = std::sqrt(dx * dx + dy * dy);
  return std::clamp((1.0f - d) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f);
}
float Box(float x, float y, float x0, float y0, float x1, float y1) {
  const float cx = std::clamp(std::min(x - x0, x1 - x) + 0.5f, 0.0f, 1.0f);
  const float cy = std::clamp(std::min(y - y0, y1 - y) + 0.5f, 0.0f, 1.0f);
  return cx * cy;
}

struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;
  void Over(Rgb c, float cover) {  // straight alpha, back to front
    if (cover <= 0) return;
    const float na = cover + a * (1 - cover);
    if (na <= 0) return;
    r = (c.r * cover + r * a * (1 - cover)) / na;
    g = (c.g * cover + g * a * (1 - cover)) / na;
    b = (c.b * cover + b * a * (1 - cover)) / na;
    a = na;
  }
};

Rgb Shade(Rgb c, float f) {
  return {c.r * f, c.g * f, c.b * f};
}

enum class Set { Unisex, Male, Female };

// The look of picture `n` of a set: every choice is a different walk through the tables.
struct Look {
  Rgb skin, hair, shirt;
  int style;   // hair style within the set
  bool extra;  // beard (male), earrings (female), glasses (unisex)
};
Look LookOf(Set set, int n) {
  const int s = static_cast<int>(set);
  Look l;
  l.skin = kSkins[(n * 5 + s * 2) % 6];
  l.hair = set == Set::Unisex ? kHairs[(n * 3) % 8] : kHairs[(n + s * 2 + n / 2) % 6];
  l.shirt = kShirts[(n * 5 + s * 3 + 1) % 8];
  l.style = n % 4;
  l.extra = (n / 4 + n + s) % 2 == 1;
  return l;
}

void Avatar(Set set, int n, float x, float y, Pixel& p) {
  const Look l = LookOf(set, n);
  const float hx = 64, hy = 58;  // head centre
  const float hr = 27, hv = 31;  // head radii
  // Hair behind the head: long hair falls to the shoulders.
  if (set == Set::Female) {
    if (l.style == 0 || l.style == 2)
      p.Over(l.hair, std::max(Ellipse(x, y, hx, hy + 10, hr + 9, hv + 18),
                              Box(x, y, hx - hr - 9, hy, hx + hr + 9, hy + 46)));
    else if (l.style == 1)
      p.Over(l.hair, Ellipse(x, y, hx, hy - 30, 15, 13));  // bun
    else
      p.Over(l.hair, Ellipse(x, y, hx + 30, hy + 2, 9, 20));  // side ponytail
  } else if (set == Set::Unisex && l.style == 2) {
    for (int k = 0; k < 7; ++k) {  // curls
      const float a = 3.14159f * (0.9f + k * 0.2f);
      p.Over(l.hair, Ellipse(x, y, hx + std::cos(a) * 27, hy - 4 + std::sin(a) * 29, 15, 15));
    }
  }
  // Body and neck.
  p.Over(l.shirt, Ellipse(x, y, 64, 138, 50, 40));
  p.Over(Shade(l.shirt, 0.82f), Ellipse(x, y, 64, 103, 14, 7) * Box(x, y, 0, 98, 128, 128));
  p.Over(Shade(l.skin, 0.9f), Box(x, y, 55, 80, 73, 101) * Ellipse(x, y, 64, 92, 11, 16));
  // Head and ears.
  p.Over(l.skin, Ellipse(x, y, hx - hr + 1, hy + 4, 6, 8));
  p.Over(l.skin, Ellipse(x, y, hx + hr - 1, hy + 4, 6, 8));
  p.Over(l.skin, Ellipse(x, y, hx, hy, hr, hv));
  // Face.
  const Rgb ink{0.17f, 0.13f, 0.15f};
  p.Over(ink, Ellipse(x, y, hx - 10, hy + 2, 3.2f, 3.8f));
  p.Over(ink, Ellipse(x, y, hx + 10, hy + 2, 3.2f, 3.8f));
  p.Over({1, 1, 1}, Ellipse(x, y, hx - 9, hy + 0.8f, 1.1f, 1.1f));
  p.Over({1, 1, 1}, Ellipse(x, y, hx + 11, hy + 0.8f, 1.1f, 1.1f));
  p.Over({0.98f, 0.55f, 0.55f}, 0.45f * Ellipse(x, y, hx - 16, hy + 11, 5, 3.5f));
  p.Over({0.98f, 0.55f, 0.55f}, 0.45f * Ellipse(x, y, hx + 16, hy + 11, 5, 3.5f));
  {  // smile: the lower half of a thin ring
    const float dx = x - hx, dy = y - (hy + 10);
    const float d = std::sqrt(dx * dx + dy * dy);
    const float ring = std::clamp(1.6f - std::fabs(d - 8.5f), 0.0f, 1.0f);
    p.Over({0.55f, 0.22f, 0.25f}, ring * std::clamp(dy - 1.5f, 0.0f, 1.0f));
  }
  if (l.extra && set == Set::Male)  // beard below the smile
    p.Over(l.hair, 0.9f * Ellipse(x, y, hx, hy + 22, 20, 12) *
                       (1 - Ellipse(x, y, hx, hy + 18, 9, 5)) * Box(x, y, 0, hy + 12, 128, 128));
  if (l.extra && set == Set::Female) {  // earrings
    p.Over({1.0f, 0.82f, 0.25f}, Ellipse(x, y, hx - hr + 1, hy + 15, 3, 3));
    p.Over({1.0f, 0.82f, 0.25f}, Ellipse(x, y, hx + hr - 1, hy + 15, 3, 3));
  }
  if (l.extra && set == Set::Unisex) {  // round glasses
    for (float ex : {hx - 10, hx + 10}) {
      const float d = std::hypot(x - ex, y - (hy + 2));
      p.Over({0.2f, 0.2f, 0.25f}, std::clamp(1.4f - std::fabs(d - 8), 0.0f, 1.0f));
    }
    p.Over({0.2f, 0.2f, 0.25f}, Box(x, y, hx - 3, hy + 0.5f, hx + 3, hy + 2.5f));
  }
  // Hair in front: a cap over the top of the head, shaped by style.
  const float above = Box(x, y, 0, 0, 128, hy - 8);
  switch (set) {
    case Set::Male:
      if (l.style == 0) {  // short crop
        p.Over(l.hair, Ellipse(x, y, hx, hy - 9, hr + 2, hv - 6) * above);
      } else if (l.style == 1) {  // quiff
        p.Over(l.hair, std::max(Ellipse(x, y, hx, hy - 9, hr + 2, hv - 6) * above,
                                Ellipse(x, y, hx + 6, hy - 30, 19, 10)));
      } else if (l.style == 2) {  // side part
        p.Over(l.hair, Ellipse(x, y, hx, hy - 8, hr + 2, hv - 5) *
                           Box(x, y, 0, 0, 128, hy - 12 + (x < hx - 6 ? 6 : 0)));
      } else {  // cap
        const Rgb cap = kShirts[(n + 3) % 8];
        p.Over(cap, Ellipse(x, y, hx, hy - 12, hr + 3, hv - 8) * Box(x, y, 0, 0, 128, hy - 14));
        p.Over(Shade(cap, 0.8f), Ellipse(x, y, hx + 16, hy - 15, 22, 5));
      }
      break;
    case Set::Female:
      // Fringe swept to one side, over the top of the head.
      {  // its lower edge slants from low on one side to high on the other
        const float edge = hy - 6 - (x - (hx - hr)) * 0.28f;
        p.Over(l.hair,
               Ellipse(x, y, hx, hy - 8, hr + 3, hv - 5) * std::clamp(edge - y + 0.5f, 0.0f, 1.0f));
      }
      if (l.style == 2)  // hair band
        p.Over(kShirts[(n + 5) % 8],
               Ellipse(x, y, hx, hy - 17, hr + 1, 6) * (1 - Ellipse(x, y, hx, hy - 14, hr - 3, 5)));
      break;
    case Set::Unisex:
      if (l.style == 0) {  // beanie
        const Rgb hat = kShirts[(n + 2) % 8];
        p.Over(hat, Ellipse(x, y, hx, hy - 12, hr + 4, hv - 6) * Box(x, y, 0, 0, 128, hy - 12));
        p.Over(Shade(hat, 0.85f), Box(x, y, hx - hr - 4, hy - 18, hx + hr + 4, hy - 10));
        p.Over(hat, Ellipse(x, y, hx, hy - 42, 7, 7));
      } else if (l.style == 1) {  // bob
        p.Over(l.hair, Ellipse(x, y, hx, hy - 6, hr + 5, hv - 2) *
                           std::max(above, Box(x, y, 0, 0, hx - hr + 4, hy + 14) +
                                               Box(x, y, hx + hr - 4, 0, 128, hy + 14)));
      } else if (l.style == 2) {  // curls on top
        p.Over(l.hair, Ellipse(x, y, hx, hy - 14, hr + 1, hv - 12) * above);
      } else {  // messy spikes
        p.Over(l.hair, Ellipse(x, y, hx, hy - 9, hr + 2, hv - 6) * above);
        for (int k = 0; k < 5; ++k)
          p.Over(l.hair, Ellipse(x, y, hx - 20 + k * 10, hy - 34 + (k % 2) * 4, 7, 9));
      }
      break;
  }
}

void Background(int n, float x, float y, Pixel& p) {
  const Rgb top = kBackTop[n % kPerSet], bottom = kBackBottom[n % kPerSet];
  const float t = std::clamp(y / kSize, 0.0f, 1.0f);
  Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
        top.b + (bottom.b - top.b) * t};
  // A light pattern of its own: dots, stripes or rings.
  float pattern = 0;
  if (n % 3 == 0) {
    const float gx = std::fmod(x + 8, 22.0f) - 11, gy = std::fmod(y + (n % 2) * 11, 22.0f) - 11;
    pattern = std::clamp(3.5f - std::hypot(gx, gy), 0.0f, 1.0f);
  } else if (n % 3 == 1) {
    pattern = std::clamp(2.5f - std::fabs(std::fmod(x + y + 200, 26.0f) - 13), 0.0f, 1.0f);
  } else {
    const float d = std::hypot(x - 64, y - 64);
    pattern = std::clamp(2.0f - std::fabs(std::fmod(d, 20.0f) - 10), 0.0f, 1.0f);
  }
  c = {c.r + (1 - c.r) * 0.35f * pattern, c.g + (1 - c.g) * 0.35f * pattern,
       c.b + (1 - c.b) * 0.35f * pattern};
  p.Over(c, 1);
}

void Heart(float x, float y, Pixel& p) {
  // The implicit heart (x² + y² - 1)³ - x²y³ <= 0, sampled 4 x 4 per pixel for its edge.
  int inside = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const float u = (x - 0.5f + (i + 0.5f) / 4 - kSize / 2.0f) / (kSize * 0.42f);
      const float v = -(y - 0.5f + (j + 0.5f) / 4 - kSize * 0.54f) / (kSize * 0.42f);
      const float q = u * u + v * v - 1;
      inside += q * q * q - u * u * v * v * v <= 0;
    }
  p.Over({1, 1, 1}, inside / 16.0f);
}

// "avatar_u_3" -> set and index; false for anything else.
bool ParseIndex(std::string_view digits, int& n) {
  if (digits.empty()) return false;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return ec == std::errc() && ptr == digits.data() + digits.size() && n >= 0 && n < kPerSet;
}

template <class F>
SDL_Surface* PaintWith(F shade, bool roundClip) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return nullptr;
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      Pixel p;
      shade(fx, fy, p);
      if (roundClip) p.a *= Ellipse(fx, fy, kSize / 2.0f, kSize / 2.0f, kSize / 2.0f, kSize / 2.0f);
      uint8_t* o = px + y * s->pitch + x * 4;
      const float c[4] = {p.r, p.g, p.b, p.a};
      for (int k = 0; k < 4; ++k)
        o[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
    }
  return s;
}

}  // namespace

SDL_Surface* PaintChatSprite(std::string_view id) {
  constexpr std::string_view kPrefix = "chat/";
  if (id.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  id.remove_prefix(kPrefix.size());
  int n = 0;
  if (id == "heart") return PaintWith([](float x, float y, Pixel& p) { Heart(x, y, p); }, false);
  if (id.substr(0, 3) == "bg_" && ParseIndex(id.substr(3), n))
    return PaintWith([n](float x, float y, Pixel& p) { Background(n, x, y, p); }, true);
  if (id.size() > 9 && id.substr(0, 7) == "avatar_" && id[8] == '_' &&
      ParseIndex(id.substr(9), n)) {
    Set set;
    switch (id[7]) {
      case 'u':
        set = Set::Unisex;
        break;
      case 'm':
        set = Set::Male;
        break;
      case 'f':
        set = Set::Female;
        break;
      default:
        return nullptr;
    }
    return PaintWith([set, n](float x, float y, Pixel& p) { Avatar(set, n, x, y, p); }, true);
  }
  return nullptr;
}

}  // namespace vz::front
