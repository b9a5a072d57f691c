// What makes a reward felt, on top of the game's rules and never changing them: the press of
// every button, the top bar's coins counting to a new balance with coins flying in and a "+N",
// the result's falling confetti, a purchase's flashing row, a new model popping in and a short
// celebration for a new room or category. Everything here only reads the session state; no
// amount is paid or stored by it. The scenes build the objects these components move.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"
#include "game/shell/sound_effects.h"

namespace vz {
class Camera;
class CategoryObjectSceneController;
class TempVar_FromJsonClass;
class Reward_Script;

// ------------------------------------------------------------------ press feel
// On every kit button: squeezes while held, a short squash-and-spring when it fires, and its
// sound (the tap unless told otherwise).
// Project addition: A button squeezes while held, springs when fired and plays its sound.
class PressFeel : public Component {
 public:
  VZ_COMPONENT(PressFeel)
  Ref<Button> button;
  std::string_view clip = sfx::kTap;  // empty: silent (the outcome makes the sound)

  void Fire();
  void LateUpdate() override;
  void OnDisable() override;

  // Where the latest button was fired (canvas coordinates, y down) and when (game time).
  static Vector2 lastPoint;
  static float lastTime;

 private:
  float t_ = -1;  // seconds into the spring; negative: none
  bool scaled_ = false;
  Vector3 base_{1, 1, 1};
};
// Puts the press feel on `button`; call before its own listeners, so the press is felt first.
PressFeel& AddPressFeel(Button& button);
// Sets the sound of a kit button's press (a literal; empty: silent).
void SetPressSound(Button& button, std::string_view clip);

// ------------------------------------------------------------------ counting coins
// On the top bar. `coinsText` keeps the balance as the game writes it; while a change runs,
// it is hidden and `rollText` counts from the old balance to the new one (short form), a "+N"
// (or "-N" for a purchase) pops beside it and, for an arrival, coins fly from where they were
// earned to the counter's coin.
// Project addition: The top bar's coins count to a new balance, with a "+N" and flying coins.
class CoinCounterRoll : public Component {
 public:
  VZ_COMPONENT(CoinCounterRoll)
  static constexpr int kFlyers = 8;
  static constexpr float kSeconds = 0.5f;
  // The count shows a new number this many times at most: each one is a text the window
  // lays out anew, so a count costs a handful of layouts, not one per frame.
  static constexpr int kSteps = 8;

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<Text> coinsText;
  Ref<Text> rollText;
  Ref<Text> popText;
  Ref<GameObject> coinIcon;  // the counter's coin: where flyers land, pulses as they do
  std::array<Ref<Image>, kFlyers> flyers;
  // Where coins that no tap brought come from (the passive income's spot), canvas y down.
  Vector2 idleOrigin{880, 365};
  Vector2 popAt{330, 763};  // the "+N", under the counter (from the canvas centre, y up)

  void LateUpdate() override;
  bool rolling() const { return t_ >= 0; }
  float shownValue() const { return shown_; }

 private:
  void Begin(int32_t to);
  void ShowValue(float v);
  bool init_ = false;
  int32_t target_ = 0;
  float from_ = 0, shown_ = 0;
  float t_ = -1, popT_ = -1, flyT_ = -1;
  uint64_t language_ = 0;
  char separator_ = '.';
  // The count's text as last formatted, and from what: most frames of a roll show the same
  // whole number as the frame before.
  bool formatted_ = false;
  float formattedValue_ = 0;
  char formattedSeparator_ = '.';
  std::string formattedText_;
  Color coinsColor_{};
  Vector2 flyFrom_{}, flyTo_{};
  int flyCount_ = 0;
};

// ------------------------------------------------------------------ confetti
// The result's confetti: each opening throws the pieces from behind the verdict in a new
// scatter; they tumble down the card and fade. A for-you result throws all of them, higher.
// Project addition: The result's confetti thrown up and tumbling down the card.
class ConfettiFall : public Component {
 public:
  VZ_COMPONENT(ConfettiFall)
  static constexpr int kPieces = 36;
  static constexpr int kNormalPieces = 16;
  Ref<Reward_Script> reward;
  std::array<Ref<GameObject>, kPieces> pieces;

