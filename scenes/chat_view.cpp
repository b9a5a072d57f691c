// The chat area of the result panel and its line template. Lines are 68.5 local units apart,
// the container starts at -9 below the viewport's top edge, and the viewport clips: a line
// fades as its top edge crosses the top of the area (height 1000) and is gone at 1100.
#include "scenes/chat_view.h"

#include <memory>

#include "engine/log.h"
#include "engine/ui.h"
#include "game/chat/chat_feed.h"
#include "game/chat/comment_data.h"
#include "game/production/video_results.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {
namespace {

// With the pitch of 68.5 given above, a card is 62.5 tall.
constexpr float kLineHeight = chat_feed::kLinePitch - 6;  // a small gap between the cards
constexpr float kAvatar = 54;
constexpr Color kAreaColor{0.93f, 0.92f, 0.99f, 1};
// Both are totals over the two sides, since they are subtracted from a stretched width: 20 leaves
// 10 on the left and 10 on the right.
constexpr float kViewportInset = 20, kLineInset = 8;
// The text starts at 74: a margin of 8, the avatar's 54 and a gap of 12.
constexpr float kTextLeft = 8 + kAvatar + 12, kTextRight = 12;
// Measured from the line's right edge. The heart is centred at 22 and 20 wide, so it covers 12 to
// 32, and the count ends 6 units before it.
constexpr float kLikesRight = 38, kLikesWidth = chat_layout::LikesWidth;  // then the heart
constexpr float kNicknameRight = kLikesRight + kLikesWidth + 6;
// The chat_layout widths must match what is really laid out here. For an area of 1000 the comment
// gets 1000 - 20 - 8 - 74 - 12 = 886; changing an inset in one place alone stops the build.
static_assert(chat_layout::NicknameWidth(1000) ==
              1000 - kViewportInset - kLineInset - kTextLeft - kNicknameRight);
static_assert(chat_layout::CommentWidth(1000) ==
              1000 - kViewportInset - kLineInset - kTextLeft - kTextRight);

// Both anchors are set to one point, so size is the real size and not an offset. The position is
// set again after the anchor and pivot, because it is measured between those two.
GameObject& Anchored(Transform& parent, std::string name, Vector2 anchor, Vector2 pivot,
                     Vector2 pos, Vector2 size) {
  GameObject& go = ui::Node(parent, std::move(name), pos, size);
  auto* rt = go.GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->SetAnchoredPosition(pos);
  return go;
}

// One chat line under `parent`: card, round avatar over its background, nickname, likes and
// the comment. Built in a spawn scope so the line fills itself only once it is wired.
GameObject& MakeChatLine(Transform& parent, const std::shared_ptr<const ChatLists>& lists,
                         const Ref<GameObject>& area) {
  // Declared first so that it stays open until the return, after the last field of the generator
  // component has been set.
  SpawnScope scope;
  GameObject& line = ui::Node(parent, "Comment", {0, 0}, {0, kLineHeight});
  line.SetTag(chat_feed::kChatLineTag);
  auto* rt = line.GetComponent<RectTransform>();
  // Stretched across the container's top edge with a fixed height, so the width follows the area:
  // an area of 1000 gives a container of 980 and a line of 972.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {-kLineInset, kLineHeight};
  // One group over the whole line, so a single alpha fades card, pictures and texts together.
  CanvasGroup& group = line.AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;  // the chat is watched, not tapped

  Image& card = ui::FullImage(line.transform(), "CommentLine", ui::colors::kPaper);
  card.sprite = "rounded";
  card.raycastTarget = false;
  // Same centre and size as the avatar that follows. It is created first so that it is drawn
  // beneath the picture.
  Image& bg = Anchored(line.transform(), "BackgroudAvatarPhoto", {0, 0.5f}, {0.5f, 0.5f},
                       {8 + kAvatar / 2, 0}, {kAvatar, kAvatar})
                  .AddComponent<Image>();
  bg.color = ui::colors::kPaper;
  bg.sprite = "circle";
  bg.raycastTarget = false;
  Image& avatar = Anchored(line.transform(), "AvatarImagePhoto", {0, 0.5f}, {0.5f, 0.5f},
                           {8 + kAvatar / 2, 0}, {kAvatar, kAvatar})
                      .AddComponent<Image>();
  avatar.color = ui::colors::kPaper;
  avatar.raycastTarget = false;

  GameObject& nickNode =
      Anchored(line.transform(), "NicknameText", {0, 0.5f}, {0, 0.5f}, {kTextLeft, 14}, {0, 32});
  // Moving the right anchor turns the width into a margin: the line's width less the text's left
  // offset and the room for likes and heart. The left pivot keeps the text starting at 74.
  nickNode.GetComponent<RectTransform>()->anchorMax = {1, 0.5f};
  nickNode.GetComponent<RectTransform>()->sizeDelta = {-(kTextLeft + kNicknameRight), 32};
  Text& nick = nickNode.AddComponent<Text>();
  nick.fontSize = chat_layout::kNicknameFont;
  nick.color = ui::colors::kPrimary;
  nick.alignment = Text::Left;
  // A line has a fixed height with one row for the nickname and one for the comment, so a long
  // text must not wrap into the other row.
  nick.wrap = false;
  // Anchored and pivoted on the right, so its edge by the heart stays put whatever the number of
  // digits.
  Text& likes = Anchored(line.transform(), "LikesText", {1, 0.5f}, {1, 0.5f}, {-kLikesRight, 14},
                         {kLikesWidth, 32})
                    .AddComponent<Text>();
  likes.fontSize = chat_layout::kLikesFont;
  likes.color = ui::colors::kMuted;
  likes.alignment = Text::Right;
  likes.wrap = false;
  Image& heart =
      Anchored(line.transform(), "LikesIcon", {1, 0.5f}, {0.5f, 0.5f}, {-22, 14}, {20, 20})
          .AddComponent<Image>();
  heart.sprite = "chat/heart";
  heart.color = ui::colors::kPrimary;
  heart.raycastTarget = false;
  GameObject& commentNode =
      Anchored(line.transform(), "CommentText", {0, 0.5f}, {0, 0.5f}, {kTextLeft, -13}, {0, 34});
  auto* crt = commentNode.GetComponent<RectTransform>();
  crt->anchorMax = {1, 0.5f};
  // The lower row has no likes or heart, so the comment runs on to the right margin: 972 - 74 - 12
  // = 886 in an area of 1000.
  crt->sizeDelta = {-(kTextLeft + kTextRight), 34};
  Text& text = commentNode.AddComponent<Text>();
  text.fontSize = chat_layout::kCommentFont;
  text.color = ui::colors::kInk;
  text.alignment = Text::Left;
  text.wrap = false;

  DataCommentGenerator& data = line.AddComponent<DataCommentGenerator>();
  data.commentLine = &card.gameObject();
  data.comment = &line;
  // The lists are shared between the lines through the pointer, not copied for each one.
  data.lists = lists;
  data.backgroudAvatarPhoto = &bg;
  data.avatarImagePhoto = &avatar;
  data.alphaComment = &group;
  data.nicknameText = &nick;
  data.commentText = &text;
  data.likesText = &likes;
  // This is the viewport, not the outer chat area: the caller passes viewportRef.
  data.chatArea = area;
  return line;
}

// If either side is missing or under 200, both are replaced: 900 x 150 becomes 600 x 700, so the
// real width is dropped too.
Vector2 SizeOf(Transform& parent) {
  const auto* rt = parent.gameObject().GetComponent<RectTransform>();
  Vector2 s = rt ? rt->RectSize() : Vector2{0, 0};
  if (s.x < 200 || s.y < 200) s = {600, 700};
  return s;
}

}  // namespace

