/*
 * Painter calls become DrawOps that go through Run at once and are then appended to the record
 * list if one is set, so Replay, using the same Run, issues the same SDL calls in order.
 */
#include "front/draw_list.h"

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
      // Both mods stay set on the texture, so each copy sets them again or it would inherit the
      // previous tint.
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      SDL_RenderCopyF(r, op.texture, op.hasSrc ? &op.rect : nullptr, &op.dst);
      break;
  }
}

}  // namespace

void Painter::Clip(const SDL_Rect* clip) {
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

void Painter::Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod) {
  // Returns before recording too, so a null texture leaves no op behind.
  if (!t) return;
  DrawOp op{DrawOp::Copy};
  op.texture = t;
  op.hasSrc = src != nullptr;
  if (src) op.rect = *src;
  op.dst = dst;
  op.color = mod;
  Run(renderer, op);
  if (record) record->push_back(op);
}

// Ops hold bare texture pointers, so the recorded textures must still exist here.
void Replay(SDL_Renderer* renderer, const std::vector<DrawOp>& ops) {
  for (const DrawOp& op : ops) Run(renderer, op);
}

}  // namespace vz::front