  void OnEnable() override;
  void LateUpdate() override;
  int thrown() const { return thrown_; }
  bool falling() const { return falling_; }

 private:
  struct Piece {
    Vector2 pos, vel;
    float spin = 0, angle = 0, life = 0, age = 0;
    Color color;
  };
  float Random();  // 0..1, the effect's own draws: the game's draws stay untouched
  std::array<Piece, kPieces> state_{};
  bool pending_ = false, falling_ = false;
  int thrown_ = 0;
  uint32_t seed_ = 0x2545F491u;
};

// ------------------------------------------------------------------ purchases
// On the upgrade tab: a level bought flashes its row gold and bumps its level number (with the
// purchase sound); the first level of a category is its unlock (a celebration).
// Project addition: A bought level flashes its upgrade row; a category's first level celebrates.
class UpgradeRowFlash : public Component {
 public:
  VZ_COMPONENT(UpgradeRowFlash)
  static constexpr int kTracks = kTrackCount;
  Ref<TempVar_FromJsonClass> tempVar;
  std::array<Ref<Image>, kTracks> rows;
  std::array<Ref<Text>, kTracks> levels;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::array<int32_t, kTracks> seen_{};
  std::array<float, kTracks> t_{};
  std::array<Color, kTracks> rowColor_{};
};

// A short banner over the room: a title, a line, a burst of stars; it never takes a tap.
// Project addition: A short banner with stars over the room for a new room or category.
class Celebration : public Component {
 public:
  VZ_COMPONENT(Celebration)
  static constexpr float kSeconds = 2.6f;
  Ref<GameObject> banner;
  Ref<Text> title;
  Ref<Text> line;
  std::array<Ref<GameObject>, 10> stars;

  // Starts it (texts of the moment); a running one starts over.
  void Show(const std::string& titleText, const std::string& lineText, std::string_view clip);
  void LateUpdate() override;
  bool showing() const { return t_ >= 0; }

  static Celebration* instance();
  static void SetInstance(Celebration& c);  // the room's one celebration layer

 private:
  float t_ = -1;
};

// A new model of a piece of equipment (a higher tier, or a category's first) pops into the room:
// it scales in with a spring while a few sparkles and "New model!" rise from it.
// Project addition: A new equipment model springs into the room with sparkles.
class TierPopIn : public Component {
 public:
  VZ_COMPONENT(TierPopIn)
  static constexpr int kPieces = 6;
  static constexpr float kSeconds = 0.9f;
  Ref<CategoryObjectSceneController> controller;
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<Camera> camera;
  Ref<GameObject> burst;  // sparkles and the caption, on a canvas of their own
  std::array<Ref<GameObject>, 6> sparkles;
  Ref<Text> caption;

  void LateUpdate() override;
  bool popping() const { return t_ >= 0; }

 private:
  std::array<GameObject*, kPieces> seen_{};
  std::array<int32_t, kPieces> tier_{};
  bool init_ = false;
  float t_ = -1;
  Ref<GameObject> target_;
  Vector3 scale_{1, 1, 1};
  Vector2 at_{};
};

// The first frames of the room just bought: its name and what it brings.
// Project addition: A room just bought is revealed and announced in its first frames.
class RoomArrival : public Component {
 public:
  VZ_COMPONENT(RoomArrival)
  int room = 0;
  int frames = 0;
  float seconds = 0;
  Ref<Image> curtain;  // the new room is revealed from behind it
  bool shown = false;
  void Update() override;
};

// A room was bought: the scene of `room` celebrates its arrival when it opens.
void NoteRoomPurchase(int room);
// True once for the room scene of the room just bought (the note is then spent).
bool TakeRoomArrival(int roomLevel);

}  // namespace vz
