// Save points driven by the application's events and by the creation and wardrobe buttons.
#include "game/state/save_points.h"

#include "engine/scene.h"

namespace vz {

// Each handler goes straight to SaveToJson, and the pause and focus handlers act only on the way
// out, not on return. Losing focus and then being paused therefore saves the wardrobe twice.
void SaveData_OnExit::OnApplicationPause(bool paused) {
  if (paused) saveSystem->SaveToJson();
}
void SaveData_OnExit::OnApplicationQuit() {
  saveSystem->SaveToJson();
}

void OnPause_saveWardrobe::OnApplicationFocus(bool focused) {
  if (!focused) loadSaveSystem->SaveToJson();
}
void OnPause_saveWardrobe::OnApplicationPause(bool paused) {
  if (paused) loadSaveSystem->SaveToJson();
}
void OnPause_saveWardrobe::OnApplicationQuit() {
  loadSaveSystem->SaveToJson();
}

void Player_SaveNickname::SaveNickname() {
  loadSaveSystem->SaveToJson();
}

void Player_Save_Wardrobe::Save() {
  loadSaveSystem->SaveToJson();
}

void LoadingScreen_wardrobeSave::EsciDalWardrobe() {
  // Saved before the scene change is requested, while this scene's save service is still in place.
  loadSaveSystem->SaveToJson();
  SceneManager::LoadScene("0_A_Loading_Screen");
}

}  // namespace vz
