// The comment lines: what each line draws (picture set by commenter kind, nickname, comment),
// the like ceiling scaled from the last result's likes, and damaged or missing lists.
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "chat_fixture.h"
#include "game/state/pref_keys.h"
#include "platform/localization.h"
#include "platform/random.h"

namespace vz::test {
namespace {

const std::string& Sprite(GameObject& line, const char* child) {
  return line.transform().Find(child)->gameObject().GetComponent<Image>()->sprite;
}
const std::string& TextOf(GameObject& line, const char* child) {
  return line.transform().Find(child)->gameObject().GetComponent<Text>()->text;
}

TEST(ChatLikes, CeilingIsTwelvePercentFloored) {
  struct Case {
    float likes, ceiling;
  } cases[] = {{1000, 120},
               {100, 12},
               {8.3f, 0},
               {9, 1},
               {8.34f, 1},
               {0, 0},
               {-500, 0},
               {50, 6},
               {123456, 14814},
               {1e9f, 1.2e8f},
               {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(DataCommentGenerator::LikesCeiling(c.likes), c.ceiling) << "likes " << c.likes;
  // A damaged preference asks for no draw beyond the int range.
  EXPECT_LE(DataCommentGenerator::LikesCeiling(std::numeric_limits<float>::infinity()),
            2147483520.0f);
  EXPECT_LE(DataCommentGenerator::LikesCeiling(3e38f), 2147483520.0f);
}

class ChatLineTest : public ChatTest {
 protected:
  // Starts a chat of one line after queueing `ints` and `floats`; returns the line.
  GameObject& OneLine(std::vector<int> ints, std::vector<float> floats = {}) {
    comments_ = 1;
    for (int v : ints) Random::QueueInt(v);
    for (float v : floats) Random::QueueFloat(v);
    view_.starter->StartGeneraCommenti();
    auto lines = Lines();
    EXPECT_EQ(lines.size(), 1u);
    return *lines.back();
  }
  void Clear() {
    view_.movement->gameObject().SetActive(false);
    Frames(1);
  }
};

TEST_F(ChatLineTest, PictureSetFollowsTheCommenterKind) {
  struct Case {
    int kind, set;
    const char* picture;  // sprite id prefix of the set shown
    const char* nick;     // list the nickname comes from
  } cases[] = {
      {0, 0, "chat/avatar_u_", "u"}, {0, 1, "chat/avatar_m_", "u"}, {0, 2, "chat/avatar_f_", "u"},
      {1, 0, "chat/avatar_m_", "m"}, {1, 1, "chat/avatar_u_", "m"}, {2, 0, "chat/avatar_f_", "f"},
      {2, 1, "chat/avatar_u_", "f"},
  };
  PlayerPrefs::SetFloat(pref::likesRewardVlip, 1000);
  BootChat();
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " set " + std::to_string(c.set));
    // Draw order: background, kind, set, picture, nickname, comment, then the like float.
    GameObject& line = OneLine({3, c.kind, c.set, 2, 1, 4}, {37.9f});
    EXPECT_EQ(Sprite(line, "BackgroudAvatarPhoto"), "chat/bg_3");
    EXPECT_EQ(Sprite(line, "AvatarImagePhoto"), std::string(c.picture) + "2");
    EXPECT_EQ(TextOf(line, "NicknameText"), std::string(c.nick) + "1");
    EXPECT_EQ(TextOf(line, "CommentText"), "c4");
    EXPECT_EQ(TextOf(line, "LikesText"), "37");
    Clear();
  }
}

TEST_F(ChatLineTest, TheCommentsSpeakTheDisplayLanguage) {
  struct Case {
    const char* lang;
    const char* comment;
  } cases[] = {{"it", "c2"}, {"en", "e2"}, {"it", "c2"}};
  BootChat();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Localization::SetLanguage(c.lang);  // a switch in the settings, the chat scene staying
    GameObject& line = OneLine({0, 0, 0, 0, 0, 2});
    EXPECT_EQ(TextOf(line, "CommentText"), c.comment);
    Clear();
  }
}

TEST_F(ChatLineTest, LikeCountIsScaledFromTheLastResult) {
  struct Case {
    const char* name;
    std::optional<float> pref;  // "likesRewardVlip"; nullopt: never written
    std::optional<float> draw;  // the float draw, when one is made
    const char* shown;
  } cases[] = {
      {"top of 1000 likes", 1000, 120, "120"},     {"bottom of 1000 likes", 1000, 0, "0"},
      {"truncated", 1000, 119.99f, "119"},         {"ceiling 1", 9, 1, "1"},
      {"ceiling 1, below", 9, 0.99f, "0"},         {"ceiling 0", 8.3f, std::nullopt, "0"},
      {"no key", std::nullopt, std::nullopt, "0"}, {"negative", -400, std::nullopt, "0"},
  };
  BootChat();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pref) PlayerPrefs::SetFloat(pref::likesRewardVlip, *c.pref);
    std::vector<float> floats;
    if (c.draw) floats.push_back(*c.draw);
    GameObject& line = OneLine({0, 0, 0, 0, 0, 0}, floats);
    EXPECT_EQ(TextOf(line, "LikesText"), c.shown);
    // Without a ceiling no float is drawn: a queued value is still waiting.
    Random::QueueFloat(0.25f);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.25f);
    Clear();
  }
}

