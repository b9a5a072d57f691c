// UI control model: layout on the reference canvas, letterboxed screen mapping,
// hit-testing, taps turned into clicks, and the controls' own rules.
#include "engine/ui.h"

#include <limits>

#include "engine_test_support.h"

namespace vz::test {
namespace {

// Fixture with one root Canvas, made before the test body and with no frame run yet. Layout and
// hit-test queries can be made straight away. Touches and ScrollRect positions take effect only
// once rt.Frame runs.
struct UiTest : EngineTest {
  GameObject* canvas = nullptr;
  void SetUp() override {
    canvas = &GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A control under `parent`, centre-anchored, at anchored position `pos` with `size`.
  GameObject& Make(const char* name, GameObject& parent, Vector2 pos, Vector2 size) {
    auto& g = GameObject::Create(name, &parent.transform());
    // This local rt hides the fixture's rt, so the lines below set up the RectTransform and not
    // the engine under test.
    auto& rt = g.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    // Anchored positions count y upwards while canvas rectangles count it downwards from the top.
    // On the 1080 x 1920 canvas, pos (100, 200) puts the centre at (640, 760).
    rt.SetAnchoredPosition(pos);
    return g;
  }
  Button& MakeButton(const char* name, GameObject& parent, Vector2 pos, Vector2 size, int* clicks) {
    auto& g = Make(name, parent, pos, size);
    // The Image is the graphic that taps land on; the Button on the same object receives the
    // click.
    g.AddComponent<Image>();
    auto& b = g.AddComponent<Button>();
    // The listener keeps the raw pointer, so the counter must live for as long as the button can
    // be clicked.
    b.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // A tap at a canvas point (screen = canvas at the default 1080 x 1920).
  void Tap(Vector2 p, Vector2 release) {
    // Press, move and release each get a frame of their own, so the controls see the phases one
    // after another. The click has been delivered by the time this returns. With release equal to
    // p the finger simply rests in the middle frame.
    rt.TouchDown(0, p);
    rt.Frame(0.02f);
    rt.TouchMove(0, release);
    rt.Frame(0.02f);
    rt.TouchUp(0, release);
    rt.Frame(0.02f);
  }
};

TEST_F(UiTest, RectTransformLayoutOnTheReferenceCanvas) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, size, pos;
    Rect expected;
  };
  // Sizes add to the anchored span and may be negative. In "stretched with margins" the width is
  // 1080 - 40 = 1040 and the height 1920 - 100 = 1820, which centred leaves 20 and 50 at the
  // sides. In "bottom strip" the pivot is the lower edge, 30 above the canvas bottom, so that edge
  // is at 1890 and the top at 1890 - 150 = 1740.
  std::vector<Case> cases = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {100, 200}, {540, 710, 200, 100}},
      {"stretched full", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {-40, -100},
       {0, 0},
       {20, 50, 1040, 1820}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {300, 80}, {10, -20}, {10, 20, 300, 80}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 150}, {0, 30}, {0, 1740, 1080, 150}},
  };
  for (auto& c : cases) {
    // The objects pile up under one canvas. Siblings do not affect each other's layout, so nothing
    // has to be removed between cases.
    auto& g = GameObject::Create(c.what, &canvas->transform());
    auto& r = g.AddComponent<RectTransform>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.sizeDelta = c.size;
    r.SetAnchoredPosition(c.pos);
    Rect got = r.CanvasRect();
    EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.what;
    EXPECT_NEAR(got.w, c.expected.w, 1e-3) << c.what;
    EXPECT_NEAR(got.h, c.expected.h, 1e-3) << c.what;
  }
}

TEST_F(UiTest, ChildRectFollowsParentRectAndScale) {
  auto& panel = Make("Panel", *canvas, {0, 0}, {400, 400});  // (340, 760) .. (740, 1160)
  auto& child = GameObject::Create("Child", &panel.transform());
  auto& r = child.AddComponent<RectTransform>();
  // Anchor and pivot are both the top-right corner, so the child's corner sits on the panel's at
  // (740, 760) and the box reaches 100 to the left and 50 down from there.
  r.anchorMin = {1, 1};
  r.anchorMax = {1, 1};
  r.pivot = {1, 1};
  r.sizeDelta = {100, 50};
  EXPECT_EQ(r.CanvasRect(), (Rect{640, 760, 100, 50}));
  panel.transform().localScale = {0.5f, 0.5f, 1};  // scaled about the panel's pivot (centre)
  // Halving about (540, 960) brings the shared corner from (740, 760) to (640, 860) and the child
  // to 50 x 25, hence x = 640 - 50 = 590. No frame runs in between: the rectangle has to follow
  // the current scale when it is asked for.
  EXPECT_EQ(r.CanvasRect(), (Rect{590, 860, 50, 25}));
}

