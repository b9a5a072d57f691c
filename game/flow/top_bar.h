// The room's top bar (nickname and coin balance in short form) and the nickname label that
// follows the "PlayerNickname" preference.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace vz {

class TempVar_FromJsonClass;
class MostraImportiConLettere;

class Load_playerValueUI_pannelloSuperiore : public Component {
 public:
  VZ_COMPONENT(Load_playerValueUI_pannelloSuperiore)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<MostraImportiConLettere> mostraImporti;
  Ref<Text> nicknameText;
  Ref<Text> coinsText;

  void Start() override;   // nickname from the mirror, once
  void Update() override;  // coins, every frame: formatted again only when they or the
                           // display language changed

 private:
  bool shown_ = false;
  int32_t shownCoins_ = 0;
  uint64_t shownLanguage_ = 0;
};

class Mostra_Nickname : public Component {
 public:
  VZ_COMPONENT(Mostra_Nickname)

  Ref<Text> nickname;

  void Update() override;  // the preference "PlayerNickname" (empty when missing)
};

}  // namespace vz
