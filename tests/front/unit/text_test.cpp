// Text made safe for the font, and the texture cache, on an offscreen software renderer.
#include "front/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "front/sprites.h"

namespace vz::front {
namespace {

// Stands in for the font's glyph lookup: it accepts code points below 0x10000, so the euro sign
// (U+20AC) passes and the emoji U+1F600 is refused. The context pointer is unused, which is why
// the test can pass nullptr.
bool BmpOnly(void*, uint32_t cp) {
  return cp < 0x10000;
}

// Each case holds raw bytes and the exact bytes expected back. A malformed sequence gives one
// U+FFFD as a whole, not one per byte: the two bytes C0 AF and the four bytes F4 90 80 80 each
// come out as a single replacement.
TEST(SanitizeUtf8, ReplacesWhatTheFontCannotShowAndKeepsTheRest) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Some literals are split in two because a hex escape takes in every hex digit after it: "\xFFb"
  // would be read as one oversized escape instead of the byte FF and a 'b'.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"Zo\xC3\xAB \xE2\x82\xAC", "Zo\xC3\xAB \xE2\x82\xAC"},  // two- and three-byte forms
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                                     // a byte that starts nothing
      {"cut \xE2\x82", "cut \xEF\xBF\xBD"},                      // truncated at the end
      {"\xC0\xAF", "\xEF\xBF\xBD"},                              // overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD"},                          // a lone surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD"},                      // past U+10FFFF
      {"smile \xF0\x9F\x98\x80!", "smile \xEF\xBF\xBD!"},        // no glyph for the emoji
      {"heart \xE2\x9D\xA4\xEF\xB8\x8F", "heart \xE2\x9D\xA4"},  // the presentation selector goes
      {"a\tb\x01"
       "c\nd",
       "a bc\nd"},  // tab, control, newline
  };
  for (const Case& c : cases) EXPECT_EQ(SanitizeUtf8(c.in, BmpOnly, nullptr), c.out) << c.in;
}

