// The game's icon: transparent outside its rounded tile, the brand gradient from indigo to
// pink across it, the white card and the gold coin where they are drawn, at every size.
#include "front/game_icon.h"

#include <gtest/gtest.h>

#include "scenes/ui_kit.h"

namespace vz::front {
namespace {

struct Pixel {
  float r, g, b, a;
};

// The pixel under the icon point (x, y), both 0..1 across.
Pixel At(const std::vector<uint8_t>& icon, int size, float x, float y) {
  const int px = std::min(size - 1, static_cast<int>(x * size));
  const int py = std::min(size - 1, static_cast<int>(y * size));
  const uint8_t* p = icon.data() + (static_cast<size_t>(py) * size + px) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

TEST(GameIcon, ShapesAndColoursAtEverySize) {
  namespace colors = scenes::ui::colors;
  for (int size : {16, 22, 48, 128, 512}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> icon = DrawGameIcon(size, size >= 256 ? 2 : 8);
    ASSERT_EQ(icon.size(), static_cast<size_t>(size) * size * 4);
    // Rounded corners: nothing in the very corners.
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {0.999f, 0.0f}, {0.0f, 0.999f}, {0.999f, 0.999f}})
      EXPECT_EQ(At(icon, size, x, y).a, 0.0f) << x << "," << y;
    if (size < 48) continue;  // the colour probes need pixels well inside each shape
    // The gradient: indigo up left, brand pink down right.
    const Pixel topLeft = At(icon, size, 0.12f, 0.12f);
    const Pixel bottomRight = At(icon, size, 0.86f, 0.88f);
    EXPECT_EQ(topLeft.a, 1.0f);
    EXPECT_GT(topLeft.b, topLeft.r + 0.3f);
    EXPECT_NEAR(bottomRight.r, colors::kPrimary.r, 0.07f);
    EXPECT_NEAR(bottomRight.g, colors::kPrimary.g, 0.07f);
    EXPECT_NEAR(bottomRight.b, colors::kPrimary.b, 0.07f);
    // The card's white frame above its screen, the night screen, the coin's gold.
    const Pixel frame = At(icon, size, 0.43f, 0.185f);
    EXPECT_GT(std::min({frame.r, frame.g, frame.b}), 0.95f);
    const Pixel screen = At(icon, size, 0.32f, 0.3f);
    EXPECT_NEAR(screen.r, colors::kNight.r, 0.03f);
    EXPECT_NEAR(screen.b, colors::kNight.b, 0.03f);
    const Pixel gold = At(icon, size, 0.69f, 0.81f);
    EXPECT_NEAR(gold.r, colors::kGold.r, 0.05f);
    EXPECT_NEAR(gold.g, colors::kGold.g, 0.05f);
    EXPECT_NEAR(gold.b, colors::kGold.b, 0.08f);
  }
}

TEST(GameIcon, SameShapesWhateverTheSampling) {
  const std::vector<uint8_t> fine = DrawGameIcon(64, 8);
  const std::vector<uint8_t> coarse = DrawGameIcon(64, 2);
  ASSERT_EQ(fine.size(), coarse.size());
  int far = 0;
  for (size_t i = 0; i < fine.size(); ++i) far += std::abs(fine[i] - coarse[i]) > 40;
  EXPECT_LT(far, 64 * 64 * 4 / 50) << "only edge pixels may differ";
  EXPECT_EQ(DrawGameIcon(64, 8), fine) << "drawing is deterministic";
}

}  // namespace
}  // namespace vz::front
