// The room wardrobe "1_Room_Guardaroba": one button per value of every appearance index.
// `CambioCloth_WardrobeScript` wires the 54 value buttons and applies a choice to the avatar and
// the session state, `DetectClothesWardrobe` marks each group's current choice (its button made
// non-interactive), `Guardaroba_UI_Controller` switches tabs and pages and sets the title,
// `ScrollRect_buttonController` scrolls the option lists with the arrow buttons.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/avatar/avatar_appearance.h"

namespace vz {

class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;

using ButtonList = std::vector<Ref<Button>>;

class DetectClothesWardrobe : public Component {
 public:
  VZ_COMPONENT(DetectClothesWardrobe)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;  // not used by the logic
  ButtonList skinColorButtons, hairModelButtons, hairColorButtons, shirtModelButtons,
      shirtColorButtons, pantsModelButtons, pantsColorButtons, shoesColorButtons;

  void Start() override;  // marks the saved look

  void DetectCloth();  // all eight groups, in table order
  void DetectSkinColor();
  void DetectHairModel();
  void DetectHairColor();
  void DetectShirtModel();
  void DetectShirtColor();
  void DetectPantsModel();
  void DetectPantsColor();
  void DetectShoesColor();
  void AllInteractableSkinButtons();
  void AllInteractableHairModelButtons();
  void AllInteractableHairColorButtons();
  void AllInteractableShirtModel();
  void AllInteractableShirtColor();
  void AllInteractablePantsModel();
  void AllInteractablePantsColor();
  void AllInteractableShoesColor();
};

class CambioCloth_WardrobeScript : public Component {
 public:
  VZ_COMPONENT(CambioCloth_WardrobeScript)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<DetectClothesWardrobe> detectCloth;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;  // not used by the logic
  Ref<MeshRenderer> skinRenderer;
  Ref<MeshRenderer> hair0Renderer, hair1Renderer, hair2Renderer, hair3Renderer;
  Ref<MeshRenderer> shirt0Renderer, shirt1Renderer;
  Ref<MeshRenderer> pants0Renderer, pants1Renderer;
  Ref<MeshRenderer> shoesRenderer;
  std::vector<Ref<GameObject>> hairModels, shirtModels, pantsModels;
  MaterialList skinColor, hairColor, shirtColor, pantsColor, shoesColor;
  ButtonList skinColorButtons, hairModelsButtons, hairColorButtons, shirtModelButtons,
      shirtColorButtons, pantsModelButtons, pantsColorButtons, shoesColorButtons;

  void Start() override;  // binds button n of every group to its operation with n

  void ChangeSkinColor(int value);
  void ChangeHairModel(int value);
  void ChangeHairColor(int value);
  void ChangeShirtModel(int value);
  void ChangeShirtColor(int value);
  void ChangePantsModel(int value);
  void ChangePantsColor(int value);
  void ChangeShoesColor(int value);

 private:
  void Paint(const Ref<MeshRenderer>& renderer, const MaterialList& list, int value,
             std::string_view listName);
};

class Guardaroba_UI_Controller : public Component {
 public:
  VZ_COMPONENT(Guardaroba_UI_Controller)

  Ref<Text> titleText;
  Ref<GameObject> skinColorPanel, hairModelPanel, hairColorPanel, shirtModelPanel, shirtColorPanel,
      pantsModelPanel, pantsColorPanel, shoesColorPanel;
  Ref<Button> skinSelect, hairSelect, shirtSelect, pantsSelect, shoesSelect;
  Ref<Button> hairModelButton, hairColorButton, shirtModelButton, shirtColorButton,
      pantsModelButton, pantsColorButton;
  Ref<GameObject> hairButtons, shirtButtons, pantsButtons;

  void Start() override;  // the skin tab

  void SkinSelected();
  void HairSelected();
  void ShirtSelected();
  void PantsSelected();
  void ShoesSelected();
  void HairModelPanel();
  void HairColorPanel();
  void ShirtModelPanel();
  void ShirtColorPanel();
  void PantsModelPanel();
  void PantsColorPanel();

 private:
  enum class Tab { Skin, Hair, Shirt, Pants, Shoes };
  void OpenTab(Tab tab);
  void OpenPage(const char* titleKey, const Ref<GameObject>& show, const Ref<GameObject>& hide,
                const Ref<Button>& mark, const Ref<Button>& unmark);
  void SetTitle(const char* key);
};

class ScrollRect_buttonController : public Component {
 public:
  VZ_COMPONENT(ScrollRect_buttonController)

  Ref<ScrollRect> scrollRectSkin, scrollRectHairModel, scrollRectHairColor, scrollRectShirtModel,
      scrollRectShirtColor, scrollRectPantsModel, scrollRectPantsColor, scrollRectShoes;

  void Start() override;  // ScrollRectReset
  void ScrollToRight();   // +0.1 on every list, shown or not
  void ScrollToLeft();    // -0.1
  void ScrollRectReset();

 private:
  void MoveAll(float by);
};

}  // namespace vz
