// The frame loop and the lifecycle machinery: activation, Start batches, destruction,
// scene replacement, sequences, input and the thread hand-over. Every traversal runs
// over a snapshot (the hierarchy-order list, or a per-call subtree buffer), so hooks may
// change the tree at any time; memory is released only between phases.
#include "engine/runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vz {

namespace {
// The runtime that the free functions act on. Each new Runtime takes this place and remembers the
// one before it in previous_, so runtimes can be nested.
Runtime* g_current = nullptr;
// Every scene built in this process (SceneManager::LoadCount); main thread only.
uint64_t g_sceneLoads = 0;

// One queue for the process, not one per Runtime, so that any thread can post without knowing
// which game runs. The flag lets a frame with nothing posted skip the lock.
struct PostQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> items;
  std::atomic<bool> any{false};
};
PostQueue& Posted() {
  static PostQueue q;
  return q;
}

// What other threads handed to a game that has ended must not reach the next one.
void DiscardPosted() {
  PostQueue& q = Posted();
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // Swapped out rather than cleared under the lock: destroying a closure runs foreign
    // destructors, and one that posts again would wait for this mutex forever.
    dropped.swap(q.items);
    q.any.store(false, std::memory_order_release);
  }
}  // the closures die here, outside the lock

// Built on first use, so a static initializer in another source file can register a scene before
// this file's own globals are set up.
std::map<std::string, SceneBuilder, std::less<>>& Registry() {
  static std::map<std::string, SceneBuilder, std::less<>> r;
  return r;
}

constexpr double kWaitTolerance = 1e-5;  // float deltas summed in double
}  // namespace

namespace detail {

// For callers that have a sensible answer without a runtime. W() is for those that need one: it
// logs and throws.
World* WorldOrNull() {
  return g_current ? &g_current->world() : nullptr;
}

World& W() {
  return Runtime::Current().world();
}

// Must be called from inside a catch block: it rethrows the current exception to sort it by type,
// and a bare throw without one ends the program.
void ReportException(std::string_view where) {
  try {
    throw;
  } catch (const MissingReference&) {
    // already logged where it was used
  } catch (const std::exception& e) {
    Debug::LogError("exception in " + std::string(where) + ": " + e.what());
  } catch (...) {
    Debug::LogError("unknown exception in " + std::string(where));
  }
}

void ReportHookException(Component& c, const char* name) {
  ReportException(std::string(c.TypeName()) + "." + name + " on '" + c.gameObject().Path() + "'");
}

// An exception ends this one hook and not the frame. The callers set their state flags before
// calling, so a hook that threw is not tried again.
void Guarded(Component& c, void (Component::*hook)(), const char* name) {
  try {
    (c.*hook)();
  } catch (...) {
    ReportHookException(c, name);
  }
}

double GameTimeNow() {
  World* w = WorldOrNull();
  return w ? w->gameTime : 0;
}
double RealTimeNow() {
  World* w = WorldOrNull();
  return w ? w->realTime : 0;
}
int64_t FrameNow() {
  World* w = WorldOrNull();
  return w ? w->frame : 0;
}
void LogSequenceException() {
  ReportException("sequence");
}

[[noreturn]] void ThrowMissingReference(std::string_view type, const Liveness* life) {
  std::string msg = "missing reference: " + std::string(type);
  // No liveness record means the Ref was never given a target, was set to null or was moved from.
  // Otherwise the text was stored by DestroyBatch while the target could still name itself.
  if (!life)
    msg += " (not set)";
  else
    msg += " (destroyed: " + (life->what.empty() ? std::string("?") : life->what) + ")";
  Debug::LogError(msg);
  throw MissingReference(msg);
}

// ------------------------------------------------------------ order snapshot

uint8_t World::AppendOrder(GameObject& g) {
  uint8_t below = g.uiRoles_ & (kUiRect | kUiCanvas);
  if (g.hooksAny_ == 0 && !(g.uiRoles_ & kUiCanvas)) {
    // Nothing of it goes into another list: the components themselves need not be read.
    for (auto& c : g.components_) order.push_back(c.get());
  } else {
    for (auto& c : g.components_) {
      Component* p = c.get();
      order.push_back(p);
      if (p->hooks_ & kHookUpdate) updateList.push_back(p);
      if (p->hooks_ & kHookLateUpdate) lateList.push_back(p);
      if (p->hooks_ & kHookFixedUpdate) fixedList.push_back(p);
      if (p->uiRoles_ & kUiCanvas) canvases.push_back(p);
    }
  }
  for (Transform* t : g.transform_.children_) below |= AppendOrder(*t->gameObject_);
  g.uiBelow_ = (below & kUiRect) != 0;
  g.canvasBelow_ = (below & kUiCanvas) != 0;
  return below;
}

void World::RebuildOrder() {
  order.clear();
  updateList.clear();
  lateList.clear();
  fixedList.clear();
  canvases.clear();
  for (GameObject* g : persistentRoots) AppendOrder(*g);
  for (GameObject* g : sceneRoots) AppendOrder(*g);
  orderDirty = false;
  sequenceOwnersDirty = true;
  liveDirty = true;
}

namespace {
template <void (Component::*Hook)()>
void VirtualHook(Component& c) {
  (c.*Hook)();
}
HookCall UpdateCall(const HookCalls* calls) {
  return calls ? calls->update : &VirtualHook<&Component::Update>;
}
HookCall LateCall(const HookCalls* calls) {
  return calls ? calls->late : &VirtualHook<&Component::LateUpdate>;
}
HookCall FixedCall(const HookCalls* calls) {
  return calls ? calls->fixed : &VirtualHook<&Component::FixedUpdate>;
}
}  // namespace

void World::RefilterLive() {
  auto filter = [](const std::vector<Component*>& list, LiveList& out, auto callOf) {
    out.items.clear();
    out.at.clear();
    // Room for every entry of the whole list: switching on in a steady frame allocates nothing.
    out.items.reserve(list.size());
    out.at.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (c->enabledState_ && c->started_) {
        out.items.push_back({c, callOf(c->hookCalls_)});
        out.at.push_back(static_cast<uint32_t>(i));
      }
    }
  };
  filter(updateList, updateLive, UpdateCall);
  filter(lateList, lateLive, LateCall);
  filter(fixedList, fixedLive, FixedCall);
  liveDirty = false;
  liveEdits = 0;
}

