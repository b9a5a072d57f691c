// Small builders for the game's screens on the 1080 x 1920 canvas: positions are anchored
// positions from the canvas centre (y up), sizes in canvas units; what keeps to the top or
// bottom edge of a taller canvas is pinned there. One look for every screen:
// rounded-feel flat panels, large text, big buttons.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/look/palette.h"

namespace vz::scenes::ui {

// The palette every screen shares (game/look, where the game's icon reads it too).
namespace colors = look::colors;

// A root canvas covering the whole reference canvas.
GameObject& MakeCanvas(std::string name, int sortingOrder = 0);

// An object with a RectTransform at `pos` (from the parent's centre) of `size`.
GameObject& Node(Transform& parent, std::string name, Vector2 pos, Vector2 size);
// Stretched over the whole parent.
GameObject& FullNode(Transform& parent, std::string name);
// Keeps a node laid out from the centre of the 1920-high canvas at the same distance from the
// canvas's top (bottom) edge, so it stays at that edge of a taller canvas. Its parent spans
// the canvas's height (the canvas or a node stretched over it).
GameObject& PinToTop(GameObject& node);
GameObject& PinToBottom(GameObject& node);

Image& MakeImage(Transform& parent, std::string name, Vector2 pos, Vector2 size, Color color,
                 std::string sprite = {});
Image& FullImage(Transform& parent, std::string name, Color color);

Text& MakeText(Transform& parent, std::string name, std::string text, Vector2 pos, Vector2 size,
               int fontSize, Color color = colors::kInk, Text::Align align = Text::Center);

// A button: image, caption child "Text", listener. Colours darken when pressed and grey
// out when not interactable.
Button& MakeButton(Transform& parent, std::string name, std::string caption, Vector2 pos,
                   Vector2 size = {400, 140}, Color color = colors::kPrimary,
                   std::function<void()> onClick = {}, int fontSize = 56,
                   Color textColor = colors::kPaper);

// A round badge with a glyph on it (the icons of stats, coins and controls).
Image& MakeIconBadge(Transform& parent, std::string name, std::string glyph, Vector2 pos,
                     float diameter, Color color, Color glyphColor = colors::kPaper);

// A choice among several (a colour swatch, a model, a tab): while it is the current choice it
// is not interactable, and instead of greying out it shows `chosenColor` (the swatch's own
// colour when left clear) and, for swatches and models, a check mark in its corner.
Button& MakeChoiceButton(Transform& parent, std::string name, std::string caption, Vector2 pos,
                         Vector2 size, Color color, std::function<void()> onClick = {},
                         int fontSize = 48, bool checkMark = true,
                         Color chosenColor = Color::Clear());

// A colour swatch choice: a frame around the colour, dark with a check mark while chosen.
Button& MakeSwatchButton(Transform& parent, std::string name, Vector2 pos, Vector2 size,
                         Color color, std::function<void()> onClick = {});

InputField& MakeInput(Transform& parent, std::string name, Vector2 pos, Vector2 size);

// A horizontal progress bar (the slider draws its own track and fill).
Slider& MakeBar(Transform& parent, std::string name, Vector2 pos, Vector2 size, float minValue,
                float maxValue);

// A vertical scroll list at `pos` of `size`: the viewport (its own rounded backing, clipping
// the content) and a "Content" node of `contentHeight` hung from the viewport's top. Rows go
// into `content` at `RowAt`.
struct ScrollList {
  ScrollRect* scroll = nullptr;
  Transform* content = nullptr;
};
ScrollList MakeScrollList(Transform& parent, std::string name, Vector2 pos, Vector2 size,
                          float contentHeight, Color backing);
// A row of `size` whose centre is `top` units below the content's top edge.
GameObject& RowAt(Transform& content, std::string name, float top, Vector2 size);

// A modal panel: full-screen "Backdrop" (dim image with a CanvasGroup) and a centred "Box"
// card. Returns the panel; `box` and `backdrop` are filled for the animations.
struct Modal {
  GameObject* panel = nullptr;
  GameObject* box = nullptr;
  CanvasGroup* backdrop = nullptr;
};
Modal MakeModal(Transform& parent, std::string name, Vector2 boxSize,
                Color boxColor = colors::kCard);

// The phrase for `key` in the display language, optionally between a fixed head and tail
// ("Stanza" + " 3"). Handed to MakeText, MakeButton or MakeChoiceButton (or bound with
// BindPhrase) the text follows the language from then on. Resolve() is the text of the moment
// only; the conversion is explicit so that a text cannot stop following the language by
// accident.
class Phrase {
 public:
  explicit Phrase(std::string_view key) : key_(key) {}
  explicit operator std::string() const { return Resolve(); }
  std::string Resolve() const;

  friend Phrase operator+(Phrase p, std::string_view tail) {
    p += tail;
    return p;
  }
  friend Phrase operator+(std::string_view head, Phrase p) {
    p.prefix_.insert(0, head);
    return p;
  }
  Phrase& operator+=(std::string_view tail) {
    (more_.empty() ? suffix_ : more_.back().second) += tail;
    return *this;
  }
  // Two phrases in a row ("Nuova categoria: " + the category's name), both following the
  // language.
  friend Phrase operator+(Phrase a, const Phrase& b) {
    a += b.prefix_;
    a.more_.emplace_back(b.key_, b.suffix_);
    a.more_.insert(a.more_.end(), b.more_.begin(), b.more_.end());
    return a;
  }

  const std::string& key() const { return key_; }
  const std::string& prefix() const { return prefix_; }
  const std::string& suffix() const { return suffix_; }
  // Further phrases after the suffix, each with the fixed text that follows it.
  const std::vector<std::pair<std::string, std::string>>& more() const { return more_; }

 private:
  std::string prefix_, key_, suffix_;
  std::vector<std::pair<std::string, std::string>> more_;
};

// Binds `text` to `phrase`: shown now and again whenever the display language changes.
Text& BindPhrase(Text& text, const Phrase& phrase);

Text& MakeText(Transform& parent, std::string name, const Phrase& text, Vector2 pos, Vector2 size,
               int fontSize, Color color = colors::kInk, Text::Align align = Text::Center);
Button& MakeButton(Transform& parent, std::string name, const Phrase& caption, Vector2 pos,
                   Vector2 size = {400, 140}, Color color = colors::kPrimary,
                   std::function<void()> onClick = {}, int fontSize = 56,
                   Color textColor = colors::kPaper);
Button& MakeChoiceButton(Transform& parent, std::string name, const Phrase& caption, Vector2 pos,
                         Vector2 size, Color color, std::function<void()> onClick = {},
                         int fontSize = 48, bool checkMark = true,
                         Color chosenColor = Color::Clear());

// A padlock drawn from shapes (the font has no lock glyph), `size` high, on a backing of
// `backing` (the colour seen through its shackle).
GameObject& MakeLockIcon(Transform& parent, std::string name, Vector2 pos, float size, Color color,
                         Color backing);

}  // namespace vz::scenes::ui
