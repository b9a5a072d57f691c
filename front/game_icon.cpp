// Signed-distance shapes in icon units (0..1 across, y down; negative inside), layered
// back to front and averaged over the samples of each pixel.
#include "front/game_icon.h"

#include <algorithm>
#include <cmath>

#include "game/look/palette.h"

namespace vz::front {
namespace {

namespace colors = look::colors;

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba From(const Color& c, float alpha = 1) {
  return {c.r, c.g, c.b, c.a * alpha};
}

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

// `top` over `under` (straight alpha).
Rgba Over(const Rgba& under, const Rgba& top) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {};
  auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

// Signed distances in icon units (0..1 across, y down); negative inside.
float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(x - cx) - hw + r;
  const float qy = std::fabs(y - cy) - hh + r;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

// A triangle pointing right (the play sign), corners rounded by `r`.
float PlayTriangle(float x, float y, float cx, float cy, float size, float r) {
  // Three half-planes; the distance to the nearest edge is good enough inside, and the
  // rounding comes from shrinking the shape by r and growing the distance by r.
  const float h = size - r;
  const float px = x - cx, py = y - cy;
  const float k = 0.8660254f;  // cos 30
  const float left = -(px + 0.5f * h);
  const float upper = (py * k + px * 0.5f) - 0.5f * h;
  const float lower = (-py * k + px * 0.5f) - 0.5f * h;
  return std::max({left, upper, lower}) - r;
}

// A five-pointed star of outer radius `r`, inner corners at `rf` (points up); the
// usual folding of the plane into one point's half.
float Star(float x, float y, float cx, float cy, float r, float rf) {
  const float k1x = 0.809016994f, k1y = -0.587785252f;
  const float k2x = -k1x, k2y = k1y;
  float px = std::fabs(x - cx), py = cy - y;
  float d = std::max(k1x * px + k1y * py, 0.0f);
  px -= 2 * d * k1x;
  py -= 2 * d * k1y;
  d = std::max(k2x * px + k2y * py, 0.0f);
  px -= 2 * d * k2x;
  py -= 2 * d * k2y;
  px = std::fabs(px);
  py -= r;
  const float bax = rf * -k1y, bay = rf * k1x - 1;
  const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
  const float len = std::hypot(px - bax * h, py - bay * h);
  return py * bax - px * bay > 0 ? len : -len;
}

float Coverage(float d, float pixel) {
  return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

// The icon's colour at one sample point. `pixel` is one pixel in icon units (for soft edges).
Rgba Sample(float x, float y, float pixel) {
  Rgba out;
  // Tile: the brand gradient, indigo at the top left to pink at the bottom right.
  const float tile = RoundBox(x, y, 0.5f, 0.5f, 0.46f, 0.46f, 0.2f);
  const float t = std::clamp((x + y) * 0.5f, 0.0f, 1.0f);
  Rgba bg = Mix(From(colors::kSecondary), From(colors::kPrimary), t * t * (3 - 2 * t));
  bg.a *= Coverage(tile, pixel);
  out = Over(out, bg);
  if (tile > 0) return out;
  // A soft sheen across the upper half of the tile.
  out = Over(out, From(colors::kPaper, 0.10f * Coverage(y - 0.46f, 0.12f)));

  // The vlip card: a portrait phone screen, with its shadow.
  const float cardX = 0.43f, cardY = 0.46f, cardW = 0.18f, cardH = 0.3f, cardR = 0.06f;
  const float shadow = RoundBox(x, y, cardX + 0.02f, cardY + 0.03f, cardW, cardH, cardR);
  out = Over(out, From(colors::kNight, 0.35f * Coverage(shadow, std::max(pixel, 0.04f))));
  const float card = RoundBox(x, y, cardX, cardY, cardW, cardH, cardR);
  out = Over(out, From(colors::kPaper, Coverage(card, pixel)));
  const float screen = RoundBox(x, y, cardX, cardY - 0.02f, cardW - 0.035f, cardH - 0.07f, 0.03f);
  out = Over(out, From(colors::kNight, Coverage(screen, pixel)));
  // Play button on the screen.
  const float play = PlayTriangle(x, y, cardX + 0.02f, cardY - 0.02f, 0.12f, 0.02f);
  out = Over(out, From(colors::kPrimary, Coverage(play, pixel)));
  // The phone's home dot.
  const float dot = Circle(x, y, cardX, cardY + cardH - 0.028f, 0.014f);
  out = Over(out, From(colors::kMuted, Coverage(dot, pixel)));

  // The gold coin, overlapping the card's lower right corner, with a star.
  const float coinX = 0.69f, coinY = 0.7f, coinR = 0.16f;
  out = Over(
      out, From(colors::kNight, 0.3f * Coverage(Circle(x, y, coinX + 0.015f, coinY + 0.02f, coinR),
                                                std::max(pixel, 0.03f))));
  out = Over(out, From(colors::kGold, Coverage(Circle(x, y, coinX, coinY, coinR), pixel)));
  const Color rim{colors::kGold.r * 0.85f, colors::kGold.g * 0.72f, colors::kGold.b * 0.4f, 1};
  const float ring = std::fabs(Circle(x, y, coinX, coinY, coinR - 0.03f)) - 0.008f;
  out = Over(out, From(rim, Coverage(ring, pixel)));
  out = Over(
      out, From(colors::kPaper, Coverage(Star(x, y, coinX, coinY + 0.008f, 0.09f, 0.45f), pixel)));
  return out;
}

}  // namespace

std::vector<uint8_t> DrawGameIcon(int size, int samples) {
  size = std::max(size, 1);
  samples = std::max(samples, 1);
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float pixel = 1.0f / static_cast<float>(size);
  const float n = static_cast<float>(samples * samples);
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const float x = (static_cast<float>(px) + (sx + 0.5f) / samples) * pixel;
          const float y = (static_cast<float>(py) + (sy + 0.5f) / samples) * pixel;
          // Edges come from the samples here, so each sample is hard (a tiny `pixel`).
          const Rgba c = Sample(x, y, pixel / samples);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      uint8_t* p = pixels.data() + (static_cast<size_t>(py) * size + px) * 4;
      p[0] = a > 0 ? byte(r / a) : 0;
      p[1] = a > 0 ? byte(g / a) : 0;
      p[2] = a > 0 ? byte(b / a) : 0;
      p[3] = byte(a / n);
    }
  }
  return pixels;
}

}  // namespace vz::front
