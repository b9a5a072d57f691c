// The routers: which room scene each one opens for a room level, and the loading bar's
// first value and growth.
#include "game/flow/loading_screens.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/ui.h"
#include "flow_fixture.h"
#include "game/flow/scene_names.h"
#include "game/state/pref_keys.h"

namespace vz {
namespace {

using test::FlowTest;

struct RoutePosition {
  int roomLevel;
  const char* scene;
};

void PrintTo(const RoutePosition& p, std::ostream* os) { *os << "level" << p.roomLevel; }

class RouterListTest : public testing::TestWithParam<RoutePosition> {};

TEST_P(RouterListTest, SplashAtLevelPlusOneAndLoaderAtLevelNameTheSameRoom) {
  const RoutePosition& p = GetParam();
  auto splash = scene_names::SplashRouterScenes();
  auto loader = scene_names::SceneLoaderScenes();
  ASSERT_LT(static_cast<size_t>(p.roomLevel + 1), splash.size());
  ASSERT_LT(static_cast<size_t>(p.roomLevel), loader.size());
  EXPECT_EQ(splash[static_cast<size_t>(p.roomLevel + 1)], p.scene);
  EXPECT_EQ(loader[static_cast<size_t>(p.roomLevel)], p.scene);
}

// Level 0 is what a failed load leaves: it must still reach a room.
INSTANTIATE_TEST_SUITE_P(Levels, RouterListTest,
                         testing::Values(RoutePosition{0, "Room1"}, RoutePosition{1, "Room1"},
                                         RoutePosition{2, "Room2"}, RoutePosition{3, "Room3"},
                                         RoutePosition{4, "Room4"}, RoutePosition{5, "Room5"},
                                         RoutePosition{6, "Room6"}, RoutePosition{7, "Room7"},
                                         RoutePosition{8, "Room8"}));

TEST(RouterList, ListsHaveExactlyThePositionsTheLevelsReach) {
  EXPECT_EQ(scene_names::SplashRouterScenes().size(), 10u);  // positions 0..9
  EXPECT_EQ(scene_names::SceneLoaderScenes().size(), 9u);    // positions 0..8
  EXPECT_EQ(scene_names::SplashRouterScenes()[0], "Room1");
}

class RouterTest : public FlowTest {};

TEST_F(RouterTest, PositionOutsideTheListFallsBackToRoomOneWithAnError) {
  const auto list = scene_names::SceneLoaderScenes();
  EXPECT_EQ(RoomSceneAt(list, 3, 1, "SceneLoader"), "Room3");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(RoomSceneAt(list, 42, 1, "SceneLoader"), "Room1");
  EXPECT_EQ(RoomSceneAt(list, -7, 1, "SceneLoader"), "Room1");
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_TRUE(Logged("42"));
}

// A scene with the splash router as the boot scene wires it: service, bar, list.
struct SplashScene {
  Loading_SPLASH_SCREEN* router = nullptr;
  Slider* bar = nullptr;
};

class SplashRouterTest : public FlowTest {
 protected:
  void BootSplash() {
    Boot([this] {
      GameObject& s = GameObject::Create("SaveSystem");
      auto& service = s.AddComponent<JSON_LoadSaveSystem>();
      GameObject& barObject = GameObject::Create("Bar");
      splash.bar = &barObject.AddComponent<Slider>();
      splash.bar->maxValue = 20;
      GameObject& r = GameObject::Create("SceneManager");
      splash.router = &r.AddComponent<Loading_SPLASH_SCREEN>();
      splash.router->loadSaveSystem = &service;
      splash.router->progressBar = splash.bar;
      splash.router->scene = scene_names::SplashRouterScenes();
    });
  }
  SplashScene splash;
};

TEST_F(SplashRouterTest, NewPlayerGoesToCreationWithoutABar) {
  BootSplash();  // the router (now gone) asked for creation in its first frame, no sequence
  EXPECT_TRUE(Logged("[info] caricamento scene, ATTIVATO"));
  EXPECT_TRUE(Logged("[info] livello stanza: 0"));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "0_CreaGiocatore");
}

TEST_F(SplashRouterTest, ReturningPlayerInRoomThreeGoesToPositionFourBehindTheBar) {
  PlayerDataClass r;
  r.roomLevel = 3;
  WriteSave(r);
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  Fakes::QueueRandomInt(15);
  BootSplash();
  EXPECT_EQ(splash.router->roomLocalVar, 4);
  EXPECT_TRUE(Logged("[info] livello stanza: 4"));
  EXPECT_EQ(splash.bar->value(), 0);  // the first wait (1 s) has not passed
  Seconds(1.05f);
  EXPECT_EQ(splash.bar->value(), 15);
  Seconds(3.9f);  // the second wait is 4 s: still here
  EXPECT_NE(SceneManager::GetActiveSceneName(), "Room3");
  ASSERT_TRUE(RunUntilScene("Room3", 60));
}

TEST_F(SplashRouterTest, RoomLevelAtTheIntMaximumReachesRoomOneWithAnError) {
  PlayerDataClass r;
  r.roomLevel = 2;
  WriteSave(r);
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  BootSplash();
  // A damaged save is brought into range as it loads; a level that reaches the router another
  // way must still not overflow the position.
  splash.router->roomLocalVar = INT32_MAX;
  ASSERT_TRUE(RunUntilScene("Room1", 60 * 7));
  EXPECT_FALSE(Errors().empty());
  EXPECT_TRUE(Logged("2147483647"));
}

TEST_F(SplashRouterTest, ASavedRoomPastTheLastLoadsAsTheLastRoom) {
  PlayerDataClass r;
  r.roomLevel = INT32_MAX;  // a damaged save
  WriteSave(r);
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  BootSplash();
  EXPECT_EQ(splash.router->roomLocalVar, 9);  // room 8's position
  EXPECT_TRUE(Logged("save file: roomLevel 2147483647 -> 8, brought into its range"));
  ASSERT_TRUE(RunUntilScene("Room8", 60 * 7));
}

class SceneLoaderTest : public FlowTest {};

// Each screen's first wait (when the bar gets its drawn value) and second wait (when the
// room's load begins).
struct LoadingTiming {
  const char* scene;
  float firstWait;  // 0: none, the value is drawn at once
  float secondWait;
  const char* next;
};

class LoadingTimingTest : public FlowTest, public testing::WithParamInterface<LoadingTiming> {};

TEST_P(LoadingTimingTest, DrawsAfterTheFirstWaitAndLoadsAfterTheSecond) {
  const LoadingTiming& t = GetParam();
  PlayerDataClass r;
  r.roomLevel = 2;
  WriteSave(r);
  Fakes::QueueRandomInt(0);  // the screen's tip, drawn as it shows
  Fakes::QueueRandomInt(9);
  BootScene(t.scene);
  auto* bar = GameObject::Find("ProgressBar")->GetComponent<Slider>();
  ASSERT_NE(bar, nullptr);
  if (t.firstWait > 0) {
    Seconds(t.firstWait - 0.05f);
    EXPECT_EQ(bar->value(), 0) << t.scene;
    Seconds(0.1f);
  }
  EXPECT_EQ(bar->value(), 9) << t.scene;
  Seconds(t.secondWait - 0.15f);
  EXPECT_EQ(bar->value(), 9) << t.scene << ": the load began before the second wait ended";
  EXPECT_EQ(SceneManager::GetActiveSceneName(), t.scene);
  // The load begins at the end of the second wait and takes a few frames.
  EXPECT_TRUE(RunUntilScene(t.next, static_cast<int>(0.45f / kFrame))) << t.scene;
}

void PrintTo(const LoadingTiming& t, std::ostream* os) { *os << t.scene; }

INSTANTIATE_TEST_SUITE_P(Screens, LoadingTimingTest,
                         testing::Values(LoadingTiming{"0_A_Loading_Screen", 1.0f, 2.3f, "Room2"},
                                         LoadingTiming{"1_Loading", 1.0f, 2.3f, "Room2"},
                                         LoadingTiming{"00_LoadingScreen_FirstPlay", 0.0f, 2.3f,
                                                       "0A_Guardaroba"}));

TEST_F(SceneLoaderTest, ReadsTheRoomLevelWhenTheLoadBegins) {
  PlayerDataClass r;
  r.roomLevel = 2;
  WriteSave(r);
  BootScene("0_A_Loading_Screen");
  auto* loader = GameObject::Find("Loader")->GetComponent<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  Seconds(2.0f);  // inside the second wait: the record is read only when the load begins
  loader->loadSaveSystem->playerData->roomLevel = 5;
  ASSERT_TRUE(RunUntilScene("Room5", 60 * 4));
}

TEST_F(SceneLoaderTest, EntersTheRoomOfTheSavedLevelAndLogsIt) {
  PlayerDataClass r;
  r.roomLevel = 3;
  WriteSave(r);
  BootScene("0_A_Loading_Screen");
  const auto lines = Fakes::LogLinesSince(mark_);
  auto at = [&](std::string_view text) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& l) { return l.find(text) != l.npos; });
  };
  ASSERT_NE(at("AWAKE SCENE LOADING: 3"), lines.end());
  ASSERT_NE(at("Carico il livello"), lines.end());
  EXPECT_LT(at("AWAKE SCENE LOADING: 3"), at("Carico il livello"));
  ASSERT_TRUE(RunUntilScene("Room3", 60 * 5));
}