void World::LiveChanged(Component& c, bool live) {
  if (liveDirty) return;  // a full filtering comes first
  // Outside a phase, many switches at once (a panel closing, a scene going) are cheaper as one
  // filtering before the next phase than as an edit each.
  if (traversing == 0 && (orderDirty || ++liveEdits > kLiveEditsBeforeRefilter)) {
    liveDirty = true;
    return;
  }
  // Otherwise the lists are the order snapshot's, which a phase may be walking: edit them.
  if (c.hooks_ & kHookUpdate) PlaceLive(updateList, updateLive, c, live, UpdateCall(c.hookCalls_));
  if (c.hooks_ & kHookLateUpdate) PlaceLive(lateList, lateLive, c, live, LateCall(c.hookCalls_));
  if (c.hooks_ & kHookFixedUpdate)
    PlaceLive(fixedList, fixedLive, c, live, FixedCall(c.hookCalls_));
}

void World::PlaceLive(const std::vector<Component*>& list, LiveList& lv, Component& c, bool live,
                      HookCall call) {
  const auto it = std::find(list.begin(), list.end(), &c);
  if (it == list.end()) return;  // made after the snapshot: it comes with the next one
  const auto pos = static_cast<uint32_t>(it - list.begin());
  const auto where = std::lower_bound(lv.at.begin(), lv.at.end(), pos);
  const size_t p = static_cast<size_t>(where - lv.at.begin());
  const bool present = where != lv.at.end() && *where == pos;
  if (live == present) return;
  if (lv.walking && !lv.edited) {  // the first edit during this call
    lv.edited = true;
    lv.next = lv.current + 1;
    lv.lastAt = lv.at[lv.current];
  }
  // Behind the walk (or the one being called): the walk's next item moves with the edit.
  const bool behind = lv.walking && static_cast<int64_t>(pos) <= lv.lastAt;
  if (live) {
    lv.at.insert(where, pos);
    lv.items.insert(lv.items.begin() + static_cast<std::ptrdiff_t>(p), LiveList::Entry{&c, call});
    if (behind) ++lv.next;
  } else {
    lv.at.erase(where);
    lv.items.erase(lv.items.begin() + static_cast<std::ptrdiff_t>(p));
    if (behind) --lv.next;
  }
}

// ------------------------------------------------------------ activation

void World::SyncComponent(Component& c) {
  GameObject& g = *c.gameObject_;
  if (g.activeInHierarchy_ && !c.awoken_ && !c.destroyed_) {
    c.awoken_ = true;
    Guarded(c, &Component::Awake, "Awake");
  }
  bool want = g.activeInHierarchy_ && c.enabled_ && !c.destroyed_;
  // pendingStarts counts the enabled components still waiting for Start.
  if (want && !c.enabledState_) {
    c.enabledState_ = true;
    if (c.hooks_ && c.started_) LiveChanged(c, true);
    if (!c.started_) {
      ++pendingStarts;
      c.enableGeneration_ = startGeneration;
    }
    Guarded(c, &Component::OnEnable, "OnEnable");
  } else if (!want && c.enabledState_) {
    c.enabledState_ = false;
    if (c.hooks_ && c.started_) LiveChanged(c, false);
    if (!c.started_) --pendingStarts;
    Guarded(c, &Component::OnDisable, "OnDisable");
  }
}

void World::RefreshSubtree(GameObject& root) {
  if (activationDepth >= static_cast<int>(activationBuffers.size()))
    activationBuffers.emplace_back();
  // Each nesting level has its own buffer, because a hook run below can activate or deactivate
  // another object and come back here.
  std::vector<GameObject*>& buf = activationBuffers[activationDepth];
  ++activationDepth;
  buf.clear();
  auto collect = [&buf](GameObject& g) {
    buf.push_back(&g);
    return true;
  };
  VisitPreOrder(root, collect);
  // Parents stand before their children in the buffer, so a parent's new state is settled when its
  // child is compared. An object switched by a hook in the meantime compares equal here and is
  // skipped.
  for (size_t i = 0; i < buf.size(); ++i) {
    GameObject& g = *buf[i];
    if (g.gone_) continue;
    Transform* p = g.transform_.parent_;
    bool want =
        !g.dormant_ && !g.dying_ && g.activeSelf_ && (!p || p->gameObject_->activeInHierarchy_);
    if (want == g.activeInHierarchy_) continue;
    g.activeInHierarchy_ = want;
    // Stopped before OnDisable runs: a hook that re-activates the object starts afresh
    // and its new sequences survive.
    if (!want)
      for (size_t k = 0; k < g.components_.size(); ++k) g.components_[k]->StopAllCoroutines();
    // Counted by index, with the size read anew on each pass, because a hook may add components to
    // the object.
    for (size_t k = 0; k < g.components_.size(); ++k) SyncComponent(*g.components_[k]);
  }
  --activationDepth;
}