// Frames nest through objects without a RectTransform, start again at an inner Canvas, and
// nest however deep a hierarchy goes.
TEST_F(UiTest, FramesNestThroughPlainObjectsInnerCanvasesAndDeepChains) {
  auto& panel = Make("Panel", *canvas, {100, 0}, {400, 400});  // centre (640, 960)
  auto& plain = GameObject::Create("Plain", &panel.transform());  // no RectTransform: passed through
  // This offset must not show up in the result. InPlain is laid out from the panel's centre: (640
  // + 10, 960 - 20) = (650, 940), less half its size gives (630, 920).
  plain.transform().localPosition = {500, 500, 0};
  auto& inPlain = Make("InPlain", plain, {10, 20}, {40, 40});
  EXPECT_EQ(inPlain.GetComponent<RectTransform>()->CanvasRect(), (Rect{630, 920, 40, 40}));
  auto& inner = GameObject::Create("Inner", &panel.transform());
  inner.AddComponent<RectTransform>();
  inner.AddComponent<Canvas>();  // its children are laid on the canvas again
  auto& inInner = Make("InInner", inner, {10, 20}, {40, 40});
  // The panel's shift of 100 is gone here: the centre is (540 + 10, 960 - 20) = (550, 940),
  // counted from the canvas centre again.
  EXPECT_EQ(inInner.GetComponent<RectTransform>()->CanvasRect(), (Rect{530, 920, 40, 40}));
  // A chain of 150 boxes, each 2 to the right and 1 up of its parent, every third one scaled
  // by a half about its centre.
  struct Step {
    int depth;
    Rect expected;
  };
  GameObject* parent = canvas;
  // The loop keeps its own running centre and scale, so the expected rectangles come from plain
  // arithmetic rather than from the code under test.
  float x = 540, y = 960, scale = 1;  // the parent's centre on the canvas, y down
  std::vector<Step> expected;
  std::vector<RectTransform*> boxes;
  for (int d = 1; d <= 150; ++d) {
    auto& box = Make("Box", *parent, {2, 1}, {20, 10});
    // The step to a box is measured in its parent's scale, so it is added before the box's own
    // scale is applied. Box 3 still moves by (2, -1); box 4, inside the halved box 3, moves by (1,
    // -0.5).
    x += 2 * scale;
    y -= 1 * scale;
    if (d % 3 == 0) box.transform().localScale = {0.5f, 0.5f, 1};
    // A box's own scale shrinks its rectangle about its centre without moving that centre, and is
    // then handed down to its children. Box 3 is therefore 10 x 5 on the canvas although its
    // sizeDelta is 20 x 10.
    const float own = d % 3 == 0 ? scale * 0.5f : scale;
    if (d == 1 || d == 63 || d == 64 || d == 65 || d == 100 || d == 150)
      expected.push_back({d, {x - 10 * own, y - 5 * own, 20 * own, 10 * own}});
    boxes.push_back(box.GetComponent<RectTransform>());
    scale = own;
    parent = &box;
  }
  for (const Step& s : expected) {
    const Rect got = boxes[static_cast<size_t>(s.depth - 1)]->CanvasRect();
    // The centres settle towards (552, 954), because each run of three boxes adds half as much as
    // the one before. By depth 150 the scale is 0.5 to the 50th power, so the expected size is
    // practically zero.
    EXPECT_NEAR(got.x, s.expected.x, 1e-2) << "depth " << s.depth;
    EXPECT_NEAR(got.y, s.expected.y, 1e-2) << "depth " << s.depth;
    EXPECT_NEAR(got.w, s.expected.w, 1e-4) << "depth " << s.depth;
    EXPECT_NEAR(got.h, s.expected.h, 1e-4) << "depth " << s.depth;
    const Vector2 size = boxes[static_cast<size_t>(s.depth - 1)]->RectSize();
    // RectSize is the size before scaling, so it stays exactly 20 x 10 at depths where the canvas
    // rectangle has all but vanished.
    EXPECT_EQ(size.x, 20) << "depth " << s.depth;
    EXPECT_EQ(size.y, 10) << "depth " << s.depth;
    Rect both;
    Vector2 bothSize;
    boxes[static_cast<size_t>(s.depth - 1)]->CanvasRectAndSize(both, bothSize);
    // The combined query must give exactly what the two single queries give, hence equality and no
    // tolerance.
    EXPECT_EQ(both, got) << "depth " << s.depth;
    EXPECT_EQ(bothSize.x, size.x) << "depth " << s.depth;
    EXPECT_EQ(bothSize.y, size.y) << "depth " << s.depth;
  }
}

