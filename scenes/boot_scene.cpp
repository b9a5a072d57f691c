// Assembly of the boot scene. Order of play: CheckInternetConnection probes -> CheckUpdate
// (inactive until the probe passes) -> ExtractJSON (inactive until the version passes) ->
// TempVar, SceneManager (the splash router) and PersistentCheckConnection, which start
// inactive and are switched on once the save file is in place. Each stop has its panel.
#include "scenes/boot_scene.h"

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/flow/loading_screens.h"
#include "game/flow/scene_names.h"
#include "game/services/connectivity.h"
#include "game/shell/tips_language.h"
#include "game/state/save_recovery.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/localization.h"
#include "platform/settings.h"
#include "scenes/feedback_fx.h"
#include "scenes/idle_income.h"
#include "scenes/settings_panels.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

namespace {

// The alpha of 0.78 lets the screen behind show through dimmed; the other colours here are opaque.
const Color kBackdrop{0.05f, 0.06f, 0.1f, 0.78f};
const Color kBox{0.98f, 0.97f, 0.95f, 1};
const Color kInk{0.13f, 0.14f, 0.2f, 1};
const Color kPrimary{0.96f, 0.35f, 0.42f, 1};  // the game's coral
const Color kSecondary{0.36f, 0.42f, 0.55f, 1};
const Color kWhite{1, 1, 1, 1};

// Leaves the anchors at the RectTransform's defaults, so `size` is the real size in canvas units
// and `position` an offset. FullScreen is the counterpart for nodes that must follow their
// parent's size.
GameObject& UiObject(std::string name, Transform& parent, Vector2 size, Vector2 position = {}) {
  GameObject& go = GameObject::Create(std::move(name), &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(position);
  return go;
}

// Anchors on the parent's opposite corners plus a zero sizeDelta make the rectangle equal to the
// parent's. A non-zero sizeDelta would make it larger or smaller by that amount.
GameObject& FullScreen(std::string name, Transform& parent) {
  GameObject& go = GameObject::Create(std::move(name), &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  return go;
}

// Returns the Text so that callers can bind a phrase to it; those pass an empty string as the
// text. The logo and tagline pass literal text instead, which stays the same in every language.
Text& Label(std::string name, Transform& parent, std::string text, int fontSize, Vector2 size,
            Vector2 position, Color color = kInk) {
  GameObject& go = UiObject(std::move(name), parent, size, position);
  auto& t = go.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = Text::Center;
  return t;
}

// `onClick` may be empty: the button is then built without an action and the caller adds the
// listener later, as the repair button does. The fixed 400 width suits pairs placed at x -220 and
// 220: they span -420 to -20 and 20 to 420, leaving a gap of 40 inside the 920 wide box.
Button& MakeButton(std::string name, Transform& parent, std::string_view phraseKey,
                   Vector2 position, Color color, std::function<void()> onClick) {
  GameObject& go = UiObject(std::move(name), parent, {400, 140}, position);
  auto& image = go.AddComponent<Image>();
  image.color = color;
  image.sprite = "rounded";  // the window's shape, as on every other screen
  auto& button = go.AddComponent<Button>();
  AddPressFeel(button);
  if (onClick) button.AddListener(std::move(onClick));
  ui::BindPhrase(Label("Text", go.transform(), "", 52, {380, 120}, {}, kWhite),
                 ui::Phrase(phraseKey));
  return button;
}

// A centred message box over a dimmed screen: the shape of every stop of the boot.
struct Panel {
  // These pointers own nothing and serve only while the scene is being built. The root switches
  // the whole panel; the background and the box are siblings below it, so one can fade while the
  // other moves.
  GameObject* root;
  GameObject* background;
  GameObject* box;
};

// The background is created before the box so that the box is drawn over it. Callers add their
// buttons to the box and hand the root to the component that shows the panel.
Panel MakePanel(std::string name, Transform& canvas, std::string_view titleKey,
                std::string_view bodyKey) {
  GameObject& root = FullScreen(std::move(name), canvas);
  GameObject& background = FullScreen("Background", root.transform());
  background.AddComponent<Image>().color = kBackdrop;
  // The box reaches 430 above and below its centre. The title takes 215 to 385, the body -110 to
  // 190, and a 140 high button at y -290 takes -360 to -220, so changing one height means checking
  // the others.
  GameObject& box = UiObject("MainPanel", root.transform(), {920, 860});
  auto& boxImage = box.AddComponent<Image>();
  boxImage.color = kBox;
  boxImage.sprite = "panel";
  // Room for a two-line title and a four-line body at these sizes.
  ui::BindPhrase(Label("Title", box.transform(), "", 64, {840, 170}, {0, 300}),
                 ui::Phrase(titleKey));
  ui::BindPhrase(Label("Body", box.transform(), "", 48, {820, 300}, {0, 40}), ui::Phrase(bodyKey));
  // Each panel starts hidden, and what is added to it afterwards joins an inactive object.
  root.SetActive(false);
  return {&root, &background, &box};
}

}  // namespace

GameObject& BuildNoInternetWatch(Transform& canvas, bool startActive) {
  Panel panel = MakePanel("NoInternetPanel", canvas, "NoInternet_Title", "NoInternet_Body");
  // The watch gets an object of its own outside the panel, so hiding the panel does not switch off
  // the watch.
  GameObject& watchObject = GameObject::Create("PersistentCheckConnection");
  auto& watch = watchObject.AddComponent<PersistentCheckConnection>();
  watch.NoInternetPanel = panel.root;
  auto& retry = panel.root->AddComponent<NoInternetPanel_Riprova>();
  retry.panel = panel.root;
  // Copied into the click handler, which runs long after this function's locals are gone; the
  // other panels' buttons do the same.
  Ref<NoInternetPanel_Riprova> retryRef(retry);
  MakeButton("RetryButton", panel.box->transform(), "Riprova", {0, -290}, kPrimary,
             [retryRef] { retryRef->Riprova(); });
  watchObject.SetActive(startActive);
  return watchObject;
}

// Works in two passes, objects first and links last, because the stages refer to each other and to
// panels built later. The probe's object stays active but gets its targets only in the wiring
// block, so nothing may rely on them before this function returns.
void BuildBootScene() {
  ApplyStoredLanguage();  // before any text is looked up
  BuildBackgroundMusic();

  GameObject& cameraObject = GameObject::Create("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  // The same colour as the splash background, so the two should change together.
  camera.backgroundColor = {0.16f, 0.12f, 0.26f, 1};
  cameraObject.transform().localPosition = {0, 0, -10};

  GameObject& saveObject = GameObject::Create("SaveSystem");
  // This one instance is shared by TempVar, ExtractJSON and the splash router, so all three work
  // through the same save system.
  auto& saveSystem = saveObject.AddComponent<JSON_LoadSaveSystem>();

  GameObject& tempVarObject = GameObject::Create("TempVar");
  auto& tempVar = tempVarObject.AddComponent<TempVar_FromJsonClass>();
  tempVar.loadSaveSystem = saveSystem;
  tempVarObject.SetActive(false);

  GameObject& probeObject = GameObject::Create("CheckInternetConnection");
  auto& probe = probeObject.AddComponent<CheckInternetConnection>();

  GameObject& updateObject = GameObject::Create("CheckUpdate");
  auto& update = updateObject.AddComponent<CheckUpdate>();
  update.jsonDataURL = Settings::Get(Settings::kVersionUrl);
  updateObject.SetActive(false);

  // Kept across scenes: the time away and the reminder, measured from the first frame on.
  BuildOfflineTime();

  GameObject& extractObject = GameObject::Create("ExtractJSON");
  auto& extract = extractObject.AddComponent<ExtractJSON>();
  // Shares ExtractJSON's object, so both are switched on together. The repair button receives this
  // same component.
  auto& checkFile = extractObject.AddComponent<CheckJsonFile>();
  extractObject.SetActive(false);

  // ---- UI ----
  GameObject& canvasObject = GameObject::Create("Canvas");
  canvasObject.AddComponent<Canvas>();
  // Set up by hand because FullScreen needs a parent and the canvas has none.
  auto& canvasRect = canvasObject.AddComponent<RectTransform>();
  canvasRect.anchorMin = {0, 0};
  canvasRect.anchorMax = {1, 1};
  canvasRect.sizeDelta = {0, 0};
  Transform& canvas = canvasObject.transform();

  // First child of the canvas, so everything added later is drawn over it.
  GameObject& splashBackground = FullScreen("SplashBackground", canvas);
  splashBackground.AddComponent<Image>().color = {0.16f, 0.12f, 0.26f, 1};
  Label("Logo", splashBackground.transform(), "Veravoz IDLE", 110, {1000, 200}, {0, 380}, kWhite);
  Label("Tagline", splashBackground.transform(), "vlip · vlip · vlip", 48, {1000, 100}, {0, 240},
        {0.96f, 0.75f, 0.8f, 1});

  // The splash router lives under the canvas so its progress bar shows only once it runs.
  GameObject& routerObject = FullScreen("SceneManager", canvas);
  auto& router = routerObject.AddComponent<Loading_SPLASH_SCREEN>();
  GameObject& progressPanel =
      UiObject("ProgressPanel", routerObject.transform(), {900, 200}, {0, -620});
  ui::BindPhrase(Label("Caption", progressPanel.transform(), "", 48, {900, 80}, {0, 60}, kWhite),
                 ui::Phrase("Caricamento"));
  GameObject& barObject = UiObject("ProgressBar", progressPanel.transform(), {860, 56}, {0, -30});
  barObject.AddComponent<Image>().color = kPrimary;
  auto& bar = barObject.AddComponent<Slider>();
  bar.minValue = 0;
  bar.maxValue = 20;         // the bar starts at 1..15 and adds up the load's progress
  bar.interactable = false;  // shows progress, takes no drags
  bar.colors.disabledColor = {1, 1, 1, 1};  // so it is not drawn greyed out
  bar.colors.normalColor = {1, 1, 1, 1};
  routerObject.SetActive(false);

  Panel noConnection =
      MakePanel("NoConnectionPanel", canvas, "NessunaConnessione_Title", "NessunaConnessione_Body");
  Ref<CheckInternetConnection> probeRef(probe);
  MakeButton("RetryButton", noConnection.box->transform(), "Riprova", {0, -290}, kPrimary,
             [probeRef] { probeRef->Riprova(); });

  Panel versionFailed = MakePanel("VersionCheckFailed", canvas, "VersioneNonVerificata_Title",
                                  "VersioneNonVerificata_Body");
  // Shared by the buttons of two panels: retry and skip here, the store button on the new-version
  // panel.
  Ref<CheckUpdate> updateRef(update);
  MakeButton("RetryButton", versionFailed.box->transform(), "Riprova", {-220, -290}, kSecondary,
             [updateRef] { updateRef->Riprova(); });
  MakeButton("SkipButton", versionFailed.box->transform(), "Salta", {220, -290}, kPrimary,
             [updateRef] { updateRef->SkipCheckVersion(); });

  // The store button is the only control built here; the panel gets none for closing it or
  // carrying on.
  Panel newUpdate = MakePanel("NewUpdate", canvas, "NuovaVersione_Title", "NuovaVersione_Body");
  MakeButton("StoreButton", newUpdate.box->transform(), "Aggiorna", {0, -290}, kPrimary,
             [updateRef] { updateRef->ApriStore(); });

  // The no-save panel: its box slides up from below the screen, the backdrop fades in.
  Panel noSave = MakePanel("NoSaveFoundPanel", canvas, "SalvataggioNonTrovato_Title",
                           "SalvataggioNonTrovato_Body");
  // Placed on the background alone, so fading it leaves the box opaque.
  auto& backdropGroup = noSave.background->AddComponent<CanvasGroup>();
  // The box is 860 high, so its top edge starts at -1500 + 430 = -1070 from the centre. A taller
  // box needs a lower start to stay out of sight.
  noSave.box->transform().localPosition.y = -1500;
  auto& noSaveAnimation = noSave.root->AddComponent<SalvataggioNonTrovato_PanelAnimation>();
  noSaveAnimation.panel = noSave.root;
  noSaveAnimation.mainPanel = noSave.box;
  noSaveAnimation.background = backdropGroup;
  Ref<SalvataggioNonTrovato_PanelAnimation> noSaveRef(noSaveAnimation);
  // Built without an action because its handler calls a component that sits on the button itself
  // and can be added only once the button exists.
  auto& repairButton = MakeButton("RepairButton", noSave.box->transform(), "RicominciaDaCapo",
                                  {-220, -290}, kPrimary, {});
  auto& repair = repairButton.gameObject().AddComponent<Repair_JsonFile>();
  repair.checkJsonFile = checkFile;
  Ref<Repair_JsonFile> repairRef(repair);
  repairButton.AddListener([repairRef] { repairRef->RepairJsonSave(); });
  MakeButton("QuitButton", noSave.box->transform(), "EsciDalGioco", {220, -290}, kSecondary,
             [noSaveRef] { noSaveRef->CloseGame(); });

  // Last under the canvas: drawn over everything else.
  GameObject& watchObject = BuildNoInternetWatch(canvas, false);

  // ---- wiring ----
  probe.CheckUpdate = updateObject;
  probe.NoConnectionPanel = noConnection.root;

  update.VersionCheckFailed = versionFailed.root;
  update.NewUpdate = newUpdate.root;
  update.ExtractJson = extractObject;

  extract.loadSaveSystem = saveSystem;
  extract.SceneManager = routerObject;
  extract.checkJsonFile = checkFile;
  extract.checkInternet = probeObject;
  extract.TempVar = tempVarObject;
  extract.PersistantInternetController = watchObject;
  extract.NoSaveFoundPanel = noSave.root;

  router.progressPanel = progressPanel;
  router.progressBar = bar;
  router.scene = scene_names::SplashRouterScenes();
  router.loadSaveSystem = saveSystem;
  // The router reaches the no-save panel through its animation component, whereas ExtractJSON
  // holds the panel's root object; both lead to the same panel.
  router.salvataggioNonTrovato = noSaveAnimation;
  router.tempVar = tempVar;
}

}  // namespace vz::scenes
