// The chat feed: lines made at the start (one per comment, at least one, at most 100), the
// container rising 68.5 every 6.1 s, the clear-up at the end and when the scroller or the whole
// panel is switched off, and a fresh chat after a clear-up.
#include <cmath>
#include <set>

#include "chat_fixture.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/state/pref_keys.h"

namespace vz::test {
namespace {

class ChatFeedTest : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    PlayerPrefs::SetFloat(pref::likesRewardVlip, 500);
  }
  float ContainerY() { return Container().transform().localPosition.y; }
  bool Scrolling() { return view_.movement->gameObject().activeSelf(); }
  // Runs until `seconds` of game time have passed since the chat started.
  void RunTo(double seconds) {
    while (Time::time() - started_ < seconds - 1e-4) runtime_->Frame(kFrame);
  }
  void StartChat() {
    started_ = Time::time();
    view_.starter->StartGeneraCommenti();
  }
  double started_ = 0;
};

TEST_F(ChatFeedTest, MakesOneLinePerCommentAtLeastOneAtMostAHundred) {
  struct Case {
    float comments;
    size_t lines;
    int generated;  // the count the scroller steps by
  } cases[] = {{3, 3, 3},       {0, 1, 0},       {1, 1, 1},   {99.9f, 99, 99},
               {100, 100, 100}, {250, 100, 100}, {-5, 1, -1}, {std::nanf(""), 1, 0}};
  BootChat();
  for (const Case& c : cases) {
    SCOPED_TRACE("comments " + std::to_string(c.comments));
    comments_ = c.comments;
    StartChat();
    EXPECT_EQ(Lines().size(), c.lines);
    EXPECT_EQ(view_.generator->commentGenerated, c.generated);
    EXPECT_FALSE(Idle().activeSelf());
    EXPECT_FALSE(view_.generator->gameObject().activeSelf());
    EXPECT_TRUE(Scrolling());
    // Stacked from the top, one pitch apart.
    auto lines = Lines();
    for (size_t i = 1; i < lines.size(); ++i)
      EXPECT_FLOAT_EQ(
          lines[i - 1]->transform().localPosition.y - lines[i]->transform().localPosition.y,
          chat_feed::kLinePitch);
    view_.clearer->DestroyCommenti();
    view_.movement->gameObject().SetActive(false);
    Frames(1);
    EXPECT_TRUE(Lines().empty());
  }
  EXPECT_TRUE(Logged("Avvio la generazione dei commenti"));
}

TEST_F(ChatFeedTest, RisesEveryStepAndClearsAfterCountPlusTwoSteps) {
  struct Case {
    float comments;
    int steps;  // scroll steps until the clear-up, which comes in the last one
  } cases[] = {{3, 5}, {0, 2}, {250, 102}};
  BootChat();
  for (const Case& c : cases) {
    SCOPED_TRACE("comments " + std::to_string(c.comments));
    comments_ = c.comments;
    mark_ = Fakes::LogMark();
    StartChat();
    const float y0 = ContainerY();
    EXPECT_FLOAT_EQ(y0, chat_feed::kOriginY);
    for (int k = 1; k < c.steps; ++k) {
      const double step = chat_feed::kStepSeconds * k;
      RunTo(step - 0.05);
      // The move of the previous step is done; this one has not begun.
      ASSERT_NEAR(ContainerY(), y0 + chat_feed::kLinePitch * (k - 1), 1e-3) << "step " << k;
      RunTo(step + chat_feed::kMoveDelay + chat_feed::kMoveSeconds + 0.05);
      ASSERT_NEAR(ContainerY(), y0 + chat_feed::kLinePitch * k, 1e-3) << "step " << k;
      ASSERT_TRUE(Scrolling());
      ASSERT_FALSE(Idle().activeSelf());
    }
    EXPECT_FALSE(Logged("destroy script attivato...."));
    const double end = chat_feed::kStepSeconds * c.steps;
    RunTo(end - 0.05);
    EXPECT_TRUE(Scrolling());
    RunTo(end + 0.05);
    EXPECT_FALSE(Scrolling());
    EXPECT_EQ(CountLog("destroy script attivato...."), 1u) << "one clear-up per chat";
    EXPECT_TRUE(Idle().activeSelf());
    EXPECT_FALSE(view_.generator->gameObject().activeSelf());
    Frames(1);
    EXPECT_TRUE(Lines().empty());
    // The container slides back to its start height.
    RunTo(end + chat_feed::kMoveDelay + chat_feed::kMoveSeconds + 0.1);
    EXPECT_NEAR(ContainerY(), chat_feed::kOriginY, 1e-3);
  }
}

