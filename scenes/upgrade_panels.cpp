// The upgrade tab, the six information panels and the category-to-unlock panel, from the ui kit.
// The tab's nine rows fit its list without scrolling, so whatever position an information panel
// sets, the row it points at is in view.
#include "scenes/upgrade_panels.h"

#include <iterator>
#include <string>
#include <string_view>

#include "game/catalog/catalog.h"
#include "game/economy/upgrade_prices.h"
#include "game/economy/upgrade_tab.h"
#include "game/flow/amount_format.h"
#include "game/shell/panel_behaviours.h"
#include "game/state/temp_var.h"
#include "scenes/feedback_fx.h"
#include "scenes/flow_scenes.h"
#include "scenes/goal_panel.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

// The colour of each track's row, in track order; its names, keys and icon are the catalog's.
constexpr Color kRowColors[] = {
    {0.33f, 0.42f, 0.96f, 1},  // Smartphone
    {0.20f, 0.62f, 0.90f, 1},  // Internet
    {0.98f, 0.55f, 0.25f, 1},  // Intrattenimento
    {0.33f, 0.42f, 0.96f, 1},  // VoiceOver
    {0.90f, 0.25f, 0.30f, 1},  // Sfida
    {0.80f, 0.35f, 0.80f, 1},  // Ballo
    {0.20f, 0.70f, 0.55f, 1},  // Videogiochi
    {0.95f, 0.35f, 0.55f, 1},  // Fitness
    {0.60f, 0.45f, 0.30f, 1},  // Cucina
};
// The array takes its size from the initialisers, so a track added to the catalog without a colour
// stops the build here instead of letting RowLook read past the end.
static_assert(std::size(kRowColors) == kTrackCount, "every track needs its row colour");

// One row per track, in track order.
struct TrackRowLook {
  std::string_view name;     // object-name prefix: "Smartphone" -> "SmartphoneUpgradeGaObj"
  std::string_view nameKey;  // the track's name phrase
  int modelTrack;            // -1: no models (a fixed icon and a line on what a level brings)
  std::string_view icon;     // the fixed icon of a track without models
  Color color;
};
// Joins the catalog entry with its colour under one index, so `track` must lie between 0 and
// kTrackCount - 1. The result is filled by position: the order of the values has to follow the
// order of TrackRowLook's fields.
constexpr TrackRowLook RowLook(int track) {
  const catalog::Track& t = catalog::kTracks[static_cast<size_t>(track)];
  return {t.upgradeRow, t.nameKey, catalog::ModelOfTrack(track), t.icon,
          kRowColors[static_cast<size_t>(track)]};
}
// A model track's information panel ("BalloPanel") and its fields' suffix ("Ballo").
std::string InfoFieldSuffix(int piece) {
  // Two lookups: `piece` counts only the tracks with models, kModelTracks turns it into a track
  // index, and that index finds the name. Passing a track index here would pick another track's
  // name.
  return std::string(
      catalog::kTracks[static_cast<size_t>(catalog::kModelTracks[static_cast<size_t>(piece)])]
          .name);
}

constexpr Vector2 kTabBox{1000, 1500};  // clear of the top bar, whose coins stay in view
constexpr float kRowHeight = 140, kRowGap = 8;
// Nine rows with a gap above each and one below the last: 9 * (140 + 8) + 8 = 1340. The 9 is
// written out, so it has to change together with kTrackCount; a tenth row would have its middle at
// 1410, below the list's end.
constexpr Vector2 kListSize{960, 9 * (kRowHeight + kRowGap) + kRowGap};
// The purchase control, the top-level label and the unlock marker all use this place and size,
// because they stand in for one another in the same spot of a row.
constexpr Vector2 kControlPos{318, 0};
constexpr Vector2 kControlSize{250, 108};
constexpr Color kMaxColor{0.36f, 0.74f, 0.46f, 1};

