// The room's top bar: nickname once, coins every frame in short form; the nickname plate.
#include "game/flow/top_bar.h"

#include "game/flow/amount_format.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/localization.h"
#include "platform/prefs.h"

namespace vz {

void Load_playerValueUI_pannelloSuperiore::Start() {
  nicknameText->text = tempVar->nicknameTemp;
}

void Load_playerValueUI_pannelloSuperiore::Update() {
  // Formatting and the language lookup were more than half of a headless room frame.
  const int32_t coins = tempVar->coinsTemp;
  const uint64_t language = Localization::LanguageGeneration();
  if (shown_ && coins == shownCoins_ && language == shownLanguage_) return;
  mostraImporti->MostraCostoInLettere(static_cast<float>(coins));
  if (coinsText->text != mostraImporti->cifraDaMostrare)
    coinsText->text = mostraImporti->cifraDaMostrare;
  shown_ = true;
  shownCoins_ = coins;
  shownLanguage_ = language;
}

void Mostra_Nickname::Update() {
  // Read every frame: no copy unless the nickname changed.
  std::string_view shown = PlayerPrefs::GetStringView(pref::PlayerNickname);
  if (nickname->text != shown) nickname->text.assign(shown);
}

}  // namespace vz
