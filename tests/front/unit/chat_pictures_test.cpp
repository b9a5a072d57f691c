// The chat's pictures and texts as the window draws them: every avatar and background id
// paints a round picture of its own, other ids fall through to the shared placeholder, and every
// shipped nickname, comment and like count fits its row of a chat line at the window's scales.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "front/chat_avatars.h"
#include "front/text.h"
#include "scenes/chat_view.h"

namespace vz::front {
namespace {

// Frees a painted surface when its owner goes out of scope, also when a failed ASSERT leaves the
// test early. unique_ptr skips the deleter for null.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Rows lie pitch bytes apart, which may be more than 4 * w, so y steps by pitch. Alpha is read as
// the last of four bytes: with a pitch of 256, (2, 1) reads byte 256 + 8 + 3 = 267. The point must
// lie inside the surface.
uint8_t AlphaAt(SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}
// The explicit length keeps zero bytes, which clear pixels are full of, from ending the string
// early.
std::string Pixels(SDL_Surface* s) {
  return std::string(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch * s->h));
}

TEST(ChatPictures, EachIdPaintsARoundPictureOfItsOwn) {
  for (std::string prefix : {"chat/bg_", "chat/avatar_u_", "chat/avatar_m_", "chat/avatar_f_"}) {
    // A new set for each prefix: pictures are compared only within their own family.
    std::set<std::string> seen;
    for (int n = 0; n < 8; ++n) {
      const std::string id = prefix + std::to_string(n);
      Surface s(PaintChatSprite(id));
      ASSERT_TRUE(s) << id;
      ASSERT_EQ(s->w, s->h) << id;
      EXPECT_EQ(AlphaAt(s.get(), 0, 0), 0) << id << ": the corners stay clear";
      EXPECT_EQ(AlphaAt(s.get(), s->w - 1, s->h - 1), 0) << id;
      EXPECT_EQ(AlphaAt(s.get(), s->w / 2, s->h / 2), 255) << id << ": the face is opaque";
      EXPECT_TRUE(seen.insert(Pixels(s.get())).second) << id << " repeats a picture of its set";
    }
  }
  Surface heart(PaintChatSprite("chat/heart"));
  ASSERT_TRUE(heart);
  EXPECT_EQ(AlphaAt(heart.get(), heart->w / 2, heart->h / 2), 255);
  EXPECT_EQ(AlphaAt(heart.get(), heart->w / 2, 2), 0) << "the notch at the top";
}

// Valid numbers run from 0 to 7, so 8 is the first one out. The rest miss the number, add to it or
// change the name before it.
TEST(ChatPictures, OtherIdsAreNotChatPictures) {
  for (const char* id :
       {"circle", "chat/bg_8", "chat/bg_", "chat/bg_-1", "chat/avatar_x_1", "chat/avatar_u_",
        "chat/avatar_u_1x", "chat/avatar_uu_1", "chat/hearts", "bg_1", "chat/"})
    EXPECT_EQ(PaintChatSprite(id), nullptr) << id;
}

class ChatTextFit : public ::testing::Test {
 protected:
  // A software renderer on a small surface needs no display. The texts are only measured, never
  // drawn, so 64 x 64 is enough.
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(cache_.Open(renderer_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  }
  // Reverse order of SetUp: the cache lets go before its renderer is destroyed, and the surface
  // the renderer draws on goes last.
  void TearDown() override {
    cache_.Close();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // Flattens an object of arrays of objects into its string values, dropping the keys. A file that
  // cannot be read makes parse throw, so the test fails instead of passing on an empty list.
  std::vector<std::string> List(const char* file) {
    std::ifstream in(std::string(VERAVOZ_SOURCE_DIR) + "/data/" + file);
    nlohmann::json j = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (auto& [key, array] : j.items())
      for (auto& element : array)
        for (auto& [field, text] : element.items()) out.push_back(text.get<std::string>());
    return out;
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TextCache cache_;
};

TEST_F(ChatTextFit, EveryNicknameAndCommentFitsItsRow) {
  using namespace scenes::chat_layout;
  struct Row {
    std::vector<const char*> files;
    int font;
    float width;
  } rows[] = {
      {{"unisexNicknames.json", "maleNicknames.json", "femaleNicknames.json"},
       kNicknameFont,
       NicknameWidth(kMinAreaWidth)},
      {{"comments.json", "comments_en.json"}, kCommentFont, CommentWidth(kMinAreaWidth)},
  };
  // The phone's own canvas scale and the default 540 x 960 window's.
  for (float scale : {1.0f, 0.5f}) {
    // Fonts come in whole pixels, so a size of 25 at scale 0.5 becomes 13, not 12.5. Dividing the
    // measured width by the scale brings it back to layout units: 60 px counts as 120.
    const int px = static_cast<int>(std::lround(kLikesFont * scale));
    EXPECT_LE(cache_.Get("8888888", px, 0, TextAlign::Right).w / scale, LikesWidth)
        << "a seven-digit like count at scale " << scale;
  }
  for (float scale : {1.0f, 0.5f})
    for (const Row& row : rows)
      for (const char* file : row.files)
        for (const std::string& text : List(file)) {
          const int px = static_cast<int>(std::lround(row.font * scale));
          const TextTexture& t = cache_.Get(text, px, 0, TextAlign::Left);
          EXPECT_LE(t.w / scale, row.width) << file << ": \"" << text << "\" at scale " << scale;
        }
}

}  // namespace
}  // namespace vz::front
