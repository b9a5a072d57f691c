// Player creation: the nickname check and the motion of its panels; the choice labels of the
// first wardrobe. Bound to the creation screen's buttons by scenes/creation_scene.cpp.
#include "game/flow/player_creation.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "game/avatar/avatar_appearance.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/localization.h"
#include "platform/prefs.h"

namespace vz {

bool NicknameAccepted(const std::string& nickname) {
  return !nickname.empty();
}

void LoadUserName::CheckName() {
  playerName = inputField->text;
  if (!NicknameAccepted(playerName)) {
    checkNamePanel->SetActive(true);
    return;
  }
  Debug::Log("carico il nickname sulla variabile");
  panel->SetActive(true);
  playerName = inputField->text;
  tempVar->nicknameTemp = inputField->text;
}

void SaveNickname::SaveUserNickName() {
  PlayerPrefs::SetString(pref::PlayerNickname, InputField->text);
}

// Distances in canvas units: the reference height puts the box below the screen at any window
// size (a window's pixel height left it half on screen in a small window).
void CheckName_Animation::OnEnable() {
  float height = UI::ReferenceSize().y;
  background->alpha = 0;
  Tween::Alpha(*background, 1, 0.5f);
  panel->transform().localPosition = Vector3{0, -height, 0};
  Tween::MoveLocalY(*panel, 0, 0.3f).setEase(Ease::InOutExpo).setDelay(0.1f);
}

void CheckName_Animation::Update() {
  if (Input::backPressed()) ClosePanel();
}

void CheckName_Animation::ClosePanel() {
  float height = UI::ReferenceSize().y;
  Tween::Alpha(*background, 0, 0.3f);
  Ref<GameObject> self(gameObject());
  Tween::MoveLocalY(*panel, -height, 0.5f).setEase(Ease::InExpo).setOnComplete([self] {
    if (self) self->SetActive(false);
  });
}

void Retry_PanelName_Incorrect::Update() {
  if (checkNamePanel->activeSelf() && Input::backHeld()) checkNamePanel->SetActive(false);
}

void Retry_PanelName_Incorrect::ChiudiCheckPanel() {
  checkNamePanel->SetActive(false);
}

void Close_CreaPersonaggioISTRUZIONI::ClosePanel() {
  Tween::MoveLocalY(*panel, -UI::ReferenceSize().x, 0.5f);
  Tween::Alpha(*backgroud, 0, 0.45f);
  mainPanel->SetActive(false);
}

std::string ChoiceLabel(const std::string& phrase, int counter) {
  std::string label = phrase;
  label.push_back(' ');
  label += std::to_string(counter);
  return label;
}

namespace {
void ShowChoice(const Ref<Text>& label, const std::string& phrase, int counter) {
  std::string text = ChoiceLabel(phrase, counter);
  if (label->text != text) label->text = std::move(text);
}
}  // namespace

void CreatePlayerText::Update() {
  const ChangeMaterials& m = *changeMaterials;
  const std::string colore = Localization::Get("Colore");
  const std::string modello = Localization::Get("Modello");
  ShowChoice(skinColor, colore, m.skinColorCounter);
  ShowChoice(hairColor, colore, m.hairColourCounter);
  ShowChoice(shirtColor, colore, m.shirtColourCounter);
  ShowChoice(pantsColor, colore, m.pantsColourCounter);
  ShowChoice(shoesColor, colore, m.shoesColourCounter);
  ShowChoice(hairModel, modello, m.hairModelCounter);
  ShowChoice(shirtModel, modello, m.shirtModelCounter);
  ShowChoice(pantsModel, modello, m.pantsModelCounter);
}

}  // namespace vz
