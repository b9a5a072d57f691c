// Putting the shipped template save in place at first start, noticing a save that went
// missing later, and the no-save panel that repairs it or quits. Also the terms check of the
// first screen (`CheckIfFirstPlay`).
#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"
#include "game/state/save_system.h"

namespace vz {

class CheckJsonFile : public Component {
 public:
  VZ_COMPONENT(CheckJsonFile)
  std::string pathFile;
  // pathFile = persistent data folder + "playerData.json"; whether that file exists.
  bool CheckFile();
};

// The copy shared by first start and repair: shipped "playerData.json" (fetched when the
// shipped folder is a URL) written over the persistent one, then "AlredyExtracted" = 1.
// A save already there at a first start (preferences lost, progress not) is kept aside as
// "playerData.json.replaced-<time stamp>". A timed sequence because the fetch waits. `done` becomes true on success; on a failure an
// error naming the cause is logged, nothing is written and nothing is marked extracted.
namespace SaveTemplate {
struct Copy {
  std::string pathForExtract;
  std::string result;
  bool done = false;
};
std::string ShippedPath();
Sequence CopyIntoPlace(std::shared_ptr<Copy> copy);
}  // namespace SaveTemplate

class ExtractJSON : public Component {
 public:
  VZ_COMPONENT(ExtractJSON)

  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<GameObject> SceneManager;  // carries the splash router
  Ref<CheckJsonFile> checkJsonFile;
  Ref<GameObject> checkInternet;  // wired but unused
  Ref<GameObject> TempVar;        // carries the session mirror
  Ref<GameObject> PersistantInternetController;
  std::string pathForExtract;
  std::string result;
  Ref<GameObject> NoSaveFoundPanel;

  void OnEnable() override;

 private:
  Sequence ExtractSequence();
};

class SalvataggioNonTrovato_PanelAnimation : public Component {
 public:
  VZ_COMPONENT(SalvataggioNonTrovato_PanelAnimation)

  Ref<GameObject> panel;        // the no-save panel
  Ref<GameObject> mainPanel;    // its moving box
  Ref<CanvasGroup> background;  // its fading backdrop

  void OnEnable() override;  // backdrop alpha 0 -> 1 in 0.5 s; box y -> 0 in 0.3 s after 0.1 s
  void AttivaPanelSalvataggioNonTrovato();
  void CloseGame();
};

class Repair_JsonFile : public Component {
 public:
  VZ_COMPONENT(Repair_JsonFile)

  std::string pathForExtract;
  std::string result;
  Ref<CheckJsonFile> checkJsonFile;

  void RepairJsonSave();

 private:
  Sequence RepairSequence();
  bool running_ = false;  // a second tap while the copy runs does nothing
};

class CheckIfFirstPlay : public Component {
 public:
  VZ_COMPONENT(CheckIfFirstPlay)
  Ref<GameObject> termPanel;
  void Start() override;  // shows termPanel while "TermsAccettati" is 0
};

}  // namespace vz
