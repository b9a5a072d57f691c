// The save file's scrambler and its text encodings: what survives the UTF-8 file and what not.
#include <gtest/gtest.h>

#include <string>

#include "game/state/player_data.h"

namespace vz {
namespace {

// Checks that scrambling works on UTF-16 units, that the same call with the same key undoes it,
// and that the result survives being stored as UTF-8. Text flows from JSON through U16 to
// scrambled units, then to file bytes and back. ValidUtf16 decides whether units can make that
// trip: surrogates must come in high-low pairs, since UTF-8 has no form for a lone one. The later
// tests cover byte order marks and malformed bytes.
bool ValidUtf16(std::u16string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      // The length test comes first, so a high surrogate at the very end is refused without
      // reading past the text.
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
      // Steps over the low half just checked; otherwise the next round would meet it alone and
      // refuse a valid pair such as D83D DE00.
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

std::u16string U16(std::string_view utf8) {
  std::u16string out;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(Utf8ToUtf16(utf8, out)) << utf8;
  return out;
}

std::string RecordJsonWithNickname(std::string nickname) {
  PlayerDataClass r;
  r.nickname = std::move(nickname);
  r.coins = 123456;
  r.roomLevel = 3;
  return SerializeRecord(r);
}

TEST(Scrambler, KeyLiesWhereEveryTextSurvives) {
  // A key of 0x80 or more has a bit that no ASCII character uses. Staying within 0x3FF keeps to
  // the ten low bits, while the six bits above them are what mark a unit as a surrogate and tell
  // high from low.
  EXPECT_GE(kSaveScrambleKey, 0x80);
  EXPECT_LE(kSaveScrambleKey, 0x3FF);
}

TEST(Scrambler, RoundTripKeepsLengthAndText) {
  // The last nickname passes its length, 8, because a string built from the bare literal would end
  // at the zero byte.
  const std::string texts[] = {
      "",
      "{\n    \"coins\": 5\n}",
      RecordJsonWithNickname("Zoë B"),
      RecordJsonWithNickname("🎮 Gamer😀"),
      RecordJsonWithNickname("東京のビデオ"),
      RecordJsonWithNickname(std::string("nul\0byte", 8)),
  };
  for (const std::string& text : texts) {
    const std::u16string units = U16(text);
    const std::u16string once = EncryptDecrypt_JSON::EncryptDecrypt(units, kSaveScrambleKey);
    EXPECT_EQ(once.size(), units.size());
    // Empty text has no units to change, so it equals its scrambled form.
    if (!units.empty()) {
      EXPECT_NE(once, units) << "scrambling changed nothing: " << text;
    }
    EXPECT_EQ(EncryptDecrypt_JSON::EncryptDecrypt(once, kSaveScrambleKey), units) << text;
  }
}

TEST(Scrambler, OnlyTheLow16BitsOfTheKeyAct) {
  const std::u16string units = U16("{\"a\": 1}");
  // Adding 0x10000 changes bits above the sixteenth alone, and a UTF-16 unit has no room for them.
  EXPECT_EQ(EncryptDecrypt_JSON::EncryptDecrypt(units, kSaveScrambleKey),
            EncryptDecrypt_JSON::EncryptDecrypt(units, kSaveScrambleKey + 0x10000));
}

// Every key of the allowed range keeps an emoji nickname's JSON valid UTF-16, so the UTF-8
// file holds exactly the scrambled units and reads back to the same record text.
TEST(Scrambler, EveryAllowedKeyKeepsEmojiJsonValid) {
  const std::string json = RecordJsonWithNickname("ciao 😀🎬 àèìòù €");
  const std::u16string units = U16(json);
  // The range holds 896 keys; ASSERT stops at the first bad one instead of reporting hundreds.
  for (int32_t key = 0x80; key <= 0x3FF; ++key) {
    const std::u16string scrambled = EncryptDecrypt_JSON::EncryptDecrypt(units, key);
    ASSERT_TRUE(ValidUtf16(scrambled)) << "key " << key;
    std::u16string back;
    ASSERT_TRUE(Utf8ToUtf16(Utf16ToUtf8(scrambled), back)) << "key " << key;
    // Decoding successfully is not enough, because the encoder replaces a lone surrogate with
    // U+FFFD, which decodes without error. Comparing the units exposes the loss.
    ASSERT_EQ(back, scrambled) << "key " << key;
  }
}

// The reason for the range: a key with bits above 0x3FF turns ordinary characters into
// surrogates, which UTF-8 cannot hold, and the file no longer reads back.
TEST(Scrambler, KeysAboveTheRangeBreakTheFile) {
  const std::u16string units = U16(RecordJsonWithNickname("😀"));
  // With 0xD800 the opening brace, 0x7B, becomes 0xD87B, a high surrogate, and the ASCII character
  // after it becomes another high one, so no pair forms.
  for (int32_t key : {0xD800, 0xDC00, 0xDB7F, 0x0400 | 0xD800}) {
    const std::u16string scrambled = EncryptDecrypt_JSON::EncryptDecrypt(units, key);
    EXPECT_FALSE(ValidUtf16(scrambled)) << "key " << key;
    std::u16string back;
    // The result is ignored on purpose: the replaced units may decode well, and the mismatch below
    // is what counts.
    Utf8ToUtf16(Utf16ToUtf8(scrambled), back);
    EXPECT_NE(back, scrambled) << "key " << key;
  }
}

TEST(Scrambler, FileTextRoundTripThroughUtf8) {
  const std::string json = RecordJsonWithNickname("🎮 Zoë");
  std::string file;
  ASSERT_TRUE(ScrambleJsonText(json, kSaveScrambleKey, file));
  std::u16string fileUnits;
  ASSERT_TRUE(Utf8ToUtf16(file, fileUnits)) << "the scrambled file must be valid UTF-8";
  EXPECT_EQ(fileUnits.size(), U16(json).size());
  EXPECT_EQ(file.find("coins"), std::string::npos) << "member names readable in the file";
  std::string back;
  ASSERT_TRUE(DescrambleFileText(file, kSaveScrambleKey, back));
  EXPECT_EQ(back, json);
}

// Plain ASCII text is scrambled through a table: for every kind of key (inside the range,
// above it, in and next to the surrogate block, past 16 bits) and every ASCII character, the
// file bytes are those of the two conversions, and a text with other characters still is.
TEST(Scrambler, AsciiTextScramblesAsTheConversionsDo) {
  std::string everyAscii;
  for (int c = 0; c < 128; ++c) everyAscii.push_back(static_cast<char>(c));
  const std::string texts[] = {"", RecordJsonWithNickname("Vlipper"), everyAscii,
                               RecordJsonWithNickname("Zoë"), "\x7f\x00" + everyAscii};
  const int32_t keys[] = {0, 1, 0x7F, 0x80, kSaveScrambleKey, 0x3FF, 0x400, 0x7FF, 0x800,
                          0xD7FF, 0xD800, 0xDB80, 0xDC00, 0xDFFF, 0xE000, 0xFFFF, 0x1ABCD, -1};
  for (const int32_t key : keys) {
    for (const std::string& text : texts) {
      std::u16string units;
      ASSERT_TRUE(Utf8ToUtf16(text, units));
      const std::string expected = Utf16ToUtf8(EncryptDecrypt_JSON::EncryptDecrypt(units, key));
      std::string file = "left over";
      ASSERT_TRUE(ScrambleJsonText(text, key, file)) << "key " << key;
      EXPECT_EQ(file, expected) << "key " << key << ", text of " << text.size() << " bytes";
    }
  }
  std::string file;
  EXPECT_FALSE(ScrambleJsonText("{\"a\": \"\xC3\"}", kSaveScrambleKey, file));
}

TEST(Scrambler, ByteOrderMarksAreHonoured) {
  const std::u16string units =
      EncryptDecrypt_JSON::EncryptDecrypt(U16("{\"coins\": 9}"), kSaveScrambleKey);
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t c : units) {
    // Each unit goes low byte first after the FF FE mark and high byte first after FE FF. The
    // marks are not scrambled, so the reader has to drop them before descrambling.
    le.push_back(static_cast<char>(c & 0xFF));
    le.push_back(static_cast<char>(c >> 8));
    be.push_back(static_cast<char>(c >> 8));
    be.push_back(static_cast<char>(c & 0xFF));
  }
  const std::string utf8Bom = "\xEF\xBB\xBF" + Utf16ToUtf8(units);
  for (const std::string& file : {le, be, utf8Bom}) {
    std::string json;
    ASSERT_TRUE(DescrambleFileText(file, kSaveScrambleKey, json));
    EXPECT_EQ(json, "{\"coins\": 9}");
  }
}

TEST(Utf8, MalformedInputIsRefused) {
  // The lone 0xFF is half of a little-endian mark and must not be taken for one. The last entry
  // shows that a valid beginning does not rescue a broken end.
  const std::string bad[] = {
      "\x80",              // continuation without a lead
      "\xC3",              // truncated
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // an encoded surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xFF",
      std::string("{\"a\":1}") + "\xE2\x82",  // truncated at the end
  };
  for (const std::string& s : bad) {
    std::u16string out;
    EXPECT_FALSE(Utf8ToUtf16(s, out)) << testing::PrintToString(s);
    std::string json;
    EXPECT_FALSE(DescrambleFileText(s, kSaveScrambleKey, json)) << testing::PrintToString(s);
  }
  const std::u16string lone = {u'a', 0xD800, u'b'};
  // Encoding does not fail on a lone surrogate but writes U+FFFD as EF BF BD. The literal is split
  // because a hex escape takes every hex digit after it, so an adjoining "b" would become part of
  // \xBD.
  EXPECT_EQ(Utf16ToUtf8(lone),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace vz
