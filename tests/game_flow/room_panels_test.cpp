// The room as a whole: every panel that covers it keeps the taps on the equipment and the
// camera's drags away from the room, and a language chosen while a scene is shown leaves every
// text as a fresh start in that language shows it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/economy/category_objects.h"
#include "game/room/room_camera.h"
#include "game/services/connectivity.h"
#include "game/state/pref_keys.h"
#include "tests/game_flow/flow_fixture.h"

namespace vz::test {
namespace {

// Any object of the scene by name, inactive ones included.
GameObject* Named(std::string_view name) {
  GameObject* found = nullptr;
  std::function<void(Transform&)> visit = [&](Transform& t) {
    if (found) return;
    if (t.gameObject().name() == name) {
      found = &t.gameObject();
      return;
    }
    for (size_t i = 0; i < t.childCount(); ++i) visit(t.GetChild(i));
  };
  for (GameObject* root : SceneManager::RootObjects()) visit(root->transform());
  return found;
}

GameObject& Must(std::string_view name) {
  GameObject* g = Named(name);
  if (!g) throw std::runtime_error("no object " + std::string(name));
  return *g;
}

class RoomPanelsTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    std::filesystem::copy_file(VERAVOZ_SOURCE_DIR "/data/phrases.json", shipped() + "/phrases.json",
                               std::filesystem::copy_options::overwrite_existing);
    Reinstall();
  }
  // A fresh platform over a fresh data folder: the same draws and the same start every time.
  void Reinstall() {
    if (runtime_) {
      runtime_->Quit();
      runtime_.reset();
    }
    std::filesystem::remove_all(root_ + "/data");
    PlatformConfig c = Platform::Config();
    c.lang.clear();  // the display language as a player's game picks it
    Platform::Install(c);
    Fakes::SetSystemLanguage("it");
    scenes::RegisterGameScenes();
    mark_ = Fakes::LogMark();
  }
  static PlayerDataClass Player(int room) {
    PlayerDataClass r;
    r.nickname = "Ada";
    r.roomLevel = room;
    r.coins = 100;
    r.smartphoneLevel = 5;
    r.internetLevel = 5;
    r.entertainmentLevel = 1;
    return r;
  }
  void EnterRoom(int room) {
    WriteSave(Player(room));
    PlayerPrefs::SetInt(pref::TermsAccettati, 1);
    PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
    PlayerPrefs::SetString(pref::PlayerNickname, "Ada");
    BootScene("Room" + std::to_string(room));
    Seconds(1);
  }

  static CameraRotation& Turn() {
    return *GameObject::Find("CameraPivot")->GetComponent<CameraRotation>();
  }
  void Touch(std::vector<TouchPoint> touches) {
    runtime_->SetTouches(std::move(touches));
    Frames(1);
  }
  // A one-finger drag of 200 pixels to the left (or back to the right) from the lower middle of
  // the screen.
  void Drag(float direction = 1) {
    const Vector2 from{540, 1300}, step{-20 * direction, 0};
    Touch({{1, from, {}, kFrame, TouchPhase::Began}});
    Vector2 p = from;
    for (int i = 0; i < 10; ++i) {
      p += step;
      Touch({{1, p, step, kFrame, TouchPhase::Moved}});
    }
    Touch({{1, p, {}, kFrame, TouchPhase::Ended}});
    Frames(1);
  }
  // Where the middle of the smartphone shows on the screen now (the camera follows the avatar);
  // false while the equipment is put away (the upgrade tab rebuilds it when it closes).
  bool FindSmartphone() {
    auto& controller = *Must("EquipmentController").GetComponent<CategoryObjectSceneController>();
    GameObject* model = controller.Instance(EquipmentPiece::Smartphone);
    if (!model || !model->activeInHierarchy()) return false;
    const Collider& c = *model->GetComponent<Collider>();
    const Vector3 p =
        Camera::main()->WorldToScreenPoint(model->transform().TransformPoint(c.center));
    smartphone_ = {p.x, p.y};
    return true;
  }
  void TapSmartphone() {
    runtime_->TouchDown(0, smartphone_);
    Frames(1);
    runtime_->TouchMove(0, smartphone_);
    runtime_->TouchUp(0, smartphone_);
    Frames(1);
  }
  // A tap on the smartphone reaches the equipment. Where it cannot tell (a control of a panel is
  // in front of it and would take the tap, the equipment is put away, or the smartphone's own
  // panel is the one open) the equipment's tap handling must be off.
  bool EquipmentTakesATap() {
    if (!FindSmartphone() || UI::SelectableAt(smartphone_) || SmartphonePanelOpen())
      return Must("EquipmentRayCast").activeSelf();
    TapSmartphone();
    const bool opened = SmartphonePanelOpen();
    Must("SmartphonePanel").SetActive(false);
    Frames(1);
    return opened;
  }
  Vector2 smartphone_;
  static bool SmartphonePanelOpen() { return Must("SmartphonePanel").activeSelf(); }
};

