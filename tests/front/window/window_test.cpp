// The window on a real (virtual) display: the demo scene drawn, driven through SDL's own
// event queue as a person would (mouse, wheel, keys, window events), and checked on the
// screenshots it saves.
#include "front/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "tests/front/demo_scene.h"
#include "tests/front/pin_libraries.h"
#include "tests/support/sdl_mouse.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// Boots the demo scene in a real window and tests it from outside: events go in through SDL's
// queue, and results are read from screenshots, component state and the window's counters. The
// fixture steps frames by hand at 1/60 s, so a pushed event does nothing until a frame has run.
// The component declared first is added to the scene to record what the engine delivers: touches
// per frame, back presses, and the pause, focus and quit calls. Tests look objects up by path and
// aim at their screen rectangles, so they do not depend on fixed layout positions.
class Recorder : public Component {
 public:
  VZ_COMPONENT(Recorder)
  std::vector<std::string> events;
  std::vector<std::vector<TouchPoint>> frames;  // the touches of each frame
  int backs = 0;
  bool quit = false;
  // Adds an entry even when there are no touches, so after a clear the index in the list is the
  // number of frames run since.
  void Update() override {
    std::vector<TouchPoint> f;
    for (int i = 0; i < Input::touchCount(); ++i) f.push_back(Input::GetTouch(i));
    frames.push_back(std::move(f));
    if (Input::backPressed()) ++backs;
  }
  void OnApplicationPause(bool p) override { events.push_back(p ? "pause:true" : "pause:false"); }
  void OnApplicationFocus(bool f) override { events.push_back(f ? "focus:true" : "focus:false"); }
  void OnApplicationQuit() override { *quitFlag = true; }
  bool* quitFlag = &quit;
};

// Rows are packed without padding, so a pixel starts at (y * w + x) * 4. Points beyond the picture
// read the nearest edge pixel.
struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  SDL_Color At(Vector2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1),
              y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    const uint8_t* q = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return {q[0], q[1], q[2], q[3]};
  }
};

// Clamping first keeps the rounded value within a byte, as lit colours may exceed 1. For example
// 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
// Sum over three channels, from 0 for equal colours to 765 for black against white; alpha is left
// out.
int Diff(SDL_Color a, SDL_Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// The weights add up to 10, so white is 2550. The limit of 2300 used below matches a grey of 230,
// and 1200 a grey of 120.
int Luma(SDL_Color c) {
  return c.r * 3 + c.g * 6 + c.b;
}

// Initialised at namespace scope, so the call is made before the first window opens.
const bool kLibrariesPinned = front_test::PinRuntimeLoadedLibraries();

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kLibrariesPinned);
    front_demo::Register();
    runtime_ = std::make_unique<Runtime>();
    runtime_->Boot(front_demo::kScene);
    front::WindowOptions o;
    o.pace = false;
    o.vsync = false;
    ASSERT_TRUE(window_.Open(o)) << "no display: run under xvfb-run";
    // Process id and test name together give each test its own folder, even when several runs
    // share the machine.
    dir_ = fs::temp_directory_path() /
           ("vz-front-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // These frames run before the recorder exists, so what happens in them stays out of its lists.
    Frames(2);
    GameObject& go = GameObject::Create("Recorder");
    recorder_ = Ref<Recorder>(go.AddComponent<Recorder>());
  }
  void TearDown() override {
    window_.Close();
    runtime_.reset();
    std::error_code ec;
    // Setting the variable leaves the screenshots on disk for a look after a failure.
    if (!std::getenv("VZ_KEEP_SHOTS")) fs::remove_all(dir_, ec);
  }

  // Stops at the first frame that reports the game has ended and passes that on.
  bool Frames(int n) {
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) ok = window_.RunFrame(1.0f / 60);
    return ok;
  }

  // Saving needs a frame to run, so each screenshot also advances animations and input by 1/60 s.
  // Tests that count frames have to include it.
  Shot Screenshot(const std::string& name) {
    const std::string path = (dir_ / (name + ".png")).string();
    window_.RequestScreenshot(path);
    EXPECT_TRUE(window_.RunFrame(1.0f / 60));
    Shot s;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
      ADD_FAILURE() << "no screenshot at " << path << ": " << IMG_GetError();
      return s;
    }
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    s.w = conv->w;
    s.h = conv->h;
    s.rgba.resize(static_cast<size_t>(s.w) * s.h * 4);
    // SDL may pad its rows, so they are copied one at a time from pitch-wide rows into packed
    // ones.
    for (int y = 0; y < s.h; ++y)
      std::memcpy(&s.rgba[static_cast<size_t>(y) * s.w * 4],
                  static_cast<uint8_t*>(conv->pixels) + y * conv->pitch,
                  static_cast<size_t>(s.w) * 4);
    SDL_FreeSurface(conv);
    return s;
  }

  // A wrong path fails the test by name and gives an empty rectangle instead of following a null
  // pointer.
  static Rect ScreenRectOf(const char* path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? UI::ScreenRect(*go->GetComponent<RectTransform>()) : Rect{};
  }

  // Mouse events in window points; the virtual display has one pixel per point.
  static void Mouse(Uint32 type, Vector2 p, Uint8 button = SDL_BUTTON_LEFT) {
    test_support::PushMouse(type, p, button);
  }
  static void WindowEvent(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    SDL_PushEvent(&e);
  }
  static void Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // A frame runs between press and release so that the button is seen held down; the frames after
  // the release let the click take effect.
  void Click(Vector2 p) {
    Mouse(SDL_MOUSEMOTION, p);
    Mouse(SDL_MOUSEBUTTONDOWN, p);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, p);
    Frames(2);
  }
  // The placeholder text makes a missing object show up as a readable mismatch.
  static std::string TextOf(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text : "<none>";
  }

  std::unique_ptr<Runtime> runtime_;
  front::Window window_;
  fs::path dir_;
  Ref<Recorder> recorder_;
};