TEST_F(ChatLineTest, OverManyLinesEachListAndSetGetsItsShare) {
  PlayerPrefs::SetFloat(pref::likesRewardVlip, 1000);
  BootChat();
  comments_ = 100;
  std::map<char, int> kinds;
  std::map<std::string, int> pictures;  // nickname kind + picture set, e.g. "mu"
  int lines = 0, maxLikes = 0;
  for (int round = 0; round < 30; ++round) {
    view_.starter->StartGeneraCommenti();
    for (GameObject* line : Lines()) {
      ++lines;
      const char kind = TextOf(*line, "NicknameText").at(0);
      ++kinds[kind];
      const char set = Sprite(*line, "AvatarImagePhoto").at(12);  // "chat/avatar_X_n"
      ++pictures[std::string{kind, set}];
      const int likes = std::stoi(TextOf(*line, "LikesText"));
      ASSERT_GE(likes, 0);
      ASSERT_LE(likes, 120);
      maxLikes = std::max(maxLikes, likes);
    }
    Clear();
  }
  ASSERT_EQ(lines, 3000);
  for (char k : {'u', 'm', 'f'}) EXPECT_NEAR(kinds[k] / 3000.0, 1 / 3.0, 0.04) << k;
  auto share = [&](const char* pair, char kind) {
    return static_cast<double>(pictures[pair]) / kinds[kind];
  };
  EXPECT_NEAR(share("mm", 'm'), 0.5, 0.06);
  EXPECT_NEAR(share("mu", 'm'), 0.5, 0.06);
  EXPECT_EQ(pictures["mf"], 0);
  EXPECT_NEAR(share("ff", 'f'), 0.5, 0.06);
  EXPECT_NEAR(share("fu", 'f'), 0.5, 0.06);
  EXPECT_EQ(pictures["fm"], 0);
  for (const char* p : {"uu", "um", "uf"}) EXPECT_NEAR(share(p, 'u'), 1 / 3.0, 0.06) << p;
  EXPECT_GT(maxLikes, 110);  // the draws spread over the whole range
}

