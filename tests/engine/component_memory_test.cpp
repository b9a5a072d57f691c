// Where components live: many of one size are made one after another in memory, none
// overlaps another (of any size, freed and made again), and over-aligned kinds keep their
// alignment. Under AddressSanitizer components come from the heap one by one, so only the
// checks that hold for any allocator run there.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define VZ_TEST_POOLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VZ_TEST_POOLED 0
#endif
#endif
#ifndef VZ_TEST_POOLED
#define VZ_TEST_POOLED 1
#endif

namespace vz::test {
namespace {

// A component with N bytes of its own, filled with a pattern that tells each one apart.
template <size_t N>
struct Padded : Component {
  VZ_COMPONENT(Padded)
  unsigned char bytes[N];
  uint32_t id = 0;
  void Fill(uint32_t v) {
    id = v;
    std::memset(bytes, static_cast<int>(v & 0xff), N);
  }
  bool Holds(uint32_t v) const {
    if (id != v) return false;
    for (unsigned char b : bytes)
      if (b != static_cast<unsigned char>(v & 0xff)) return false;
    return true;
  }
};

struct alignas(64) Aligned : Component {
  VZ_COMPONENT(Aligned)
  float lanes[16] = {};
};

// Every component of a test, with what it should hold.
struct Made {
  Component* c;
  size_t size;
  uint32_t value;
  bool (*holds)(const Component&, uint32_t);
};

template <size_t N>
Made MakeOne(GameObject& g, uint32_t value) {
  auto& c = g.AddComponent<Padded<N>>();
  c.Fill(value);
  return {&c, sizeof(Padded<N>), value,
          [](const Component& x, uint32_t v) { return static_cast<const Padded<N>&>(x).Holds(v); }};
}

using MakeFn = Made (*)(GameObject&, uint32_t);

// Sorted by address, no component reaches into the next one; each still holds its pattern.
void ExpectApartAndIntact(std::vector<Made> made, const char* when) {
  for (const Made& m : made) EXPECT_TRUE(m.holds(*m.c, m.value)) << when << ": " << m.value;
  std::sort(made.begin(), made.end(),
            [](const Made& a, const Made& b) { return a.c < b.c; });
  for (size_t i = 1; i < made.size(); ++i) {
    const auto end = reinterpret_cast<uintptr_t>(made[i - 1].c) + made[i - 1].size;
    EXPECT_LE(end, reinterpret_cast<uintptr_t>(made[i].c)) << when << ": overlap at " << i;
  }
}

class ComponentMemoryTest : public EngineTest {};

TEST_F(ComponentMemoryTest, SizesMixedFreedAndMadeAgainNeverOverlap) {
  // Sizes around the pool's steps and past its largest slot.
  const MakeFn kinds[] = {&MakeOne<1>,  &MakeOne<8>,   &MakeOne<16>,  &MakeOne<17>,
                          &MakeOne<40>, &MakeOne<200>, &MakeOne<968>, &MakeOne<3000>};
  std::vector<GameObject*> objects;
  std::vector<Made> made;
  uint32_t next = 1;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 60; ++i) {
      auto& g = GameObject::Create("g");
      objects.push_back(&g);
      for (MakeFn k : kinds) made.push_back(k(g, next++));
    }
    rt.Frame(0.02f);
    ExpectApartAndIntact(made, "after making");
    // Every other object goes: its components' slots are free for the next round.
    std::vector<GameObject*> kept;
    for (size_t i = 0; i < objects.size(); ++i) {
      if (i % 2) {
        Destroy(*objects[i]);
        std::erase_if(made, [&](const Made& m) { return &m.c->gameObject() == objects[i]; });
      } else {
        kept.push_back(objects[i]);
      }
    }
    objects = kept;
    rt.Frame(0.02f);
    ExpectApartAndIntact(made, "after freeing");
  }
}

TEST_F(ComponentMemoryTest, OverAlignedKindsKeepTheirAlignment) {
  for (int i = 0; i < 50; ++i) {
    auto& g = GameObject::Create("g");
    auto& a = g.AddComponent<Aligned>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&a) % alignof(Aligned), 0u) << i;
    g.AddComponent<Padded<3>>();  // a small one between them
  }
}

TEST_F(ComponentMemoryTest, ManyOfOneSizeLieOneAfterAnother) {
  if (!VZ_TEST_POOLED) GTEST_SKIP() << "components come from the heap one by one here";
  // A size no other test of this program makes, so no freed slot comes first.
  using Kind = Padded<713>;
  auto& g = GameObject::Create("holder");
  std::vector<uintptr_t> at;
  for (int i = 0; i < 200; ++i) at.push_back(reinterpret_cast<uintptr_t>(&g.AddComponent<Kind>()));
  const uintptr_t slot = (sizeof(Kind) + 15) / 16 * 16;
  size_t adjacent = 0;
  for (size_t i = 1; i < at.size(); ++i) adjacent += at[i] - at[i - 1] == slot;
  // A new block (16 KiB, its head under 1 KiB) now and then breaks the run; nothing else may.
  const size_t perBlock = (16 * 1024 - 1024) / slot;
  EXPECT_GE(adjacent, at.size() - 1 - (at.size() / perBlock + 1));
}

TEST_F(ComponentMemoryTest, ASceneMadeAfterOneFreedInAnyOrderLiesInTheOrderItIsMade) {
  if (!VZ_TEST_POOLED) GTEST_SKIP() << "components come from the heap one by one here";
  using Kind = Padded<601>;  // no other test makes this size
  struct Case {
    const char* what;
    int order;  // 0 as made, 1 backwards, 2 scattered
  };
  const Case cases[] = {{"freed as made", 0}, {"freed backwards", 1}, {"freed scattered", 2}};
  for (const Case& c : cases) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 150; ++i) {
      objects.push_back(&GameObject::Create("old"));
      objects.back()->AddComponent<Kind>();
    }
    rt.Frame(0.02f);
    std::vector<size_t> order(objects.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = c.order == 0 ? i : c.order == 1 ? order.size() - 1 - i : (i * 37) % order.size();
    for (size_t i : order) {
      Destroy(*objects[i]);
      rt.Frame(0.02f);  // one at a time, in this order
    }
    std::vector<uintptr_t> at;
    for (int i = 0; i < 150; ++i)
      at.push_back(reinterpret_cast<uintptr_t>(&GameObject::Create("new").AddComponent<Kind>()));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << c.what;
    for (size_t i = 0; i < at.size(); ++i)
      for (size_t k = 0; k < i; ++k) ASSERT_NE(at[i], at[k]) << c.what;
    for (GameObject* g : SceneManager::RootObjectsView()) Destroy(*g);
    rt.Frame(0.02f);
  }
}

}  // namespace
}  // namespace vz::test
