// Script commands over the player record and the session mirror.
//   save FIELD=VALUE ...       a scrambled save holding a fresh record with those fields, and
//                              the template marked as extracted (a returning install)
//   expect state FIELD VALUE   a field of the current scene's mirror ("coinsTemp" or "coins")
//   expect record FIELD VALUE  a field of the save file on disk, descrambled
//   print state / print record one JSON line each
//   remove-save                deletes the save file (a save lost after the first start)
//   damage-save                overwrites the save file with bytes that do not read as a save
//   expect countdown MIN MAX   the recording countdown on screen has MIN..MAX seconds left (a
//                              catch-up measures whole seconds, so scripts check a window)
//   expect material PATH NAME  the renderer at PATH wears a material whose name holds NAME
//                              (the avatar's colours: "hair_5_" is hair colour 5)
#include "driver/game_commands.h"

#include <cerrno>
#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

#include "driver/commands.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "game/production/recording_timer.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/prefs.h"

namespace vz::driver {

namespace {

using Json = nlohmann::ordered_json;

// Lets scripts prepare, inspect and damage the player's save, and check what the running game
// holds or shows. RegisterGameCommands puts the handlers into the command registry, together with
// the save keeper that the data folder guard uses. The record commands go to the file on disk,
// while the state commands go through CurrentMirror to the live objects, so the two can differ
// until the game saves. The handlers that change the save file refuse to run while the game is
// running. Misuse comes back as Error, an expectation that does not hold as ExpectFailed.
std::string OneLine(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The whole text must be a number in range: "12x", "+5", an empty text and "2147483648" all give
// nullopt.
std::optional<int32_t> ParseInt32(std::string_view s) {
  int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// A null intMember marks a text field, so a table entry without an integer member must have a text
// member.
std::string RecordFieldText(const PlayerDataClass& r, const RecordField& f) {
  return f.intMember ? std::to_string(r.*f.intMember) : r.*f.textMember;
}

// Fields not named keep the defaults of a fresh record, not the values of a save already on disk.
// Every argument is checked before the write, so one bad field leaves the existing file as it was.
// A field given twice takes the last value.
CommandResult Save(const Command& c) {
  if (GameRunning())
    return CommandResult::Error("save: only before `start` (the game would overwrite it)");
  PlayerDataClass record;
  for (const std::string& arg : c.args) {
    // Splits at the first equals sign, so a text value may hold more of them: "nickname=a=b" sets
    // nickname to "a=b".
    const size_t eq = arg.find('=');
    if (eq == std::string::npos)
      return CommandResult::Error("save: expected FIELD=VALUE, found \"" + arg + "\"");
    const std::string_view name(arg.data(), eq);
    const std::string_view value(arg.data() + eq + 1, arg.size() - eq - 1);
    const RecordField* f = FindRecordField(name);
    if (!f) return CommandResult::Error("save: no record field \"" + std::string(name) + "\"");
    if (f->textMember) {
      record.*f->textMember = std::string(value);
    } else if (auto v = ParseInt32(value)) {
      record.*f->intMember = *v;
    } else {
      return CommandResult::Error("save: " + std::string(f->name) +
                                  " takes a 32-bit integer, found \"" + std::string(value) + "\"");
    }
  }
  std::string error;
  if (!SaveFile::Write(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, &error))
    return CommandResult::Error("save: " + error);
  // Set only after the save is written, so a failed write does not leave the install marked as a
  // returning one.
  PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
  PlayerPrefs::Save();
  return CommandResult::Ok();
}

CommandResult RemoveSave(const Command& c) {
  if (!c.args.empty()) return CommandResult::Error("usage: remove-save");
  if (GameRunning())
    return CommandResult::Error("remove-save: only while the game is not running (`quit` first)");
  std::string error;
  // A save that is already missing counts as success, so the command can be repeated.
  if (Files::Exists(JSON_LoadSaveSystem::SavePath()) &&
      !Files::Remove(JSON_LoadSaveSystem::SavePath(), &error))
    return CommandResult::Error("remove-save: " + error);
  return CommandResult::Ok();
}

CommandResult DamageSave(const Command& c) {
  if (!c.args.empty()) return CommandResult::Error("usage: damage-save");
  if (GameRunning())
    return CommandResult::Error("damage-save: only while the game is not running (`quit` first)");
  std::string error;
  // A save cut short mid-member, as a full disk or a bad copy leaves it.
  std::string bytes;
  // Scrambled with the key the readers use, so the text comes back as JSON that breaks off inside
  // the nickname string. It is then written as plain bytes, because SaveFile::Write takes a whole
  // record.
  ScrambleJsonText("{\n    \"alreadyPlayed\": 0,\n    \"nickname\": \"Zo", kSaveScrambleKey, bytes);
  if (!Files::WriteText(JSON_LoadSaveSystem::SavePath(), bytes, &error))
    return CommandResult::Error("damage-save: " + error);
  return CommandResult::Ok();
}

// A missing mirror fails the expectation, while an unknown field name is an error in the script
// itself.
CommandResult ExpectState(const Command& c) {
  if (c.args.size() != 2) return CommandResult::Error("usage: expect state FIELD VALUE");
  TempVar_FromJsonClass* mirror = CurrentMirror();
  if (!mirror)
    return CommandResult::Failed("no session mirror in scene \"" +
                                 SceneManager::GetActiveSceneName() + "\"");
  std::string found;
  // Handled by name because it is a flag outside the mirror field table. It compares as text, so a
  // script must write true or false; 1 does not match.
  if (c.args[0] == "isLoaded") {
    found = mirror->isLoaded ? "true" : "false";
  } else if (const MirrorField* f = FindMirrorField(c.args[0])) {
    found = MirrorFieldText(*mirror, *f);
  } else {
    return CommandResult::Error("expect state: no mirror field \"" + c.args[0] + "\"");
  }
  if (!ValuesEqual(c.args[1], found)) return CommandResult::ExpectFailed(c.args[1], found);
  return CommandResult::Ok();
}

CommandResult ExpectRecord(const Command& c) {
  if (c.args.size() != 2) return CommandResult::Error("usage: expect record FIELD VALUE");
  // Looked up before the file is read, so a misspelt field is reported as a script error even when
  // there is no save.
  const RecordField* f = FindRecordField(c.args[0]);
  if (!f) return CommandResult::Error("expect record: no record field \"" + c.args[0] + "\"");
  PlayerDataClass record;
  std::string error;
  // Read afresh from disk on each call, so a change the game has not yet saved is not seen here.
  if (!SaveFile::Read(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, &error))
    return CommandResult::Failed("save file: " + error);
  const std::string found = RecordFieldText(record, *f);
  if (!ValuesEqual(c.args[1], found)) return CommandResult::ExpectFailed(c.args[1], found);
  return CommandResult::Ok();
}

std::optional<float> ParseSeconds(std::string_view s) {
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Both limits are inclusive: with 55 and 60, a countdown at 55.0 passes and one at 54.9 fails. The
// limits stay empty on a wrong argument count, so that case and an unreadable number share one
// usage message.
CommandResult ExpectCountdown(const Command& c) {
  std::optional<float> low, high;
  if (c.args.size() == 2) {
    low = ParseSeconds(c.args[0]);
    high = ParseSeconds(c.args[1]);
  }
  if (!low || !high) return CommandResult::Error("usage: expect countdown MIN MAX (seconds)");
  std::vector<VlipTimerV2*> timers;
  // Only the current scene is searched, not the persistent objects.
  for (GameObject* root : SceneManager::RootObjects()) root->GetComponentsInChildren(timers);
  VlipTimerV2* running = nullptr;
  // Timers that are disabled or under an inactive object are passed over; if several run, the last
  // one found is used.
  for (VlipTimerV2* t : timers)
    if (t->isActiveAndEnabled()) running = t;
  if (!running) return CommandResult::ExpectFailed("a running countdown", "none on screen");
  const float left = running->timeValue;
  // Written as a negated range test so that a NaN on either side fails the expectation instead of
  // passing it.
  if (!(left >= *low && left <= *high))
    return CommandResult::ExpectFailed(c.args[0] + ".." + c.args[1] + " s",
                                       std::to_string(left) + " s");
  return CommandResult::Ok();
}

// Printing does not judge: without a mirror the line carries the scene and an "error" member, and
// the script goes on. The ordered JSON type keeps members in the order they are added, so fields
// follow the table.
CommandResult PrintState(const Command&) {
  Json j;
  j["scene"] = SceneManager::GetActiveSceneName();
  TempVar_FromJsonClass* mirror = CurrentMirror();
  if (!mirror) {
    j["error"] = "no session mirror";
    return CommandResult::Ok(OneLine(j));
  }
  j["isLoaded"] = mirror->isLoaded;
  // Keys are the mirror's own names, taken from the linked record entry, and integers stay JSON
  // numbers instead of becoming text.
  for (const MirrorField& f : kMirrorFields) {
    if (f.intMember)
      j[std::string(f.record->mirrorName)] = mirror->*f.intMember;
    else
      j[std::string(f.record->mirrorName)] = mirror->*f.textMember;
  }
  return CommandResult::Ok(OneLine(j));
}

// An unreadable save is printed as an "error" member with an Ok result, whereas `expect record`
// fails on the same file.
CommandResult PrintRecord(const Command&) {
  PlayerDataClass record;
  std::string error;
  if (!SaveFile::Read(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, &error)) {
    Json j;
    j["error"] = error;
    return CommandResult::Ok(OneLine(j));
  }
  Json j;
  for (const RecordField& f : kRecordFields) {
    if (f.intMember)
      j[std::string(f.name)] = record.*f.intMember;
    else
      j[std::string(f.name)] = record.*f.textMember;
  }
  return CommandResult::Ok(OneLine(j));
}

CommandResult ExpectMaterial(const Command& c) {
  if (c.args.size() != 2) return CommandResult::Error("usage: expect material PATH NAME");
  Resolved r = ResolvePath(c.args[0]);
  if (!r) return CommandResult::Failed(r.error);
  const MeshRenderer* mr = r.object->GetComponent<MeshRenderer>();
  if (!mr) return CommandResult::Failed("\"" + c.args[0] + "\" has no renderer");
  const std::string found = mr->sharedMaterial ? mr->sharedMaterial->name : "(none)";
  // A substring match, so the closing underscore in "hair_5_" matters: "hair_5" would also match a
  // material named "hair_50_".
  if (found.find(c.args[1]) == std::string::npos)
    return CommandResult::ExpectFailed(c.args[1], found);
  return CommandResult::Ok();
}

// `disk full|read-only|ok`: every write of the game fails as on a full or read-only disk, or
// works again.
CommandResult Disk(const Command& c) {
  if (c.args.size() != 1) return CommandResult::Error("usage: disk full|read-only|ok");
  const std::string& how = c.args[0];
  // The errno values stand for a full device and a read-only file system; 0 ends the simulated
  // failure. There is no check for a running game, so a script can switch this before or after
  // `start`.
  if (how == "full")
    platform_detail::SetWriteErrorForTests(ENOSPC);
  else if (how == "read-only")
    platform_detail::SetWriteErrorForTests(EROFS);
  else if (how == "ok")
    platform_detail::SetWriteErrorForTests(0);
  else
    return CommandResult::Error("disk: expected full, read-only or ok, found \"" + how + "\"");
  return CommandResult::Ok();
}

}  // namespace

// Persistent objects are collected before the scene's, so an active mirror there wins over an
// active one in the scene. The result is a borrowed pointer to a live component; the commands here
// look it up each time rather than keep it across scene changes.
TempVar_FromJsonClass* CurrentMirror() {
  std::vector<TempVar_FromJsonClass*> found;
  for (GameObject* root : SceneManager::PersistentObjects()) root->GetComponentsInChildren(found);
  for (GameObject* root : SceneManager::RootObjects()) root->GetComponentsInChildren(found);
  for (TempVar_FromJsonClass* m : found)
    if (m->gameObject().activeInHierarchy()) return m;
  return found.empty() ? nullptr : found.front();
}

void RegisterGameCommands() {
  // A copy, as an import keeps the save it replaces: the folder never lacks a whole save.
  RegisterSaveKeeper({[] { return Files::Exists(JSON_LoadSaveSystem::SavePath()); },
                      [](std::string* error) -> std::string {
                        const std::string save = JSON_LoadSaveSystem::SavePath();
                        // The bytes are copied as they stand, still scrambled and not parsed, so a
                        // damaged save can be kept aside too. An empty return tells the guard that
                        // the copy failed, with the reason in error.
                        std::optional<std::string> bytes = Files::ReadText(save, error);
                        if (!bytes) return {};
                        const std::string aside = SaveFile::AsidePath(save, "before-script");
                        if (!Files::WriteText(aside, *bytes, error)) return {};
                        return aside;
                      }});
  RegisterCommand("expect material", ExpectMaterial);
  RegisterCommand("save", Save);
  RegisterCommand("expect state", ExpectState);
  RegisterCommand("expect record", ExpectRecord);
  RegisterCommand("print state", PrintState);
  RegisterCommand("print record", PrintRecord);
  RegisterCommand("remove-save", RemoveSave);
  RegisterCommand("damage-save", DamageSave);
  RegisterCommand("disk", Disk);
  RegisterCommand("expect countdown", ExpectCountdown);
}

}  // namespace vz::driver
