// The routers' timed sequences. Waits are game time; the bar value is a running sum.
#include "game/flow/loading_screens.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "game/catalog/catalog.h"
#include "game/catalog/saturating.h"
#include "game/flow/scene_names.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace vz {

// Runs the timed loading bars and picks the scene that opens after them. Each screen's OnEnable or
// Start launches the shared LoadingSequence, which waits, draws a starting value, waits again and
// then asks that screen's SceneToLoad for a name. The two room routers take the saved room level,
// so they read the save before the sequence starts. Their lookup goes through RoomSceneAt, which
// falls back to room 1 when the position is outside the list.
std::string RoomSceneAt(const std::vector<std::string>& list, int position, int roomOnePosition,
                        std::string_view who) {
  if (position >= 0 && static_cast<size_t>(position) < list.size())
    return list[static_cast<size_t>(position)];
  Debug::LogError(std::string(who) + ": nessuna scena alla posizione " + std::to_string(position) +
                  " (lista di " + std::to_string(list.size()) + "), carico la stanza 1");
  if (roomOnePosition >= 0 && static_cast<size_t>(roomOnePosition) < list.size())
    return list[static_cast<size_t>(roomOnePosition)];
  // Last resort when the list lacks even the room 1 entry, for example an empty list.
  return std::string(catalog::kRooms[0].scene);
}

void LoadingBarScreen::ShowProgress() {
  if (progressBar) progressBar->SetValue(progress);
}

Sequence LoadingBarScreen::LoadingSequence(float firstWait, float secondWait) {
  // A negative wait is skipped, so the starting value is drawn without a first pause.
  if (firstWait >= 0) co_await Wait{firstWait};
  progress = static_cast<float>(Random::Range(1, 16));
  ShowProgress();
  co_await Wait{secondWait};
  AsyncOperation& load = SceneManager::LoadSceneAsync(SceneToLoad());
  while (!load.isDone()) {
    // Adds the load's fraction on every frame: from 7, frames reporting 0.2, 0.5 and 0.9 leave
    // 8.6, so a longer load pushes the bar further.
    progress += Mathf::Clamp01(load.progress());
    ShowProgress();
    co_await NextFrame{};
  }
}

void Loading_SPLASH_SCREEN::OnEnable() {
  Debug::Log("caricamento scene, ATTIVATO");
  loadSaveSystem->LoadFromJson();
  if (PlayerPrefs::GetInt(pref::AlredyPlayed) != 0) {
    // Widened: a damaged save's room level at the int maximum must not overflow; such a
    // position is then outside the list and reaches room 1 with an error.
    const int64_t position = int64_t{loadSaveSystem->playerData->roomLevel} + 1;
    roomLocalVar = ClampToInt32(position);
    StartCoroutine(LoadingSequence(1.0f, 4.0f));
  } else {
    SceneManager::LoadScene(scene_names::CreaGiocatore);
  }
  Debug::Log("livello stanza: " + std::to_string(roomLocalVar));
}

std::string Loading_SPLASH_SCREEN::SceneToLoad() {
  // Room 1 sits at position 2 here, since this list is shifted by one from the room level.
  return RoomSceneAt(scene, roomLocalVar, 2, "Loading_SPLASH_SCREEN");
}

void SceneLoader::Start() {
  loadSaveSystem->LoadFromJson();
  Debug::Log("AWAKE SCENE LOADING: " + std::to_string(loadSaveSystem->playerData->roomLevel));
  Debug::Log("Carico il livello");
  StartCoroutine(LoadingSequence(1.0f, 2.3f));
}

std::string SceneLoader::SceneToLoad() {
  // The level is read after both waits, and this list is unshifted, so room 1 is position 1.
  return RoomSceneAt(scene, loadSaveSystem->playerData->roomLevel, 1, "SceneLoader");
}

void Firts_Load_AFTER_NICKNAME::Start() {
  StartCoroutine(LoadingSequence(-1.0f, 2.3f));
}

std::string Firts_Load_AFTER_NICKNAME::SceneToLoad() {
  return std::string(scene_names::Guardaroba);
}

}  // namespace vz
