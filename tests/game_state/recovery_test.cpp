// Boot-time save recovery: the template put in place at first start, the lost save noticed
// later, and the no-save panel's repair, quit and animation.
#include "engine/time.h"
#include "engine/ui.h"
#include "game/state/pref_keys.h"
#include "game/state/save_recovery.h"
#include "state_fixture.h"

namespace vz {
namespace {

using test::StateTest;

// Records the order in which the boot objects come alive.
std::vector<std::string>* gActivations = nullptr;
// Appends its object's name whenever it is enabled, which turns the start order into a list that
// tests can compare. With no list set it does nothing.
class ActivationProbe : public Component {
 public:
  VZ_COMPONENT(ActivationProbe)
  void OnEnable() override {
    if (gActivations) gActivations->push_back(gameObject().name());
  }
};

// Boots a scene in which ExtractJSON is still off. A test prepares the files and preferences first
// and then switches the object on, which starts the recovery at a moment the test controls.
class RecoveryTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    gActivations = &activations;
    SceneManager::RegisterScene("0_A_Loading_Screen", [] {});
  }
  void TearDown() override {
    // The base teardown runs first, while the list can still take names from objects enabled
    // during it. The pointer is then cleared so that it does not outlive this fixture's vector.
    StateTest::TearDown();
    gActivations = nullptr;
  }

  // Switched off again during the boot callback. Tests expect an empty list after boot, so a name
  // in it means that recovery started the object.
  GameObject& Dormant(const char* name) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<ActivationProbe>();
    go.SetActive(false);
    return go;
  }

  // The boot objects of Part of the boot scene that recovery touches, with ExtractJSON off.
  void BootRecoveryScene() {
    Boot([this] {
      auto& service = GameObject::Create("SaveSystem").AddComponent<JSON_LoadSaveSystem>();
      extractObject = &GameObject::Create("ExtractJSON");
      extract = &extractObject->AddComponent<ExtractJSON>();
      auto& check = extractObject->AddComponent<CheckJsonFile>();
      // Has to be off before the callback ends, or extraction would begin before the test asks for
      // it.
      extractObject->SetActive(false);
      extract->loadSaveSystem = service;
      extract->checkJsonFile = check;
      extract->TempVar = Dormant("TempVar");
      extract->SceneManager = Dormant("SceneManager");
      extract->PersistantInternetController = Dormant("PersistentCheckConnection");
      GameObject& panel = GameObject::Create("NoSaveFoundPanel");
      GameObject& background = GameObject::Create("Background", &panel.transform());
      auto& group = background.AddComponent<CanvasGroup>();
      GameObject& box = GameObject::Create("MainPanel", &panel.transform());
      // The slide starts here and ends at 0; PanelFadesInAndSlidesUp relies on this number.
      box.transform().localPosition.y = -1500;
      animation = &panel.AddComponent<SalvataggioNonTrovato_PanelAnimation>();
      animation->panel = panel;
      animation->mainPanel = box;
      animation->background = group;
      repair = &box.AddComponent<Repair_JsonFile>();
      repair->checkJsonFile = check;
      panel.SetActive(false);
      extract->NoSaveFoundPanel = panel;
      service_ = &service;
    });
  }
  bool NoSavePanelShown() const { return extract->NoSaveFoundPanel->activeSelf(); }

  std::vector<std::string> activations;
  GameObject* extractObject = nullptr;
  ExtractJSON* extract = nullptr;
  SalvataggioNonTrovato_PanelAnimation* animation = nullptr;
  Repair_JsonFile* repair = nullptr;
  JSON_LoadSaveSystem* service_ = nullptr;
};

