// The two wardrobes: "0A_Guardaroba", the first wardrobe of a new player (next / previous
// for every choice, confirm), and "1_Room_Guardaroba", reached from the room (a page per part
// of the look with one button per value, the gliding camera, the turntable, save and back).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/avatar/avatar_appearance.h"
#include "game/avatar/wardrobe_camera.h"
#include "game/avatar/wardrobe_screen.h"
#include "game/flow/player_creation.h"
#include "game/shell/panel_behaviours.h"
#include "game/state/save_points.h"
#include "game/state/save_system.h"
#include "game/state/saved_notice.h"
#include "game/state/temp_var.h"
#include "scenes/avatar_rig.h"
#include "scenes/boot_scene.h"
#include "scenes/flow_scenes.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

// The room wardrobe's lens and stage: the viewpoints are fixed positions, so the avatar's feet
// stand at this height for the viewpoints to frame the whole figure, the head, the shirt, the
// trousers and the shoes.
constexpr float kWardrobeFieldOfView = 40;
constexpr float kWardrobePitch = 17;
constexpr float kWardrobeFloorY = -1.36f;
constexpr float kWardrobeAvatarScale = 0.825f;
// The podium's middle stands this far behind the avatar: the renderer sorts a triangle by its
// farthest corner, and the top's triangles all meet in the middle, so with the middle behind
// the feet the top is drawn first and the shoes and their soles stand on it, not sunk in it.
constexpr float kPodiumBehind = 0.4f;

// What the shared base hands to the first wardrobe. The pointers refer to components and objects
// that live in the scene; this struct does not own them and can go out of scope after the build.
struct WardrobeBase {
  JSON_LoadSaveSystem* saveSystem;
  TempVar_FromJsonClass* tempVar;
  AvatarRig rig;
  Transform* canvas;
};

// Each call makes a new material, so recolouring one prop leaves the others as they are. The
// shared pointer keeps it alive for as long as a renderer uses it.
std::shared_ptr<Material> Paint(const char* name, Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->name = name;
  return m;
}

// `size` is a scale on the primitive, not a measure in units: the podium's 0.06 in height goes
// with a middle 0.06 above the floor and an avatar standing at 0.12.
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
  // The save service is created first because the temp var and the pause saver are both given a
  // pointer to it. The room wardrobe does not use this function: it repeats these services and
  // sets up its own camera and stage.
  WardrobeBase base{};
  GameObject& saveObject = GameObject::Create("SaveSystem");
  base.saveSystem = &saveObject.AddComponent<JSON_LoadSaveSystem>();
  GameObject& tempVarObject = GameObject::Create("TempVar");
  base.tempVar = &tempVarObject.AddComponent<TempVar_FromJsonClass>();
  base.tempVar->loadSaveSystem = base.saveSystem;
  saveObject.AddComponent<OnPause_saveWardrobe>().loadSaveSystem = base.saveSystem;

  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  // From 1.72 high and 10 away, a tilt of 8 degrees brings the middle of the view to about 0.31 at
  // the avatar (1.72 - 10 * tan 8°). That is low on the figure, so it stands in the upper part of
  // the screen, above the choices card.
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
  Prop(&stage.transform(), "Podium", PrimitiveType::Cylinder, {0, 0.06f, kPodiumBehind},
       {1.8f, 0.06f, 1.8f}, Paint("wardrobe_podium", {0.98f, 0.45f, 0.58f, 1}));
  // Feet on top of the podium: changing the podium's height means changing this 0.12 as well, or
  // the avatar floats or sinks.
  base.rig = BuildAvatar(&stage.transform(), {0, 0.12f, 0}, -18);

  GameObject& canvas = MakeCanvas("Canvas");
  base.canvas = &canvas.transform();
  // The band is created before the title, so the title is drawn over it. Both are pinned to the
  // top and keep their places relative to each other on taller screens.
  PinToTop(MakeImage(*base.canvas, "TitleBand", {0, 860}, {1080, 200}, colors::kNight).gameObject());
  PinToTop(MakeText(*base.canvas, "Title", Phrase(titleKey), {0, 860}, {1000, 120}, 72,
                    colors::kPaper)
               .gameObject());
  return base;
}

