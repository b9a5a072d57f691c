// Every screen on a canvas from 9:16 to 9:21: the room's bars keep to the canvas's edges, and
// the controls a player can reach stay on the screen without covering one another.
#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "flow_fixture.h"
#include "game/flow/scene_names.h"

namespace vz {
namespace {

using test::FlowTest;

struct Screen {
  std::string scene;
  float canvasHeight;
  int roomLevel = 1;
};

void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.scene << "_" << s.canvasHeight;
}

class TallCanvasTest : public FlowTest, public testing::WithParamInterface<Screen> {
 protected:
  void Show(const Screen& s) {
    if (s.scene != scene_names::CreaGiocatore) {
      PlayerDataClass r;
      r.roomLevel = s.roomLevel;
      r.nickname = "Giulia";
      r.coins = 123456;
      WriteSave(r);
    }
    runtime_ = std::make_unique<Runtime>();
    runtime_->SetScreenSize({kCanvasWidth, s.canvasHeight});
    UI::SetCanvasHeight(s.canvasHeight);
    runtime_->Boot(s.scene);
    Seconds(2);  // panels that open at the start have slid in
  }

  // The controls a tap at their centre reaches, as the player sees them.
  static std::vector<Selectable*> ReachableControls() {
    std::vector<Selectable*> all, out;
    for (GameObject* go : SceneManager::RootObjectsView()) go->GetComponentsInChildren(all);
    for (Selectable* s : all) {
      if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
      const auto* rt = s->gameObject().GetComponent<RectTransform>();
      if (!rt || UI::EffectiveAlpha(s->gameObject()) < 0.01f) continue;
      const Rect r = UI::ScreenRect(*rt);
      if (UI::SelectableAt({r.x + r.w / 2, r.y + r.h / 2}) == s) out.push_back(s);
    }
    return out;
  }
};

bool Inside(const GameObject& child, const GameObject& parent) {
  for (const Transform* t = child.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &parent) return true;
  return false;
}

float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

TEST_P(TallCanvasTest, ReachableControlsStayOnScreenAndApart) {
  const Screen& s = GetParam();
  Show(s);
  ASSERT_EQ(SceneManager::GetActiveSceneName(), s.scene);
  const std::vector<Selectable*> controls = ReachableControls();
  EXPECT_FALSE(controls.empty());
  for (size_t i = 0; i < controls.size(); ++i) {
    const GameObject& a = controls[i]->gameObject();
    const Rect ra = a.GetComponent<RectTransform>()->CanvasRect();
    EXPECT_GE(ra.x, -0.5f) << a.Path();
    EXPECT_GE(ra.y, -0.5f) << a.Path();
    EXPECT_LE(ra.x + ra.w, kCanvasWidth + 0.5f) << a.Path();
    EXPECT_LE(ra.y + ra.h, s.canvasHeight + 0.5f) << a.Path();
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const GameObject& b = controls[j]->gameObject();
      if (Inside(a, b) || Inside(b, a)) continue;
      const Rect rb = b.GetComponent<RectTransform>()->CanvasRect();
      EXPECT_LE(Overlap(ra, rb), 1.0f) << a.Path() << " covers " << b.Path();
    }
  }
}