TEST_F(WindowTest, DrawsTheDemoSceneWithUiOverThePrimitives) {
  const Shot s = Screenshot("demo");
  ASSERT_EQ(s.w, 540);
  ASSERT_EQ(s.h, 960);
  // Not blank: far from one flat colour, and both halves hold detail.
  const SDL_Color bg{ToByte(front_demo::kBackground.r), ToByte(front_demo::kBackground.g),
                     ToByte(front_demo::kBackground.b), 255};
  // Samples every third pixel both ways: 180 by 320 points for a 540 by 960 picture, or 57600.
  // More than a quarter of them, 14400, must differ clearly from the background.
  int differing = 0;
  for (int y = 0; y < s.h; y += 3)
    for (int x = 0; x < s.w; x += 3) differing += Diff(s.At({float(x), float(y)}), bg) > 30;
  EXPECT_GT(differing, (s.w / 3) * (s.h / 3) / 4);
  // The panel is drawn: its middle is near white, not the sky.
  const Rect panel = ScreenRectOf("Canvas/Panel");
  EXPECT_GT(Luma(s.At({panel.x + 8, panel.y + panel.h - 20})), 2300);
}

TEST_F(WindowTest, ButtonUnderThePointerHighlightsPressesAndCountsATap) {
  const Rect r = ScreenRectOf("Canvas/Panel/Button");
  const Vector2 probe{r.x + r.w * 0.1f, r.y + r.h * 0.5f};  // off the label
  const SDL_Color normal = Screenshot("normal").At(probe);
  Mouse(SDL_MOUSEMOTION, probe);
  // With the screenshot's own frame this is two frames, about 0.033 s, so the picture falls in the
  // middle of the 0.1 s fade.
  Frames(1);
  const SDL_Color fading = Screenshot("fading").At(probe);
  Frames(8);  // past the colour block's fade of 0.1 s
  const SDL_Color hover = Screenshot("hover").At(probe);
  EXPECT_GT(Diff(fading, normal), 0) << "the tint starts moving at once";
  EXPECT_GT(Diff(hover, fading), 0) << "and fades on to the highlight";
  EXPECT_GT(Diff(hover, normal), 6) << "highlighted colour under the pointer";
  Mouse(SDL_MOUSEBUTTONDOWN, probe);
  // Eight frames are about 0.133 s, enough for the fade to the pressed colour to finish.
  Frames(8);
  const SDL_Color pressed = Screenshot("pressed").At(probe);
  EXPECT_GT(Diff(pressed, normal), 40);
  EXPECT_LT(Luma(pressed), Luma(normal)) << "pressed is darker";
  EXPECT_EQ(TextOf("Canvas/Panel/Count"), "Taps: 0") << "a press alone is not a tap";
  Mouse(SDL_MOUSEBUTTONUP, probe);
  Frames(2);
  EXPECT_EQ(TextOf("Canvas/Panel/Count"), "Taps: 1");
  // The pointer has to leave the button, or the highlight would remain after the release.
  Mouse(SDL_MOUSEMOTION, {5, 5});
  Frames(8);
  EXPECT_LT(Diff(Screenshot("released").At(probe), normal), 4) << "back to normal";
}

