/*
 * Turns each painter call into a DrawOp, runs it on the renderer at once and, when a record list
 * is set, appends the same op to it. Replay sends a recorded list through the same Run function,
 * so live and replayed drawing share one path. Ops hold plain texture pointers, so the textures
 * must outlive any list that is to be replayed.
 */
#include "front/draw_list.h"

#include <cmath>

namespace vz::front {
namespace {

void Run(SDL_Renderer* r, const DrawOp& op) {
  switch (op.kind) {
    case DrawOp::Clip:
      SDL_RenderSetClipRect(r, &op.rect);
      break;
    case DrawOp::NoClip:
      SDL_RenderSetClipRect(r, nullptr);
      break;
    case DrawOp::Fill:
      SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRectF(r, &op.dst);
      break;
    case DrawOp::Copy:
      // Colour and alpha mods stay on the texture between draws, so they are set for every copy
      // rather than inherited from the last one.
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      SDL_RenderCopyF(r, op.texture, op.hasSrc ? &op.rect : nullptr, &op.dst);
      break;
    case DrawOp::TurnedFill: {
      // Corners are rotated about the centre with y pointing down. For a 40 by 20 rectangle
      // centred at (100, 50) and turned 90 degrees, the top-left offset (-20, -10) becomes (10,
      // -20), landing at (110, 30).
      const float rad = op.degrees * 3.14159265f / 180, c = std::cos(rad), s = std::sin(rad);
      const float cx = op.dst.x + op.dst.w / 2, cy = op.dst.y + op.dst.h / 2;
      const float hw = op.dst.w / 2, hh = op.dst.h / 2;
      const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0], y = corners[i][1];
        v[i].position = {cx + x * c - y * s, cy + x * s + y * c};
        v[i].color = op.color;
        v[i].tex_coord = {0, 0};
      }
      // Two triangles sharing the diagonal from corner 0 to corner 2 cover the rectangle.
      static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(r, nullptr, v, 4, kIndices, 6);
      break;
    }
  }
}

}  // namespace

void Painter::Clip(const SDL_Rect* clip) {
  // A null clip is recorded as its own kind, so replay lifts the clipping too.
  DrawOp op{clip ? DrawOp::Clip : DrawOp::NoClip};
  if (clip) op.rect = *clip;
  Run(renderer, op);
  if (record) record->push_back(op);
}

void Painter::Fill(const SDL_FRect& dst, SDL_Color c) {
  DrawOp op{DrawOp::Fill};
  op.dst = dst;
  op.color = c;
  Run(renderer, op);
  if (record) record->push_back(op);
}

void Painter::TurnedFill(const SDL_FRect& dst, float degrees, SDL_Color c) {
  DrawOp op{DrawOp::TurnedFill};
  op.dst = dst;
  op.color = c;
  op.degrees = degrees;
  Run(renderer, op);
  if (record) record->push_back(op);
}

void Painter::Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod) {
  // A null texture is neither drawn nor recorded.
  if (!t) return;
  DrawOp op{DrawOp::Copy};
  op.texture = t;
  op.hasSrc = src != nullptr;
  // The source rectangle is copied into the op, so the caller's need not outlive the call.
  if (src) op.rect = *src;
  op.dst = dst;
  op.color = mod;
  Run(renderer, op);
  if (record) record->push_back(op);
}

void Replay(SDL_Renderer* renderer, const std::vector<DrawOp>& ops) {
  for (const DrawOp& op : ops) Run(renderer, op);
}

}  // namespace vz::front
