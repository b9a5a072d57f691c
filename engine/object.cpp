// GameObject, Transform and Component operations. Anything that changes the tree goes
// through detail::World, which keeps the lifecycle consistent for every caller.
#include "engine/object.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/world.h"

namespace vz {

// ---------------------------------------------------------------- Component

namespace detail {
// Ids start at 1, so 0 stays free to mean "not known" in a component's typeId_. The counter is a
// function-local static, so initialisers in different source files can call this in whatever order
// they run. Relaxed order is enough because callers need only distinct numbers.
uint32_t NewComponentTypeId() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

namespace {
// A pool per size, in steps of 16 bytes, in blocks aligned to their size. A component takes the
// free slot of lowest address, so a scene built after another was freed lies in memory in
// the order it was made, as in fresh blocks, whatever order the last one was freed in:
// walking many of one kind reads memory forwards. Blocks are kept for the process's life
// (a component may be freed after static destruction began); a pool holds its peak.
// Under AddressSanitizer every component comes from the heap, so a stale pointer is caught.
#if defined(__SANITIZE_ADDRESS__)
#define VZ_COMPONENT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VZ_COMPONENT_POOL 0
#endif
#endif
#ifndef VZ_COMPONENT_POOL
// Reached only when neither sanitizer test above set the macro. The nested test above keeps
// __has_feature(...) away from preprocessors that lack it and would fail to parse the call.
#define VZ_COMPONENT_POOL 1
#endif
constexpr size_t kPoolStep = 16, kPoolLargest = 1024, kPoolBlock = 16 * 1024;
constexpr size_t kBlockBits = kPoolBlock / kPoolStep;  // the most slots a block can have
// Header at the start of each block, with the slots behind it. Bit i of `used` stands for slot i;
// `live` counts the set bits, so the block is full when live equals count.
struct PoolBlock {
  uint32_t slot = 0, count = 0, live = 0;
  uint32_t lowestFree = 0;  // no free slot below it
  uint64_t used[kBlockBits / 64] = {};
  char* first = nullptr;  // slot 0
};
// The header size is rounded up to a multiple of 64: 152 bytes become 192, which leaves 16192
// bytes for slots. With 48-byte slots that makes 337 of them.
constexpr size_t kBlockHeader = (sizeof(PoolBlock) + 63) / 64 * 64;  // slots start on a line
struct SizePool {
  std::vector<PoolBlock*> blocks;  // by address
  // An index into `blocks`. It may point at a full block, since TakeSlot moves it forward only
  // when it next needs a slot.
  size_t withRoom = 0;             // no block before it has a free slot
};
// One lock guards every size. Entry i serves slots of (i + 1) * 16 bytes, so 16-byte slots use
// entry 0 and 1024-byte slots entry 63.
struct ComponentPools {
  std::mutex lock;  // components may be made on several threads (parallel simulations)
  SizePool bySize[kPoolLargest / kPoolStep];
};
ComponentPools& Pools() {
  static ComponentPools* pools = new ComponentPools;  // never freed, see above
  return *pools;
}
// Rounds up to the next multiple of 16: 40 becomes 48, and 48 stays 48. Both operator new and
// operator delete pick the pool from this result, so they must keep using the same rounding.
size_t SlotOf(size_t size) {
  return (size + kPoolStep - 1) / kPoolStep * kPoolStep;
}
// The caller holds the pool lock. Full blocks are skipped first, then the first block with room
// gives its lowest free slot; a new block is made only when all are full.
void* TakeSlot(SizePool& p, size_t slot) {
  while (p.withRoom < p.blocks.size() && p.blocks[p.withRoom]->live == p.blocks[p.withRoom]->count)
    ++p.withRoom;
  if (p.withRoom == p.blocks.size()) {
    // The alignment must equal the block size: GiveSlot finds the header by clearing the low bits
    // of a slot's address.
    void* mem = ::operator new(kPoolBlock, std::align_val_t{kPoolBlock});
    auto* b = new (mem) PoolBlock;
    b->slot = static_cast<uint32_t>(slot);
    b->count = static_cast<uint32_t>((kPoolBlock - kBlockHeader) / slot);
    b->first = static_cast<char*>(mem) + kBlockHeader;
    const auto at = std::lower_bound(p.blocks.begin(), p.blocks.end(), b);
    // Every other block was full to get here, so the new one is the first with room wherever its
    // address places it in the list.
    p.withRoom = static_cast<size_t>(at - p.blocks.begin());
    p.blocks.insert(at, b);
  }
  PoolBlock& b = *p.blocks[p.withRoom];
  // The loop needs no end test because the block has live < count, so a clear bit exists at or
  // above lowestFree. Bits past `count` are also clear, but a real free slot has a lower index and
  // is found first.
  for (uint32_t w = b.lowestFree / 64;; ++w) {
    const uint64_t freeBits = ~b.used[w];
    if (!freeBits) continue;
    // The lowest clear bit gives the slot: word 1 with its six low bits set yields 64 + 6 = 70.
    const uint32_t i = w * 64 + static_cast<uint32_t>(std::countr_zero(freeBits));
    b.used[w] |= uint64_t{1} << (i % 64);
    b.lowestFree = i + 1;
    ++b.live;
    return b.first + size_t{i} * slot;
  }
}
// Undoes TakeSlot under the same lock. The block is found from the address alone, and the slot
// number from the distance to slot 0 divided by the slot size.
void GiveSlot(SizePool& p, void* ptr) {
  auto* b = reinterpret_cast<PoolBlock*>(reinterpret_cast<uintptr_t>(ptr) & ~(kPoolBlock - 1));
  const auto i = static_cast<uint32_t>((static_cast<char*>(ptr) - b->first) / b->slot);
  b->used[i / 64] &= ~(uint64_t{1} << (i % 64));
  b->lowestFree = std::min(b->lowestFree, i);
  --b->live;
  // Both hints only move down here. If this block lies before withRoom, the next TakeSlot must
  // look at it again, or the lowest free address would be passed over.
  const auto at = std::lower_bound(p.blocks.begin(), p.blocks.end(), b);
  p.withRoom = std::min(p.withRoom, static_cast<size_t>(at - p.blocks.begin()));
}
}  // namespace

void* Component::operator new(std::size_t size) {
  // Anything the pool does not take goes to the heap. operator delete repeats this test, and the
  // two must agree or memory would be returned to the wrong allocator.
  if (!VZ_COMPONENT_POOL || size == 0 || size > kPoolLargest) return ::operator new(size);
  const size_t slot = SlotOf(size);
  ComponentPools& pools = Pools();
  std::lock_guard<std::mutex> hold(pools.lock);
  return TakeSlot(pools.bySize[slot / kPoolStep - 1], slot);
}

// The destructor is virtual, so deleting through a Component pointer passes the size of the actual
// type, the same size operator new was given. That is what leads back to the right pool.
void Component::operator delete(void* ptr, std::size_t size) noexcept {
  if (!ptr) return;
  if (!VZ_COMPONENT_POOL || size == 0 || size > kPoolLargest) {
    ::operator delete(ptr, size);
    return;
  }
  ComponentPools& pools = Pools();
  std::lock_guard<std::mutex> hold(pools.lock);
  GiveSlot(pools.bySize[SlotOf(size) / kPoolStep - 1], ptr);
}

// Destroys the sequences still held, skipping slots already emptied. The world may be gone by now,
// in which case there is no count left to lower.
Component::~Component() {
  if (!sequences_) return;
  detail::World* w = detail::WorldOrNull();
  for (auto& h : *sequences_) {
    if (!h) continue;
    h.destroy();
    if (w) --w->liveSequences;
  }
}

// Needs an attached component: gameObject_ is null until Attach sets it, so a component's
// constructor must not call this.
Transform& Component::transform() const {
  return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an unattached component or a dormant object only the flag changes; otherwise the world
  // brings the hooks in line at once.
  if (gameObject_ && !gameObject_->dormant_) detail::W().SyncComponent(*this);
}

// Takes the coroutine handle out of `seq`, so from here on each path must either store it or
// destroy it. The handle is stored and counted before the first step runs, so that step can
// already see itself in runningSequenceCount or stop itself.
void Component::StartCoroutine(Sequence seq) {
  auto h = seq.Release();
  if (!h) return;
  detail::World& w = detail::W();
  if (!gameObject_ || !gameObject_->activeInHierarchy_ || gameObject_->gone_) {
    Debug::LogError("sequence not started: object '" +
                    (gameObject_ ? gameObject_->Path() : std::string("?")) + "' is inactive (" +
                    std::string(TypeName()) + ")");
    h.destroy();
    return;
  }
  auto& p = h.promise();
  p.lastResumeFrame = w.phase == 6 ? w.frame : -1;
  if (!sequences_) {
    sequences_ = std::make_unique<SequenceList>();
    // Set once per component, when its list is first made; later sequences reuse that list.
    w.sequenceOwnersDirty = true;
  }
  // The position is remembered rather than a reference, because the first step may start another
  // sequence on this component and make the vector reallocate.
  size_t idx = sequences_->size();
  sequences_->push_back(h);
  ++w.liveSequences;
  // Marks the coroutine as being on the call stack. StopAllCoroutines called from inside the step
  // then only sets stopRequested, since a running coroutine must not be destroyed; the check after
  // resume() finishes the job.
  p.executing = true;
  h.resume();
  p.executing = false;
  // A sequence that ends or is stopped in its first step is freed here. Its slot is emptied, not
  // erased, so indexes held by enclosing StartCoroutine calls still fit.
  if (p.stopRequested || h.done()) {
    h.destroy();
    (*sequences_)[idx] = {};
    --w.liveSequences;
  }
}

// Suspended sequences are destroyed at once and their slots emptied, which keeps the destructor
// from destroying them again. One in the middle of a step is only marked and stays in
// liveSequences until it is destroyed.
void Component::StopAllCoroutines() {
  if (!sequences_) return;
  detail::World* w = detail::WorldOrNull();
  for (auto& h : *sequences_) {
    if (!h) continue;
    if (h.promise().executing) {
      h.promise().stopRequested = true;  // destroyed once its current step returns
      continue;
    }
    h.destroy();
    h = {};
    if (w) --w->liveSequences;
  }
}

// A sequence marked to stop no longer counts, even if its current step has not returned yet.
size_t Component::runningSequenceCount() const {
  size_t n = 0;
  if (!sequences_) return 0;
  for (auto& h : *sequences_)
    if (h && !h.promise().stopRequested) ++n;
  return n;
}

// ---------------------------------------------------------------- Transform

namespace {
// Keeps repeated turns from drifting away from a unit quaternion (Inverse relies on it).
// A striped stick or a row of joints is set from one rotation many times over: the last
// answer is kept (per thread) and given again for the very same bits.
Quaternion Unit(Quaternion q) {
  thread_local Quaternion lastIn, lastOut;
  thread_local bool have = false;
  // Compares bits, not values: 0.0 and -0.0 count as different inputs, while a NaN with the same
  // bits does match.
  if (have && std::memcmp(&q, &lastIn, sizeof q) == 0) return lastOut;
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // The negated test also catches a NaN length, which `n <= 1e-12f` would let through to the
  // division. Both cases give the default Quaternion.
  const Quaternion out = !(n > 1e-12f) ? Quaternion{} : Quaternion{q.x / n, q.y / n, q.z / n, q.w / n};
  lastIn = q;
  lastOut = out;
  have = true;
  return out;
}
}  // namespace

// Scales, rotates, then moves the point, and hands the result to the parent until the root is
// done. With scale 2, no rotation and position x = 1, local x = 3 becomes 3 * 2 + 1 = 7 in the
// parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * Scale(localScale, local) + localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Runs TransformPoint backwards: the ancestors are undone first, root downwards, then this level's
// position, rotation and scale. In the example there, 7 gives (7 - 1) / 2 = 3. An axis with almost
// no scale cannot be undone and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse() * (p - localPosition);
  auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
  return {safe(p.x, localScale.x), safe(p.y, localScale.y), safe(p.z, localScale.z)};
}

// localPosition is already in the parent's space, so this object's own rotation and scale play no
// part.
Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  // The parent's world rotation is divided out on the left, matching the order in which rotation()
  // multiplies. Normalising keeps Inverse() valid for later calls.
  localRotation_ = Unit(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 dir = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (Length(dir) < 1e-9f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// A pose sets the same few angles on many joints, and a camera that stands still sets the same
// angles every frame: the last answers are kept (per thread) and given again for the very same
// bits.
void Transform::SetLocalEulerAngles(Vector3 degrees) {
  struct Entry {
    Vector3 degrees;
    Quaternion rotation;
  };
  constexpr size_t kEntries = 8;
  thread_local Entry recent[kEntries] = {};
  // A ring of eight answers: the ninth distinct input overwrites the oldest. `filled` limits the
  // search to entries really written, so zero angles cannot match an unused entry and take its
  // rotation.
  thread_local size_t filled = 0, next = 0;
  for (size_t i = 0; i < filled; ++i)
    if (std::memcmp(&recent[i].degrees, &degrees, sizeof degrees) == 0) {
      localRotation_ = recent[i].rotation;
      return;
    }
  const Quaternion q = Quaternion::Euler(degrees);
  recent[next] = {degrees, q};
  next = (next + 1) % kEntries;
  if (filled < kEntries) ++filled;
  localRotation_ = q;
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = Unit(q);
}

void Transform::Rotate(Vector3 eulerDegrees) {
  // The turn is multiplied on the right, so it happens around the object's own axes, not the
  // parent's.
  localRotation_ = Unit(localRotation_ * Quaternion::Euler(eulerDegrees));
}

Transform& Transform::ChildOutOfRange(size_t i) const {
  Debug::LogError("child index " + std::to_string(i) + " out of range on '" +
                  gameObject_->Path() + "' (" + std::to_string(children_.size()) + " children)");
  // Returning this transform gives the caller a valid reference even when there are no children.
  return const_cast<Transform&>(*this);
}

// Goes down one name at a time and takes the first child that matches, without trying later
// siblings of the same name. If two children are called "A" and only the second has a "B", "A/B"
// gives null. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject_->name_ == seg) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

size_t Transform::GetSiblingIndex() const {
  detail::World& w = detail::W();
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (parent_) {
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<size_t>(it - list.begin());
  }
  // Persistent and scene roots are kept in separate lists, so a root's index counts only within
  // its own list.
  auto& roots = gameObject_->persistentRoot_ ? w.persistentRoots : w.sceneRoots;
  auto it = std::find(roots.begin(), roots.end(), gameObject_);
  return static_cast<size_t>(it - roots.begin());
}

namespace {
// Moves an item to one end and keeps the order of the rest: moving B to the end of A, B, C gives
// A, C, B. An item not in the list is not added.
template <class V, class T>
void MoveTo(V& v, T item, bool toEnd) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it == v.end()) return;
  v.erase(it);
  if (toEnd)
    v.push_back(item);
  else
    v.insert(v.begin(), item);
}
}  // namespace

void Transform::SetAsLastSibling() {
  detail::World& w = detail::W();
  if (parent_)
    MoveTo(parent_->children_, this, true);
  else
    MoveTo(gameObject_->persistentRoot_ ? w.persistentRoots : w.sceneRoots, gameObject_, true);
  // Sibling order is part of the hierarchy order, so the world has to be told that its order is
  // out of date.
  w.orderDirty = true;
}

void Transform::SetAsFirstSibling() {
  detail::World& w = detail::W();
  if (parent_)
    MoveTo(parent_->children_, this, false);
  else
    MoveTo(gameObject_->persistentRoot_ ? w.persistentRoots : w.sceneRoots, gameObject_, false);
  w.orderDirty = true;
}

// All refusals come before the first change, so a rejected call leaves the tree untouched. After
// them the order matters: read the world pose, detach, link to the new parent, restore the pose,
// and refresh activation last, when links and pose are final.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  GameObject& g = *gameObject_;
  detail::World& w = detail::W();
  if (g.dying_ || g.gone_) {
    // Its memory goes with the batch it is in; a live parent must not keep a link to it.
    Debug::LogError("cannot re-parent '" + g.Path() + "': it is being destroyed");
    return;
  }
  // The walk starts at the new parent itself, so parenting an object to itself is refused as well.
  // A cycle would make every walk to the root endless.
  for (Transform* a = p; a; a = a->parent_)
    if (a == this) {
      Debug::LogError("cannot parent '" + g.Path() + "' under its own descendant '" +
                      p->gameObject_->Path() + "'");
      return;
    }
  if (p && (p->gameObject_->gone_ || p->gameObject_->dying_)) {
    Debug::LogError("cannot parent '" + g.Path() + "' under a destroyed object");
    return;
  }
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  // Must be read before Detach, while the old parent chain still leads to the root that carries
  // the flag. It decides which root list the object joins when `p` is null, so a child taken out
  // of a persistent tree stays persistent.
  bool wasPersistent = g.persistent();
  w.Detach(g);
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
  } else if (wasPersistent) {
    g.persistentRoot_ = true;
    w.persistentRoots.push_back(&g);
  } else {
    w.sceneRoots.push_back(&g);
  }
  if (worldPositionStays) {
    // These setters convert through parent_, so they must run after it points to the new parent.
    // Without worldPositionStays the local values are kept and the object may move in the world.
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = p ? p->lossyScale() : Vector3{1, 1, 1};
    // Divides the parent's scale out of the old world scale: 6 under a parent of 2 becomes 3.
    // Where the parent's scale is about zero, the old world value is used as the local one.
    auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : v; };
    localScale = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
  }
  w.orderDirty = true;
  if (!g.dormant_ && !g.gone_) w.RefreshSubtree(g);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  // The transform is a member of the object and Object cannot be copied, so this back pointer
  // holds for the object's whole life.
  transform_.gameObject_ = this;
}