TEST_F(RecoveryTest, FreshInstallCopiesTheTemplateThenStartsAfterAFifthOfASecond) {
  // AlredyExtracted is not set, so this counts as a first start even though a file exists: the
  // template takes its place and the old content is set aside.
  test::WriteFile(savePath(), "an old file from an earlier install");
  BootRecoveryScene();
  extractObject->SetActive(true);
  EXPECT_TRUE(Logged("[info] Estraggo il file json"));
  // The copy is finished when SetActive returns; only the start of the other objects is delayed.
  EXPECT_EQ(test::ReadFile(savePath()), test::ReadFile(shipped() + "/playerData.json"));
  EXPECT_EQ(PlayerPrefs::GetInt(pref::AlredyExtracted), 1);
  EXPECT_EQ(extract->result, test::ReadFile(shipped() + "/playerData.json"));
  EXPECT_EQ(extract->pathForExtract, shipped() + "/playerData.json");
  // At 0.1 s nothing may have started. The next step reaches 0.25 s, just past the 0.2 s delay.
  Seconds(0.1f);
  EXPECT_TRUE(activations.empty());
  Seconds(0.15f);
  // The order differs from a returning install, where TempVar comes before SceneManager; both
  // orders are fixed by these tests.
  EXPECT_EQ(activations,
            (std::vector<std::string>{"SceneManager", "TempVar", "PersistentCheckConnection"}));
  EXPECT_EQ(service_->playerData->coins, 100);
  EXPECT_EQ(service_->playerData->roomLevel, 1);
  EXPECT_FALSE(NoSavePanelShown());
  // The file that was there is kept, not destroyed.
  int kept = 0;
  // Only the start of the kept file's name is fixed, so the folder is searched by prefix. Exactly
  // one copy must exist.
  for (const auto& e : std::filesystem::directory_iterator(data()))
    if (e.path().filename().string().rfind("playerData.json.replaced-", 0) == 0) {
      ++kept;
      EXPECT_EQ(test::ReadFile(e.path().string()), "an old file from an earlier install");
    }
  EXPECT_EQ(kept, 1);
  EXPECT_TRUE(Logged("[warning] save file found at first start, kept as "));
}

TEST_F(RecoveryTest, ReturningInstallWithItsSaveStartsAtOnce) {
  PlayerDataClass r;
  r.coins = 777;
  WriteSave(r);
  PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
  BootRecoveryScene();
  extractObject->SetActive(true);
  EXPECT_TRUE(Logged("[info] Ho già estratto il file json"));
  // Checked without letting time pass: the delay belongs to the first start only.
  EXPECT_EQ(activations,
            (std::vector<std::string>{"TempVar", "SceneManager", "PersistentCheckConnection"}));
  EXPECT_EQ(service_->playerData->coins, 777);
  EXPECT_EQ(ReadSave().coins, 777) << "the save must not be replaced";
}

TEST_F(RecoveryTest, LostSaveShowsTheNoSavePanelAndNothingElse) {
  // The preference says that a save was once put in place, but there is no file. That means a lost
  // save, which must not be silently replaced by the template.
  PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
  BootRecoveryScene();
  extractObject->SetActive(true);
  // Well past the 0.2 s start delay, so a start that was wrongly scheduled would have shown up.
  Seconds(1);
  EXPECT_TRUE(NoSavePanelShown());
  EXPECT_TRUE(activations.empty());
  EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(RecoveryTest, MissingTemplateStopsWithAnErrorAndMarksNothing) {
  std::filesystem::remove(shipped() + "/playerData.json");
  BootRecoveryScene();
  extractObject->SetActive(true);
  Seconds(1);
  EXPECT_TRUE(Logged("[error] template save not readable at"));
  // Staying at 0 keeps the next launch a first start, so the copy is tried again.
  EXPECT_EQ(PlayerPrefs::GetInt(pref::AlredyExtracted), 0);
  EXPECT_FALSE(std::filesystem::exists(savePath()));
  EXPECT_TRUE(activations.empty());
  EXPECT_TRUE(NoSavePanelShown()) << "the player is offered retry or quit, not a blank screen";
}

TEST_F(RecoveryTest, RepairWithTheFileBackGoesStraightToTheLoadingScreen) {
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  WriteSave(PlayerDataClass{});
  BootRecoveryScene();
  repair->RepairJsonSave();
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "0_A_Loading_Screen");
  // The player's own save is back, so the played mark stays; it is cleared only when the template
  // is copied.
  EXPECT_EQ(PlayerPrefs::GetInt(pref::AlredyPlayed), 1);
}