TEST_F(WindowTest, TouchScreenFingersAreTouches) {
  const Rect r = ScreenRectOf("Canvas/Panel/Button");
  const auto finger = [](Uint32 type, SDL_FingerID id, Vector2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / 540.0f;  // normalised to the window
    e.tfinger.y = p.y / 960.0f;
    SDL_PushEvent(&e);
  };
  const Vector2 on{r.x + r.w / 2, r.y + r.h / 2};
  // From here on index 0 is the frame in which both fingers come down.
  recorder_->frames.clear();
  finger(SDL_FINGERDOWN, 77, on);
  finger(SDL_FINGERDOWN, 78, {100, 200});
  Frames(1);
  finger(SDL_FINGERMOTION, 78, {140, 260});
  Frames(1);
  finger(SDL_FINGERUP, 77, on);
  finger(SDL_FINGERUP, 78, {140, 260});
  Frames(2);
  EXPECT_EQ(TextOf("Canvas/Panel/Count"), "Taps: 1") << "a finger's tap on the button";
  const auto& f = recorder_->frames;
  ASSERT_GE(f.size(), 3u);
  ASSERT_EQ(f[0].size(), 2u) << "two fingers down at once";
  EXPECT_NEAR(f[0][0].position.x, on.x, 1);
  EXPECT_NEAR(f[0][0].position.y, on.y, 1);
  ASSERT_EQ(f[1].size(), 2u);
  // Index 1 is the finger put down second. It went from (100, 200) to (140, 260), hence the
  // movement of 40 and 60 checked next.
  EXPECT_EQ(f[1][1].phase, TouchPhase::Moved);
  EXPECT_NEAR(f[1][1].deltaPosition.x, 40, 1);
  EXPECT_NEAR(f[1][1].deltaPosition.y, 60, 1);
  EXPECT_EQ(f[2][0].phase, TouchPhase::Ended);
}

TEST_F(WindowTest, ADragThatMovesIsNotATap) {
  const Rect r = ScreenRectOf("Canvas/Panel/Button");
  const Vector2 a{r.x + r.w * 0.3f, r.y + r.h * 0.5f};
  Mouse(SDL_MOUSEMOTION, a);
  Mouse(SDL_MOUSEBUTTONDOWN, a);
  Frames(1);
  // Four steps of 10 pixels, a frame apart, so the release comes 40 pixels from the press.
  for (int i = 1; i <= 4; ++i) {
    Mouse(SDL_MOUSEMOTION, {a.x + i * 10.0f, a.y});
    Frames(1);
  }
  Mouse(SDL_MOUSEBUTTONUP, {a.x + 40, a.y});
  Frames(2);
  EXPECT_EQ(TextOf("Canvas/Panel/Count"), "Taps: 0");
}

