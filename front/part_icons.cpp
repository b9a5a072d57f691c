// Software drawing of a few hundred triangles: far to near as the room sorts them, three by
// three samples a pixel for clean edges.
#include "front/part_icons.h"

#include <algorithm>
#include <cmath>

#include "front/meshes.h"

namespace vz::front {
namespace {

// Turns a list of coloured primitive parts into one square icon on the CPU. PaintPartsIcon places
// each part's unit mesh, drops faces turned from a fixed view, shades the rest and fits their
// bounds to the picture. It paints them over a shadow into a float buffer at kSamples times the
// size, then averages that down into an SDL surface. There is no depth buffer: a later triangle
// overwrites an earlier one, so the sort decides what is seen. Apart from that, one global painter
// hook is stored here and handed out.
constexpr int kSamples = 3;  // per pixel and axis

struct Tri {
  Vector2 a, b, c;  // picture pixels (supersampled), y down
  float depth;
  float rgb[3];
};

// Twice the signed area of a, b, p: the sign tells on which side of the line a-b the point lies,
// and 0 is on it. For a (0,0), b (2,0), p (0,1) it is 2 * 1 - 0 * 0 = 2.
float Edge(Vector2 a, Vector2 b, Vector2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Null until a painter is set, so a caller of CurrentSpritePainter has to test it before the call.
SpritePainter g_painter = nullptr;

}  // namespace

void SetSpritePainter(SpritePainter painter) {
  g_painter = painter;
}

SpritePainter CurrentSpritePainter() {
  return g_painter;
}

SDL_Surface* PaintPartsIcon(const std::vector<IconPart>& parts, int size) {
  // The cap bounds the sample buffer: 2048 already means 6144 samples a side and about 604 million
  // bytes of floats.
  if (parts.empty() || size <= 0 || size > 2048) return nullptr;
  const Quaternion view = Quaternion::Euler(24, 30, 0);
  const Quaternion toCamera = view.Inverse();
  const Vector3 forward = view * Vector3{0, 0, 1};
  const Vector3 toLight = -Normalized(Quaternion::Euler(50, -30, 0) * Vector3{0, 0, 1});
  constexpr float kAmbient = 0.42f;

  // Camera-space triangles, facing the viewer only.
  struct Raw {
    Vector3 v[3];
    float rgb[3];
  };
  std::vector<Raw> raw;
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, floorY = 1e30f;
  for (const IconPart& p : parts) {
    const Mesh& mesh = UnitMesh(MeshKindOf(p.mesh));
    const Quaternion rot = Quaternion::Euler(p.euler);
    for (size_t i = 0; i < mesh.triangleCount(); ++i) {
      Vector3 w[3];
      for (int k = 0; k < 3; ++k) {
        const MeshVertex& m = mesh.positions[i * 3 + k];
        w[k] = p.position + rot * Vector3{m.x * p.size.x, m.y * p.size.y, m.z * p.size.z};
        // Taken before the culling below, so an underside the view never shows still sets the
        // floor height.
        floorY = std::min(floorY, w[k].y);
      }
      const Vector3 n = Cross(w[1] - w[0], w[2] - w[0]);
      const float len = Length(n);
      // A zero-area triangle has no normal to divide by. One view direction serves all faces
      // because the projection is parallel.
      if (len <= 0 || Dot(n, forward) >= 0) continue;
      const float lambert = std::max(0.0f, Dot(n, toLight) / len);
      // Runs from kAmbient to 1: a lambert of 0.5 gives 0.42 + 0.58 * 0.5 = 0.71.
      const float shade = kAmbient + (1 - kAmbient) * lambert;
      Raw r;
      for (int k = 0; k < 3; ++k) {
        r.v[k] = toCamera * w[k];
        minX = std::min(minX, r.v[k].x), maxX = std::max(maxX, r.v[k].x);
        minY = std::min(minY, r.v[k].y), maxY = std::max(maxY, r.v[k].y);
      }
      r.rgb[0] = std::clamp(p.color.r * shade, 0.0f, 1.0f);
      r.rgb[1] = std::clamp(p.color.g * shade, 0.0f, 1.0f);
      r.rgb[2] = std::clamp(p.color.b * shade, 0.0f, 1.0f);
      raw.push_back(r);
    }
  }
  // Without a visible triangle the bounds still hold their start values and nothing could be
  // fitted.
  if (raw.empty()) return nullptr;

  // Fit the model in the picture, a margin round it and room for its shadow below.
  const int n = size * kSamples;
  const float margin = 0.08f * n;
  // The smaller ratio wins, so proportions hold and both directions fit. The 1e-3 floor avoids
  // dividing by zero for a flat model.
  const float scale = std::min((n - 2 * margin) / std::max(maxX - minX, 1e-3f),
                               (n - 2.4f * margin) / std::max(maxY - minY, 1e-3f));
  const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  auto toPixel = [&](Vector3 c) {
    // Picture rows grow downwards, hence the minus on y. The shift leaves one margin above and 1.4
    // below.
    return Vector2{n / 2.0f + (c.x - cx) * scale, n / 2.0f - margin * 0.2f - (c.y - cy) * scale};
  };
  std::vector<Tri> tris;
  tris.reserve(raw.size());
  for (const Raw& r : raw) {
    Tri t{toPixel(r.v[0]),
          toPixel(r.v[1]),
          toPixel(r.v[2]),
          std::max({r.v[0].z, r.v[1].z, r.v[2].z}),
          {r.rgb[0], r.rgb[1], r.rgb[2]}};
    if (Edge(t.a, t.b, t.c) < 0) std::swap(t.b, t.c);  // one winding for the coverage test
    tris.push_back(t);
  }
  // Stable, so at equal depth a later part is painted over an earlier one.
  std::stable_sort(tris.begin(), tris.end(),
                   [](const Tri& x, const Tri& y) { return x.depth > y.depth; });

  std::vector<float> rgba(static_cast<size_t>(n) * n * 4, 0.0f);
  // A soft shadow on the floor under the model.
  {
    const Vector2 base = toPixel(toCamera * Vector3{0, floorY, 0});
    const float rx = (maxX - minX) * scale * 0.5f, ry = rx * 0.22f;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float dx = (x + 0.5f - base.x) / rx, dy = (y + 0.5f - base.y) / ry;
        const float d = dx * dx + dy * dy;
        if (d >= 1) continue;
        float* px = &rgba[(static_cast<size_t>(y) * n + x) * 4];
        // Only alpha is set, the colour stays black: 0.28 at the centre, 0.21 halfway out, 0 at
        // the rim.
        px[3] = 0.28f * (1 - d);
      }
  }
  for (const Tri& t : tris) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({t.a.x, t.b.x, t.c.x}))));
    const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({t.a.x, t.b.x, t.c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({t.a.y, t.b.y, t.c.y}))));
    const int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({t.a.y, t.b.y, t.c.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vector2 p{x + 0.5f, y + 0.5f};
        // Samples exactly on an edge count as inside, so two triangles sharing it leave no gap.
        if (Edge(t.a, t.b, p) < 0 || Edge(t.b, t.c, p) < 0 || Edge(t.c, t.a, p) < 0) continue;
        float* px = &rgba[(static_cast<size_t>(y) * n + x) * 4];
        px[0] = t.rgb[0], px[1] = t.rgb[1], px[2] = t.rgb[2], px[3] = 1;
      }
  }

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return nullptr;
  auto* out = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const float* px =
              &rgba[(static_cast<size_t>(y * kSamples + j) * n + (x * kSamples + i)) * 4];
          // Weighting by alpha keeps empty black samples from darkening the outline. With 3 of 9
          // samples opaque red, red is 3 / 3 = 255 and alpha 3 / 9 = 85.
          for (int k = 0; k < 3; ++k) acc[k] += px[k] * px[3];  // premultiplied
          acc[3] += px[3];
        }
      uint8_t* o = out + y * s->pitch + x * 4;
      const float a = acc[3] / (kSamples * kSamples);
      for (int k = 0; k < 3; ++k)
        o[k] = static_cast<uint8_t>(
            std::lround(acc[3] > 0 ? std::clamp(acc[k] / acc[3], 0.0f, 1.0f) * 255 : 0));
      o[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  return s;
}

}  // namespace vz::front