TEST_F(ChatLineTest, BadListsAreNamedAndTheirLinesStayEmpty) {
  struct Case {
    const char* file;
    std::optional<std::string> content;  // nullopt: the file is missing
    const char* error;                   // what the error line must say
    const char* emptyChild;              // the text that has nothing to show (in Italian)
  } cases[] = {
      {"comments.json", std::nullopt, "cannot read the list comments.json", "CommentText"},
      {"comments.json", "not json at all", "the list comments.json is damaged", "CommentText"},
      {"comments.json", R"({"CommentList": [{"comment": 5}]})", "CommentList[0].comment",
       "CommentText"},
      {"comments.json", R"(["a list, not an object"])", "comments.json is damaged", "CommentText"},
      {"comments.json", R"({"CommentList": []})", "comments.json holds no entries", "CommentText"},
      {"comments_en.json", std::nullopt, "cannot read the list comments_en.json", nullptr},
      {"maleNicknames.json", R"({"maleNick": "m"})", "maleNicknames.json holds no entries",
       "NicknameText"},
      {"femaleNicknames.json", std::nullopt, "femaleNicknames.json", "NicknameText"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.content.value_or("(missing)"));
    WriteLists(4, 5, 6, 7);
    const std::string path = shipped() + "/" + c.file;
    if (c.content)
      WriteFile(path, *c.content);
    else
      std::filesystem::remove(path);
    mark_ = Fakes::LogMark();
    BootChat();
    bool named = false;
    for (const std::string& e : Errors()) named |= e.find(c.error) != std::string::npos;
    EXPECT_TRUE(named) << "no error naming the list";
    if (!c.emptyChild) {  // a list of the other language: the Italian chat is whole
      GameObject& line = OneLine({0, 0, 0, 0, 0, 0});
      EXPECT_EQ(TextOf(line, "CommentText"), "c0");
      runtime_->Quit();
      runtime_.reset();
      continue;
    }
    // The nickname kind of the broken list: male 1, female 2, any for the comments.
    const int kind = std::string(c.file).starts_with("male")     ? 1
                     : std::string(c.file).starts_with("female") ? 2
                                                                 : 0;
    // An empty list makes no draw: queue only the draws that are made.
    std::vector<int> draws = {0, kind, 0, 0};
    if (std::string_view(c.emptyChild) != "NicknameText") draws.push_back(0);
    if (std::string_view(c.emptyChild) != "CommentText") draws.push_back(0);
    GameObject& line = OneLine(draws);
    EXPECT_EQ(TextOf(line, c.emptyChild), "");
    EXPECT_FALSE(TextOf(line, "LikesText").empty());
    Frames(3);  // the chat goes on
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(ChatLineTest, ADrawOutsideItsListShowsTheFirstEntryWithAnError) {
  BootChat();
  // Queued values ignore the range they are drawn in: 500 for the background, -3 for the
  // picture, 99 for the nickname and the comment.
  GameObject& line = OneLine({500, 1, 0, -3, 99, 99});
  EXPECT_EQ(Sprite(line, "BackgroudAvatarPhoto"), "chat/bg_0");
  EXPECT_EQ(Sprite(line, "AvatarImagePhoto"), "chat/avatar_m_0");
  EXPECT_EQ(TextOf(line, "NicknameText"), "m0");
  EXPECT_EQ(TextOf(line, "CommentText"), "c0");
  EXPECT_EQ(Errors().size(), 4u);
  EXPECT_TRUE(Logged("a draw of 500 is outside 0..7"));
}

// The shipped lists themselves: their keys, a few hundred entries in all, none empty or
// repeated, and each short enough for the one text row of a line.
TEST_F(ChatTest, ShippedListsParseAndFitTheirLines) {
  for (std::string_view file :
       {chat_assets::kUnisexNicknames, chat_assets::kMaleNicknames, chat_assets::kFemaleNicknames,
        chat_assets::kComments, chat_assets::kCommentsEn})
    std::filesystem::copy_file(std::string(VERAVOZ_SOURCE_DIR) + "/data/" + std::string(file),
                               shipped() + "/" + std::string(file),
                               std::filesystem::copy_options::overwrite_existing);
  std::shared_ptr<const ChatLists> lists = LoadChatLists();
  EXPECT_EQ(Errors().size(), 0u);
  std::vector<std::vector<std::string>> all(5);
  for (const auto& e : lists->unisex.unisex_UserNickname) all[0].push_back(e.unisexNick);
  for (const auto& e : lists->male.male_UserNickname) all[1].push_back(e.maleNick);
  for (const auto& e : lists->female.female_UserNickname) all[2].push_back(e.femaleNick);
  for (const auto& e : lists->comments.CommentList) all[3].push_back(e.comment);
  for (const auto& e : lists->commentsEn.CommentList) all[4].push_back(e.comment);
  size_t total = 0;
  std::set<std::string> nicknames;
  for (size_t k = 0; k < all.size(); ++k) {
    EXPECT_GE(all[k].size(), 40u) << "list " << k;
    std::set<std::string> seen;
    for (const std::string& s : all[k]) {
      EXPECT_FALSE(s.empty());
      EXPECT_TRUE(seen.insert(s).second) << "repeated: " << s;
      size_t codePoints = 0;
      for (unsigned char ch : s) codePoints += (ch & 0xC0) != 0x80;
      EXPECT_LE(codePoints, 30u) << s;
      if (k < 3) {
        EXPECT_TRUE(nicknames.insert(s).second) << "in two nickname lists: " << s;
      }
    }
    total += all[k].size();
  }
  EXPECT_GE(total, 300u);
}

}  // namespace
}  // namespace vz::test