GameObject::~GameObject() = default;

// The world owns the object; the returned reference stays valid when `objects` grows, because the
// vector moves only the pointers. A parent being destroyed is replaced by none, so the new object
// is not linked into a dying tree.
GameObject& GameObject::Create(std::string name, Transform* parent) {
  detail::World& w = detail::W();
  if (parent && (parent->gameObject_->gone_ || parent->gameObject_->dying_)) {
    Debug::LogError("object '" + name + "' created under a destroyed parent: made a root instead");
    parent = nullptr;
  }
  std::unique_ptr<GameObject> up(new GameObject(std::move(name)));
  GameObject& g = *up;
  // Taken before the push, so it is the object's own index in `objects`.
  g.worldIndex_ = w.objects.size();
  w.objects.push_back(std::move(up));
  // Inside a SpawnScope the object is queued for waking and activeInHierarchy_ stays false.
  // Otherwise its active state is worked out below, with no subtree refresh since it has no
  // components or children yet.
  g.dormant_ = w.spawnDepth > 0;
  if (g.dormant_) w.dormantObjects.push_back(&g);
  g.transform_.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&g.transform_);
  } else {
    w.sceneRoots.push_back(&g);
  }
  if (!g.dormant_)
    g.activeInHierarchy_ = g.activeSelf_ && (!parent || parent->gameObject_->activeInHierarchy_);
  w.orderDirty = true;
  return g;
}

