// The room's top bar: nickname once, coins every frame in short form; the nickname plate.
#include "game/flow/top_bar.h"

#include "game/flow/amount_format.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/prefs.h"

namespace vz {

void Load_playerValueUI_pannelloSuperiore::Start() {
  nicknameText->text = tempVar->nicknameTemp;
}

void Load_playerValueUI_pannelloSuperiore::Update() {
  mostraImporti->MostraCostoInLettere(static_cast<float>(tempVar->coinsTemp));
  if (coinsText->text != mostraImporti->cifraDaMostrare)
    coinsText->text = mostraImporti->cifraDaMostrare;
}

void Mostra_Nickname::Update() {
  // Read every frame: no copy unless the nickname changed.
  std::string_view shown = PlayerPrefs::GetStringView(pref::PlayerNickname);
  if (nickname->text != shown) nickname->text.assign(shown);
}

}  // namespace vz
