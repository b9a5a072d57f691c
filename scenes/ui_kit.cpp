// The screens' shared builders; shapes ("rounded", "panel", "circle") are the window's own.
#include "scenes/ui_kit.h"

#include "platform/localization.h"

namespace vz::scenes::ui {

GameObject& MakeCanvas(std::string name, int sortingOrder) {
  GameObject& go = GameObject::Create(std::move(name));
  go.AddComponent<Canvas>().sortingOrder = sortingOrder;
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  return go;
}

GameObject& Node(Transform& parent, std::string name, Vector2 pos, Vector2 size) {
  GameObject& go = GameObject::Create(std::move(name), &parent);
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(pos);
  return go;
}

GameObject& FullNode(Transform& parent, std::string name) {
  GameObject& go = GameObject::Create(std::move(name), &parent);
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  return go;
}

Image& MakeImage(Transform& parent, std::string name, Vector2 pos, Vector2 size, Color color,
                 std::string sprite) {
  Image& img = Node(parent, std::move(name), pos, size).AddComponent<Image>();
  img.color = color;
  img.sprite = std::move(sprite);
  return img;
}

Image& FullImage(Transform& parent, std::string name, Color color) {
  Image& img = FullNode(parent, std::move(name)).AddComponent<Image>();
  img.color = color;
  return img;
}

Text& MakeText(Transform& parent, std::string name, std::string text, Vector2 pos, Vector2 size,
               int fontSize, Color color, Text::Align align) {
  Text& t = Node(parent, std::move(name), pos, size).AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

Button& MakeButton(Transform& parent, std::string name, std::string caption, Vector2 pos,
                   Vector2 size, Color color, std::function<void()> onClick, int fontSize,
                   Color textColor) {
  GameObject& go = Node(parent, std::move(name), pos, size);
  Image& image = go.AddComponent<Image>();
  image.color = color;  // the button's tint multiplies this
  image.sprite = "rounded";
  Button& b = go.AddComponent<Button>();
  b.colors.disabledColor = Color{0.6f, 0.6f, 0.62f, 0.55f};
  if (onClick) b.AddListener(std::move(onClick));
  MakeText(go.transform(), "Text", std::move(caption), {0, 0}, size, fontSize, textColor);
  return b;
}

Image& MakeIconBadge(Transform& parent, std::string name, std::string glyph, Vector2 pos,
                     float diameter, Color color, Color glyphColor) {
  Image& badge = MakeImage(parent, name, pos, {diameter, diameter}, color, "circle");
  Text& mark = MakeText(badge.transform(), "Glyph", std::move(glyph), {0, 0}, {diameter, diameter},
                        static_cast<int>(diameter * 0.55f), glyphColor);
  mark.wrap = false;
  return badge;
}

InputField& MakeInput(Transform& parent, std::string name, Vector2 pos, Vector2 size) {
  GameObject& go = Node(parent, std::move(name), pos, size);
  Image& image = go.AddComponent<Image>();
  image.color = colors::kPaper;
  image.sprite = "rounded";
  InputField& field = go.AddComponent<InputField>();
  return field;
}

Slider& MakeBar(Transform& parent, std::string name, Vector2 pos, Vector2 size, float minValue,
                float maxValue) {
  GameObject& go = Node(parent, std::move(name), pos, size);
  go.AddComponent<Image>().color = colors::kPrimary;  // a slider's image colours its fill
  Slider& s = go.AddComponent<Slider>();
  s.minValue = minValue;
  s.maxValue = maxValue;
  s.interactable = false;  // a progress bar, not a control
  return s;
}

ScrollList MakeScrollList(Transform& parent, std::string name, Vector2 pos, Vector2 size,
                          float contentHeight, Color backing) {
  ScrollList list;
  GameObject& view = Node(parent, std::move(name), pos, size);
  Image& image = view.AddComponent<Image>();
  image.color = backing;
  image.sprite = "rounded";
  list.scroll = &view.AddComponent<ScrollRect>();
  list.scroll->horizontal = false;
  GameObject& content = GameObject::Create("Content", &view.transform());
  RectTransform& rt = content.AddComponent<RectTransform>();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, contentHeight};
  rt.SetAnchoredPosition({0, 0});
  list.scroll->content = content;
  list.content = &content.transform();
  return list;
}

GameObject& RowAt(Transform& content, std::string name, float top, Vector2 size) {
  GameObject& row = GameObject::Create(std::move(name), &content);
  RectTransform& rt = row.AddComponent<RectTransform>();
  rt.anchorMin = {0.5f, 1};
  rt.anchorMax = {0.5f, 1};
  rt.sizeDelta = size;
  rt.SetAnchoredPosition({0, -top});
  return row;
}

Modal MakeModal(Transform& parent, std::string name, Vector2 boxSize, Color boxColor) {
  Modal m;
  GameObject& panel = FullNode(parent, std::move(name));
  m.panel = &panel;
  GameObject& backdrop = FullNode(panel.transform(), "Backdrop");
  backdrop.AddComponent<Image>().color = colors::kBackdrop;
  m.backdrop = &backdrop.AddComponent<CanvasGroup>();
  Image& box = MakeImage(panel.transform(), "Box", {0, 0}, boxSize, boxColor, "panel");
  m.box = &box.gameObject();
  return m;
}

std::string Phrase(std::string_view key) {
  return Localization::Get(key);
}

}  // namespace vz::scenes::ui