TEST_F(RecoveryTest, RepairWithTheFileMissingCopiesAndLoadsHalfASecondLater) {
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
  BootRecoveryScene();
  extractObject->SetActive(true);
  ASSERT_TRUE(NoSavePanelShown());
  const std::string boot = SceneManager::GetActiveSceneName();
  repair->RepairJsonSave();
  // The template begins a new game, so the played mark goes back to 0 together with the copy.
  EXPECT_EQ(PlayerPrefs::GetInt(pref::AlredyPlayed), 0);
  EXPECT_EQ(test::ReadFile(savePath()), test::ReadFile(shipped() + "/playerData.json"));
  repair->RepairJsonSave();  // a second tap while it runs changes nothing
  // At 0.4 s the boot scene must still be active. The next step reaches 0.6 s, past the half
  // second, and the loading screen is there.
  Seconds(0.4f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), boot);
  Seconds(0.2f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "0_A_Loading_Screen");
}

TEST_F(RecoveryTest, PanelFadesInAndSlidesUp) {
  BootRecoveryScene();
  animation->AttivaPanelSalvataggioNonTrovato();
  EXPECT_FLOAT_EQ(animation->background->alpha, 0.0f);
  Seconds(0.05f);
  EXPECT_FLOAT_EQ(animation->mainPanel->transform().localPosition.y, -1500.0f)
      << "the box waits 0.1 s";
  // The backdrop does not wait. At 0.05 s of 0.5 s the out-quad ease gives 1 - 0.9 * 0.9 = 0.19,
  // which lies between these bounds.
  EXPECT_GT(animation->background->alpha, 0.0f);
  EXPECT_LT(animation->background->alpha, 0.5f);
  // Half-way through the box's 0.3 s: the exponential in-out ease is at exactly half; the
  // backdrop, half-way through its 0.5 s with the default out-quad ease, at three quarters.
  Seconds(0.2f);
  // The ease is steepest at its middle, so a tiny timing difference moves the box far; hence the
  // 30 units of tolerance.
  EXPECT_NEAR(animation->mainPanel->transform().localPosition.y, -750.0f, 30.0f);
  EXPECT_NEAR(animation->background->alpha, 0.75f, 0.03f);
  // Reaches 0.6 s, past the end of the fade at 0.5 s and of the slide at 0.4 s.
  Seconds(0.35f);
  EXPECT_NEAR(animation->background->alpha, 1.0f, 1e-4);
  EXPECT_NEAR(animation->mainPanel->transform().localPosition.y, 0.0f, 1e-3);
}

TEST_F(RecoveryTest, QuitButtonQuits) {
  BootRecoveryScene();
  animation->CloseGame();
  // Either the fake platform or the runtime itself may record the request, and one of them is
  // enough.
  EXPECT_TRUE(Fakes::QuitRequested() || runtime_->quitRequested());
}

TEST_F(RecoveryTest, TermsPanelUntilAccepted) {
  // 0 is also what an unset preference reads as, so that row covers a new player too.
  for (int accepted : {0, 1}) {
    SCOPED_TRACE(accepted);
    PlayerPrefs::SetInt(pref::TermsAccettati, accepted);
    GameObject* terms = nullptr;
    Boot([&] {
      terms = &GameObject::Create("TerminiEcondizioniPanel");
      terms->SetActive(false);
      GameObject::Create("CheckIfFirstPlay").AddComponent<CheckIfFirstPlay>().termPanel = *terms;
    });
    // Checked straight after boot, so the panel has to be decided without waiting for further
    // frames.
    EXPECT_EQ(terms->activeSelf(), accepted == 0);
    runtime_->Quit();
    runtime_.reset();
  }
}

}  // namespace
}  // namespace vz