TEST_F(UiTest, ScreenMappingIsLetterboxed) {
  struct Case {
    Vector2 screen;
    Vector2 canvasPoint, screenPoint;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and what is left over is split
  // evenly. For 1080 x 1080 that is 0.5625: the canvas is 607.5 wide and starts at (1080 - 607.5)
  // / 2 = 236.25. For 1000 x 3000 the width decides and the bands are above and below.
  for (Case c :
       {Case{{1080, 1920}, {540, 960}, {540, 960}}, Case{{540, 960}, {1080, 1920}, {540, 960}},
        Case{{1080, 1080}, {0, 0}, {236.25f, 0}},
        Case{{1000, 3000}, {0, 0}, {0, (3000 - 1920 * (1000 / 1080.0f)) / 2}}}) {
    // Changing the screen size alone leaves the canvas 1920 high, which is why the 1000 x 3000
    // screen still gets bands.
    rt.SetScreenSize(c.screen);
    Vector2 s = UI::CanvasToScreen(c.canvasPoint);
    EXPECT_NEAR(s.x, c.screenPoint.x, 1e-2);
    EXPECT_NEAR(s.y, c.screenPoint.y, 1e-2);
    // Mapping back must return the starting point, since touches arrive in screen points and are
    // tested on the canvas.
    Vector2 back = UI::ScreenToCanvas(s);
    EXPECT_NEAR(back.x, c.canvasPoint.x, 1e-2);
    EXPECT_NEAR(back.y, c.canvasPoint.y, 1e-2);
  }
}

// The canvas keeps 1080 across and takes the screen's shape between 9:16 and 9:21.
TEST_F(UiTest, CanvasHeightFollowsTheScreenShapeWithinNineSixteenToNineTwentyOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vector2 screen;
    float height;
  };
  // The height is 1080 * h / w held between 1920 and 2520: 720 x 1600 gives 2400, while 1000 x
  // 3000 would give 3240 and is cut to 2520. Sizes that are zero, negative or NaN fall back to
  // 1920, and an infinite height ends at the upper limit.
  for (const Case& c : {
           Case{"9:16 phone", {1080, 1920}, 1920},
           Case{"9:16 desktop window", {540, 960}, 1920},
           Case{"9:18", {1080, 2160}, 2160},
           Case{"9:19.5 (390 x 844 css)", {1170, 2532}, 1080 * 2532 / 1170.0f},
           Case{"9:20", {720, 1600}, 2400},
           Case{"9:21", {1080, 2520}, 2520},
           Case{"taller than 9:21", {1000, 3000}, 2520},
           Case{"square", {1080, 1080}, 1920},
           Case{"landscape desktop", {1920, 1080}, 1920},
           Case{"empty", {0, 0}, 1920},
           Case{"no width", {0, 900}, 1920},
           Case{"negative", {-540, 960}, 1920},
           Case{"NaN", {nan, 960}, 1920},
           Case{"infinite height", {1080, inf}, 2520},
       }) {
    EXPECT_NEAR(UI::CanvasHeightFor(c.screen), c.height, 1e-2) << c.what;
  }
}

TEST_F(UiTest, ATallCanvasMapsOntoItsScreenWithoutBands) {
  EXPECT_FLOAT_EQ(UI::CanvasHeight(), kCanvasHeight) << "headless runs keep the reference";
  struct Case {
    float set, height;
    Vector2 screen;
    Vector2 canvasPoint, screenPoint;
  };
  // The set height is clamped as well: 9999 becomes 2520 and 100 becomes 1920. On the 1080 x 2800
  // screen the scale stays 1, so (2800 - 2520) / 2 = 140 is left above and below. On 1920 x 1080
  // the column is 1920 * 0.5625 = 1080 high and 607.5 wide.
  for (const Case& c : {
           Case{2340, 2340, {390, 845}, {1080, 2340}, {390, 845}},
           Case{2520, 2520, {1080, 2520}, {540, 0}, {540, 0}},
           // Beyond 9:21 the bands come back, evenly.
           Case{9999, 2520, {1080, 2800}, {0, 0}, {0, 140}},
           // A wider screen than the canvas: a centred column.
           Case{1920, 1920, {1920, 1080}, {0, 0}, {(1920 - 607.5f) / 2, 0}},
           Case{100, 1920, {1080, 1920}, {1080, 1920}, {1080, 1920}},
       }) {
    UI::SetCanvasHeight(c.set);
    rt.SetScreenSize(c.screen);
    EXPECT_FLOAT_EQ(UI::CanvasHeight(), c.height);
    EXPECT_FLOAT_EQ(UI::ReferenceSize().y, c.height);
    const Vector2 s = UI::CanvasToScreen(c.canvasPoint);
    EXPECT_NEAR(s.x, c.screenPoint.x, 1e-2) << c.set;
    EXPECT_NEAR(s.y, c.screenPoint.y, 1e-2) << c.set;
    const Vector2 back = UI::ScreenToCanvas(s);
    EXPECT_NEAR(back.x, c.canvasPoint.x, 1e-2);
    EXPECT_NEAR(back.y, c.canvasPoint.y, 1e-2);
  }
  // A stretched object covers the taller canvas; one anchored at the top stays at its edge.
  UI::SetCanvasHeight(2520);
  rt.SetScreenSize({1080, 2520});
  auto& full = Make("Full", *canvas, {0, 0}, {0, 0});
  full.GetComponent<RectTransform>()->anchorMin = {0, 0};
  full.GetComponent<RectTransform>()->anchorMax = {1, 1};
  auto& top = Make("Top", *canvas, {0, -100}, {1080, 200});
  // Both anchors lie on the top edge, so the centre is 100 below it. With a height of 200 the box
  // starts at exactly 0, whatever the canvas height is.
  top.GetComponent<RectTransform>()->anchorMin = top.GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
  const Rect f = full.GetComponent<RectTransform>()->CanvasRect();
  const Rect t = top.GetComponent<RectTransform>()->CanvasRect();
  EXPECT_NEAR(f.h, 2520, 1e-3);
  EXPECT_NEAR(t.y, 0, 1e-3);
}