// Every panel that covers the room, each on its own and one over another: while it is open a tap
// on a model opens nothing and a drag turns nothing; once the last one closes both work again.
TEST_F(RoomPanelsTest, EveryCoveringPanelBlocksEquipmentTapsAndHoldsTheCamera) {
  EnterRoom(3);
  // The room works when nothing covers it: the test can see a tap and a turn.
  ASSERT_TRUE(FindSmartphone());
  TapSmartphone();
  ASSERT_TRUE(SmartphonePanelOpen());
  Must("SmartphonePanel").SetActive(false);
  Frames(2);
  Drag();
  ASSERT_GT(std::fabs(Turn().rotationY), 1) << "a drag on the free room turns it";
  Drag(-1);

  struct Case {
    std::vector<const char*> open;   // opened in this order
    std::vector<const char*> close;  // then closed in this order, the rest stays open
  } cases[] = {
      {{"CategoryListPanel"}, {}},
      {{"NewVlipPanel"}, {}},
      {{"RewardVlipPanel"}, {}},
      {{"UpgradeTabPanel"}, {}},
      {{"SmartphonePanel"}, {}},
      {{"InternetPanel"}, {}},
      {{"BalloPanel"}, {}},
      {{"VideogiochiPanel"}, {}},
      {{"FitnessPanel"}, {}},
      {{"CucinaPanel"}, {}},
      {{"RoomUnlockPanel"}, {}},
      {{"CategoriaDaSbloccarePanel"}, {}},
      {{"MoneteInsufficientiPanel"}, {}},
      {{"OfflineRewardsPanel"}, {}},
      {{"SettingsPanel"}, {}},
      {{"SettingsPanel", "AltreImpostazioniPanel"}, {}},
      {{"SettingsPanel", "InfoPanel"}, {"SettingsPanel"}},
      {{"ComeGiocarePanel"}, {}},
      {{"PanelSalvaImpostazioni"}, {}},
      {{"RiavviaPanel"}, {}},
      {{"ReviewMainPanel"}, {}},
      {{"MoneteRicevutePanel"}, {}},
      {{"ExitPanel"}, {}},
      {{"NoInternetPanel"}, {}},
      // The insufficient-coins panel closing over the rooms list leaves the list's hold.
      {{"RoomUnlockPanel", "MoneteInsufficientiPanel"}, {"MoneteInsufficientiPanel"}},
      {{"UpgradeTabPanel", "MoneteInsufficientiPanel"}, {"MoneteInsufficientiPanel"}},
  };
  std::vector<std::string> covered;
  for (const Case& c : cases) {
    std::string name;
    for (const char* p : c.open) name += std::string(name.empty() ? "" : " + ") + p;
    SCOPED_TRACE(name);
    for (const char* p : c.open) {
      Must(p).SetActive(true);
      Seconds(0.8f);  // slid in
      covered.emplace_back(p);
    }
    for (const char* p : c.close) {
      Must(p).SetActive(false);
      Frames(2);
    }
    const float before = Turn().rotationY;
    EXPECT_FALSE(EquipmentTakesATap()) << "a tap reached the equipment";
    Drag();
    EXPECT_FLOAT_EQ(Turn().rotationY, before) << "a drag turned the room";
    for (const char* p : c.open) Must(p).SetActive(false);
    Frames(2);
    // Nothing left open: the room is free again.
    EXPECT_TRUE(EquipmentTakesATap()) << "the taps stayed blocked";
    Drag();
    EXPECT_GT(std::fabs(Turn().rotationY - before), 1) << "the room stayed held";
    Drag(-1);  // back where the smartphone was found
  }

  // The table holds every panel of the room drawn over it (each modal, with its backdrop).
  std::function<void(Transform&)> visit = [&](Transform& t) {
    for (size_t i = 0; i < t.childCount(); ++i) {
      Transform& child = t.GetChild(i);
      if (child.gameObject().name() == "Backdrop") {
        const std::string panel = t.gameObject().name();
        EXPECT_NE(std::find(covered.begin(), covered.end(), panel), covered.end())
            << panel << " covers the room and is not in the table";
      }
      visit(child);
    }
  };
  for (GameObject* root : SceneManager::RootObjects()) visit(root->transform());
}

