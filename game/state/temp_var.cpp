// The session mirror's load and after-frame copy, both driven by the record's field table.
#include "game/state/temp_var.h"

#include "engine/log.h"

namespace vz {

#define VZ_MIRROR_INT_(f, m) MirrorField{FindRecordField(#f), &TempVar_FromJsonClass::m, nullptr},
#define VZ_MIRROR_TEXT_(f, m) MirrorField{FindRecordField(#f), nullptr, &TempVar_FromJsonClass::m},
#define VZ_MIRROR_CARRIED_(f)
const MirrorField kMirrorFields[27] = {
    VZ_PLAYER_RECORD_FIELDS(VZ_MIRROR_INT_, VZ_MIRROR_TEXT_, VZ_MIRROR_CARRIED_)};
#undef VZ_MIRROR_INT_
#undef VZ_MIRROR_TEXT_
#undef VZ_MIRROR_CARRIED_

const MirrorField* FindMirrorField(std::string_view name) {
  for (const MirrorField& f : kMirrorFields)
    if (f.record->mirrorName == name || f.record->name == name) return &f;
  return nullptr;
}

std::string MirrorFieldText(const TempVar_FromJsonClass& mirror, const MirrorField& f) {
  return f.intMember ? std::to_string(mirror.*f.intMember) : mirror.*f.textMember;
}

void TempVar_FromJsonClass::Awake() {
  isLoaded = false;
}

void TempVar_FromJsonClass::OnEnable() {
  loadSaveSystem->LoadFromJson();
  const PlayerDataClass& record = *loadSaveSystem->playerData;
  Debug::Log("carico le TEMP var");
  Debug::Log("coins: " + std::to_string(record.coins));
  CopyFromRecord(record);
  isLoaded = true;
}

void TempVar_FromJsonClass::LateUpdate() {
  // Into whatever record the service holds now: a load by another component does not undo
  // the mirror's unsaved changes, the mirror stays the authority for the scene.
  CopyToRecord(*loadSaveSystem->playerData);
}

void TempVar_FromJsonClass::CopyFromRecord(const PlayerDataClass& record) {
  for (const MirrorField& f : kMirrorFields) {
    if (f.intMember)
      this->*f.intMember = record.*(f.record->intMember);
    else
      this->*f.textMember = record.*(f.record->textMember);
  }
}

// Every frame (the mirror's LateUpdate): the members named outright rather than through the
// table's member pointers, and the nickname copied only when it differs.
void TempVar_FromJsonClass::CopyToRecord(PlayerDataClass& record) const {
#define VZ_COPY_INT_(f, m) record.f = m;
#define VZ_COPY_TEXT_(f, m) \
  if (record.f != m) record.f = m;
#define VZ_COPY_CARRIED_(f)
  VZ_PLAYER_RECORD_FIELDS(VZ_COPY_INT_, VZ_COPY_TEXT_, VZ_COPY_CARRIED_)
#undef VZ_COPY_INT_
#undef VZ_COPY_TEXT_
#undef VZ_COPY_CARRIED_
}

void ControlloFineCaricamentoTempVar::LateUpdate() {
  if (tempVar->isLoaded && !categoryObjectController->activeSelf())
    categoryObjectController->SetActive(true);
}

}  // namespace vz
