// The routers that pick the next scene and the loading bars that cover the wait: the splash
// router of the boot scene, the loading screen (moves, leaving the wardrobe, repair, reload)
// and the after-nickname screen that opens the first wardrobe.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"

namespace vz {

class JSON_LoadSaveSystem;
class TempVar_FromJsonClass;
class SalvataggioNonTrovato_PanelAnimation;

// What the three screens share: a bar that starts at a drawn 1..15 and then accumulates the
// asynchronous load's progress frame by frame (it is a sum, not the load's own progress).
// Project addition: Fills a loading screen's bar while the next scene loads.
class LoadingBarScreen : public Component {
 public:
  Ref<GameObject> progressPanel;
  Ref<Slider> progressBar;
  float progress = 0;

 protected:
  // firstWait < 0: none. SceneToLoad() is asked when the load begins (after the second wait).
  Sequence LoadingSequence(float firstWait, float secondWait);
  virtual std::string SceneToLoad() = 0;
  void ShowProgress();
};

// The splash router (boot scene): activated once the save file is in place. A new player goes
// to "0_CreaGiocatore", a returning one to `scene[roomLevel + 1]` behind the bar.
class Loading_SPLASH_SCREEN : public LoadingBarScreen {
 public:
  VZ_COMPONENT(Loading_SPLASH_SCREEN)

  std::vector<std::string> scene;  // position n + 1 names the scene of room level n
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<SalvataggioNonTrovato_PanelAnimation> salvataggioNonTrovato;
  Ref<TempVar_FromJsonClass> tempVar;
  int roomLocalVar = 0;
  std::string path;

  void OnEnable() override;

 protected:
  std::string SceneToLoad() override;
};

// The loading screen of "0_A_Loading_Screen" (and "1_Loading"): enters `scene[roomLevel]`.
class SceneLoader : public LoadingBarScreen {
 public:
  VZ_COMPONENT(SceneLoader)

  std::vector<std::string> scene;  // position n names the scene of room level n
  Ref<JSON_LoadSaveSystem> loadSaveSystem;

  void Start() override;

 protected:
  std::string SceneToLoad() override;  // reads the record's roomLevel now
};

// "00_LoadingScreen_FirstPlay": after the nickname, on to the first wardrobe.
class Firts_Load_AFTER_NICKNAME : public LoadingBarScreen {
 public:
  VZ_COMPONENT(Firts_Load_AFTER_NICKNAME)

  void Start() override;

 protected:
  std::string SceneToLoad() override;
};

// `list[position]`, or, for a position the list does not have (a damaged save's room level),
// an error naming it and the list's room-1 entry so the player still reaches a room.
std::string RoomSceneAt(const std::vector<std::string>& list, int position, int roomOnePosition,
                        std::string_view who);

}  // namespace vz
