// Install/Shutdown of the services and the per-frame pump.
#include "platform/platform.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/prefs.h"

namespace vz {
namespace {

struct PlatformState {
  bool installed = false;
  PlatformConfig config;
  std::string lastScene;
  Ref<GameObject> pump;
  int lastTickFrame = -1;
};
PlatformState& state() {
  static PlatformState s;
  return s;
}

std::string Absolute(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(folder, ec);
  if (ec) return folder;
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// Lives on a persistent object so that it sees every frame and application event
// without the runtime owner's help. Persistent objects run first in each phase, so the
// fake clock has moved before any game component reads it.
// Project addition: ticks the platform's services every frame and flushes them at pause and quit.
class PlatformPump : public Component {
 public:
  VZ_COMPONENT(PlatformPump)
  void Update() override { Platform::Tick(Time::unscaledDeltaTime()); }
  void OnApplicationPause(bool paused) override { Platform::OnApplicationPause(paused); }
  void OnApplicationFocus(bool focused) override { Platform::OnApplicationFocus(focused); }
  void OnApplicationQuit() override { Platform::OnApplicationQuit(); }
};

}  // namespace

namespace platform_detail {
bool FakeMode() {
  return state().installed && state().config.fake;
}
}  // namespace platform_detail

namespace Fakes {
bool Active() {
  return platform_detail::FakeMode();
}
}  // namespace Fakes

namespace Platform {

void Install(const PlatformConfig& config) {
  if (state().installed) Shutdown();
  auto& s = state();
  s.config = config;
  // Callers join the data folder with a file name and hand the result back to Files, which
  // reads a relative name as one inside the folder: a relative folder would count twice
  // ("d/d/playerData.json"), so both folders are made absolute here.
  std::string dataDir =
      Absolute(config.dataDir.empty() ? platform_detail::DefaultDataDir() : config.dataDir);
  std::string shipped = Absolute(
      config.shippedDataDir.empty() ? platform_detail::DefaultShippedDir() : config.shippedDataDir);
  std::string folderError;
  bool folderOk = platform_detail::EnsureFolder(dataDir, &folderError);
  platform_detail::SetFolders(dataDir, shipped);
  if (folderOk) platform_detail::RemoveStaleTemporaries(dataDir);
  s.config.dataDir = Files::PersistentDataPath();
  s.config.shippedDataDir = shipped;
  s.installed = true;

  platform_detail::InstallLog(folderOk ? Files::PersistentDataPath() : std::string(),
                              config.verbose, config.fake);
  if (!folderOk) Debug::LogError("Platform: " + folderError);
  platform_detail::ResetOs();
  platform_detail::ResetRandom(config.seed);
  if (config.fake)
    platform_detail::StartFakeClock();
  else
    platform_detail::StopFakeClock();
  platform_detail::LoadSettings(shipped, config.settingsFile);
  platform_detail::LoadPhrases(shipped, config.lang);
  platform_detail::ResetHttp();
  platform_detail::ResetAds();
  platform_detail::LoadNotifications();
  platform_detail::LoadPrefs();
  s.lastScene.clear();
  s.lastTickFrame = -1;
}

void Shutdown() {
  auto& s = state();
  if (!s.installed) return;
  platform_detail::UnloadPrefs();
  platform_detail::ShutdownHttp();
  platform_detail::ShutdownAds();
  platform_detail::ResetNotifications();
  platform_detail::UnloadPhrases();
  platform_detail::UnloadSettings();
  platform_detail::StopFakeClock();
  platform_detail::ShutdownLog();
  platform_detail::ClearFolders();
  if (auto* pump = s.pump.Get()) Destroy(*pump);
  s.pump = {};
  s.installed = false;
  platform_detail::ResetOs();  // no fake language or recorded address outlives the fakes
}

bool Installed() {
  return state().installed;
}
const PlatformConfig& Config() {
  return state().config;
}

void AttachToRuntime() {
  auto& s = state();
  if (s.pump) return;
  if (!Runtime::CurrentOrNull()) {
    Debug::LogError("Platform: AttachToRuntime needs a Runtime");
    return;
  }
  s.lastTickFrame = -1;  // a new runtime counts frames anew
  GameObject& object = GameObject::Create("[Platform]");
  object.AddComponent<PlatformPump>();
  DontDestroyOnLoad(object);
  s.pump = Ref<GameObject>(object);
}

void Tick(float deltaSeconds) {
  auto& s = state();
  if (!s.installed) return;
  // An owner that calls Tick while the pump also runs must not move the fake clock twice.
  if (Runtime::CurrentOrNull() && Time::frameCount() > 0) {
    if (Time::frameCount() == s.lastTickFrame) return;
    s.lastTickFrame = Time::frameCount();
  }
  if (s.config.fake) {
    platform_detail::AdvanceFakeClock(deltaSeconds);
    platform_detail::AdsTick();
    platform_detail::HttpTick();
  }
  if (Runtime::CurrentOrNull()) {
    const std::string& scene = SceneManager::GetActiveSceneName();
    if (scene != s.lastScene) {
      s.lastScene = scene;
      platform_detail::FlushPrefs();
    }
  }
  platform_detail::PrefsTick();
}

void OnApplicationPause(bool paused) {
  if (paused) platform_detail::FlushPrefs();
}

void OnApplicationFocus(bool focused) {
  if (!focused) platform_detail::FlushPrefs();
}

void OnApplicationQuit() {
  platform_detail::FlushPrefs();
  platform_detail::ForgetPendingAds();
  platform_detail::ForgetPendingHttp();
}

}  // namespace Platform
}  // namespace vz