// Every object built in the scope becomes active in the hierarchy first, then the hooks
// run in hierarchy order: an Awake can already find the objects after it, as at a scene
// load on the phone.
void World::WakeAll() {
  if (dormantObjects.empty()) return;
  std::vector<GameObject*>& waking = wakingBuffer;
  waking.clear();
  waking.swap(dormantObjects);
  for (GameObject* g : waking) {
    g->dormant_ = false;
    g->waking_ = true;
  }
  // The tops of the woken subtrees (a destroyed one is out of the tree), in hierarchy order.
  wakeRoots.clear();
  for (GameObject* g : waking) {
    if (g->gone_) continue;
    bool top = true;
    for (Transform* p = g->transform_.parent_; p && top; p = p->parent_) top = !p->gameObject_->waking_;
    if (top) wakeRoots.push_back(g);
  }
  if (wakeRoots.size() > 1) {
    // Position in the tree: persistent set first, then the scene, then the sibling indices
    // from the root down. Only scene builds and spawns of several roots get here.
    auto key = [this](GameObject* g) {
      std::vector<size_t> k;
      Transform* t = &g->transform_;
      for (; t->parent_; t = t->parent_) {
        const auto& ch = t->parent_->children_;
        k.push_back(static_cast<size_t>(std::find(ch.begin(), ch.end(), t) - ch.begin()));
      }
      GameObject* root = t->gameObject_;
      const auto& roots = root->persistentRoot_ ? persistentRoots : sceneRoots;
      size_t at = static_cast<size_t>(std::find(roots.begin(), roots.end(), root) - roots.begin());
      if (!root->persistentRoot_) at += persistentRoots.size();
      k.push_back(at);
      std::reverse(k.begin(), k.end());
      return k;
    };
    std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
    keyed.reserve(wakeRoots.size());
    for (GameObject* g : wakeRoots) keyed.emplace_back(key(g), g);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) wakeRoots[i] = keyed[i].second;
  }
  wakeList.clear();
  relinkList.clear();
  auto mark = [this](GameObject& g) {
    Transform* p = g.transform_.parent_;
    if (g.waking_) {
      g.activeInHierarchy_ =
          !g.dying_ && g.activeSelf_ && (!p || p->gameObject_->activeInHierarchy_);
      if (g.activeInHierarchy_) wakeList.push_back(&g);
    } else if (p && p->gameObject_->waking_) {
      // A live object moved under one still being built: it follows its new parent
      // once the parent's own hooks have run.
      relinkList.push_back(&g);
    }
    return true;
  };
  for (GameObject* root : wakeRoots) VisitPreOrder(*root, mark);
  for (GameObject* g : waking) g->waking_ = false;
  waking.clear();
  std::vector<GameObject*> list, relink;  // hooks may start another spawn scope
  list.swap(wakeList);
  relink.swap(relinkList);
  for (GameObject* g : list) {
    if (g->gone_ || !g->activeInHierarchy_) continue;  // switched off by an earlier hook
    for (size_t k = 0; k < g->components_.size(); ++k) SyncComponent(*g->components_[k]);
  }
  for (GameObject* g : relink)
    if (!g->gone_ && !g->dying_) RefreshSubtree(*g);
  if (wakeList.empty()) wakeList.swap(list);  // keep the capacity
  if (relinkList.empty()) relinkList.swap(relink);
}

// ------------------------------------------------------------ destruction

void World::Detach(GameObject& g) {
  Transform& t = g.transform_;
  if (t.parent_) {
    auto& ch = t.parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), &t), ch.end());
    t.parent_ = nullptr;
    return;
  }
  // The flag tells which root list holds the object, so it is read here before being cleared
  // below.
  auto& roots = g.persistentRoot_ ? persistentRoots : sceneRoots;
  roots.erase(std::remove(roots.begin(), roots.end(), &g), roots.end());
  g.persistentRoot_ = false;
}

// OnDisable for everything below the roots, then OnDestroy, then unlink. The memory
// waits in the graveyard until FreeGraveyard, so pointers held by callers stay valid.
void World::DestroyBatch(const GameObject* const* roots, size_t count) {
  std::vector<GameObject*>& dying = dyingBuffer;
  size_t base = dying.size();
  ++destroying;
  auto collect = [&dying](GameObject& g) {
    if (!g.gone_ && !g.dying_) {
      g.dying_ = true;
      dying.push_back(&g);
    }
    return true;
  };
  for (size_t r = 0; r < count; ++r) VisitPreOrder(*const_cast<GameObject*>(roots[r]), collect);
  size_t end = dying.size();
  for (size_t i = base; i < end; ++i) {
    GameObject& g = *dying[i];
    if (!g.activeInHierarchy_) continue;
    g.activeInHierarchy_ = false;
    for (size_t k = 0; k < g.components_.size(); ++k) g.components_[k]->StopAllCoroutines();
    for (size_t k = 0; k < g.components_.size(); ++k) SyncComponent(*g.components_[k]);
  }
  for (size_t i = base; i < end; ++i) {
    GameObject& g = *dying[i];
    for (size_t k = 0; k < g.components_.size(); ++k) {
      Component& c = *g.components_[k];
      c.StopAllCoroutines();
      if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        Guarded(c, &Component::OnDestroy, "OnDestroy");
      }
      c.destroyed_ = true;
    }
  }
  // For the "missing reference" log of live Refs. The batch lies in pre-order, so each path
  // is its parent's and the name, built only for the objects that need one.
  pathChain.Reset();
  for (size_t i = base; i < end; ++i) {
    GameObject& g = *dying[i];
    const size_t at = pathChain.Enter(g);
    if (auto* l = g.livenessIfAny()) {
      const std::string& path = pathChain.Built(at);
      l->what.clear();
      l->what.reserve(13 + path.size());
      l->what.append("GameObject '").append(path).append("'");
    }
    for (auto& c : g.components_)
      if (auto* l = c->livenessIfAny()) {
        const std::string& path = pathChain.Built(at);
        const std::string_view type = c->TypeName();
        l->what.clear();
        l->what.reserve(type.size() + 6 + path.size());
        l->what.append(type).append(" on '").append(path).append("'");
      }
  }
  for (size_t r = 0; r < count; ++r) {
    GameObject& g = *const_cast<GameObject*>(roots[r]);
    if (!g.gone_) Detach(g);
  }
  for (size_t i = base; i < end; ++i) {
    dying[i]->gone_ = true;
    graveyard.push_back(dying[i]);
  }
  dying.resize(base);
  orderDirty = true;
  --destroying;
}

size_t World::PathChain::Enter(const GameObject& g) {
  const Transform* p = g.transform_.parent_;
  while (size > 0 && links[size - 1].t != p) --size;
  if (size == 0 && p) Push(p);  // the top of the chain: its path is climbed for in full
  return Push(&g.transform_);
}

size_t World::PathChain::Push(const Transform* t) {
  if (size == links.size()) links.emplace_back();
  links[size].t = t;
  links[size].built = false;
  return size++;
}

const std::string& World::PathChain::Built(size_t k) {
  Link& link = links[k];
  if (!link.built) {
    if (k == 0) {
      link.path = link.t->gameObject_->Path();
    } else {
      const std::string& above = Built(k - 1);
      const std::string& name = link.t->gameObject_->name_;
      link.path.clear();
      link.path.reserve(above.size() + 1 + name.size());
      link.path.append(above).append(1, '/').append(name);
    }
    link.built = true;
  }
  return link.path;
}

