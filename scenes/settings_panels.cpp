// Assembly of the room's settings, review prompt and exit question. Each page is a modal of the
// kit on the settings canvas; a page opened from another carries the other's back-key holder
// off while it is open, so one press of back closes one page.
#include "scenes/settings_panels.h"

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/flow/scene_openers.h"
#include "game/production/video_results.h"
#include "game/services/connectivity.h"
#include "game/shell/panel_behaviours.h"
#include "game/shell/review_prompt.h"
#include "game/shell/settings.h"
#include "game/shell/terms_panels.h"
#include "game/shell/tips_language.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "scenes/feedback_fx.h"
#include "scenes/flow_scenes.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

// Lower than the save notice's 12, which keeps that notice above an open settings page.
constexpr int kSettingsSortingOrder = 6;
constexpr Color kMusicOn{0.20f, 0.72f, 0.46f, 1};
constexpr Color kMusicOff{0.55f, 0.55f, 0.65f, 1};
constexpr Color kRowColor{0.93f, 0.92f, 0.98f, 1};
// A choice among several in the settings: the ones to tap, and the current one.
constexpr Color kChoiceColor = colors::kSecondary;
constexpr Color kChosenColor = colors::kPrimary;

// A page: modal card with a title, its back-key holder ("BackKey") and a close control.
struct Page {
  GameObject* panel = nullptr;
  Transform* box = nullptr;
  // An object apart from the panel, so a page opened on top can switch off this page's back key
  // while the page itself stays visible.
  GameObject* backKey = nullptr;
  // Kept whole because the main page's slide animation needs the modal's box and backdrop.
  Modal modal;
};

// The page comes back active and without any close button. The caller adds its controls, then
// hides it. `size` is also what the caller places its controls by: a 940 x 860 page has its title
// at y = 330, with 100 free on either side.
Page MakePage(Transform& canvas, std::string name, Vector2 size, std::string_view titleKey) {
  Page p;
  p.modal = MakeModal(canvas, std::move(name), size);
  p.panel = p.modal.panel;
  p.box = &p.modal.box->transform();
  MakeText(*p.box, "Title", Phrase(titleKey), {0, size.y / 2 - 100}, {size.x - 200, 100}, 60);
  // As a child of the panel it goes off with the page, so a closed page doesn't answer the back
  // key.
  GameObject& holder = GameObject::Create("BackKey", &p.panel->transform());
  holder.AddComponent<Back_Gesture_Close_Panel>().panel = p.panel;
  p.backKey = &holder;
  return p;
}

// While `page` is open, back closes it and not `under` (the page it was opened from).
void OpensOver(const Page& page, const Page& under) {
  // `under` must have been made already, since its holder is copied here. The effect stacks: with
  // the restart notice over the further settings over the main page, three presses of back close
  // them one by one from the top.
  page.panel->AddComponent<Disable_exitPanel_gesture>().exitPanelManager = under.backKey;
}

// The round close control at a page's top right.
Button& CloseCross(const Page& page, Vector2 boxSize, std::function<void()> onClick) {
  // `boxSize` has to be the size given to MakePage; for the main page's 960 x 1660 the cross is
  // centred at {400, 750}.
  return MakeButton(*page.box, "CloseCrossButton", "\u2715",
                    {boxSize.x / 2 - 80, boxSize.y / 2 - 80}, {110, 110}, colors::kMuted,
                    std::move(onClick), 56);
}

// Returned without a listener. Callers attach one or more, which is how a single row can both open
// a link and check the connection.
Button& Row(Transform& box, std::string name, std::string_view captionKey, float y,
            Color color = colors::kSecondary) {
  return MakeButton(box, std::move(name), Phrase(captionKey), {0, y}, {820, 118}, color, {}, 46);
}

// A notice over a page: title, body, an OK control; back or OK closes it.
Page MakeNotice(Transform& canvas, std::string name, std::string_view titleKey,
                std::string_view bodyKey, const Page& over) {
  // The page is returned as a set of pointers, so the caller can still add controls to the hidden
  // notice, as the music notice does with its reload button.
  const Vector2 size{880, 660};
  Page n = MakePage(canvas, std::move(name), size, titleKey);
  MakeText(*n.box, "Body", Phrase(bodyKey), {0, 60}, {780, 260}, 44, colors::kMuted);
  auto& close = n.panel->AddComponent<ClosePanel>();
  close.panel = n.panel;
  // OK goes through a ClosePanel on the panel itself; the back key has its own holder from
  // MakePage, so neither depends on the other.
  MakeButton(*n.box, "NoticeOkButton", Phrase("Ok"), {0, -220}, {360, 120}, colors::kPrimary,
             Call(close, &ClosePanel::Close), 50);
  OpensOver(n, over);
  n.panel->SetActive(false);
  return n;
}

