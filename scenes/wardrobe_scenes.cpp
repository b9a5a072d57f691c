// The two wardrobes: "0A_Guardaroba", the first wardrobe of a new player (next / previous
// for every choice, confirm), and "1_Room_Guardaroba", reached from the room (for now the
// dressed avatar and the leave button).
#include <string>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/avatar/avatar_appearance.h"
#include "game/flow/player_creation.h"
#include "game/state/save_points.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "scenes/avatar_rig.h"
#include "scenes/flow_scenes.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

struct WardrobeBase {
  JSON_LoadSaveSystem* saveSystem;
  TempVar_FromJsonClass* tempVar;
  AvatarRig rig;
  Transform* canvas;
};

std::shared_ptr<Material> Paint(const char* name, Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->name = name;
  return m;
}

void Prop(Transform* parent, const char* name, PrimitiveType mesh, Vector3 pos, Vector3 size,
          std::shared_ptr<Material> material) {
  GameObject& go = GameObject::Create(name, parent);
  go.transform().localPosition = pos;
  go.transform().localScale = size;
  MeshRenderer& r = go.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.sharedMaterial = std::move(material);
}

// Save service, mirror, camera, a round stage with the avatar, a canvas with the title band.
WardrobeBase BuildWardrobeBase(std::string_view titleKey) {
  WardrobeBase base{};
  GameObject& saveObject = GameObject::Create("SaveSystem");
  base.saveSystem = &saveObject.AddComponent<JSON_LoadSaveSystem>();
  GameObject& tempVarObject = GameObject::Create("TempVar");
  base.tempVar = &tempVarObject.AddComponent<TempVar_FromJsonClass>();
  base.tempVar->loadSaveSystem = base.saveSystem;
  saveObject.AddComponent<OnPause_saveWardrobe>().loadSaveSystem = base.saveSystem;

  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().localPosition = {0, 1.72f, -10};
  cameraObject.transform().SetLocalEulerAngles({8, 0, 0});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 2.35f;
  camera.backgroundColor = Color{0.93f, 0.90f, 1.0f, 1};

  GameObject& stage = GameObject::Create("Stage");
  Prop(&stage.transform(), "Backdrop", PrimitiveType::Box, {0, 3.5f, 3.0f}, {9, 7, 0.2f},
       Paint("wardrobe_wall", {0.86f, 0.82f, 0.98f, 1}));
  // Deep enough towards the camera that the floor reaches the screen's bottom edge.
  Prop(&stage.transform(), "Floor", PrimitiveType::Plane, {0, 0, -5.0f}, {2, 1, 1.8f},
       Paint("wardrobe_floor", {0.74f, 0.68f, 0.90f, 1}));
  Prop(&stage.transform(), "Podium", PrimitiveType::Cylinder, {0, 0.06f, 0}, {1.5f, 0.06f, 1.5f},
       Paint("wardrobe_podium", {0.98f, 0.45f, 0.58f, 1}));
  base.rig = BuildAvatar(&stage.transform(), {0, 0.12f, 0}, -18);

  GameObject& canvas = MakeCanvas("Canvas");
  base.canvas = &canvas.transform();
  MakeImage(*base.canvas, "TitleBand", {0, 860}, {1080, 200}, colors::kNight);
  MakeText(*base.canvas, "Title", Phrase(titleKey), {0, 860}, {1000, 120}, 72, colors::kPaper);
  return base;
}

// One choice of the first wardrobe: caption, previous, counter label, next.
Text& ChoiceRow(Transform& card, std::string name, std::string_view captionKey, Vector2 at,
                std::function<void()> previous, std::function<void()> next) {
  GameObject& row = Node(card, std::move(name), at, {520, 150});
  Transform& r = row.transform();
  MakeText(r, "Caption", Phrase(captionKey), {0, 48}, {520, 60}, 44, colors::kMuted);
  MakeButton(r, "Previous", "\u25C0", {-195, -22}, {120, 96}, colors::kSecondary,
             std::move(previous), 48);
  MakeImage(r, "LabelBack", {0, -22}, {250, 96}, Color{0.93f, 0.92f, 0.98f, 1}, "rounded");
  Text& label = MakeText(r, "Label", "", {0, -22}, {250, 96}, 48);
  MakeButton(r, "Next", "\u25B6", {195, -22}, {120, 96}, colors::kSecondary, std::move(next), 48);
  return label;
}

}  // namespace

