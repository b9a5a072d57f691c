// The panel behaviours: back-key handlers, open-while-active toggles, delayed buttons, sliding
// panels, bobbing arrows and the click squeeze, each on a small scene of its own.
#include "game/shell/panel_behaviours.h"

#include <functional>

#include "engine/scene.h"
#include "engine/tween.h"
#include "game/state/save_points.h"
#include "game/state/save_system.h"
#include "shell_fixture.h"

namespace vz::test {
namespace {

// Adds nothing to ShellTest; it only gives these tests a suite name of their own. The tests share
// one pattern: a lambda passed to Boot builds and wires the scene and hands pointers out through
// captured locals, then the test moves time on with Frames or Seconds and looks at the objects.
class PanelBehavioursTest : public ShellTest {};

// ---- back key ------------------------------------------------------------------------------

struct BackCase {
  // Added to the failure messages, because the cases run in one test body and gtest would
  // otherwise not say which of them failed.
  const char* name;
  // Builds the handler on `holder` acting on `target`; returns whether back should leave
  // `target` active.
  std::function<bool(GameObject& holder, GameObject& target)> build;
};

// Each case runs twice over the same scene: five frames without a press must leave the target as
// it was, then a single press must bring it to the state that build returned.
TEST_F(PanelBehavioursTest, EachBackHandlerActsOnItsTargetOnlyWhenBackIsPressed) {
  const BackCase cases[] = {
      {"BackGesture",
       [](GameObject& h, GameObject& t) {
         h.AddComponent<BackGesture>().panelToClose = &t;
         return false;
       }},
      {"Back_Gesture_Close_Panel",
       [](GameObject& h, GameObject& t) {
         h.AddComponent<Back_Gesture_Close_Panel>().panel = &t;
         return false;
       }},
      {"backGestureScript",
       [](GameObject& h, GameObject& t) {
         // Starts closed so that the press has something to change: this handler shows its panel,
         // where the other two hide theirs. Left open, the case would pass even if the handler did
         // nothing.
         t.SetActive(false);
         h.AddComponent<backGestureScript>().exitPanel = &t;
         return true;
       }},
  };
  for (const BackCase& c : cases) {
    GameObject* target = nullptr;
    bool expectActive = false;
    Boot([&] {
      GameObject& holder = Object("Holder");
      target = &Object("Target");
      expectActive = c.build(holder, *target);
    });
    // Read from the scene, not assumed, since the cases start differently: true for the two
    // closing handlers, false for backGestureScript.
    const bool before = target->activeSelf();
    Frames(5);
    EXPECT_EQ(target->activeSelf(), before) << c.name << ": acted without a back press";
    Back();
    EXPECT_EQ(target->activeSelf(), expectActive) << c.name;
    // The next case boots a runtime of its own, so this one is shut down and released first. The
    // target pointer belongs to the scene that ends here and must not be used past this point.
    runtime_->Quit();
    runtime_.reset();
  }
}

// The back key reaches the wardrobe's save through two links: ExitGestureScript holds the
// LoadingScreen_wardrobeSave, which in turn holds the save system. Both have to be wired for the
// press to have an effect.
TEST_F(PanelBehavioursTest, BackInTheWardrobeSavesAndLeavesOnce) {
  LoadingScreen_wardrobeSave* leave = nullptr;
  Boot([&] {
    GameObject& saves = Object("SaveSystem");
    auto& system = saves.AddComponent<JSON_LoadSaveSystem>();
    leave = &saves.AddComponent<LoadingScreen_wardrobeSave>();
    leave->loadSaveSystem = &system;
    Object("Gesture").AddComponent<ExitGestureScript>().wardrobeSave = leave;
  });
  // Frames without a press come first, so that a file found after the press can only have been
  // written because of it.
  Frames(3);
  EXPECT_FALSE(std::filesystem::exists(savePath()));
  Back();
  EXPECT_TRUE(std::filesystem::exists(savePath())) << "back leaves the wardrobe by saving";
  // The save is expected as soon as the press is handled, but the scene change is waited for, as
  // loading may take further frames.
  EXPECT_TRUE(RunUntilScene("0_A_Loading_Screen", 5));
}

// Closing the panel switches the exit handler back on during the very press that closed it. That
// handler must not take the same press as its own, or one press would both close the panel and ask
// to leave.
TEST_F(PanelBehavioursTest, BackClosesAPanelThatHoldsTheExitQuestionOffAndDoesNotAsk) {
  GameObject *panel = nullptr, *exitPanel = nullptr, *gesture = nullptr;
  Boot([&] {
    exitPanel = &Object("ExitPanel");
    exitPanel->SetActive(false);
    gesture = &Object("ExitGesture");
    gesture->AddComponent<backGestureScript>().exitPanel = exitPanel;
    panel = &Object("Panel");
    panel->AddComponent<Back_Gesture_Close_Panel>().panel = panel;
    // The panel carries both behaviours, so closing it through the first also ends the hold that
    // the second has on the exit handler.
    panel->AddComponent<Disable_exitPanel_gesture>().exitPanelManager = gesture;
  });
  EXPECT_FALSE(gesture->activeSelf()) << "the open panel holds the exit handler off";
  Back();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(gesture->activeSelf());
  // Gives the handler that has just been switched on frames to run in. Without them the next check
  // would pass before it had any chance to react to the old press.
  Frames(2);
  EXPECT_FALSE(exitPanel->activeSelf()) << "the press that closed the panel asked to leave too";
  Back();
  EXPECT_TRUE(exitPanel->activeSelf()) << "with no panel open back asks to leave";
}

// One press, one panel: whichever handler runs first in the frame (every frame or after it),
// the panel drawn on top closes and the others stay; a handler whose panel is closed takes
// nothing; the exit question only comes once no panel is open.
TEST_F(PanelBehavioursTest, OnePressClosesOnlyThePanelOnTop) {
  struct Case {
    const char* name;
    int lowerOrder, upperOrder;  // sorting orders of the two panels' canvases
    bool upperFirst;             // the upper panel comes first in hierarchy order
    bool lowerLate, upperLate;   // the handler checks after every frame (BackGesture)
  };
  // Equal orders, as 2 and 2, put both panels on one canvas, where the later sibling is on top. In
  // the last row the upper panel (6 against 0) checks after the frame and the lower one during it,
  // so the lower handler sees the press first and still has to leave it alone.
  const Case cases[] = {
      {"one canvas, the later drawn on top", 2, 2, false, false, false},
      {"a higher canvas built first", 2, 5, true, false, false},
      {"the lower checks after the frame", 2, 2, false, true, false},
      {"the upper checks after the frame", 0, 6, true, false, true},
  };
  for (const Case& c : cases) {
    // Puts the case name on every failure in this pass of the loop, which is why most checks below
    // carry no message.
    SCOPED_TRACE(c.name);
    GameObject *lower = nullptr, *upper = nullptr, *closed = nullptr, *exitPanel = nullptr;
    Boot([&] {
      exitPanel = &Object("ExitPanel");
      exitPanel->SetActive(false);
      // Unlike in the test before, nothing holds this handler off while panels are open. It is
      // live for all three presses and has to give way by itself.
      Object("ExitGesture").AddComponent<backGestureScript>().exitPanel = exitPanel;
      // A handler for a panel that is not open, ahead of every other.
      closed = &UiObject("ClosedPanel");
      closed->SetActive(false);
      // The handler sits on an active object of its own, not on the closed panel, so it really
      // runs and has the chance to take the press wrongly.
      Object("ClosedHandler").AddComponent<BackGesture>().panelToClose = closed;
      auto canvas = [](const char* name, int order) -> Transform& {
        GameObject& go = UiObject(name);
        go.AddComponent<Canvas>().sortingOrder = order;
        return go.transform();
      };
      auto panel = [&](const char* name, Transform& on, bool late) -> GameObject& {
        GameObject& p = UiObject(name, &on);
        // Either kind of handler closes the panel that carries it; the flag only chooses when in
        // the frame the back key is looked at.
        if (late)
          p.AddComponent<BackGesture>().panelToClose = &p;
        else
          p.AddComponent<Back_Gesture_Close_Panel>().panel = &p;
        return p;
      };
      // Equal orders stand for one shared canvas. The lower panel has to be built first here,
      // since sibling order alone decides which is drawn on top; upperFirst is not read in this
      // branch.
      if (c.lowerOrder == c.upperOrder) {
        Transform& both = canvas("Canvas", c.lowerOrder);
        lower = &panel("Lower", both, c.lowerLate);
        upper = &panel("Upper", both, c.upperLate);
      } else if (c.upperFirst) {
        // Built before the lower canvas on purpose: hierarchy order now contradicts drawing order,
        // so the right panel closes only if sorting orders are compared, for example 5 against 2.
        upper = &panel("Upper", canvas("UpperCanvas", c.upperOrder), c.upperLate);
        lower = &panel("Lower", canvas("LowerCanvas", c.lowerOrder), c.lowerLate);
      } else {
        lower = &panel("Lower", canvas("LowerCanvas", c.lowerOrder), c.lowerLate);
        upper = &panel("Upper", canvas("UpperCanvas", c.upperOrder), c.upperLate);
      }
    });
    Back();
    EXPECT_FALSE(upper->activeSelf());
    EXPECT_TRUE(lower->activeSelf());
    EXPECT_FALSE(exitPanel->activeSelf());
    // This press closes the last open panel and is used up by that. The exit question must
    // therefore still be hidden afterwards, and only the third press may bring it up.
    Back();
    EXPECT_FALSE(lower->activeSelf());
    EXPECT_FALSE(exitPanel->activeSelf());
    Back();
    EXPECT_TRUE(exitPanel->activeSelf()) << "with no panel open back asks to leave";
    EXPECT_FALSE(closed->activeSelf());
    runtime_->Quit();
    runtime_.reset();
  }
}

// ---- open-while-active toggles -----------------------------------------------------------

struct ToggleCase {
  const char* name;
  // Adds the toggle to `panel`, acting on a target it makes; `off` says whether the target
  // is switched off.
  std::function<std::function<bool()>(GameObject& panel)> build;
};

// The toggles switch off different things: a button's interactable flag, a component's enabled
// flag or a whole object. Each build returns a probe that hides the difference, so the loop can
// ask the same question before, during and after the opening.
TEST_F(PanelBehavioursTest, TogglesHoldTheirTargetOffExactlyWhileThePanelIsOpen) {
  const ToggleCase cases[] = {
      {"DisableButton",
       [](GameObject& p) {
         Button& b = UiObject("Button").AddComponent<Button>();
         p.AddComponent<DisableButton>().buttonToDisable = &b;
         // The probe is called long after build has returned, so it carries a Ref of its own to
         // the button.
         return [r = Ref<Button>(b)] { return !r->interactable; };
       }},
      {"DisableScrollRect",
       [](GameObject& p) {
         ScrollRect& s = UiObject("Scroll").AddComponent<ScrollRect>();
         p.AddComponent<DisableScrollRect>().objectWithScrollRect = &s;
         return [r = Ref<ScrollRect>(s)] { return !r->enabled(); };
       }},
      {"DisableSettingsButton",
       [](GameObject& p) {
         GameObject& b = Object("SettingsButton");
         p.AddComponent<DisableSettingsButton>().settingsButton = &b;
         return [r = Ref<GameObject>(b)] { return !r->activeSelf(); };
       }},
      {"Disable_TopPanelScript",
       [](GameObject& p) {
         GameObject& b = Object("TopBar");
         p.AddComponent<Disable_TopPanelScript>().topPanel = &b;
         return [r = Ref<GameObject>(b)] { return !r->activeSelf(); };
       }},
      {"Disable_exitPanel_gesture",
       [](GameObject& p) {
         GameObject& b = Object("ExitGesture");
         p.AddComponent<Disable_exitPanel_gesture>().exitPanelManager = &b;
         return [r = Ref<GameObject>(b)] { return !r->activeSelf(); };
       }},
  };
  for (const ToggleCase& c : cases) {
    GameObject* panel = nullptr;
    std::function<bool()> off;
    Boot([&] {
      panel = &Object("Panel");
      off = c.build(*panel);
      // The toggle is added while the panel is active and the panel is closed only afterwards, so
      // the first check also shows that a target taken during the setup has been given back.
      panel->SetActive(false);
    });
    EXPECT_FALSE(off()) << c.name << " while closed";
    panel->SetActive(true);
    EXPECT_TRUE(off()) << c.name << " while open";
    panel->SetActive(false);
    EXPECT_FALSE(off()) << c.name << " after closing";
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(PanelBehavioursTest, TheOtherButtonsGoOffWhileOpenButTheShopStaysAsItIs) {
  Button *shop = nullptr, *upgrade = nullptr, *wardrobe = nullptr, *room = nullptr;
  GameObject* panel = nullptr;
  Boot([&] {
    shop = &UiObject("Shop").AddComponent<Button>();
    upgrade = &UiObject("Upgrade").AddComponent<Button>();
    wardrobe = &UiObject("Wardrobe").AddComponent<Button>();
    room = &UiObject("Room").AddComponent<Button>();
    // The panel stays open, so the buttons must already be off when Boot returns.
    panel = &Object("Panel");
    auto& others = panel->AddComponent<Disable_otherButton>();
    others.shopButton = shop;
    others.upgradeButton = upgrade;
    others.wardrobeButton = wardrobe;
    others.roomButton = room;
  });
  // The log texts are part of what is checked: rewording them in the behaviour makes this test
  // fail.
  EXPECT_TRUE(Logged("Disattivo tutti i pulsanti che non servono"));
  EXPECT_TRUE(shop->interactable);
  EXPECT_FALSE(upgrade->interactable);
  EXPECT_FALSE(wardrobe->interactable);
  EXPECT_FALSE(room->interactable);
  shop->interactable = false;  // whatever the shop's state, the panel leaves it
  panel->SetActive(false);
  EXPECT_TRUE(Logged("Riattivo tutti i pulsanti..."));
  EXPECT_FALSE(shop->interactable);
  EXPECT_TRUE(upgrade->interactable && wardrobe->interactable && room->interactable);
}

// ---- delayed buttons -----------------------------------------------------------------------

TEST_F(PanelBehavioursTest, TheCloseButtonComesThreeSecondsAfterEveryOpening) {
  GameObject *panel = nullptr, *close = nullptr;
  Boot([&] {
    panel = &Object("Panel");
    close = &Object("CloseButton", &panel->transform());
    close->SetActive(false);
    panel->AddComponent<ActiveCloseButtonAfterSeconds>().closeButton = close;
  });
  // The first opening is the one made by Boot, the second is made at the end of the first pass.
  // Looking at 2.9 and 3.1 seconds brackets the three-second delay. The second pass ends by
  // opening the panel once more, and the steps after the loop start from that third opening.
  for (int opening = 1; opening <= 2; ++opening) {
    Seconds(2.9f);
    EXPECT_FALSE(close->activeSelf()) << "opening " << opening;
    Seconds(0.2f);
    EXPECT_TRUE(close->activeSelf()) << "opening " << opening;
    panel->SetActive(false);
    Frames(1);
    panel->SetActive(true);
    // No frame has run since the panel opened, so the button must be hidden by the activation
    // itself. Waiting for the next update would leave it on show from the opening before.
    EXPECT_FALSE(close->activeSelf()) << "a new opening hides it until its time";
  }
  // Closed before its time: the next opening waits its own three seconds.
  Seconds(1);
  // One second of the third opening has passed. If its timer survived the closing, it would show
  // the button 2 seconds into the new opening, so the check at 2.5 seconds would catch it; the one
  // at 3.1 confirms the new timer.
  panel->SetActive(false);
  panel->SetActive(true);
  Seconds(2.5f);
  EXPECT_FALSE(close->activeSelf());
  Seconds(0.6f);
  EXPECT_TRUE(close->activeSelf());
}

TEST_F(PanelBehavioursTest, ActivateAfterSecondsShowsItsButtonOnceInItsLife) {
  GameObject *holder = nullptr, *button = nullptr;
  Boot([&] {
    holder = &Object("Holder");
    button = &Object("Button");
    button->SetActive(false);
    holder->AddComponent<ActivateAfterSeconds>().button = button;
  });
  Seconds(2.9f);
  EXPECT_FALSE(button->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(button->activeSelf());
  // The button is hidden by hand and the holder switched off and on, which restarts the wait in
  // ActiveCloseButtonAfterSeconds. Here it must not: 4 seconds is well past the delay and the
  // button has to stay hidden.
  button->SetActive(false);
  holder->SetActive(false);
  holder->SetActive(true);
  Seconds(4);
  EXPECT_FALSE(button->activeSelf()) << "shown a second time";
}

// ---- simple operations ---------------------------------------------------------------------

TEST_F(PanelBehavioursTest, SimpleOperationsOpenAndClose) {
  GameObject* target = nullptr;
  ActivatePanel* activate = nullptr;
  Open_Panel* open = nullptr;
  ClosePanel* close = nullptr;
  Boot([&] {
    target = &Object("Target");
    target->SetActive(false);
    GameObject& h = Object("Holder");
    activate = &h.AddComponent<ActivatePanel>();
    activate->PanelDaAttivare = target;
    open = &h.AddComponent<Open_Panel>();
    open->panel = target;
    close = &h.AddComponent<ClosePanel>();
    close->panel = target;
  });
  // The order matters: each call finds the target in the opposite state, so none of the three
  // checks can pass without its call having worked.
  activate->AttivaPanel();
  EXPECT_TRUE(target->activeSelf());
  close->Close();
  EXPECT_FALSE(target->activeSelf());
  open->ApriPanel();
  EXPECT_TRUE(target->activeSelf());
}

// ---- sliding and fading panels -----------------------------------------------------------

TEST_F(PanelBehavioursTest, RightPanelSlidesInAndOutByTheScreenHeight) {
  GameObject *holder = nullptr, *panel = nullptr;
  CanvasGroup* backdrop = nullptr;
  RightPanel_Animation* anim = nullptr;
  Boot([&] {
    holder = &UiObject("Holder");
    backdrop = &UiObject("Backdrop", &holder->transform()).AddComponent<CanvasGroup>();
    panel = &UiObject("Panel", &holder->transform());
    panel->transform().localPosition.x = 1920;  // waiting off screen
    anim = &holder->AddComponent<RightPanel_Animation>();
    anim->panel = panel;
    anim->backgroud = backdrop;
  });
  // Nothing is called to start the opening; the component begins it on its own once the holder is
  // active.
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(panel->transform().localPosition.x, 0);
  EXPECT_FLOAT_EQ(backdrop->alpha, 1);
  anim->ClosePanel();
  Seconds(0.3f);
  // The holder is the parent of both panel and backdrop, so switching it off at once would cut the
  // slide and the fade short. It has to stay active until they end.
  EXPECT_TRUE(holder->activeSelf());
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(panel->transform().localPosition.x, kCanvasHeight);
  EXPECT_FLOAT_EQ(backdrop->alpha, 0);
  EXPECT_FALSE(holder->activeSelf());
}

TEST_F(PanelBehavioursTest, PagesSlideAsideAndBack) {
  GameObject *first = nullptr, *second = nullptr;
  nextPanelXAsix* next = nullptr;
  x_asix_PanelAnimation* back = nullptr;
  Boot([&] {
    first = &UiObject("First");
    second = &UiObject("Second");
    second->transform().localPosition.x = kCanvasHeight;
    second->SetActive(false);
    next = &first->AddComponent<nextPanelXAsix>();
    next->panel = first;
    next->nextPanel = second;
    back = &second->AddComponent<x_asix_PanelAnimation>();
    back->panel = second;
    back->prevPanel = first;
    back->previusPanel = first;
  });
  next->ClosePanel();
  EXPECT_TRUE(second->activeSelf()) << "the next page opens at once";
  Seconds(0.6f);
  EXPECT_FALSE(first->activeSelf());
  // The two sides use different distances: a page leaves to the left by the canvas width, but
  // waits on the right at the canvas height. Using one for the other breaks these positions.
  EXPECT_FLOAT_EQ(first->transform().localPosition.x, -kCanvasWidth);
  EXPECT_FLOAT_EQ(second->transform().localPosition.x, 0);
  back->ClosePanel();
  EXPECT_TRUE(first->activeSelf()) << "the previous page comes back at once";
  Seconds(0.6f);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_FLOAT_EQ(second->transform().localPosition.x, kCanvasHeight);
  EXPECT_FLOAT_EQ(first->transform().localPosition.x, 0);
  // nextPanelXAsix's way back: the next page goes, this one returns.
  next->ClosePanel();
  Seconds(0.6f);
  next->BackOpenPanel();
  EXPECT_FALSE(second->activeSelf());
  // The page was switched off at the end of its slide out, so the test switches it on by hand;
  // what is checked after that is only its position.
  first->SetActive(true);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(first->transform().localPosition.x, 0);
}

TEST_F(PanelBehavioursTest, TapToContinueDropsAwayAndOpensTheNextPanel) {
  GameObject *panel = nullptr, *next = nullptr;
  TapPerContinuareAnimation* tap = nullptr;
  Boot([&] {
    panel = &UiObject("Panel");
    next = &UiObject("Next");
    next->SetActive(false);
    tap = &panel->AddComponent<TapPerContinuareAnimation>();
    tap->panel = panel;
    tap->nextPanel = next;
  });
  tap->ClosePanel();
  // The next panel opens within the call, while the old one is still dropping. The old one is
  // switched off only when it has arrived one canvas height below.
  EXPECT_TRUE(next->activeSelf());
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(panel->transform().localPosition.y, -kCanvasHeight);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PanelBehavioursTest, TheExitQuestionPopsInAndAwayAndQuits) {
  GameObject *holder = nullptr, *box = nullptr;
  CanvasGroup* backdrop = nullptr;
  ExitPanel_Animation* exit = nullptr;
  Boot([&] {
    holder = &UiObject("ExitPanel");
    backdrop = &UiObject("Backdrop", &holder->transform()).AddComponent<CanvasGroup>();
    box = &UiObject("Box", &holder->transform());
    // 0.01 is the closed size: the box starts from it here and must be back at it after
    // CloseExitPanel.
    box->transform().localScale = {0.01f, 0.01f, 0.01f};
    exit = &holder->AddComponent<ExitPanel_Animation>();
    exit->exitPanel = box;
    exit->background = backdrop;
  });
  // Counted in frames, not seconds: the pop has to be complete after two frames and the closing
  // after three.
  Frames(2);
  EXPECT_FLOAT_EQ(box->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(backdrop->alpha, 1);
  exit->CloseExitPanel();
  Frames(3);
  EXPECT_FLOAT_EQ(box->transform().localScale.x, 0.01f);
  EXPECT_FALSE(holder->activeSelf());
  // Answering no must not leave a quit request behind. CloseGame is then called with the holder
  // already inactive, so it has to act at once and not depend on further frames.
  EXPECT_FALSE(Fakes::QuitRequested());
  exit->CloseGame();
  EXPECT_TRUE(Fakes::QuitRequested());
}

// ---- bobbing arrows ------------------------------------------------------------------------

TEST_F(PanelBehavioursTest, ArrowsBobBetweenTheirTwoHeightsEveryTwoSeconds) {
  struct Case {
    const char* name;
    // Local y positions in the order a cycle visits them, one second for each move:
    // Down_Up_ArrowAnimation reaches -109 after 1 second, -119 after 2 and -109 again after 3.
    float first, second;
    // Returns the common base, so that the loop can set ImageToMove and read isActive without
    // knowing which arrow it has.
    std::function<BobbingArrow&(GameObject&)> add;
  };
  const Case cases[] = {
      {"Down_Up_ArrowAnimation", -109, -119,
       [](GameObject& g) -> BobbingArrow& { return g.AddComponent<Down_Up_ArrowAnimation>(); }},
      {"Up_DownAnimation", -177, -168,
       [](GameObject& g) -> BobbingArrow& { return g.AddComponent<Up_DownAnimation>(); }},
  };
  for (const Case& c : cases) {
    GameObject* arrow = nullptr;
    BobbingArrow* bob = nullptr;
    Boot([&] {
      arrow = &UiObject("Arrow");
      bob = &c.add(*arrow);
      bob->ImageToMove = arrow;
    });
    // Sampled at each turn, a frame or so after the next move began (the heights are 9 or 10
    // apart, a frame moves well under 0.5).
    auto y = [&] { return arrow->transform().localPosition.y; };
    const float kTurn = 0.5f;
    Seconds(1.0f);
    EXPECT_NEAR(y(), c.first, kTurn) << c.name;
    Seconds(1.0f);
    EXPECT_NEAR(y(), c.second, kTurn) << c.name;
    Seconds(1.0f);
    EXPECT_NEAR(y(), c.first, kTurn) << c.name << ": the next cycle";
    // Stopped mid-cycle, it stays where it was.
    Seconds(0.5f);
    // At 3.5 seconds the arrow is between its first and second height. A move left running after
    // the switch-off would carry it on during the next 2 seconds and change y.
    arrow->SetActive(false);
    const float stopped = y();
    Seconds(2);
    EXPECT_FLOAT_EQ(y(), stopped) << c.name;
    EXPECT_FALSE(bob->isActive);
    // Reactivated, a new cycle heads for the first height first.
    arrow->transform().localPosition.y = 0;
    // From 0, which is neither height, the arrow must be at the first height a second later. A
    // cycle that resumed where it had stopped would be heading for the second one instead.
    arrow->SetActive(true);
    Seconds(1.0f);
    EXPECT_NEAR(y(), c.first, kTurn) << c.name << ": a new cycle starts from the first height";
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(PanelBehavioursTest, AHintArrowSwingsFromItsRestingPlaceEveryTwoSeconds) {
  struct Case {
    const char* name;
    float direction;
  };
  const Case cases[] = {{"points down", -1}, {"points up", 1}};
  for (const Case& c : cases) {
    GameObject* arrow = nullptr;
    HintArrowBob* bob = nullptr;
    Boot([&] {
      arrow = &UiObject("Arrow");
      arrow->transform().localPosition.y = 40;
      bob = &arrow->AddComponent<HintArrowBob>();
      bob->ImageToMove = arrow;
      bob->direction = c.direction;
      // Shown later, as a hint is: its resting place is taken then.
      arrow->SetActive(false);
      arrow->SetActive(true);
    });
    auto y = [&] { return arrow->transform().localPosition.y; };
    // The swing is 14 from the resting place at 40, so the far end is 26 for a direction of -1 and
    // 54 for 1; half way, after half a second, is 33 or 47.
    const float kTurn = 0.5f, out = 40 + c.direction * 14;
    Seconds(0.5f);
    EXPECT_NEAR(y(), 40 + c.direction * 7, 1.0f) << c.name << ": half way out";
    Seconds(0.5f);
    EXPECT_NEAR(y(), out, kTurn) << c.name;
    Seconds(1.0f);
    EXPECT_NEAR(y(), 40, kTurn) << c.name << ": back where it rests";
    // Hidden mid-swing, it goes back to rest, and shown again it swings from there, not from
    // where it was stopped.
    Seconds(1.0f);
    // Three seconds in, the arrow is near its far end, so hiding it has to put it back by about 14
    // at once, with no frame in between. Taking the stopping place as the new rest would send the
    // next swing to about 12 or 68, not 26 or 54.
    arrow->SetActive(false);
    EXPECT_FLOAT_EQ(y(), 40) << c.name;
    arrow->SetActive(true);
    Seconds(1.0f);
    EXPECT_NEAR(y(), out, kTurn) << c.name << ": shown again";
    Seconds(1.0f);
    EXPECT_NEAR(y(), 40, kTurn) << c.name << ": shown again";
    runtime_->Quit();
    runtime_.reset();
  }
}

// ---- click squeeze -------------------------------------------------------------------------

TEST_F(PanelBehavioursTest, ASecondTapDuringTheSqueezeDoesNotRestartIt) {
  GameObject* clapper = nullptr;
  ScaleEffect_OnClick* squeeze = nullptr;
  Boot([&] {
    clapper = &UiObject("Clapper");
    squeeze = &clapper->AddComponent<ScaleEffect_OnClick>();
    squeeze->clapperBoard = clapper;
  });
  squeeze->ScaleOnClick();
  EXPECT_TRUE(squeeze->isActive);
  Seconds(0.08f);
  EXPECT_NEAR(clapper->transform().localScale.x, 0.8f, 1e-4f);
  // Comes at 0.08 seconds, when the squeeze is at its smallest. If this tap restarted the effect,
  // the board would be down at 0.8 again around 0.16 seconds and could not be back at full size at
  // 0.18, where the next check looks.
  squeeze->ScaleOnClick();  // within the effect: ignored
  Seconds(0.1f);
  EXPECT_NEAR(clapper->transform().localScale.x, 1, 1e-4f) << "the spring back was restarted";
  Seconds(0.1f);
  EXPECT_FALSE(squeeze->isActive);
  // isActive is what lets a tap through: once it has dropped, the call must set it again
  // immediately, before any frame runs.
  squeeze->ScaleOnClick();
  EXPECT_TRUE(squeeze->isActive) << "after the effect a tap starts a new one";
}

}  // namespace
}  // namespace vz::test