// Filled in order: a page must exist before another is opened over it. The main page comes first,
// and the further-settings page before its restart notice.
struct Settings {
  Page main, altre, info, howTo, musicNotice, restartNotice;
};

// The further-settings page: three sensitivities with their markers, and the restart notice.
void BuildAltreImpostazioni(Transform& canvas, Settings& s) {
  const Vector2 size{940, 860};
  s.altre = MakePage(canvas, "AltreImpostazioniPanel", size, "AltreImpostazioni_Titolo");
  // Takes the main page's holder, so `s.main` must be filled before this function is called.
  OpensOver(s.altre, s.main);
  Transform& box = *s.altre.box;
  auto& panel = s.altre.panel->AddComponent<AltreImpostazioniPanel>();
  MakeText(box, "SensibilitaLabel", Phrase("SensibilitaRotazione_Titolo"), {0, 240}, {820, 70}, 46);
  MakeText(box, "SensibilitaHint", Phrase("SensibilitaRotazione_Body"), {0, 140}, {820, 100}, 36,
           colors::kMuted);
  // One row of the table below. The member pointer lets a single loop build all three choices
  // although each calls a different method.
  struct Choice {
    const char* button;
    const char* marker;
    const char* key;
    float x;
    void (AltreImpostazioniPanel::*op)();
  };
  // The order is fixed by the assignments after the loop: entry 0 goes to the panel's bassa
  // fields, 1 to media and 2 to alta. Reordering the table alone would tie a button to the wrong
  // field. At x = -280, 0 and 280, buttons 250 wide leave 30 between them.
  const Choice choices[] = {
      {"BassaBtn", "BassaText", "Sensibilita_Bassa", -280,
       &AltreImpostazioniPanel::SetBassaSensibility},
      {"MediaBtn", "MediaText", "Sensibilita_Media", 0,
       &AltreImpostazioniPanel::SetMediaSensibility},
      {"AltaBtn", "AltaText", "Sensibilita_Alta", 280, &AltreImpostazioniPanel::SetAltaSensibility},
  };
  Button* buttons[3];
  GameObject* markers[3];
  for (int i = 0; i < 3; ++i) {
    const Choice& c = choices[i];
    Button& b = MakeChoiceButton(box, c.button, Phrase(c.key), {c.x, -20}, {250, 130}, kChoiceColor,
                                 Call(panel, c.op), 44, false, kChosenColor);
    Text& marker = MakeText(box, c.marker, Phrase("Sensibilita_Scelta"), {c.x, -130}, {260, 60}, 34,
                            colors::kPrimary);
    // All three markers carry the same words and start hidden; the panel is given them all, so it
    // can show the one under the current choice.
    marker.gameObject().SetActive(false);
    buttons[i] = &b;
    markers[i] = &marker.gameObject();
  }
  panel.bassaBtn = buttons[0];
  panel.mediaBtn = buttons[1];
  panel.altaBtn = buttons[2];
  panel.bassaText = markers[0];
  panel.mediaText = markers[1];
  panel.altaText = markers[2];
  auto& close = s.altre.panel->AddComponent<ClosePanel>();
  close.panel = s.altre.panel;
  MakeButton(box, "PageBackButton", Phrase("Indietro"), {0, -300}, {400, 120}, colors::kMuted,
             Call(close, &ClosePanel::Close), 48);

  // The restart notice, with a reload that applies the new sensitivity at once.
  const Vector2 nsize{880, 760};
  // Made after the further-settings page because it opens over it and switches off that page's
  // back key.
  s.restartNotice = MakePage(canvas, "RiavviaPanel", nsize, "ImpostazioneSalvata_Titolo");
  OpensOver(s.restartNotice, s.altre);
  Transform& n = *s.restartNotice.box;
  MakeText(n, "Body", Phrase("Riavvia_Body"), {0, 90}, {780, 260}, 44, colors::kMuted);
  // The notice offers two ways out: this component reloads the game, while the later button only
  // closes the notice.
  auto& reload = s.restartNotice.panel->AddComponent<ReloadGame>();
  MakeButton(n, "RestartReloadButton", Phrase("RicaricaOra"), {0, -140}, {560, 120},
             colors::kPrimary, Call(reload, &ReloadGame::Reload), 48);
  auto& later = s.restartNotice.panel->AddComponent<ClosePanel>();
  later.panel = s.restartNotice.panel;
  MakeButton(n, "RestartLaterButton", Phrase("PiuTardi"), {0, -280}, {560, 110}, colors::kMuted,
             Call(later, &ClosePanel::Close), 44);
  s.restartNotice.panel->SetActive(false);
  // The notice is opened by the further-settings panel, which can do so only through this pointer.
  panel.riavviaPanel = s.restartNotice.panel;
  s.altre.panel->SetActive(false);
}

