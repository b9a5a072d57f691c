// Build step: turns the readable template save (data/playerData.source.json) into the
// scrambled data/playerData.json the game ships, with the game's own key. The source goes
// through the record, so a typo in a member name or a wrong kind fails the build here
// instead of handing a new player a zeroed record.
//   scramble_save SOURCE OUTPUT
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "game/state/player_data.h"
#include "platform/json.h"

namespace {

bool ReadAll(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: scramble_save SOURCE OUTPUT\n";
    return 2;
  }
  std::string source;
  if (!ReadAll(argv[1], source)) {
    std::cerr << "scramble_save: cannot read " << argv[1] << "\n";
    return 1;
  }
  // Every member of the source must be a record field: the template is ours, so an unknown
  // name is a mistake, not a newer file.
  vz::Json::Value doc = vz::Json::Value::parse(source, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    std::cerr << "scramble_save: " << argv[1] << " is not a JSON object\n";
    return 1;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (const vz::RecordField& f : vz::kRecordFields) known = known || f.name == it.key();
    if (!known) {
      std::cerr << "scramble_save: " << argv[1] << ": unknown member \"" << it.key() << "\"\n";
      return 1;
    }
  }
  vz::PlayerDataClass record;
  std::string error;
  if (!vz::OverwriteRecordFromJson(source, record, &error)) {
    std::cerr << "scramble_save: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::string scrambled;
  if (!vz::ScrambleJsonText(vz::SerializeRecord(record), vz::kSaveScrambleKey, scrambled, &error)) {
    std::cerr << "scramble_save: " << error << "\n";
    return 1;
  }
  // Other build folders may regenerate the same file at once: a temp name of our own each.
  const std::string tmp = std::string(argv[2]) + ".tmp." + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << scrambled;
    if (!out) {
      std::cerr << "scramble_save: cannot write " << tmp << "\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << "scramble_save: cannot replace " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
