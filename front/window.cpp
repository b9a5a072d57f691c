// The window's frame: events in, one runtime frame, the scene and the UI drawn, out.
#include "front/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "front/audio.h"
#include "front/draw_list.h"
#include "front/frame_stats.h"
#include "front/game_icon.h"
#include "front/scene_renderer.h"
#include "front/sprites.h"
#include "front/text.h"
#include "front/ui_interaction.h"
#include "front/ui_renderer.h"
#include "platform/ads.h"
#include "platform/files.h"
#include "veravoz_build_info.h"

namespace vz::front {
namespace {

// Finger ids must not overlap, because the runtime tells touches apart by id alone: the mouse is
// 0, real touches take 1 to 9, and the two pretend pinch fingers are 10 and 11.
constexpr int kMouseFinger = 0;
constexpr int kPinchFingerA = 10, kPinchFingerB = 11;
constexpr int kFirstTouchFinger = 1;
constexpr float kPinchStartDistance = 300.0f;  // pixels between the two pretend fingers
// A wheel has no release event, so a wheel pinch ends once this long has passed without a notch.
constexpr double kWheelPinchIdleSeconds = 0.25;

// Takes a difference of performance counter ticks as well as an absolute reading; dividing as
// doubles keeps fractions of a millisecond.
double Seconds(uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Removes one whole UTF-8 character, since cutting a single byte could leave invalid text. It
// steps back over continuation bytes (top bits 10) to the lead byte: for the bytes 61 C3 A9, i
// goes from 2 to 1 and the erase leaves 61.
void PopLastCodePoint(std::string& s) {
  if (s.empty()) return;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

}  // namespace

// All the window's state, kept across Close and Open: Window makes one Impl and reuses it, so Open
// has to reset whatever must not carry over. Ads holds a pointer to it as presenter from Open
// until Close.
struct Window::Impl : AdPresenter {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Set only at the end of a successful Open; Close does nothing while it is false.
  bool open = false;
  bool pace = true;
  Runtime* quitSent = nullptr;  // the runtime the window already sent Quit to
  bool backgrounded = false;    // minimised or hidden: the game is paused
  bool textInputOn = false;

  TextCache text;
  SpriteCache sprites;
  AudioPlayer audio;
  SceneRenderer scene;
  UiRenderer ui;
  UiInteraction interaction;
  UiPointer pointer;
  FrameTimer timer;

  // Drawable pixels, the unit used for all pointer positions and for drawing; UpdateScreen
  // replaces this starting value.
  Vector2 screen{540, 960};
  float pixelRatio = 1;  // drawable pixels per window point
  uint64_t lastFrame = 0;
  std::chrono::steady_clock::time_point started;
  // Negative until the first Present after Open.
  double firstFrameMs = -1;
  // Path of a requested screenshot, or empty when none is wanted; the next drawn frame takes it
  // and clears it.
  std::string screenshot;
  // The field that Backspace and Enter act on, found again by FindFocusedField after each drawn
  // frame. Get may return null, so each use checks it.
  Ref<InputField> focusedField;

  // Pointer state, in drawable pixels.
  bool mouseDown = false;
  Vector2 mouse;
  bool mouseInside = false;
  // SDL's finger ids can be any 64-bit value; this maps those now down to the small ids the
  // runtime is given.
  std::unordered_map<SDL_FingerID, int> fingers;
  int nextFinger = kFirstTouchFinger;
  struct PendingUp {
    int finger;
    Vector2 pos;
  };
  std::vector<PendingUp> pendingUps;  // releases that came in the same pump as their press
  // Ids pressed during the current Pump. Up uses it to hold back a release, and the pinch code to
  // tell whether its press has already been through a frame.
  std::vector<int> downThisPump;

  struct Pinch {
    bool active = false;
    bool wheel = false;
    bool began = false;  // its TouchDown went out in an earlier frame
    Vector2 center;
    // The distance input has asked for; `sent` below is the one the game was last told. They
    // differ only until the next move goes out.
    float distance = kPinchStartDistance;
    float sent = kPinchStartDistance;
    Vector2 dragStart;
    double lastWheel = 0;
  } pinch;

  // The advertisement placeholder, while one is open.
  bool adOpen = false;
  std::optional<AdPlaceholderView> adView;
  // Screen rects of the two buttons as DrawAd last drew them, which AdClick tests against.
  Rect adSkip, adClose;

  // While adOpen is set, Pump gives pointer presses, moves and wheel turns to neither the game nor
  // a pinch, and DrawAd covers the whole window. Keys still go through.
  void OpenAd(const AdPlaceholderView& v) override {
    adOpen = true;
    adView = v;
  }
  void CloseAd() override {
    adOpen = false;
    adView.reset();
  }

  // Looked up at each use rather than stored, because the window can run without a runtime and the
  // current one can change.
  Runtime* rt() { return Runtime::CurrentOrNull(); }

  // The finger is noted even with no runtime, so the matching Up follows the same path either way.
  void Down(int finger, Vector2 p) {
    if (Runtime* r = rt()) r->TouchDown(finger, p);
    downThisPump.push_back(finger);
  }
  void Move(int finger, Vector2 p) {
    if (Runtime* r = rt()) r->TouchMove(finger, p);
  }
  void Up(int finger, Vector2 p) {
    // A press and release inside one frame would never show the press: release next frame.
    if (std::find(downThisPump.begin(), downThisPump.end(), finger) != downThisPump.end()) {
      pendingUps.push_back({finger, p});
      return;
    }
    if (Runtime* r = rt()) r->TouchUp(finger, p);
  }

  // SDL reports the mouse in window points, but everything here works in drawable pixels. With a
  // ratio of 2, the point (100, 50) becomes (200, 100).
  Vector2 FromWindow(float x, float y) const { return {x * pixelRatio, y * pixelRatio}; }

  void UpdateScreen() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_GetWindowSize(window, &ww, &wh);
    // A window with no drawable area keeps its last good size, so no zero size reaches the canvas
    // calculations.
    if (w <= 0 || h <= 0) return;
    pixelRatio = ww > 0 ? static_cast<float>(w) / ww : 1.0f;
    const Vector2 s{static_cast<float>(w), static_cast<float>(h)};
    if (!(s == screen)) screen = s;
    // Sent every frame, not just on a change, so a runtime that started after the last resize
    // learns the size too.
    if (Runtime* r = rt()) {
      r->SetScreenSize(screen);
      // The canvas takes the window's shape (9:16..9:21), so a tall phone has no bands.
      UI::SetCanvasHeight(UI::CanvasHeightFor(screen));
    }
  }

  // Pauses or resumes the game and the sound as the window goes away or comes back. Leaving lifts
  // fingers, drops focus, then pauses; coming back undoes the last two in reverse order.
  void Background(bool away) {
    Runtime* r = rt();
    // One minimise can arrive as both MINIMIZED and HIDDEN; only the first may act, or the game
    // would get its pause and focus calls twice.
    if (away == backgrounded) return;
    backgrounded = away;
    if (!r) return;
    if (away) {
      // Fingers on a window that goes away are lifted, or the game would see them stuck.
      if (mouseDown) Up(kMouseFinger, mouse);
      mouseDown = false;
      for (const auto& [sdlId, id] : fingers) Up(id, mouse);
      fingers.clear();
      EndPinch();
      r->SetFocus(false);
      r->SetPaused(true);
      audio.SetPaused(true);
    } else {
      r->SetPaused(false);
      r->SetFocus(true);
      audio.SetPaused(false);
    }
  }

  // Returns true for any click while an advertisement is open, whether or not it hit a button, so
  // the caller stops there and the click never reaches the game beneath.
  bool AdClick(Vector2 p) {
    if (!adOpen) return false;
    if (adView && adView->closable && adClose.Contains(p))
      Ads::PressClose();
    else if (adSkip.Contains(p))
      Ads::PressSkip();
    return true;
  }

  // Presses two pretend fingers level with the centre: around (270, 480) they land at x 120 and
  // 420. Resetting the struct also clears `began`, which holds back the first move. A right-drag
  // caller must set dragStart afterwards, as the reset wipes it.
  void StartPinch(Vector2 c, bool wheel) {
    pinch = {};
    pinch.active = true;
    pinch.wheel = wheel;
    pinch.center = c;
    Down(kPinchFingerA, {c.x - kPinchStartDistance / 2, c.y});
    Down(kPinchFingerB, {c.x + kPinchStartDistance / 2, c.y});
  }
  // Lifts the fingers from the last distance sent, not the one wanted, so the release does not
  // carry a jump the game never saw as a move. Does nothing when no pinch is active, so Background
  // can call it freely.
  void EndPinch() {
    if (!pinch.active) return;
    const float d = pinch.sent / 2;
    Up(kPinchFingerA, {pinch.center.x - d, pinch.center.y});
    Up(kPinchFingerB, {pinch.center.x + d, pinch.center.y});
    pinch.active = false;
  }

  // Returns false when the window was asked to close.
  bool Pump(bool scriptInput) {
    // Must be cleared before any event is read: last frame's presses have now been seen by the
    // game, so their releases need no more delay.
    downThisPump.clear();
    // Releases held back from the last frame go out first.
    for (const PendingUp& u : pendingUps)
      if (Runtime* r = rt()) r->TouchUp(u.finger, u.pos);
    // These went straight to TouchUp instead of through Up, and the list is emptied before new
    // events can add to it.
    pendingUps.clear();

    SDL_Event e;
    // A close request does not stop the loop; the remaining events are still drained and handled
    // before Pump returns.
    bool keepOpen = true;
    while (SDL_PollEvent(&e)) {
#ifdef __EMSCRIPTEN__
      if (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN)
        audio.OpenAfterTap();
#endif
      switch (e.type) {
        case SDL_QUIT:
          keepOpen = false;
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
              keepOpen = false;
              break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
              Background(true);
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
              Background(false);
              break;
            // Losing keyboard focus alone does not pause. While backgrounded, Background has
            // already reported the focus change, and it reports the return as well.
            case SDL_WINDOWEVENT_FOCUS_LOST:
              if (!backgrounded)
                if (Runtime* r = rt()) r->SetFocus(false);
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              if (!backgrounded)
                if (Runtime* r = rt()) r->SetFocus(true);
              break;
            case SDL_WINDOWEVENT_LEAVE:
              mouseInside = false;
              break;
            case SDL_WINDOWEVENT_ENTER:
              mouseInside = true;
              break;
            default:
              break;
          }
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            // Key repeat is ignored, so holding the key gives one back press; the held state lasts
            // until KEYUP.
            if (Runtime* r = rt(); r && !e.key.repeat) {
              r->PressBack();
              r->SetBackHeld(true);
            }
          } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
            // The cached field may have lost focus since the last frame, so isFocused is checked
            // again before editing.
            if (InputField* f = focusedField.Get(); f && f->isFocused && !f->text.empty()) {
              std::string t = f->text;
              PopLastCodePoint(t);
              f->SetText(std::move(t));
            }
          } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
            if (Runtime* r = rt(); r && focusedField) r->SubmitText();
          }
          break;
        case SDL_KEYUP:
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
            if (Runtime* r = rt()) r->SetBackHeld(false);
          break;
        case SDL_TEXTINPUT:
          // Committed text replaces whatever was being composed, so the composition must go or
          // both would be drawn.
          pointer.composition.clear();
          if (Runtime* r = rt()) r->TypeText(e.text.text);
          break;
        case SDL_TEXTEDITING:
          pointer.composition = e.edit.text;
          break;
        case SDL_MOUSEMOTION:
          // Mouse events that SDL makes up from touches are dropped here and below; the finger
          // events already cover them, and taking both would press twice.
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          // The position is tracked even when the input is then ignored, so hover is right as soon
          // as the mouse counts again.
          mouse = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          mouseInside = true;
          if (scriptInput || adOpen) break;
          if (mouseDown) Move(kMouseFinger, mouse);
          if (pinch.active && !pinch.wheel) {
            // Right-drag: right or up spreads the fingers (zoom in), left or down closes them.
            const float travel = (mouse.x - pinch.dragStart.x) - (mouse.y - pinch.dragStart.y);
            // Screen y grows downwards, hence the minus: 50 right and 30 up gives 50 - (-30) = 80,
            // so 380 pixels. The floor of 40 keeps the fingers from meeting or crossing.
            pinch.distance = std::max(40.0f, kPinchStartDistance + travel);
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          mouse = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          // Advertisement buttons act on release, so the press is simply swallowed.
          if (adOpen) break;
          if (scriptInput) break;
          if (e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
            mouseDown = true;
            Down(kMouseFinger, mouse);
          } else if (e.button.button == SDL_BUTTON_RIGHT && !pinch.active) {
            StartPinch(mouse, false);
            pinch.dragStart = mouse;
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          mouse = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          // Tested before scriptInput, so a person can still press the advertisement's buttons
          // while a script drives the game.
          if (AdClick(mouse)) break;
          if (scriptInput) break;
          if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
            mouseDown = false;
            Up(kMouseFinger, mouse);
          } else if (e.button.button == SDL_BUTTON_RIGHT && pinch.active && !pinch.wheel) {
            EndPinch();
          }
          break;
        case SDL_MOUSEWHEEL:
          if (e.wheel.which == SDL_TOUCH_MOUSEID || scriptInput || adOpen) break;
          // A right-drag already owns both pinch fingers, so the wheel is ignored until it ends.
          if (pinch.active && !pinch.wheel) break;
          if (!pinch.active) StartPinch(mouse, true);
          // Each notch scales rather than adds, so zooming feels even at any distance: from 300,
          // one notch up gives 336 and one down about 268. The clamp stops repeated notches from
          // running away.
          pinch.distance =
              std::clamp(pinch.distance * std::pow(1.12f, e.wheel.preciseY), 40.0f, 4000.0f);
          pinch.lastWheel = Seconds(SDL_GetPerformanceCounter());
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // SDL gives touch positions as fractions of the window, so they scale by the drawable
          // size without pixelRatio: 0.5 on a 540-wide screen is 270.
          const Vector2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
          if (e.type == SDL_FINGERUP && AdClick(p)) break;
          if (scriptInput || adOpen) break;
          auto it = fingers.find(e.tfinger.fingerId);
          if (e.type == SDL_FINGERDOWN) {
            // A second press for a finger already down would take a new id and leave the first
            // without a release.
            if (it != fingers.end()) break;
            const int id = nextFinger++;
            // Ids wrap from 9 back to 1, staying clear of the pinch fingers.
            if (nextFinger >= kPinchFingerA) nextFinger = kFirstTouchFinger;
            fingers[e.tfinger.fingerId] = id;
            Down(id, p);
          } else if (it != fingers.end()) {
            if (e.type == SDL_FINGERMOTION) {
              Move(it->second, p);
            } else {
              Up(it->second, p);
              fingers.erase(it);
            }
          }
          break;
        }
        default:
          break;
      }
    }
    // Pinch movement goes out one frame after its press, so the press frame shows the
    // starting distance and the first move carries the whole change.
    if (pinch.active) {
      // In the Pump that pressed the fingers, finger A is in downThisPump and `began` stays false;
      // the next Pump starts with an empty list and sets it.
      if (!pinch.began)
        pinch.began = std::find(downThisPump.begin(), downThisPump.end(), kPinchFingerA) ==
                      downThisPump.end();
      if (!pinch.began) {
        // the press goes out this frame
      } else if (pinch.distance != pinch.sent) {
        // Recorded before the moves so a later EndPinch releases from here. The idle check below
        // runs only when nothing is left to send, so the last wheel notch is always delivered
        // before the release.
        pinch.sent = pinch.distance;
        Move(kPinchFingerA, {pinch.center.x - pinch.sent / 2, pinch.center.y});
        Move(kPinchFingerB, {pinch.center.x + pinch.sent / 2, pinch.center.y});
      } else if (pinch.wheel &&
                 Seconds(SDL_GetPerformanceCounter()) - pinch.lastWheel > kWheelPinchIdleSeconds) {
        EndPinch();
      }
    }
    return keepOpen;
  }

  // Switches SDL text input on and off to follow the field the UI has just drawn as focused, so it
  // must run after Draw.
  void UpdateTextInput() {
    const bool want = ui.anyFieldFocused() && !adOpen;
    if (want) {
      const Rect& r = ui.focusedFieldRect();
      // SDL wants this rect in window points, so the drawable pixels are divided back. It is
      // refreshed every frame while a field is focused, as the field may move, and is set before
      // input starts so the IME opens in the right place.
      SDL_Rect ir{static_cast<int>(r.x / pixelRatio), static_cast<int>(r.y / pixelRatio),
                  static_cast<int>(r.w / pixelRatio), static_cast<int>(r.h / pixelRatio)};
      SDL_SetTextInputRect(&ir);
    }
    if (want == textInputOn) return;
    textInputOn = want;
    if (want) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
      // An unfinished composition would otherwise appear in the next field to gain focus.
      pointer.composition.clear();
    }
  }

  // Keeps the cached field while it is still focused and walks the scene only when it is not,
  // since searching every root's children each frame would be wasteful.
  void FindFocusedField() {
    InputField* f = focusedField.Get();
    if (f && f->isFocused) return;
    // Cleared before the early return, so Enter cannot submit after focus is gone.
    focusedField = {};
    // Only looked for while the UI shows a focused field.
    if (!ui.anyFieldFocused()) return;
    std::vector<InputField*> found;
    for (GameObject* root : SceneManager::RootObjects()) {
      found.clear();
      root->GetComponentsInChildren<InputField>(found);
      for (InputField* x : found)
        if (x->isFocused && x->gameObject().activeInHierarchy()) {
          focusedField = Ref<InputField>(x);
          return;
        }
    }
  }

  // Draws the placeholder over everything from a fresh view each frame; an empty view means the
  // advertisement has ended, which closes it here. Positions are in canvas units, with the panel
  // centred on x = 540.
  void DrawAd() {
    adView = Ads::PlaceholderFrame();
    if (!adView) {
      adOpen = false;
      return;
    }
    const AdPlaceholderView& v = *adView;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 14, 16, 24, 255);
    SDL_RenderFillRect(renderer, nullptr);
    const float s = UI::CanvasScale();
    // Returns the screen rect even when the sprite has no texture, so a button still has its click
    // area.
    const auto box = [&](Rect canvas, Color c, const char* sprite) {
      const Rect r = UI::CanvasToScreen(canvas);
      const SpriteTexture& t = sprites.Get(sprite);
      if (!t.texture) return r;
      Painter painter{renderer};
      DrawSpriteRect(painter, t, SDL_FRect{r.x, r.y, r.w, r.h}, t.border * s * 1.5f,
                     SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
      return r;
    };
    const auto label = [&](std::string_view str, Rect canvas, int size, Color c) {
      // Text is rendered at its final pixel size rather than stretched: size 64 at scale 0.5 is
      // rendered at 32.
      const TextTexture& t =
          text.Get(str, static_cast<int>(std::lround(size * s)), 0, TextAlign::Center);
      if (!t.texture) return;
      const Rect r = UI::CanvasToScreen(canvas);
      SDL_SetTextureColorMod(t.texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
      SDL_SetTextureAlphaMod(t.texture, ToByte(c.a));
      // Rounded to whole pixels, because the linear filtering chosen in Open would blur text
      // placed between them.
      const SDL_FRect d{std::round(r.x + (r.w - t.w) / 2), std::round(r.y + (r.h - t.h) / 2),
                        static_cast<float>(t.w), static_cast<float>(t.h)};
      SDL_RenderCopyF(renderer, t.texture, nullptr, &d);
    };
    box({90, 560, 900, 760}, {0.16f, 0.18f, 0.26f, 1}, "panel");
    label("Advertisement", {90, 610, 900, 90}, 64, {1, 1, 1, 1});
    label(v.rewarded ? "Rewarded video" : "Interstitial", {90, 700, 900, 60}, 38,
          {0.7f, 0.75f, 0.9f, 1});
    // Countdown ring.
    box({390, 800, 300, 300}, {0.26f, 0.52f, 0.96f, 1}, "circle");
    // Painted in the panel's colour over the larger circle, leaving a ring 20 units wide.
    box({410, 820, 260, 260}, {0.16f, 0.18f, 0.26f, 1}, "circle");
    char secs[16];
    // Rounds up, so 4.2 seconds shows 5 and the last second shows 1 until time runs out.
    std::snprintf(secs, sizeof secs, "%d",
                  static_cast<int>(std::ceil(std::max(0.0f, v.secondsLeft))));
    label(v.secondsLeft > 0 ? secs : "\xE2\x9C\x93", {390, 800, 300, 300}, 120, {1, 1, 1, 1});
    label(v.secondsLeft > 0 ? (v.rewarded ? "Reward in a moment" : "Closing soon")
                            : (v.rewarded ? "Reward earned" : "Thanks for watching"),
          {90, 1130, 900, 70}, 42, {0.85f, 0.88f, 0.95f, 1});
    adSkip = box({800, 140, 220, 100}, {1, 1, 1, 0.18f}, "rounded");
    label("Skip", {800, 140, 220, 100}, 44, {1, 1, 1, 1});
    if (v.closable) {
      adClose = box({340, 1380, 400, 130}, {0.26f, 0.52f, 0.96f, 1}, "rounded");
      label("Close", {340, 1380, 400, 130}, 52, {1, 1, 1, 1});
    } else {
      // Without this, the area from an earlier advertisement's Close button would remain.
      adClose = {};
    }
  }

  // Must run after Draw and before Present, as the back buffer's contents are not defined once
  // presented.
  void SaveScreenshot() {
    const std::string path = std::move(screenshot);
    // RunFrame tests for an empty string, and a moved-from one need not be empty. Clearing up
    // front also means a failed screenshot is reported once, not retried every frame.
    screenshot.clear();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
      Debug::LogError("front: screenshot " + path + " failed: " + SDL_GetError());
      return;
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
      Debug::LogError("front: screenshot " + path + " failed: " + SDL_GetError());
    } else if (IMG_SavePNG(s, path.c_str()) != 0) {
      Debug::LogError("front: cannot write screenshot " + path + ": " + IMG_GetError());
    } else {
      Debug::Log("screenshot saved: " + path);
    }
    SDL_FreeSurface(s);
  }

  // Paints back to front: scene, UI, then any advertisement. The text cache's frame ends last
  // because both the UI and the advertisement take text from it.
  void Draw() {
    // The clip rect stays on the renderer between frames, so one left by the last drawing would
    // cut off the scene.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 18, 18, 22, 255);
    SDL_RenderClear(renderer);
    if (Camera* cam = Camera::main())
      scene.Build(*cam, screen);
    else
      scene.BuildEmpty();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    scene.Draw(renderer);
    pointer.hovering = mouseInside && !mouseDown && !adOpen;
    pointer.position = mouse;
    pointer.time = static_cast<float>(Seconds(SDL_GetPerformanceCounter()));
    ui.Draw(renderer, text, sprites, pointer);
    if (adOpen) DrawAd();
    text.EndFrame();
  }

  // Tells each runtime to quit at most once, though both a closed window and the game's own
  // request lead here.
  void Quit() {
    Runtime* r = rt();
    if (!r || quitSent == r) return;
    quitSent = r;
    r->Quit();
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() {
  Close();
}

bool Window::isOpen() const {
  return impl_->open;
}

// Safe to call on an open window, which is closed first. Until `open` is set near the end, Close
// would do nothing, so each failure path must itself release what was made so far.
bool Window::Open(const WindowOptions& opt) {
  Close();
  Impl& m = *impl_;
  m.options = opt;
  // A default time point means the caller gave no start time, so start-up is measured from here.
  m.started = opt.started == std::chrono::steady_clock::time_point{}
                  ? std::chrono::steady_clock::now()
                  : opt.started;
  m.firstFrameMs = -1;
  m.pace = opt.pace;
  m.quitSent = nullptr;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(std::string("front: cannot open a window: no display (") + SDL_GetError() +
                    ")");
    return false;
  }
  m.window =
      SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                       opt.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) {
    Debug::LogError(std::string("front: cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  const Uint32 vsync = opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | vsync);
  // Falls back to software drawing, without vsync, where no accelerated renderer is available;
  // frame pacing then comes from RunFrame's sleep, if enabled.
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer) {
    Debug::LogError(std::string("front: cannot create a renderer: ") + SDL_GetError());
    SDL_DestroyWindow(m.window);
    m.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_SetWindowMinimumSize(m.window, 180, 320);
  // The task bar and window switcher show the menu entry's icon (small: drawn at each open).
  std::vector<uint8_t> icon = DrawGameIcon(64, 3);
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), 64, 64, 32, 64 * 4,
                                                          SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(m.window, s);
    SDL_FreeSurface(s);
  }
  SDL_StopTextInput();  // on only while a field is focused, so the IME stays out of the way
  m.textInputOn = false;
  IMG_Init(IMG_INIT_PNG);

  std::string data = opt.dataDir;
  // The caller's folder wins, then the shipped data, then the source tree for running from a
  // build.
  if (data.empty()) data = Files::ShippedDataPath();
  if (data.empty()) data = VERAVOZ_SOURCE_DATA_DIR;
  m.text.Open(m.renderer, opt.fontPath);
  m.sprites.Open(m.renderer, data + "/sprites");
  // The device opens on its own thread while the first frames are drawn.
  if (opt.audio) m.audio.Open(data + "/audio", opt.audioOpenDelay);
  Ads::SetPresenter(&m);
  m.open = true;
  m.UpdateScreen();
  // Taken last, so the time spent loading does not count towards the first frame's delta.
  m.lastFrame = SDL_GetPerformanceCounter();
  return true;
}

