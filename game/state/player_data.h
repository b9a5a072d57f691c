// The player's lasting progress (`PlayerDataClass`), its scrambler (`EncryptDecrypt_JSON`) and
// its file form. Engine-free on purpose: the build's template generator links this file alone.
// Everything that walks the fields (file form, session mirror, script driver) goes through
// VZ_PLAYER_RECORD_FIELDS, so the member list is written out once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace vz {

// The record, in the declared (and serialised) order. A constructed record is every integer 0
// and no nickname: that is also what a failed load leaves.
class PlayerDataClass {
 public:
  int32_t alreadyPlayed = 0;
  std::string nickname;
  int32_t playerLevel = 0;
  int32_t coins = 0;
  int32_t followers = 0;
  int32_t likes = 0;
  int32_t gems = 0;
  int32_t skinColor = 0;
  int32_t hairType = 0;
  int32_t hairColor = 0;
  int32_t shirtType = 0;
  int32_t shirtColor = 0;
  int32_t pantsType = 0;
  int32_t pantsColor = 0;
  int32_t shoesType = 0;
  int32_t shoesColor = 0;
  int32_t roomLevel = 0;
  int32_t smartphoneLevel = 0;
  int32_t internetLevel = 0;
  int32_t categoryUnlocked = 0;
  int32_t uploadedVlips = 0;
  int32_t entertainmentLevel = 0;
  int32_t voiceOver = 0;
  int32_t challengeLevel = 0;
  int32_t danceLevel = 0;
  int32_t gamingLevel = 0;
  int32_t fitnessLevel = 0;
  int32_t kitchenLevel = 0;

  bool operator==(const PlayerDataClass&) const = default;

  // For the JSON helper (platform/json.h): every field from the table, in declared order.
  template <class V>
  void Describe(V& v);
};

// The one field table, in declared order: (record member, session-mirror member).
// CARRIED: a record field with no mirror copy (the game never changes it).
#define VZ_PLAYER_RECORD_FIELDS(INT, TEXT, CARRIED) \
  CARRIED(alreadyPlayed)                            \
  TEXT(nickname, nicknameTemp)                      \
  INT(playerLevel, playerLevelTemp)                 \
  INT(coins, coinsTemp)                             \
  INT(followers, followersTemp)                     \
  INT(likes, likesTemp)                             \
  INT(gems, gemsTemp)                               \
  INT(skinColor, skinColorTemp)                     \
  INT(hairType, hairTypeTemp)                       \
  INT(hairColor, hairColorTemp)                     \
  INT(shirtType, shirtTypeTemp)                     \
  INT(shirtColor, shirtColorTemp)                   \
  INT(pantsType, pantsTypeTemp)                     \
  INT(pantsColor, pantsColorTemp)                   \
  INT(shoesType, shoesTypeTemp)                     \
  INT(shoesColor, shoesColorTemp)                   \
  INT(roomLevel, roomLevelTemp)                     \
  INT(smartphoneLevel, smartphoneLevelTemp)         \
  INT(internetLevel, internetLevelTemp)             \
  INT(categoryUnlocked, categoryUnlockedTemp)       \
  INT(uploadedVlips, uploadedVlipsTemp)             \
  INT(entertainmentLevel, entertainmentLevelTemp)   \
  INT(voiceOver, voiceOverLevelTemp)                \
  INT(challengeLevel, challengeLevelTemp)           \
  INT(danceLevel, danceLevelTemp)                   \
  INT(gamingLevel, gamingLevelTemp)                 \
  INT(fitnessLevel, fitnessLevelTemp)               \
  INT(kitchenLevel, kitchenLevelTemp)

// Record side of the table: name -> member. Exactly one of `intMember` / `textMember` is set.
struct RecordField {
  std::string_view name;        // JSON member name == record field name
  std::string_view mirrorName;  // "" for a carried-only field
  int32_t PlayerDataClass::*intMember = nullptr;
  std::string PlayerDataClass::*textMember = nullptr;
};

