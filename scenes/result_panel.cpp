// The result panel of a finished vlip and the room's advertisement components, wired
// together. One build per room scene (scenes/room_scenes calls it).
#include "scenes/result_panel.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "game/chat/chat_feed.h"
#include "game/feedback/result_looks.h"
#include "game/production/result_doubling.h"
#include "game/production/video_results.h"
#include "game/services/advertising.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/settings.h"
#include "scenes/chat_view.h"
#include "scenes/feedback_fx.h"
#include "scenes/flow_scenes.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

// Builds the result card and its advertisement components in one pass, then hands the room an
// inactive panel to switch on later. Nothing is computed here: the texts start empty or at "0",
// and Reward_Script gets pointers to them. The verdict look, the chat and the falling confetti get
// a pointer back to Reward_Script, and the buttons call into it or into the advertisement
// component. A single setting picks which doubling component exists, and that choice also decides
// what the advertisement button calls. Creation order matters, since later children are drawn over
// earlier ones.
constexpr Vector2 kBoxSize{1000, 1560};

// A stat card: icon badge, caption and the number's text field.
Text& StatRow(Transform& parent, const std::string& name, const std::string& glyph, Color iconColor,
              const Phrase& caption, Vector2 pos) {
  // The name is a prefix: "Views" gives ViewsRow, ViewsIcon, ViewsLabel and ViewsText.
  GameObject& row =
      MakeImage(parent, name + "Row", pos, {450, 150}, Color{0.93f, 0.92f, 0.99f, 1}, "rounded")
          .gameObject();
  Transform& r = row.transform();
  MakeIconBadge(r, name + "Icon", glyph, {-160, 0}, 104, iconColor);
  Text& label =
      MakeText(r, name + "Label", caption, {60, 36}, {300, 52}, 34, colors::kMuted, Text::Left);
  label.wrap = false;
  // Centred at 62 and 310 wide, the number spans -93 to 217, which clears the badge ending at -108
  // and stays within the card's edge at 225.
  Text& value = MakeText(r, name + "Text", "0", {62, -22}, {310, 80}, 54, colors::kInk, Text::Left);
  value.wrap = false;
  return value;
}

}  // namespace