TEST_F(SceneLoaderTest, FailedLoadEntersRoomOne) {
  // No save file at all: the fresh record's room level 0 reaches position 0.
  BootScene("0_A_Loading_Screen");
  ASSERT_TRUE(RunUntilScene("Room1", 60 * 5));
}

TEST_F(SceneLoaderTest, BarStartsAtTheDrawAndGrowsByAtMostOneAFrame) {
  PlayerDataClass r;
  r.roomLevel = 2;
  WriteSave(r);
  Fakes::QueueRandomInt(0);  // the screen's tip, drawn as it shows
  Fakes::QueueRandomInt(1);
  BootScene("0_A_Loading_Screen");
  auto* bar = GameObject::Find("ProgressBar")->GetComponent<Slider>();
  auto* loader = GameObject::Find("Loader")->GetComponent<SceneLoader>();
  ASSERT_TRUE(bar && loader);
  Seconds(1.05f);
  EXPECT_EQ(bar->value(), 1);
  EXPECT_EQ(loader->progress, 1);
  // Through the second wait and the load, until the room replaces the screen.
  std::vector<float> seen{loader->progress};
  while (SceneManager::GetActiveSceneName() == "0_A_Loading_Screen" && seen.size() < 60 * 5) {
    Frames(1);
    if (SceneManager::GetActiveSceneName() != "0_A_Loading_Screen") break;
    seen.push_back(loader->progress);
    EXPECT_FLOAT_EQ(bar->value(), std::min(loader->progress, bar->maxValue));
  }
  ASSERT_GE(seen.size(), 2u);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i] - seen[i - 1], 0.0f);
    EXPECT_LE(seen[i] - seen[i - 1], 1.0f);
  }
  // It is a running sum of the load's progress, so it ends above where it started.
  EXPECT_GT(seen.back(), 1.0f + 1.0f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Room2");
}

TEST_F(SceneLoaderTest, FirstValueStaysWithinOneToFifteen) {
  // Real draws over several boots: every first value is a whole number in 1..15.
  for (int run = 0; run < 12; ++run) {
    BootScene("00_LoadingScreen_FirstPlay");  // no first wait: drawn at once
    auto* loader = GameObject::Find("Loader")->GetComponent<Firts_Load_AFTER_NICKNAME>();
    ASSERT_NE(loader, nullptr);
    EXPECT_GE(loader->progress, 1.0f);
    EXPECT_LE(loader->progress, 15.0f);
    EXPECT_EQ(loader->progress, static_cast<float>(static_cast<int>(loader->progress)));
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(SceneLoaderTest, AfterNicknameOpensTheFirstWardrobeAfterItsWait) {
  BootScene("00_LoadingScreen_FirstPlay");
  Seconds(2.2f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "00_LoadingScreen_FirstPlay");
  ASSERT_TRUE(RunUntilScene("0A_Guardaroba", 60));
}

}  // namespace
}  // namespace vz
