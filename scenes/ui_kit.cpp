// The screens' shared builders; shapes ("rounded", "panel", "circle") are the window's own.
#include "scenes/ui_kit.h"

#include <algorithm>

#include "engine/ref.h"
#include "game/shell/panel_behaviours.h"
#include "game/shell/tips_language.h"
#include "platform/localization.h"
#include "scenes/feedback_fx.h"

namespace vz::scenes::ui {

// Created with no parent, so it stands as a root. Its anchors span the full range with a zero
// sizeDelta, which gives FullNode children the whole area to stretch over and PinTo a parent with
// real top and bottom edges.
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

namespace {
// Rewrites only the vertical anchors and y, so x and the size stay as they were. A node at y 800
// from the centre of the 1920 canvas gets y 800 - 960 = -160 under the top edge; one at -800 gets
// 160 above the bottom edge. The node must have equal vertical anchors: one stretched by FullNode
// would lose its stretch, its sizeDelta becoming its height. A node without a RectTransform comes
// back unchanged.
GameObject& PinTo(GameObject& node, float edge) {
  RectTransform* rt = node.GetComponent<RectTransform>();
  if (!rt) return node;
  const Vector2 p = rt->anchoredPosition();
  // The same point of the reference canvas, measured from the edge instead of the centre.
  const float fromCentre = (rt->anchorMin.y - 0.5f) * kCanvasHeight;
  // Written only after the old position and old anchor have been read, since both go into the new
  // y. That also lets a pinned node be pinned again: -160 from the top becomes -160 + 960 + 960 =
  // 1760 from the bottom, the same point.
  rt->anchorMin.y = rt->anchorMax.y = edge;
  rt->SetAnchoredPosition({p.x, p.y + fromCentre - (edge - 0.5f) * kCanvasHeight});
  return node;
}
}  // namespace

GameObject& PinToTop(GameObject& node) {
  return PinTo(node, 1);
}

GameObject& PinToBottom(GameObject& node) {
  return PinTo(node, 0);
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
  // The press is felt before the control acts (a control may close its own panel).
  AddPressFeel(b);
  // An empty function is not registered, so a button made without an action still has its press
  // feel and can be given a listener later.
  if (onClick) b.AddListener(std::move(onClick));
  // The child is made even for an empty caption and must keep the name "Text": CaptionOf looks it
  // up by that name when a phrase is bound.
  MakeText(go.transform(), "Text", std::move(caption), {0, 0}, size, fontSize, textColor);
  return b;
}

Image& MakeIconBadge(Transform& parent, std::string name, std::string glyph, Vector2 pos,
                     float diameter, Color color, Color glyphColor) {
  Image& badge = MakeImage(parent, name, pos, {diameter, diameter}, color, "circle");
  // The glyph's size follows the badge and is cut to a whole number: a diameter of 90 gives 49.
  Text& mark = MakeText(badge.transform(), "Glyph", std::move(glyph), {0, 0}, {diameter, diameter},
                        static_cast<int>(diameter * 0.55f), glyphColor);
  mark.wrap = false;
  return badge;
}

namespace {
// The mark is 40% of the button's shorter side and hangs slightly over the top right corner. On a
// 200 x 100 button d is 40 and the centre lies at (86, 36), so the circle reaches 6 units past
// both edges.
void AddChoiceMark(Button& b, Vector2 size) {
  const float d = std::min(size.x, size.y) * 0.4f;
  Image& mark = MakeImage(b.transform(), "Chosen", {size.x / 2 - d * 0.35f, size.y / 2 - d * 0.35f},
                          {d, d}, colors::kInk, "circle");
  MakeText(mark.transform(), "Check", "\u2713", {0, 0}, {d, d}, static_cast<int>(d * 0.7f),
           colors::kPaper);
  // Sits on the button's object and not on the mark, so it is not switched off together with the
  // mark below.
  auto& chosen = b.gameObject().AddComponent<ChoiceMark>();
  chosen.button = &b;
  chosen.mark = &mark.gameObject();
  mark.gameObject().SetActive(false);
}
}  // namespace

Button& MakeSwatchButton(Transform& parent, std::string name, Vector2 pos, Vector2 size,
                         Color color, std::function<void()> onClick) {
  Button& b =
      MakeButton(parent, std::move(name), "", pos, size, colors::kMuted, std::move(onClick));
  // Replaces the grey that MakeButton set: here not interactable means chosen, and the tint falls
  // on the frame image only.
  b.colors.disabledColor = colors::kInk;
  // The frame is the button (its tint marks the choice); the colour sits inside it, so even a
  // white swatch shows on a white card.
  MakeImage(b.transform(), "Swatch", {0, 0}, {size.x - 14, size.y - 14}, color, "rounded")
      .raycastTarget = false;
  AddChoiceMark(b, size);
  return b;
}

Button& MakeChoiceButton(Transform& parent, std::string name, std::string caption, Vector2 pos,
                         Vector2 size, Color color, std::function<void()> onClick, int fontSize,
                         bool checkMark, Color chosenColor) {
  Button& b = MakeButton(parent, std::move(name), std::move(caption), pos, size, color,
                         std::move(onClick), fontSize);
  // Clear stands for "no chosen colour given". A white tint then leaves the image's own colour as
  // it is, where MakeButton's grey would dim it.
  if (chosenColor == Color::Clear()) {
    b.colors.disabledColor = Color::White();
  } else {
    // The tint multiplies the image: a white image takes the two tints as its colours.
    b.gameObject().GetComponent<Image>()->color = Color::White();
    // With the image white, every state needs its full colour here. Had the image kept `color`, a
    // channel of 0.5 would be multiplied twice and show as 0.25.
    b.colors.normalColor = color;
    b.colors.highlightedColor = color;
    b.colors.selectedColor = color;
    b.colors.pressedColor = Color{color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1};
    b.colors.disabledColor = chosenColor;
  }
  if (checkMark) AddChoiceMark(b, size);
  return b;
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

// The content height is the caller's and is not worked out from the rows. Three rows 120 high with
// `top` at 70, 210 and 350 end at 410, so a smaller height would leave the last one partly out of
// scrolling reach.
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
  // The pivot on the top edge makes position 0 line up the content's top with the viewport's,
  // whatever the height.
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
  // `top` grows downwards while y grows upwards, hence the sign.
  rt.SetAnchoredPosition({0, -top});
  return row;
}

Modal MakeModal(Transform& parent, std::string name, Vector2 boxSize, Color boxColor) {
  Modal m;
  GameObject& panel = FullNode(parent, std::move(name));
  m.panel = &panel;
  // Backdrop and box are siblings, made in this order: the card draws over the dimming, and fading
  // the backdrop's CanvasGroup leaves the card alone. Nothing here hides the panel, so a caller
  // that wants it closed at first must do so.
  GameObject& backdrop = FullNode(panel.transform(), "Backdrop");
  backdrop.AddComponent<Image>().color = colors::kBackdrop;
  m.backdrop = &backdrop.AddComponent<CanvasGroup>();
  Image& box = MakeImage(panel.transform(), "Box", {0, 0}, boxSize, boxColor, "panel");
  m.box = &box.gameObject();
  return m;
}

std::string Phrase::Resolve() const {
  // Each key is looked up at the time of the call. Phrase("a") + ": " + Phrase("b") + "!" keeps ":
  // " as suffix and ("b", "!") in more_, and gives a's text, ": ", b's text, "!".
  std::string out = prefix_ + Localization::Get(key_) + suffix_;
  for (const auto& [key, tail] : more_) out += Localization::Get(key) + tail;
  return out;
}

// One PhraseText serves a text for good: binding again replaces the phrase, so two bindings never
// compete for the same text. Its `text` is set before Bind, which needs somewhere to show the
// phrase.
Text& BindPhrase(Text& text, const Phrase& phrase) {
  PhraseText* bound = text.gameObject().GetComponent<PhraseText>();
  if (!bound) {
    bound = &text.gameObject().AddComponent<PhraseText>();
    bound->text = &text;
  }
  bound->Bind(phrase.prefix(), phrase.key(), phrase.suffix(), phrase.more());
  return text;
}

Text& MakeText(Transform& parent, std::string name, const Phrase& text, Vector2 pos, Vector2 size,
               int fontSize, Color color, Text::Align align) {
  // The explicit std::string picks the plain overload; the words come from the binding.
  Text& t = MakeText(parent, std::move(name), std::string(), pos, size, fontSize, color, align);
  return BindPhrase(t, text);
}

namespace {
// Neither the child nor its Text is checked for null, so this is only for buttons built by the
// plain MakeButton.
Text& CaptionOf(Button& b) {
  return *b.transform().Find("Text")->gameObject().GetComponent<Text>();
}
}  // namespace

Button& MakeButton(Transform& parent, std::string name, const Phrase& caption, Vector2 pos,
                   Vector2 size, Color color, std::function<void()> onClick, int fontSize,
                   Color textColor) {
  Button& b = MakeButton(parent, std::move(name), std::string(), pos, size, color,
                         std::move(onClick), fontSize, textColor);
  BindPhrase(CaptionOf(b), caption);
  return b;
}

Button& MakeChoiceButton(Transform& parent, std::string name, const Phrase& caption, Vector2 pos,
                         Vector2 size, Color color, std::function<void()> onClick, int fontSize,
                         bool checkMark, Color chosenColor) {
  Button& b = MakeChoiceButton(parent, std::move(name), std::string(), pos, size, color,
                               std::move(onClick), fontSize, checkMark, chosenColor);
  BindPhrase(CaptionOf(b), caption);
  return b;
}

// Later shapes cover earlier ones, so the order matters. At size 100 the shackle is a disc of 62,
// the hole of 36 turns it into a ring 13 thick, and the body, from -46 to 10, hides the ring's
// lower part. No shape takes raycasts, so a lock laid over a button does not catch its presses.
GameObject& MakeLockIcon(Transform& parent, std::string name, Vector2 pos, float size, Color color,
                         Color backing) {
  GameObject& lock = Node(parent, std::move(name), pos, {size, size});
  Transform& t = lock.transform();
  MakeImage(t, "Shackle", {0, size * 0.16f}, {size * 0.62f, size * 0.62f}, color, "circle")
      .raycastTarget = false;
  MakeImage(t, "Hole", {0, size * 0.16f}, {size * 0.36f, size * 0.36f}, backing, "circle")
      .raycastTarget = false;
  MakeImage(t, "Body", {0, -size * 0.18f}, {size * 0.82f, size * 0.56f}, color, "rounded")
      .raycastTarget = false;
  MakeImage(t, "Keyhole", {0, -size * 0.18f}, {size * 0.12f, size * 0.22f}, backing, "rounded")
      .raycastTarget = false;
  return lock;
}

}  // namespace vz::scenes::ui