void World::FreeGraveyard() {
  if (graveyard.empty()) return;
  destroyQueue.erase(std::remove_if(destroyQueue.begin(), destroyQueue.end(),
                                    [](GameObject* g) { return g->gone_; }),
                     destroyQueue.end());
  for (GameObject* g : graveyard) {
    for (auto& c : g->components_)
      if (auto* l = c->livenessIfAny()) l->alive = false;
    if (auto* l = g->livenessIfAny()) l->alive = false;
  }
  // Children first would not matter: links inside the batch are never followed again.
  for (GameObject* g : graveyard)
    if (g->dormant_)  // destroyed before it woke
      dormantObjects.erase(std::remove(dormantObjects.begin(), dormantObjects.end(), g),
                           dormantObjects.end());
  for (GameObject* g : graveyard) {
    size_t idx = g->worldIndex_;
    size_t last = objects.size() - 1;
    if (idx != last) {
      objects[idx] = std::move(objects[last]);
      objects[idx]->worldIndex_ = idx;
    }
    objects.pop_back();
  }
  graveyard.clear();
  orderDirty = true;
}

void World::DestroyEverything() {
  // Copied because Detach edits the root lists while the batch runs.
  std::vector<GameObject*> roots = persistentRoots;
  roots.insert(roots.end(), sceneRoots.begin(), sceneRoots.end());
  DestroyBatch(roots.data(), roots.size());
  FreeGraveyard();
  // Objects made by OnDestroy hooks of the teardown go too, without hooks of their own.
  while (!persistentRoots.empty() || !sceneRoots.empty()) {
    roots = persistentRoots;
    roots.insert(roots.end(), sceneRoots.begin(), sceneRoots.end());
    for (GameObject* g : roots) {
      auto mark = [](GameObject& o) {
        // Makes DestroyBatch skip OnDestroy, so a hook that makes an object each time it runs
        // cannot keep this loop going.
        for (auto& c : o.components_) c->awoken_ = false;
        return true;
      };
      VisitPreOrder(*g, mark);
    }
    DestroyBatch(roots.data(), roots.size());
    FreeGraveyard();
  }
  destroyQueue.clear();
  tweens.clear();
}

// ------------------------------------------------------------ scenes

void World::ApplyLoad(const std::string& name) {
  // Looked up before anything is torn down: an unknown name leaves the old scene standing.
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Debug::LogError("scene not registered: \"" + name + "\"");
    return;
  }
  SceneBuilder builder = it->second;  // the builder may register scenes itself
  // Objects the old scene's OnDisable/OnDestroy hooks make stay dormant: those left in
  // the old scene go with it unwoken; those put in the persistent set wake with the new one.
  ++spawnDepth;
  // A copy, since each destroyed root takes itself out of sceneRoots.
  std::vector<GameObject*> old = sceneRoots;
  DestroyBatch(old.data(), old.size());
  FreeGraveyard();
  if (!sceneRoots.empty()) {
    old = sceneRoots;
    DestroyBatch(old.data(), old.size());
    FreeGraveyard();
  }
  // Set before the builder runs, so code in the builder already reads the new scene's name.
  activeScene = name;
  ++g_sceneLoads;
  // A builder that throws does not undo the load: the objects it made up to then stay and are
  // woken below.
  try {
    builder();
  } catch (...) {
    ReportException("building scene \"" + name + "\"");
  }
  // Inside another spawn scope the waking is left to the outermost one.
  if (--spawnDepth == 0) WakeAll();
}

// ------------------------------------------------------------ sequences

namespace {
// Decides whether a sequence may go on. The tolerance matters for timed waits: fifty frames of
// 0.02f sum to about 0.99999998, which must still finish a wait of one second in the fiftieth
// frame and not one later. An Until without a predicate is ready at once.
bool Ready(SequencePromise& p, World& w) {
  switch (p.kind) {
    case WaitKind::GameTime:
      return w.gameTime - p.since + kWaitTolerance >= p.seconds;
    case WaitKind::RealTime:
      return w.realTime - p.since + kWaitTolerance >= p.seconds;
    case WaitKind::NextFrame:
      return w.frame > p.frame;
    case WaitKind::Until:
      return !p.pred || p.pred();
    case WaitKind::None:
    case WaitKind::Child:
      return true;
  }
  return true;
}
}  // namespace

// Resumes each sequence whose wait is over, at most once a frame. A component's sequences are held
// by their outermost coroutine; nested ones are reached through the child links.
void World::StepSequences() {
  if (liveSequences <= 0) return;
  if (sequenceOwnersDirty) {
    sequenceOwners.clear();
    for (Component* c : order)
      if (c->sequences_) sequenceOwners.push_back(c);
    sequenceOwnersDirty = false;
  }
  for (size_t i = 0; i < sequenceOwners.size(); ++i) {
    Component* c = sequenceOwners[i];
    if (!c->sequences_ || c->sequences_->empty()) continue;
    auto& seqs = *c->sequences_;
    bool holes = false;
    for (size_t k = 0; k < seqs.size(); ++k) {
      auto h = seqs[k];
      if (!h) {
        // An empty slot is kept until the loop ends. Erasing it here would shift the rest, and the
        // next sequence would miss its turn.
        holes = true;
        continue;
      }
      SequencePromise& root = h.promise();
      if (root.lastResumeFrame == frame || root.stopRequested) continue;
      // While a sequence waits for a nested one, the innermost coroutine is the one suspended on a
      // real wait, so its condition is tested and it is the one resumed.
      auto leaf = h;
      while (leaf.promise().kind == WaitKind::Child && leaf.promise().child)
        leaf = leaf.promise().child;
      bool ready;
      try {
        ready = Ready(leaf.promise(), *this);
      } catch (...) {
        ReportException(std::string("WaitUntil of a sequence of ") + std::string(c->TypeName()) +
                        " on '" + c->gameObject().Path() + "'");
        // A predicate that throws ends its whole sequence; otherwise it would throw and log again
        // in every frame.
        root.stopRequested = true;
        ready = false;
      }
      if (ready) {
        // The old wait is cleared before resuming, because the coroutine stores its next wait
        // while it runs; clearing afterwards would wipe that out.
        leaf.promise().kind = WaitKind::None;
        leaf.promise().pred = nullptr;
        root.lastResumeFrame = frame;
        root.executing = true;
        leaf.resume();
        root.executing = false;
      }
      // Destroying a coroutine is allowed only while it is suspended, so a stop asked for during
      // its own step is carried out here, after resume has returned. Destroying the root handle
      // ends the sequence and gives its count back.
      if (root.stopRequested || h.done()) {
        h.destroy();
        seqs[k] = {};
        --liveSequences;
        holes = true;
      }
    }
    if (holes)
      seqs.erase(std::remove(seqs.begin(), seqs.end(), std::coroutine_handle<SequencePromise>{}),
                 seqs.end());
  }
}

