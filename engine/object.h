// Scene objects: GameObject with its Transform and Components, and the lifecycle hooks
// the runtime calls on components (see runtime.h for when). Structural changes
// (activation, creation, destruction, adding components) are safe from any hook.
#pragma once

#include <atomic>
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"

namespace vz {

class GameObject;
class Transform;
class Component;
class Sequence;
void Destroy(GameObject& object);            // destroy the object at the end of this frame
void DontDestroyOnLoad(GameObject& object);  // keep the object across scene loads

namespace detail {
// Shared between an object and every Ref to it; outlives the object. Made on the first
// Ref, so objects nobody refers to carry no extra allocation.
struct Liveness {
  std::atomic<int> refs{1};
  bool alive = true;
  std::string what;  // filled at destruction, for the "missing reference" log
};
// One more holder of `l` (null: nothing).
inline void Retain(Liveness* l) {
  if (l) l->refs.fetch_add(1, std::memory_order_relaxed);
}
// One holder fewer; the last one frees it.
inline void Release(Liveness* l) {
  if (l && l->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete l;
}
struct SequencePromise;
struct World;
// Component types get small ids as they are first added, so a lookup by type is an integer
// compare, and whether one type derives from another is asked of the compiler once per pair.
inline constexpr uint32_t kMaxComponentTypes = 1024;
uint32_t NewComponentTypeId();  // from 1; past kMaxComponentTypes lookups fall back to a cast
// Read without a guard on every lookup. Should a lookup run before its initialiser (another
// file's static initialisation), it reads 0, which IsA answers with a cast.
template <class T>
inline const uint32_t kComponentTypeId = NewComponentTypeId();
// T's small id, the same for the whole run.
template <class T>
uint32_t ComponentTypeId() {
  return kComponentTypeId<T>;
}
enum HookBits : uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };
// What a component is to the UI (engine/ui.h), asked once when it is added: hit tests and
// layout climbs read these bits instead of asking each component for each kind.
enum UiRoleBits : uint8_t {
  kUiCanvas = 1,
  kUiRect = 2,
  kUiScroll = 4,
  kUiGroup = 8,
  kUiImage = 16,
  kUiText = 32,
  kUiSelectable = 64,
};
uint8_t UiRolesOf(const Component& c);  // engine/ui.cpp
// A per-frame hook of one exact component type, called without the virtual lookup: the
// frame's hook lists hold these beside the component.
using HookCall = void (*)(Component&);
struct HookCalls {
  HookCall update, late, fixed;
};
}  // namespace detail

// Base of everything a Ref can point at.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    if (life_) {
      life_->alive = false;
      detail::Release(life_);
    }
  }
  // The shared liveness record, made on the first call (for a Ref).
  detail::Liveness* liveness() const {
    if (!life_) life_ = new detail::Liveness;
    return life_;
  }
  detail::Liveness* livenessIfAny() const { return life_; }  // null until a Ref was made

 private:
  mutable detail::Liveness* life_ = nullptr;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }  // the object it is attached to
  Transform& transform() const;                            // its object's transform

  // Behaviour.enabled: a disabled component gets no Update/LateUpdate/FixedUpdate;
  // OnDisable/OnEnable are sent on change while its object is active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);  // switches it on or off (hooks follow at once)
  // True between OnEnable and OnDisable.
  bool isActiveAndEnabled() const { return enabledState_; }

  virtual std::string_view TypeName() const = 0;  // use VZ_COMPONENT(ClassName)

  // Components of one size are carved one after another from shared blocks, so a frame's
  // walk over many of one kind reads memory in order instead of wherever the heap put each.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;  // back to its pool
  // Over-aligned kinds keep the heap's aligned allocation.
  static void* operator new(std::size_t size, std::align_val_t a) {  // from the aligned heap
    return ::operator new(size, a);
  }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {  // back to it
    ::operator delete(p, size, a);
  }

  // Lifecycle hooks, all empty by default. Overriding Update, LateUpdate or FixedUpdate
  // is detected when the component is added; components that do not override them cost
  // nothing in those phases.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Timed sequences (engine/sequence.h). The first step runs inside StartCoroutine.
  // All sequences of a component stop for good when its object is deactivated or
  // destroyed. Starting one on an inactive object logs an error and does nothing.
  void StartCoroutine(Sequence seq);    // runs `seq` on this component
  void StopAllCoroutines();             // stops every sequence it runs
  size_t runningSequenceCount() const;  // sequences still running

 private:
  friend class GameObject;
  friend struct detail::World;
  friend struct detail::SequencePromise;
  // Kept small and together: the frame loop reads these flags for every component.
  bool enabledState_ = false;  // OnEnable delivered and OnDisable not yet
  bool started_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool destroyed_ = false;
  uint8_t hooks_ = 0;
  uint8_t uiRoles_ = 0;            // detail::UiRoleBits, set when added
  uint32_t enableGeneration_ = 0;  // Start-batch in which it was first enabled
  uint32_t typeId_ = 0;            // its exact type's ComponentTypeId; 0: not known
  const detail::HookCalls* hookCalls_ = nullptr;  // its exact type's; none: virtual calls
  GameObject* gameObject_ = nullptr;
  template <class T>
  friend bool IsA(const Component& c);
  using SequenceList = std::vector<std::coroutine_handle<detail::SequencePromise>>;
  std::unique_ptr<SequenceList> sequences_;  // made by the first StartCoroutine
};

