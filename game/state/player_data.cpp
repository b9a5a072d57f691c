// File form of the player record: UTF-8/UTF-16 conversion, the XOR scrambler, and the JSON
// text. No engine here: the build's template generator (tools/scramble_save) links this file.
#include "game/state/player_data.h"

#include <algorithm>
#include <array>

#include "platform/json.h"

namespace vz {

// Turns the player record into JSON text and that text into the scrambled form of the save file,
// and back. Scrambling goes from UTF-8 to UTF-16, XORs every unit with the low 16 bits of the key
// and encodes the units as UTF-8 again. XOR is its own inverse, so descrambling applies the same
// step with the same key, after DecodeFileText has dealt with any byte-order mark. Plain ASCII
// text takes a table built from those same steps.
const RecordField* FindRecordField(std::string_view name) {
  // The emptiness test keeps an empty search name from matching a field that has no mirror name.
  for (const RecordField& f : kRecordFields)
    if (f.name == name || (!f.mirrorName.empty() && f.mirrorName == name)) return &f;
  return nullptr;
}

std::u16string EncryptDecrypt_JSON::EncryptDecrypt(std::u16string_view text, int32_t key) {
  // Going through unsigned keeps the low 16 bits of a negative key too: -1 gives 0xFFFF.
  const auto k = static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFFu);
  std::u16string out(text);
  for (char16_t& c : out) c = static_cast<char16_t>(c ^ k);
  return out;
}

bool Utf8ToUtf16(std::string_view in, std::u16string& out) {
  out.clear();
  // UTF-16 never needs more units than UTF-8 has bytes, so this one reservation is enough.
  out.reserve(in.size());
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(in[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int len;
    uint32_t cp;
    if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
      cp = b0 & 0x07;
    } else {
      // A continuation byte (80 to BF) or F8 and above cannot start a character.
      return false;
    }
    // Must come before the loop below, which reads len - 1 bytes past i.
    if (i + len > n) return false;
    for (int j = 1; j < len; ++j) {
      const auto b = static_cast<unsigned char>(in[i + j]);
      if ((b & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the sequence length: C0 80 decodes to 0, below the 0x80 that two bytes
    // must reach.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into the pair D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      // The low half is already used in cp, so the loop must not see it again.
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form; the replacement character stands in for
      // it.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool DecodeFileText(std::string_view bytes, std::u16string& out) {
  // substr stops at the end of a short text, so an empty file simply matches no mark and decodes
  // as empty UTF-8.
  auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  if (starts("\xEF\xBB\xBF")) return Utf8ToUtf16(bytes.substr(3), out);
  const bool le = starts("\xFF\xFE");
  const bool be = starts("\xFE\xFF");
  if (!le && !be) return Utf8ToUtf16(bytes, out);
  bytes.remove_prefix(2);
  // An odd byte left over cannot form a UTF-16 unit.
  if (bytes.size() % 2 != 0) return false;
  out.clear();
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    // Units are taken as they are, without checking surrogate pairs. Bytes 41 00 give 0x0041 in
    // little-endian order.
    out.push_back(static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b)));
  }
  return true;
}

namespace {

// What one ASCII character becomes, for the key last asked: each unit is scrambled on its own,
// and two scrambled ASCII units lie in the same 128-unit block, so they never pair up as
// surrogates. The table is built from the general path, so it says exactly what that says.
struct AsciiScramble {
  bool built = false;
  char16_t key = 0;
  std::array<std::array<char, 4>, 128> bytes{};
  std::array<uint8_t, 128> length{};
};

// Each thread has its own table, so no lock is needed. The reference shows another key's bytes
// once the same thread asks for one.
const AsciiScramble& AsciiScrambleFor(char16_t key) {
  thread_local AsciiScramble table;
  // The built flag is needed because a first request for key 0 would otherwise match the unfilled
  // table.
  if (!table.built || table.key != key) {
    for (char16_t c = 0; c < 128; ++c) {
      // With key 0x0100, 'A' (0x41) becomes 0x0141, stored as the bytes C5 81. A single unit takes
      // at most three bytes, so it fits the four-byte slot.
      const std::u16string unit(1, static_cast<char16_t>(c ^ key));
      const std::string encoded = Utf16ToUtf8(unit);
      table.length[c] = static_cast<uint8_t>(encoded.size());
      std::copy(encoded.begin(), encoded.end(), table.bytes[c].begin());
    }
    table.key = key;
    table.built = true;
  }
  return table;
}

}  // namespace

bool ScrambleJsonText(std::string_view json, int32_t key, std::string& out, std::string* error) {
  // Most saves are plain ASCII (a nickname may bring other characters: the general path):
  // one table look-up per character instead of two conversions and a copy.
  if (std::all_of(json.begin(), json.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    const AsciiScramble& t =
        AsciiScrambleFor(static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFFu));
    std::string scrambled;
    // Three bytes per character is the most the table can give, so the appends never reallocate.
    scrambled.reserve(json.size() * 3);
    for (char c : json) {
      const auto i = static_cast<unsigned char>(c);
      scrambled.append(t.bytes[i].data(), t.length[i]);
    }
    // The result is assigned last, so json may even be a view of out's old text.
    out = std::move(scrambled);
    return true;
  }
  std::u16string units;
  if (!Utf8ToUtf16(json, units)) {
    if (error) *error = "the JSON text is not valid UTF-8";
    return false;
  }
  out = Utf16ToUtf8(EncryptDecrypt_JSON::EncryptDecrypt(units, key));
  return true;
}

bool DescrambleFileText(std::string_view fileBytes, int32_t key, std::string& json,
                        std::string* error) {
  std::u16string units;
  if (!DecodeFileText(fileBytes, units)) {
    if (error) *error = "the file is not valid UTF-8 text";
    return false;
  }
  // As in scrambling, json is written only on success and keeps its old content when decoding
  // fails.
  json = Utf16ToUtf8(EncryptDecrypt_JSON::EncryptDecrypt(units, key));
  return true;
}

std::string SerializeRecord(const PlayerDataClass& record) {
  return Json::Serialize(record);
}

bool OverwriteRecordFromJson(std::string_view json, PlayerDataClass& record, std::string* error,
                             MissingMembers missing) {
  // These are the same limits the payment ledger is parsed with, as both come from one save text.
  return ParseJsonInto(json, record, error, Json::kSaveLimits, missing);
}

}  // namespace vz