// The settings mark the current choice alike on every row: the chosen language looks like the
// chosen sensitivity, and the one to tap like the sensitivities to tap.
TEST_F(RoomPanelsTest, TheSettingsMarkTheCurrentChoiceOneWay) {
  EnterRoom(1);
  Must("SettingsPanel").SetActive(true);
  Must("AltreImpostazioniPanel").SetActive(true);
  Seconds(0.8f);
  auto colour = [](const char* name) { return Must(name).GetComponent<Button>()->CurrentColor(); };
  ASSERT_FALSE(Must("MediaBtn").GetComponent<Button>()->interactable);  // medium, the default
  ASSERT_FALSE(Must("ItalianoButton").GetComponent<Button>()->interactable);
  EXPECT_EQ(colour("ItalianoButton"), colour("MediaBtn")) << "the current choices differ";
  EXPECT_EQ(colour("EnglishButton"), colour("BassaBtn")) << "the choices to tap differ";
  EXPECT_NE(colour("ItalianoButton"), colour("EnglishButton"));
}

// A link that opens nothing (no browser, no mail program) is told in a notice with its address,
// which goes after a few seconds or at a tap; a link that opens shows nothing.
TEST_F(RoomPanelsTest, ALinkThatCannotOpenIsToldWithItsAddress) {
  Localization::SetLanguage("en");
  EnterRoom(1);
  Must("SettingsPanel").SetActive(true);
  Seconds(0.8f);
  GameObject& notice = Must("LinkFailedNotice");
  Must("PrivacyButton").GetComponent<Button>()->Click();
  Frames(2);
  EXPECT_EQ(Fakes::LastOpenedUrl(), "https://privacy.test/");
  EXPECT_FALSE(notice.activeSelf()) << "a link that opened";

  struct Case {
    const char* button;
    const char* address;  // the start of what the notice names
    bool tapAway;
  } cases[] = {{"PrivacyButton", "https://privacy.test/", false},
               {"PrivacyButton", "https://privacy.test/", true}};
  Fakes::SetLinksFail(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Must(c.button).GetComponent<Button>()->Click();
    Frames(2);
    ASSERT_TRUE(notice.activeInHierarchy());
    const std::string shown =
        notice.transform().Find("Text")->gameObject().GetComponent<Text>()->text;
    EXPECT_EQ(shown.rfind("The link could not be opened. You can open it yourself:\n", 0), 0u)
        << shown;
    EXPECT_NE(shown.find(c.address), std::string::npos) << shown;
    EXPECT_TRUE(Logged("no program opened"));
    if (c.tapAway) {
      notice.GetComponent<Button>()->Click();
      Frames(1);
    } else {
      Seconds(5);
      EXPECT_TRUE(notice.activeSelf());
      Seconds(1.5f);
    }
    EXPECT_FALSE(notice.activeSelf());
  }
}