#define VZ_COMPONENT(Name)                     \
  std::string_view TypeName() const override { \
    return #Name;                              \
  }

namespace detail {
// Which per-frame hooks T overrides (an inaccessible override counts as overridden).
template <class T>
constexpr uint8_t HookMask() {
  uint8_t m = 0;
  if constexpr (!requires { requires std::same_as<decltype(&T::Update), void (Component::*)()>; })
    m |= kHookUpdate;
  if constexpr (!requires {
                  requires std::same_as<decltype(&T::LateUpdate), void (Component::*)()>;
                })
    m |= kHookLateUpdate;
  if constexpr (!requires {
                  requires std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>;
                })
    m |= kHookFixedUpdate;
  return m;
}

// T's own override, called as T (AddComponent<T> makes exactly a T, so it is the final one);
// one T does not let the caller see goes through the virtual call.
#define VZ_HOOK_CALL(Hook)                                                        \
  template <class T>                                                             \
  void Call##Hook(Component& c) {                                                \
    if constexpr (requires(T& t) { t.T::Hook(); })                               \
      static_cast<T&>(c).T::Hook();                                              \
    else                                                                         \
      c.Hook();                                                                  \
  }
VZ_HOOK_CALL(Update)
VZ_HOOK_CALL(LateUpdate)
VZ_HOOK_CALL(FixedUpdate)
#undef VZ_HOOK_CALL
template <class T>
inline constexpr HookCalls kHookCalls{&CallUpdate<T>, &CallLateUpdate<T>, &CallFixedUpdate<T>};
}  // namespace detail

// Is `c` a T (or derived from T)? As dynamic_cast, remembered per exact type.
template <class T>
bool IsA(const Component& c) {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    const uint32_t e = c.typeId_;
    if (e == 0 || e >= detail::kMaxComponentTypes) return dynamic_cast<const T*>(&c) != nullptr;
    if (e == detail::ComponentTypeId<T>()) return true;
    static std::atomic<uint8_t> known[detail::kMaxComponentTypes];  // 0 not asked, 1 yes, 2 no
    uint8_t k = known[e].load(std::memory_order_relaxed);
    if (k == 0) {
      k = dynamic_cast<const T*>(&c) != nullptr ? 1 : 2;
      known[e].store(k, std::memory_order_relaxed);
    }
    return k == 1;
  }
}
// dynamic_cast for components, through IsA.
template <class T>
T* ComponentCast(Component* c) {
  return c && IsA<T>(*c) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* ComponentCast(const Component* c) {
  return c && IsA<T>(*c) ? static_cast<const T*>(c) : nullptr;
}

// Every GameObject has exactly one. Local position/scale are plain fields; world values
// are computed through the parents on demand.
class Transform {
 public:
  Vector3 localPosition;
  Vector3 localScale{1, 1, 1};

  Quaternion localRotation() const { return localRotation_; }  // relative to the parent
  void SetLocalRotation(Quaternion q);  // normalised
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }  // degrees
  void SetLocalEulerAngles(Vector3 degrees);  // as Quaternion::Euler(degrees)

  Vector3 position() const;  // world
  void SetPosition(Vector3 world);  // moves it to a world position
  Quaternion rotation() const;  // world
  void SetRotation(Quaternion world);  // turns it to a world rotation
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }  // world, degrees
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }  // world
  Vector3 lossyScale() const;  // world scale, as the scales along the chain multiply

  Vector3 TransformPoint(Vector3 local) const;         // local point to world
  Vector3 InverseTransformPoint(Vector3 world) const;  // world point to local (zero scale: 0)
  // Local direction to world (rotation only).
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  // World direction to local (rotation only).
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
  Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }  // world +z
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }    // world +x
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }       // world +y
  void LookAt(Vector3 worldTarget, Vector3 worldUp = {0, 1, 0});  // forward towards the target
  void Rotate(Vector3 eulerDegrees);  // in local space, as the phone engine's default

  Transform* parent() const { return parent_; }  // null at a root
  // Reparenting into one's own subtree is refused with an error. Activation follows
  // the new parent at once.
  void SetParent(Transform* p, bool worldPositionStays = false);
  size_t childCount() const { return children_.size(); }  // direct children
  // Out of range: logs and returns this transform. Inline: tree walks ask it for every child.
  Transform& GetChild(size_t i) const {
    if (i < children_.size()) [[likely]]
      return *children_[i];
    return ChildOutOfRange(i);
  }
  Transform* Find(std::string_view childPath) const;  // "A/B", relative, inactive included
  size_t GetSiblingIndex() const;  // its place among its parent's children (or the roots)
  void SetAsLastSibling();         // moves it after its siblings (drawn on top)
  void SetAsFirstSibling();        // moves it before its siblings
  GameObject& gameObject() const { return *gameObject_; }  // the object it belongs to

 private:
  friend class GameObject;
  friend struct detail::World;
  Transform& ChildOutOfRange(size_t i) const;  // logs, returns this transform
  GameObject* gameObject_ = nullptr;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Quaternion localRotation_;
};

