// The chat feed's steps. Each begins in an activation or deactivation, as the objects switch
// each other on and off; the lines are all made in the one generation step.
#include "game/chat/chat_feed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/tween.h"
#include "game/production/video_results.h"

namespace vz {

using namespace chat_feed;

// ------------------------------------------------------------ CommentGenerator

float CommentGenerator::CommentsResult() const {
  if (Reward_Script* r = reward_Script.Get()) return r->commentsResult;
  if (commentsSource) return commentsSource();
  Debug::LogError("chat: the feed has no result to read the comment count from");
  return 0;
}

void CommentGenerator::OnEnable() {
  chatDestroyer->SetActive(false);
  GeneraComment();
}

void CommentGenerator::GeneraComment() {
  Debug::Log("Avvio la generazione dei commenti");
  commentCounter = 0;
  const float comments = CommentsResult();
  // The count is a whole number stored as a float; a damaged one (NaN) makes no extra lines.
  commentGenerated = std::isnan(comments)    ? 0
                     : comments >= kMaxLines ? kMaxLines
                                             : static_cast<int>(std::max(comments, -1.0f));
  // At least one line, even for a result without comments. The lines go under the container,
  // after it in the hierarchy: the first object tagged for the chat stays the same one, so it is
  // looked up once (a walk over every object) rather than once a line.
  GameObject* container = GameObject::FindWithTag(kChatTag);
  // Each line made here stands under the container after the last: counted once, then one more
  // a line, instead of a count over all the lines for each new one.
  size_t standing = kUncounted;
  do {
    CreateCommentIn(container, standing);
    ++commentCounter;
  } while (commentCounter < commentGenerated);
  chatMovementController->SetActive(true);
  chatGenerator->SetActive(false);
}

void CommentGenerator::CreateComment() {
  CreateCommentIn(GameObject::FindWithTag(kChatTag));
}

void CommentGenerator::CreateCommentIn(GameObject* container) {
  size_t standing = kUncounted;
  CreateCommentIn(container, standing);
}

void CommentGenerator::CreateCommentIn(GameObject* container, size_t& standing) {
  if (!container) {
    Debug::LogError("chat: no object tagged \"chat\" to hold the comment lines");
    return;
  }
  if (!chatPrefab) {
    Debug::LogError("chat: the feed has no line template");
    return;
  }
  GameObject& line = chatPrefab(container->transform());
  line.transform().SetParent(&container->transform(), false);
  line.transform().SetAsLastSibling();
  line.transform().SetLocalRotation(transform().rotation());
  // The container stacks its lines one under another from its top edge; lines of a chat
  // cleared in this frame are still children until the frame ends, and do not count.
  Transform& stack = container->transform();
  if (standing == kUncounted) {
    standing = 0;
    for (size_t i = 0; i + 1 < stack.childCount(); ++i)
      standing += !stack.GetChild(i).gameObject().destroyPending();
  }
  const size_t index = standing++;
  line.transform().localPosition = commentPosition;
  line.transform().localPosition.y =
      commentPosition.y - kLinePitch * 0.5f - kLinePitch * static_cast<float>(index);
  chatLine = &line;
}

// ------------------------------------------------------------ ChatMovement

namespace {
// Whether switching `g` on runs its activation: its parent is shown.
bool ComesAlive(const GameObject& g) {
  const Transform* parent = g.transform().parent();
  return !parent || parent->gameObject().activeInHierarchy();
}
}  // namespace

void ChatMovement::OnEnable() {
  // A chat started again while the last one's container still slides back would take its
  // steps from mid-slide and jump: finish the slide first.
  GameObject& parent = *chatParent;
  if (Tween::IsTweening(parent))
    if (auto* origin = originPosition->GetComponent<OriginPosition>()) {
      Tween::Cancel(parent);
      parent.transform().localPosition.y = origin->originY;
    }
  ypos = chatParent->transform().localPosition.y;
  originParentPos = chatParent->transform().localPosition;
  counter = 0;
  destroyLine = false;
  destroyComment = false;
  StartCoroutine(MoveComments());
}

Sequence ChatMovement::MoveComments() {
  for (;;) {
    ypos += kLinePitch;
    co_await Wait{kStepSeconds};
    Tween::MoveLocalY(*chatParent, ypos, kMoveSeconds).setEase(Ease::InExpo).setDelay(kMoveDelay);
    const int c = counter;
    ++counter;
    if (c - 1 >= commentGenerator->commentGenerated) {
      moveComment->SetActive(false);
      co_return;
    }
  }
}

void ChatMovement::OnDisable() {
  destroyLine = true;
  destroyComment = true;
  // Switched off with its panel: the chat has ended, and must not start scrolling again
  // when the panel opens for the next result.
  if (GameObject* self = moveComment.Get(); self && self->activeSelf()) self->SetActive(false);
  ActivateOriginPosition();
  GameObject& destroyer = *chatLineDestroyer;
  // With the whole panel switched off the destroyer cannot come alive: clear up now anyway,
  // so a closed panel keeps no lines for the next result. (Asked after the switch-on, it would
  // be off again either way: the clear-up switches itself off.)
  const bool comesAlive = ComesAlive(destroyer);
  destroyer.SetActive(true);
  if (!comesAlive)
    if (auto* d = destroyer.GetComponent<ChatDestroy>()) d->Run();
}

void ChatMovement::ActivateOriginPosition() {
  GameObject& origin = *originPosition;
  const bool comesAlive = ComesAlive(origin);  // its return move switches it off again
  origin.SetActive(true);
  if (!comesAlive)
    if (auto* o = origin.GetComponent<OriginPosition>()) o->Run();
}

// ------------------------------------------------------------ OriginPosition

void OriginPosition::OnEnable() {
  Run();
}

void OriginPosition::Run() {
  GameObject& parent = *chatParent;
  // The last upward move would fight the return: the container must end at its start.
  Tween::Cancel(parent);
  Tween::MoveLocalY(parent, originY, kMoveSeconds).setEase(Ease::InExpo).setDelay(kMoveDelay);
  originPosition->SetActive(false);
}

// ------------------------------------------------------------ ChatDestroy

void ChatDestroy::OnEnable() {
  Run();
}

void ChatDestroy::Run() {
  Debug::Log("destroy script attivato....");
  try {
    std::vector<GameObject*> found = GameObject::FindGameObjectsWithTag(kChatLineTag);
    if (GameObject* parent = chatParent.Get()) {
      Transform& t = parent->transform();
      for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        if (child.CompareTag(kChatLineTag) &&
            std::find(found.begin(), found.end(), &child) == found.end())
          found.push_back(&child);
      }
    }
    chatLine.assign(found.begin(), found.end());
    for (size_t i = 0; i < chatLine.size(); ++i) {
      Debug::Log("Distruggo la chatline n. : " + std::to_string(i));
      if (GameObject* line = chatLine[i].Get()) Destroy(*line);
    }
    chatLine.clear();
  } catch (const MissingReference&) {
    // Logged by the reference; the text and the destroyer's own switch-off still follow.
  } catch (const std::exception& e) {
    Debug::LogError(std::string("chat: clearing the lines failed: ") + e.what());
  }
  nessunCommentoText->SetActive(true);
  chatLineDestroyer->SetActive(false);
}

// ------------------------------------------------------------ buttons

void AvviaGeneraCommenti::StartGeneraCommenti() {
  GameObject* scroller = chatMovementController.Get();
  GameObject& generator = *chatGenerator;
  GameObject& idle = *nessunCommentoText;
  if (scroller && scroller->activeSelf() && idle.activeSelf()) {
    // Its lines were cleared early (DestroyCommenti) while it still scrolled: end that chat
    // first, so the start the player sees works.
    scroller->SetActive(false);
  }
  if (generator.activeSelf() || (scroller && scroller->activeSelf())) {
    Debug::LogWarning("chat: already running; a new start waits for the clear-up");
    return;
  }
  generator.SetActive(true);
  idle.SetActive(false);
}

void AttivaDestroyerBTN::DestroyCommenti() {
  chatDestroyer->SetActive(true);
}

// ------------------------------------------------------------ DEBUG_COMMENT_POSITION

void DEBUG_COMMENT_POSITION::Update() {
  if (GameObject* line = GameObject::FindWithTag(kChatLineTag))
    Debug::LogWarning("CommmentsPositions Y: " + std::to_string(line->transform().position().y));
}

}  // namespace vz