// ------------------------------------------------------------ input

void World::StepInput() {
  // A press is held until the next frame's input step and then shown for one frame. Several
  // presses before that frame count as one.
  backPressed = backPending;
  backUsed = false;
  backPending = false;
  backHeld = backHeldNext;
  // Touches set through SetTouches last one frame and come first in the list; fingers tracked from
  // down, move and up events are added behind them.
  touches.clear();
  if (hasExplicitTouches) {
    touches.assign(explicitTouches.begin(), explicitTouches.end());
    explicitTouches.clear();
    hasExplicitTouches = false;
  }
  if (!fingerEvents.empty()) {
    size_t used = 0;
    // Events are applied in order of arrival up to the first that has to wait, and the rest stays
    // queued. Down, up, down between two frames thus shows Began, then Ended in the next frame,
    // then Began again in the third.
    for (; used < fingerEvents.size(); ++used) {
      const FingerEvent& e = fingerEvents[used];
      auto it = std::find_if(fingers.begin(), fingers.end(),
                             [&](const Finger& f) { return f.id == e.id; });
      // A finger lifted and put down again before a frame: this frame shows the lift,
      // the new press waits for the next one (a quick second tap is not lost).
      if (e.op == FingerOp::Down && it != fingers.end() && it->releasePending) break;
      switch (e.op) {
        case FingerOp::Down:
          // A second down for a finger that is already down only moves it.
          if (it == fingers.end())
            fingers.push_back({e.id, e.pos, e.pos, realTime, true, false, false});
          else
            it->pos = e.pos;
          break;
        case FingerOp::Move:
          if (it != fingers.end() && !it->releasePending) it->pos = e.pos;
          break;
        case FingerOp::Up:
          // An up for a finger that is not listed is dropped.
          if (it != fingers.end()) {
            it->pos = e.pos;
            it->releasePending = true;
          }
          break;
      }
    }
    fingerEvents.erase(fingerEvents.begin(), fingerEvents.begin() + static_cast<long>(used));
  }
  for (size_t i = 0; i < fingers.size();) {
    Finger& f = fingers[i];
    TouchPoint t;
    t.fingerId = f.id;
    t.position = f.pos;
    t.deltaPosition = f.pos - f.lastPos;
    // Time since the touch last began or moved, not since the last frame, so it grows while the
    // finger rests.
    t.deltaTime = static_cast<float>(realTime - f.lastChange);
    bool remove = false;
    // Began comes before a pending release, so a tap shorter than a frame is still seen as going
    // down before it is seen as lifted.
    if (f.beganPending) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
      f.beganPending = false;
      f.lastPos = f.pos;  // a release in the same frame shows next frame as Ended
      f.lastChange = realTime;
    } else if (f.releasePending) {
      t.phase = TouchPhase::Ended;
      remove = true;
    } else if (f.pos != f.lastPos) {
      t.phase = TouchPhase::Moved;
      f.lastPos = f.pos;
      f.lastChange = realTime;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    touches.push_back(t);
    if (remove)
      fingers.erase(fingers.begin() + static_cast<long>(i));
    else
      ++i;
  }
  if (!touches.empty()) HandleTaps();
}

// A control that slid away from under a finger held still (a card still rising) keeps the tap
// when it is still interactable and on top where it now stands: the finger never left it.
static bool StillTappable(const Selectable& s) {
  if (!s.IsInteractable()) return false;
  const auto* rt = s.gameObject().GetComponent<RectTransform>();
  return rt && UI::SelectableAt(UI::ScreenRect(*rt).center()) == &s;
}