std::vector<Screen> Screens() {
  std::vector<Screen> out;
  for (float h : {1920.0f, 2340.0f, 2520.0f}) {
    out.push_back({std::string(scene_names::CreaGiocatore), h});
    out.push_back({std::string(scene_names::Guardaroba), h});
    out.push_back({std::string(scene_names::RoomGuardaroba), h});
    for (int level : {1, 4, 8}) out.push_back({"Room" + std::to_string(level), h, level});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Canvases, TallCanvasTest, testing::ValuesIn(Screens()),
                         [](const testing::TestParamInfo<Screen>& info) {
                           std::string name = info.param.scene + "_" +
                                              std::to_string(int(info.param.canvasHeight));
                           std::replace_if(name.begin(), name.end(),
                                           [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

// The top bar touches the top edge and the bottom bar the bottom one; the room's view fills
// what lies between them.
TEST_F(TallCanvasTest, RoomBarsKeepToTheEdgesOfATallCanvas) {
  for (float h : {1920.0f, 2340.0f, 2520.0f}) {
    SCOPED_TRACE(h);
    Show({"Room1", h});
    GameObject* top = GameObject::Find("TopBar");
    GameObject* bottom = GameObject::Find("BottomBar");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    const Rect t = top->GetComponent<RectTransform>()->CanvasRect();
    const Rect b = bottom->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(t.y, 0, 0.5f);
    EXPECT_NEAR(b.y + b.h, h, 0.5f);
    // The same bars as on the reference canvas, only moved.
    EXPECT_NEAR(t.h, 210, 0.5f);
    EXPECT_NEAR(b.h, 220, 0.5f);
    runtime_.reset();
  }
}

// A tall canvas gives the room the extra height: the whole room shows between the bars, no
// smaller than on the reference canvas.
TEST_F(TallCanvasTest, TheRoomFillsTheTallerViewBetweenTheBars) {
  for (int level : {1, 8}) {
    float reference = 0;
    for (float h : {1920.0f, 2520.0f}) {
      SCOPED_TRACE(testing::Message() << "Room" << level << " " << h);
      Show({"Room" + std::to_string(level), h, level});
      Camera* camera = Camera::main();
      GameObject* room = GameObject::Find("Room");
      ASSERT_NE(camera, nullptr);
      ASSERT_NE(room, nullptr);
      const Rect top = UI::ScreenRect(*GameObject::Find("TopBar")->GetComponent<RectTransform>());
      const Rect bottom =
          UI::ScreenRect(*GameObject::Find("WardrobeButton")->GetComponent<RectTransform>());
      float minY = 1e9f, maxY = -1e9f;
      for (size_t i = 0; i < room->transform().childCount(); ++i) {
        const Transform& part = room->transform().GetChild(i);
        if (!part.gameObject().GetComponent<MeshRenderer>()) continue;
        const Vector3 p = camera->WorldToScreenPoint(part.position());
        EXPECT_GE(p.y, top.y + top.h) << part.gameObject().name();
        EXPECT_LE(p.y, bottom.y) << part.gameObject().name();
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, kCanvasWidth);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
      if (h == kCanvasHeight) reference = maxY - minY;
      else EXPECT_GE(maxY - minY, reference - 0.5f) << "the room is no smaller on a taller screen";
      runtime_.reset();
    }
  }
}

// The name plate floats over the avatar's head on any canvas, not where a 1920 canvas would
// have put it.
TEST_F(TallCanvasTest, TheNamePlateStaysOverTheAvatar) {
  for (float h : {1920.0f, 2340.0f, 2520.0f}) {
    SCOPED_TRACE(h);
    Show({"Room1", h});
    GameObject* plate = GameObject::Find("NicknamePlate");
    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(player, nullptr);
    const Rect r = UI::ScreenRect(*plate->GetComponent<RectTransform>());
    const Vector3 feet = Camera::main()->WorldToScreenPoint(player->transform().position());
    EXPECT_NEAR(r.x + r.w / 2, feet.x, 2);
    EXPECT_LT(r.y + r.h, feet.y) << "above the feet";
    EXPECT_GT(r.y, feet.y - 500) << "and close over the head";
    runtime_.reset();
  }
}

// A window made taller in the room: the view's frame and the camera follow, so the whole room
// still shows between the bars at the proportion it had.
TEST_F(TallCanvasTest, AResizedWindowReframesTheRoom) {
  Show({"Room1", kCanvasHeight});
  const float before = Camera::main()->orthographicSize;
  runtime_->SetScreenSize({1080, 2520});
  UI::SetCanvasHeight(2520);
  Frames(2);
  EXPECT_NEAR(Camera::main()->orthographicSize, before * 2520 / 1920, before * 0.01f)
      << "the same room width on a canvas as wide and taller";
  GameObject* room = GameObject::Find("Room");
  ASSERT_NE(room, nullptr);
  const Rect top = UI::ScreenRect(*GameObject::Find("TopBar")->GetComponent<RectTransform>());
  const Rect bottom =
      UI::ScreenRect(*GameObject::Find("WardrobeButton")->GetComponent<RectTransform>());
  EXPECT_NEAR(top.y, 0, 0.5f);
  EXPECT_NEAR(bottom.y + bottom.h, 2520 - 35, 1) << "the bottom bar moved down with the edge";
  for (size_t i = 0; i < room->transform().childCount(); ++i) {
    const Transform& part = room->transform().GetChild(i);
    if (!part.gameObject().GetComponent<MeshRenderer>()) continue;
    const Vector3 p = Camera::main()->WorldToScreenPoint(part.position());
    EXPECT_GE(p.y, top.y + top.h) << part.gameObject().name();
    EXPECT_LE(p.y, bottom.y) << part.gameObject().name();
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 1080);
  }
}

}  // namespace
}  // namespace vz
