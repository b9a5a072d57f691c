// Presentation of rewards: presses, counting coins, confetti, flashes, new models, celebrations.
// Steady frames run through here while coins count and confetti falls, so the per-frame paths
// only move what exists and write texts that fit a string's inline buffer.
#include "game/feedback/feedback_fx.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render.h"
#include "engine/time.h"
#include "game/economy/category_objects.h"
#include "game/economy/upgrade_prices.h"
#include "game/economy/upgrade_tab.h"
#include "game/flow/amount_format.h"
#include "game/look/palette.h"
#include "game/production/video_results.h"
#include "game/state/temp_var.h"
#include "platform/localization.h"

namespace vz {

using namespace look;

namespace {
constexpr float kPi = 3.14159265f;

// The result is in canvas space with y down, so it must pass through Anchored before it is used as
// an anchored position. An object without a RectTransform counts as standing at the canvas centre.
Vector2 CanvasCentreOf(const GameObject& go) {
  const RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return {kCanvasWidth / 2, UI::CanvasHeight() / 2};
  const Rect r = rt->CanvasRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Canvas point (y down) to an anchored position on a full-canvas parent (centre, y up).
Vector2 Anchored(Vector2 canvasPoint) {
  // The canvas centre maps to {0, 0}, and a point 100 units below it to {0, -100}.
  return {canvasPoint.x - kCanvasWidth / 2, UI::CanvasHeight() / 2 - canvasPoint.y};
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// "+1234" / "-12,5K" into `out` without a heap allocation (short forms fit inline).
void SignedShort(std::string& out, int32_t delta, char separator) {
  // Widened to 64 bits before the sign is dropped, because the lowest int32_t has no positive
  // counterpart in 32 bits.
  const int64_t magnitude = delta < 0 ? -static_cast<int64_t>(delta) : delta;
  const std::string body = FormatAmountShort(static_cast<float>(magnitude), separator);
  out.clear();
  out.push_back(delta < 0 ? '-' : '+');
  out.append(body);
}
}  // namespace

// ------------------------------------------------------------------ press feel

Vector2 PressFeel::lastPoint{kCanvasWidth / 2, kCanvasHeight / 2};
// Far enough back that the 1.5 second tap test in CoinCounterRoll::Begin fails until a button has
// been pressed.
float PressFeel::lastTime = -100;

// The point and time are static, so the latest press of any button wins. CoinCounterRoll::Begin
// reads them to launch coins from the control that earned them. Setting t_ to 0 starts the spring
// that LateUpdate plays; a negative t_ means no spring.
void PressFeel::Fire() {
  lastPoint = CanvasCentreOf(gameObject());
  lastTime = Time::time();
  t_ = 0;
  sfx::Play(clip);
}

void PressFeel::LateUpdate() {
  Button* b = button.Get();
  const bool held = b && b->pressed();
  // At rest the transform is left alone, so a scale set elsewhere is not overwritten.
  if (!held && t_ < 0 && !scaled_) return;
  Transform& tr = transform();
  // The resting scale is sampled once per effect. Sampling it again in mid-effect would take the
  // squashed size for the resting one, and the button would shrink with each press.
  if (!scaled_) {
    base_ = tr.localScale;
    scaled_ = true;
  }
  float f = 1;
  // Holding takes precedence over the spring, whose clock stands still until the button is
  // released.
  if (held) {
    f = 0.94f;
  } else if (t_ >= 0) {
    constexpr float kSpring = 0.24f;
    t_ += Time::deltaTime();
    // The squash is deepest at u = 0.2, where f is 0.92, and the overshoot peaks at u = 0.7 with
    // 1.04. Both curves give 1 at u = 0.4, so the scale does not jump where they meet.
    const float u = t_ / kSpring;
    if (u >= 1) {
      t_ = -1;
    } else {
      // Squash, then a small overshoot, then rest.
      f = u < 0.4f ? 1 - 0.08f * std::sin(kPi * u / 0.4f)
                   : 1 + 0.04f * std::sin(kPi * (u - 0.4f) / 0.6f);
    }
  }
  tr.localScale = {base_.x * f, base_.y * f, base_.z};
  // Also reached when a hold ends without Fire having run. Clearing scaled_ makes the next effect
  // sample the resting scale afresh.
  if (!held && t_ < 0) {
    tr.localScale = base_;
    scaled_ = false;
  }
}

// A disabled component gets no further LateUpdate, so an effect cut short has to put the scale
// back here.
void PressFeel::OnDisable() {
  if (scaled_) transform().localScale = base_;
  scaled_ = false;
  t_ = -1;
}

PressFeel& AddPressFeel(Button& button) {
  auto& feel = button.gameObject().AddComponent<PressFeel>();
  feel.button = &button;
  button.AddListener([f = Ref<PressFeel>(&feel)] {
    if (f) f->Fire();
  });
  return feel;
}

// Does nothing for a button without a PressFeel, so AddPressFeel has to come first.
void SetPressSound(Button& button, std::string_view clip) {
  if (auto* feel = button.gameObject().GetComponent<PressFeel>()) feel->clip = clip;
}

// ------------------------------------------------------------------ counting coins

void CoinCounterRoll::LateUpdate() {
  // The balance is polled: a coinsTemp that differs from target_ starts a new roll through Begin.
  // The roll, the pop text and the flying coins then run on separate clocks, t_, popT_ and flyT_,
  // where a negative value means idle.
  TempVar_FromJsonClass* mirror = tempVar.Get();
  Text* settled = coinsText.Get();
  Text* roll = rollText.Get();
  if (!mirror || !settled || !roll) return;
  const uint64_t language = Localization::LanguageGeneration();
  if (language != language_) {
    language_ = language;
    separator_ = DecimalSeparatorFor(Localization::Language());
  }
  const int32_t coins = mirror->coinsTemp;
  // The first balance seen is adopted without an animation, so the starting total does not look
  // like a reward. The settled text's colour is saved here because Begin later hides that text by
  // its alpha.
  if (!init_) {
    init_ = true;
    target_ = coins;
    shown_ = static_cast<float>(coins);
    coinsColor_ = settled->color;
    roll->color.a = 0;
  } else if (coins != target_) {
    Begin(coins);
  }
  const float dt = Time::deltaTime();

  if (t_ >= 0) {
    t_ += dt;
    const float u = Clamp01(t_ / kSeconds);
    // Progress advances in kSteps jumps, which bounds how many different values have to be
    // formatted. The ease-out then runs fast first: a stepped value of 0.5 becomes 0.75, so a roll
    // from 100 to 200 shows 175.
    const float stepped = std::floor(u * kSteps) / kSteps;
    const float eased = 1 - (1 - stepped) * (1 - stepped);
    ShowValue(from_ + (static_cast<float>(target_) - from_) * eased);
    // The interpolation can miss the target by a float rounding, so shown_ is set to it directly
    // before the settled text takes over from the rolling one.
    if (u >= 1) {
      t_ = -1;
      shown_ = static_cast<float>(target_);
      settled->color = coinsColor_;
      roll->color.a = 0;
    }
  }

  if (Text* pop = popText.Get(); pop && popT_ >= 0) {
    popT_ += dt;
    constexpr float kPopSeconds = 1.1f;
    const float u = Clamp01(popT_ / kPopSeconds);
    // Grows from 0.6 to 1.2 by u = 0.15, then settles to 1 by u = 0.35.
    const float grow =
        u < 0.15f ? 0.6f + 0.6f * (u / 0.15f) : 1.2f - 0.2f * Clamp01((u - 0.15f) / 0.2f);
    pop->transform().localScale = {grow, grow, 1};
    if (auto* rt = pop->gameObject().GetComponent<RectTransform>())
      rt->SetAnchoredPosition({popAt.x, popAt.y - 40 * u});
    pop->color.a = u < 0.7f ? 1 : 1 - (u - 0.7f) / 0.3f;
    if (u >= 1) {
      popT_ = -1;
      pop->color.a = 0;
    }
  }

  if (flyT_ >= 0) {
    flyT_ += dt;
    constexpr float kFlight = 0.55f, kStagger = 0.06f;
    bool any = false;
    for (int i = 0; i < kFlyers; ++i) {
      Image* img = flyers[static_cast<size_t>(i)].Get();
      if (!img) continue;
      // Coin i starts 0.06 seconds after the one before it: coin 2 leaves at 0.12 seconds and
      // lands at 0.67. A negative u means it is still waiting.
      const float u = (flyT_ - kStagger * static_cast<float>(i)) / kFlight;
      if (i >= flyCount_ || u < 0 || u >= 1) {
        img->color.a = 0;
        // A waiting coin keeps the effect alive and a landed one does not, so the effect ends once
        // the last coin is in.
        any = any || (i < flyCount_ && u < 0);
        continue;
      }
      any = true;
      // An arc: out to the side of the straight line, then into the counter's coin.
      const float side = (i % 2 == 0 ? 1.0f : -1.0f) * (60.0f + 18.0f * static_cast<float>(i));
      // Control point of a quadratic curve. The sideways offset alternates and widens, +60, -78,
      // +96 and so on, which fans the coins out. The curve passes at half that offset: coin 0 is
      // 30 units aside and 40 above the straight line at u = 0.5.
      const Vector2 mid{(flyFrom_.x + flyTo_.x) / 2 + side, (flyFrom_.y + flyTo_.y) / 2 + 80};
      const float a = 1 - u;
      const Vector2 p{a * a * flyFrom_.x + 2 * a * u * mid.x + u * u * flyTo_.x,
                      a * a * flyFrom_.y + 2 * a * u * mid.y + u * u * flyTo_.y};
      if (auto* rt = img->gameObject().GetComponent<RectTransform>()) rt->SetAnchoredPosition(p);
      const float s = 1.0f - 0.35f * u;
      img->transform().localScale = {s, s, 1};
      img->color.a = u < 0.1f ? u / 0.1f : 1;
    }
    // The counter's coin pulses while coins land in it.
    if (GameObject* icon = coinIcon.Get()) {
      // The first coin lands after kFlight seconds; from then on the icon pulses for as long as
      // others are still on their way.
      const float land = flyT_ - kFlight;
      const float pulse = land > 0 && any ? 1 + 0.12f * std::fabs(std::sin(land * 18)) : 1;
      icon->transform().localScale = {pulse, pulse, 1};
    }
    if (!any) {
      flyT_ = -1;
      if (GameObject* icon = coinIcon.Get()) icon->transform().localScale = {1, 1, 1};
    }
  }
}

// Expects a balance different from target_, and both coinsText and rollText present, as LateUpdate
// has checked. The roll continues from the value on show, while the pop text counts from the old
// target. If 150 is showing on the way from 100 to 200 and the balance becomes 250, the roll runs
// from 150 to 250 and the pop says +50.
void CoinCounterRoll::Begin(int32_t to) {
  const int32_t delta = to - target_;
  from_ = shown_;
  target_ = to;
  t_ = 0;
  coinsText->color.a = 0;
  // The saved colour is used because the settled text's own alpha is now 0. That also holds when a
  // second change arrives in mid-roll.
  rollText->color = coinsColor_;
  ShowValue(from_);
  if (Text* pop = popText.Get()) {
    SignedShort(pop->text, delta, separator_);
    pop->color = delta > 0 ? colors::kGold : Color{1.0f, 0.55f, 0.6f, 1};
    popT_ = 0;
  }
  if (delta > 0) {
    // Coins that follow a tap within a second or so come from that control; the rest (the
    // passive income) from under the top bar.
    const bool fromTap = Time::time() - PressFeel::lastTime < 1.5f;
    flyFrom_ = Anchored(fromTap ? PressFeel::lastPoint : idleOrigin);
    // The fallback for a missing icon is already an anchored position, so it skips the conversion.
    flyTo_ = coinIcon ? Anchored(CanvasCentreOf(*coinIcon)) : Vector2{185, 845};
    int n = 3;
    // Three coins, plus one for each power of ten from 100 up, capped at kFlyers: a gain of 50
    // sends 3, 100 sends 4 and 2500 sends 5.
    for (int32_t d = delta; d >= 100 && n < kFlyers; d /= 10) ++n;
    flyCount_ = std::min(n, static_cast<int>(kFlyers));
    flyT_ = 0;
    sfx::Play(sfx::kCoins);
  }
}

// shown_ keeps the unrounded value for the next Begin to start from. The formatted string is
// cached by rounded value and separator, so frames within one step do no formatting, while a
// language change that alters the separator forces it.
void CoinCounterRoll::ShowValue(float v) {
  shown_ = v;
  const float rounded = std::round(v);
  if (!formatted_ || std::memcmp(&rounded, &formattedValue_, sizeof rounded) != 0 ||
      separator_ != formattedSeparator_) {
    formattedText_ = FormatAmountShort(rounded, separator_);
    formattedValue_ = rounded;
    formattedSeparator_ = separator_;
    formatted_ = true;
  }
  if (rollText->text != formattedText_) rollText->text.assign(formattedText_);
}

// ------------------------------------------------------------------ confetti

float ConfettiFall::Random() {
  // An xorshift step, which maps zero to zero for ever, so seed_ must not be 0; OnEnable guards
  // this. The upper 24 bits fit a float exactly and give a result from 0 up to but not including
  // 1.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

// Only arms the effect: the pieces are made transparent here, and LateUpdate throws them on its
// first pass.
void ConfettiFall::OnEnable() {
  pending_ = true;
  falling_ = false;
  thrown_ = 0;
  // A new scatter each time: the frame count stirs the effect's own sequence.
  seed_ ^= static_cast<uint32_t>(Time::frameCount()) * 2654435761u + 1u;
  if (seed_ == 0) seed_ = 0x2545F491u;
  for (const Ref<GameObject>& p : pieces)
    if (GameObject* go = p.Get())
      if (auto* img = go->GetComponent<Image>()) img->color.a = 0;
}

void ConfettiFall::LateUpdate() {
  if (pending_) {
    // The verdict is drawn when the panel opens: read it on the first frame after.
    pending_ = false;
    falling_ = true;
    const bool perTe = reward && reward->perTeOutcome;
    thrown_ = perTe ? kPieces : kNormalPieces;
    const Color palette[5] = {colors::kGold, colors::kPrimary, colors::kSecondary, colors::kSky,
                              Color{0.4f, 0.85f, 0.55f, 1}};
    // All kPieces are prepared, even those beyond thrown_; the extra ones stay transparent because
    // the fall loop stops at thrown_.
    for (int i = 0; i < kPieces; ++i) {
      Piece& p = state_[static_cast<size_t>(i)];
      p.pos = {-440 + 880 * Random(), 650 + 60 * Random()};
      const float up = perTe ? 500 + 450 * Random() : 250 + 300 * Random();
      p.vel = {-260 + 520 * Random(), up};
      p.spin = -540 + 1080 * Random();
      p.angle = 360 * Random();
      p.life = (perTe ? 3.0f : 2.4f) + 0.8f * Random();
      p.age = -0.25f * Random();  // not all at once
      p.color = palette[static_cast<size_t>(i) % 5];
      if (GameObject* go = pieces[static_cast<size_t>(i)].Get())
        if (auto* img = go->GetComponent<Image>()) {
          img->color = p.color;
          img->color.a = 0;
        }
    }
  }
  if (!falling_) return;
  const float dt = Time::deltaTime();
  bool any = false;
  for (int i = 0; i < thrown_; ++i) {
    Piece& p = state_[static_cast<size_t>(i)];
    GameObject* go = pieces[static_cast<size_t>(i)].Get();
    Image* img = go ? go->GetComponent<Image>() : nullptr;
    if (!img) continue;
    p.age += dt;
    // Still in its random delay of up to a quarter second: invisible, but counted so that the fall
    // does not end early.
    if (p.age < 0) {
      any = true;
      continue;
    }
    if (p.age >= p.life) {
      img->color.a = 0;
      continue;
    }
    any = true;
    // Gravity with a capped fall speed: a piece thrown up at 450 peaks after half a second and
    // reaches the cap of 420 downwards after about one.
    p.vel.y -= 900 * dt;
    p.vel.y = std::max(p.vel.y, -420.0f);  // paper drifts, it does not drop
    // The cap of 1 lets a very long frame stop the sideways motion but not reverse it.
    p.vel.x *= 1 - std::min(1.0f, 0.9f * dt);
    // The index shifts the phase of the sway, so neighbouring pieces do not swing in unison.
    p.pos.x += (p.vel.x + 40 * std::sin(p.age * 5 + static_cast<float>(i))) * dt;
    p.pos.y += p.vel.y * dt;
    p.angle += p.spin * dt;
    if (auto* rt = go->GetComponent<RectTransform>()) rt->SetAnchoredPosition(p.pos);
    go->transform().SetLocalEulerAngles({0, 0, p.angle});
    // Opaque for the first 60 percent of its life, then fading: a piece living 3 seconds starts to
    // fade at 1.8.
    const float fade = p.age / p.life;
    img->color.a = fade < 0.6f ? 1 : 1 - (fade - 0.6f) / 0.4f;
  }
  if (!any) falling_ = false;
}

// ------------------------------------------------------------------ purchases

void UpgradeRowFlash::OnEnable() {
  // Takes the current levels as already seen, so upgrades made while this was disabled do not
  // flash on opening. The row colours are sampled as the ones to return to.
  if (!tempVar) return;
  for (int t = 0; t < kTracks; ++t) {
    seen_[static_cast<size_t>(t)] = TrackLevel(*tempVar, t);
    t_[static_cast<size_t>(t)] = -1;
    if (Image* row = rows[static_cast<size_t>(t)].Get())
      rowColor_[static_cast<size_t>(t)] = row->color;
  }
}

void UpgradeRowFlash::LateUpdate() {
  if (!tempVar) return;
  const float dt = Time::deltaTime();
  for (int t = 0; t < kTracks; ++t) {
    const auto i = static_cast<size_t>(t);
    const int32_t level = TrackLevel(*tempVar, t);
    // Only a rise counts; a level that drops is just recorded. For a lockable track 0 to 1 is an
    // unlock, while 5 to 6 is an ordinary purchase.
    if (level > seen_[i]) {
      const bool unlocked = IsLockable(t) && seen_[i] == 0;
      t_[i] = 0;
      if (unlocked) {
        // Show plays the clip itself, so the sound is played separately only when there is no
        // celebration to show.
        if (Celebration* c = Celebration::instance()) {
          c->Show(Localization::Get("Festa_CategoriaSbloccata"),
                  Localization::Get(catalog::kTracks[i].nameKey) + " \u2014 " +
                      Localization::Get("Festa_CategoriaRegistra"),
                  sfx::kUnlock);
        } else {
          sfx::Play(sfx::kUnlock);
        }
      } else {
        sfx::Play(sfx::kPurchase);
      }
    }
    // Recorded every frame, so one purchase triggers once, and another during a flash restarts it.
    seen_[i] = level;
    if (t_[i] < 0) continue;
    t_[i] += dt;
    constexpr float kFlash = 0.45f;
    const float u = Clamp01(t_[i] / kFlash);
    if (Image* row = rows[i].Get()) {
      const Color base = rowColor_[i];
      // The share of gold runs from 0.85 down to 0. It is mixed into the saved colour, not the
      // current one, so the tint does not build up from frame to frame.
      const float k = (1 - u) * 0.85f;
      row->color = {base.r + (colors::kGold.r - base.r) * k,
                    base.g + (colors::kGold.g - base.g) * k,
                    base.b + (colors::kGold.b - base.b) * k, base.a};
    }
    if (Text* lv = levels[i].Get()) {
      // Peaks at 1.45 times the size halfway through, after 0.225 seconds.
      const float s = 1 + 0.45f * std::sin(kPi * u);
      lv->transform().localScale = {s, s, 1};
    }
    if (u >= 1) {
      t_[i] = -1;
      if (Image* row = rows[i].Get()) row->color = rowColor_[i];
      if (Text* lv = levels[i].Get()) lv->transform().localScale = {1, 1, 1};
    }
  }
}

// ------------------------------------------------------------------ new models

void TierPopIn::LateUpdate() {
  CategoryObjectSceneController* c = controller.Get();
  if (!c || !tempVar) return;
  // The equipment first stands once the save is loaded: what it shows then is no news.
  const bool standing = c->gameObject().activeInHierarchy();
  // Nothing is recorded while the controller's object is inactive, so the first active frame
  // serves as the baseline.
  for (int p = 0; p < kPieces && standing; ++p) {
    const auto i = static_cast<size_t>(p);
    GameObject* inst = c->Instance(static_cast<EquipmentPiece>(p));
    // A different instance means the model was rebuilt; the tier check below decides whether that
    // is news.
    if (inst == seen_[i]) continue;
    const int32_t level = TrackLevel(*tempVar, UpgradeTrackOf(p));
    // The piece index doubles as the model track, and UpgradeTrackOf turns it into the track that
    // holds the level. A locked category counts as tier -1, so an unlock at level 1, tier 0, is a
    // step up; level 12 gives tier 1.
    const int32_t tier = level > 0 ? ModelTier(p, level) : -1;
    // A model standing where a lower one stood (or none, for a category just unlocked); the
    // first models of the scene and a rebuild at the same tier stay still.
    if (init_ && inst && tier > tier_[i]) {
      // target_ and scale_ hold one model at a time. A model still growing is set to full size
      // first, or it would stay small once they are overwritten.
      if (GameObject* old = target_.Get()) old->transform().localScale = scale_;
      target_ = inst;
      scale_ = inst->transform().localScale;
      t_ = 0;
      if (Text* t = caption.Get()) t->text = Localization::Get("Festa_NuovoModello");
      if (GameObject* b = burst.Get()) b->SetActive(true);
      sfx::Play(sfx::kUnlock);
    }
    seen_[i] = inst;
    // An empty slot keeps its last tier, so a model that vanishes and returns at the same tier
    // does not pop in again.
    if (inst) tier_[i] = tier;
  }
  // Set after the loop, so that the whole first pass over the pieces counts as the baseline.
  init_ = init_ || standing;
  if (t_ < 0) return;
  t_ += Time::deltaTime();
  const float u = Clamp01(t_ / kSeconds);
  if (GameObject* go = target_.Get()) {
    // Over the model as the camera sees it now (the view may still be moving).
    if (Camera* cam = camera.Get()) {
      const Vector3 screen = cam->WorldToScreenPoint(go->transform().position());
      // at_ is a member, so the sparkles and caption stay where they last were if the model or
      // camera goes away.
      at_ = Anchored(UI::ScreenToCanvas({screen.x, screen.y}));
      at_.y += 60;
    }
    const float in = Clamp01(t_ / 0.45f);
    // Grows from nothing to full size in 0.45 seconds, quickly at first: halfway through, the
    // model is already at 0.75.
    const float s = in < 1 ? in + 0.25f * std::sin(kPi * in) : 1;
    go->transform().localScale = {scale_.x * s, scale_.y * s, scale_.z * s};
  }
  for (size_t k = 0; k < sparkles.size(); ++k) {
    GameObject* sp = sparkles[k].Get();
    if (!sp) continue;
    // Spreads the sparkles over an upper arc from 27 to 153 degrees. Dividing by the count minus
    // one puts the last on the far end, and needs at least two sparkles.
    const float angle = kPi * (0.15f + 0.7f * static_cast<float>(k) / (sparkles.size() - 1));
    const float r = 60 + 170 * u;
    if (auto* rt = sp->GetComponent<RectTransform>())
      rt->SetAnchoredPosition({at_.x + std::cos(angle) * r, at_.y + std::sin(angle) * r});
    if (auto* t = sp->GetComponent<Text>()) t->color.a = 1 - u;
  }
  if (Text* t = caption.Get()) {
    if (auto* rt = t->gameObject().GetComponent<RectTransform>())
      rt->SetAnchoredPosition({at_.x, at_.y + 150 + 60 * u});
    t->color.a = u < 0.7f ? 1 : 1 - (u - 0.7f) / 0.3f;
  }
  if (u >= 1) {
    t_ = -1;
    if (GameObject* go = target_.Get()) go->transform().localScale = scale_;
    target_ = nullptr;
    if (GameObject* b = burst.Get()) b->SetActive(false);
  }
}

// ------------------------------------------------------------------ celebrations

namespace {
// A function-local static is built on first use, so registration does not depend on the order in
// which globals are initialised.
Ref<Celebration>& CelebrationRef() {
  static Ref<Celebration> current;
  return current;
}
// Set by a room purchase; the room scene of that level celebrates when it opens.
int& PendingRoomCelebration() {
  // 0 means that nothing is pending, so it must not be used as a room number.
  static int room = 0;
  return room;
}

}  // namespace

void NoteRoomPurchase(int room) {
  PendingRoomCelebration() = room;
}

// Answers true once per purchase, because a match clears the note. Asking for another level leaves
// it pending.
bool TakeRoomArrival(int roomLevel) {
  if (PendingRoomCelebration() != roomLevel) return false;
  PendingRoomCelebration() = 0;
  return true;
}

void RoomArrival::Update() {
  seconds += Time::deltaTime();
  if (Image* c = curtain.Get()) {
    // Linear over 0.9 seconds, so the curtain is half transparent at 0.45.
    c->color.a = std::max(0.0f, 1 - seconds / 0.9f);
    if (c->color.a <= 0) c->gameObject().SetActive(false);
  }
  if (shown) {
    // The announcement can come before the curtain is gone, so the component keeps updating until
    // the fade has finished, and then switches itself off.
    if (!curtain || !curtain->gameObject().activeSelf()) SetEnabled(false);
    return;
  }
  if (++frames < 20) return;  // the room first shows through the curtain
  // Set before the lookup, so without a Celebration the announcement is skipped, not retried.
  shown = true;
  if (Celebration* c = Celebration::instance()) {
    // Clamped because it indexes the room table; the title below shows the number as given.
    const int at = std::clamp(room, 1, kRoomCount);
    const std::string_view key = catalog::RoomNewsKey(at);
    // A room that opens a category announces it; the others say what they are.
    const bool ownNews = !catalog::kRooms[static_cast<size_t>(at - 1)].ownNewsKey.empty();
    const std::string news = ownNews ? Localization::Get(key)
                                     : Localization::Get("NuovaCategoria") + Localization::Get(key);
    std::string title = Localization::Get("Festa_NuovaStanza");
    // Translations may place the number anywhere. A title without the placeholder is shown
    // unchanged.
    if (const size_t at = title.find("{n}"); at != std::string::npos)
      title.replace(at, 3, std::to_string(room));
    c->Show(title, news, sfx::kRoomMove);
  }
}

Celebration* Celebration::instance() {
  return CelebrationRef().Get();
}

// The latest registration replaces the earlier one. Until there is one, instance() gives null,
// which callers have to check.
void Celebration::SetInstance(Celebration& c) {
  CelebrationRef() = &c;
}

// There is no queue: a call during a running celebration replaces its texts and restarts its
// clock. Missing text or banner objects are skipped, but the sound still plays.
void Celebration::Show(const std::string& titleText, const std::string& lineText,
                       std::string_view clip) {
  if (Text* t = title.Get()) t->text = titleText;
  if (Text* l = line.Get()) l->text = lineText;
  if (GameObject* b = banner.Get()) b->SetActive(true);
  t_ = 0;
  sfx::Play(clip);
}

void Celebration::LateUpdate() {
  GameObject* b = banner.Get();
  if (t_ < 0 || !b) return;
  t_ += Time::deltaTime();
  const float u = t_ / kSeconds;
  if (u >= 1) {
    t_ = -1;
    b->SetActive(false);
    return;
  }
  // In with a spring, hold, out with a fade.
  const float in = Clamp01(t_ / 0.35f);
  // Starts at half size and reaches full size in 0.35 seconds, with 0.9 already at the halfway
  // point.
  const float s = in < 1 ? 0.5f + 0.5f * in + 0.15f * std::sin(kPi * in) : 1;
  b->transform().localScale = {s, s, 1};
  if (auto* group = b->GetComponent<CanvasGroup>()) group->alpha = u < 0.8f ? 1 : (1 - u) / 0.2f;
  for (size_t i = 0; i < stars.size(); ++i) {
    GameObject* star = stars[i].Get();
    if (!star) continue;
    const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(stars.size());
    // The stars move out from 200 to 460 units in 0.9 seconds. The factors below flatten the
    // circle into an ellipse, at the end about 552 units to each side and 253 up and down.
    const float r = 200 + 260 * Clamp01(t_ / 0.9f);
    if (auto* rt = star->GetComponent<RectTransform>())
      rt->SetAnchoredPosition({std::cos(angle) * r * 1.2f, std::sin(angle) * r * 0.55f});
    star->transform().SetLocalEulerAngles({0, 0, t_ * 180});
  }
}

}  // namespace vz