TEST_F(WindowTest, DraggingTheSliderSetsItsValueAndMovesTheHandle) {
  Slider* s = GameObject::Find("Canvas/Panel/Slider")->GetComponent<Slider>();
  const Rect r = ScreenRectOf("Canvas/Panel/Slider");
  const float y = r.y + r.h / 2;
  const Vector2 at80{r.x + r.w * 0.8f, y};
  const SDL_Color before = Screenshot("slider-before").At(at80);
  Vector2 p{r.x + r.w * 0.3f, y};
  Mouse(SDL_MOUSEMOTION, p);
  Mouse(SDL_MOUSEBUTTONDOWN, p);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    // The drag runs from 30% to 80% of the width. The expected value follows the same fraction on
    // a scale of 100: at step 4 the pointer is at 0.5 and the value at 50.
    p.x = r.x + r.w * (0.3f + 0.05f * i);
    Mouse(SDL_MOUSEMOTION, p);
    Frames(1);
    EXPECT_NEAR(s->value(), 30 + 5 * i, 1.0) << "follows the drag at step " << i;
  }
  // Taken with the button still held, to show that the handle moves during the drag and not just
  // on release.
  const SDL_Color during = Screenshot("slider-drag").At(at80);
  Mouse(SDL_MOUSEBUTTONUP, p);
  Frames(2);
  EXPECT_NEAR(s->value(), 80, 1.0);
  EXPECT_EQ(TextOf("Canvas/Panel/Value"), std::to_string(static_cast<int>(s->value())));
  EXPECT_GT(Diff(during, before), 60) << "the handle is drawn where the drag is";
}

TEST_F(WindowTest, RayCastAtAPrimitivesScreenPositionHitsItWhereItIsDrawn) {
  const Shot s = Screenshot("primitives");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  for (const auto& p : front_demo::kPrimitives) {
    SCOPED_TRACE(p.name);
    // The object's centre is projected to the screen, and a ray sent back through that point must
    // meet the same object. This ties projection, ray casting and drawing together.
    const Vector3 sp = cam->WorldToScreenPoint(GameObject::Find(p.name)->transform().position());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({sp.x, sp.y}), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), p.name);
    // The pixel there is the material's colour under some light, not the sky.
    const SDL_Color c = s.At({sp.x, sp.y});
    // How bright the pixel is compared with the material's full colour. Light should scale the
    // channels alike: a colour of 0.8, 0.4, 0.2 with k at 0.5 is expected as 0.4, 0.2, 0.1. The
    // upper limit lies a little above 1 to leave room for rounding.
    const float k = (c.r + c.g + c.b) / (255.0f * (p.color.r + p.color.g + p.color.b));
    EXPECT_GT(k, 0.38f);
    EXPECT_LT(k, 1.03f);
    EXPECT_NEAR(c.r / 255.0f, p.color.r * k, 0.04f);
    EXPECT_NEAR(c.g / 255.0f, p.color.g * k, 0.04f);
    EXPECT_NEAR(c.b / 255.0f, p.color.b * k, 0.04f);
  }
  EXPECT_GT(window_.Counters().triangles, 100u);
}