// The store and connection components belong to the room's services object and are borrowed here,
// so this page and the main page's developer row use the same two.
void BuildInfoPage(Transform& canvas, Settings& s, OpenPlayStoreOtherApp& store,
                   CheckInternet_room& check) {
  const Vector2 size{940, 1160};
  s.info = MakePage(canvas, "InfoPanel", size, "Info_Titolo");
  OpensOver(s.info, s.main);
  Transform& box = *s.info.box;
  MakeText(box, "GameName", "Veravoz IDLE", {0, 330}, {820, 90}, 56, colors::kPrimary);
  MakeText(box, "Version", Phrase("Info_Versione") + " " + OS::AppVersion(), {0, 250}, {820, 60},
           38, colors::kMuted);
  MakeText(box, "Body", Phrase("Info_Body"), {0, 20}, {820, 360}, 40);
  Text& language = MakeText(box, "LanguageLabel", "", {0, -190}, {820, 50}, 32, colors::kMuted);
  language.gameObject().AddComponent<DetectLanguageScript>().debugText = &language;
  Button& dev =
      MakeButton(box, "InfoDeveloperButton", Phrase("AltriGiochi"), {0, -300}, {780, 118},
                 colors::kSecondary, Call(store, &OpenPlayStoreOtherApp::OpenPlayStore), 44);
  // A second listener beside the one given to MakeButton: one press asks for the store page and
  // also checks the connection.
  dev.AddListener(Call(check, &CheckInternet_room::CheckInternetConnection));
  auto& close = s.info.panel->AddComponent<ClosePanel>();
  close.panel = s.info.panel;
  MakeButton(box, "PageBackButton", Phrase("Indietro"), {0, -450}, {400, 110}, colors::kMuted,
             Call(close, &ClosePanel::Close), 46);
  s.info.panel->SetActive(false);
}

void BuildHowToPage(Transform& canvas, Settings& s) {
  const Vector2 size{960, 1440};
  s.howTo = MakePage(canvas, "ComeGiocarePanel", size, "ComeGiocare_Titolo");
  OpensOver(s.howTo, s.main);
  Transform& box = *s.howTo.box;
  // The done button calls this script and not a ClosePanel as on the other pages, so anything that
  // should happen on leaving by that button belongs in FattoButton.
  auto& howTo = s.howTo.panel->AddComponent<ComeGiocareScript>();
  MakeText(box, "Body", Phrase("ComeGiocare_Body"), {0, 170}, {860, 740}, 46);
  MakeButton(box, "HowToVideoButton", Phrase("GuardaVideo"), {0, -400}, {600, 120},
             colors::kSecondary, Call(howTo, &ComeGiocareScript::ApriVideoTutorial), 46);
  MakeButton(box, "HowToDoneButton", Phrase("Fatto"), {0, -560}, {400, 130}, colors::kPrimary,
             Call(howTo, &ComeGiocareScript::FattoButton), 52);
  s.howTo.panel->SetActive(false);
}

// The controller is wanted for counting closed results, and the two panels for the exit question,
// which must give way to them.
struct ReviewParts {
  ReviewPanelMainController* controller = nullptr;
  GameObject* prompt = nullptr;
  GameObject* coins = nullptr;
};