TEST_F(UiTest, HitTestPicksTheTopmostTarget) {
  int under = 0, over = 0, side = 0;
  Button& a = MakeButton("Under", *canvas, {0, 0}, {400, 400}, &under);
  Button& b = MakeButton("Over", *canvas, {100, 0}, {400, 400}, &over);
  auto& other = GameObject::Create("Popup");
  // A second root canvas, made after the first. Its lower sorting order must outweigh its later
  // place in the hierarchy.
  other.AddComponent<Canvas>().sortingOrder = -1;  // drawn below, although later
  Button& c = MakeButton("Side", other, {-100, 0}, {400, 400}, &side);
  struct Case {
    Vector2 canvasPoint;
    Button* expected;
  };
  // All three span y 760 to 1160; across, Under covers 340 to 740, Over 440 to 840 and Side 240 to
  // 640. At x = 400 Under and Side overlap and the higher order wins, at 600 all three do and Over
  // wins, and at 300 only Side is there.
  for (Case cs : {Case{{400, 960}, &a}, Case{{600, 960}, &b}, Case{{300, 960}, &c},
                  Case{{1000, 100}, nullptr}})
    EXPECT_EQ(UI::ButtonAt(cs.canvasPoint), cs.expected) << cs.canvasPoint.x;

  b.interactable = false;  // a disabled button on top swallows the tap
  EXPECT_EQ(UI::ButtonAt({600, 960}), nullptr);
  b.interactable = true;
  auto& group = b.gameObject().AddComponent<CanvasGroup>();
  // Turning off a group's interaction acts like disabling the button: the graphic still takes the
  // tap, so Under does not get it.
  group.interactable = false;
  EXPECT_EQ(UI::ButtonAt({600, 960}), nullptr);
  group.blocksRaycasts = false;  // lets the tap through to the button below
  EXPECT_EQ(UI::ButtonAt({600, 960}), &a);
  b.gameObject().SetActive(false);
  // Blocking is switched on again so that the inactive object is the only reason left for Over to
  // be skipped.
  group.blocksRaycasts = true;
  EXPECT_EQ(UI::ButtonAt({600, 960}), &a);

  auto& blocker = Make("Blocker", *canvas, {0, 0}, {1080, 1920});
  // An image without a button still ends the search. The result is null and not the button
  // underneath, until raycastTarget is turned off.
  blocker.AddComponent<Image>();
  EXPECT_EQ(UI::ButtonAt({400, 960}), nullptr);
  blocker.GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(UI::ButtonAt({400, 960}), &a);
}

// What each component is to the UI is noted as it is added: a component added to an object
// that is already laid out and hit-tested changes both at once.
TEST_F(UiTest, ComponentsAddedLaterChangeLayoutAndHitsAtOnce) {
  auto& holder = GameObject::Create("Holder", &canvas->transform());  // plain at first
  auto& leaf = Make("Leaf", holder, {100, 0}, {200, 100});
  auto& late = GameObject::Create("Late", &canvas->transform());  // nothing at first
  // This frame takes an order snapshot while Holder is plain and Late has no components, so the
  // steps below change objects that the snapshot has already seen.
  rt.Frame(0.02f);
  const RectTransform& leafRect = *leaf.GetComponent<RectTransform>();
  const Vector2 leafCentre{640, 960};
  Button* leafButton = nullptr;
  Button* lateButton = nullptr;
  ScrollRect* scroll = nullptr;
  struct Step {
    const char* what;
    std::function<void()> add;
    Rect leafRect;
    std::function<bool()> holds;
  };
  // The steps build on one another and must run in this order. Their functions capture by
  // reference, because the buttons and the scroll view are null until the step that adds them.
  const std::vector<Step> steps = {
      {"a plain object passes its parent's frame", [] {}, {540, 910, 200, 100},
       [&] { return UI::ButtonAt(leafCentre) == nullptr; }},
      {"a RectTransform added to the plain parent nests the leaf in it",
       [&] {
         auto& r = holder.AddComponent<RectTransform>();
         r.sizeDelta = {400, 400};
         // Holder's centre moves to (340, 960), so the leaf's goes from 640 to 340 + 100 = 440 and
         // its left edge to 340. The Canvas added in the next step undoes this and brings the edge
         // back to 540.
         r.SetAnchoredPosition({-200, 0});
       },
       {340, 910, 200, 100}, [] { return true; }},
      {"a Canvas added to the parent starts the leaf's frame there",
       [&] { holder.AddComponent<Canvas>(); }, {540, 910, 200, 100}, [] { return true; }},
      {"an image and a button added to the leaf take taps",
       [&] {
         leaf.AddComponent<Image>();
         leafButton = &leaf.AddComponent<Button>();
       },
       {540, 910, 200, 100}, [&] { return UI::ButtonAt(leafCentre) == leafButton; }},
      {"a group added above stops interaction and fades",
       [&] {
         auto& g = holder.AddComponent<CanvasGroup>();
         g.interactable = false;
         g.alpha = 0.5f;
       },
       {540, 910, 200, 100},
       [&] {
         return UI::ButtonAt(leafCentre) == nullptr && !UI::GroupsAllowInteraction(leaf) &&
                UI::EffectiveAlpha(leaf) == 0.5f;
       }},
      {"a scroll view added to the leaf is found under the finger",
       [&] { scroll = &leaf.AddComponent<ScrollRect>(); }, {540, 910, 200, 100},
       [&] { return UI::ScrollRectAt(leafCentre) == scroll; }},
      {"an object laid out after the last order snapshot is hit-tested",
       [&] {
         auto& r = late.AddComponent<RectTransform>();
         r.sizeDelta = {100, 100};
         // The centre lands at (540 - 400, 960 - 600) = (140, 360), the point tested below and
         // well clear of the leaf.
         r.SetAnchoredPosition({-400, 600});
         late.AddComponent<Image>();
         lateButton = &late.AddComponent<Button>();
       },
       {540, 910, 200, 100}, [&] { return UI::ButtonAt({140, 360}) == lateButton; }},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.add();
    // Checked before any frame runs, so neither layout nor hit-testing may wait for the next
    // snapshot.
    const Rect r = leafRect.CanvasRect();
    EXPECT_EQ(r.x, st.leafRect.x);
    EXPECT_EQ(r.y, st.leafRect.y);
    EXPECT_EQ(r.w, st.leafRect.w);
    EXPECT_EQ(r.h, st.leafRect.h);
    EXPECT_TRUE(st.holds());
    rt.Frame(0.02f);  // and the same again after a frame's order snapshot
    EXPECT_EQ(leafRect.CanvasRect().x, st.leafRect.x);
    EXPECT_TRUE(st.holds());
  }
}

