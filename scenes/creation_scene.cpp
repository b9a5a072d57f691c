// "0_CreaGiocatore": the first screen of a new player. Terms (until accepted), how to play,
// the instructions, the nickname input and its error panel. A valid nickname opens the
// welcome panel, whose button stores the nickname preference, saves (a frame or more after
// the nickname reached the mirror, so it is in the file) and opens the after-nickname loading.
#include "engine/object.h"
#include "engine/ui.h"
#include "game/flow/player_creation.h"
#include "game/flow/scene_openers.h"
#include "game/shell/panel_behaviours.h"
#include "game/shell/terms_panels.h"
#include "game/state/save_points.h"
#include "game/state/save_recovery.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "scenes/boot_scene.h"
#include "scenes/flow_scenes.h"
#include "scenes/settings_panels.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

void BuildCreaGiocatore() {
  GameObject& saveObject = GameObject::Create("SaveSystem");
  auto& saveSystem = saveObject.AddComponent<JSON_LoadSaveSystem>();
  GameObject& tempVarObject = GameObject::Create("TempVar");
  auto& tempVar = tempVarObject.AddComponent<TempVar_FromJsonClass>();
  tempVar.loadSaveSystem = &saveSystem;

  GameObject& canvas = MakeCanvas("Canvas");
  Transform& c = canvas.transform();
  FullImage(c, "Background", colors::kNight);
  PinToTop(MakeImage(c, "Glow", {0, 610}, {1080, 700}, Color{0.42f, 0.24f, 0.62f, 1}).gameObject());
  PinToTop(
      MakeText(c, "Title", Phrase("Crea_Titolo"), {0, 760}, {1000, 120}, 72, colors::kPaper)
          .gameObject());
  PinToTop(MakeText(c, "Subtitle", Phrase("Crea_Sottotitolo"), {0, 640}, {960, 100}, 48,
                    Color{0.85f, 0.82f, 1, 1})
               .gameObject());

  MakeText(c, "Tagline", Phrase("Crea_Tagline"), {0, -560}, {960, 260}, 48,
           Color{0.75f, 0.72f, 0.95f, 1});

  GameObject& form = Node(c, "Form", {0, 40}, {920, 640});
  Image& formImage = form.AddComponent<Image>();
  formImage.color = colors::kCard;
  formImage.sprite = "panel";
  MakeText(form.transform(), "NicknameLabel", Phrase("Crea_NicknameLabel"), {0, 210}, {840, 90},
           56);
  InputField& input = MakeInput(form.transform(), "NicknameInput", {0, 60}, {800, 140});
  input.characterLimit = kNicknameMaxCharacters;
  input.gameObject().GetComponent<Image>()->color = Color{0.93f, 0.92f, 0.98f, 1};
  MakeText(form.transform(), "Hint", Phrase("Crea_NicknameHint"), {0, -60}, {840, 80}, 48,
           colors::kMuted);

  // Components of the nickname step live on one controller object.
  GameObject& controller = GameObject::Create("CreationController");
  auto& loadUserName = controller.AddComponent<LoadUserName>();
  auto& saveNickname = controller.AddComponent<SaveNickname>();
  auto& playerSave = controller.AddComponent<Player_SaveNickname>();
  auto& opener = controller.AddComponent<Open_LoadingScreen_FIRST_PLAY>();
  playerSave.loadSaveSystem = &saveSystem;
  playerSave.tempVar = &tempVar;
  saveNickname.InputField = &input;
  loadUserName.tempVar = &tempVar;
  loadUserName.inputField = &input;

  MakeButton(form.transform(), "ConfirmButton", Phrase("Crea_Conferma"), {0, -200}, {400, 140},
             colors::kPrimary, Call(loadUserName, &LoadUserName::CheckName));

  // Welcome panel, shown after a valid nickname.
  // Big enough to cover the nickname card behind it, which would show round its edges.
  Modal welcome = MakeModal(c, "WelcomePanel", {960, 720});
  MakeText(welcome.box->transform(), "Title", Phrase("Crea_Benvenuto"), {0, 220}, {820, 110}, 64);
  MakeText(welcome.box->transform(), "Body", Phrase("Crea_BenvenutoBody"), {0, 40}, {800, 180}, 48,
           colors::kMuted);
  Button& continueButton =
      MakeButton(welcome.box->transform(), "ContinueButton", Phrase("Continua"), {0, -220});
  continueButton.AddListener(Call(saveNickname, &SaveNickname::SaveUserNickName));
  continueButton.AddListener(Call(playerSave, &Player_SaveNickname::SaveNickname));
  continueButton.AddListener(Call(opener, &Open_LoadingScreen_FIRST_PLAY::AvviaCaricamento));
  welcome.panel->AddComponent<Back_Gesture_Close_Panel>().panel = welcome.panel;
  welcome.panel->SetActive(false);
  loadUserName.panel = welcome.panel;

  // Instructions, open when the screen starts.
  Modal instructions = MakeModal(c, "InstructionsPanel", {940, 1000});
  auto& closeInstructions = instructions.panel->AddComponent<Close_CreaPersonaggioISTRUZIONI>();
  closeInstructions.panel = instructions.box;
  closeInstructions.backgroud = instructions.backdrop;
  closeInstructions.mainPanel = instructions.panel;
  MakeText(instructions.box->transform(), "Title", Phrase("Istruzioni_Titolo"), {0, 380},
           {860, 110}, 68);
  MakeText(instructions.box->transform(), "Body", Phrase("Istruzioni_Body"), {0, 40}, {840, 520},
           48);
  MakeButton(instructions.box->transform(), "CloseButton", Phrase("HoCapito"), {0, -370},
             {400, 140}, colors::kSecondary,
             Call(closeInstructions, &Close_CreaPersonaggioISTRUZIONI::ClosePanel));
  // Back closes the instructions, unless the terms or how-to-play are open over them.
  GameObject& instructionsBack = GameObject::Create("BackKey", &instructions.panel->transform());
  instructionsBack.AddComponent<Back_Gesture_Close_Panel>().panel = instructions.panel;

  // Empty-nickname error panel.
  Modal error = MakeModal(c, "CheckNamePanel", {960, 720});
  auto& errorAnimation = error.panel->AddComponent<CheckName_Animation>();
  errorAnimation.panel = error.box;
  errorAnimation.background = error.backdrop;
  MakeText(error.box->transform(), "Title", Phrase("NicknameVuoto_Titolo"), {0, 220}, {820, 110},
           64, colors::kPrimary);
  MakeText(error.box->transform(), "Body", Phrase("NicknameVuoto_Body"), {0, 30}, {800, 200}, 48);
  MakeButton(error.box->transform(), "RetryButton", Phrase("Riprova"), {0, -220}, {400, 140},
             colors::kSecondary, Call(errorAnimation, &CheckName_Animation::ClosePanel));
  error.panel->SetActive(false);
  loadUserName.checkNamePanel = error.panel;
  // After the panel in the hierarchy: on a back press the panel's animated close runs
  // first, then this hides it at once; both react to the same press.
  GameObject& backKey = Node(c, "CheckNameBackKey", {0, 0}, {0, 0});
  backKey.AddComponent<Retry_PanelName_Incorrect>().checkNamePanel = error.panel;

  // How to play, opened by accepting the terms.
  Modal howTo = MakeModal(c, "ComeGiocarePanel", {960, 1440});
  auto& comeGiocare = howTo.panel->AddComponent<ComeGiocareScript>();
  Transform& h = howTo.box->transform();
  MakeText(h, "Title", Phrase("ComeGiocare_Titolo"), {0, 610}, {880, 110}, 68);
  MakeText(h, "Body", Phrase("ComeGiocare_Body"), {0, 170}, {860, 740}, 48);
  MakeButton(h, "VideoButton", Phrase("GuardaVideo"), {0, -400}, {560, 130}, colors::kSecondary,
             Call(comeGiocare, &ComeGiocareScript::ApriVideoTutorial), 48);
  MakeButton(h, "DoneButton", Phrase("Fatto"), {0, -570}, {400, 140}, colors::kPrimary,
             Call(comeGiocare, &ComeGiocareScript::FattoButton));
  howTo.panel->AddComponent<Back_Gesture_Close_Panel>().panel = howTo.panel;
  howTo.panel->AddComponent<Disable_exitPanel_gesture>().exitPanelManager = &instructionsBack;
  howTo.panel->SetActive(false);

  // Terms, shown by the terms check until accepted.
  Modal terms = MakeModal(c, "TermPanel", {940, 1160});
  auto& termini = terms.panel->AddComponent<TerminiEcondizioniPanel>();
  termini.termPanel = terms.panel;
  termini.comeGiocarePanel = howTo.panel;
  MakeText(terms.box->transform(), "Title", Phrase("Termini_Titolo"), {0, 460}, {860, 110}, 68);
  MakeText(terms.box->transform(), "Body", Phrase("Termini_Body"), {0, 190}, {840, 400}, 48);
  MakeButton(terms.box->transform(), "TermsButton", Phrase("Termini_Apri"), {-220, -250},
             {400, 120}, colors::kSecondary,
             Call(termini, &TerminiEcondizioniPanel::ApriUrlTerminiCondizioni), 48);
  MakeButton(terms.box->transform(), "PrivacyButton", Phrase("Privacy"), {220, -250}, {400, 120},
             colors::kSecondary, Call(termini, &TerminiEcondizioniPanel::ApriPrivacyPolicy), 48);
  MakeButton(terms.box->transform(), "AcceptButton", Phrase("Accetto"), {0, -440}, {400, 140},
             colors::kPrimary, Call(termini, &TerminiEcondizioniPanel::TerminiAccettati));
  terms.panel->AddComponent<Disable_exitPanel_gesture>().exitPanelManager = &instructionsBack;
  terms.panel->SetActive(false);
  canvas.AddComponent<CheckIfFirstPlay>().termPanel = terms.panel;

  GameObject& alerts = MakeCanvas("AlertCanvas", 10);
  BuildNoInternetWatch(alerts.transform());
  BuildLinkNotice(alerts.transform(), -760);  // the terms and privacy links
}

}  // namespace vz::scenes
