// Pictures of 3D models made of the engine's primitives, drawn once at start: each part is
// tessellated as the room draws it, shaded with the room's light and seen from the front-left
// above, fitted to the picture with a soft shadow under it. The icons of the room's equipment
// are such pictures of its models.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace vz::front {

struct IconPart {
  PrimitiveType mesh = PrimitiveType::Box;
  Vector3 position;  // centre
  Vector3 size{1, 1, 1};
  Vector3 euler;  // degrees
  Color color;    // above 1: lit, as in the room
};

// A new `size` x `size` surface (transparent background), or nullptr when there is nothing to
// draw or no surface could be made.
SDL_Surface* PaintPartsIcon(const std::vector<IconPart>& parts, int size);

// Pictures the game draws itself by id, asked before a missing sprite falls back to a badge:
// a new surface, or nullptr when `id` is not one of its pictures.
using SpritePainter = SDL_Surface* (*)(std::string_view id);
void SetSpritePainter(SpritePainter painter);
SpritePainter CurrentSpritePainter();

}  // namespace vz::front