TEST_F(ChatFeedTest, LinesFadeAtTheTopAndGoAbove1100) {
  comments_ = 3;
  BootChat();
  StartChat();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  Ref<GameObject> first = lines[0], second = lines[1];
  auto alpha = [](GameObject& g) { return g.GetComponent<CanvasGroup>()->alpha; };
  auto height = [](GameObject& g) { return g.GetComponent<DataCommentGenerator>()->ypos; };
  Frames(2);
  EXPECT_LT(height(*first), DataCommentGenerator::kFadeHeight);
  EXPECT_EQ(alpha(*first), 1);
  RunTo(chat_feed::kStepSeconds + chat_feed::kMoveDelay + chat_feed::kMoveSeconds + 0.1);
  // One step up: the first line crosses the top of the area and fades; the second does not.
  EXPECT_GT(height(*first), DataCommentGenerator::kFadeHeight);
  EXPECT_LT(height(*first), DataCommentGenerator::kGoneHeight);
  EXPECT_LT(alpha(*first), 1);
  EXPECT_EQ(alpha(*second), 1);
  RunTo(chat_feed::kStepSeconds + chat_feed::kMoveDelay + 2.5);
  EXPECT_EQ(alpha(*first), 0);
  // The next step carries it above 1100: gone, while the others go on.
  RunTo(2 * chat_feed::kStepSeconds + chat_feed::kMoveDelay + chat_feed::kMoveSeconds + 0.1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_FALSE(Logged("destroy script attivato...."));
}

// Every physics step measures each line against where its own area stands then: the panel
// moved between frames, and lines of a second chat (which go to the first chat's container)
// measured against the second chat's area in the same steps.
TEST_F(ChatFeedTest, EachStepMeasuresTheLinesAgainstTheirOwnAreaWhereItStandsNow) {
  comments_ = 4;
  BootChat();
  // The chats stand still for their first seconds: only the panel moves.
  auto moveAndCheck = [this](size_t count) {
    const std::vector<GameObject*> lines = Lines();
    ASSERT_EQ(lines.size(), count);
    for (const float dy : {0.0f, 37.5f, -120.0f, 0.0f, 410.25f}) {
      panel_->transform().localPosition.y += dy;
      Frames(3);
      for (GameObject* line : lines) {
        const DataCommentGenerator& data = *line->GetComponent<DataCommentGenerator>();
        EXPECT_EQ(data.ypos, ChatHeightOf(*line, *data.chatArea)) << "moved by " << dy;
      }
    }
  };
  StartChat();
  Frames(3);
  moveAndCheck(4);
  GameObject& otherHost =
      scenes::ui::Node(panel_->transform(), "OtherChatHost", {0, 380}, {900, 500});
  scenes::ChatView other = scenes::BuildChatView(otherHost.transform(), nullptr);
  other.generator->commentsSource = [] { return 2.0f; };
  other.starter->StartGeneraCommenti();
  Frames(3);
  std::set<const GameObject*> areas;
  for (GameObject* line : Lines())
    areas.insert(line->GetComponent<DataCommentGenerator>()->chatArea.Get());
  ASSERT_EQ(areas.size(), 2u);
  moveAndCheck(6);
}

TEST_F(ChatFeedTest, SwitchingTheScrollerOffClearsLikeTheEnd) {
  comments_ = 40;
  BootChat();
  StartChat();
  RunTo(chat_feed::kStepSeconds * 3 + 0.6);  // mid-move
  const size_t left = Lines().size();        // the first has scrolled out by now
  ASSERT_EQ(left, 39u);
  view_.movement->gameObject().SetActive(false);
  EXPECT_EQ(CountLog("destroy script attivato...."), 1u);
  EXPECT_TRUE(Logged("Distruggo la chatline n. : 38"));
  EXPECT_FALSE(Logged("Distruggo la chatline n. : 39"));
  EXPECT_TRUE(Idle().activeSelf());
  EXPECT_FALSE(view_.movement->gameObject().activeSelf());
  Frames(1);
  EXPECT_TRUE(Lines().empty());
  RunTo(chat_feed::kStepSeconds * 3 + 0.6 + 1.5);
  EXPECT_NEAR(ContainerY(), chat_feed::kOriginY, 1e-3);
  // Nothing of that chat goes on: no further step moves the container.
  RunTo(chat_feed::kStepSeconds * 6);
  EXPECT_NEAR(ContainerY(), chat_feed::kOriginY, 1e-3);
}

TEST_F(ChatFeedTest, ClosingThePanelClearsTheChatAtOnce) {
  comments_ = 12;
  BootChat();
  StartChat();
  RunTo(chat_feed::kStepSeconds * 2 + 0.5);
  panel_->SetActive(false);
  // The chat's own objects cannot come alive inside a closed panel; the clear-up still runs,
  // once.
  EXPECT_EQ(CountLog("destroy script attivato...."), 1u);
  Frames(1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Idle().activeSelf());
  for (GameObject* o : {&view_.generator->gameObject(), &view_.movement->gameObject()})
    EXPECT_FALSE(o->activeSelf()) << o->name();
  EXPECT_FALSE(view_.area->transform().Find("ChatDestroyer")->gameObject().activeSelf());
  EXPECT_FALSE(view_.area->transform().Find("OriginPosition")->gameObject().activeSelf());
  Seconds(1.5f);
  EXPECT_NEAR(ContainerY(), chat_feed::kOriginY, 1e-3);

  // Opened again for the next result: idle, and a new chat draws new lines.
  mark_ = Fakes::LogMark();
  panel_->SetActive(true);
  Frames(1);
  EXPECT_FALSE(Logged("destroy script attivato"));
  EXPECT_TRUE(Idle().activeInHierarchy());
  EXPECT_TRUE(Lines().empty());
  comments_ = 5;
  StartChat();
  EXPECT_EQ(Lines().size(), 5u);
  Frames(2);
  EXPECT_EQ(Lines().size(), 5u);  // no late clear-up eats the new lines
}

TEST_F(ChatFeedTest, AStartWhileRunningIsRefusedAndARestartDrawsAfresh) {
  comments_ = 4;
  BootChat();
  StartChat();
  std::vector<std::string> firstTexts;
  for (GameObject* l : Lines())
    firstTexts.push_back(
        l->transform().Find("CommentText")->gameObject().GetComponent<Text>()->text +
        l->transform().Find("NicknameText")->gameObject().GetComponent<Text>()->text);
  view_.starter->StartGeneraCommenti();
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_TRUE(Logged("already running"));
  RunTo(chat_feed::kStepSeconds * 6 + 0.1);  // 4 comments: over after six steps
  ASSERT_TRUE(Idle().activeSelf());
  ASSERT_TRUE(Lines().empty());
  // Started again with the player's own control.
  view_.startButton->Click();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  std::vector<std::string> secondTexts;
  for (GameObject* l : lines)
    secondTexts.push_back(
        l->transform().Find("CommentText")->gameObject().GetComponent<Text>()->text +
        l->transform().Find("NicknameText")->gameObject().GetComponent<Text>()->text);
  EXPECT_NE(firstTexts, secondTexts);
  // Started while the container still slides back: the new chat starts from the start height.
  EXPECT_NEAR(ContainerY(), chat_feed::kOriginY, 1e-3);
  started_ = Time::time();
  RunTo(chat_feed::kStepSeconds + chat_feed::kMoveDelay + chat_feed::kMoveSeconds + 0.05);
  EXPECT_NEAR(ContainerY(), chat_feed::kOriginY + chat_feed::kLinePitch, 1e-3);
}

TEST_F(ChatFeedTest, ASceneChangeMidChatEndsItQuietly) {
  comments_ = 30;
  BootChat();
  SceneManager::RegisterScene("chat-next", [] { scenes::ui::MakeCanvas("Other"); });
  StartChat();
  RunTo(chat_feed::kStepSeconds + 0.7);
  SceneManager::LoadScene("chat-next");
  Frames(3);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "chat-next");
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("chatLine").empty());
  EXPECT_EQ(Errors().size(), 0u) << Errors().front();
}