void Window::Close() {
  Impl& m = *impl_;
  if (!m.open) return;
  // Printed before anything is torn down, because the figures include the state of the sound
  // device.
  if (m.options.frameStats) {
    const FrameStats s = Stats();
    std::printf(
        "frame stats over %zu frames: logic median %.3f ms, p99 %.3f ms; drawing median %.3f ms, "
        "p99 %.3f ms\n",
        s.frames, s.logicMedianMs, s.logicP99Ms, s.drawMedianMs, s.drawP99Ms);
    std::printf("start-up: first frame on screen %.1f ms after start; ", s.firstFrameMs);
    if (s.audioReadyMs >= 0)
      std::printf("sound device ready after %.1f ms\n", s.audioReadyMs);
    else
      std::printf(m.audio.isPending() ? "sound device still opening\n" : "no sound device\n");
    std::fflush(stdout);
  }
  // No advertisement may call back into a window being taken apart.
  Ads::SetPresenter(nullptr);
  m.adOpen = false;
  m.audio.Close();
  // The text and sprite caches use textures that belong to the renderer, so they close while it
  // still exists.
  m.text.Close();
  m.sprites.Close();
  m.interaction.Reset();
  m.focusedField = {};
  if (m.textInputOn) SDL_StopTextInput();
  m.textInputOn = false;
  SDL_DestroyRenderer(m.renderer);
  SDL_DestroyWindow(m.window);
  m.renderer = nullptr;
  m.window = nullptr;
  IMG_Quit();
  if (TTF_WasInit()) TTF_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  m.open = false;
}