// Called by AddComponent after the type id and hook calls are set. Roles, hooks and the list entry
// are all in place before SyncComponent, so hooks run from there can already find the component.
void GameObject::Attach(std::unique_ptr<Component> c, uint8_t hooks) {
  detail::World& w = detail::W();
  // The component is stored even on a destroyed object, which keeps the reference AddComponent
  // returns pointing at a living component, but it is not synced.
  if (gone_)
    Debug::LogError("component " + std::string(c->TypeName()) + " added to destroyed object '" +
                    Path() + "'");
  Component& ref = *c;
  ref.gameObject_ = this;
  ref.hooks_ = hooks;
  ref.uiRoles_ = detail::UiRolesOf(ref);
  uiRoles_ |= ref.uiRoles_;
  hooksAny_ |= hooks;
  if (!firstRect_ && (ref.uiRoles_ & detail::kUiRect)) firstRect_ = &ref;
  components_.push_back(std::move(c));
  w.orderDirty = true;
  if (!dormant_ && !gone_) w.SyncComponent(ref);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // While the object is dormant, only this switch changes.
  activeSelf_ = active;
  if (!dormant_ && !gone_) detail::W().RefreshSubtree(*this);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.parent_; t; t = t->parent_)
    path = t->gameObject_->name_ + "/" + path;
  return path;
}