void World::HandleTaps() {
  for (const TouchPoint& t : touches) {
    auto it = std::find_if(presses.begin(), presses.end(),
                           [&](const Press& p) { return p.fingerId == t.fingerId; });
    switch (t.phase) {
      case TouchPhase::Began: {
        if (it != presses.end()) presses.erase(it);
        Selectable* s = nullptr;
        ScrollRect* sr = nullptr;
        PressTargetsAt(t.position, s, sr);
        if (s) s->pressed_ = true;
        presses.push_back({t.fingerId, t.position, 0, Ref<Selectable>(s), Ref<ScrollRect>(sr)});
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (it != presses.end()) {
          it->maxMove = std::max(it->maxMove, Distance(t.position, it->start));
          if (it->maxMove > kTapSlopPixels) {
            if (Selectable* s = it->target.Get()) s->pressed_ = false;
            if (ScrollRect* sr = it->scroll.Get()) sr->ScrollBy(t.deltaPosition);
          }
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (it != presses.end()) {
          Press p = std::move(*it);
          presses.erase(it);
          Selectable* s = p.target.Get();
          if (s) s->pressed_ = false;
          p.maxMove = std::max(p.maxMove, Distance(t.position, p.start));
          if (t.phase == TouchPhase::Ended && s && p.maxMove <= kTapSlopPixels &&
              (UI::SelectableAt(t.position) == s || StillTappable(*s))) {
            if (auto* b = dynamic_cast<Button*>(s)) {
              b->Click();
            } else if (auto* f = dynamic_cast<InputField*>(s)) {
              if (InputField* old = focusedField.Get(); old && old != f) old->EndEdit();
              f->isFocused = true;
              focusedField = f;
            } else if (auto* sl = dynamic_cast<Slider*>(s)) {
              if (auto* rt = sl->gameObject().GetComponent<RectTransform>()) {
                Rect r = UI::ScreenRect(*rt);
                float u = r.w > 0 ? (t.position.x - r.x) / r.w : 0;
                sl->SetValue(sl->minValue + (sl->maxValue - sl->minValue) * Mathf::Clamp01(u));
              }
            }
          }
        }
        break;
    }
  }
}

void World::DrainPosted() {
  PostQueue& q = Posted();
  // A quick look without the lock. A post that comes just after it is picked up in the next frame.
  if (!q.any.load(std::memory_order_acquire)) return;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // The functions run after the lock is released, so they may post themselves; what they post
    // goes into the other list and runs in the next frame. The flag is cleared under the lock
    // together with the swap, so it cannot hide an item added in between.
    drainBuffer.swap(q.items);
    q.any.store(false, std::memory_order_release);
  }
  for (auto& fn : drainBuffer) {
    try {
      if (fn) fn();
    } catch (...) {
      ReportException("an event handed over to the main thread");
    }
  }
  drainBuffer.clear();
}

// kind: 0 pause, 1 focus, 2 quit
void World::SendApplicationEvent(int kind, bool value) {
  EnsureOrder();
  // While this count is above zero Runtime::Quit refuses to work, which keeps the objects being
  // walked from being torn down by a hook.
  ++traversing;
  for (size_t i = 0; i < order.size(); ++i) {
    Component* c = order[i];
    // Being enabled is not asked for: a disabled component that has woken on an active object
    // still gets the event.
    if (!c->awoken_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) continue;
    try {
      if (kind == 0)
        c->OnApplicationPause(value);
      else if (kind == 1)
        c->OnApplicationFocus(value);
      else
        c->OnApplicationQuit();
    } catch (...) {
      const char* name = kind == 0   ? "OnApplicationPause"
                         : kind == 1 ? "OnApplicationFocus"
                                     : "OnApplicationQuit";
      ReportException(std::string(c->TypeName()) + "." + name + " on '" + c->gameObject().Path() +
                      "'");
    }
  }
  --traversing;
}

}  // namespace detail

// ------------------------------------------------------------ Runtime

Runtime::Runtime() : world_(std::make_unique<detail::World>()), previous_(g_current) {
  g_current = this;
}

Runtime::~Runtime() {
  Runtime* self = g_current;
  // The teardown hooks reach their world through the current runtime, so this one is made current
  // even when another has taken its place.
  g_current = this;
  world_->DestroyEverything();
  DiscardPosted();
  // Ending the innermost runtime brings back the one before it; ending another leaves the current
  // one in charge.
  g_current = self == this ? previous_ : self;
}

Runtime& Runtime::Current() {
  if (!g_current) {
    Debug::LogError("no runtime: create a vz::Runtime before making objects");
    throw std::logic_error("no vz::Runtime");
  }
  return *g_current;
}

Runtime* Runtime::CurrentOrNull() {
  return g_current;
}

// Only notes the name. The scene is built in step 1 of the first frame, and an unregistered name
// is logged there.
void Runtime::Boot(std::string_view firstScene) {
  world_->hasPendingLoad = true;
  world_->pendingLoad.assign(firstScene);
}

void Runtime::Frame(float wallDelta) {
  world_->RunFrame(wallDelta);
}

void detail::World::RunFrame(float wallDelta) {
  detail::World& w = *this;
  if (w.paused) return;
  if (w.inFrame) {
    Debug::LogError("Runtime::Frame called from inside a frame: ignored");
    return;
  }
  w.inFrame = true;
  if (!(wallDelta >= 0) || !std::isfinite(wallDelta)) wallDelta = 0;
  ++w.frame;
  w.unscaledDt = wallDelta;
  w.realTime += wallDelta;
  w.dt = std::min(wallDelta, Time::maximumDeltaTime);
  w.gameTime += w.dt;
  w.ExpireInput();

  // 1. scene load
  w.phase = 1;
  if (w.hasPendingLoad) {
    w.hasPendingLoad = false;
    std::string name = std::move(w.pendingLoad);
    w.ApplyLoad(name);
  }
  if (AsyncOperation* op = w.pendingAsync; op && w.asyncAskedFrame < w.frame) {
    int& frames = AsyncAccess::frames(*op);
    static constexpr float kSteps[] = {0.25f, 0.5f, 0.75f, 0.9f};
    if (frames < 4) {
      AsyncAccess::progress(*op) = kSteps[frames];
      ++frames;
    } else {
      w.pendingAsync = nullptr;
      w.ApplyLoad(AsyncAccess::scene(*op));
      AsyncAccess::progress(*op) = 1;
      AsyncAccess::done(*op) = true;
    }
  }

  // 2. pending Start
  w.phase = 2;
  if (w.pendingStarts > 0) {
    uint32_t gen = w.startGeneration++;
    w.EnsureOrder();
    ++w.traversing;
    for (size_t i = 0; i < w.order.size(); ++i) {
      Component* c = w.order[i];
      if (c->started_ || c->enableGeneration_ == 0 || c->enableGeneration_ > gen ||
          !c->enabledState_)
        continue;
      c->started_ = true;
      if (c->hooks_) w.LiveChanged(*c, true);
      --w.pendingStarts;
      detail::Guarded(*c, &Component::Start, "Start");
    }
    --w.traversing;
  }

  // 3. physics steps
  w.phase = 3;
  w.fixedAccumulator += w.dt;
  constexpr double step = Time::fixedDeltaTime;
  int steps = 0;
  while (w.fixedAccumulator + 1e-7 >= step && steps < Time::maxFixedStepsPerFrame) {
    w.fixedAccumulator -= step;
    w.fixedTime += step;
    ++steps;
    w.inFixed = true;
    w.RunHookList<&Component::FixedUpdate>(&World::fixedList, &World::fixedLive, "FixedUpdate");
    w.inFixed = false;
  }
  if (w.fixedAccumulator >= step)
    w.fixedAccumulator = std::fmod(w.fixedAccumulator, step);  // too slow: drop
  if (w.fixedAccumulator < 0) w.fixedAccumulator = 0;

  // 4. input
  w.phase = 4;
  w.StepInput();

  // 5. Update
  w.phase = 5;
  w.RunHookList<&Component::Update>(&World::updateList, &World::updateLive, "Update");

  // 6. sequences
  w.phase = 6;
  w.EnsureOrder();
  ++w.traversing;
  w.StepSequences();
  --w.traversing;

  // 7. tweens
  w.phase = 7;
  w.StepTweens();

  // 8. LateUpdate
  w.phase = 8;
  w.RunHookList<&Component::LateUpdate>(&World::lateList, &World::lateLive, "LateUpdate");

  // 9. hand-over
  w.phase = 9;
  w.DrainPosted();

  // 10. destructions, then a synchronous load, then what the load's hooks (an old object's
  // OnDestroy, a new object's Awake) asked to destroy: those belong to this frame too and
  // must not live on to get Start and Update in the next.
  w.phase = 10;
  w.DestroyQueued();
  if (w.hasPendingLoad) {
    w.hasPendingLoad = false;
    std::string name = std::move(w.pendingLoad);
    w.ApplyLoad(name);
    w.DestroyQueued();
  }
  w.phase = 0;
  w.inFrame = false;
}