void BuildGuardaroba() {
  WardrobeBase base = BuildWardrobeBase("Guardaroba_Titolo");
  GameObject& avatar = *base.rig.root;
  auto& editor = avatar.AddComponent<ChangeMaterials>();
  WireAvatar(editor, base.rig);

  GameObject& exitObject = GameObject::Create("WardrobeExit");
  auto& leave = exitObject.AddComponent<LoadingScreen_wardrobeSave>();
  leave.loadSaveSystem = base.saveSystem;
  auto& commit = exitObject.AddComponent<Wardrobe_SavePlayer>();
  commit.saveLoadSystem = base.saveSystem;
  commit.changeMaterials = &editor;
  commit.tempVar = base.tempVar;
  commit.leaveWardrobe = &leave;

  Transform& c = *base.canvas;
  GameObject& card = Node(c, "Choices", {0, -575}, {1080, 770});
  card.AddComponent<Image>().color = colors::kCard;
  Transform& k = card.transform();
  auto& labels = card.AddComponent<CreatePlayerText>();
  labels.changeMaterials = &editor;
  using CM = ChangeMaterials;
  const float left = -270, right = 270;
  labels.hairModel =
      &ChoiceRow(k, "HairModel", "Wardrobe_Capelli", {left, 290},
                 Call(editor, &CM::HairPreviusModel), Call(editor, &CM::HairNextModel));
  labels.hairColor =
      &ChoiceRow(k, "HairColor", "Wardrobe_ColoreCapelli", {right, 290},
                 Call(editor, &CM::HairPreviusColor), Call(editor, &CM::HairNextColor));
  labels.shirtModel =
      &ChoiceRow(k, "ShirtModel", "Wardrobe_Maglia", {left, 130},
                 Call(editor, &CM::ShirtPreviusModel), Call(editor, &CM::ShirtNextModel));
  labels.shirtColor =
      &ChoiceRow(k, "ShirtColor", "Wardrobe_ColoreMaglia", {right, 130},
                 Call(editor, &CM::ShirtPreviusColor), Call(editor, &CM::ShirtNextColor));
  labels.pantsModel =
      &ChoiceRow(k, "PantsModel", "Wardrobe_Pantaloni", {left, -30},
                 Call(editor, &CM::PantsPreviusModel), Call(editor, &CM::PantsNextModel));
  labels.pantsColor =
      &ChoiceRow(k, "PantsColor", "Wardrobe_ColorePantaloni", {right, -30},
                 Call(editor, &CM::PantsPreviusColor), Call(editor, &CM::PantsNextColor));
  labels.skinColor =
      &ChoiceRow(k, "SkinColor", "Wardrobe_Pelle", {left, -190},
                 Call(editor, &CM::PreviousSkinColor), Call(editor, &CM::NextSkinColor));
  labels.shoesColor =
      &ChoiceRow(k, "ShoesColor", "Wardrobe_Scarpe", {right, -190},
                 Call(editor, &CM::PreviousShoesColor), Call(editor, &CM::NextShoesColor));
  MakeButton(k, "ConfirmButton", Phrase("Crea_Conferma"), {0, -315}, {400, 120}, colors::kPrimary,
             Call(commit, &Wardrobe_SavePlayer::ConfermaEEsci));
}

void BuildRoomGuardaroba() {
  WardrobeBase base = BuildWardrobeBase("Guardaroba");
  auto& loader = base.rig.root->AddComponent<Clothes_Loader>();
  WireAvatar(loader, base.rig);
  loader.loadSaveSystem = base.saveSystem;

  GameObject& exitObject = GameObject::Create("WardrobeExit");
  auto& leave = exitObject.AddComponent<LoadingScreen_wardrobeSave>();
  leave.loadSaveSystem = base.saveSystem;

  Transform& c = *base.canvas;
  GameObject& card = Node(c, "Footer", {0, -760}, {1080, 400});
  card.AddComponent<Image>().color = colors::kCard;
  MakeText(card.transform(), "Note", Phrase("Guardaroba_Nota"), {0, 90}, {980, 140}, 48,
           colors::kMuted);
  MakeButton(card.transform(), "LeaveButton", Phrase("Esci"), {0, -80}, {400, 140},
             colors::kPrimary, Call(leave, &LoadingScreen_wardrobeSave::EsciDalWardrobe));
}

}  // namespace vz::scenes
