// Chat lines: the four shipped lists, the sprite ids of the avatars, and the line component.
#include "game/chat/comment_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/state/pref_keys.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace vz {
namespace {

// Reads one list asset into `list`; on a missing or damaged file the list stays empty and the
// error names the file. An empty list is named too: its lines would show nothing.
template <class List, class Elements>
void LoadList(std::string_view folder, std::string_view file, List& list, Elements List::*elements,
              std::string_view arrayKey) {
  const std::string path = Files::Combine(folder, file);
  std::string error;
  // The reader fills `error` on failure, and that text goes into the log, so one missing list is
  // reported without stopping the other three from loading.
  std::optional<std::string> text = Files::ReadText(path, &error);
  if (!text) {
    Debug::LogError("chat: cannot read the list " + std::string(file) + ": " + error);
    return;
  }
  if (!Json::ParseOverwrite(*text, list, &error)) {
    Debug::LogError("chat: the list " + std::string(file) + " is damaged: " + error);
    // Puts back a default list, so nothing the failed parse left behind can be counted or drawn
    // from later.
    list = List{};
    return;
  }
  // `elements` is a pointer to member: it lets one template reach the differently named vector in
  // each of the four list types. `arrayKey` only serves the message.
  if ((list.*elements).empty())
    Debug::LogError("chat: the list " + std::string(file) + " holds no entries under \"" +
                    std::string(arrayKey) + "\"");
}

// A uniform index in [0, count); -1 for an empty list or set (nothing to show). A draw outside
// the range (a queued test value) is an error, never an index past the end.
int DrawIndex(size_t count) {
  if (count == 0) return -1;
  // Capped before the narrowing, since a larger count could turn negative as an int and make the
  // range meaningless.
  const int n = static_cast<int>(std::min<size_t>(count, std::numeric_limits<int32_t>::max()));
  const int i = Random::Range(0, n);
  if (i < 0 || i >= n) {
    Debug::LogError("chat: a draw of " + std::to_string(i) + " is outside 0.." +
                    std::to_string(n - 1) + "; showing the first entry");
    return 0;
  }
  return i;
}

// `index` must come from a DrawIndex over this same set. On -1 the image keeps the sprite it
// already has, whereas the text fields are cleared in that case.
void ShowSprite(const Ref<Image>& image, const std::vector<std::string>& set, int index) {
  if (index < 0) return;
  image->sprite = set[static_cast<size_t>(index)];
}

}  // namespace

std::shared_ptr<const ChatLists> LoadChatLists(std::string_view folder) {
  const std::string shipped = folder.empty() ? Files::ShippedDataPath() : std::string(folder);
  auto lists = std::make_shared<ChatLists>();
  LoadList(shipped, chat_assets::kUnisexNicknames, lists->unisex,
           &UnisexNicknameList::unisex_UserNickname, "unisex_UserNickname");
  LoadList(shipped, chat_assets::kMaleNicknames, lists->male, &MaleNicknameList::male_UserNickname,
           "male_UserNickname");
  LoadList(shipped, chat_assets::kFemaleNicknames, lists->female,
           &FemaleNicknameList::female_UserNickname, "female_UserNickname");
  LoadList(shipped, chat_assets::kComments, lists->comments, &CommentsList::CommentList,
           "CommentList");
  LoadList(shipped, chat_assets::kCommentsEn, lists->commentsEn, &CommentsList::CommentList,
           "CommentList");
  return lists;
}

const CommentsList& ChatLists::CommentsShown() const {
  return Localization::Language() == "it" ? comments : commentsEn;
}

const ChatSprites& DefaultChatSprites() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers that hold on to it.
  static const ChatSprites sprites = [] {
    ChatSprites s;
    // Appends the ids numbered 0 to n - 1, so the first call below gives "chat/bg_0" to
    // "chat/bg_7".
    auto ids = [](std::vector<std::string>& out, const char* prefix, int n) {
      for (int i = 0; i < n; ++i) out.push_back(std::string(prefix) + std::to_string(i));
    };
    // Kept in step with the pictures front/chat_avatars draws.
    ids(s.backgroudSprite, "chat/bg_", 8);
    ids(s.unisexSprite, "chat/avatar_u_", 8);
    ids(s.maleSprite, "chat/avatar_m_", 8);
    ids(s.femaleSprite, "chat/avatar_f_", 8);
    return s;
  }();
  return sprites;
}