// Close control of a sliding panel.
void CloseButton(Transform& box, Vector2 boxSize, Open_Panel_Anim& motion) {
  // The centre sits 80 in from the top and right edges, which for the 1000 by 1500 tab gives {420,
  // 670}. The handler keeps a Ref and tests it, so a press with the panel's motion gone does
  // nothing.
  MakeButton(box, "CloseButton", "\u2715", {boxSize.x / 2 - 80, boxSize.y / 2 - 80}, {110, 110},
             colors::kMuted, [m = Ref<Open_Panel_Anim>(&motion)] {
               if (m) m->ClosePanel();
             });
}

// Gives a modal its opening and closing motion and lets the back gesture close it. Callers run it
// before CloseButton, which needs the returned component as the target of its press.
Open_Panel_Anim& SlideIn(const Modal& m) {
  auto& motion = m.panel->AddComponent<Open_Panel_Anim>();
  motion.box = m.box;
  motion.backgroud = m.backdrop;
  m.panel->AddComponent<Back_Gesture_Close_Panel>().panel = m.panel;
  return motion;
}

// The coin and the price of a control: a gold coin with its mark, then the amount.
Text& CoinPrice(Transform& parent, const std::string& prefix, Vector2 at, int fontSize,
                GameObject** coinOut) {
  // The pair is centred on `at`: the coin covers -101 to -55 and the price -49 to 101, measured
  // from at.x. Changing one width or offset alone shifts the pair off centre.
  Image& coin =
      MakeImage(parent, prefix + "CoinIcon", {at.x - 78, at.y}, {46, 46}, colors::kGold, "circle");
  // The coin lies over the control it belongs to, so it stays out of the raycast and leaves the
  // press to that control.
  coin.raycastTarget = false;
  MakeText(coin.transform(), "Mark", "$", {0, 0}, {46, 46}, 30, Color{0.55f, 0.38f, 0.05f, 1});
  if (coinOut) *coinOut = &coin.gameObject();
  // The price text sits inside a node of its own. MakeTrackRow reaches that node as the text's
  // parent in order to register it, so this nesting has to stay one level deep.
  GameObject& price = Node(parent, prefix + "PriceGaObj", {at.x + 26, at.y}, {150, 60});
  Text& text = MakeText(price.transform(), prefix + "PrezzoText", "", {0, 0}, {150, 60}, fontSize,
                        colors::kPaper, Text::Left);
  text.wrap = false;
  return text;
}

// What BuildUpgradeTab hands on to the tab's scripts once a row exists. `nextModel` stays null for
// a track without models; the other pointers are set for every row.
struct RowParts {
  Image* card = nullptr;
  Text* gain = nullptr;       // under the price: what the next level brings
  Text* nextModel = nullptr;  // beside the bar: the level of the next model
  Text* level = nullptr;
  Text* modelName = nullptr;
  Image* icon = nullptr;
  Slider* bar = nullptr;
};

