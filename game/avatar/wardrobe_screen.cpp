// The room wardrobe's value buttons, marking, tabs and scrolling.
#include "game/avatar/wardrobe_screen.h"

#include <string>

#include "engine/log.h"
#include "game/shell/tips_language.h"
#include "game/state/temp_var.h"
#include "platform/localization.h"

namespace vz {
namespace {

// Every button of a group interactive again.
void AllInteractable(const ButtonList& buttons) {
  for (const Ref<Button>& b : buttons) b->interactable = true;
}

// The current choice `value` of a group with `count` values: its button is the one not
// interactive, after the group's own reset. A value outside the group's range marks nothing.
void Mark(DetectClothesWardrobe& detect, void (DetectClothesWardrobe::*reset)(),
          const ButtonList& buttons, int value, int count, std::string_view group) {
  // The range test comes before the reset, so a value such as -1 leaves the group exactly as it
  // was, earlier mark included. It also means the casts below only see values from 0 up.
  if (value < 0 || value >= count) return;
  (detect.*reset)();
  // Reached when the group allows the value but the scene supplied too few buttons: value 5 with 5
  // buttons (0 to 4) is logged and left. The reset has already run by now, so the group ends with
  // no button marked.
  if (static_cast<size_t>(value) >= buttons.size()) {
    Debug::LogError("DetectClothesWardrobe: " + std::string(group) + " non ha il bottone " +
                    std::to_string(value) + " (ne ha " + std::to_string(buttons.size()) + ")");
    return;
  }
  buttons[static_cast<size_t>(value)]->interactable = false;
}

// Model `value` shown, the others hidden; a value outside the models changes nothing.
void ShowOnly(const std::vector<Ref<GameObject>>& models, int value, int count) {
  // Without this test a bad value would match no index in the loop below and hide every model,
  // leaving the avatar without that part.
  if (value < 0 || value >= count || static_cast<size_t>(value) >= models.size()) return;
  // One pass both shows and hides, so it does not matter which model was visible before. A model's
  // position in the list is its value.
  for (size_t i = 0; i < models.size(); ++i) models[i]->SetActive(i == static_cast<size_t>(value));
}

}  // namespace

// ------------------------------------------------------------ DetectClothesWardrobe

void DetectClothesWardrobe::Start() {
  // The marks are read from `tempVar`, so it has to hold the look before this runs. Later changes
  // appear only when a Detect method is called again.
  DetectCloth();
}

void DetectClothesWardrobe::DetectCloth() {
  DetectSkinColor();
  DetectHairModel();
  DetectHairColor();
  DetectShirtModel();
  DetectShirtColor();
  DetectPantsModel();
  DetectPantsColor();
  DetectShoesColor();
}

// The reset travels as a member pointer so that Mark can run it after its range test and not
// before. The count limits the value, while the quoted name serves only the error message. The
// seven methods below follow the same pattern for their own group.
void DetectClothesWardrobe::DetectSkinColor() {
  Mark(*this, &DetectClothesWardrobe::AllInteractableSkinButtons, skinColorButtons,
       tempVar->skinColorTemp, kSkinColors, "skinColorButtons");
}
void DetectClothesWardrobe::DetectHairModel() {
  Mark(*this, &DetectClothesWardrobe::AllInteractableHairModelButtons, hairModelButtons,
       tempVar->hairTypeTemp, kHairModels, "hairModelButtons");
}
void DetectClothesWardrobe::DetectHairColor() {
  Mark(*this, &DetectClothesWardrobe::AllInteractableHairColorButtons, hairColorButtons,
       tempVar->hairColorTemp, kHairColors, "hairColorButtons");
}
void DetectClothesWardrobe::DetectShirtModel() {
  Mark(*this, &DetectClothesWardrobe::AllInteractableShirtModel, shirtModelButtons,
       tempVar->shirtTypeTemp, kShirtModels, "shirtModelButtons");
}
void DetectClothesWardrobe::DetectShirtColor() {
  Mark(*this, &DetectClothesWardrobe::AllInteractableShirtColor, shirtColorButtons,
       tempVar->shirtColorTemp, kShirtColors, "shirtColorButtons");
}
void DetectClothesWardrobe::DetectPantsModel() {
  Mark(*this, &DetectClothesWardrobe::AllInteractablePantsModel, pantsModelButtons,
       tempVar->pantsTypeTemp, kPantsModels, "pantsModelButtons");
}
void DetectClothesWardrobe::DetectPantsColor() {
  Mark(*this, &DetectClothesWardrobe::AllInteractablePantsColor, pantsColorButtons,
       tempVar->pantsColorTemp, kPantsColors, "pantsColorButtons");
}
void DetectClothesWardrobe::DetectShoesColor() {
  Mark(*this, &DetectClothesWardrobe::AllInteractableShoesColor, shoesColorButtons,
       tempVar->shoesColorTemp, kShoesColors, "shoesColorButtons");
}

// This and the seven resets below only remove a group's mark. The matching Detect method has to
// run afterwards for the current choice to be marked again.
void DetectClothesWardrobe::AllInteractableSkinButtons() {
  AllInteractable(skinColorButtons);
}
void DetectClothesWardrobe::AllInteractableHairModelButtons() {
  AllInteractable(hairModelButtons);
}
void DetectClothesWardrobe::AllInteractableHairColorButtons() {
  AllInteractable(hairColorButtons);
}
void DetectClothesWardrobe::AllInteractableShirtModel() {
  AllInteractable(shirtModelButtons);
}
void DetectClothesWardrobe::AllInteractableShirtColor() {
  AllInteractable(shirtColorButtons);
}
void DetectClothesWardrobe::AllInteractablePantsModel() {
  AllInteractable(pantsModelButtons);
}
void DetectClothesWardrobe::AllInteractablePantsColor() {
  AllInteractable(pantsColorButtons);
}
void DetectClothesWardrobe::AllInteractableShoesColor() {
  AllInteractable(shoesColorButtons);
}

// ------------------------------------------------------------ CambioCloth_WardrobeScript

void CambioCloth_WardrobeScript::Start() {
  using Op = void (CambioCloth_WardrobeScript::*)(int);
  // The table lives only as long as Start. The listeners therefore take copies of the operation
  // and the value, and nothing they keep points back into it.
  const struct {
    const ButtonList* buttons;
    Op op;
  } groups[] = {{&skinColorButtons, &CambioCloth_WardrobeScript::ChangeSkinColor},
                {&hairModelsButtons, &CambioCloth_WardrobeScript::ChangeHairModel},
                {&hairColorButtons, &CambioCloth_WardrobeScript::ChangeHairColor},
                {&shirtModelButtons, &CambioCloth_WardrobeScript::ChangeShirtModel},
                {&shirtColorButtons, &CambioCloth_WardrobeScript::ChangeShirtColor},
                {&pantsModelButtons, &CambioCloth_WardrobeScript::ChangePantsModel},
                {&pantsColorButtons, &CambioCloth_WardrobeScript::ChangePantsColor},
                {&shoesColorButtons, &CambioCloth_WardrobeScript::ChangeShoesColor}};
  Ref<CambioCloth_WardrobeScript> self(this);
  for (const auto& g : groups)
    for (size_t n = 0; n < g.buttons->size(); ++n) {
      // The position in the list is the value itself: the fourth button (n = 3) calls its
      // operation with 3. Reordering a button list changes what its buttons choose, so it must
      // stay in step with the materials or models of that group.
      const int value = static_cast<int>(n);
      const Op op = g.op;
      (*g.buttons)[n]->AddListener([self, op, value] { ((*self).*op)(value); });
    }
}

void CambioCloth_WardrobeScript::Paint(const Ref<MeshRenderer>& renderer, const MaterialList& list,
                                       int value, std::string_view listName) {
  // MaterialAt gives null for an index outside the list, and the renderer then keeps the material
  // it wears.
  if (const auto* m = MaterialAt(list, value, "CambioCloth_WardrobeScript", listName))
    renderer->sharedMaterial = *m;
}

// The session value is written first because DetectSkinColor reads it from `tempVar`; in the
// opposite order the previous choice would be marked. The value is stored unchecked, while the
// marking and the painting each test it against their own range. The other Change methods keep the
// same order.
void CambioCloth_WardrobeScript::ChangeSkinColor(int value) {
  tempVar->skinColorTemp = value;
  detectCloth->DetectSkinColor();
  Paint(skinRenderer, skinColor, value, "skinColor");
}

// Only visibility changes here. No repaint is needed, because ChangeHairColor paints the renderers
// of hidden models as well.
void CambioCloth_WardrobeScript::ChangeHairModel(int value) {
  tempVar->hairTypeTemp = value;
  detectCloth->DetectHairModel();
  ShowOnly(hairModels, value, kHairModels);
}

void CambioCloth_WardrobeScript::ChangeHairColor(int value) {
  tempVar->hairColorTemp = value;
  detectCloth->DetectHairColor();
  // All four hair renderers are painted, not just the visible one, so a model chosen later already
  // wears the current colour.
  for (const Ref<MeshRenderer>* r :
       {&hair0Renderer, &hair1Renderer, &hair2Renderer, &hair3Renderer})
    Paint(*r, hairColor, value, "hairColor");
}

void CambioCloth_WardrobeScript::ChangeShirtModel(int value) {
  tempVar->shirtTypeTemp = value;
  detectCloth->DetectShirtModel();
  ShowOnly(shirtModels, value, kShirtModels);
}

// Both shirt renderers take the colour for the same reason as the hair: ChangeShirtModel swaps
// models without painting.
void CambioCloth_WardrobeScript::ChangeShirtColor(int value) {
  tempVar->shirtColorTemp = value;
  detectCloth->DetectShirtColor();
  Paint(shirt0Renderer, shirtColor, value, "shirtColor");
  Paint(shirt1Renderer, shirtColor, value, "shirtColor");
}

void CambioCloth_WardrobeScript::ChangePantsModel(int value) {
  tempVar->pantsTypeTemp = value;
  detectCloth->DetectPantsModel();
  ShowOnly(pantsModels, value, kPantsModels);
}

void CambioCloth_WardrobeScript::ChangePantsColor(int value) {
  tempVar->pantsColorTemp = value;
  detectCloth->DetectPantsColor();
  Paint(pants0Renderer, pantsColor, value, "pantsColor");
  Paint(pants1Renderer, pantsColor, value, "pantsColor");
}

// Shoes have a colour but no choice of model, so one renderer is painted and no ShowOnly call is
// involved.
void CambioCloth_WardrobeScript::ChangeShoesColor(int value) {
  tempVar->shoesColorTemp = value;
  detectCloth->DetectShoesColor();
  Paint(shoesRenderer, shoesColor, value, "shoesColor");
}

// ------------------------------------------------------------ Guardaroba_UI_Controller

void Guardaroba_UI_Controller::Start() {
  // This opens the skin page without going through OpenTab, so the other pages, the button bars
  // and the other tab buttons keep the state the scene gave them.
  SetTitle("SkinColor_Title_Translate");
  skinColorPanel->SetActive(true);
  skinSelect->interactable = false;
}

void Guardaroba_UI_Controller::SetTitle(const char* key) {
  titleText->text = Localization::Get(key);
  // The title follows a change of language while the page is shown.
  Text& title = *titleText;
  // The component is looked up before one is added, so repeated title changes reuse a single
  // PhraseText instead of piling up several on the same object, each with its own key.
  PhraseText* bound = title.gameObject().GetComponent<PhraseText>();
  if (!bound) {
    bound = &title.gameObject().AddComponent<PhraseText>();
    bound->text = &title;
  }
  // Rebinding on every call replaces the previous page's key; otherwise a change of language would
  // bring back the old title.
  bound->Bind({}, key, {});
}

void Guardaroba_UI_Controller::OpenTab(Tab tab) {
  const Ref<GameObject>* pages[] = {&skinColorPanel,  &hairModelPanel,  &hairColorPanel,
                                    &shirtModelPanel, &shirtColorPanel, &pantsModelPanel,
                                    &pantsColorPanel, &shoesColorPanel};
  // Everything is hidden first, so the switch below only has to turn things on and need not know
  // which tab was open.
  for (const Ref<GameObject>* p : pages) (*p)->SetActive(false);
  // These bars hold the model and colour switches of the three tabs with two pages. Skin and Shoes
  // leave all three hidden.
  for (const Ref<GameObject>* bar : {&hairButtons, &shirtButtons, &pantsButtons})
    (*bar)->SetActive(false);
  // The order must match the Tab enum, because the loop compares positions with its values:
  // Tab::Shirt is 2, so tabs[2], `shirtSelect`, becomes non-interactive and the other four
  // interactive.
  const Ref<Button>* tabs[] = {&skinSelect, &hairSelect, &shirtSelect, &pantsSelect, &shoesSelect};
  for (size_t i = 0; i < std::size(tabs); ++i)
    (*tabs[i])->interactable = i != static_cast<size_t>(tab);

  // A tab with two pages always opens on its model page.
  switch (tab) {
    case Tab::Skin:
      SetTitle("SkinColor_Title_Translate");
      skinColorPanel->SetActive(true);
      break;
    case Tab::Hair:
      hairButtons->SetActive(true);
      OpenPage("HairModel_Title_Translate", hairModelPanel, hairColorPanel, hairModelButton,
               hairColorButton);
      break;
    case Tab::Shirt:
      shirtButtons->SetActive(true);
      OpenPage("ShirtModel_Title_Translate", shirtModelPanel, shirtColorPanel, shirtModelButton,
               shirtColorButton);
      break;
    case Tab::Pants:
      pantsButtons->SetActive(true);
      // The key is passed to the lookup exactly as spelled. PantsModelPanel uses the same string,
      // so the two have to change together.
      OpenPage("PantsModel_Titlr_Translate", pantsModelPanel, pantsColorPanel, pantsModelButton,
               pantsColorButton);
      break;
    case Tab::Shoes:
      SetTitle("Shoes_Color_Title_Translate");
      shoesColorPanel->SetActive(true);
      break;
  }
}

// Switches between the two pages of one tab and touches nothing else. It relies on OpenTab having
// hidden the other tabs' pages. Hiding `hide` matters when a page button calls this, since the
// sibling page is then still showing.
void Guardaroba_UI_Controller::OpenPage(const char* titleKey, const Ref<GameObject>& show,
                                        const Ref<GameObject>& hide, const Ref<Button>& mark,
                                        const Ref<Button>& unmark) {
  SetTitle(titleKey);
  show->SetActive(true);
  hide->SetActive(false);
  mark->interactable = false;
  unmark->interactable = true;
}

void Guardaroba_UI_Controller::SkinSelected() {
  OpenTab(Tab::Skin);
}
void Guardaroba_UI_Controller::HairSelected() {
  OpenTab(Tab::Hair);
}
void Guardaroba_UI_Controller::ShirtSelected() {
  OpenTab(Tab::Shirt);
}
void Guardaroba_UI_Controller::PantsSelected() {
  OpenTab(Tab::Pants);
}
void Guardaroba_UI_Controller::ShoesSelected() {
  OpenTab(Tab::Shoes);
}
void Guardaroba_UI_Controller::HairModelPanel() {
  OpenPage("HairModel_Title_Translate", hairModelPanel, hairColorPanel, hairModelButton,
           hairColorButton);
}
// The same four arguments as HairModelPanel with each pair swapped: the colour page is shown and
// its button marked, the model page hidden and its button freed. It does not show `hairButtons` or
// change the tab buttons, so the Hair tab must already be open. The shirt and pants pairs work
// alike.
void Guardaroba_UI_Controller::HairColorPanel() {
  OpenPage("HairColor_Title_Translate", hairColorPanel, hairModelPanel, hairColorButton,
           hairModelButton);
}
void Guardaroba_UI_Controller::ShirtModelPanel() {
  OpenPage("ShirtModel_Title_Translate", shirtModelPanel, shirtColorPanel, shirtModelButton,
           shirtColorButton);
}
void Guardaroba_UI_Controller::ShirtColorPanel() {
  OpenPage("ShirtColor_Title_Translate", shirtColorPanel, shirtModelPanel, shirtColorButton,
           shirtModelButton);
}
void Guardaroba_UI_Controller::PantsModelPanel() {
  OpenPage("PantsModel_Titlr_Translate", pantsModelPanel, pantsColorPanel, pantsModelButton,
           pantsColorButton);
}
void Guardaroba_UI_Controller::PantsColorPanel() {
  OpenPage("PantsColor_Title_Translate", pantsColorPanel, pantsModelPanel, pantsColorButton,
           pantsModelButton);
}

// ------------------------------------------------------------ ScrollRect_buttonController

void ScrollRect_buttonController::Start() {
  ScrollRectReset();
}

// The step is added to each list's own position, so lists that stand at different places keep
// their distance from one another.
void ScrollRect_buttonController::MoveAll(float by) {
  for (const Ref<ScrollRect>* s :
       {&scrollRectSkin, &scrollRectHairModel, &scrollRectHairColor, &scrollRectShirtModel,
        &scrollRectShirtColor, &scrollRectPantsModel, &scrollRectPantsColor, &scrollRectShoes})
    (*s)->horizontalNormalizedPosition += by;
}

// The position is normalized, so a step is a tenth of the list's scroll range whatever its length:
// from 0, about ten steps reach the far end at 1.
void ScrollRect_buttonController::ScrollToRight() {
  MoveAll(0.1f);
}
void ScrollRect_buttonController::ScrollToLeft() {
  MoveAll(-0.1f);
}

// Assigns the start position outright instead of stepping back through MoveAll, so the result is
// the same wherever each list stood.
void ScrollRect_buttonController::ScrollRectReset() {
  for (const Ref<ScrollRect>* s :
       {&scrollRectSkin, &scrollRectHairModel, &scrollRectHairColor, &scrollRectShirtModel,
        &scrollRectShirtColor, &scrollRectPantsModel, &scrollRectPantsColor, &scrollRectShoes})
    (*s)->horizontalNormalizedPosition = 0;
}

}  // namespace vz