namespace {

float HeightAgainst(const RectTransform& lrt, const Rect& a) {
  Rect l;
  Vector2 size;
  lrt.CanvasRectAndSize(l, size);
  // Canvas units per local unit of the line: the chat may sit in a scaled panel.
  const float scale = size.y > 1e-6f ? l.h / size.y : 1.0f;
  if (!(scale > 1e-6f)) return 0;
  const float lineTopAboveArea = (a.y - l.y) / scale;  // canvas y runs down
  return DataCommentGenerator::kFadeHeight + lineTopAboveArea;
}

// A result's chat holds up to a hundred lines, each measuring itself against the same area in
// every physics step. The physics step only fades lines and queues their destruction (nothing
// in it moves the chat), so the area's rectangle is measured once per step, scene and area.
struct AreaThisStep {
  Ref<GameObject> area;
  uint64_t loads = 0;
  int frame = 0;
  float fixedTime = 0;
  bool hasRect = false;
  Rect rect;
};

bool AreaRectThisStep(const GameObject& area, Rect& rect) {
  thread_local AreaThisStep last;
  const uint64_t loads = SceneManager::LoadCount();
  const int frame = Time::frameCount();
  const float fixedTime = Time::fixedTime();
  if (last.area.Get() != &area || last.loads != loads || last.frame != frame ||
      std::memcmp(&last.fixedTime, &fixedTime, sizeof fixedTime) != 0) {
    const auto* art = area.GetComponent<RectTransform>();
    last.area = const_cast<GameObject*>(&area);
    last.loads = loads;
    last.frame = frame;
    last.fixedTime = fixedTime;
    last.hasRect = art != nullptr;
    if (art) last.rect = art->CanvasRect();
  }
  rect = last.rect;
  return last.hasRect;
}

}  // namespace

float ChatHeightOf(const GameObject& line, const GameObject& area) {
  const auto* lrt = line.GetComponent<RectTransform>();
  const auto* art = area.GetComponent<RectTransform>();
  if (!lrt || !art) return 0;
  return HeightAgainst(*lrt, art->CanvasRect());
}

float ChatHeightThisStep(const GameObject& line, const GameObject& area) {
  const auto* lrt = line.GetComponent<RectTransform>();
  Rect a;
  if (!AreaRectThisStep(area, a) || !lrt) return 0;
  return HeightAgainst(*lrt, a);
}

// Twelve percent of the saved likes, rounded down: 250 gives 30, while 8 gives 0.96 and so 0.
float DataCommentGenerator::LikesCeiling(float likes) {
  const float m = std::floor((likes / 100.0f) * 12.0f);
  if (!(m >= 1.0f)) return 0;  // also NaN
  // A damaged preference must not ask for a draw beyond the int range.
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  return std::min(m, kMax);
}

void DataCommentGenerator::OnEnable() {
  if (filled_) return;  // drawn once: a line does not change afterwards
  filled_ = true;
  // Must come before GeneraData, which dereferences `lists`; this step replaces a null one.
  CaricaJson();
  GeneraData();
}

void DataCommentGenerator::CaricaJson() {
  if (!lists) {
    Debug::LogError("chat: a comment line has no lists; it stays empty");
    // With empty lists every text draw below returns -1 and writes an empty string, so the later
    // steps need no null check.
    lists = std::make_shared<ChatLists>();
  }
  maxUnisexNickSize = static_cast<int>(lists->unisex.unisex_UserNickname.size());
  maxMaleNickSize = static_cast<int>(lists->male.male_UserNickname.size());
  maxFemaleNickSize = static_cast<int>(lists->female.female_UserNickname.size());
}

void DataCommentGenerator::GeneraData() {
  maxBackgroundSpriteSize = static_cast<int>(sprites->backgroudSprite.size());
  // The draws run in a fixed order: background, kind, avatar set, avatar, nickname, comment,
  // likes. Reordering them changes which queued random value reaches which field; an empty list or
  // set takes no value.
  randBackgroundSprite = DrawIndex(sprites->backgroudSprite.size());
  ShowSprite(backgroudAvatarPhoto, sprites->backgroudSprite, randBackgroundSprite);

  // The kind picks the nickname list and limits the avatars: a male nickname never gets a female
  // avatar, nor the reverse. With even draws a unisex avatar appears in 1/9 + 1/6 + 1/6 = 4/9 of
  // lines, and male and female ones in 5/18 each.
  randGenereCommento = Random::Range(0, 3);
  switch (randGenereCommento) {
    case 0:
      randomValue = Random::Range(0, 3);
      if (randomValue == 0)
        GeneraUnisexAvatar();
      else if (randomValue == 1)
        GeneraMaleAvatar();
      else
        GeneraFemaleAvatar();
      GeneraUnisexNickname();
      break;
    case 1:
      randomValue = Random::Range(0, 2);
      if (randomValue == 0)
        GeneraMaleAvatar();
      else
        GeneraUnisexAvatar();
      GeneraMaleNickname();
      break;
    default:
      randomValue = Random::Range(0, 2);
      if (randomValue == 0)
        GeneraFemaleAvatar();
      else
        GeneraUnisexAvatar();
      GeneraFemaleNickname();
      break;
  }
  GeneraCommento();
  GeneraNumeroLike();
}