#define VZ_RECORD_INT_(f, m) RecordField{#f, #m, &PlayerDataClass::f, nullptr},
#define VZ_RECORD_TEXT_(f, m) RecordField{#f, #m, nullptr, &PlayerDataClass::f},
#define VZ_RECORD_CARRIED_(f) RecordField{#f, "", &PlayerDataClass::f, nullptr},
inline constexpr RecordField kRecordFields[] = {
    VZ_PLAYER_RECORD_FIELDS(VZ_RECORD_INT_, VZ_RECORD_TEXT_, VZ_RECORD_CARRIED_)};
#undef VZ_RECORD_INT_
#undef VZ_RECORD_TEXT_
#undef VZ_RECORD_CARRIED_
inline constexpr size_t kRecordFieldCount = sizeof(kRecordFields) / sizeof(kRecordFields[0]);
static_assert(kRecordFieldCount == 28, "nickname + 27 integers");

template <class V>
void PlayerDataClass::Describe(V& v) {
  for (const RecordField& f : kRecordFields) {
    if (f.intMember)
      v(f.name, this->*f.intMember);
    else
      v(f.name, this->*f.textMember);
  }
}

// By record name or mirror name ("coins" or "coinsTemp"); nullptr when neither.
const RecordField* FindRecordField(std::string_view name);

// The scrambling key. Below 0x400, XOR only touches the low ten bits, so a surrogate stays a
// surrogate of the same half and nothing else becomes one: any valid text (an emoji nickname
// included) scrambles to valid UTF-16 and survives the UTF-8 file. At or above 0x80 it moves
// every ASCII character out of ASCII, so the file is not readable at a glance. Changing it
// orphans every existing save and the shipped template.
inline constexpr int32_t kSaveScrambleKey = 0x2E9;

class EncryptDecrypt_JSON {
 public:
  // Unit i of the result is unit i of `text` XOR the key's low 16 bits; same length; undoes itself.
  static std::u16string EncryptDecrypt(std::u16string_view text, int32_t key);
};

// UTF-8 <-> UTF-16. Decoding rejects malformed UTF-8 (false, `out` unspecified). Encoding
// writes a lone surrogate as U+FFFD so the output is always valid UTF-8.
bool Utf8ToUtf16(std::string_view utf8, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view utf16);

// A whole file's bytes as text: UTF-8 unless a byte-order mark says UTF-16 LE/BE (a UTF-8
// mark is dropped). false for bytes that are not valid text in that encoding.
bool DecodeFileText(std::string_view bytes, std::u16string& out);

// The on-disk form: UTF-8 JSON in, scrambled UTF-8 out (and back). false, with `error`, when
// the input is not valid UTF-8 / the file bytes are not valid text.
bool ScrambleJsonText(std::string_view json, int32_t key, std::string& out,
                      std::string* error = nullptr);
bool DescrambleFileText(std::string_view fileBytes, int32_t key, std::string& json,
                        std::string* error = nullptr);

// Pretty-printed JSON of the record, members in declared order.
std::string SerializeRecord(const PlayerDataClass&);
// Which members a read needs. The save loader takes a missing member as the fresh record's
// value; a save brought in from outside (import) must carry every field.
enum class MissingMembers { KeepValue, Refuse };

// Overwrites `record`'s fields from JSON text: members missing keep their value (or are
// refused), unknown ones are ignored. false, record untouched and `error` naming the first
// wrong field in declared order, when the text is not a JSON object, lies beyond the save's
// size or nesting limits (Json::kSaveLimits), or a member has the wrong kind or lies outside the
// 32-bit range.
bool OverwriteRecordFromJson(std::string_view json, PlayerDataClass& record,
                             std::string* error = nullptr,
                             MissingMembers missing = MissingMembers::KeepValue);

// Parses JSON text into any record with a Describe (platform/json.h), all or nothing, within
// the limits of the text's kind.
template <class T>
bool ParseJsonInto(std::string_view json, T& record, std::string* error, const Json::Limits& limits,
                   MissingMembers missing = MissingMembers::KeepValue) {
  return Json::ParseOverwrite(json, record, error, limits, missing == MissingMembers::Refuse);
}

}  // namespace vz
