// The window's demo scene (not game content): a panel with a title, a button that counts
// its taps, a slider with its value, a scroll list, an input field and a text with an
// emoji, over four lit primitives with colliders seen by an orthographic camera.
// Shared by the window tests and bench_front.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace vz::front_demo {

// Builds a whole scene in code, with no scene file behind it. Register ties the name to
// BuildScene, which creates the camera, floor and primitives first and then the canvas with its
// controls. Place, Label and Fill each set up one component and return it, so that listeners can
// be tied to the texts they update. Positions are offsets from anchors with y up, so a control
// hung from its parent's top edge has a negative y.
inline constexpr const char* kScene = "FrontDemo";

struct Primitive {
  const char* name;
  PrimitiveType type;
  Vector3 position;
  Vector3 scale;
  Color color;
  Vector3 colliderSize;
};

// Each y is half of the collider height times the y scale, so the shapes stand on the floor at 0:
// the Drum has 2 * 0.5 / 2 = 0.5 and the Pill 2 * 0.8 / 2 = 0.8. Change scale and position
// together.
inline constexpr Primitive kPrimitives[] = {
    {"Box",
     PrimitiveType::Box,
     {-2.5f, 0.5f, 0.6f},
     {1.0f, 1.0f, 1.0f},
     {0.91f, 0.33f, 0.30f, 1},
     {1, 1, 1}},
    {"Ball",
     PrimitiveType::Sphere,
     {-0.9f, 0.6f, -0.4f},
     {1.2f, 1.2f, 1.2f},
     {0.27f, 0.55f, 0.93f, 1},
     {1, 1, 1}},
    {"Drum",
     PrimitiveType::Cylinder,
     {0.8f, 0.5f, 0.5f},
     {1.0f, 0.5f, 1.0f},
     {0.98f, 0.76f, 0.22f, 1},
     {1, 2, 1}},
    {"Pill",
     PrimitiveType::Capsule,
     {2.4f, 0.8f, -0.2f},
     {0.7f, 0.8f, 0.7f},
     {0.62f, 0.40f, 0.86f, 1},
     {1, 2, 1}},
};
inline constexpr Color kBackground{0.80f, 0.86f, 0.93f, 1};
inline constexpr Color kFloor{0.55f, 0.72f, 0.56f, 1};
inline constexpr Color kButtonColor{0.20f, 0.50f, 0.96f, 1};

// anchors (x0, y0)-(x1, y1) of the parent (y up), centre offset and size as the UI does.
inline RectTransform& Place(GameObject& go, Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size,
                            Vector2 pivot = {0.5f, 0.5f}) {
  RectTransform* rt = go.GetComponent<RectTransform>();
  // An existing RectTransform is reused, so an object can be placed again; Label and Fill add a
  // new component at each call.
  if (!rt) rt = &go.AddComponent<RectTransform>();
  rt->anchorMin = aMin;
  rt->anchorMax = aMax;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return *rt;
}

inline Text& Label(GameObject& go, std::string text, int size, Color color,
                   Text::Align align = Text::Center) {
  Text& t = go.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  t.alignment = align;
  return t;
}

inline Image& Fill(GameObject& go, Color c, std::string sprite = "") {
  Image& im = go.AddComponent<Image>();
  im.color = c;
  im.sprite = std::move(sprite);
  return im;
}

