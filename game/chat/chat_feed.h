// The result panel's live chat feed: seven small components that talk by switching each
// other's objects on and off. Starting the chat makes one line per comment of the result on
// show (at most 100) and then scrolls the container up one line every 6.1 s; at the end, or
// when the scroller is switched off early (the panel closes), the container slides back, the
// lines are destroyed and the no-comments text returns. Built by scenes/chat_view.
#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"

namespace vz {

class Reward_Script;

namespace chat_feed {
inline constexpr const char* kChatTag = "chat";
inline constexpr const char* kChatLineTag = "chatLine";
inline constexpr int kMaxLines = 100;
inline constexpr float kLinePitch = 68.5f;  // local units between two lines, one scroll step
inline constexpr float kStepSeconds = 6.1f;
inline constexpr float kMoveSeconds = 1.0f;
inline constexpr float kMoveDelay = 0.2f;
inline constexpr float kOriginY = -9.0f;  // the container's start height
}  // namespace chat_feed

class ChatMovement;

class CommentGenerator : public Component {
 public:
  VZ_COMPONENT(CommentGenerator)

  Ref<Reward_Script> reward_Script;
  // Where the comment count comes from when no result component is wired (tests, tools).
  std::function<float()> commentsSource;
  Ref<GameObject> chatMovementController;
  Ref<GameObject> chatLine;
  // The line template: builds one line (carrying DataCommentGenerator) under the parent given.
  std::function<GameObject&(Transform& parent)> chatPrefab;
  Ref<GameObject> chatGenerator;
  Ref<GameObject> chatDestroyer;
  int commentCounter = 0;
  int commentGenerated = 0;
  Vector3 commentPosition;

  void OnEnable() override;
  void GeneraComment();
  void CreateComment();
  void CreateCommentIn(GameObject* container);  // `container`: the object tagged for the chat
  // The same, given how many lines already stand in it (counted and kept when unknown).
  void CreateCommentIn(GameObject* container, size_t& standing);
  static constexpr size_t kUncounted = static_cast<size_t>(-1);

  // The comment count of the result on show.
  float CommentsResult() const;
};

class ChatMovement : public Component {
 public:
  VZ_COMPONENT(ChatMovement)

  Ref<GameObject> chatLineDestroyer;
  Ref<CommentGenerator> commentGenerator;
  Ref<GameObject> chatParent;
  Ref<GameObject> originPosition;
  Ref<GameObject> moveComment;
  float ypos = 0;
  int counter = 0;
  Vector3 originParentPos;
  bool destroyLine = false, destroyComment = false;

  void OnEnable() override;
  void OnDisable() override;
  Sequence MoveComments();
  void ActivateOriginPosition();
};

class ChatDestroy : public Component {
 public:
  VZ_COMPONENT(ChatDestroy)

  Ref<GameObject> chatLineDestroyer;
  Ref<GameObject> nessunCommentoText;
  std::vector<Ref<GameObject>> chatLine;
  // The container: lines of a panel that is switched off are not found by tag.
  Ref<GameObject> chatParent;

  void OnEnable() override;
  void Run();  // the clear-up; also run directly when the chat's panel is already off
};

class OriginPosition : public Component {
 public:
  VZ_COMPONENT(OriginPosition)

  Ref<GameObject> chatParent;
  Ref<GameObject> originPosition;
  float originY = chat_feed::kOriginY;

  void OnEnable() override;
  void Run();  // the return move; also run directly when the chat's panel is already off
};

class AvviaGeneraCommenti : public Component {
 public:
  VZ_COMPONENT(AvviaGeneraCommenti)

  Ref<GameObject> chatGenerator;
  Ref<GameObject> nessunCommentoText;
  // Set by the builder: the scroller, so that a start while a chat runs is refused.
  Ref<GameObject> chatMovementController;

  void StartGeneraCommenti();
};

class AttivaDestroyerBTN : public Component {
 public:
  VZ_COMPONENT(AttivaDestroyerBTN)

  Ref<GameObject> chatDestroyer;

  void DestroyCommenti();
};

// A diagnostic: logs the first line's height every frame. Not part of the feed's wiring.
class DEBUG_COMMENT_POSITION : public Component {
 public:
  VZ_COMPONENT(DEBUG_COMMENT_POSITION)
  void Update() override;
};

}  // namespace vz