// Builds one row and connects it in two ways: the purchase, unlock and top-level objects go
// straight into `cost`, while the parts needed by the other scripts travel back in RowParts.
// Nothing here hides any of the overlapping controls; which of them shows is left to the script
// that receives them.
RowParts MakeTrackRow(Transform& content, int track, UpgradeCostScript& cost) {
  const TrackRowLook look = RowLook(track);
  const std::string p(look.name);
  const auto t = static_cast<size_t>(track);
  // The row's middle, counted from the top of the list: 8 + 70 = 78 for track 0, then 148 more per
  // track. Track 8 lands at 1262 and ends at 1332, which leaves the last gap of 8 inside the 1340.
  const float top = kRowGap + kRowHeight / 2 + static_cast<float>(track) * (kRowHeight + kRowGap);
  GameObject& row = RowAt(content, p + "Row", top, {930, kRowHeight});
  Transform& r = row.transform();
  Image& card = row.AddComponent<Image>();
  card.sprite = "rounded";
  card.color = colors::kPaper;
  card.raycastTarget = false;

  RowParts parts;
  parts.card = &card;
  MakeImage(r, p + "IconBack", {-396, 0}, {120, 120},
            Color{look.color.r, look.color.g, look.color.b, 0.18f}, "rounded")
      .raycastTarget = false;
  // A model track starts on the sprite of its first model, and BuildUpgradeTab registers its icon
  // with IconsGenerator. A track without models is not registered there and keeps the catalog's
  // icon.
  const std::string sprite =
      look.modelTrack >= 0 ? ModelSpriteId(look.modelTrack, 0) : std::string(look.icon);
  parts.icon = &MakeImage(r, p + "Icon", {-396, 0}, {104, 104}, Color::White(), sprite);
  parts.icon->raycastTarget = false;
  parts.icon->preserveAspect = true;

  Text& name = MakeText(r, p + "NameText", Phrase(look.nameKey), {-164, 40}, {300, 50}, 36,
                        colors::kInk, Text::Left);
  name.wrap = false;
  MakeText(r, p + "LevelLabel", Phrase("Livello"), {40, 40}, {120, 44}, 28, colors::kMuted,
           Text::Right)
      .wrap = false;
  Text& level =
      MakeText(r, p + "LevelText", "0", {152, 40}, {76, 44}, 34, colors::kInk, Text::Left);
  level.wrap = false;
  parts.level = &level;
  Text& model = MakeText(r, p + "ModelloName", std::string(), {-84, -2}, {460, 40}, 28,
                         colors::kMuted, Text::Left);
  model.wrap = false;
  // Tracks without models show their bonus here; the others their model's name (the tab's).
  if (look.modelTrack < 0) BindPhrase(model, Phrase("UpgradeTab_BonusCategoria"));
  parts.modelName = &model;
  // Equipment rows share the bar's line with the level of the next model.
  const bool models = look.modelTrack >= 0;
  // Both forms of the bar start at -314. The short one ends at -114, leaving room for the
  // next-model text from -106 to 150; the long one runs to 146. Either way the line ends before
  // the purchase control, whose left edge is at 193.
  Slider& bar = MakeBar(r, p + "ProgressBar", models ? Vector2{-214, -44} : Vector2{-84, -44},
                        models ? Vector2{200, 20} : Vector2{460, 20}, 0, 10);
  bar.gameObject().GetComponent<Image>()->color = look.color;
  parts.bar = &bar;
  if (models) {
    Text& next =
        MakeText(r, p + "NextModelText", "", {22, -44}, {256, 36}, 20, look.color, Text::Left);
    next.wrap = false;
    parts.nextModel = &next;
  }

  // The purchase control with its coin and price; the label that replaces them at the top.
  Button& upgrade =
      MakeButton(r, p + "UpgradeGaObj", "", kControlPos, kControlSize, colors::kPrimary, {}, 40);
  // The price is read when the button is pressed, not when the row is built, and is noted before
  // the purchase runs, so the noted amount is the one that was asked for. kPurchaseOf holds one
  // member function per track, called on the cost script.
  upgrade.AddListener([c = Ref<UpgradeCostScript>(&cost), track] {
    if (!c) return;
    NoteAttemptedPrice(c->prezzo[static_cast<size_t>(track)]);
    (c.Get()->*kPurchaseOf[static_cast<size_t>(track)])();
  });
  SetPressSound(upgrade, {});  // the purchase or the missing coins make the sound
  // A child of the button, so it disappears with it. It takes the lower part of the control, which
  // is why the coin and price below are raised by 12.
  Text& gain = MakeText(upgrade.transform(), p + "NextGainText", "", {0, -34}, {240, 34}, 22,
                        Color{1, 1, 1, 0.92f});
  gain.wrap = false;
  parts.gain = &gain;
  GameObject* coin = nullptr;
  Text& price = CoinPrice(r, p, {kControlPos.x, kControlPos.y + 12}, 40, &coin);
  // The coin and price are children of the row, not of the button, so hiding the button alone
  // would leave them on screen. That is why each has its own slot in the cost script.
  cost.upgradeGaObj[t] = &upgrade.gameObject();
  cost.coinIcon[t] = coin;
  cost.priceGaObj[t] = &price.gameObject().transform().parent()->gameObject();
  cost.prezzoText[t] = &price;

  Image& maxLabel =
      MakeImage(r, p + "MaxLevelGaObj", kControlPos, kControlSize, kMaxColor, "rounded");
  maxLabel.raycastTarget = false;
  MakeText(maxLabel.transform(), "Text", Phrase("LivelloMassimo"), {0, 0},
           {kControlSize.x - 16, kControlSize.y}, 34, colors::kPaper);
  cost.maxLevelGaObj[t] = &maxLabel.gameObject();

  // Only some tracks can be locked, and the arrays for them are indexed by `l`, the position among
  // the lockable tracks, not by `t`. Mixing the two would connect another track's controls.
  if (IsLockable(track)) {
    const auto l = static_cast<size_t>(LockableIndex(track));
    // The marker holds two children of equal size, the unlock button and the room label. The label
    // is created second and so covers the button while both are active.
    GameObject& marker = Node(r, p + "SbloccaGaObj", kControlPos, kControlSize);
    Button& unlock = MakeButton(marker.transform(), p + "SbloccaBTN", "", {0, 0}, kControlSize,
                                colors::kSecondary, {}, 32);
    // Unlocking goes through the same purchase function as a level of this track, so the purchase
    // table needs no separate entry for it.
    unlock.AddListener([c = Ref<UpgradeCostScript>(&cost), track] {
      if (!c) return;
      NoteAttemptedPrice(c->prezzo[static_cast<size_t>(track)]);
      (c.Get()->*kPurchaseOf[static_cast<size_t>(track)])();
    });
    SetPressSound(unlock, {});
    MakeText(unlock.transform(), "Caption", Phrase("SbloccaCategoria"), {0, 28}, {230, 44}, 32,
             colors::kPaper)
        .wrap = false;
    // This coin and price are children of the unlock button and follow its visibility, so the coin
    // needs no slot and null is passed for it.
    Text& unlockPrice = CoinPrice(unlock.transform(), p + "Sblocca", {6, -22}, 34, nullptr);
    Image& roomLock = MakeImage(marker.transform(), p + "BloccataGaObj", {0, 0}, kControlSize,
                                Color{0.90f, 0.90f, 0.93f, 1}, "rounded");
    MakeLockIcon(roomLock.transform(), "Lock", {-90, 0}, 48, colors::kMuted,
                 Color{0.90f, 0.90f, 0.93f, 1});
    // The room number is appended directly to the phrase; no space is added here, so any
    // separation has to come from the phrase itself.
    MakeText(roomLock.transform(), "Text",
             Phrase("DallaStanza") + std::to_string(FirstRoomOf(track)), {26, 0}, {170, 100}, 30,
             colors::kMuted)
        .wrap = true;
    cost.sbloccaGaObj[l] = &marker;
    cost.sbloccaButtonGaObj[l] = &unlock.gameObject();
    cost.sbloccaPrezzoText[l] = &unlockPrice;
    cost.bloccataStanzaGaObj[l] = &roomLock.gameObject();
  }
  return parts;
}

