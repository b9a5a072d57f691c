// The runtime's state behind Runtime: every object, the hierarchy-order snapshot the
// phases iterate, time, scenes, sequences, tweens and input. Internal to engine/.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tween.h"

namespace vz {
class Selectable;
class ScrollRect;
class InputField;
class Camera;

struct AsyncAccess {
  // Write access to an AsyncOperation's state, for the runtime.
  static std::string& scene(AsyncOperation& op) { return op.scene_; }
  static float& progress(AsyncOperation& op) { return op.progress_; }
  static int& frames(AsyncOperation& op) { return op.frames_; }
  static bool& done(AsyncOperation& op) { return op.done_; }
};

namespace detail {

struct World {
  // ---- objects
  std::vector<std::unique_ptr<GameObject>> objects;  // owner; GameObject::worldIndex_
  std::vector<GameObject*> persistentRoots;
  std::vector<GameObject*> sceneRoots;
  std::string activeScene;
  int spawnDepth = 0;

  // Hierarchy-order snapshot of every component, rebuilt lazily when the structure
  // changed and no phase is iterating. Phases only read it, so hooks may change the
  // tree freely; components are freed only outside phases (steps 1 and 10).
  bool orderDirty = true;
  int traversing = 0;
  std::vector<Component*> order, updateList, lateList, fixedList;
  // Every Canvas of the snapshot, active or not: their highest sorting order bounds a hit test.
  std::vector<const Component*> canvases;
  // The components of `order` that own a sequence list, in the same order: sequences step over
  // these only, not over every component of the scene. Refiltered when `order` is rebuilt or a
  // component makes its first list.
  std::vector<Component*> sequenceOwners;
  bool sequenceOwnersDirty = true;
  // The components of each hook list that are enabled and started, in the same order, each
  // beside its hook: a phase walks these and nothing else. Kept exact as components switch
  // (LiveChanged), also while a phase walks the list: a switch behind the walk waits for the
  // next frame, one ahead of it is seen when the walk gets there, as in a walk of the whole list.
  struct LiveList {
    struct Entry {
      Component* c;
      HookCall call;
    };
    std::vector<Entry> items;
    std::vector<uint32_t> at;  // each one's position in its whole list
    // While a phase walks it: the item being called. An edit during that call sets `edited`,
    // `next` (the walk's next item, moved with the edits) and `lastAt` (the whole-list
    // position of the one being called); the walk then goes on from `next`.
    size_t current = 0, next = 0;
    int64_t lastAt = -1;
    bool walking = false, edited = false;
  };
  LiveList updateLive, lateLive, fixedLive;
  bool liveDirty = true;  // refiltered in full before the next walk
  int liveEdits = 0;      // edits outside phases since the last filtering
  static constexpr int kLiveEditsBeforeRefilter = 32;
  // `c` (with hooks) became live or stopped being live (enabled and started).
  void LiveChanged(Component& c, bool live);
  // Puts `c` into (or takes it out of) one live list, keeping a running walk right.
  void PlaceLive(const std::vector<Component*>& list, LiveList& lv, Component& c, bool live,
                 HookCall call);
  void RefilterLive();              // rebuilds the live lists from the hook lists
  void RebuildOrder();              // rebuilds the hierarchy-order snapshot
  // The UI roles on g and below it (kUiRect, kUiCanvas), noted on g as well.
  uint8_t AppendOrder(GameObject& g);
  static bool UiBelow(const GameObject& g) { return g.uiBelow_; }
  static bool CanvasBelow(const GameObject& g) { return g.canvasBelow_; }
  static uint8_t UiRoles(const GameObject& g) { return g.uiRoles_; }
  static uint8_t UiRoles(const Component& c) { return c.uiRoles_; }
  static const Component* FirstRect(const GameObject& g) { return g.firstRect_; }
  void EnsureOrder() {
    if (orderDirty && traversing == 0) RebuildOrder();
  }