// Keeps the addresses of tempVar and saveSystem in the reward component, so both must live as long
// as the panel does.
ResultPanelParts BuildResultPanel(Transform& canvas, int roomLevel, TempVar_FromJsonClass& tempVar,
                                  JSON_LoadSaveSystem& saveSystem) {
  ResultPanelParts parts;
  // Only the exact text "true" turns test mode on; a missing setting or another spelling gives the
  // regular component.
  const bool testAds =
      Settings::Has(Settings::kAdsTestMode) && Settings::Get(Settings::kAdsTestMode) == "true";

  // The advertisement components live on a root object that stays active, so the doubling
  // advertisement loads while the room is shown, before the first result.
  GameObject& ads = GameObject::Create("Advertising");
  AdMobV2& interstitial = ads.AddComponent<AdMobV2>();
  Vlip_MostraInterstitial& cadence = ads.AddComponent<Vlip_MostraInterstitial>();
  cadence.adMob = &interstitial;
  // Exactly one of these two pointers gets set, and the wiring further down relies on that.
  RewardADSVlipResultRaddoppia* doubling = nullptr;
  AdMob* testDoubling = nullptr;
  if (testAds)
    testDoubling = &ads.AddComponent<AdMob>();
  else
    doubling = &ads.AddComponent<RewardADSVlipResultRaddoppia>();

  Modal modal = MakeModal(canvas, "RewardVlipPanel", kBoxSize);
  GameObject& panel = *modal.panel;
  Transform& box = modal.box->transform();
  parts.panel = &panel;

  // The celebration behind the card's top: confetti around the verdict.
  GameObject& celebration = Node(box, "RewardVlipObject", {0, 660}, {1000, 300});
  parts.object = &celebration;
  celebration.AddComponent<ConfettiPop>();
  {
    struct Piece {
      Vector2 pos, size;
      Color color;
    };
    // Positions are relative to the celebration node at y 660, so a piece at y 185 sits at 845,
    // peeking out above the card's top edge at 780.
    const Piece pieces[] = {
        {{-455, 120}, {34, 34}, colors::kGold},     {{-380, 170}, {22, 22}, colors::kSecondary},
        {{-300, 140}, {28, 16}, colors::kPrimary},  {{-210, 185}, {18, 18}, colors::kSky},
        {{210, 180}, {26, 26}, colors::kSecondary}, {{300, 138}, {20, 30}, colors::kGold},
        {{385, 175}, {30, 18}, colors::kPrimary},   {{455, 125}, {24, 24}, colors::kSky},
        {{-470, -40}, {18, 18}, colors::kPrimary},  {{470, -30}, {20, 20}, colors::kGold},
    };
    int n = 0;
    // Equal sides make a circle and unequal ones a rounded strip, so 34 by 34 is round and 28 by
    // 16 is not.
    for (const Piece& p : pieces)
      MakeImage(celebration.transform(), "Confetti" + std::to_string(n++), p.pos, p.size, p.color,
                p.size.x == p.size.y ? "circle" : "rounded");
  }

  // Verdict ribbon.
  Image& ribbon =
      MakeImage(box, "VerdictRibbon", {0, 660}, {880, 130}, colors::kPrimary, "rounded");
  Text& verdict =
      MakeText(ribbon.transform(), "RisultatiText", "", {0, 0}, {700, 120}, 52, colors::kPaper);
  verdict.wrap = false;
  GameObject& stars = Node(ribbon.transform(), "PerTeStars", {0, 0}, {880, 130});
  MakeText(stars.transform(), "StarLeft", "\u2605", {-395, 0}, {80, 100}, 64, kPerTeInk);
  MakeText(stars.transform(), "StarRight", "\u2605", {395, 0}, {80, 100}, 64, kPerTeInk);
  stars.SetActive(false);

  // Category and level.
  Text& category =
      MakeText(box, "CategoriaText", "", {-150, 530}, {580, 90}, 62, colors::kInk, Text::Left);
  category.wrap = false;
  Image& levelPill =
      MakeImage(box, "LevelPill", {310, 530}, {320, 84}, colors::kSecondary, "rounded");
  // The right-aligned caption ends at 50 and the left-aligned number starts at 60, so the gap
  // between them stays the same however many digits the level has.
  Text& levelLabel = MakeText(levelPill.transform(), "LivelloLabel", Phrase("Livello"), {-45, 0},
                              {190, 70}, 36, colors::kPaper, Text::Right);
  levelLabel.wrap = false;
  Text& level = MakeText(levelPill.transform(), "LivelloCategoriaText", "0", {108, 0}, {96, 70}, 44,
                         colors::kPaper, Text::Left);
  level.wrap = false;

  // The four numbers on the left, the chat on the right.
  Text& views =
      StatRow(box, "Views", "\u25B6", colors::kSky, Phrase("Risultato_Views"), {-245, 360});
  Text& coins = StatRow(box, "Coins", "$", colors::kGold, Phrase("Monete_Etichetta"), {-245, 190});
  Text& likes =
      StatRow(box, "Likes", "\u2665", colors::kPrimary, Phrase("Risultato_Like"), {-245, 20});
  Text& followers = StatRow(box, "Followers", "\u263A", colors::kSecondary,
                            Phrase("Risultato_Follower"), {-245, -150});

  // Height 660 around 105 spans 435 to -225, exactly the reach of the four rows (360 + 75 down to
  // -150 - 75). Moving a row means resizing this card too.
  Image& chatCard = MakeImage(box, "ChatCard", {245, 105}, {450, 660}, colors::kNight, "rounded");
  MakeText(chatCard.transform(), "ChatTitle", Phrase("Risultato_Chat"), {0, 290}, {400, 60}, 36,
           colors::kPaper)
      .wrap = false;
  GameObject& chatHolder = Node(chatCard.transform(), "ChatHolder", {0, -30}, {430, 570});

  // Controls: double (with the advertisement), collect, and done after doubling.
  Button& adButton = MakeButton(box, "RewardAdButton", Phrase("Risultato_Raddoppia"), {0, -430},
                                {880, 170}, colors::kSecondary, {}, 52);
  // Shifts the caption right to make room for the icon at the left end. This depends on MakeButton
  // naming its caption child "Text".
  adButton.gameObject().transform().Find("Text")->localPosition.x = 40;
  MakeIconBadge(adButton.transform(), "AdIcon", "\u25B6", {-360, 0}, 110, colors::kPaper,
                colors::kSecondary);
  Button& closeButton = MakeButton(box, "CloseButton", Phrase("Risultato_Riscuoti"), {0, -630},
                                   {880, 150}, colors::kPrimary, {}, 56);
  // Shares the collect button's place and size, so only one of the two may be shown at a time;
  // collect is the one at the start.
  Button& fattoButton = MakeButton(box, "FattoButton", Phrase("Fatto"), {0, -630}, {880, 150},
                                   Color{0.20f, 0.72f, 0.46f, 1}, {}, 56);
  fattoButton.gameObject().SetActive(false);
  // Takes the advertisement button's place, and therefore starts hidden while that button is
  // offered.
  Image& doubled = MakeImage(box, "DoubledBanner", {0, -430}, {880, 150},
                             Color{1.0f, 0.93f, 0.7f, 1}, "rounded");
  MakeIconBadge(doubled.transform(), "DoubledIcon", "\u00D72", {-360, 0}, 110, colors::kGold,
                kPerTeInk);
  MakeText(doubled.transform(), "DoubledText", Phrase("Risultato_Raddoppiato"), {50, 0}, {640, 120},
           50, kPerTeInk)
      .wrap = false;
  doubled.gameObject().SetActive(false);
  parts.closeButton = &closeButton;
  parts.fattoButton = &fattoButton;
  parts.rewardAdButton = &adButton;

  // The result component and its wiring.
  Reward_Script& reward = panel.AddComponent<Reward_Script>();
  parts.reward = &reward;
  // Null in test mode, where the test component points at the reward instead.
  reward.rewardVideoClass = doubling;
  reward.closeButton = &closeButton.gameObject();
  reward.rewardAdButton = &adButton.gameObject();
  reward.fattoButton = &fattoButton.gameObject();
  reward.tempVar = &tempVar;
  reward.loadSaveSystem = &saveSystem;
  reward.viewsText = &views;
  reward.coinsText = &coins;
  reward.likesText = &likes;
  reward.followersText = &followers;
  reward.categoriaText = &category;
  reward.livelloCategoriaText = &level;
  reward.risultatiText = &verdict;
  reward.vlipInterstitial = &cadence;
  // Room 1 fills slot 0 and room 8 slot 7. All eight are loaded whatever roomLevel is, and a room
  // whose asset does not load leaves its slot as it was.
  for (int room = 1; room <= 8; ++room)
    if (auto text = LoadResultRangeAsset(room))
      reward.roomJSON[static_cast<size_t>(room - 1)] = std::move(*text);

  auto& look = panel.AddComponent<ResultVerdictLook>();
  look.reward = &reward;
  look.ribbon = &ribbon;
  look.verdict = &verdict;
  look.stars = &stars;
  look.doubledBanner = &doubled.gameObject();

  // Built before the opening component is filled in, because that one needs the chat's starter.
  ChatView chat = BuildChatView(chatHolder.transform(), &reward);
  auto& opening = panel.AddComponent<ResultPanelOpening>();
  opening.box = modal.box;
  opening.backdrop = modal.backdrop;
  opening.chatStarter = chat.starter;

  auto& controller = panel.AddComponent<RewardController>();
  controller.closePanel = &closeButton;
  controller.fattoButton = &fattoButton;
  controller.rewardPanel = &panel;
  // Closing runs first (pay once, count the vlip), then the controller's own close, which it
  // binds when first run.
  closeButton.AddListener(Call(reward, &Reward_Script::ChiudiRisultato));
  // Both buttons make the same call with no argument, so Reward_Script has to know from its own
  // state whether the result was doubled.
  fattoButton.AddListener(Call(reward, &Reward_Script::ChiudiRisultato));
  if (testDoubling) {
    testDoubling->rewardScript = &reward;
    adButton.AddListener(Call(*testDoubling, &AdMob::ShowRewardVideo));
  } else {
    // The pointer is set here: no test component means the regular one was created above.
    adButton.AddListener(Call(*doubling, &RewardADSVlipResultRaddoppia::ShowAdVlipDoppieReward));
  }

  SetPressSound(closeButton, sfx::kCollect);
  SetPressSound(fattoButton, sfx::kCollect);

  // Falling confetti over the whole card, drawn above it and never taking a tap.
  GameObject& fall = Node(box, "ConfettiFall", {0, 0}, kBoxSize);
  auto& confetti = fall.AddComponent<ConfettiFall>();
  confetti.reward = &reward;
  // Every third piece is a circle; of the rest, even ones lie flat and odd ones stand upright.
  // Pieces 0 to 5 come out as circle, upright, flat, circle, flat, upright.
  for (int i = 0; i < ConfettiFall::kPieces; ++i) {
    const bool round = i % 3 == 0;
    const Vector2 size =
        round ? Vector2{22, 22} : Vector2{i % 2 == 0 ? 30.0f : 16.0f, i % 2 == 0 ? 16.0f : 30.0f};
    // Starts fully transparent and at y 900, above the card's top edge at 780, so nothing shows
    // until ConfettiFall moves and colours it.
    Image& piece = MakeImage(fall.transform(), "FallingConfetti" + std::to_string(i), {0, 900},
                             size, Color{1, 1, 1, 0}, round ? "circle" : "rounded");
    piece.raycastTarget = false;
    confetti.pieces[static_cast<size_t>(i)] = &piece.gameObject();
  }

  (void)roomLevel;  // the result follows the mirror's room level, read on activation
  // Comes after all the wiring, so the activation that draws a result finds its references filled
  // in.
  panel.SetActive(false);
  return parts;
}

}  // namespace vz::scenes