// One information panel: icon, model name, level, description and the way to the tab.
GameObject& MakeInfoPanel(Transform& canvas, int piece, const UpgradeTabParts& tab,
                          TempVar_FromJsonClass& tempVar) {
  constexpr Vector2 kBox{880, 1080};
  Modal m = MakeEconomyModal(canvas, InfoFieldSuffix(piece) + "Panel", kBox);
  Transform& box = m.box->transform();
  Open_Panel_Anim& motion = SlideIn(m);
  CloseButton(box, kBox, motion);
  const std::string s = InfoFieldSuffix(piece);
  // RowLook wants a track index while the panel is built by piece, so the piece is converted
  // first. The same conversion is needed for the NextLevelTexts slots below.
  const Color tint = RowLook(UpgradeTrackOf(piece)).color;
  MakeImage(box, "IconBack", {0, 270}, {340, 340}, Color{tint.r, tint.g, tint.b, 0.16f}, "circle")
      .raycastTarget = false;
  Image& icon =
      MakeImage(box, "Icon", {0, 270}, {300, 300}, Color::White(), ModelSpriteId(piece, 0));
  icon.raycastTarget = false;
  icon.preserveAspect = true;
  Text& name = MakeText(box, "NomeLivello" + s, "", {0, 50}, {800, 70}, 50, colors::kInk);
  name.wrap = false;
  Text& level = MakeText(box, "Livello" + s, "", {0, -16}, {600, 50}, 36, tint);
  level.wrap = false;
  Text& description =
      MakeText(box, "Descrizione" + s, "", {0, -170}, {780, 220}, 34, colors::kMuted);
  // What the next level brings and when the next model comes.
  Image& nextBack = MakeImage(box, "NextLevelBack", {0, -318}, {780, 64},
                              Color{tint.r, tint.g, tint.b, 0.12f}, "rounded");
  nextBack.raycastTarget = false;
  Text& nextGain = MakeText(nextBack.transform(), "NextGainText", "", {0, 0}, {760, 60}, 28, tint);
  nextGain.wrap = false;
  Text& nextModel = MakeText(box, "NextModelText", "", {0, -80}, {780, 40}, 28, colors::kInk);
  nextModel.wrap = false;
  // The same component that serves all the tab's rows, here with only the slots of one track
  // filled; the others stay unset.
  auto& next = m.panel->AddComponent<NextLevelTexts>();
  next.tempVar = &tempVar;
  next.gain[static_cast<size_t>(UpgradeTrackOf(piece))] = &nextGain;
  next.model[static_cast<size_t>(UpgradeTrackOf(piece))] = &nextModel;

  // The panel gets the tab's list and object so that it can lead the player there, so the tab has
  // to be built first.
  EquipmentInfoPanel& panel = AddInfoPanel(*m.panel, piece);
  panel.upgradeTabScrollRect = tab.scroll;
  panel.upgradePanel = tab.panel;
  panel.tempVar = &tempVar;
  panel.icon = &icon;
  panel.sprites = ModelSprites(piece);
  panel.nomeLivello = &name;
  panel.descrizione = &description;
  panel.livello = &level;
  MakeButton(
      box, "UpgradeButton", Phrase("InfoPanel_Potenzia"), {0, -420}, {600, 130}, colors::kPrimary,
      [p = Ref<EquipmentInfoPanel>(&panel)] {
        if (p) RunOpenOperation(*p);
      },
      44);
  m.panel->SetActive(false);
  return *m.panel;
}

}  // namespace