  // ---- lifecycle
  uint32_t startGeneration = 1;
  int pendingStarts = 0;
  std::deque<std::vector<GameObject*>> activationBuffers;
  int activationDepth = 0;
  void RefreshSubtree(GameObject& root);  // updates activeInHierarchy below root, with the hooks
  void SyncComponent(Component& c);       // Awake, OnEnable or OnDisable as its state asks
  void WakeAll();                         // after a spawn scope or a scene build
  std::vector<GameObject*> wakeList, relinkList;
  // Objects made inside a spawn scope and not woken yet: a spawn wakes these, not the world.
  std::vector<GameObject*> dormantObjects, wakingBuffer, wakeRoots;

  // ---- destruction
  std::vector<GameObject*> destroyQueue;
  std::vector<GameObject*> graveyard;
  std::vector<GameObject*> dyingBuffer;
  int destroying = 0;  // inside DestroyBatch (hooks running)
  // The paths along the current branch of a destroy batch, each built from its parent's when
  // first asked for. Entries keep their strings' room from batch to batch.
  struct PathChain {
    struct Link {
      const Transform* t = nullptr;
      std::string path;
      bool built = false;
    };
    std::vector<Link> links;
    size_t size = 0;
    void Reset() { size = 0; }
    size_t Enter(const GameObject& g);  // g's place, its parent's branch kept
    size_t Push(const Transform* t);  // a link for t, its path not built yet
    const std::string& Built(size_t k);  // the path of link k, as GameObject::Path gives it
  };
  PathChain pathChain;
  // OnDisable, then OnDestroy below the roots; memory kept until FreeGraveyard.
  void DestroyBatch(const GameObject* const* roots, size_t count);
  void FreeGraveyard();        // frees what DestroyBatch left
  void DestroyEverything();    // every object, persistent set too, with the hooks
  void DestroyQueued();        // step 10: every Destroy asked for so far
  void Detach(GameObject& g);  // unlinks g from its parent or root list

  // ---- time
  double gameTime = 0, realTime = 0, fixedTime = 0, fixedAccumulator = 0;
  float dt = 0, unscaledDt = 0;
  int64_t frame = 0;  // 64 bits: a counter that cannot overflow in any run
  int phase = 0;      // 1..10 inside Frame, 0 outside
  bool inFixed = false;
  bool inFrame = false;

  // ---- application
  bool paused = false, focused = true, quitRequested = false;
  int targetFrameRate = -1;
  int pixelLightCount = 4;

  // ---- scenes
  bool hasPendingLoad = false;
  std::string pendingLoad;
  std::deque<AsyncOperation> asyncOps;
  AsyncOperation* pendingAsync = nullptr;   // the one in flight; at most one
  int64_t asyncAskedFrame = 0;              // its progress starts with the next frame
  void ApplyLoad(const std::string& name);  // replaces the scene with the one built by name

  // ---- sequences
  int liveSequences = 0;
  void StepSequences();  // step 6

  // ---- tweens
  std::vector<std::unique_ptr<TweenHandle>> tweens;
  // Finished handles kept for the next tweens: an arrow that bobs or a text that floats up
  // every few seconds allocates nothing once warmed up.
  std::vector<std::unique_ptr<TweenHandle>> spareTweens;
  int nextTweenId = 1;
  TweenHandle& NewTween();  // a handle from the spares, or a new one
  void StepTweens();        // step 7

  // ---- input
  struct Finger {
    int id;
    Vector2 pos, lastPos;
    double lastChange;
    bool beganPending, releasePending, moved;
  };
  enum class FingerOp { Down, Move, Up };
  struct FingerEvent {
    FingerOp op;
    int id;
    Vector2 pos;
  };
  struct Press {
    int fingerId;
    Vector2 start;
    float maxMove;
    Ref<Selectable> target;
    Ref<ScrollRect> scroll;
  };
  std::vector<TouchPoint> touches, explicitTouches;
  bool hasExplicitTouches = false;
  std::vector<Finger> fingers;
  std::vector<FingerEvent> fingerEvents;
  std::vector<Press> presses;
  Ref<InputField> focusedField;
  bool backPending = false, backPressed = false, backHeld = false, backHeldNext = false;
  bool backUsed = false;  // this frame's press has been handled (Input::UseBack)
  Vector2 screenSize{1080, 1920};
  float canvasHeight = 1920;  // UI canvas height (engine/ui.h)
  void StepInput();           // step 4: this frame's touches, back key and taps
  void HandleTaps();          // presses, drags and taps on the controls
  void ExpireInput();         // as a frame begins: the last frame's presses and lifts are over

