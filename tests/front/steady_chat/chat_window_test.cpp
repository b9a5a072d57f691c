// The result panel's chat in the window: while its lines rise and fade, the only frames that
// may allocate are those in which the chat does something (a step begins, a line leaves at the
// top) or a text is laid out for the first time. Every other frame draws the hundred-odd
// nodes of the chat from the caches.
#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "front/window.h"
#include "game/chat/chat_feed.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "platform/prefs.h"
#include "tests/front/pin_libraries.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/window_room.h"

namespace vz {
namespace {

const bool kLibrariesPinned = front_test::PinRuntimeLoadedLibraries();

size_t LiveChildren(GameObject& g) {
  size_t n = 0;
  for (size_t i = 0; i < g.transform().childCount(); ++i)
    n += !g.transform().GetChild(i).gameObject().destroyPending();
  return n;
}

TEST(SteadyWindowChat, OnlyChatStepsAndNewTextsAllocate) {
  ASSERT_TRUE(kLibrariesPinned);
  test_support::WindowRoom room("vz-front-steady-chat", 7);
  PlayerDataClass record;
  record.nickname = "Ada";
  record.roomLevel = 4;
  record.uploadedVlips = 6;
  record.danceLevel = 9;
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  PlayerPrefs::SetInt(pref::InReward, 1);
  PlayerPrefs::SetInt(pref::SelectedCategory, 3);
  ASSERT_EQ(room.Open(record, "Room4"), "");
  front::Window& window = room.window;
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(window.RunFrame(1.0f / 60));  // panel in, lines made
  GameObject* scrollerObject = GameObject::Find("ChatMovementController");
  GameObject* container = GameObject::Find("ChatParent");
  ASSERT_TRUE(scrollerObject && container) << "the result panel's chat is not running";
  ChatMovement* scroller = scrollerObject->GetComponent<ChatMovement>();
  ASSERT_GE(LiveChildren(*container), 2u);

  int eventFrames = 0, quietFrames = 0;
  long long quietAllocations = 0;
  const int steps = 2;
  for (int i = 0; i < static_cast<int>(60 * chat_feed::kStepSeconds * steps); ++i) {
    const uint64_t texts = window.Counters().textRenders;
    const int step = scroller->counter;
    const size_t lines = LiveChildren(*container);
    const long long before = allocation_counter::Now();
    window.RunFrame(1.0f / 60);
    const long long made = allocation_counter::Now() - before;
    if (window.Counters().textRenders != texts || scroller->counter != step ||
        LiveChildren(*container) != lines) {
      ++eventFrames;
    } else {
      ++quietFrames;
      quietAllocations += made;
    }
  }
  EXPECT_EQ(scroller->counter, steps);
  EXPECT_EQ(quietAllocations, 0) << "over " << quietFrames << " frames";
  // Per step: its start, a line leaving, the texts of a line coming into view (a text is laid
  // out once it shows, so a line's rows may come in a frame apart).
  EXPECT_LE(eventFrames, 4 * steps);
}

}  // namespace
}  // namespace vz