// Builds the visible tree first, then the controller objects, then the links between them. The
// area's measured size is used for the warning and for the idle text and button; the lines stretch
// by their anchors.
ChatView BuildChatView(Transform& parent, Reward_Script* reward) {
  ChatView v;
  const Vector2 size = SizeOf(parent);
  // Only a warning: the chat is still built at this width.
  if (size.x < chat_layout::kMinAreaWidth)
    Debug::LogWarning("chat: an area " + std::to_string(static_cast<int>(size.x)) +
                      " wide cuts the longer comments; the lists are written for " +
                      std::to_string(static_cast<int>(chat_layout::kMinAreaWidth)));
  GameObject& area = ui::FullNode(parent, "ChatArea");
  v.area = &area;
  Image& bg = area.AddComponent<Image>();
  bg.color = kAreaColor;
  bg.sprite = "rounded";
  bg.raycastTarget = false;

  GameObject& viewport = ui::FullNode(area.transform(), "ChatViewport");
  viewport.GetComponent<RectTransform>()->sizeDelta = {-kViewportInset, -kViewportInset};
  ScrollRect& scroll = viewport.AddComponent<ScrollRect>();
  scroll.horizontal = false;  // the feed moves the container itself
  scroll.vertical = false;

  // Zero height is enough, because the lines hang from its top edge and the container is moved as
  // a whole.
  GameObject& container = ui::Node(viewport.transform(), "ChatParent", {0, 0}, {0, 0});
  container.SetTag(chat_feed::kChatTag);
  auto* crt = container.GetComponent<RectTransform>();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 0};
  crt->SetAnchoredPosition({0, chat_feed::kOriginY});
  scroll.content = &container;

  // A child of the area and not of the moving container, so it stays in place. The start button is
  // its child in turn, so hiding the text hides the button as well.
  Text& idle = ui::MakeText(area.transform(), "NessunCommentoText", ui::Phrase("NessunCommento"),
                            {0, 60}, {size.x - 60, 90}, 36, ui::colors::kMuted);
  Button& start = ui::MakeButton(
      idle.transform(), "AvviaCommentiButton", ui::Phrase("AvviaCommenti"), {0, -120},
      {std::min(size.x - 80, 460.0f), 110}, ui::colors::kSecondary, {}, 36);
  v.startButton = &start;

  // Generating, moving, clearing and resetting have an object each, so one can be switched on or
  // off without the others. All four are switched off before their components are added.
  GameObject& generatorObject = GameObject::Create("ChatGenerator", &area.transform());
  GameObject& movementObject = GameObject::Create("ChatMovementController", &area.transform());
  GameObject& destroyerObject = GameObject::Create("ChatDestroyer", &area.transform());
  GameObject& originObject = GameObject::Create("OriginPosition", &area.transform());
  for (GameObject* o : {&generatorObject, &movementObject, &destroyerObject, &originObject})
    o->SetActive(false);

  CommentGenerator& generator = generatorObject.AddComponent<CommentGenerator>();
  // A null reward leaves the generator's field at its default.
  if (reward) generator.reward_Script = reward;
  generator.chatMovementController = &movementObject;
  generator.chatGenerator = &generatorObject;
  generator.chatDestroyer = &destroyerObject;
  // Loaded once per view. The factory below captures the pointer by value, which keeps the lists
  // alive after this function returns.
  std::shared_ptr<const ChatLists> lists = LoadChatLists();
  Ref<GameObject> viewportRef = &viewport;
  // Serves as the prefab: the generator passes the parent and gets back a fully wired new line.
  generator.chatPrefab = [lists, viewportRef](Transform& p) -> GameObject& {
    return MakeChatLine(p, lists, viewportRef);
  };
  v.generator = &generator;

  ChatMovement& movement = movementObject.AddComponent<ChatMovement>();
  movement.chatLineDestroyer = &destroyerObject;
  movement.commentGenerator = &generator;
  movement.chatParent = &container;
  movement.originPosition = &originObject;
  // The component's own object, as with chatGenerator above and the destroyer and origin links
  // below.
  movement.moveComment = &movementObject;
  v.movement = &movement;

  ChatDestroy& destroy = destroyerObject.AddComponent<ChatDestroy>();
  destroy.chatLineDestroyer = &destroyerObject;
  // The destroyer and the starter hold the same idle object, so the text and its button are one
  // shared state between clearing and starting the chat.
  destroy.nessunCommentoText = &idle.gameObject();
  destroy.chatParent = &container;

  OriginPosition& origin = originObject.AddComponent<OriginPosition>();
  origin.chatParent = &container;
  origin.originPosition = &originObject;

  AvviaGeneraCommenti& starter = start.gameObject().AddComponent<AvviaGeneraCommenti>();
  starter.chatGenerator = &generatorObject;
  starter.nessunCommentoText = &idle.gameObject();
  starter.chatMovementController = &movementObject;
  Ref<AvviaGeneraCommenti> starterRef = &starter;
  start.AddListener([starterRef] { starterRef->StartGeneraCommenti(); });
  v.starter = &starter;

  // Sits on the area, which is not switched off here, while the destroyer object it refers to
  // starts inactive.
  AttivaDestroyerBTN& clearer = area.AddComponent<AttivaDestroyerBTN>();
  clearer.chatDestroyer = &destroyerObject;
  v.clearer = &clearer;
  return v;
}

}  // namespace vz::scenes
