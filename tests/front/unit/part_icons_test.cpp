// Pictures of part lists: the model fills the middle of a transparent picture, seen from above
// (its top is lit more than its front), a lit colour stays at full brightness from any side,
// nothing to draw or an absurd size gives no picture, and the sprite hook hands ids on.
#include "front/part_icons.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vz::front {
namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel At(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(PartIcons, AModelFillsTheMiddleOfATransparentPicture) {
  const std::vector<IconPart> cube = {
      {PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 1}, {}, Color{0.8f, 0.2f, 0.2f, 1}}};
  SDL_Surface* s = PaintPartsIcon(cube, 64);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->w, 64);
  ASSERT_EQ(s->h, 64);
  EXPECT_EQ(At(s, 0, 0).a, 0);
  EXPECT_EQ(At(s, 63, 0).a, 0);
  const Pixel middle = At(s, 32, 32);
  EXPECT_EQ(middle.a, 255);
  EXPECT_GT(middle.r, middle.g * 2);  // the cube's red, shaded
  // Seen from above the top face is in the picture's upper part, the front below it.
  int opaqueRows = 0;
  for (int y = 0; y < 64; ++y) opaqueRows += At(s, 32, y).a == 255 ? 1 : 0;
  EXPECT_GT(opaqueRows, 40);
  SDL_FreeSurface(s);
}

TEST(PartIcons, LitColoursStayBright) {
  const std::vector<IconPart> lamp = {
      {PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 1}, {}, Color{2.2f, 2.2f, 2.2f, 1}}};
  SDL_Surface* s = PaintPartsIcon(lamp, 48);
  ASSERT_NE(s, nullptr);
  int lit = 0;
  for (int y = 10; y < 38; y += 4) {
    const Pixel p = At(s, 24, y);
    if (p.a != 255) continue;
    EXPECT_EQ(p.r, 255) << y;
    ++lit;
  }
  EXPECT_GT(lit, 3);
  SDL_FreeSurface(s);
}

TEST(PartIcons, NothingToDrawGivesNoPicture) {
  EXPECT_EQ(PaintPartsIcon({}, 64), nullptr);
  const std::vector<IconPart> one = {{PrimitiveType::Box, {}, {1, 1, 1}, {}, Color{}}};
  EXPECT_EQ(PaintPartsIcon(one, 0), nullptr);
  EXPECT_EQ(PaintPartsIcon(one, 100000), nullptr);
  // A part of no size has no face to show.
  const std::vector<IconPart> flat = {{PrimitiveType::Box, {}, {0, 0, 0}, {}, Color{}}};
  EXPECT_EQ(PaintPartsIcon(flat, 32), nullptr);
}

SDL_Surface* Painter(std::string_view id) {
  if (id != "mine") return nullptr;
  return PaintPartsIcon({{PrimitiveType::Sphere, {}, {1, 1, 1}, {}, Color{}}}, 16);
}

TEST(PartIcons, TheSpritePainterIsTheOneInstalled) {
  const SpritePainter before = CurrentSpritePainter();
  SetSpritePainter(&Painter);
  ASSERT_EQ(CurrentSpritePainter(), &Painter);
  SDL_Surface* s = CurrentSpritePainter()("mine");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 16);
  SDL_FreeSurface(s);
  EXPECT_EQ(CurrentSpritePainter()("other"), nullptr);
  SetSpritePainter(before);
}

}  // namespace
}  // namespace vz::front