Modal MakeEconomyModal(Transform& canvas, std::string name, Vector2 boxSize) {
  Modal m = MakeModal(canvas, std::move(name), boxSize);
  m.box->SetName("Card");
  return m;
}

// The order matters: the scripts come first because the rows register themselves in them, and the
// information panels come last because they copy the tab's list and panel out of `parts`.
// `refs.tempVar` is dereferenced for those panels and must not be null.
UpgradeTabParts BuildUpgradeTab(Transform& canvas, const EconomyRefs& refs) {
  UpgradeTabParts parts;
  Modal m = MakeEconomyModal(canvas, "UpgradeTabPanel", kTabBox);
  parts.panel = m.panel;
  Transform& box = m.box->transform();
  parts.motion = &SlideIn(m);
  CloseButton(box, kTabBox, *parts.motion);
  MakeText(box, "TitleText", Phrase("Potenziamenti_Titolo"), {-40, kTabBox.y / 2 - 80}, {700, 80},
           56);

  // The list stands 20 above the card's bottom edge and covers -730 to 610, which leaves the
  // title, starting at 630, free. The content is given the same height as the view, so there is
  // nothing to scroll.
  ScrollList list = MakeScrollList(box, "UpgradeScroll", {0, -kTabBox.y / 2 + 20 + kListSize.y / 2},
                                   kListSize, kListSize.y, Color{0.93f, 0.92f, 0.98f, 1});
  parts.scroll = list.scroll;

  auto& levels = m.panel->AddComponent<AggiornaLivelliText_UpgradeTab>();
  levels.tempVar = refs.tempVar;
  auto& cost = m.panel->AddComponent<UpgradeCostScript>();
  cost.importiConLettere = refs.formatter;
  cost.aggiornaLivelli = &levels;
  cost.tempVar = refs.tempVar;
  cost.loadSaveSystem = refs.saveSystem;
  cost.upgradePricesJson = LoadUpgradePricesAsset();
  parts.cost = &cost;
  auto& names = m.panel->AddComponent<GeneraUpgradeTabText>();
  names.tempVar = refs.tempVar;
  auto& icons = m.panel->AddComponent<IconsGenerator>();
  icons.tempVar = refs.tempVar;
  auto& bars = m.panel->AddComponent<ProgressBarLevelScript>();
  bars.tempVar = refs.tempVar;

  auto& flash = m.panel->AddComponent<UpgradeRowFlash>();
  flash.tempVar = refs.tempVar;
  auto& afford = m.panel->AddComponent<AffordabilityLook>();
  afford.tempVar = refs.tempVar;
  afford.cost = &cost;
  auto& next = m.panel->AddComponent<NextLevelTexts>();
  next.tempVar = refs.tempVar;
  // A row leaves 240 for the gain and 256 for the next model, against 760 and 780 in an
  // information panel, where this flag is left at its default.
  next.shortForms = true;
  for (int t = 0; t < kTrackCount; ++t) {
    RowParts row = MakeTrackRow(*list.content, t, cost);
    flash.rows[static_cast<size_t>(t)] = row.card;
    flash.levels[static_cast<size_t>(t)] = row.level;
    next.gain[static_cast<size_t>(t)] = row.gain;
    next.model[static_cast<size_t>(t)] = row.nextModel;
    levels.levelText[static_cast<size_t>(t)] = row.level;
    bars.progressBar[static_cast<size_t>(t)] = row.bar;
    // ModelOfTrack gives -1 for a track without models, so the test must come before the cast to
    // an unsigned index. These arrays are indexed by piece, unlike the per-track ones above.
    if (const int piece = catalog::ModelOfTrack(t); piece >= 0) {
      const auto i = static_cast<size_t>(piece);
      names.modelloName[i] = row.modelName;
      icons.icon[i] = row.icon;
      icons.sprites[i] = ModelSprites(piece);
    }
  }
  m.panel->SetActive(false);

  // At this point `parts` already holds the scroll and the panel, the two members MakeInfoPanel
  // reads; the array being filled is not read by it.
  for (int piece = 0; piece < kModelTrackCount; ++piece)
    parts.infoPanels[static_cast<size_t>(piece)] =
        &MakeInfoPanel(canvas, piece, parts, *refs.tempVar);
  return parts;
}