// Builds the prompt, the coins-received page and the controller that runs both. Neither page calls
// OpensOver, as they open from the room; BuildExitQuestion has to receive them in its roots
// instead.
ReviewParts BuildReviewPrompt(Transform& canvas, TempVar_FromJsonClass& tempVar,
                              JSON_LoadSaveSystem& saveSystem, CheckInternet_room& check) {
  ReviewParts parts;
  // Created outside both panels, so hiding them doesn't switch the controller off. It must stay
  // reachable while they are closed, since closed results are counted on it.
  GameObject& controllerObject = GameObject::Create("ReviewController");
  auto& controller = controllerObject.AddComponent<ReviewPanelMainController>();
  controller.loadSaveSystem = &saveSystem;
  controller.tempVar = &tempVar;
  parts.controller = &controller;

  const Vector2 size{920, 1100};
  Page prompt = MakePage(canvas, "ReviewMainPanel", size, "Recensione_Titolo");
  Transform& box = *prompt.box;
  MakeText(box, "Body", Phrase("Recensione_Body"), {0, 250}, {800, 200}, 44, colors::kMuted);
  MakeIconBadge(box, "CoinBadge", "$", {-120, 70}, 110, colors::kGold,
                Color{0.55f, 0.38f, 0.05f, 1});
  // Plain text, written again on the settings row's badge. Neither reads the amount from the
  // controller, so a changed reward needs both edited.
  MakeText(box, "Reward", "+500", {60, 70}, {260, 100}, 64, colors::kInk);
  // The arrow bobs just above the review control.
  GameObject& arrowHolder = Node(box, "ArrowHolder", {0, 0}, {120, 120});
  // The arrow's lower edge is at -109 - 40 = -149 and the button's top at -230 + 65 = -165, which
  // leaves 16 between them at rest.
  Text& arrow = MakeText(arrowHolder.transform(), "Arrow", "\u25BC", {0, -109}, {100, 80}, 64,
                         colors::kPrimary);
  // Only the text object is moved; the holder stays put and keeps the resting place independent of
  // the animation.
  arrow.gameObject().AddComponent<Down_Up_ArrowAnimation>().ImageToMove = &arrow.gameObject();
  Button& review = MakeButton(
      box, "PromptReviewButton", Phrase("LasciaRecensione"), {0, -230}, {760, 130},
      colors::kPrimary, Call(controller, &ReviewPanelMainController::LasciaUnaRecensione), 48);
  review.AddListener(Call(check, &CheckInternet_room::CheckInternetConnection));
  // Later and never-again come up after a moment, so the offer is read first.
  GameObject& others = Node(box, "OtherButtons", {0, -420}, {860, 120});
  MakeButton(others.transform(), "ReviewLaterButton", Phrase("PiuTardi"), {-215, 0}, {400, 110},
             colors::kSecondary, Call(controller, &ReviewPanelMainController::PiuTardi), 42);
  MakeButton(others.transform(), "ReviewNeverButton", Phrase("NonChiederePiu"), {215, 0},
             {400, 110}, colors::kMuted,
             Call(controller, &ReviewPanelMainController::NonChiederePiu), 38);
  // Both buttons hang from one node, so a single switch hides them here and the timed component
  // below needs just one object to bring them back.
  others.SetActive(false);
  prompt.panel->AddComponent<ActiveCloseButtonAfterSeconds>().closeButton = &others;
  prompt.panel->SetActive(false);
  controller.reviewMainPanel = prompt.panel;
  parts.prompt = prompt.panel;

  const Vector2 nsize{880, 720};
  // Its OK button calls the controller and not a ClosePanel, so the controller has a part in
  // closing this page.
  Page coins = MakePage(canvas, "MoneteRicevutePanel", nsize, "MoneteRicevuteReview_Titolo");
  MakeIconBadge(*coins.box, "CoinBadge", "$", {0, 120}, 130, colors::kGold,
                Color{0.55f, 0.38f, 0.05f, 1});
  MakeText(*coins.box, "Body", Phrase("MoneteRicevuteReview_Body"), {0, -40}, {780, 140}, 46,
           colors::kMuted);
  MakeButton(*coins.box, "CoinsOkButton", Phrase("Ok"), {0, -240}, {360, 120}, colors::kPrimary,
             Call(controller, &ReviewPanelMainController::ChiudiPanelMoneteRicevuteReview), 50);
  coins.panel->SetActive(false);
  controller.moneteRicevutePanel = coins.panel;
  parts.coins = coins.panel;
  return parts;
}