TEST_F(WindowTest, ScrollListFollowsTheDragAndCoastsAfterAFlick) {
  ScrollRect* sr = GameObject::Find("Canvas/Panel/List")->GetComponent<ScrollRect>();
  const Rect r = ScreenRectOf("Canvas/Panel/List");
  Vector2 p{r.x + r.w / 2, r.y + r.h * 0.8f};
  Mouse(SDL_MOUSEMOTION, p);
  Mouse(SDL_MOUSEBUTTONDOWN, p);
  Frames(1);
  // Four moves of 25 pixels, 100 in all, one per frame so that the list can pick up a speed for
  // the coasting after release.
  for (int i = 0; i < 4; ++i) {
    p.y -= 25;
    Mouse(SDL_MOUSEMOTION, p);
    Frames(1);
  }
  // The position is 1 at the top of the list and falls towards 0 at its end.
  const float dragged = sr->verticalNormalizedPosition;
  EXPECT_LT(dragged, 1.0f) << "dragging up scrolls towards the end";
  Mouse(SDL_MOUSEBUTTONUP, p);
  Frames(1);
  const float released = sr->verticalNormalizedPosition;
  Frames(8);
  EXPECT_LT(sr->verticalNormalizedPosition, released) << "inertia carries on after release";
  const float later = sr->verticalNormalizedPosition;
  // Four seconds of game time. The comparison after it is exact, so the list must really stand
  // still and not creep on by tiny steps.
  Frames(240);
  const float stopped = sr->verticalNormalizedPosition;
  Frames(5);
  EXPECT_EQ(sr->verticalNormalizedPosition, stopped) << "and comes to rest";
  EXPECT_LE(stopped, later);
  // Rows scrolled out of the viewport are clipped: nothing of them is drawn above it.
  const Shot s = Screenshot("scrolled");
  const SDL_Color above = s.At({r.x + r.w / 2, r.y - 3});
  // A point at the same height but left of the list shows the bare panel; the pixel just above the
  // list must match it.
  const SDL_Color panelColour = s.At({r.x - 10, r.y - 3});
  EXPECT_LT(Diff(above, panelColour), 8);
}

TEST_F(WindowTest, InputFieldTakesTypedTextWithTheImeOn) {
  InputField* f = GameObject::Find("Canvas/Panel/Field")->GetComponent<InputField>();
  const Rect r = ScreenRectOf("Canvas/Panel/Field");
  // Text input is off until a field has focus, and it must go off again once editing ends.
  EXPECT_FALSE(window_.Counters().textInput);
  Click({r.x + r.w / 2, r.y + r.h / 2});
  ASSERT_TRUE(f->isFocused);
  EXPECT_TRUE(window_.Counters().textInput);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Four characters in five bytes, as the third takes two.
  std::strcpy(e.text.text, "Zo\xC3\xAB!");
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_EQ(f->text, "Zo\xC3\xAB!");
  Key(SDLK_BACKSPACE, true);
  Key(SDLK_BACKSPACE, false);
  Frames(1);
  // The first backspace took the exclamation mark. This one must take both bytes of the letter
  // before it; removing a single byte would leave broken UTF-8 behind.
  Key(SDLK_BACKSPACE, true);
  Frames(1);
  EXPECT_EQ(f->text, "Zo") << "backspace removes whole characters";
  Screenshot("field");
  Key(SDLK_RETURN, true);
  Frames(2);
  EXPECT_FALSE(f->isFocused);
  EXPECT_FALSE(window_.Counters().textInput);
}