// The active texts of the scene, by path (a repeated path gets its number).
using Texts = std::map<std::string, std::string>;
Texts ActiveTexts() {
  Texts out;
  std::function<void(Transform&, const std::string&)> visit = [&](Transform& t,
                                                                  const std::string& path) {
    GameObject& g = t.gameObject();
    if (!g.activeInHierarchy()) return;
    const std::string here = path + "/" + g.name();
    if (const Text* text = g.GetComponent<Text>(); text && text->enabled()) {
      std::string key = here;
      for (int n = 2; out.count(key); ++n) key = here + "#" + std::to_string(n);
      out[key] = text->text;
    }
    for (size_t i = 0; i < t.childCount(); ++i) visit(t.GetChild(i), here);
  };
  for (GameObject* root : SceneManager::RootObjects()) visit(root->transform(), "");
  return out;
}

void ExpectSameTexts(const Texts& fresh, const Texts& switched, const std::string& where) {
  for (const auto& [path, text] : fresh) {
    auto it = switched.find(path);
    if (it == switched.end()) {
      ADD_FAILURE() << where << ": " << path << " shows only in the fresh start";
      continue;
    }
    EXPECT_EQ(it->second, text) << where << ": " << path;
  }
  for (const auto& [path, text] : switched)
    if (!fresh.count(path))
      ADD_FAILURE() << where << ": " << path << " shows only after the switch";
}

// A scene, and the panels of it opened one after another (each closed before the next).
struct SceneCase {
  std::string scene;
  std::vector<const char*> panels;
};

class LanguageSwitchTest : public RoomPanelsTest {
 protected:
  // What the scene shows in `lang`: a fresh start in it, or a start in the other language and
  // a switch to `lang` while the scene is shown. Panels are opened after the switch.
  std::vector<Texts> Shown(const SceneCase& s, const char* lang, bool switched) {
    Reinstall();
    const char* other = std::string_view(lang) == "it" ? "en" : "it";
    Localization::SetLanguage(switched ? other : lang);
    if (s.scene.rfind("Room", 0) == 0 && s.scene.size() == 5) {
      EnterRoom(s.scene.back() - '0');
    } else {
      WriteSave(Player(1));
      PlayerPrefs::SetString(pref::PlayerNickname, "Ada");
      BootScene(s.scene);
      Frames(3);
    }
    if (switched) Localization::SetLanguage(lang);
    Frames(2);
    std::vector<Texts> out{ActiveTexts()};
    for (const char* p : s.panels) {
      Must(p).SetActive(true);
      Seconds(0.8f);
      out.push_back(ActiveTexts());
      Must(p).SetActive(false);
      Frames(2);
    }
    return out;
  }
};

TEST_F(LanguageSwitchTest, EveryTextFollowsALiveSwitchAsAFreshStartShowsIt) {
  const std::vector<const char*> roomPanels = {"SettingsPanel",
                                               "AltreImpostazioniPanel",
                                               "InfoPanel",
                                               "ComeGiocarePanel",
                                               "UpgradeTabPanel",
                                               "SmartphonePanel",
                                               "RoomUnlockPanel",
                                               "CategoryListPanel",
                                               "OfflineRewardsPanel",
                                               "MoneteInsufficientiPanel",
                                               "CategoriaDaSbloccarePanel",
                                               "ExitPanel",
                                               "ReviewMainPanel",
                                               "NoInternetPanel"};
  const SceneCase scenes[] = {
      {"Room1", roomPanels},
      {"Room5", {"UpgradeTabPanel", "RoomUnlockPanel", "CategoryListPanel"}},
      {"0_CreaGiocatore", {}},
      {"0A_Guardaroba", {}},
      {"1_Room_Guardaroba", {}},
      {"1_Loading", {}},
      {"0_A_Loading_Screen", {}},
      {"00_LoadingScreen_FirstPlay", {}},
      {"Boot", {}},
  };
  for (const SceneCase& s : scenes)
    for (const char* lang : {"en", "it"}) {
      const std::string where = s.scene + " in " + lang;
      SCOPED_TRACE(where);
      const std::vector<Texts> fresh = Shown(s, lang, false);
      const std::vector<Texts> switched = Shown(s, lang, true);
      ASSERT_EQ(fresh.size(), switched.size());
      for (size_t i = 0; i < fresh.size(); ++i)
        ExpectSameTexts(fresh[i], switched[i],
                        where + (i ? std::string(" with ") + s.panels[i - 1] : std::string()));
    }
}

}  // namespace
}  // namespace vz::test