class GameObject : public Object {
 public:
  // Made in the scene being built (inside a scene builder) or the current scene.
  // Outside a builder or SpawnScope the object is live at once: components added to it
  // get Awake/OnEnable inside AddComponent.
  static GameObject& Create(std::string name, Transform* parent = nullptr);

  const std::string& name() const { return name_; }  // as given, not unique
  void SetName(std::string name) { name_ = std::move(name); }  // renames it
  const std::string& tag() const { return tag_; }  // "Untagged" unless set
  void SetTag(std::string tag) { tag_ = std::move(tag); }  // sets the tag FindWithTag looks for
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }  // tag equals `tag`
  int layer = 0;

  Transform& transform() { return transform_; }  // its own, always there
  const Transform& transform() const { return transform_; }  // its own, always there

  void SetActive(bool active);  // OnEnable/OnDisable follow through its subtree
  bool activeSelf() const { return activeSelf_; }  // its own switch
  bool activeInHierarchy() const { return activeInHierarchy_; }  // it and every parent on
  // Destroy was called and the end of the frame has not come yet.
  bool destroyPending() const { return destroyPending_; }

  // Makes a T on this object (Awake/OnEnable at once on a live object).
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::derived_from<T, Component>, "AddComponent needs a Component");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    ref.typeId_ = detail::ComponentTypeId<T>();
    ref.hookCalls_ = &detail::kHookCalls<T>;
    Attach(std::move(c), detail::HookMask<T>());
    return ref;
  }
  // Its first T (or derived), null when none.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (IsA<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
  }
  // Self first, then descendants in hierarchy order; inactive objects included.
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children_)
      if (auto* t = child->gameObject().GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Appends every T on it and below to `out`, in hierarchy order, inactive included.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (IsA<T>(*c)) out.push_back(static_cast<T*>(c.get()));
    for (Transform* child : transform_.children_)
      child->gameObject().GetComponentsInChildren<T>(out);
  }
  // The first T on it or, going up, on a parent; null when none.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  // Its components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  static GameObject* FindWithTag(std::string_view tag);  // active objects, persistent set first
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);  // all of them
  // "Canvas/Panel/Text" (matched against the end of an object's path; a leading '/'
  // anchors at a root) or a bare name. Active objects only.
  static GameObject* Find(std::string_view pathOrName);
  std::string Path() const;  // "Canvas/Panel/Text"
  bool persistent() const;   // in the set kept across scene loads

  ~GameObject() override;

 private:
  friend struct detail::World;
  friend class Transform;
  friend class Component;
  friend void Destroy(GameObject&);
  friend void DontDestroyOnLoad(GameObject&);
  GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c, uint8_t hooks);

  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dormant_ = true;  // not yet live (being built); lifecycle waits
  bool destroyPending_ = false;
  bool persistentRoot_ = false;
  bool dying_ = false;   // inside its destruction: can no longer become active
  bool waking_ = false;  // leaving dormancy in the current WakeAll
  bool gone_ = false;    // destroyed, memory freed at the end of the destruction pass
  bool uiBelow_ = true;  // a RectTransform on it or below, as of the last order snapshot
  bool canvasBelow_ = true;  // a Canvas on it or below, as of the same
  uint8_t uiRoles_ = 0;  // its components' UI roles together (components are never removed)
  uint8_t hooksAny_ = 0;  // its components' per-frame hooks together
  const Component* firstRect_ = nullptr;  // its first RectTransform
  size_t worldIndex_ = 0;
};

// At the end of the frame: OnDisable (if enabled), OnDestroy, then gone. Until then the
// object exists and is found by tag.
void Destroy(GameObject& object);
// Root objects only: joins the persistent set that survives scene loads.
void DontDestroyOnLoad(GameObject& object);

// Objects created while one is alive stay dormant (no Awake/OnEnable) until the
// outermost scope ends; then they come alive in hierarchy order. Use it to build and
// wire an object at run time before its hooks run (scene builders get one implicitly).
class SpawnScope {
 public:
  SpawnScope();   // start holding new objects dormant
  ~SpawnScope();  // the outermost scope wakes what it held
  SpawnScope(const SpawnScope&) = delete;
  SpawnScope& operator=(const SpawnScope&) = delete;
};

}  // namespace vz
