// What keeps the room's view and its overlays right as the screen changes: the framing that
// follows a resized window, the nickname plate's backdrop and the canvas pins over world points.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/room/room_camera.h"

namespace vz {

// A window resized in the room (the desktop's, a phone turned): the room's framing follows the
// canvas's new shape, keeping the player's zoom in proportion.
// Project addition: The room's framing follows a resized window or a turned phone.
class RoomViewFollowsScreen : public Component {
 public:
  VZ_COMPONENT(RoomViewFollowsScreen)
  int level = 1;
  Vector3 centre;
  Ref<Camera> camera;
  Ref<Camera_Zoom> zoom;
  Ref<KeepRoomInView> keep;
  float size = 0;  // the overview size the camera was framed for
  Vector2 screen;
  float canvasHeight = 0;
  // The room's framing for the screen of the moment (the scene's, from its room's shape).
  struct Framing {
    float size;
    Rect window;
  };
  Framing (*frame)(int level, Vector3 centre) = nullptr;

  void Update() override {
    const Vector2 s = Input::screenSize();
    const float h = UI::CanvasHeight();
    if (s == screen && h == canvasHeight) return;
    screen = s;
    canvasHeight = h;
    if (!frame) return;
    const Framing cam = frame(level, centre);
    if (Camera* c = camera.Get(); c && size > 0) c->orthographicSize *= cam.size / size;
    if (Camera_Zoom* z = zoom.Get()) z->overviewSize = cam.size;
    if (KeepRoomInView* k = keep.Get()) k->window = cam.window;
    size = cam.size;
  }
};

// The nickname plate's backdrop shows only while the plate has a nickname to show (a
// player whose nickname preference is empty gets no empty dark bar over the avatar), and is
// as wide as the nickname, not a bar across the furniture.
// Project addition: The nickname plate's backdrop shows only with a nickname, as wide as it.
class NicknamePlateBackdrop : public Component {
 public:
  VZ_COMPONENT(NicknamePlateBackdrop)
  Ref<Text> label;
  Ref<Image> backdrop;
  static constexpr float kPadding = 28, kMinWidth = 120, kMaxWidth = 560;

  // The width a nickname's plate takes: its characters at about the font's mean advance
  // (the game lays no text out by itself), with a margin each side.
  static float WidthFor(std::string_view text, int fontSize) {
    size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
    const float w = static_cast<float>(chars) * static_cast<float>(fontSize) * 0.62f;
    return std::clamp(w + 2 * kPadding, kMinWidth, kMaxWidth);
  }

  void LateUpdate() override {
    Image* image = backdrop.Get();
    if (!image) return;
    const bool show = label && !label->text.empty();
    if (image->enabled() != show) image->SetEnabled(show);
    if (!show) return;
    auto* rt = image->gameObject().GetComponent<RectTransform>();
    const float width = WidthFor(label->text, label->fontSize);
    if (rt && rt->sizeDelta.x != width) rt->sizeDelta.x = width;
  }
};

// Moves its element to the canvas point over the target.
// Project addition: Keeps a canvas element over a point of the 3D world.
class CanvasPin : public Component {
 public:
  VZ_COMPONENT(CanvasPin)
  Ref<GameObject> target;
  Ref<Camera> camera;
  Vector3 offset;

  void LateUpdate() override {
    GameObject* t = target.Get();
    Camera* cam = camera.Get();
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!t || !cam || !rt) return;
    const Vector3 screen = cam->WorldToScreenPoint(t->transform().position() + offset);
    const Vector2 canvas = UI::ScreenToCanvas({screen.x, screen.y});
    rt->SetAnchoredPosition({canvas.x - kCanvasWidth / 2, UI::CanvasHeight() / 2 - canvas.y});
  }
};

}  // namespace vz