GameObject& BuildCategoryToUnlockPanel(Transform& canvas, std::function<void()> openUpgrades) {
  constexpr Vector2 kBox{860, 760};
  Modal m = MakeEconomyModal(canvas, "CategoriaDaSbloccarePanel", kBox);
  Transform& box = m.box->transform();
  Open_Panel_Anim& motion = SlideIn(m);
  CloseButton(box, kBox, motion);
  MakeImage(box, "LockBadge", {0, 220}, {150, 150}, colors::kSecondary, "circle").raycastTarget =
      false;
  MakeLockIcon(box, "LockIcon", {0, 220}, 86, colors::kPaper, colors::kSecondary);
  MakeText(box, "TitleText", Phrase("CategoriaDaSbloccare_Titolo"), {0, 80}, {760, 70}, 48);
  MakeText(box, "BodyText", Phrase("CategoriaDaSbloccare_Body"), {0, -60}, {760, 180}, 36,
           colors::kMuted);
  MakeButton(
      box, "VaiAiPotenziamentiButton", Phrase("VaiAiPotenziamenti"), {0, -270}, {600, 130},
      colors::kPrimary,
      [panel = Ref<GameObject>(m.panel), open = std::move(openUpgrades)] {
        // Closed at once, without the sliding motion the close button uses, and before the
        // callback, so this panel is gone when the upgrades open. The Ref covers a panel that no
        // longer exists.
        if (panel) panel->SetActive(false);
        // Calling an empty std::function throws, so a caller may pass none and the button then
        // only closes the panel.
        if (open) open();
      },
      44);
  m.panel->SetActive(false);
  return *m.panel;
}

}  // namespace vz::scenes