// Walks by index because an OnDestroy hook can queue more objects, which are then handled in the
// same pass. An object queued twice, or already gone with its parent, is skipped; reading its flag
// is possible because the memory is freed only after the loop.
void detail::World::DestroyQueued() {
  for (size_t i = 0; i < destroyQueue.size(); ++i) {
    GameObject* g = destroyQueue[i];
    if (g->gone_) continue;
    DestroyBatch(&g, 1);
  }
  destroyQueue.clear();
  FreeGraveyard();
}

// What was pressed or lifted in a frame was visible from its step 4 on; the scene load,
// Start calls and physics steps of the next frame come before that frame's step 4 and must
// not see it again. A finger still down stays listed, standing where it was. Done as the
// next frame begins rather than in step 10, so that the owner (the window's drag handling)
// can still read the frame's input after it.
void detail::World::ExpireInput() {
  backPressed = false;
  backUsed = false;
  size_t kept = 0;
  for (size_t i = 0; i < touches.size(); ++i) {
    TouchPoint t = touches[i];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    touches[kept++] = t;
  }
  touches.resize(kept);
}

void Runtime::SetPaused(bool paused) {
  if (world_->paused == paused) return;
  // Set before the event goes out, so a hook that asks Application::isPaused gets the new state.
  // Setting the same state again sends nothing.
  world_->paused = paused;
  world_->SendApplicationEvent(0, paused);
}

void Runtime::SetFocus(bool focused) {
  if (world_->focused == focused) return;
  world_->focused = focused;
  world_->SendApplicationEvent(1, focused);
}

void Runtime::Quit() {
  detail::World& w = *world_;
  if (w.inFrame || w.destroying > 0 || w.traversing > 0) {
    Debug::LogError(
        "Runtime::Quit called from inside a frame: ignored (the game asks with Application::Quit)");
    return;
  }
  // Sent while all objects still exist; the destroy hooks follow.
  w.SendApplicationEvent(2, true);
  w.DestroyEverything();
  DiscardPosted();
  // Reset after the teardown because its hooks may have asked for a load or a quit, and those
  // requests must not carry over to the next Boot.
  w.quitRequested = false;
  w.hasPendingLoad = false;
  w.pendingAsync = nullptr;
  w.presses.clear();
  w.fingers.clear();
  w.fingerEvents.clear();
  w.focusedField = nullptr;
  w.activeScene.clear();
}

bool Runtime::quitRequested() const {
  return world_->quitRequested;
}
bool Runtime::paused() const {
  return world_->paused;
}

void Runtime::SetTouches(std::vector<TouchPoint> touches) {
  world_->explicitTouches = std::move(touches);
  // A separate flag, so that an empty list also counts as set.
  world_->hasExplicitTouches = true;
}
// Finger events are only queued here. StepInput applies them in order in the next frame, which
// lets the owner report several between two frames.
void Runtime::TouchDown(int id, Vector2 p) {
  world_->fingerEvents.push_back({detail::World::FingerOp::Down, id, p});
}
void Runtime::TouchMove(int id, Vector2 p) {
  world_->fingerEvents.push_back({detail::World::FingerOp::Move, id, p});
}
void Runtime::TouchUp(int id, Vector2 p) {
  world_->fingerEvents.push_back({detail::World::FingerOp::Up, id, p});
}
void Runtime::PressBack() {
  world_->backPending = true;
}
void Runtime::SetBackHeld(bool held) {
  world_->backHeldNext = held;
}
void Runtime::SetScreenSize(Vector2 pixels) {
  // Written as a negation so that NaN is refused as well. The last valid size stays in use.
  if (!(pixels.x > 0 && pixels.y > 0 && std::isfinite(pixels.x) && std::isfinite(pixels.y))) {
    Debug::LogError("screen size must be positive");
    return;
  }
  world_->screenSize = pixels;
}

// Text is added at the end of the focused field. Without a focused field that can be used, it is
// dropped.
void Runtime::TypeText(std::string_view utf8) {
  InputField* f = world_->focusedField.Get();
  if (!f || !f->IsInteractable()) return;
  f->SetText(f->text + std::string(utf8));
}

void Runtime::SubmitText() {
  if (InputField* f = world_->focusedField.Get()) f->EndEdit();
  world_->focusedField = nullptr;
}

// May be called from any thread. The function runs in step 9 of a later or the current frame, or
// is dropped if the game ends first. The flag is raised under the lock, so it cannot get out of
// step with the list.
void Runtime::PostToMainThread(std::function<void()> fn) {
  PostQueue& q = Posted();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.items.push_back(std::move(fn));
  q.any.store(true, std::memory_order_release);
}

// ------------------------------------------------------------ Time, Application, Input