// Every object of the scene built so far that carries a T.
template <class T>
std::vector<T*> AllInScene() {
  // One vector collects from every root, so each call must append to it. The result is a snapshot:
  // objects created afterwards are not in it, which is why the callers run after the panels they
  // look for.
  std::vector<T*> found;
  for (GameObject* root : SceneManager::RootObjects()) root->GetComponentsInChildren(found);
  return found;
}

// The exit question and its back-key handler. `roots` are the pages opened straight from the
// room; they, and every panel of the scene that closes on back, take the back key from it.
void BuildExitQuestion(Transform& canvas, const std::vector<GameObject*>& roots) {
  Modal exit = MakeModal(canvas, "ExitPanel", {880, 640});
  Transform& box = exit.box->transform();
  // The animation's `exitPanel` is the moving box, whereas the back-key handler's `exitPanel`
  // further down is the whole panel with its backdrop. The two are not interchangeable.
  auto& motion = exit.panel->AddComponent<ExitPanel_Animation>();
  motion.exitPanel = exit.box;
  motion.background = exit.backdrop;
  MakeText(box, "Title", Phrase("Esci_Titolo"), {0, 180}, {780, 100}, 60);
  MakeText(box, "Body", Phrase("Esci_Body"), {0, 40}, {780, 120}, 42, colors::kMuted);
  MakeButton(box, "StayButton", Phrase("Resta"), {-200, -190}, {360, 120}, colors::kSecondary,
             Call(motion, &ExitPanel_Animation::CloseExitPanel), 48);
  MakeButton(box, "QuitButton", Phrase("EsciDalGioco"), {200, -190}, {360, 120}, colors::kPrimary,
             Call(motion, &ExitPanel_Animation::CloseGame), 48);
  // Back on the question itself is "stay".
  exit.panel->AddComponent<Back_Gesture_Close_Panel>().panel = exit.panel;
  exit.panel->SetActive(false);

  // A root object of its own: under the hidden panel it would be off just when back has to bring
  // up the question.
  GameObject& gesture = GameObject::Create("ExitGesture");
  gesture.AddComponent<backGestureScript>().exitPanel = exit.panel;
  // While the question is open its own opener is off, so a press of back only means "stay" and
  // can't raise the question again.
  exit.panel->AddComponent<Disable_exitPanel_gesture>().exitPanelManager = &gesture;

  // Starts from the given root pages and adds the panels found by the scans. A panel built after
  // this point would not hold the exit question off.
  std::vector<GameObject*> panels = roots;
  // Pages of this canvas are covered by the root page they open from.
  for (Back_Gesture_Close_Panel* h : AllInScene<Back_Gesture_Close_Panel>()) {
    GameObject* p = h->panel.Get();
    // The question itself is left out because it was tied to the handler above. The parent test
    // drops every page of this canvas, the root pages included: those are already in the list and
    // would otherwise get the component twice.
    if (p && p != exit.panel && p->transform().parent() != &canvas) panels.push_back(p);
  }
  // A second kind of back handler, with its own panel field. One whose field is empty has nothing
  // to guard and is skipped.
  for (BackGesture* h : AllInScene<BackGesture>())
    if (GameObject* p = h->panelToClose.Get()) panels.push_back(p);
  for (GameObject* p : panels)
    p->AddComponent<Disable_exitPanel_gesture>().exitPanelManager = &gesture;
}

}  // namespace

void BuildBackgroundMusic() {
  // Sets up a looping source and hands it to the music script; no play call is made here, so
  // starting and stopping are left to that script.
  GameObject& music = GameObject::Create("BackgroundMusic");
  auto& source = music.AddComponent<AudioSource>();
  source.clip = "music_loop";
  source.loop = true;
  music.AddComponent<BackgroudMusicScript>().audioSource = &source;
}

void BuildTip(Transform& canvas, float y) {
  Image& card = MakeImage(canvas, "TipCard", {0, y}, {940, 230}, Color{1, 1, 1, 0.10f}, "rounded");
  MakeText(card.transform(), "TipTitle", Phrase("Suggerimento"), {0, 70}, {880, 56}, 38,
           colors::kGold);
  Text& tip =
      MakeText(card.transform(), "TipText", "", {0, -30}, {880, 130}, 38, Color{0.92f, 0.9f, 1, 1});
  auto& tips = card.gameObject().AddComponent<GeneraTips>();
  // Both languages are loaded whichever is in use. The text stays empty until the tips component
  // fills it.
  tips.tipsJsonIt = LoadTipsAsset(kTipsItAsset);
  tips.tipsJsonEn = LoadTipsAsset(kTipsEnAsset);
  tips.tipsText = &tip;
}