// Only the root carries the flag, so a child's answer changes as soon as it is moved to another
// tree.
bool GameObject::persistent() const {
  const Transform* t = &transform_;
  while (t->parent_) t = t->parent_;
  return t->gameObject_->persistentRoot_;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  // Inactive objects are passed over; the visitor returns false only once it has a match.
  auto visit = [&](GameObject& g) {
    if (!g.activeInHierarchy_) return true;
    if (g.tag_ == tag && !g.gone_) {
      found = &g;
      return false;
    }
    return true;
  };
  detail::W().ForEachObject(visit);
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  auto visit = [&](GameObject& g) {
    if (g.activeInHierarchy_ && !g.gone_ && g.tag_ == tag) out.push_back(&g);
    return true;
  };
  detail::W().ForEachObject(visit);
  return out;
}

namespace {
// Does g's path end with `path` ("A/B/C")? A leading '/' anchors it at a root.
bool PathMatches(const GameObject& g, std::string_view path) {
  bool anchored = !path.empty() && path.front() == '/';
  // The path is then compared from its last name upwards. For an object at "A/B/C", "B/C" matches,
  // while "/B/C" fails because B still has a parent when the names run out.
  if (anchored) path.remove_prefix(1);
  const Transform* t = &g.transform();
  while (true) {
    size_t slash = path.rfind('/');
    std::string_view seg = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!t || t->gameObject().name() != seg) return false;
    if (slash == std::string_view::npos) return !anchored || t->parent() == nullptr;
    path = path.substr(0, slash);
    t = t->parent();
  }
}
}  // namespace