TEST_F(ChatFeedTest, ThePositionDiagnosticLogsOnlyWhileALineExists) {
  BootChat();
  view_.area->AddComponent<DEBUG_COMMENT_POSITION>();
  Frames(2);
  EXPECT_FALSE(Logged("CommmentsPositions Y: "));
  comments_ = 2;
  StartChat();
  Frames(1);
  EXPECT_TRUE(Logged("CommmentsPositions Y: "));
}

TEST_F(ChatFeedTest, ClearingEarlyLeavesAStartThatWorks) {
  comments_ = 6;
  BootChat();
  StartChat();
  RunTo(chat_feed::kStepSeconds + 2);
  view_.clearer->DestroyCommenti();
  Frames(1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Idle().activeSelf());
  EXPECT_TRUE(view_.startButton->gameObject().activeInHierarchy());
  // The player's start ends the emptied chat and plays a new one from the start height.
  view_.startButton->Click();
  EXPECT_EQ(Lines().size(), 6u);
  EXPECT_FALSE(Idle().activeSelf());
  EXPECT_NEAR(ContainerY(), chat_feed::kOriginY, 1e-3);
  started_ = Time::time();
  RunTo(chat_feed::kStepSeconds + chat_feed::kMoveDelay + chat_feed::kMoveSeconds + 0.05);
  EXPECT_NEAR(ContainerY(), chat_feed::kOriginY + chat_feed::kLinePitch, 1e-3);
  EXPECT_EQ(view_.movement->counter, 1);
  // Made at the top of the emptied container, not under the lines cleared before.
  EXPECT_EQ(Lines().size(), 6u);
}

TEST_F(ChatFeedTest, ANewChatInTheFrameOfAClearUpStacksFromTheTop) {
  comments_ = 5;
  BootChat();
  StartChat();
  Frames(2);
  // Closed and opened again within one frame: the old lines are still children until it ends.
  panel_->SetActive(false);
  panel_->SetActive(true);
  StartChat();
  Frames(1);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_FLOAT_EQ(lines[0]->transform().localPosition.y, -chat_feed::kLinePitch / 2);
  EXPECT_FLOAT_EQ(lines[4]->transform().localPosition.y, -chat_feed::kLinePitch * 4.5f);
}

}  // namespace
}  // namespace vz::test