void Window::SetPacing(bool pace) {
  impl_->pace = pace;
}

DrawCounters Window::Counters() const {
  const Impl& m = *impl_;
  DrawCounters c;
  c.textRenders = m.text.renderCount();
  c.cachedTexts = m.text.size();
  c.triangles = m.scene.triangleCount();
  c.textInput = m.textInputOn;
  c.audio = m.audio.isOpen();
  c.audioPending = m.audio.isPending();
  c.soundsPlaying = m.audio.playingChannels();
  return c;
}

void Window::RequestScreenshot(std::string pngPath) {
  impl_->screenshot = std::move(pngPath);
}

// audioReadyMs is filled in only once the device is ready; Close prints it only when it is not
// negative.
FrameStats Window::Stats() const {
  const Impl& m = *impl_;
  const FrameTimer& t = m.timer;
  FrameStats s{t.LogicPercentile(50), t.LogicPercentile(99), t.DrawPercentile(50),
               t.DrawPercentile(99), t.count()};
  s.firstFrameMs = m.firstFrameMs;
  if (const auto ready = m.audio.readyAt())
    s.audioReadyMs = std::chrono::duration<double, std::milli>(*ready - m.started).count();
  return s;
}

// Runs one frame in a fixed order: screen size, input, game logic, drawing, present, pacing.
// Returns false once the window is closed or the game should end. With scriptInput, real pointer
// input is kept from the game.
bool Window::RunFrame(std::optional<float> fixedDelta, bool scriptInput) {
  Impl& m = *impl_;
  if (!m.open) return false;
  const uint64_t start = SDL_GetPerformanceCounter();
  const float wall = static_cast<float>(Seconds(start - m.lastFrame));
  // Updated before the early return for a minimised window, so time spent minimised does not
  // arrive as one large step.
  m.lastFrame = start;
  // A fixed delta is used as given; measured time is capped, so a 3 second stall advances the game
  // by 1 second.
  const float dt = fixedDelta ? *fixedDelta : std::clamp(wall, 0.0f, 1.0f);

  // Comes before Pump, which needs the current size and pixel ratio to convert pointer positions.
  m.UpdateScreen();
  if (!m.Pump(scriptInput)) {
    m.Quit();
    return false;
  }
  Runtime* rt = m.rt();
  // An open advertisement keeps full frames running even when the window is hidden.
  if (m.backgrounded && !m.adOpen) {
    // Minimised: nothing to draw and the game is paused; do not spin. (Not
    // SDL_WaitEventTimeout: with no event to fill it holds back the next pushed event.)
    SDL_Delay(20);
    return true;
  }

  const uint64_t logic0 = SDL_GetPerformanceCounter();
  if (rt) {
    rt->Frame(dt);
    // A script's driver sees the game's quit request itself, as it does headless.
    if (rt->quitRequested() && !scriptInput) {
      m.Quit();
      return false;
    }
    m.interaction.AfterFrame(dt);
  }
  m.audio.Poll();
  const uint64_t draw0 = SDL_GetPerformanceCounter();
  m.Draw();
  // Both this and UpdateTextInput read the focused rect that the UI has just set in Draw.
  m.FindFocusedField();
  m.UpdateTextInput();
  if (!m.screenshot.empty()) m.SaveScreenshot();
  // Batched renderers do their work when flushed; the wait for vsync in Present is not CPU.
  SDL_RenderFlush(m.renderer);
  const uint64_t draw1 = SDL_GetPerformanceCounter();
  SDL_RenderPresent(m.renderer);
  if (m.firstFrameMs < 0)
    m.firstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m.started)
            .count();
  // The first figure covers the game frame, UI interaction and audio poll; the second covers
  // drawing up to the flush, including any screenshot. Minimised frames are not counted.
  m.timer.Add(Seconds(draw0 - logic0) * 1000.0, Seconds(draw1 - draw0) * 1000.0);

  if (m.pace) {
    // A target rate of zero or less means the default of 60.
    const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    const double budget = 1.0 / fps;
    // Counted from the start of the frame, including any vsync wait, so only the remainder is
    // slept: at 60 frames per second, 10 ms spent leaves about 6.7 ms.
    const double spent = Seconds(SDL_GetPerformanceCounter() - start);
    if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
  }
  return true;
}

int Window::RunUntilClosed() {
  while (RunFrame()) {
  }
  return 0;
}

}  // namespace vz::front