// The topmost target: of the hits of the highest sorting order, the last in hierarchy order;
// nested canvases lift their subtree, overlays without targets take nothing, and orders are read
// as they stand at each test.
TEST_F(UiTest, TheTopmostHitFollowsSortingOrdersNestedCanvasesAndHierarchyOrder) {
  int clicks = 0;
  Button& back = MakeButton("Back", *canvas, {0, 0}, {1080, 1920}, &clicks);
  Button& mid = MakeButton("Mid", *canvas, {0, 0}, {400, 400}, &clicks);
  auto& group = GameObject::Create("Group", &canvas->transform());
  auto& inner = GameObject::Create("Inner", &group.transform());
  // Only the nested Canvas lifts Lifted above the controls of the outer canvas; Group between them
  // is a plain object.
  Canvas& innerCanvas = inner.AddComponent<Canvas>();
  innerCanvas.sortingOrder = 2;
  Button& lifted = MakeButton("Lifted", inner, {-300, 0}, {200, 200}, &clicks);
  Button& front = MakeButton("Front", *canvas, {300, 0}, {200, 200}, &clicks);
  Button& outer = MakeButton("Outer", *canvas, {0, 600}, {300, 300}, &clicks);
  Button& knob = MakeButton("Knob", outer.gameObject(), {0, 0}, {100, 100}, &clicks);
  auto& overlay = GameObject::Create("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  auto& veil = Make("Veil", overlay, {0, 0}, {1080, 1920});
  Image& veilImage = veil.AddComponent<Image>();
  veilImage.raycastTarget = false;
  auto& below = GameObject::Create("Below");
  below.AddComponent<Canvas>().sortingOrder = -1;
  MakeButton("Under", below, {0, 0}, {1080, 1920}, &clicks);
  rt.Frame(0.02f);
  struct Case {
    const char* what;
    std::function<void()> change;
    Vector2 point;
    Button* expected;
  };
  // Changes stay in force for the cases after them. With the inner canvas at -2, Lifted falls
  // behind Back on order 0. The veil on order 5 has an image but no button, so once it takes taps
  // the answer is null.
  const std::vector<Case> cases = {
      {"the later of two on one order", [] {}, {540, 960}, &mid},
      {"a later sibling beside it", [] {}, {840, 960}, &front},
      {"a button inside a button", [] {}, {540, 360}, &knob},
      {"around the inner button", [] {}, {440, 360}, &outer},
      {"a nested canvas of a higher order", [] {}, {240, 960}, &lifted},
      {"an order above the canvas below", [] {}, {100, 100}, &back},
      {"the nested canvas lowered", [&] { innerCanvas.sortingOrder = -2; }, {240, 960}, &back},
      {"the nested canvas raised again", [&] { innerCanvas.sortingOrder = 3; }, {240, 960},
       &lifted},
      {"an overlay that takes taps covers all",
       [&] { veilImage.raycastTarget = true; }, {540, 960}, nullptr},
      {"the overlay let through again", [&] { veilImage.raycastTarget = false; }, {540, 960},
       &mid},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.change();
    EXPECT_EQ(UI::ButtonAt(k.point), k.expected);
  }
  // Made inside a phase, under an early object, before the next snapshot: still found on top.
  struct Spawner : Component {
    VZ_COMPONENT(Spawner)
    GameObject* under = nullptr;
    Button* made = nullptr;
    Button* seen = nullptr;
    void Update() override {
      // The button is made once, in the first Update; later frames leave it and the recorded
      // answer alone.
      if (made) return;
      auto& c = GameObject::Create("LateCanvas", &under->transform());
      c.AddComponent<Canvas>().sortingOrder = 7;
      auto& g = GameObject::Create("Late", &c.transform());
      g.AddComponent<RectTransform>().sizeDelta = {100, 100};
      g.AddComponent<Image>();
      made = &g.AddComponent<Button>();
      // Asked within the same Update, before a new snapshot can include the objects just made.
      seen = UI::ButtonAt({540, 960});
    }
  };
  auto& spawner = GameObject::Create("Spawner").AddComponent<Spawner>();
  // Back is the first child of the canvas, so by hierarchy order alone the new button would lie
  // below Mid. Order 7 has to lift it above everything else at this point.
  spawner.under = &back.gameObject();
  rt.Frame(0.02f);
  // Without this check, two null pointers would compare equal below and a spawner that never ran
  // would pass.
  ASSERT_NE(spawner.made, nullptr);
  EXPECT_EQ(spawner.seen, spawner.made);
  EXPECT_EQ(UI::ButtonAt({540, 960}), spawner.made);
}

TEST_F(UiTest, ChildGraphicOfAButtonTapsTheButton) {
  int clicks = 0;
  Button& b = MakeButton("B", *canvas, {0, 0}, {400, 200}, &clicks);
  auto& label = Make("Label", b.gameObject(), {0, 0}, {300, 100});
  label.AddComponent<Image>();
  // The point lies on the label, which has no Button of its own, so the hit is passed up to the
  // button that contains it.
  EXPECT_EQ(UI::ButtonAt({540, 960}), &b);
}

TEST_F(UiTest, TapBecomesAClickOnlyWhenItStaysOnTheButton) {
  int clicks = 0, other = 0;
  MakeButton("B", *canvas, {0, 0}, {400, 200}, &clicks);
  MakeButton("C", *canvas, {0, 400}, {400, 200}, &other);
  struct Case {
    const char* what;
    Vector2 press, release;
    int clicks;
  };
  // Staying on the button is not enough. The drag to x = 600 ends inside B, which spans 340 to
  // 740, yet moving 60 cancels the click, while the small slide of about 9 does not. Releasing at
  // (540, 560) is over C, which must not get a click from a press that began on B.
  for (Case c :
       {Case{"still", {540, 960}, {540, 960}, 1}, Case{"small slide", {540, 960}, {548, 964}, 1},
        Case{"drag", {540, 960}, {600, 960}, 0},
        Case{"slid off to another button", {540, 960}, {540, 560}, 0},
        Case{"outside", {50, 50}, {50, 50}, 0}}) {
    clicks = 0;
    Tap(c.press, c.release);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
  EXPECT_EQ(other, 0);
}

TEST_F(UiTest, TwoQuickTapsBetweenTwoFramesAreTwoClicks) {
  int clicks = 0;
  MakeButton("B", *canvas, {0, 0}, {400, 200}, &clicks);
  rt.Frame(0.02f);
  for (int tap = 0; tap < 2; ++tap) {  // a fast double tap in the window, inside one frame
    rt.TouchDown(0, {540, 960});
    rt.TouchUp(0, {540, 960});
  }
  // The events are queued and handed out one phase per frame, so four frames are needed. Merging
  // them into a single frame would lose a click.
  for (int i = 0; i < 4; ++i) rt.Frame(0.02f);  // down, up, down, up
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, TapWithScreenScalingAndExplicitTouches) {
  int clicks = 0;
  MakeButton("B", *canvas, {0, 0}, {400, 200}, &clicks);
  rt.SetScreenSize({540, 960});
  // Touch positions are in screen points. At half size (270, 480) maps to (540, 960), the centre
  // of the button. The finger id is 3, so clicks do not depend on finger 0.
  rt.SetTouches({TouchPoint{3, {270, 480}, {}, 0, TouchPhase::Began}});
  rt.Frame(0.02f);
  rt.SetTouches({TouchPoint{3, {270, 480}, {}, 0.02f, TouchPhase::Ended}});
  rt.Frame(0.02f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ListenerThatThrowsDoesNotStopTheOthers) {
  int clicks = 0;
  Button& b = MakeButton("B", *canvas, {0, 0}, {400, 200}, &clicks);
  b.AddListener([] { throw std::runtime_error("listener failed"); });
  b.AddListener([&] { ++clicks; });
  // The throwing listener sits between two that count. Both must run, the exception must not leave
  // Click, and its message goes to the log.
  b.Click();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(log.Has("listener failed"));
}

TEST_F(UiTest, ButtonColoursFollowState) {
  int clicks = 0;
  Button& b = MakeButton("B", *canvas, {0, 0}, {400, 200}, &clicks);
  b.colors.normalColor = {1, 0, 0, 1};
  b.colors.pressedColor = {0, 1, 0, 1};
  b.colors.disabledColor = {0, 0, 1, 1};
  b.colors.selectedColor = {1, 1, 0, 1};
  EXPECT_EQ(b.CurrentColor(), b.colors.normalColor);
  rt.TouchDown(0, {540, 960});
  rt.Frame(0.02f);
  EXPECT_EQ(b.CurrentColor(), b.colors.pressedColor);
  rt.TouchUp(0, {540, 960});
  rt.Frame(0.02f);
  EXPECT_EQ(b.CurrentColor(), b.colors.normalColor);
  // Selected replaces the normal colour, and disabled wins over selected, as the button is still
  // selected when it is disabled below.
  b.selected = true;
  EXPECT_EQ(b.CurrentColor(), b.colors.selectedColor);
  b.interactable = false;
  EXPECT_EQ(b.CurrentColor(), b.colors.disabledColor);
  // Click called from code respects interactable too, so the count stays at the one from the tap.
  b.Click();
  EXPECT_EQ(clicks, 1);  // only the tap above
}

TEST_F(UiTest, SliderIsClamped) {
  auto& s = Make("S", *canvas, {0, 0}, {400, 40}).AddComponent<Slider>();
  s.minValue = 0;
  s.maxValue = 10;
  std::vector<float> seen;
  s.AddListener([&](float v) { seen.push_back(v); });
  struct Case {
    float set, expected;
  };
  // The cases run on one slider, each starting from the value the last one left. NaN leaves it at
  // 0, the value it already had, so the listener hears nothing and the list ends after three
  // entries.
  for (Case c : {Case{5, 5}, Case{15, 10}, Case{-3, 0}, Case{std::nanf(""), 0}}) {
    s.SetValue(c.set);
    EXPECT_EQ(s.value(), c.expected);
  }
  EXPECT_EQ(seen, (std::vector<float>{5, 10, 0}));  // only changes are reported
  s.wholeNumbers = true;
  s.SetValue(3.6f);
  EXPECT_EQ(s.value(), 4);
  // The value 3.6 was rounded to 4 first, and 4 on the range 0 to 10 is 0.4.
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
}

TEST_F(UiTest, InputFieldLimitFocusAndTyping) {
  auto& f = Make("F", *canvas, {0, 0}, {600, 100}).AddComponent<InputField>();
  f.characterLimit = 4;
  std::string ended;
  f.AddEndEditListener([&](const std::string& t) { ended = t; });
  // A tap is what gives the field focus, and the typed text below goes to the focused field.
  Tap({540, 960}, {540, 960});
  EXPECT_TRUE(f.isFocused);
  rt.TypeText("èàbcd");  // characters, not bytes
  // The two accented letters take two bytes each in UTF-8, so the four characters kept are six
  // bytes long. The d is dropped because the limit is already reached.
  EXPECT_EQ(f.text, "èàbc");
  // Submitting reports the final text to the end-edit listener and also takes the focus away.
  rt.SubmitText();
  EXPECT_EQ(ended, "èàbc");
  EXPECT_FALSE(f.isFocused);
}

// Characters as a reader counts them: an accent, a skin tone, a joined emoji or a flag is one;
// nothing is cut inside a byte sequence, even a broken one.
TEST(CutToCharacters, CountsWhatAReaderSeesAsOneCharacter) {
  struct Case {
    std::string text;
    int limit;
    std::string expected;
  };
  const std::string e = "e\u0301";                          // e + combining acute
  const std::string thumb = "\U0001F44D\U0001F3FD";         // thumbs up, medium skin tone
  const std::string family = "\U0001F469\u200D\U0001F467";  // woman ZWJ girl
  const std::string flag = "\U0001F1EE\U0001F1F9";          // IT
  // A limit of 0 means no limit. Three flags are six code points that pair up, so a limit of 2
  // keeps four of them. In the broken text the lone lead byte counts as one character and x as the
  // second, and the unfinished sequence after them is cut.
  const Case cases[] = {
      {"abcdef", 0, "abcdef"},
      {"abcdef", 4, "abcd"},
      {"èàbcd", 4, "èàbc"},
      {e + e + e, 2, e + e},
      {thumb + "x" + thumb, 2, thumb + "x"},
      {family + family, 1, family},
      {flag + flag + flag, 2, flag + flag},
      {"\xC3x\xE2\x82", 2, "\xC3x"},          // broken sequences count byte by byte
      {"\u0301\u0301ab", 1, "\u0301\u0301"},  // marks with no base go with the first
  };
  for (const Case& c : cases) EXPECT_EQ(CutToCharacters(c.text, c.limit), c.expected) << c.text;
  std::string zalgo = "a";
  for (int i = 0; i < 1000; ++i) zalgo += "\u0301";
  // The text is a single character of 1 + 1000 * 2 = 2001 bytes, so counting characters alone
  // would let it through whole. The result must stay within 24 * 16 * 2 = 768 bytes.
  EXPECT_LT(CutToCharacters(zalgo, 24).size(), 24u * 16 * 2 + 1) << "stacked marks are bounded";
}

TEST_F(UiTest, ScrollRectPlacesContentFromNormalisedPosition) {
  auto& view = Make("View", *canvas, {0, 0}, {400, 400});  // canvas y 760..1160
  auto& sr = view.AddComponent<ScrollRect>();
  auto& content = Make("Content", view, {0, 0}, {400, 1000});
  sr.content = content;
  // Position 1 shows the top of the content and 0 the bottom. The content is 1000 high in a view
  // of 400, so the whole range is 600 canvas units.
  sr.verticalNormalizedPosition = 1;
  rt.Frame(0.02f);
  EXPECT_NEAR(content.GetComponent<RectTransform>()->CanvasRect().y, 760, 1e-3);
  sr.verticalNormalizedPosition = 0;
  rt.Frame(0.02f);
  Rect r = content.GetComponent<RectTransform>()->CanvasRect();
  EXPECT_NEAR(r.y + r.h, 1160, 1e-3);
  sr.verticalNormalizedPosition = 5;  // clamped
  rt.Frame(0.02f);
  EXPECT_EQ(sr.verticalNormalizedPosition, 1.0f);
  // A drag upwards on the view scrolls towards the bottom.
  rt.TouchDown(0, {540, 1000});
  rt.Frame(0.02f);
  rt.TouchMove(0, {540, 700});
  rt.Frame(0.02f);
  // The finger went up 300 of the 600 units, so the position falls from 1 to 0.5. The frame after
  // the press matters: it lets the view take the touch before it moves.
  EXPECT_NEAR(sr.verticalNormalizedPosition, 0.5f, 1e-3);
}

TEST_F(UiTest, AScrollViewShownMidFrameIsLaidOutAtOnce) {
  auto& view = Make("View", *canvas, {0, 0}, {400, 400});  // canvas y 760..1160
  auto& sr = view.AddComponent<ScrollRect>();
  auto& content = Make("Content", view, {0, 0}, {400, 1000});
  sr.content = content;
  sr.verticalNormalizedPosition = 1;
  view.SetActive(false);
  rt.Frame(0.02f);
  // Set while the view is inactive, so no Update of the view applies it; showing the view has to
  // place the content by itself.
  sr.verticalNormalizedPosition = 0;
  // Shown by a tap's handler: before its first Update the content already sits at the bottom.
  view.SetActive(true);
  Rect r = content.GetComponent<RectTransform>()->CanvasRect();
  EXPECT_NEAR(r.y + r.h, 1160, 1e-3);
}

TEST_F(UiTest, RowsScrolledOutOfTheViewportTakeNoTaps) {
  auto& view = Make("View", *canvas, {0, 0}, {400, 400});  // canvas y 760..1160
  auto& viewport = Make("Viewport", view, {0, 0}, {400, 400});
  auto& sr = view.AddComponent<ScrollRect>();
  sr.viewport = viewport;
  auto& content = Make("Content", viewport, {0, 0}, {400, 1000});
  sr.content = content;
  sr.verticalNormalizedPosition = 1;  // top of the list shown: content y 760..1760
  int inside = 0, outside = 0;
  MakeButton("Visible", content, {0, 400}, {400, 100}, &inside);   // y 810..910
  MakeButton("Hidden", content, {0, -300}, {400, 100}, &outside);  // y 1510..1610
  // This frame places the content for position 1; the rows only have the y ranges noted above once
  // it has run.
  rt.Frame(0.02f);
  Tap({540, 860}, {540, 860});
  Tap({540, 1560}, {540, 1560});  // where the hidden row would be, outside the view
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 0);
  // The hidden row is inside the canvas and inside the content but below the viewport's edge at
  // 1160. The hit test itself leaves it out, not just the click.
  EXPECT_EQ(UI::ButtonAt({540, 1560}), nullptr);
}

TEST_F(UiTest, GroupAlphaMultipliesDown) {
  auto& panel = Make("Panel", *canvas, {0, 0}, {100, 100});
  auto& inner = Make("Inner", panel, {0, 0}, {10, 10});
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  // The object's own group counts together with those above it: 0.5 * 0.5 = 0.25. The canvas has
  // no group and keeps full alpha.
  EXPECT_FLOAT_EQ(UI::EffectiveAlpha(inner), 0.25f);
  EXPECT_FLOAT_EQ(UI::EffectiveAlpha(*canvas), 1.0f);
}

TEST_F(EngineTest, TouchPhasesDeltasAndBackKey) {
  std::vector<TouchPhase> phases;
  std::vector<Vector2> deltas;
  struct Reader : Component {
    VZ_COMPONENT(Reader)
    std::vector<TouchPhase>* phases = nullptr;
    std::vector<Vector2>* deltas = nullptr;
    int backs = 0;
    bool held = false;
    void Update() override {
      // One entry is recorded for each touch in each frame, so the lists also show that an ended
      // touch is gone in the next frame.
      for (int i = 0; i < Input::touchCount(); ++i) {
        phases->push_back(Input::GetTouch(i).phase);
        deltas->push_back(Input::GetTouch(i).deltaPosition);
      }
      backs += Input::backPressed();
      held = Input::backHeld();
    }
  };
  auto& r = GameObject::Create("R").AddComponent<Reader>();
  r.phases = &phases;
  r.deltas = &deltas;
  rt.TouchDown(1, {10, 10});
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  rt.TouchMove(1, {15, 30});
  rt.Frame(0.02f);
  rt.TouchUp(1, {15, 30});
  rt.Frame(0.02f);
  rt.TouchDown(2, {1, 1});  // a quick tap inside one frame still shows both phases
  rt.TouchUp(2, {1, 1});
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  // Finger 1 gives one entry in each of its four frames. The quick tap of finger 2 is spread over
  // two, and the last frame adds nothing.
  EXPECT_EQ(phases,
            (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                     TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
  // Entry 2 is the Moved frame: from (10, 10) to (15, 30) is a delta of (5, 20).
  EXPECT_EQ(deltas[2], (Vector2{5, 20}));
  rt.PressBack();
  rt.SetBackHeld(true);
  // Two frames tell the two inputs apart: the press is seen in one frame only, while held stays
  // true until it is set back.
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_EQ(r.backs, 1);
  EXPECT_TRUE(r.held);
  // An index out of range returns a touch in the Canceled phase and logs the error.
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Canceled);
  EXPECT_TRUE(log.Has("touch index 5 out of range"));
}

}  // namespace
}  // namespace vz::test
