// The UI drawn from the top down: every object's rect made from its parent's frame must be
// the rect the engine gives that object on its own (taps and drawing agree), also through
// objects without a RectTransform, scaled parents and nested canvases.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui.h"
#include "front/draw_list.h"
#include "front/sprites.h"
#include "front/text.h"
#include "front/ui_renderer.h"

namespace vz::front {
namespace {

// One object of the test tree: its parent (an earlier row, -1: a root) and its layout.
struct Node {
  int parent;
  bool rect;    // carries a RectTransform
  bool canvas;  // carries a Canvas
  Vector2 anchorMin, anchorMax, pivot, size, position, scale;
};

// A root canvas, a stretched panel, a row scaled about an off-centre pivot, an object with no
// RectTransform in between, a nested canvas, and children anchored to every side.
const Node kTree[] = {
    {-1, true, true, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 1920}, {0, 0}, {1, 1}},
    {0, true, false, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -120}, {0, 30}, {1, 1}},
    {1, true, false, {0, 1}, {1, 1}, {0.2f, 1}, {-20, 180}, {7.5f, -13.25f}, {1.3f, 0.85f}},
    {2, false, false, {}, {}, {}, {}, {11, 3}, {2, 2}},
    {3, true, false, {1, 0}, {1, 0}, {1, 0}, {96.5f, 40}, {-8, 6}, {1, 1}},
    {2, true, false, {0.25f, 0}, {0.75f, 1}, {0, 0.5f}, {0, -10}, {3, 0}, {0.5f, 1.5f}},
    {1, true, true, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 200}, {0, 40}, {0.9f, 0.9f}},
    {6, true, false, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0}, {1, 1}},
    {5, true, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {33.3f, 21.7f}, {-4.4f, 9.1f},
     {0.77f, 1.19f}},
};

class UiLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = std::make_unique<Runtime>();
    runtime_->SetScreenSize({540, 960});
    runtime_->Frame(1.0f / 60);
  }
  // Makes kTree; every object with a RectTransform gets a plain image of its own red value.
  void Build() {
    for (size_t i = 0; i < std::size(kTree); ++i) {
      const Node& n = kTree[i];
      GameObject& g = GameObject::Create(
          "N" + std::to_string(i), n.parent < 0 ? nullptr : &objects_[n.parent]->transform());
      g.transform().localPosition = {n.position.x, n.position.y, 0};
      g.transform().localScale = {n.scale.x, n.scale.y, 1};
      if (n.canvas) g.AddComponent<Canvas>();
      if (n.rect) {
        auto& rt = g.AddComponent<RectTransform>();
        rt.anchorMin = n.anchorMin;
        rt.anchorMax = n.anchorMax;
        rt.pivot = n.pivot;
        rt.sizeDelta = n.size;
        auto& image = g.AddComponent<Image>();
        image.color = {static_cast<float>(i + 1) / 255.0f, 0.5f, 0.5f, 1};
      }
      objects_.push_back(&g);
    }
  }
  std::unique_ptr<Runtime> runtime_;
  std::vector<GameObject*> objects_;
};

bool SameBits(const Rect& a, const Rect& b) {
  return std::memcmp(&a, &b, sizeof(Rect)) == 0;
}

TEST_F(UiLayout, FramesMadeFromTheTopDownGiveEveryObjectsScreenRect) {
  Build();
  const Vector2 screens[] = {{540, 960}, {300, 400}, {1080, 2400}, {800, 600}};
  for (const Vector2 screen : screens) {
    SCOPED_TRACE(screen.x);
    runtime_->SetScreenSize(screen);
    runtime_->Frame(1.0f / 60);
    std::vector<UI::LayoutFrame> frames;
    for (size_t i = 0; i < std::size(kTree); ++i) {
      const Node& n = kTree[i];
      const UI::LayoutFrame above =
          n.parent < 0 ? UI::CanvasLayoutFrame() : frames[static_cast<size_t>(n.parent)];
      const RectTransform* rt = objects_[i]->GetComponent<RectTransform>();
      frames.push_back(n.canvas ? UI::CanvasLayoutFrame()
                       : rt     ? UI::ChildLayoutFrame(*objects_[i], *rt, above)
                                : above);
      if (!rt) continue;
      const Rect mine = UI::LayoutScreenRect(frames.back());
      const Rect engine = UI::ScreenRect(*rt);
      EXPECT_TRUE(SameBits(mine, engine))
          << "object " << i << ": " << mine.x << "," << mine.y << " " << mine.w << "x" << mine.h
          << " against " << engine.x << "," << engine.y << " " << engine.w << "x" << engine.h;
    }
  }
}

// Draws the UI on a software canvas and returns the fills it made, by the image's red value.
std::vector<std::pair<int, SDL_FRect>> DrawnFills() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::vector<std::pair<int, SDL_FRect>> fills;
  {
    TextCache text;
    SpriteCache sprites;
    UiRenderer ui;
    std::vector<DrawOp> ops;
    ui.SetRecording(&ops);
    ui.Draw(renderer, text, sprites, UiPointer{});
    for (const DrawOp& op : ops)
      if (op.kind == DrawOp::Fill) fills.emplace_back(op.color.r, op.dst);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return fills;
}

TEST_F(UiLayout, TheRendererFillsEachImageAtItsScreenRect) {
  Build();
  runtime_->Frame(1.0f / 60);
  const auto fills = DrawnFills();
  size_t images = 0;
  for (size_t i = 0; i < std::size(kTree); ++i) {
    const RectTransform* rt = objects_[i]->GetComponent<RectTransform>();
    if (!rt) continue;
    ++images;
    const Rect want = UI::ScreenRect(*rt);
    int found = 0;
    for (const auto& [red, dst] : fills) {
      if (red != static_cast<int>(i + 1)) continue;
      ++found;
      EXPECT_TRUE(SameBits(Rect{dst.x, dst.y, dst.w, dst.h}, want))
          << "object " << i << " drawn at " << dst.x << "," << dst.y << " " << dst.w << "x"
          << dst.h << ", laid out at " << want.x << "," << want.y << " " << want.w << "x"
          << want.h;
    }
    EXPECT_EQ(found, 1) << "object " << i;
  }
  EXPECT_EQ(fills.size(), images);
}

TEST_F(UiLayout, ACanvasMadeUnderAPlainObjectDrawsBeforeTheNextFrame) {
  // The plain object is known to hold no UI once a frame has gone by; a canvas made under
  // it afterwards must still be found by the very next drawing.
  GameObject& plain = GameObject::Create("Plain");
  GameObject::Create("Child", &plain.transform());
  runtime_->Frame(1.0f / 60);
  EXPECT_FALSE(UI::MayHoldUi(plain));
  EXPECT_TRUE(DrawnFills().empty());

  GameObject& canvas = GameObject::Create("Canvas", &plain.transform());
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Image>().color = {7 / 255.0f, 0, 0, 1};
  EXPECT_TRUE(UI::MayHoldUi(plain));
  auto fills = DrawnFills();
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].first, 7);
  runtime_->Frame(1.0f / 60);
  EXPECT_TRUE(UI::MayHoldUi(plain));
  fills = DrawnFills();
  EXPECT_EQ(fills.size(), 1u) << "drawn again once the hierarchy is known";
}

}  // namespace
}  // namespace vz::front
