// The session-state mirror `TempVar_FromJsonClass`: one per scene, the only place game logic
// reads and changes the player's values. It loads the save when activated and copies itself
// into the save service's record after every frame; it never saves by itself.
// Also `ControlloFineCaricamentoTempVar`, which holds the room's category objects back until
// the mirror is filled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "game/catalog/catalog.h"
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

// The integer mirror member called `mirrorName` ("danceLevelTemp"), nullptr when none is.
constexpr int32_t TempVar_FromJsonClass::*IntMirrorMember(std::string_view mirrorName) {
#define VZ_MIRROR_MEMBER_(f, m) \
  if (mirrorName == #m) return &TempVar_FromJsonClass::m;
#define VZ_MIRROR_SKIP_(...)
  VZ_PLAYER_RECORD_FIELDS(VZ_MIRROR_MEMBER_, VZ_MIRROR_SKIP_, VZ_MIRROR_SKIP_)
#undef VZ_MIRROR_MEMBER_
#undef VZ_MIRROR_SKIP_
  return nullptr;
}

// Each upgrade track's level in the mirror, in track order, found by the catalog's names.
inline constexpr std::array<int32_t TempVar_FromJsonClass::*, kTrackCount> kTrackLevelMembers = [] {
  std::array<int32_t TempVar_FromJsonClass::*, kTrackCount> m{};
  for (size_t t = 0; t < m.size(); ++t) m[t] = IntMirrorMember(catalog::kTracks[t].mirrorLevel);
  return m;
}();

// Every track names a mirror field that exists, and the record field the catalog gives it is
// the one the field table pairs with that mirror field.
constexpr bool TrackLevelsMatchTheRecord() {
  for (size_t t = 0; t < kTrackLevelMembers.size(); ++t) {
    if (!kTrackLevelMembers[t]) return false;
    bool paired = false;
    for (const RecordField& f : kRecordFields)
      paired = paired || (f.name == catalog::kTracks[t].recordLevel &&
                          f.mirrorName == catalog::kTracks[t].mirrorLevel && f.intMember);
    if (!paired) return false;
  }
  return true;
}
static_assert(TrackLevelsMatchTheRecord(), "a track's level fields are missing from the record");

// A category's level in the mirror (0 for a value that is no category).
inline int32_t CategoryLevel(const TempVar_FromJsonClass& t, int category) {
  const int track = catalog::TrackOfCategory(category);
  return track < 0 ? 0 : t.*kTrackLevelMembers[static_cast<size_t>(track)];
}

class ControlloFineCaricamentoTempVar : public Component {
 public:
  VZ_COMPONENT(ControlloFineCaricamentoTempVar)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<GameObject> categoryObjectController;

  void LateUpdate() override;  // activates categoryObjectController once the mirror is loaded
};

}  // namespace vz