void BuildLinkNotice(Transform& canvas, float y) {
  // An empty node that stays active while the card is hidden, so the notice component isn't
  // switched off along with the card it has to show.
  GameObject& holder = Node(canvas, "LinkNotice", {0, 0}, {0, 0});
  auto& notice = holder.AddComponent<LinkFailedNotice>();
  // The whole card is the button, so a tap anywhere on it closes the notice.
  Button& card = MakeButton(holder.transform(), "LinkFailedNotice", Phrase("LinkNonAperto"), {0, y},
                            {960, 240}, Color{0.10f, 0.08f, 0.22f, 0.94f},
                            Call(notice, &LinkFailedNotice::Close), 36);
  // Fits the caption to the 960 x 240 card with 30 free at each side and 10 above and below.
  card.transform().Find("Text")->gameObject().GetComponent<RectTransform>()->sizeDelta = {900, 220};
  notice.notice = &card.gameObject();
  // The caption was made from a Phrase, and the notice takes its PhraseText and not the plain Text
  // that the music and sound switches use.
  notice.message = card.transform().Find("Text")->gameObject().GetComponent<PhraseText>();
  card.gameObject().SetActive(false);
}

void BuildRoomSettings(const RoomSettingsWiring& w) {
  // The room canvas, temp var and save system must be set, as they are dereferenced without a
  // test; the connection watch may be null. Call this after the room's other panels are built: the
  // scans for result panels and back-key holders near the end see only what already exists.
  Transform& room = *w.roomCanvas;
  BuildBackgroundMusic();

  GameObject& services = GameObject::Create("RoomServices");
  auto& check = services.AddComponent<CheckInternet_room>();
  // Optional at both steps: with no watch, or a watch object without the component, the check
  // keeps its default panel field.
  if (w.noInternetWatch)
    if (auto* watch = w.noInternetWatch->GetComponent<PersistentCheckConnection>())
      check.noInternetConnectionPanel = watch->NoInternetPanel;
  services.AddComponent<RoomConnectionCheck>().check = &check;
  auto& store = services.AddComponent<OpenPlayStoreOtherApp>();
  auto& roomUi = services.AddComponent<Room_UI>();

  GameObject& canvasObject = MakeCanvas("SettingsCanvas", kSettingsSortingOrder);
  Transform& canvas = canvasObject.transform();

  // Placed on the room canvas and not the settings canvas, so it belongs to the room's view and is
  // switched separately through the pointers given away below.
  Button& settingsButton =
      MakeButton(room, "SettingsButton", "\u2699", {-455, 690}, {120, 120},
                 Color{0.10f, 0.08f, 0.22f, 0.88f}, Call(roomUi, &Room_UI::OpenSettingsPanel), 72);
  settingsButton.gameObject().GetComponent<Image>()->sprite = "circle";
  PinToTop(settingsButton.gameObject());  // beside the room badge

  // Only a local set of pointers used while wiring; the pages themselves live on in the scene
  // after this function returns.
  Settings s;
  const Vector2 size{960, 1660};
  s.main = MakePage(canvas, "SettingsPanel", size, "Impostazioni_Titolo");
  Transform& box = *s.main.box;
  auto& panel = s.main.panel->AddComponent<SettingsMainPanel>();
  panel.tempVar = w.tempVar;
  panel.loadSaveSystem = w.saveSystem;
  panel.onButtonColor = kMusicOn;
  panel.offButtonColor = kMusicOff;
  // Given to Room_UI below, because the cross and the bottom button both close the page through
  // CloseSettingsPanel and not through a ClosePanel.
  auto& slide = s.main.panel->AddComponent<Open_Panel_Anim>();
  slide.box = s.main.modal.box;
  slide.backgroud = s.main.modal.backdrop;
  s.main.panel->AddComponent<DisableSettingsButton>().settingsButton = &settingsButton.gameObject();
  // A room without a top bar is allowed; the settings page then simply has none to hide.
  if (Transform* topBar = room.Find("TopBar"))
    s.main.panel->AddComponent<Disable_TopPanelScript>().topPanel = &topBar->gameObject();
  CloseCross(s.main, size, Call(roomUi, &Room_UI::CloseSettingsPanel));
  roomUi.settingsPanel = s.main.panel;
  roomUi.settingsButton = &settingsButton.gameObject();
  roomUi.settingsSlide = &slide;

  // Music: label on the left, the switch on the right.
  float y = 560;
  // Rows step down by 140 from y = 560, and a height of 118 leaves 22 between them. The ninth and
  // last, the developer row, is at -560 with its lower edge at -619, and the close button starts
  // at -665. A tenth row at -700 would cover that button, so adding one means moving it or
  // tightening the step.
  Image& musicRow = MakeImage(box, "MusicRow", {0, y}, {820, 118}, kRowColor, "rounded");
  MakeText(musicRow.transform(), "Label", Phrase("Musica"), {-295, 0}, {210, 100}, 46, colors::kInk,
           Text::Left);
  // White and "ON" are starting values only. The panel receives the button, its caption and its
  // image object, together with the on and off colours, to show the real state.
  Button& music = MakeButton(musicRow.transform(), "DisableMusicButton", "ON", {-105, 0}, {170, 96},
                             Color::White(), Call(panel, &SettingsMainPanel::MusicButton), 46);
  panel.disableMusicButton = &music;
  panel.musicButtonText = music.transform().Find("Text")->gameObject().GetComponent<Text>();
  panel.buttonColorImage = &music.gameObject();

  // Sounds: beside the music, the same look; it acts at once.
  MakeText(musicRow.transform(), "SoundsLabel", Phrase("Suoni"), {115, 0}, {200, 100}, 46,
           colors::kInk, Text::Left)
      .wrap = false;
  // Sits on the row and keeps its own wiring apart from the settings panel, though it gets the
  // same two colours so both switches look alike.
  auto& sounds = musicRow.gameObject().AddComponent<SoundsSwitch>();
  Button& soundsButton =
      MakeButton(musicRow.transform(), "DisableSoundsButton", "ON", {315, 0}, {170, 96},
                 Color::White(), Call(sounds, &SoundsSwitch::Toggle), 46);
  sounds.button = &soundsButton;
  sounds.caption = soundsButton.transform().Find("Text")->gameObject().GetComponent<Text>();
  sounds.onColor = kMusicOn;
  sounds.offColor = kMusicOff;

  // Language: the two choices.
  y -= 140;
  Image& langRow = MakeImage(box, "LanguageRow", {0, y}, {820, 118}, kRowColor, "rounded");
  MakeText(langRow.transform(), "Label", Phrase("Lingua"), {-250, 0}, {280, 100}, 46, colors::kInk,
           Text::Left);
  // One look for "current" across the settings: the choices of the sensitivity page's colours.
  auto& lingua = langRow.gameObject().AddComponent<LinguaImpostazioni>();
  // The language names are plain strings and not phrases, so each stays readable whichever
  // language is chosen.
  lingua.italianoBtn = &MakeChoiceButton(
      langRow.transform(), "ItalianoButton", "Italiano", {80, 0}, {220, 96}, kChoiceColor,
      Call(lingua, &LinguaImpostazioni::SetItaliano), 38, false, kChosenColor);
  lingua.ingleseBtn = &MakeChoiceButton(
      langRow.transform(), "EnglishButton", "English", {300, 0}, {200, 96}, kChoiceColor,
      Call(lingua, &LinguaImpostazioni::SetInglese), 38, false, kChosenColor);

  y -= 140;
  Row(box, "AltreImpostazioniButton", "AltreImpostazioni_Titolo", y)
      .AddListener(Call(panel, &SettingsMainPanel::OpenAltreImpostazioni));
  y -= 140;
  Button& review = Row(box, "SettingsReviewButton", "LasciaRecensione", y, colors::kPrimary);
  review.AddListener(Call(panel, &SettingsMainPanel::LasciaUnaRecensioneButton));
  // The rows that lead out to a web or store page (this one, privacy and developer) add the
  // connection check as a second listener. A new row of that kind needs it too.
  review.AddListener(Call(check, &CheckInternet_room::CheckInternetConnection));
  // Moves the caption left to clear the badge, which covers x = 245 to 395 of a row that ends at
  // 410.
  review.transform().Find("Text")->localPosition.x = -60;
  Image& hint = MakeImage(review.transform(), "MoneteReviewText", {320, 0}, {150, 80},
                          colors::kGold, "rounded");
  MakeText(hint.transform(), "Text", "+500", {0, 0}, {150, 80}, 40, Color{0.45f, 0.3f, 0.02f, 1})
      .wrap = false;
  // The badge lies on top of the row's button; without this it would catch presses meant for the
  // button.
  hint.raycastTarget = false;
  panel.moneteReviewText = &hint.gameObject();
  y -= 140;
  Row(box, "BugReportButton", "SegnalaBug", y)
      .AddListener(Call(panel, &SettingsMainPanel::ReportViaEmail));
  y -= 140;
  Row(box, "ComeGiocareButton", "ComeGiocare_Titolo", y)
      .AddListener(Call(panel, &SettingsMainPanel::ComeGiocareButton));
  y -= 140;
  Row(box, "InfoButton", "Info_Titolo", y)
      .AddListener(Call(panel, &SettingsMainPanel::OpenInfoPanel));
  y -= 140;
  Button& privacy = Row(box, "PrivacyButton", "Privacy", y);
  privacy.AddListener(Call(panel, &SettingsMainPanel::OpenPrivacyPolicy));
  privacy.AddListener(Call(check, &CheckInternet_room::CheckInternetConnection));
  y -= 140;
  Button& dev = Row(box, "DeveloperButton", "AltriGiochi", y);
  dev.AddListener(Call(store, &OpenPlayStoreOtherApp::OpenPlayStore));
  dev.AddListener(Call(check, &CheckInternet_room::CheckInternetConnection));
  MakeButton(box, "CloseSettingsButton", Phrase("Chiudi"), {0, -720}, {400, 110}, colors::kMuted,
             Call(roomUi, &Room_UI::CloseSettingsPanel), 46);

  // These pages read the main page's back-key holder, so they come after it is made. Their panels
  // are handed to the settings panel further down, once they exist.
  BuildAltreImpostazioni(canvas, s);
  BuildInfoPage(canvas, s, store, check);
  BuildHowToPage(canvas, s);
  s.musicNotice = MakeNotice(canvas, "PanelSalvaImpostazioni", "ImpostazioneSalvata_Titolo",
                             "Musica_Body", s.main);
  // The music notice is an ordinary notice with one more button. It reloads by opening the loading
  // scene, while the restart notice uses ReloadGame.
  auto& restart = s.musicNotice.panel->AddComponent<LoadingScreenOpener>();
  Button& reload = MakeButton(*s.musicNotice.box, "MusicReloadButton", Phrase("RicaricaOra"),
                              {0, -90}, {560, 110}, colors::kSecondary,
                              Call(restart, &LoadingScreenOpener::OpenLoadingScene), 44);
  s.musicNotice.panel->AddComponent<MusicNoticeReload>().reloadButton = &reload.gameObject();
  // The main page's buttons were wired earlier to methods of this panel; the pages those methods
  // open can be filled in only now.
  panel.panelSalvaImpostazioni = s.musicNotice.panel;
  panel.panelAltreImpostazioni = s.altre.panel;
  panel.infoPanel = s.info.panel;
  panel.comeGiocarePanel = s.howTo.panel;
  s.main.panel->SetActive(false);

  ReviewParts review_ = BuildReviewPrompt(canvas, *w.tempVar, *w.saveSystem, check);
  // Every closed vlip result counts towards the review prompt.
  for (RewardController* r : AllInScene<RewardController>()) {
    // One callback is shared by both buttons of a result panel, so closing by either counts once.
    // A panel may lack one of them, hence the separate tests.
    auto count = Call(*review_.controller, &ReviewPanelMainController::EncreaseReviewCounter);
    if (Button* b = r->closePanel.Get()) b->AddListener(count);
    if (Button* b = r->fattoButton.Get()) b->AddListener(count);
  }

  // Comes after the review prompt, whose two panels are among the roots, and after every other
  // page here, so that its scan finds their back-key holders.
  BuildExitQuestion(canvas, {s.main.panel, review_.prompt, review_.coins});
  BuildLinkNotice(canvas, -560);
}

}  // namespace vz::scenes
