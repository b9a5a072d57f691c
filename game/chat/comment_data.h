// One line of the result panel's live chat: `DataCommentGenerator` fills its line once with a
// random commenter (background, picture, nickname), a comment and a like count scaled from
// the last result's likes, then fades the line out and removes it as the chat scrolls it out
// at the top. The texts come from the shipped JSON lists (nicknames, and comments in Italian and
// English for the display language), parsed once and shared by the lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace vz {

// The four list assets, in the records their JSON is read into.
struct UnisexNickname {
  std::string unisexNick;
  template <class V>
  void Describe(V& v) {
    v("unisexNick", unisexNick);
  }
};
struct UnisexNicknameList {
  std::vector<UnisexNickname> unisex_UserNickname;
  template <class V>
  void Describe(V& v) {
    v("unisex_UserNickname", unisex_UserNickname);
  }
};
struct MaleNickname {
  std::string maleNick;
  template <class V>
  void Describe(V& v) {
    v("maleNick", maleNick);
  }
};
struct MaleNicknameList {
  std::vector<MaleNickname> male_UserNickname;
  template <class V>
  void Describe(V& v) {
    v("male_UserNickname", male_UserNickname);
  }
};
struct FemaleNickname {
  std::string femaleNick;
  template <class V>
  void Describe(V& v) {
    v("femaleNick", femaleNick);
  }
};
struct FemaleNicknameList {
  std::vector<FemaleNickname> female_UserNickname;
  template <class V>
  void Describe(V& v) {
    v("female_UserNickname", female_UserNickname);
  }
};
struct Comments {
  std::string comment;
  template <class V>
  void Describe(V& v) {
    v("comment", comment);
  }
};
struct CommentsList {
  std::vector<Comments> CommentList;
  template <class V>
  void Describe(V& v) {
    v("CommentList", CommentList);
  }
};

// The shipped file names of the four lists (in the shipped data folder).
namespace chat_assets {
inline constexpr std::string_view kUnisexNicknames = "unisexNicknames.json";
inline constexpr std::string_view kMaleNicknames = "maleNicknames.json";
inline constexpr std::string_view kFemaleNicknames = "femaleNicknames.json";
inline constexpr std::string_view kComments = "comments.json";
inline constexpr std::string_view kCommentsEn = "comments_en.json";  // the English comments
}  // namespace chat_assets

// The parsed lists. A list whose asset is missing or damaged stays empty, after an error log
// naming the file and what is wrong; its lines then show an empty text.
struct ChatLists {
  UnisexNicknameList unisex;
  MaleNicknameList male;
  FemaleNicknameList female;
  CommentsList comments;    // Italian
  CommentsList commentsEn;  // English: the chat speaks the display language
  // The comments in the display language.
  const CommentsList& CommentsShown() const;
};
// Reads and parses the four assets from `folder` (default: the shipped data folder).
std::shared_ptr<const ChatLists> LoadChatLists(std::string_view folder = {});

// The avatar pictures: sprite ids drawn by the window (front/chat_avatars).
struct ChatSprites {
  std::vector<std::string> backgroudSprite, unisexSprite, maleSprite, femaleSprite;
};
const ChatSprites& DefaultChatSprites();

class CanvasGroup;

class DataCommentGenerator : public Component {
 public:
  VZ_COMPONENT(DataCommentGenerator)

  // Heights (in the chat's frame, see ChatHeightOf) at which a line starts to fade and is gone.
  static constexpr float kFadeHeight = 1000.0f;
  static constexpr float kGoneHeight = 1100.0f;
  static constexpr float kFadeSeconds = 1.0f;

  Ref<GameObject> commentLine;
  Ref<GameObject> comment;
  std::shared_ptr<const ChatLists> lists;  // the four JSON lists, parsed once for all lines
  Ref<Image> backgroudAvatarPhoto;
  Ref<Image> avatarImagePhoto;
  const ChatSprites* sprites = &DefaultChatSprites();
  Ref<CanvasGroup> alphaComment;
  Ref<Text> nicknameText, commentText, likesText;
  // The chat's visible area: heights are measured from its top edge.
  Ref<GameObject> chatArea;

  int maxBackgroundSpriteSize = 0, maxUnisexAvatarSize = 0, maxMaleAvatarSize = 0,
      maxFemaleAvatarSize = 0;
  int maxUnisexNickSize = 0, maxMaleNickSize = 0, maxFemaleNickSize = 0, maxCommentSize = 0;
  int randomValue = 0;
  float likes = 0;
  float likesMaxValue = 0;
  int randBackgroundSprite = 0, randUnisexSprite = 0, randMaleSprite = 0, randFemaleSprite = 0;
  int randGenereCommento = 0;
  int randNickname = 0, randComment = 0;
  int likesInt = 0;
  float ypos = 0;

  void OnEnable() override;  // CaricaJson, GeneraData
  void FixedUpdate() override;

  void CaricaJson();
  void GeneraData();
  void GeneraUnisexAvatar();
  void GeneraMaleAvatar();
  void GeneraFemaleAvatar();
  void GeneraUnisexNickname();
  void GeneraMaleNickname();
  void GeneraFemaleNickname();
  void GeneraCommento();
  void GeneraNumeroLike();

  // The like ceiling for a last result of `likes`: 12 % of it, floored (0 when below 1).
  static float LikesCeiling(float likes);

 private:
  bool filled_ = false;
  bool fading_ = false;
  float fadeStart_ = 0;  // game time the fade began
};

// The vertical position of `line` in the chat's frame: 1000 when the line's top edge touches
// the top edge of `area`, growing as the line rises (in the line's own local units).
float ChatHeightOf(const GameObject& line, const GameObject& area);
// The same inside a physics step: the area measured once for all the lines of that step.
float ChatHeightThisStep(const GameObject& line, const GameObject& area);

}  // namespace vz
