// Draws the UI control model: canvases by sorting order, each subtree in hierarchy
// order (later siblings on top), with CanvasGroup alpha multiplied down the tree and
// scroll views clipping their content to the viewport.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/ui.h"
#include "front/draw_list.h"
#include "front/sprites.h"
#include "front/text.h"

namespace vz::front {

// What the window knows about the pointer and the text input, for drawing states the
// model does not hold: hover highlights, the caret and the IME composition.
struct UiPointer {
  bool hovering = false;    // a mouse is over the window with no button held
  Vector2 position;         // screen pixels
  std::string composition;  // IME text being composed for the focused field
  float time = 0;           // seconds, for the caret's blink
};

class UiRenderer {
 public:
  void Draw(SDL_Renderer* renderer, TextCache& text, SpriteCache& sprites,
            const UiPointer& pointer);
  // The focused input field's screen rect after the last Draw (for the IME window), or
  // an empty rect when no field is focused.
  const Rect& focusedFieldRect() const { return focusedRect_; }
  bool anyFieldFocused() const { return focusedRect_.w > 0; }
  // Also appends every drawing call of the following Draws to `out` (nullptr: stop).
  void SetRecording(std::vector<DrawOp>* out) { record_ = out; }

 private:
  struct CanvasRef {
    GameObject* go;
    int order;
    size_t index;  // tree order
  };
  struct Clip {
    float x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    Clip Intersect(const Rect& r) const;
  };

  void FindCanvases(GameObject& go);
  // `above`: the parent's layout frame; `parentField`: the parent's input field, if any.
  void DrawNode(GameObject& go, float alpha, Clip clip, const UI::LayoutFrame& above,
                const InputField* parentField);
  void SetClip(const Clip& c);
  void FillRect(const Rect& r, Color c, float alpha);
  void DrawSprite(const SpriteTexture& s, const Rect& r, Color c, float alpha, float fill,
                  bool preserveAspect, const Clip& clip);
  void DrawText(std::string_view s, int fontSize, Color c, TextAlign align, bool wrap,
                const Rect& r, float zoom, float alpha, const Clip& clip);
  void DrawPill(const Rect& r, Color c, float alpha, const Clip& clip);
  void DrawSlider(const Slider& s, const Rect& r, Color fill, float alpha, const Clip& clip);
  void DrawInputField(const InputField& f, const Rect& r, float zoom, float alpha,
                      const Clip& clip);
  Color Tint(const Selectable& s);
  // The next text of this frame's drawing order: it is usually last frame's text there too.
  TextSlot& NextTextSlot();

  SDL_Renderer* r_ = nullptr;
  Painter painter_;
  std::vector<DrawOp>* record_ = nullptr;
  TextCache* text_ = nullptr;
  SpriteCache* sprites_ = nullptr;
  const UiPointer* pointer_ = nullptr;
  Selectable* hovered_ = nullptr;
  float scale_ = 1;
  std::vector<CanvasRef> canvases_;
  std::vector<const GameObject*> viewports_;
  Rect focusedRect_;
  struct Fade {
    Ref<Selectable> control;  // tells a reused address from the control it belonged to
    Color color, from, to;
    float t = 1;  // progress of the fade from `from` to `to`
    uint64_t seen = 0;
  };
  std::unordered_map<const Selectable*, Fade> fades_;
  std::vector<TextSlot> textSlots_ = std::vector<TextSlot>(256);
  size_t textSlot_ = 0;
  uint64_t frame_ = 0;
  float dt_ = 0;
  Clip current_{};
};

}  // namespace vz::front