  // ---- thread hand-over
  std::vector<std::function<void()>> drainBuffer;
  void DrainPosted();  // step 9

  void RunFrame(float wallDelta);  // one frame, steps 1 to 10
  // One per-frame phase over its hook list, in hierarchy order.
  template <void (Component::*Hook)()>
  void RunHookList(std::vector<Component*> World::*which, LiveList World::*live,
                   const char* name);

  // ---- render
  Ref<Camera> mainCamera;  // last answer of Camera::main(), checked before reuse

  // ---- helpers
  template <class F>
  void ForEachObject(F&& f);  // persistent set first, pre-order; f returns false to stop
  // Pause, focus or quit to every active component.
  void SendApplicationEvent(int kind, bool value);
};

// What a finger pressing at a screen point holds: UI::SelectableAt and UI::ScrollRectAt from
// one hit test.
void PressTargetsAt(Vector2 screenPoint, Selectable*& control, ScrollRect*& scroll);

World& W();            // the current runtime's world (throws when none)
World* WorldOrNull();  // the same, nullptr when none
// Runs a hook inside the catch: the rest of the hook is skipped, nothing else.
void Guarded(Component& c, void (Component::*hook)(), const char* name);
void ReportException(std::string_view where);  // logs the exception being handled
// The same, naming the component and the hook.
void ReportHookException(Component& c, const char* name);
// The per-frame form: the hook is a constant, so the call is a plain virtual call.
template <void (Component::*Hook)()>
inline void CallHook(Component& c, const char* name) {
  try {
    (c.*Hook)();
  } catch (...) {
    ReportHookException(c, name);
  }
}

template <class F>
bool VisitPreOrder(GameObject& g, F& f) {
  if (!f(g)) return false;
  Transform& t = g.transform();
  for (size_t i = 0; i < t.childCount(); ++i)
    if (!VisitPreOrder(t.GetChild(i).gameObject(), f)) return false;
  return true;
}

// The frame's hottest loop starts on a cache line. Left where the linker happened to put it,
// the same walk cost up to a fifth more or not, from one build to the next.
#if defined(__GNUC__) || defined(__clang__)
#define VZ_HOT_LOOP_ALIGN __attribute__((aligned(64)))
#else
#define VZ_HOT_LOOP_ALIGN
#endif
template <void (Component::*Hook)()>
VZ_HOT_LOOP_ALIGN void World::RunHookList(std::vector<Component*> World::*which,
                                          LiveList World::*live, const char* name) {
  EnsureOrder();
  if (liveDirty && traversing == 0 && !orderDirty) RefilterLive();
  ++traversing;
  if (!liveDirty && !(this->*live).walking) {
    LiveList& lv = this->*live;
    lv.walking = true;
    lv.edited = false;
    // The index stays in a register; only an edit (rare) sends the walk back to memory.
    const LiveList::Entry* items = lv.items.data();
    size_t n = lv.items.size();
    for (size_t k = 0; k < n;) {
      lv.current = k;
      const LiveList::Entry e = items[k];
      try {
        e.call(*e.c);
      } catch (...) {
        ReportHookException(*e.c, name);
      }
      if (lv.edited) [[unlikely]] {
        lv.edited = false;
        k = lv.next;
        items = lv.items.data();
        n = lv.items.size();
      } else {
        ++k;
      }
    }
    lv.walking = false;
  } else {
    // Not rebuilt while traversing, so the storage is stable for the whole loop.
    const std::vector<Component*>& v = this->*which;
    Component* const* list = v.data();
    for (size_t i = 0, n = v.size(); i < n; ++i) {
      Component* c = list[i];
      if (c->enabledState_ && c->started_) CallHook<Hook>(*c, name);
    }
  }
  --traversing;
}

template <class F>
void World::ForEachObject(F&& f) {
  for (size_t i = 0; i < persistentRoots.size(); ++i)
    if (!VisitPreOrder(*persistentRoots[i], f)) return;
  for (size_t i = 0; i < sceneRoots.size(); ++i)
    if (!VisitPreOrder(*sceneRoots[i], f)) return;
}

}  // namespace detail
}  // namespace vz
