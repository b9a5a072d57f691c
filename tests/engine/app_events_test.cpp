// Application events: order, sent only on change, only to live components.
#include "engine_test_support.h"

namespace vz::test {
namespace {

TEST_F(EngineTest, BackgroundAndReturnSendFocusAndPauseInOrder) {
  auto& g = GameObject::Create("G");
  g.AddComponent<Rec>(j, "g");
  auto& off = GameObject::Create("Off");
  off.SetActive(false);
  off.AddComponent<Rec>(j, "off");
  rt.Frame(0.02f);
  Take();
  // What the window does when minimised and restored.
  rt.SetFocus(false);
  rt.SetPaused(true);
  rt.SetPaused(true);  // no change, no event
  rt.Frame(0.02f);     // paused: nothing
  rt.SetPaused(false);
  rt.SetFocus(true);
  EXPECT_EQ(Take(),
            (Journal{"g.Focus(false)", "g.Pause(true)", "g.Pause(false)", "g.Focus(true)"}));
}

TEST_F(EngineTest, ExceptionInAnEventHandlerDoesNotStopTheOthers) {
  struct Bad : Component {
    VZ_COMPONENT(Bad)
    void OnApplicationPause(bool) override { throw std::runtime_error("pause handler failed"); }
  };
  GameObject::Create("Bad").AddComponent<Bad>();
  GameObject::Create("Good").AddComponent<Rec>(j, "good");
  Take();
  rt.SetPaused(true);
  EXPECT_EQ(Take(), (Journal{"good.Pause(true)"}));
  EXPECT_TRUE(log.Has("Bad.OnApplicationPause on 'Bad': pause handler failed"));
}

}  // namespace
}  // namespace vz::test
