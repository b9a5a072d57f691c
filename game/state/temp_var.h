// The session-state mirror `TempVar_FromJsonClass`: one per scene, the only place game logic
// reads and changes the player's values. It loads the save when activated and copies itself
// into the save service's record after every frame; it never saves by itself.
// Also `ControlloFineCaricamentoTempVar`, which holds the room's category objects back until
// the mirror is filled.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"

namespace vz {

class TempVar_FromJsonClass : public Component {
 public:
  VZ_COMPONENT(TempVar_FromJsonClass)

  bool isLoaded = false;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  std::string nicknameTemp;
  int32_t playerLevelTemp = 0;
  int32_t coinsTemp = 0;
  int32_t followersTemp = 0;
  int32_t likesTemp = 0;
  int32_t gemsTemp = 0;
  int32_t skinColorTemp = 0;
  int32_t hairTypeTemp = 0;
  int32_t hairColorTemp = 0;
  int32_t shirtTypeTemp = 0;
  int32_t shirtColorTemp = 0;
  int32_t pantsTypeTemp = 0;
  int32_t pantsColorTemp = 0;
  int32_t shoesTypeTemp = 0;
  int32_t shoesColorTemp = 0;
  int32_t roomLevelTemp = 0;
  int32_t smartphoneLevelTemp = 0;
  int32_t internetLevelTemp = 0;
  int32_t categoryUnlockedTemp = 0;
  int32_t uploadedVlipsTemp = 0;
  int32_t entertainmentLevelTemp = 0;
  int32_t voiceOverLevelTemp = 0;
  int32_t challengeLevelTemp = 0;
  int32_t danceLevelTemp = 0;
  int32_t gamingLevelTemp = 0;
  int32_t fitnessLevelTemp = 0;
  int32_t kitchenLevelTemp = 0;

  void Awake() override;       // isLoaded = false
  void OnEnable() override;    // load the file and fill every mirror field
  void LateUpdate() override;  // copy-back into the service's current record

  // The two copies, field by field from the one table.
  void CopyFromRecord(const PlayerDataClass&);
  void CopyToRecord(PlayerDataClass&) const;
};

// Mirror side of the record's field table (VZ_PLAYER_RECORD_FIELDS), in record order; carried
// fields (alreadyPlayed) have no entry. `record` points into kRecordFields.
struct MirrorField {
  const RecordField* record;
  int32_t TempVar_FromJsonClass::*intMember = nullptr;
  std::string TempVar_FromJsonClass::*textMember = nullptr;
};
extern const MirrorField kMirrorFields[27];
// By mirror name or record name ("coinsTemp" or "coins"); nullptr when neither.
const MirrorField* FindMirrorField(std::string_view name);
// A mirror field's value as text (the integer's decimal form, or the nickname).
std::string MirrorFieldText(const TempVar_FromJsonClass&, const MirrorField&);

class ControlloFineCaricamentoTempVar : public Component {
 public:
  VZ_COMPONENT(ControlloFineCaricamentoTempVar)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<GameObject> categoryObjectController;

  void LateUpdate() override;  // activates categoryObjectController once the mirror is loaded
};

}  // namespace vz
