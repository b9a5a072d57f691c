// A chat of the most lines (100), watched from its start to its clear-up: the lines are made
// in the start's one frame, and afterwards only the frames in which the chat does something
// (a scroll step begins, a line leaves at the top, the clear-up) may allocate. Every other
// frame, with a hundred lines fading and rising, makes no heap allocation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/chat/chat_feed.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "scenes/chat_view.h"
#include "scenes/ui_kit.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

size_t LineCount(GameObject& container) {
  size_t n = 0;
  Transform& t = container.transform();
  for (size_t i = 0; i < t.childCount(); ++i) n += !t.GetChild(i).gameObject().destroyPending();
  return n;
}

struct ChatRun {
  int frames = 0;
  int eventFrames = 0;  // frames in which the chat stepped, lost a line or cleared
  int quietAllocatingFrames = 0;
  long long quietAllocations = 0;
  int firstQuietAllocatingFrame = -1;
  size_t linesMade = 0;
  bool cleared = false;
};

ChatRun WatchChat(float comments) {
  namespace fs = std::filesystem;
  const fs::path dir = vz::test_support::MakeTempDir("veravoz-steady-chat");
  PlatformConfig config;
  config.dataDir = dir.string();
  config.fake = true;
  config.seed = 5;
  Platform::Install(config);
  PlayerPrefs::SetFloat("likesRewardVlip", 48000);

  scenes::ChatView view;
  SceneManager::RegisterScene("steady-chat", [&view, comments] {
    GameObject& canvas = scenes::ui::MakeCanvas("Canvas");
    GameObject& host = scenes::ui::Node(canvas.transform(), "ChatHost", {0, 0}, {430, 570});
    view = scenes::BuildChatView(host.transform(), nullptr);
    view.generator->commentsSource = [comments] { return comments; };
  });
  ChatRun run;
  {
    Runtime runtime;
    runtime.Boot("steady-chat");
    for (int i = 0; i < 10; ++i) runtime.Frame(kFrame);
    view.starter->StartGeneraCommenti();
    GameObject& container = view.area->transform().Find("ChatViewport/ChatParent")->gameObject();
    GameObject& scroller = view.movement->gameObject();
    run.linesMade = LineCount(container);
    runtime.Frame(kFrame);  // the start's frame: the lines come alive
    const double limit = chat_feed::kStepSeconds * (chat_feed::kMaxLines + 4);
    for (double t = 0; t < limit && !run.cleared; t += kFrame) {
      const int stepBefore = view.movement->counter;
      const size_t linesBefore = LineCount(container);
      const long long before = allocation_counter::Now();
      runtime.Frame(kFrame);
      const long long made = allocation_counter::Now() - before;
      ++run.frames;
      run.cleared = !scroller.activeSelf();
      const bool event = view.movement->counter != stepBefore ||
                         LineCount(container) != linesBefore || run.cleared;
      if (event) {
        ++run.eventFrames;
      } else if (made > 0) {
        if (run.firstQuietAllocatingFrame < 0) run.firstQuietAllocatingFrame = run.frames;
        ++run.quietAllocatingFrames;
        run.quietAllocations += made;
      }
    }
    runtime.Quit();
  }
  Platform::Shutdown();
  fs::remove_all(dir);
  return run;
}

TEST(SteadyChatFrame, OnlyTheChatsOwnStepsAllocate) {
  const ChatRun run = WatchChat(250);
  ASSERT_EQ(run.linesMade, 100u);
  ASSERT_TRUE(run.cleared) << "the chat never ended";
  // 102 steps over 622 s; each step can lose one line at the top and ends with one frame.
  EXPECT_GE(run.frames, 37000);
  EXPECT_LE(run.eventFrames, 102 + 100 + 1);
  EXPECT_EQ(run.quietAllocatingFrames, 0)
      << run.quietAllocations << " allocations, first in frame " << run.firstQuietAllocatingFrame;
}

}  // namespace
}  // namespace vz