inline void BuildScene() {
  // 3D: a floor and four primitives in the upper part of the screen.
  GameObject& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 6;
  camera.backgroundColor = kBackground;
  cam.transform().SetPosition({0, 6, -10});
  // LookAt turns the camera from where it stands, so the position has to be set first. Aiming at y
  // = -3, below the floor, moves the shapes into the upper part of the picture, clear of the
  // panel.
  cam.transform().LookAt({0, -3.0f, 0});

  // Each call makes a new Material, so changing one object's colour later leaves the others as
  // they are.
  auto material = [](Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
  };
  GameObject& floor = GameObject::Create("Floor");
  floor.transform().localScale = {2, 1, 2};
  MeshRenderer& fr = floor.AddComponent<MeshRenderer>();
  fr.mesh = PrimitiveType::Plane;
  fr.sharedMaterial = material(kFloor);
  for (const Primitive& p : kPrimitives) {
    GameObject& go = GameObject::Create(p.name);
    go.transform().localPosition = p.position;
    go.transform().localScale = p.scale;
    // Only the box is turned, to show two of its sides; the other shapes are round about the y
    // axis and would look the same.
    go.transform().SetLocalEulerAngles({0, p.type == PrimitiveType::Box ? 30.0f : 0.0f, 0});
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.mesh = p.type;
    r.sharedMaterial = material(p.color);
    go.AddComponent<Collider>().size = p.colliderSize;
  }

  // UI.
  GameObject& canvasGo = GameObject::Create("Canvas");
  canvasGo.AddComponent<Canvas>();
  Place(canvasGo, {0, 0}, {1, 1}, {0, 0}, {0, 0});

  GameObject& title = GameObject::Create("Title", &canvasGo.transform());
  Place(title, {0, 1}, {1, 1}, {0, -90}, {-80, 120});
  Label(title, "Veravoz front demo", 64, {0.12f, 0.16f, 0.26f, 1});

  GameObject& panel = GameObject::Create("Panel", &canvasGo.transform());
  // The panel's centre is 500 above the canvas bottom and its height 960, so it covers 20 to 980
  // from the bottom. On the 1080 wide canvas it is 1000 wide.
  Place(panel, {0, 0}, {1, 0}, {0, 500}, {-80, 960});
  Fill(panel, {1, 1, 1, 0.96f}, "panel");
  panel.AddComponent<CanvasGroup>();

  GameObject& hint = GameObject::Create("Hint", &panel.transform());
  Place(hint, {0, 1}, {1, 1}, {0, -70}, {-80, 80});
  Label(hint, "Tap the button, drag the slider", 44, {0.25f, 0.28f, 0.35f, 1});

  GameObject& button = GameObject::Create("Button", &panel.transform());
  // Across the panel the button covers -420..20 from the middle and the count 50..430, which
  // leaves a gap of 30.
  Place(button, {0.5f, 1}, {0.5f, 1}, {-200, -190}, {440, 130});
  Fill(button, kButtonColor, "rounded");
  Button& b = button.AddComponent<Button>();
  b.colors.pressedColor = {0.55f, 0.55f, 0.6f, 1};
  b.colors.highlightedColor = {0.9f, 0.93f, 1, 1};
  GameObject& buttonLabel = GameObject::Create("Label", &button.transform());
  Place(buttonLabel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Label(buttonLabel, "Tap me", 50, {1, 1, 1, 1});

  GameObject& count = GameObject::Create("Count", &panel.transform());
  Place(count, {0.5f, 1}, {0.5f, 1}, {240, -190}, {380, 100});
  Text& countText = Label(count, "Taps: 0", 48, {0.15f, 0.18f, 0.25f, 1});
  Ref<Text> countRef(countText);
  // The count lives in the listener itself, so it starts again from 0 whenever the scene is built;
  // mutable is what allows ++n on the captured copy.
  b.AddListener([countRef, n = 0]() mutable { countRef->text = "Taps: " + std::to_string(++n); });

  GameObject& slider = GameObject::Create("Slider", &panel.transform());
  Place(slider, {0.5f, 1}, {0.5f, 1}, {-90, -340}, {640, 70});
  Slider& s = slider.AddComponent<Slider>();
  s.minValue = 0;
  s.maxValue = 100;
  s.wholeNumbers = true;
  // The listener that writes the value text is added only later, so the "30" given to that label
  // must be kept equal to this number by hand.
  s.SetValueWithoutNotify(30);
  GameObject& value = GameObject::Create("Value", &panel.transform());
  Place(value, {0.5f, 1}, {0.5f, 1}, {330, -340}, {160, 80});
  Text& valueText = Label(value, "30", 46, {0.15f, 0.18f, 0.25f, 1});
  Ref<Text> valueRef(valueText);
  // The cast drops any fraction, which loses nothing here because wholeNumbers keeps the value
  // whole.
  s.AddListener([valueRef](float v) { valueRef->text = std::to_string(static_cast<int>(v)); });

  GameObject& list = GameObject::Create("List", &panel.transform());
  Place(list, {0, 1}, {1, 1}, {0, -600}, {-120, 360});
  Fill(list, {0.93f, 0.95f, 0.98f, 1}, "rounded");
  ScrollRect& scroll = list.AddComponent<ScrollRect>();
  scroll.horizontal = false;
  GameObject& content = GameObject::Create("Content", &list.transform());
  constexpr int kRows = 14;
  constexpr float kRowH = 90;
  // Fourteen rows of 90 make the content 1260 high in a list of 360, so 900 can scroll. The pivot
  // on the top edge keeps the first row at the list's top at offset 0.
  Place(content, {0, 1}, {1, 1}, {0, 0}, {0, kRows * kRowH}, {0.5f, 1});
  scroll.content = content;
  for (int i = 0; i < kRows; ++i) {
    GameObject& row = GameObject::Create("Row" + std::to_string(i + 1), &content.transform());
    // Row centres lie half a row below each row's top: -45 for the first, -1215 for the last. A
    // height of 78 leaves 12 between neighbours.
    Place(row, {0, 1}, {1, 1}, {0, -kRowH * i - kRowH / 2}, {-30, kRowH - 12});
    Fill(row, i % 2 ? Color{0.86f, 0.90f, 0.97f, 1} : Color{1, 1, 1, 1}, "rounded");
    GameObject& dot = GameObject::Create("Icon", &row.transform());
    Place(dot, {0, 0.5f}, {0, 0.5f}, {50, 0}, {56, 56});
    Fill(dot, {1, 1, 1, 1}, "item" + std::to_string(i % 5));
    GameObject& label = GameObject::Create("Text", &row.transform());
    // Shrinking by 160 and shifting by 60 gives margins of 80 + 60 = 140 on the left and 80 - 60 =
    // 20 on the right, so the text clears the icon, which ends at 78.
    Place(label, {0, 0}, {1, 1}, {60, 0}, {-160, 0});
    Label(label, "Row " + std::to_string(i + 1), 40, {0.2f, 0.22f, 0.3f, 1}, Text::Left);
  }

  GameObject& field = GameObject::Create("Field", &panel.transform());
  Place(field, {0.5f, 1}, {0.5f, 1}, {0, -850}, {800, 110});
  field.AddComponent<InputField>().characterLimit = 24;
  GameObject& placeholder = GameObject::Create("Placeholder", &field.transform());
  Place(placeholder, {0, 0}, {1, 1}, {10, 0}, {-60, 0});
  Label(placeholder, "Your nickname", 44, {0.6f, 0.62f, 0.68f, 1}, Text::Left);

  GameObject& emoji = GameObject::Create("Emoji", &canvasGo.transform());
  Place(emoji, {0, 1}, {1, 1}, {0, -190}, {-80, 70});
  // A hex escape takes in every hex digit that follows it, so the spaces after the escapes matter:
  // a letter from a to f in their place would be read as part of the byte.
  Label(emoji, "Zo\xC3\xAB likes it \xF0\x9F\x98\x80 \xE2\x98\x85", 40, {0.25f, 0.3f, 0.4f, 1});
}

// Nothing is built here. BuildScene runs when the scene is loaded, so call this before booting or
// loading kScene.
inline void Register() {
  SceneManager::RegisterScene(kScene, BuildScene);
}

}  // namespace vz::front_demo