void DataCommentGenerator::GeneraUnisexAvatar() {
  maxUnisexAvatarSize = static_cast<int>(sprites->unisexSprite.size());
  randUnisexSprite = DrawIndex(sprites->unisexSprite.size());
  ShowSprite(avatarImagePhoto, sprites->unisexSprite, randUnisexSprite);
}
void DataCommentGenerator::GeneraMaleAvatar() {
  maxMaleAvatarSize = static_cast<int>(sprites->maleSprite.size());
  randMaleSprite = DrawIndex(sprites->maleSprite.size());
  ShowSprite(avatarImagePhoto, sprites->maleSprite, randMaleSprite);
}
void DataCommentGenerator::GeneraFemaleAvatar() {
  maxFemaleAvatarSize = static_cast<int>(sprites->femaleSprite.size());
  randFemaleSprite = DrawIndex(sprites->femaleSprite.size());
  ShowSprite(avatarImagePhoto, sprites->femaleSprite, randFemaleSprite);
}

// The three nickname methods share `randNickname` and the text field, so the index only has
// meaning together with the list chosen for this line.
void DataCommentGenerator::GeneraUnisexNickname() {
  const auto& list = lists->unisex.unisex_UserNickname;
  randNickname = DrawIndex(list.size());
  nicknameText->text = randNickname < 0 ? std::string() : list[randNickname].unisexNick;
}
void DataCommentGenerator::GeneraMaleNickname() {
  const auto& list = lists->male.male_UserNickname;
  randNickname = DrawIndex(list.size());
  nicknameText->text = randNickname < 0 ? std::string() : list[randNickname].maleNick;
}
void DataCommentGenerator::GeneraFemaleNickname() {
  const auto& list = lists->female.female_UserNickname;
  randNickname = DrawIndex(list.size());
  nicknameText->text = randNickname < 0 ? std::string() : list[randNickname].femaleNick;
}

void DataCommentGenerator::GeneraCommento() {
  const auto& list = lists->CommentsShown().CommentList;
  maxCommentSize = static_cast<int>(list.size());
  randComment = DrawIndex(list.size());
  commentText->text = randComment < 0 ? std::string() : list[randComment].comment;
}

void DataCommentGenerator::GeneraNumeroLike() {
  likes = PlayerPrefs::GetFloat(pref::likesRewardVlip, 0.0f);
  // Taken before `likes` is reused: from here the field holds this line's drawn value instead of
  // the saved total.
  likesMaxValue = LikesCeiling(likes);
  if (likesMaxValue >= 1.0f) {
    likes = Random::Range(0.0f, likesMaxValue);
    // The cast drops the fraction, so a draw of 17.8 shows 17. The clamp keeps the value within
    // the ceiling, which LikesCeiling holds inside the int range.
    likesInt = static_cast<int>(std::clamp(likes, 0.0f, likesMaxValue));
  } else {
    likesInt = 0;
  }
  likesText->text = std::to_string(likesInt);
}

void DataCommentGenerator::FixedUpdate() {
  GameObject* line = comment.Get();
  GameObject* area = chatArea.Get();
  if (!line || !area) return;
  ypos = ChatHeightThisStep(*line, *area);
  if (ypos > kGoneHeight) {
    if (CanvasGroup* g = alphaComment.Get()) g->alpha = 0;
    Destroy(*line);
    return;
  }
  CanvasGroup* group = alphaComment.Get();
  if (!group) return;
  if (ypos > kFadeHeight) {
    // Faded here rather than by a tween: a line starting its fade mid-scroll makes nothing.
    if (!fading_) {
      fading_ = true;
      fadeStart_ = Time::fixedTime();
      group->alpha = 1;
    }
    group->alpha = std::max(0.0f, 1.0f - (Time::fixedTime() - fadeStart_) / kFadeSeconds);
  }
}

}  // namespace vz