GameObject* GameObject::Find(std::string_view pathOrName) {
  if (pathOrName.empty()) return nullptr;
  GameObject* found = nullptr;
  auto visit = [&](GameObject& g) {
    if (!g.activeInHierarchy_) return true;  // nothing below an inactive object is found
    if (!g.gone_ && PathMatches(g, pathOrName)) {
      found = &g;
      return false;
    }
    return true;
  };
  detail::W().ForEachObject(visit);
  return found;
}

void Destroy(GameObject& object) {
  // A second call in the same frame does nothing, so an object enters the queue only once.
  if (object.destroyPending_ || object.gone_) return;
  object.destroyPending_ = true;
  detail::W().destroyQueue.push_back(&object);
}

void DontDestroyOnLoad(GameObject& object) {
  detail::World& w = detail::W();
  if (object.transform().parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects: '" + object.Path() + "'");
    return;
  }
  if (object.persistentRoot_) return;
  auto it = std::find(w.sceneRoots.begin(), w.sceneRoots.end(), &object);
  // The object moves from one root list to the other, so it is not listed as a root twice.
  if (it != w.sceneRoots.end()) w.sceneRoots.erase(it);
  object.persistentRoot_ = true;
  w.persistentRoots.push_back(&object);
  w.orderDirty = true;
}

SpawnScope::SpawnScope() {
  // Scopes nest through this counter: with two open, ending the inner one takes it from 2 to 1 and
  // wakes nothing; the outer one reaches 0 and wakes all held objects together.
  ++detail::W().spawnDepth;
}

SpawnScope::~SpawnScope() {
  detail::World* w = detail::WorldOrNull();
  if (!w) return;
  if (--w->spawnDepth == 0) w->WakeAll();
}

}  // namespace vz
