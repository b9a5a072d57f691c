// The loading screens: after the nickname (on to the first wardrobe), and the loading
// screen that enters the room of the saved room level ("0_A_Loading_Screen", "1_Loading").
#include "engine/object.h"
#include "engine/ui.h"
#include "game/flow/loading_screens.h"
#include "game/flow/scene_names.h"
#include "game/state/save_system.h"
#include "scenes/boot_scene.h"
#include "scenes/flow_scenes.h"
#include "scenes/settings_panels.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

constexpr float kBarMax = 20;  // starts at 1..15, then adds up the load's progress

struct LoadingLayout {
  GameObject* panel;
  Slider* bar;
};

LoadingLayout BuildLoadingLayout(std::string_view captionKey) {
  GameObject& canvas = MakeCanvas("Canvas");
  Transform& c = canvas.transform();
  FullImage(c, "Background", colors::kNight);
  MakeImage(c, "Logo", {0, 300}, {360, 360}, colors::kPrimary, "rounded");
  MakeText(c, "LogoText", "V", {0, 300}, {360, 360}, 200, colors::kPaper);
  MakeText(c, "GameTitle", "Veravoz IDLE", {0, 40}, {1000, 120}, 72, colors::kPaper);
  GameObject& panel = Node(c, "ProgressPanel", {0, -560}, {900, 220});
  MakeText(panel.transform(), "Caption", Phrase(captionKey), {0, 60}, {880, 80}, 48,
           Color{0.85f, 0.82f, 1, 1});
  Slider& bar = MakeBar(panel.transform(), "ProgressBar", {0, -40}, {860, 56}, 0, kBarMax);
  BuildTip(c, -280);
  GameObject& alerts = MakeCanvas("AlertCanvas", 10);
  BuildNoInternetWatch(alerts.transform());
  return {&panel, &bar};
}

template <class Loader>
Loader& AddLoader(const LoadingLayout& layout) {
  GameObject& go = GameObject::Create("Loader");
  Loader& loader = go.AddComponent<Loader>();
  loader.progressPanel = layout.panel;
  loader.progressBar = layout.bar;
  return loader;
}

// A loading screen that reads the save file and enters its room.
void BuildRoomLoader() {
  GameObject& saveObject = GameObject::Create("SaveSystem");
  auto& saveSystem = saveObject.AddComponent<JSON_LoadSaveSystem>();
  LoadingLayout layout = BuildLoadingLayout("Caricamento");
  SceneLoader& loader = AddLoader<SceneLoader>(layout);
  loader.scene = scene_names::SceneLoaderScenes();
  loader.loadSaveSystem = &saveSystem;
}

}  // namespace

void BuildLoadingScreenFirstPlay() {
  LoadingLayout layout = BuildLoadingLayout("Caricamento_Guardaroba");
  AddLoader<Firts_Load_AFTER_NICKNAME>(layout);
}

void BuildLoadingScreen() {
  BuildRoomLoader();
}

void BuildLoadingScene() {
  BuildRoomLoader();
}

}  // namespace vz::scenes
