// The live chat of the result panel: builds the chat area (viewport, the container tagged
// "chat", the no-comments text with its start control, and the feed's components) into an
// area of the result panel. The result panel wires its result component and starts the feed.
#pragma once

namespace vz {
class AttivaDestroyerBTN;
class AvviaGeneraCommenti;
class Button;
class ChatMovement;
class CommentGenerator;
class GameObject;
class Reward_Script;
class Transform;
}  // namespace vz

namespace vz::scenes {

// The line's texts, for the check that every shipped nickname and comment fits its row.
namespace chat_layout {
inline constexpr float kMinAreaWidth = 430;  // the narrowest chat area the lists are written for
inline constexpr int kNicknameFont = 20, kCommentFont = 22, kLikesFont = 19;
// Widths of the nickname and comment rows in a chat area `areaWidth` wide.
inline constexpr float NicknameWidth(float areaWidth) {
  return areaWidth - 234;
}
// The like count's row: 7 digits, 12 % of a result of up to 83 million likes.
inline constexpr float LikesWidth = 88;
inline constexpr float CommentWidth(float areaWidth) {
  return areaWidth - 114;
}
}  // namespace chat_layout

struct ChatView {
  GameObject* area = nullptr;              // "ChatArea", stretched over the parent
  CommentGenerator* generator = nullptr;   // the feed: reads the comment count of `reward`
  AvviaGeneraCommenti* starter = nullptr;  // StartGeneraCommenti(): starts the chat
  AttivaDestroyerBTN* clearer = nullptr;   // DestroyCommenti(): clears it at once
  ChatMovement* movement = nullptr;        // its object is on while the chat scrolls
  Button* startButton = nullptr;           // the player's start control in the idle area
};

// `parent` is a node with a RectTransform inside the result panel; the chat fills it (build
// it inactive or active: everything of the chat starts idle). `reward` is the panel's result
// component, source of the comment count (may be null and set later on `generator`).
ChatView BuildChatView(Transform& parent, Reward_Script* reward);

}  // namespace vz::scenes