// One choice of the first wardrobe: caption, previous, counter label, next.
Text& ChoiceRow(Transform& card, std::string name, std::string_view captionKey, Vector2 at,
                std::function<void()> previous, std::function<void()> next) {
  // Inside the 520 of the row, the arrows take -255 to -135 and 135 to 255 and the label -125 to
  // 125, which leaves 10 between them. The label starts empty and is returned so that the script
  // showing the current choice can write to it.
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

// A press on an arrow changes the look through `editor`, the labels script reads the same editor
// to show the choice, and the confirm button hands over to `commit`, which holds the editor, the
// saved data and the way out.
void BuildGuardaroba() {
  WardrobeBase base = BuildWardrobeBase("Guardaroba_Titolo");
  GameObject& avatar = *base.rig.root;
  auto& editor = avatar.AddComponent<ChangeMaterials>();
  WireAvatar(editor, base.rig);

  // `leave` is added before `commit` because `commit` is given a pointer to it: confirming ends by
  // leaving through the same component.
  GameObject& exitObject = GameObject::Create("WardrobeExit");
  auto& leave = exitObject.AddComponent<LoadingScreen_wardrobeSave>();
  leave.loadSaveSystem = base.saveSystem;
  auto& commit = exitObject.AddComponent<Wardrobe_SavePlayer>();
  commit.saveLoadSystem = base.saveSystem;
  commit.changeMaterials = &editor;
  commit.tempVar = base.tempVar;
  commit.leaveWardrobe = &leave;

  Transform& c = *base.canvas;
  // The card covers -960 to -190, the lower part of the screen. Its rows are 150 high and 160
  // apart, from 300 down to -180, and the confirm button fits below them, from -260 to -380, just
  // inside the card's edge at -385.
  GameObject& card = PinToBottom(Node(c, "Choices", {0, -575}, {1080, 770}));
  card.AddComponent<Image>().color = colors::kCard;
  Transform& k = card.transform();
  auto& labels = card.AddComponent<CreatePlayerText>();
  labels.changeMaterials = &editor;
  using CM = ChangeMaterials;
  // With rows 520 wide, the columns run from -530 to -10 and from 10 to 530, so both fit the 1080
  // of the card with 20 between them.
  const float left = -270, right = 270;
  // The two callbacks are passed as previous, then next, in every row; swapping them would compile
  // and reverse the arrows.
  labels.hairModel =
      &ChoiceRow(k, "HairModel", "Wardrobe_Capelli", {left, 300},
                 Call(editor, &CM::HairPreviusModel), Call(editor, &CM::HairNextModel));
  labels.hairColor =
      &ChoiceRow(k, "HairColor", "Wardrobe_ColoreCapelli", {right, 300},
                 Call(editor, &CM::HairPreviusColor), Call(editor, &CM::HairNextColor));
  labels.shirtModel =
      &ChoiceRow(k, "ShirtModel", "Wardrobe_Maglia", {left, 140},
                 Call(editor, &CM::ShirtPreviusModel), Call(editor, &CM::ShirtNextModel));
  labels.shirtColor =
      &ChoiceRow(k, "ShirtColor", "Wardrobe_ColoreMaglia", {right, 140},
                 Call(editor, &CM::ShirtPreviusColor), Call(editor, &CM::ShirtNextColor));
  labels.pantsModel =
      &ChoiceRow(k, "PantsModel", "Wardrobe_Pantaloni", {left, -20},
                 Call(editor, &CM::PantsPreviusModel), Call(editor, &CM::PantsNextModel));
  labels.pantsColor =
      &ChoiceRow(k, "PantsColor", "Wardrobe_ColorePantaloni", {right, -20},
                 Call(editor, &CM::PantsPreviusColor), Call(editor, &CM::PantsNextColor));
  // Skin and shoes offer only a colour, so the two share the last row instead of each having a
  // model and a colour column.
  labels.skinColor =
      &ChoiceRow(k, "SkinColor", "Wardrobe_Pelle", {left, -180},
                 Call(editor, &CM::PreviousSkinColor), Call(editor, &CM::NextSkinColor));
  labels.shoesColor =
      &ChoiceRow(k, "ShoesColor", "Wardrobe_Scarpe", {right, -180},
                 Call(editor, &CM::PreviousShoesColor), Call(editor, &CM::NextShoesColor));
  MakeButton(k, "ConfirmButton", Phrase("Crea_Conferma"), {0, -320}, {400, 120}, colors::kPrimary,
             Call(commit, &Wardrobe_SavePlayer::ConfermaEEsci));

  // The connection notice gets a canvas of its own, apart from the choices, so it does not depend
  // on the card's layout.
  GameObject& alerts = MakeCanvas("AlertCanvas", 10);
  BuildNoInternetWatch(alerts.transform());
}

namespace {

// One page of the room wardrobe: a scrolling row with one choice button per value.
struct Page {
  // The three members go to different scripts: the panel to the tab controller, the scroll to the
  // arrow controller and the buttons to the scripts that apply and mark a choice.
  GameObject* panel;
  ScrollRect* scroll;
  // The position in this list is the value the button stands for: button 3 chooses value 3. The
  // order must not change.
  std::vector<Ref<Button>> buttons;
};

constexpr float kListWidth = 820, kListHeight = 210, kChoiceSize = 150, kChoiceGap = 22;
// Two rows of swatches with one gap need 98 + 12 + 98 = 208, which just fits the list height of
// 210; a larger swatch or gap would be cut off.
constexpr float kSwatchSize = 98, kSwatchGap = 12;

// A model page's buttons show a picture of the avatar in that model (`picturePart`, see
// LookPictureId) over its number, counted from 0 as the first wardrobe counts.
Page MakePage(Transform& parent, const char* name, const char* buttonPrefix, int count,
              const MaterialList* swatches, const char* picturePart = nullptr) {
  Page page{};
  GameObject& panel = Node(parent, name, {0, 0}, {kListWidth, kListHeight});
  page.panel = &panel;
  GameObject& viewport = Node(panel.transform(), "Viewport", {0, 0}, {kListWidth, kListHeight});
  // Colours stand in two rows of smaller swatches, so every colour fits on the screen at once;
  // models keep one row of pictures.
  const int perRow = swatches ? (count + 1) / 2 : count;
  // The number of columns is rounded up for colours: 7 swatches give 4 per row, with four above
  // and three below. Up to 14 colours, 7 columns and a width of 782, stay within the 820 of the
  // list; with more, the content grows wider and has to scroll.
  const float size = swatches ? kSwatchSize : kChoiceSize;
  const float gap = swatches ? kSwatchGap : kChoiceGap;
  // The content is at least as wide as the view, so a short row has nothing to scroll. Four models
  // need 4 * 172 + 22 = 710 and get 820; five need 882 and become scrollable.
  const float contentWidth = std::max(kListWidth, perRow * (size + gap) + gap);
  GameObject& content = Node(viewport.transform(), "Content", {0, 0}, {contentWidth, kListHeight});
  ScrollRect& scroll = panel.AddComponent<ScrollRect>();
  scroll.vertical = false;
  scroll.content = &content;
  scroll.viewport = &viewport;
  page.scroll = &scroll;
  for (int n = 0; n < count; ++n) {
    // With 7 colours in 4 columns, n = 5 falls in column 1 of row 1. For models perRow equals
    // count, so the row is always 0. With a count of 0 the loop does not run, and the division by
    // zero is not reached.
    const int column = n % perRow, row = n / perRow;
    const float rowWidth = perRow * (size + gap) - gap;
    // Swatches are centred: 4 columns are 428 wide, so their middles run from -165 to 165. Models
    // start at the left edge of the content instead, the first at -313 in a content of 820, so a
    // row wider than the view begins at its first picture.
    const float x = swatches ? -rowWidth / 2 + size / 2 + column * (size + gap)
                             : -contentWidth / 2 + gap + size / 2 + column * (size + gap);
    const float y = swatches ? (size + gap) / 2 - row * (size + gap) : 0;
    const std::string buttonName = std::string(buttonPrefix) + std::to_string(n);
    // A swatch shows the colour of the material it stands for, so the list must hold at least
    // `count` materials. No action is attached to either kind of button here; the wardrobe script
    // receives them through the page.
    Button& b =
        swatches
            ? MakeSwatchButton(content.transform(), buttonName, {x, y}, {size, size},
                               (*swatches)[static_cast<size_t>(n)]->color)
            : MakeChoiceButton(content.transform(), buttonName, picturePart ? "" : std::to_string(n),
                               {x, 0}, {kChoiceSize, kChoiceSize}, colors::kSecondary, {}, 64);
    // With a picture the button's own caption is left empty and the number becomes a small text in
    // the lower left corner, at {-51, -53}. The picture ignores the raycast so that a tap on it
    // still reaches the button.
    if (!swatches && picturePart) {
      Transform& t = b.transform();
      Image& picture = MakeImage(t, "Picture", {0, 10}, {kChoiceSize - 24, kChoiceSize - 34},
                                 Color::White(), LookPictureId(picturePart, n));
      picture.preserveAspect = true;
      picture.raycastTarget = false;
      MakeText(t, "Number", std::to_string(n), {-kChoiceSize / 2 + 24, -kChoiceSize / 2 + 22},
               {40, 40}, 30, colors::kPaper)
          .wrap = false;
    }
    page.buttons.push_back(&b);
  }
  // Every page starts hidden, since they all lie in the same place; showing one is the tab
  // controller's work.
  panel.SetActive(false);
  return page;
}

}  // namespace

// The scripts are added to the card early and their fields are filled at the end, because the
// buttons need them as targets while the scripts need the finished buttons. Nothing may be pressed
// or updated in between, so the whole build has to happen in one go.
void BuildRoomGuardaroba() {
  GameObject& saveObject = GameObject::Create("SaveSystem");
  auto& saveSystem = saveObject.AddComponent<JSON_LoadSaveSystem>();
  GameObject& tempVarObject = GameObject::Create("TempVar");
  auto& tempVar = tempVarObject.AddComponent<TempVar_FromJsonClass>();
  tempVar.loadSaveSystem = &saveSystem;
  saveObject.AddComponent<OnPause_saveWardrobe>().loadSaveSystem = &saveSystem;

  // A perspective camera: the viewpoints come closer for the small parts of the look. It looks
  // a little down, so the avatar stands in the free part of the screen above the pages.
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographic = false;
  camera.fieldOfView = kWardrobeFieldOfView;
  // The viewpoints bring the camera near the avatar, so the near plane lies close enough not to
  // cut into the figure.
  camera.nearClipPlane = 0.1f;
  camera.backgroundColor = Color{0.93f, 0.90f, 1.0f, 1};
  cameraObject.transform().SetLocalEulerAngles({kWardrobePitch, 0, 0});
  auto& viewpoints = cameraObject.AddComponent<Wardrobe_CameraPosition>();
  // At a tilt of 17 degrees the middle of the view reaches about -0.84 at the avatar (0.66 - 4.89
  // * tan 17°), some 0.4 above its feet at -1.24. The figure therefore stands high on the screen,
  // clear of the card.
  cameraObject.transform().localPosition = {0.31f, 0.66f, -4.89f};  // the skin viewpoint

  GameObject& stage = GameObject::Create("Stage");
  const float floorY = kWardrobeFloorY;
  // The whole stage is shifted to x = 0.33 to stand in front of the fixed viewpoints, so the
  // backdrop, floor, podium and avatar have to move together.
  Prop(&stage.transform(), "Backdrop", PrimitiveType::Box, {0.33f, floorY + 3.0f, 3.0f},
       {12, 9, 0.2f}, Paint("wardrobe_wall", {0.86f, 0.82f, 0.98f, 1}));
  Prop(&stage.transform(), "Floor", PrimitiveType::Plane, {0.33f, floorY, -2.0f}, {1.4f, 1, 1.0f},
       Paint("wardrobe_floor", {0.74f, 0.68f, 0.90f, 1}));
  Prop(&stage.transform(), "Podium", PrimitiveType::Cylinder,
       {0.33f, floorY + 0.06f, kPodiumBehind}, {1.7f, 0.06f, 1.7f},
       Paint("wardrobe_podium", {0.98f, 0.45f, 0.58f, 1}));
  AvatarRig rig =
      BuildAvatar(&stage.transform(), {0.33f, floorY + 0.12f, 0}, -12, kWardrobeAvatarScale);
  // The model pictures show the avatar as built, before the loader dresses it.
  KeepLookPictures(rig);
  // The loader goes on the avatar's root and is wired to the rig by the same helper as the first
  // wardrobe's editor, then gets the save service it takes the look from.
  GameObject& avatar = *rig.root;
  auto& loader = avatar.AddComponent<Clothes_Loader>();
  WireAvatar(loader, rig);
  loader.loadSaveSystem = &saveSystem;
  avatar.AddComponent<WardrobeRotateCharacter>();

  GameObject& canvas = MakeCanvas("Canvas");
  Transform& c = canvas.transform();
  PinToTop(MakeImage(c, "TitleBand", {0, 860}, {1080, 200}, colors::kNight).gameObject());
  // Left empty because the tab controller owns this text and writes the title of the open tab.
  Text& title = MakeText(c, "TitleText", "", {0, 860}, {1000, 120}, 68, colors::kPaper);
  PinToTop(title.gameObject());

  // The pages' card: tabs, the model / colour switch, the list with its arrows, save and back.
  GameObject& card = PinToBottom(Node(c, "WardrobeCard", {0, -655}, {1080, 610}));
  // The card covers -960 to -350, less than the first wardrobe's, because only one part of the
  // look is on it at a time.
  card.AddComponent<Image>().color = colors::kCard;
  Transform& k = card.transform();

  auto& wardrobe = card.AddComponent<CambioCloth_WardrobeScript>();
  auto& detect = card.AddComponent<DetectClothesWardrobe>();
  auto& tabs = card.AddComponent<Guardaroba_UI_Controller>();
  auto& scrolls = card.AddComponent<ScrollRect_buttonController>();
  auto& saver = card.AddComponent<Player_Save_Wardrobe>();
  auto& leave = card.AddComponent<LoadingScreen_wardrobeSave>();
  saver.loadSaveSystem = &saveSystem;
  leave.loadSaveSystem = &saveSystem;

  GameObject& lists = Node(k, "Pages", {0, -52}, {kListWidth, kListHeight});
  Transform& l = lists.transform();
  // A colour page receives the rig's material list and a model page receives null plus the name of
  // its picture part; that difference alone decides between swatches and pictures in MakePage.
  // Each count must match the list or models it is paired with.
  Page skin = MakePage(l, "SkinColorPanel", "SkinColor", kSkinColors, &rig.skin);
  Page hairModel = MakePage(l, "HairModelPanel", "HairModel", kHairModels, nullptr, "hair");
  Page hairColor = MakePage(l, "HairColorPanel", "HairColor", kHairColors, &rig.hair);
  Page shirtModel = MakePage(l, "ShirtModelPanel", "ShirtModel", kShirtModels, nullptr, "shirt");
  Page shirtColor = MakePage(l, "ShirtColorPanel", "ShirtColor", kShirtColors, &rig.shirt);
  Page pantsModel = MakePage(l, "PantsModelPanel", "PantsModel", kPantsModels, nullptr, "pants");
  Page pantsColor = MakePage(l, "PantsColorPanel", "PantsColor", kPantsColors, &rig.pants);
  Page shoes = MakePage(l, "ShoesColorPanel", "ShoesColor", kShoesColors, &rig.shoesColors);
  // The arrows stand outside the list, from 435 to 525 on either side of a list that ends at 410.
  // One pair serves all the pages, so the controller has to know the scroll of each.
  MakeButton(k, "ScrollLeftButton", "\u25C0", {-480, -45}, {90, 150}, colors::kSecondary,
             Call(scrolls, &ScrollRect_buttonController::ScrollToLeft), 44);
  MakeButton(k, "ScrollRightButton", "\u25B6", {480, -45}, {90, 150}, colors::kSecondary,
             Call(scrolls, &ScrollRect_buttonController::ScrollToRight), 44);

  // Tabs: each opens its pages and glides the camera to its viewpoint.
  auto both = [](std::function<void()> a, std::function<void()> b) {
    // Both actions run on every press, in this order, and neither is tested, so neither may be
    // empty. They are moved into the result, which makes it independent of the arguments'
    // lifetime.
    return [a = std::move(a), b = std::move(b)] {
      a();
      b();
    };
  };
  using UI = Guardaroba_UI_Controller;
  using Cam = Wardrobe_CameraPosition;
  struct TabDef {
    const char* name;
    const char* captionKey;
    void (UI::*open)();
    void (Cam::*view)();
  };
  // The order of this table is relied on twice: it sets the tabs from left to right, and the
  // wiring further down takes tabButtons[0] to [4] as skin, hair, shirt, trousers and shoes. A new
  // or moved entry needs the same change there.
  const TabDef tabDefs[] = {
      {"SkinSelect", "Wardrobe_Pelle", &UI::SkinSelected, &Cam::SkinPosition},
      {"HairSelect", "Wardrobe_Capelli", &UI::HairSelected, &Cam::HairPosition},
      {"ShirtSelect", "Wardrobe_Maglia", &UI::ShirtSelected, &Cam::ShirtPosition},
      {"PantsSelect", "Wardrobe_Pantaloni", &UI::PantsSelected, &Cam::PantsPosition},
      {"ShoesSelect", "Wardrobe_Scarpe", &UI::ShoesSelected, &Cam::ShoesPosition}};
  std::vector<Button*> tabButtons;
  // Five buttons of 204 stand 216 apart, from -432 to 432, which leaves 12 between them and 6 at
  // the card's edges.
  for (size_t i = 0; i < std::size(tabDefs); ++i) {
    const TabDef& t = tabDefs[i];
    tabButtons.push_back(&MakeChoiceButton(
        k, t.name, Phrase(t.captionKey), {-432 + 216.0f * static_cast<float>(i), 235}, {204, 110},
        colors::kSecondary, both(Call(tabs, t.open), Call(viewpoints, t.view)), 34, false,
        colors::kPrimary));
  }

  // The model / colour switch of the hair, shirt and trousers tabs.
  struct Switch {
    Ref<GameObject> bar;
    Ref<Button> model, colour;
  };
  auto makeSwitch = [&](const char* barName, const char* modelName, const char* colourName,
                        void (UI::*modelPage)(), void (UI::*colourPage)()) {
    // The three bars share one position, so no more than one may be active at a time. Skin and
    // shoes have a single page each and need no bar.
    GameObject& bar = Node(k, barName, {0, 105}, {640, 96});
    Switch s;
    s.bar = &bar;
    s.model = &MakeChoiceButton(bar.transform(), modelName, Phrase("Modello"), {-160, 0}, {300, 90},
                                colors::kMuted, Call(tabs, modelPage), 40, false, colors::kNight);
    s.colour = &MakeChoiceButton(bar.transform(), colourName, Phrase("Colore"), {160, 0}, {300, 90},
                                 colors::kMuted, Call(tabs, colourPage), 40, false, colors::kNight);
    bar.SetActive(false);
    return s;
  };
  Switch hairSwitch = makeSwitch("HairButtons", "HairModelButton", "HairColorButton",
                                 &UI::HairModelPanel, &UI::HairColorPanel);
  Switch shirtSwitch = makeSwitch("ShirtButtons", "ShirtModelButton", "ShirtColorButton",
                                  &UI::ShirtModelPanel, &UI::ShirtColorPanel);
  Switch pantsSwitch = makeSwitch("PantsButtons", "PantsModelButton", "PantsColorButton",
                                  &UI::PantsModelPanel, &UI::PantsColorPanel);

  // Leaving and the back gesture end in the same component, `leave`, so a change to how the
  // wardrobe is left applies to both.
  MakeButton(k, "LeaveButton", Phrase("Esci"), {-250, -225}, {440, 120}, colors::kSecondary,
             Call(leave, &LoadingScreen_wardrobeSave::EsciDalWardrobe), 52);
  Button& saveButton = MakeButton(k, "SaveButton", Phrase("Salva"), {250, -225}, {440, 120},
                                  colors::kPrimary, Call(saver, &Player_Save_Wardrobe::Save), 52);
  // Laid over the save control's caption while it shows; taps go through to the control.
  Image& savedBack = MakeImage(saveButton.transform(), "SavedNotice", {0, 0}, {440, 120},
                               Color{0.20f, 0.62f, 0.45f, 1}, "rounded");
  savedBack.raycastTarget = false;
  MakeText(savedBack.transform(), "SavedText", "\u2713 " + Phrase("Wardrobe_Salvato"), {0, 0},
           {420, 120}, 52, colors::kPaper)
      .wrap = false;
  // Hidden until a save. Its script is added to the card and not to the notice itself, so hiding
  // the notice does not switch off the script that controls it.
  savedBack.gameObject().SetActive(false);
  auto& savedNotice = card.AddComponent<SavedNotice>();
  savedNotice.saveSystem = &saveSystem;
  savedNotice.notice = &savedBack.gameObject();
  // Added after the save action the button was created with, so that the notice is asked for once
  // the save has been requested.
  saveButton.AddListener(Call(savedNotice, &SavedNotice::Saved));

  // Wiring.
  wardrobe.tempVar = &tempVar;
  wardrobe.detectCloth = &detect;
  wardrobe.loadSaveSystem = &saveSystem;
  wardrobe.skinRenderer = rig.body;
  // The script has one named field per model, so index i of the rig goes into the field with that
  // number. The rig must provide four hair renderers and two each for shirts and trousers; another
  // model needs a new field and a line here.
  wardrobe.hair0Renderer = rig.hairRenderers[0];
  wardrobe.hair1Renderer = rig.hairRenderers[1];
  wardrobe.hair2Renderer = rig.hairRenderers[2];
  wardrobe.hair3Renderer = rig.hairRenderers[3];
  wardrobe.shirt0Renderer = rig.shirtRenderers[0];
  wardrobe.shirt1Renderer = rig.shirtRenderers[1];
  wardrobe.pants0Renderer = rig.pantsRenderers[0];
  wardrobe.pants1Renderer = rig.pantsRenderers[1];
  wardrobe.shoesRenderer = rig.shoes;
  // The models are copied over as a range, in the rig's order, so that model n belongs to button n
  // of its page.
  wardrobe.hairModels.assign(rig.hairModels.begin(), rig.hairModels.end());
  wardrobe.shirtModels.assign(rig.shirtModels.begin(), rig.shirtModels.end());
  wardrobe.pantsModels.assign(rig.pantsModels.begin(), rig.pantsModels.end());
  // These are the same material lists the swatches were coloured from, which keeps the colour on
  // button n and the material applied for value n in agreement.
  wardrobe.skinColor = rig.skin;
  wardrobe.hairColor = rig.hair;
  wardrobe.shirtColor = rig.shirt;
  wardrobe.pantsColor = rig.pants;
  wardrobe.shoesColor = rig.shoesColors;
  // Each page's buttons go to both scripts in one assignment: one acts on the choice and the other
  // finds the current one, so they must agree on which button stands for which value.
  wardrobe.skinColorButtons = detect.skinColorButtons = skin.buttons;
  wardrobe.hairModelsButtons = detect.hairModelButtons = hairModel.buttons;
  wardrobe.hairColorButtons = detect.hairColorButtons = hairColor.buttons;
  wardrobe.shirtModelButtons = detect.shirtModelButtons = shirtModel.buttons;
  wardrobe.shirtColorButtons = detect.shirtColorButtons = shirtColor.buttons;
  wardrobe.pantsModelButtons = detect.pantsModelButtons = pantsModel.buttons;
  wardrobe.pantsColorButtons = detect.pantsColorButtons = pantsColor.buttons;
  wardrobe.shoesColorButtons = detect.shoesColorButtons = shoes.buttons;
  detect.tempVar = &tempVar;
  detect.loadSaveSystem = &saveSystem;

  tabs.titleText = &title;
  tabs.skinColorPanel = skin.panel;
  tabs.hairModelPanel = hairModel.panel;
  tabs.hairColorPanel = hairColor.panel;
  tabs.shirtModelPanel = shirtModel.panel;
  tabs.shirtColorPanel = shirtColor.panel;
  tabs.pantsModelPanel = pantsModel.panel;
  tabs.pantsColorPanel = pantsColor.panel;
  tabs.shoesColorPanel = shoes.panel;
  // The indices follow the order of tabDefs above.
  tabs.skinSelect = tabButtons[0];
  tabs.hairSelect = tabButtons[1];
  tabs.shirtSelect = tabButtons[2];
  tabs.pantsSelect = tabButtons[3];
  tabs.shoesSelect = tabButtons[4];
  // These come from the switches built above; the bars that hold them are handed over separately
  // below, so the controller can hide a whole switch and still mark its two buttons.
  tabs.hairModelButton = hairSwitch.model;
  tabs.hairColorButton = hairSwitch.colour;
  tabs.shirtModelButton = shirtSwitch.model;
  tabs.shirtColorButton = shirtSwitch.colour;
  tabs.pantsModelButton = pantsSwitch.model;
  tabs.pantsColorButton = pantsSwitch.colour;
  tabs.hairButtons = hairSwitch.bar;
  tabs.shirtButtons = shirtSwitch.bar;
  tabs.pantsButtons = pantsSwitch.bar;

  // Each page's scroll goes to the controller behind the two arrows. Leaving one out would leave
  // the arrows with nothing to move on that page.
  scrolls.scrollRectSkin = skin.scroll;
  scrolls.scrollRectHairModel = hairModel.scroll;
  scrolls.scrollRectHairColor = hairColor.scroll;
  scrolls.scrollRectShirtModel = shirtModel.scroll;
  scrolls.scrollRectShirtColor = shirtColor.scroll;
  scrolls.scrollRectPantsModel = pantsModel.scroll;
  scrolls.scrollRectPantsColor = pantsColor.scroll;
  scrolls.scrollRectShoes = shoes.scroll;

  // Back saves and leaves, as the leave control does.
  card.AddComponent<ExitGestureScript>().wardrobeSave = &leave;
  GameObject& alerts = MakeCanvas("AlertCanvas", 10);
  BuildNoInternetWatch(alerts.transform());
}

}  // namespace vz::scenes
