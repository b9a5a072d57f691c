// Player creation ("0_CreaGiocatore"): the nickname check, its error panel, the instructions
// panel, and the labels of the first wardrobe's choices.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace vz {

class TempVar_FromJsonClass;
class ChangeMaterials;

// Only an empty nickname is refused; spaces and any characters are accepted as typed (no
// trimming).
bool NicknameAccepted(const std::string& nickname);

// The nickname input takes at most this many characters: a million-character name once took
// gigabytes to draw. A longer nickname already in a save is kept as it is.
inline constexpr int kNicknameMaxCharacters = 24;

class LoadUserName : public Component {
 public:
  VZ_COMPONENT(LoadUserName)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<GameObject> panel;  // shown after a valid nickname
  std::string playerName;
  Ref<InputField> inputField;
  Ref<GameObject> checkNamePanel;  // the empty-nickname error panel

  void CheckName();
};

class SaveNickname : public Component {
 public:
  VZ_COMPONENT(SaveNickname)

  Ref<vz::InputField> InputField;

  void SaveUserNickName();  // "PlayerNickname" = the input's text
};

// The error panel's entrance and exit; the back key closes it.
class CheckName_Animation : public Component {
 public:
  VZ_COMPONENT(CheckName_Animation)

  Ref<GameObject> panel;        // the moving box
  Ref<CanvasGroup> background;  // the fading backdrop

  void OnEnable() override;
  void Update() override;
  void ClosePanel();
};

// Hides the error panel at once while the back key is held (beside the animated close).
class Retry_PanelName_Incorrect : public Component {
 public:
  VZ_COMPONENT(Retry_PanelName_Incorrect)

  Ref<GameObject> checkNamePanel;

  void Update() override;
  void ChiudiCheckPanel();
};

class Close_CreaPersonaggioISTRUZIONI : public Component {
 public:
  VZ_COMPONENT(Close_CreaPersonaggioISTRUZIONI)

  Ref<GameObject> panel;       // the moving box
  Ref<CanvasGroup> backgroud;  // its fading backdrop
  Ref<GameObject> mainPanel;   // the instructions panel

  void ClosePanel();
};

// "Colore 3", "Modello 1": each of the first wardrobe's counters with its localised word.
class CreatePlayerText : public Component {
 public:
  VZ_COMPONENT(CreatePlayerText)

  Ref<Text> skinColor;
  Ref<Text> hairColor;
  Ref<Text> shirtColor;
  Ref<Text> pantsColor;
  Ref<Text> shoesColor;
  Ref<Text> hairModel;
  Ref<Text> shirtModel;
  Ref<Text> pantsModel;
  Ref<ChangeMaterials> changeMaterials;

  void Update() override;
};

// The label text: the phrase, a space, the counter as it is.
std::string ChoiceLabel(const std::string& phrase, int counter);

}  // namespace vz