namespace Time {
float deltaTime() {
  auto* w = detail::WorldOrNull();
  if (!w || w->paused) return 0;
  return w->inFixed ? fixedDeltaTime : w->dt;
}
float unscaledDeltaTime() {
  auto* w = detail::WorldOrNull();
  return w ? w->unscaledDt : 0;
}
// Inside FixedUpdate this is the physics clock, matching what deltaTime returns there.
float time() {
  auto* w = detail::WorldOrNull();
  return w ? static_cast<float>(w->inFixed ? w->fixedTime : w->gameTime) : 0;
}
float unscaledTime() {
  auto* w = detail::WorldOrNull();
  return w ? static_cast<float>(w->realTime) : 0;
}
float fixedTime() {
  auto* w = detail::WorldOrNull();
  return w ? static_cast<float>(w->fixedTime) : 0;
}
int frameCount() {
  auto* w = detail::WorldOrNull();
  if (!w) return 0;
  return w->frame > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(w->frame);
}
}  // namespace Time

namespace Application {
void SetTargetFrameRate(int fps) {
  if (auto* w = detail::WorldOrNull()) w->targetFrameRate = fps;
}
int targetFrameRate() {
  auto* w = detail::WorldOrNull();
  return w ? w->targetFrameRate : -1;
}
bool isPaused() {
  auto* w = detail::WorldOrNull();
  return w && w->paused;
}
bool isFocused() {
  auto* w = detail::WorldOrNull();
  return !w || w->focused;
}
void Quit() {
  // Only records the wish. The owner of the Runtime reads quitRequested() and calls Runtime::Quit
  // between frames.
  if (auto* w = detail::WorldOrNull()) w->quitRequested = true;
}
}  // namespace Application

namespace QualitySettings {
void SetPixelLightCount(int count) {
  if (auto* w = detail::WorldOrNull()) w->pixelLightCount = count;
}
int pixelLightCount() {
  auto* w = detail::WorldOrNull();
  return w ? w->pixelLightCount : 4;
}
}  // namespace QualitySettings

namespace Input {
int touchCount() {
  auto* w = detail::WorldOrNull();
  return w ? static_cast<int>(w->touches.size()) : 0;
}
// A bad index logs an error and returns a cancelled touch with finger id -1, so callers need no
// null check. A valid reference points into the frame's list and should not be kept past the
// frame.
const TouchPoint& GetTouch(int i) {
  static const TouchPoint none{-1, {}, {}, 0, TouchPhase::Canceled};
  auto* w = detail::WorldOrNull();
  if (!w || i < 0 || i >= static_cast<int>(w->touches.size())) {
    Debug::LogError("touch index " + std::to_string(i) + " out of range (" +
                    std::to_string(touchCount()) + " touches)");
    return none;
  }
  return w->touches[static_cast<size_t>(i)];
}
bool backPressed() {
  auto* w = detail::WorldOrNull();
  return w && w->backPressed;
}
// The first caller in a frame gets true and uses up the press, so one press closes one thing.
// backPressed() goes on showing it to the others.
bool UseBack() {
  auto* w = detail::WorldOrNull();
  if (!w || !w->backPressed || w->backUsed) return false;
  w->backUsed = true;
  return true;
}
bool backHeld() {
  auto* w = detail::WorldOrNull();
  return w && w->backHeld;
}
Vector2 screenSize() {
  auto* w = detail::WorldOrNull();
  return w ? w->screenSize : Vector2{1080, 1920};
}
}  // namespace Input

namespace Screen {
namespace {
int WholePixels(float v) {  // truncates; a size beyond int saturates
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}
}  // namespace
int width() {
  return WholePixels(Input::screenSize().x);
}
int height() {
  return WholePixels(Input::screenSize().y);
}
}  // namespace Screen

// ------------------------------------------------------------ SceneManager

namespace SceneManager {
void RegisterScene(std::string name, SceneBuilder builder) {
  Registry()[std::move(name)] = std::move(builder);
}

bool HasScene(std::string_view name) {
  return Registry().find(name) != Registry().end();
}

void LoadScene(std::string_view name) {
  // An unknown name is refused here and leaves an earlier request in place.
  if (!HasScene(name)) {
    Debug::LogError("scene not registered: \"" + std::string(name) + "\"");
    return;
  }
  auto& w = detail::W();
  // The load happens at the end of the running frame or, when asked between frames, at the start
  // of the next, so the caller's own objects live on until then.
  w.hasPendingLoad = true;
  w.pendingLoad.assign(name);
  w.pendingAsync = nullptr;  // the latest request wins; the older operation never completes
}

// The returned reference belongs to the world. With an unknown name the operation never becomes
// pending, so its progress does not move.
AsyncOperation& LoadSceneAsync(std::string_view name) {
  auto& w = detail::W();
  w.asyncOps.emplace_back();
  AsyncOperation& op = w.asyncOps.back();
  AsyncAccess::scene(op).assign(name);
  if (!HasScene(name)) {
    Debug::LogError("scene not registered: \"" + std::string(name) + "\"");
    return op;  // never completes
  }
  w.pendingAsync = &op;
  w.asyncAskedFrame = w.frame;
  w.hasPendingLoad = false;  // the latest request wins
  return op;
}

uint64_t LoadCount() {
  return g_sceneLoads;
}

const std::string& GetActiveSceneName() {
  static const std::string none;
  auto* w = detail::WorldOrNull();
  return w ? w->activeScene : none;
}

// Returns a copy that stays usable as a list while objects are made or destroyed. The View
// variants below copy nothing but are good only until the root list changes.
std::vector<GameObject*> RootObjects() {
  auto* w = detail::WorldOrNull();
  return w ? w->sceneRoots : std::vector<GameObject*>{};
}

std::vector<GameObject*> PersistentObjects() {
  auto* w = detail::WorldOrNull();
  return w ? w->persistentRoots : std::vector<GameObject*>{};
}

std::span<GameObject* const> RootObjectsView() {
  auto* w = detail::WorldOrNull();
  return w ? std::span<GameObject* const>(w->sceneRoots) : std::span<GameObject* const>{};
}

std::span<GameObject* const> PersistentObjectsView() {
  auto* w = detail::WorldOrNull();
  return w ? std::span<GameObject* const>(w->persistentRoots) : std::span<GameObject* const>{};
}
}  // namespace SceneManager

}  // namespace vz