// The rule works on each part between slashes. A dot inside a name is fine ("a.b-c"), but a part
// that is empty, "." or ".." fails the whole id, and so does a leading or trailing slash, a
// backslash or a space.
TEST(SpriteIds, OnlyPlainRelativeNamesBecomePaths) {
  struct Case {
    const char* id;
    bool safe;
  };
  const Case cases[] = {{"circle", true},    {"icons/phone_3", true}, {"a.b-c", true},
                        {"", false},         {"../secret", false},    {"/etc/passwd", false},
                        {"icons//x", false}, {"icons/", false},       {"a/./b", false},
                        {"a\\b", false},     {"sp ace", false},       {"x/../../y", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSafeSpriteId(c.id), c.safe) << c.id;
}

class TextCacheTest : public ::testing::Test {
 protected:
  // The renderer draws into a plain 400 x 300 surface, so no window is needed. The font is read
  // from a fixed path, and without it every test of this fixture fails here.
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    ASSERT_TRUE(cache_.Open(renderer_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  }
  // The order matters: the cache lets go of its textures while their renderer still exists, and
  // the surface goes last because the software renderer draws into it.
  void TearDown() override {
    cache_.Close();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TextCache cache_;
};

TEST_F(TextCacheTest, TheSameTextIsRenderedOnce) {
  const TextTexture& a = cache_.Get("Coins: 10", 20, 0, TextAlign::Left);
  ASSERT_NE(a.texture, nullptr);
  EXPECT_EQ(cache_.renderCount(), 1u);
  // Built at run time so that its address differs from the literal's: a cache that compared
  // pointers instead of characters would render again here.
  const std::string again = std::string("Coins: ") + "10";  // another buffer, same content
  EXPECT_EQ(cache_.Get(again, 20, 0, TextAlign::Left).texture, a.texture);
  EXPECT_EQ(cache_.renderCount(), 1u);
  // Any of size, wrap width, alignment or content makes another texture.
  cache_.Get("Coins: 10", 21, 0, TextAlign::Left);
  cache_.Get("Coins: 10", 20, 50, TextAlign::Left);
  cache_.Get("Coins: 10", 20, 0, TextAlign::Right);
  cache_.Get("Coins: 11", 20, 0, TextAlign::Left);
  // One render for the first text plus one for each of the four variants; the repeated request
  // added none.
  EXPECT_EQ(cache_.renderCount(), 5u);
}

TEST_F(TextCacheTest, WrapsToTheWidthAndBreaksLongWords) {
  const int line = cache_.lineHeight(20);
  const TextTexture& one = cache_.Get("a short line", 20, 0, TextAlign::Left);
  EXPECT_EQ(one.h, line);
  const TextTexture& wrapped = cache_.Get("a short line that wraps", 20, 90, TextAlign::Left);
  EXPECT_GE(wrapped.h, 3 * line);
  EXPECT_LE(wrapped.w, 90);
  const TextTexture& word = cache_.Get("Supercalifragilistic", 20, 60, TextAlign::Center);
  EXPECT_GE(word.h, 2 * line) << "a word wider than the line is broken";
  EXPECT_LE(word.w, 60);
  // With a wrap width of 0 the text still breaks at newlines, and the empty line between "two" and
  // "four" takes its full height, which makes four lines.
  const TextTexture& lines = cache_.Get("one\ntwo\n\nfour", 20, 0, TextAlign::Left);
  EXPECT_EQ(lines.h, 4 * line);
}

TEST_F(TextCacheTest, EmptyOrBlankTextDrawsNothingAndBrokenTextStillDraws) {
  EXPECT_EQ(cache_.Get("", 20, 0, TextAlign::Left).texture, nullptr);
  EXPECT_EQ(cache_.Get("   ", 20, 0, TextAlign::Left).texture, nullptr);
  // The broken bytes turn into replacement characters around a readable word, so there is still
  // something to draw.
  EXPECT_NE(cache_.Get("\xFF\xFE garbage \xF0\x9F\x98", 20, 0, TextAlign::Left).texture, nullptr);
}

// "old" is asked for once and then left alone for 200 frames, well past the 120 given to EndFrame,
// while "kept" is asked for in every frame.
TEST_F(TextCacheTest, TextsNotAskedForAWhileAreDropped) {
  cache_.Get("old", 20, 0, TextAlign::Left);
  for (int i = 0; i < 200; ++i) {
    cache_.Get("kept", 20, 0, TextAlign::Left);
    cache_.EndFrame(120);
  }
  EXPECT_EQ(cache_.size(), 1u);
  // The size alone can't tell a surviving entry from one made anew, so the render count shows that
  // "kept" is still the old one.
  const uint64_t renders = cache_.renderCount();
  cache_.Get("kept", 20, 0, TextAlign::Left);
  EXPECT_EQ(cache_.renderCount(), renders);
}

// A slot asked in turn for each of these texts answers as the cache does for each, and
// never renders what the cache already holds.
TEST_F(TextCacheTest, ASlotAnswersWhatTheCacheAnswersWhateverIsAskedThrough) {
  struct Ask {
    const char* text;
    int size, wrap;
    TextAlign align;
    TextFit fit;
  };
  // Neighbouring rows mostly differ in one field, so a slot that forgets to compare that field
  // returns the previous row's texture. "Coins: 11" has the length of "Coins: 10", and "Coins: 1"
  // is a prefix of both, so comparing only lengths or beginnings fails too.
  const Ask asks[] = {
      {"Coins: 10", 20, 0, TextAlign::Left, {}},
      {"Coins: 10", 20, 0, TextAlign::Left, {}},
      {"Coins: 11", 20, 0, TextAlign::Left, {}},
      {"Coins: 1", 20, 0, TextAlign::Left, {}},
      {"Coins: 1", 21, 0, TextAlign::Left, {}},
      {"Coins: 1", 21, 80, TextAlign::Left, {}},
      {"Coins: 1", 21, 80, TextAlign::Center, {}},
      {"Coins: 1", 21, 80, TextAlign::Center, {60, false, 0}},
      {"Coins: 1", 21, 80, TextAlign::Center, {60, true, 0}},
      {"Coins: 1", 21, 80, TextAlign::Center, {60, true, 30}},
      {"Coins: 1", 21, -5, TextAlign::Center, {-1, true, -7}},  // as 0, 0 and 0
      {"Coins: 1", 21, 0, TextAlign::Center, {0, true, 0}},
      {"", 21, 0, TextAlign::Center, {}},
      {"Coins: 10", 20, 0, TextAlign::Left, {}},
  };
  // One slot serves every row, so each request finds it still holding the answer to the row
  // before.
  TextSlot slot;
  for (size_t i = 0; i < std::size(asks); ++i) {
    const Ask& a = asks[i];
    const TextTexture& viaSlot = cache_.Get(a.text, a.size, a.wrap, a.align, a.fit, slot);
    // Read between the two requests: if the slot's request had stored its texture under a
    // different key, the plain one would have to render and raise the count.
    const uint64_t renders = cache_.renderCount();
    const TextTexture& plain = cache_.Get(a.text, a.size, a.wrap, a.align, a.fit);
    EXPECT_EQ(viaSlot.texture, plain.texture) << "ask " << i;
    EXPECT_EQ(viaSlot.w, plain.w) << "ask " << i;
    EXPECT_EQ(viaSlot.h, plain.h) << "ask " << i;
    EXPECT_EQ(cache_.renderCount(), renders) << "ask " << i << " rendered twice";
  }
}

TEST_F(TextCacheTest, ASlotNeverAnswersWithADroppedOrAnotherCachesTexture) {
  TextSlot slot;
  const SDL_Texture* first = cache_.Get("gone soon", 20, 0, TextAlign::Left, {}, slot).texture;
  ASSERT_NE(first, nullptr);
  // 60 frames against a limit of 10, with no request in between, so the slot is left remembering
  // an entry that no longer exists.
  for (int i = 0; i < 60; ++i) cache_.EndFrame(10);  // dropped: not asked for
  EXPECT_EQ(cache_.size(), 0u);
  const uint64_t renders = cache_.renderCount();
  const TextTexture& again = cache_.Get("gone soon", 20, 0, TextAlign::Left, {}, slot);
  EXPECT_EQ(cache_.renderCount(), renders + 1) << "made again, not read from the dropped entry";
  EXPECT_EQ(cache_.size(), 1u);
  EXPECT_EQ(again.texture, cache_.Get("gone soon", 20, 0, TextAlign::Left).texture);

  // The same slot handed to another cache: that cache's own texture.
  TextCache other;
  ASSERT_TRUE(other.Open(renderer_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  const TextTexture& theirs = other.Get("gone soon", 20, 0, TextAlign::Left, {}, slot);
  EXPECT_EQ(other.renderCount(), 1u);
  EXPECT_EQ(theirs.texture, other.Get("gone soon", 20, 0, TextAlign::Left).texture);
  // Both textures are alive at this point, so equal pointers could only mean that the slot gave
  // out the first cache's texture.
  EXPECT_NE(theirs.texture, again.texture);
  // And back: closed and opened again, the first cache answers from its new entries.
  cache_.Open(renderer_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  const TextTexture& reopened = cache_.Get("gone soon", 20, 0, TextAlign::Left, {}, slot);
  EXPECT_EQ(cache_.size(), 1u);
  EXPECT_EQ(reopened.texture, cache_.Get("gone soon", 20, 0, TextAlign::Left).texture);
  // This cache shares the fixture's renderer, so its textures must go before TearDown destroys
  // that renderer.
  other.Close();
}

// The single character U+2026 in UTF-8, not three full stops.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The length is checked first because the subtraction is unsigned: with a shorter string it would
// wrap round and compare would throw.
bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST_F(TextCacheTest, ALineTooLongForItsBoxEndsInAnEllipsis) {
  const std::string nick = "Ada Lovelace, creator of vlips";
  EXPECT_EQ(cache_.Layout("Ada", 20, 0, {200}), std::vector<std::string>{"Ada"}) << "it fits";
  // The result is one empty line rather than no lines, so a caller can still count on a first
  // element.
  EXPECT_EQ(cache_.Layout(nick, 20, 0, {3}), std::vector<std::string>{""})
      << "not even the ellipsis fits";

  const std::vector<std::string> head = cache_.Layout(nick, 20, 0, {120});
  ASSERT_EQ(head.size(), 1u);
  // rfind with position 0 looks only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(head[0].rfind("Ada", 0), 0u) << head[0];
  EXPECT_TRUE(EndsWith(head[0], kEllipsis)) << head[0];
  EXPECT_LE(cache_.Width(20, head[0]), 120);
  // The lower bound catches a cut made too early: an ellipsis alone would also satisfy the 120
  // limit.
  EXPECT_GT(cache_.Width(20, head[0]), 90) << "as much as fits: " << head[0];

  // With the second field true the beginning is dropped instead, so the ellipsis leads and the
  // last word survives.
  const std::vector<std::string> tail = cache_.Layout(nick, 20, 0, {120, true});
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_EQ(tail[0].rfind(kEllipsis, 0), 0u) << tail[0];
  EXPECT_TRUE(EndsWith(tail[0], "vlips")) << tail[0];
  EXPECT_LE(cache_.Width(20, tail[0]), 120);

  const std::vector<std::string> two = cache_.Layout("one\ntwo that is far too long", 20, 0, {90});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], "one") << "only the long line is cut";
  EXPECT_TRUE(EndsWith(two[1], kEllipsis)) << two[1];
  EXPECT_LE(cache_.Width(20, two[1]), 90);

  const TextTexture& t = cache_.Get(nick, 20, 0, TextAlign::Left, {120});
  EXPECT_LE(t.w, 120) << "the texture is the cut line's";
  EXPECT_GT(t.w, 90);
}

TEST_F(TextCacheTest, AHugeTextDrawsQuicklyWithinTheOutput) {
  // A million characters, as a nickname from a damaged or hostile save might be: one line,
  // one word, and wrapped. The output here is 400 x 300.
  const std::string huge(1000000, 'W');
  std::string words;
  while (words.size() < 1000000) words += "vlip ";
  struct Case {
    const std::string* text;
    int wrap;
    TextFit fit;
  };
  // A case without a box width is still cut, to the output's 400 pixels. The single long word and
  // the many short ones are both tried, since wrapping has to break the first inside a word and
  // the second at spaces.
  const Case cases[] = {
      {&huge, 0, {300, false}},   {&huge, 0, {300, true}},     {&huge, 0, {}},
      {&huge, 200, {200, false}}, {&words, 200, {200, false}}, {&words, 0, {}},
  };
  for (const Case& c : cases) {
    // The clock covers both the layout and the texture, so neither may do work that grows badly
    // with the million characters.
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = cache_.Layout(*c.text, 24, c.wrap, c.fit);
    const TextTexture& t = cache_.Get(*c.text, 24, c.wrap, TextAlign::Left, c.fit);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::string what = std::to_string(c.text->size()) + " bytes, wrap " +
                             std::to_string(c.wrap) + ", box " + std::to_string(c.fit.maxWidth);
    EXPECT_LT(seconds, 1.0) << what;
    ASSERT_NE(t.texture, nullptr) << what;
    EXPECT_LE(t.w, c.fit.maxWidth > 0 ? c.fit.maxWidth : 400) << what;
    EXPECT_LE(t.h, 300) << what;
    ASSERT_FALSE(lines.empty()) << what;
    // The ellipsis sits where text was left out: at the start of the first line when the end is
    // kept, otherwise at the end of the last line.
    const std::string& cut = c.fit.keepEnd ? lines.front() : lines.back();
    if (c.fit.keepEnd)
      EXPECT_EQ(cut.rfind(kEllipsis, 0), 0u) << what;
    else
      EXPECT_TRUE(EndsWith(cut, kEllipsis)) << what << ": " << cut.substr(0, 40);
    if (c.wrap > 0) {
      EXPECT_GT(lines.size(), 3u) << what << ": wrapped to the output's height";
    }
  }
}

}  // namespace
}  // namespace vz::front