TEST_F(WindowTest, AHugeTextDrawsQuicklyAndStaysInItsBox) {
  // A million characters, as a damaged or hostile save may hold for a nickname.
  const std::string huge(1000000, 'W');
  GameObject::Find("Canvas/Panel/Count")->GetComponent<Text>()->text = huge;
  InputField* f = GameObject::Find("Canvas/Panel/Field")->GetComponent<InputField>();
  f->text = huge;  // as loaded, past the field's own limit for typing
  const auto t0 = std::chrono::steady_clock::now();
  const Shot s = Screenshot("huge");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  // Drawn inside its box: ink there, none in a band around it.
  const Rect count = ScreenRectOf("Canvas/Panel/Count");
  // The panel's colour just left of the box serves as the background against which ink is
  // measured.
  const SDL_Color panel = s.At({count.x - 6, count.y + count.h / 2});
  int inside = 0, outside = 0;
  // Scans the box with a margin of 6 pixels around it. The strip within a pixel of the left and
  // top edges counts as neither inside nor outside, so a blurred edge does not fail the test.
  for (float y = count.y - 6; y < count.y + count.h + 6; y += 1)
    for (float x = count.x - 6; x < count.x + count.w + 6; x += 1) {
      const bool in =
          x >= count.x && x < count.x + count.w && y >= count.y && y < count.y + count.h;
      const bool band =
          x < count.x - 1 || x > count.x + count.w || y < count.y - 1 || y > count.y + count.h;
      const bool ink = Diff(s.At({x, y}), panel) > 60;
      inside += in && ink;
      outside += band && ink;
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  const Rect field = ScreenRectOf("Canvas/Panel/Field");
  int ink = 0;
  // Looks for dark pixels along the field's middle row, keeping 20 pixels away from either end so
  // that its border is not taken for text.
  for (float x = field.x + 20; x < field.x + field.w - 20; x += 2)
    ink += Luma(s.At({x, field.y + field.h / 2})) < 1200;
  EXPECT_GT(ink, 10) << "the field shows its text's end";
}

TEST_F(WindowTest, WindowEventsBecomeApplicationEventsInOrder) {
  struct Case {
    Uint8 event;
    std::vector<std::string> expected;
  };
  // Minimising takes focus away before it pauses, and restoring undoes the two in reverse. The
  // plain focus events must not touch the pause state.
  const Case cases[] = {
      {SDL_WINDOWEVENT_MINIMIZED, {"focus:false", "pause:true"}},
      {SDL_WINDOWEVENT_RESTORED, {"pause:false", "focus:true"}},
      {SDL_WINDOWEVENT_FOCUS_LOST, {"focus:false"}},
      {SDL_WINDOWEVENT_FOCUS_GAINED, {"focus:true"}},
  };
  for (const Case& c : cases) {
    recorder_->events.clear();
    WindowEvent(c.event);
    Frames(1);
    EXPECT_EQ(recorder_->events, c.expected) << int(c.event);
  }
  recorder_->events.clear();
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  // RunFrame is still called while minimised, but the engine's frame count must stand still until
  // the window is restored.
  const int frameCount = Time::frameCount();
  Frames(3);
  EXPECT_EQ(Time::frameCount(), frameCount) << "no frame runs while minimised";
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frames(1);
  EXPECT_GT(Time::frameCount(), frameCount);
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheGame) {
  bool quit = false;
  // Points the recorder at a local variable, so the result can be read without relying on the
  // component after the quit.
  recorder_->quitFlag = &quit;
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(window_.RunFrame(1.0f / 60));
  EXPECT_TRUE(quit);
}

TEST_F(WindowTest, EscapeIsTheBackKey) {
  Key(SDLK_ESCAPE, true);
  Frames(1);
  Key(SDLK_ESCAPE, false);
  Frames(2);
  // Press, hold and release make one back press, not one for each key event or frame held.
  EXPECT_EQ(recorder_->backs, 1);
}

TEST_F(WindowTest, MouseWheelIsATwoFingerPinchAboutThePointer) {
  const Vector2 at{270, 300};
  // The wheel event is given no position here, so the pointer has to be in place beforehand.
  Mouse(SDL_MOUSEMOTION, at);
  Frames(1);
  recorder_->frames.clear();
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.preciseY = 2;
  SDL_PushEvent(&e);
  Frames(3);
  // A real pause without wheel events. The frames after it must show the fingers lifted, and then
  // no touches left.
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  Frames(3);
  const auto& f = recorder_->frames;
  ASSERT_GE(f.size(), 3u);
  ASSERT_EQ(f[0].size(), 2u);
  EXPECT_EQ(f[0][0].phase, TouchPhase::Began);
  const auto dist = [](const std::vector<TouchPoint>& t) {
    return Distance(t[0].position, t[1].position);
  };
  const auto mid = [](const std::vector<TouchPoint>& t) {
    return (t[0].position + t[1].position) * 0.5f;
  };
  // The pinch is centred on the pointer, so a zoom driven by it keeps to the point the user is
  // aiming at.
  EXPECT_NEAR(mid(f[0]).x, at.x, 1);
  EXPECT_NEAR(mid(f[0]).y, at.y, 1);
  ASSERT_EQ(f[1].size(), 2u);
  EXPECT_EQ(f[1][0].phase, TouchPhase::Moved);
  EXPECT_GT(dist(f[1]), dist(f[0]) * 1.2f) << "wheel up spreads the fingers";
  bool ended = false;
  // Which frame carries the end depends on real time, so the whole record is searched for it.
  for (const auto& fr : f)
    for (const auto& t : fr) ended |= t.phase == TouchPhase::Ended;
  EXPECT_TRUE(ended) << "the pinch ends when the wheel rests";
  EXPECT_TRUE(f.back().empty());
}

TEST_F(WindowTest, SteadyFramesRenderNoText) {
  Frames(5);
  // Counts run on from the start of the window, so later checks compare with this snapshot and not
  // with fixed numbers.
  const auto before = window_.Counters();
  EXPECT_GT(before.cachedTexts, 5u);
  Frames(30);
  EXPECT_EQ(window_.Counters().textRenders, before.textRenders);
  // A changed text is rendered once, then cached again.
  GameObject::Find("Canvas/Panel/Count")->GetComponent<Text>()->text = "Taps: 99";
  Frames(10);
  // Exactly one more than before, though the new text was on screen for ten frames.
  EXPECT_EQ(window_.Counters().textRenders, before.textRenders + 1);
  // A panel scaled (as a pop-in tween does) draws its texts scaled, without rendering them anew.
  GameObject* panel = GameObject::Find("Canvas/Panel");
  for (float k : {0.2f, 0.5f, 0.8f, 1.0f}) {
    panel->transform().localScale = {k, k, 1};
    Frames(1);
  }
  EXPECT_EQ(window_.Counters().textRenders, before.textRenders + 1);
}

TEST_F(WindowTest, AResizedWindowLetterboxesTheCanvas) {
  SDL_Window* w = nullptr;
  // SDL numbers its windows from 1, and earlier tests in the same process may have used up some
  // ids, so the first live one is taken.
  for (Uint32 id = 1; id < 16 && !w; ++id) w = SDL_GetWindowFromID(id);
  ASSERT_NE(w, nullptr);
  SDL_SetWindowSize(w, 800, 600);
  Frames(3);
  const Shot s = Screenshot("wide");
  ASSERT_EQ(s.w, 800);
  ASSERT_EQ(s.h, 600);
  EXPECT_EQ(Input::screenSize(), (Vector2{800, 600}));
  const Rect canvas = UI::CanvasToScreen(Rect{0, 0, kCanvasWidth, kCanvasHeight});
  // Height is the limit here: a 9:16 canvas 600 high is 337.5 wide, which leaves (800 - 337.5) / 2
  // = 231.25 on either side.
  EXPECT_NEAR(canvas.h, 600, 0.5f);
  EXPECT_NEAR(canvas.x, (800 - canvas.w) / 2, 0.5f) << "centred";
  // The panel stays inside the 9:16 box; beside it the 3D view goes on.
  const Rect panel = ScreenRectOf("Canvas/Panel");
  EXPECT_GE(panel.x, canvas.x);
  EXPECT_LE(panel.x + panel.w, canvas.x + canvas.w + 0.5f);
  EXPECT_GT(Luma(s.At({panel.x + panel.w / 2, panel.y + 4})), 2300);
  // Sampled 20 pixels outside the canvas at the same height as the panel, where the near-white
  // panel must not reach.
  EXPECT_LT(Luma(s.At({canvas.x - 20, panel.y + 4})), 2300);
  // And input lands where things are drawn: a click on the button still counts.
  const Rect b = ScreenRectOf("Canvas/Panel/Button");
  Click({b.x + b.w * 0.2f, b.y + b.h / 2});
  EXPECT_EQ(TextOf("Canvas/Panel/Count"), "Taps: 1");
}

TEST_F(WindowTest, FrameStatsCountEveryDrawnFrame) {
  Frames(20);
  const front::FrameStats s = window_.Stats();
  // A lower bound, since the frames run in SetUp may be counted as well.
  EXPECT_GE(s.frames, 20u);
  EXPECT_GT(s.drawMedianMs, 0);
  EXPECT_GE(s.drawP99Ms, s.drawMedianMs);
  EXPECT_GE(s.logicP99Ms, s.logicMedianMs);
}

}  // namespace
}  // namespace vz
