// First-start extraction of the template save, the lost-save check of every later boot, the
// no-save panel with its repair and quit, and the first screen's terms check.
#include "game/state/save_recovery.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "game/state/payments.h"
#include "game/state/pref_keys.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/os.h"
#include "platform/prefs.h"

namespace vz {

bool CheckJsonFile::CheckFile() {
  pathFile = Files::Combine(Files::PersistentDataPath(), "playerData.json");
  return Files::Exists(pathFile);
}

namespace SaveTemplate {

std::string ShippedPath() {
  return Files::Combine(Files::ShippedDataPath(), "playerData.json");
}

Sequence CopyIntoPlace(std::shared_ptr<Copy> copy) {
  copy->pathForExtract = ShippedPath();
  if (copy->pathForExtract.find("://") != std::string::npos) {
    auto request = Http::Send(copy->pathForExtract);
    // Polled each frame rather than through WaitUntil: GCC 12 destroys a capturing
    // temporary inside a co_await operand twice.
    while (!request->isDone()) co_await NextFrame{};
    const HttpResult& r = request->result();
    if (r.outcome != HttpOutcome::Done || r.status < 200 || r.status >= 300) {
      Debug::LogError("template save not fetched from " + copy->pathForExtract + ": " +
                      (r.error.empty() ? "status " + std::to_string(r.status) : r.error));
      co_return;
    }
    copy->result = r.body;
  } else {
    std::string error;
    std::optional<std::string> text =
        Files::ReadText(copy->pathForExtract, &error, Json::kSaveLimits.maxBytes);
    if (!text) {
      Debug::LogError("template save not readable at " + copy->pathForExtract + ": " + error);
      co_return;
    }
    copy->result = std::move(*text);
  }
  std::string error;
  const std::string target = Files::Combine(Files::PersistentDataPath(), "playerData.json");
  if (PlayerPrefs::GetInt(pref::AlredyExtracted) == 0 && Files::Exists(target)) {
    // An imported save whose import died before it marked the preferences: the player's own.
    PlayerDataClass imported;
    std::string json;
    if (SaveFile::Read(target, kSaveScrambleKey, imported, nullptr, nullptr, &json) &&
        Payments::FromSaveJson(json).imported) {
      Debug::LogWarning("imported save found at first start, kept as the save");
      PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
      if (!imported.nickname.empty()) {
        PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
        PlayerPrefs::SetString(pref::PlayerNickname, imported.nickname);
      }
      PlayerPrefs::Save();
      copy->done = true;
      co_return;
    }
    // A first start that finds a save: the preferences were lost, not the progress. The
    // template still goes in place, but the old save is kept beside it.
    const std::string aside = SaveFile::MoveAside(target, &error, "replaced");
    if (aside.empty()) {
      Debug::LogError("template save not written: the save already there could not be kept (" +
                      error + ")");
      co_return;
    }
    Debug::LogWarning("save file found at first start, kept as " + aside);
  }
  if (!Files::WriteText(target, copy->result, &error)) {
    Debug::LogError("template save not written to " + target + ": " + error);
    co_return;
  }
  PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
  copy->done = true;
}

}  // namespace SaveTemplate

void ExtractJSON::OnEnable() {
  if (PlayerPrefs::GetInt(pref::AlredyExtracted) != 0) {
    Debug::Log("Ho già estratto il file json");
    if (!checkJsonFile->CheckFile()) {
      NoSaveFoundPanel->SetActive(true);
      return;
    }
    loadSaveSystem->LoadFromJson();
    TempVar->SetActive(true);
    SceneManager->SetActive(true);
    PersistantInternetController->SetActive(true);
    return;
  }
  Debug::Log("Estraggo il file json");
  StartCoroutine(ExtractSequence());
}

Sequence ExtractJSON::ExtractSequence() {
  auto copy = std::make_shared<SaveTemplate::Copy>();
  co_await SaveTemplate::CopyIntoPlace(copy);
  pathForExtract = copy->pathForExtract;
  result = copy->result;
  if (!copy->done) {
    // No template, no game: offer the panel (retry the copy, or quit) rather than a blank boot.
    NoSaveFoundPanel->SetActive(true);
    co_return;
  }
  co_await Wait{0.2f};
  loadSaveSystem->LoadFromJson();
  SceneManager->SetActive(true);
  TempVar->SetActive(true);
  PersistantInternetController->SetActive(true);
}

void SalvataggioNonTrovato_PanelAnimation::OnEnable() {
  background->alpha = 0;
  Tween::Alpha(*background, 1, 0.5f);
  Tween::MoveLocalY(*mainPanel, 0, 0.3f).setEase(Ease::InOutExpo).setDelay(0.1f);
}

void SalvataggioNonTrovato_PanelAnimation::AttivaPanelSalvataggioNonTrovato() {
  panel->SetActive(true);
}

void SalvataggioNonTrovato_PanelAnimation::CloseGame() {
  OS::Quit();
}

void Repair_JsonFile::RepairJsonSave() {
  if (running_) return;
  if (checkJsonFile->CheckFile()) {
    SceneManager::LoadScene("0_A_Loading_Screen");
    return;
  }
  StartCoroutine(RepairSequence());
}

Sequence Repair_JsonFile::RepairSequence() {
  running_ = true;
  PlayerPrefs::SetInt(pref::AlredyPlayed, 0);
  auto copy = std::make_shared<SaveTemplate::Copy>();
  co_await SaveTemplate::CopyIntoPlace(copy);
  pathForExtract = copy->pathForExtract;
  result = copy->result;
  if (!copy->done) {
    running_ = false;  // the error is logged; the button may be tried again
    co_return;
  }
  co_await Wait{0.5f};
  SceneManager::LoadScene("0_A_Loading_Screen");
}

void CheckIfFirstPlay::Start() {
  if (PlayerPrefs::GetInt(pref::TermsAccettati) == 0) termPanel->SetActive(true);
}

}  // namespace vz
