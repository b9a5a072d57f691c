// A small scene set that exercises every driver command without the game: a canvas with a
// panel, buttons, a text a button changes, an input field, a covered button, a 3D box with a
// collider seen by a camera, and a recorder of time, application events, touches and keys;
// a second scene with duplicate labels, and a third that calls every platform service the
// fakes stand in for (advertising, links, reminders, HTTP, reachability, languages).
#include "tests/driver/demo/demo_scenes.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "platform/ads.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/localization.h"
#include "platform/notifications.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/settings.h"

namespace vz::demo {

namespace {

// Shows the application events it received, in order, and logs each.
class EventRecorder : public Component {
 public:
  VZ_COMPONENT(EventRecorder)
  Ref<Text> out;
  void OnApplicationPause(bool paused) override { Add(paused ? "pause:true" : "pause:false"); }
  void OnApplicationFocus(bool focused) override { Add(focused ? "focus:true" : "focus:false"); }
  // A quit is logged and counted in PlayerPrefs, not shown in the text: the stored demo.quits is
  // read, raised by one and written back, so 2 becomes 3.
  void OnApplicationQuit() override {
    Debug::Log("demo: quit");
    PlayerPrefs::SetInt("demo.quits", PlayerPrefs::GetInt("demo.quits") + 1);
  }

 private:
  // Events are joined by single spaces with none in front: "focus:false" and then "pause:true"
  // reads "focus:false pause:true". The log line is written even when no text is attached.
  void Add(const std::string& e) {
    Debug::Log("demo: " + e);
    if (out) out->text += (out->text.empty() ? "" : " ") + e;
  }
};

// "Waited" after two seconds of game time; the clock text shows the whole game seconds and
// the wall text the local wall-clock time.
class Timer : public Component {
 public:
  VZ_COMPONENT(Timer)
  Ref<Text> clock;
  Ref<Text> done;
  Ref<Text> wall;
  void Start() override { StartCoroutine(After(2.0f)); }
  // Both texts are used without a check, so they must be set before the first frame.
  void Update() override {
    // The cast drops the fraction, so the small addition keeps a sum of frame times just short of
    // a second from showing the number before: 2.99995 becomes 3.00005 and shows 3.
    clock->text = std::to_string(static_cast<int>(Time::time() + 1e-4f));
    wall->text = Clock::FormatLocal(Clock::Now());
  }

 private:
  // A coroutine that suspends at the wait and writes its text once after it; Start launches it a
  // single time.
  Sequence After(float seconds) {
    co_await Wait{seconds};
    done->text = "Waited";
  }
};

// Reports touches that no button took (the box tap goes through the camera ray), drags,
// pinches and the back key.
class InputReporter : public Component {
 public:
  VZ_COMPONENT(InputReporter)
  Ref<Text> touches;
  Ref<Text> title;
  Ref<Text> back;
  void Update() override {
    for (int i = 0; i < Input::touchCount(); ++i) {
      const TouchPoint& t = Input::GetTouch(i);
      if (t.phase == TouchPhase::Began) {
        // The lowest bit of the finger id picks the slot, so ids 0 and 1 are kept apart while 2
        // would share the slot of 0.
        begin_[t.fingerId & 1] = t.position;
        // With no main camera the box test is skipped, but the start position is already stored
        // and the drag is still measured.
        if (Camera* cam = Camera::main()) {
          RaycastHit hit;
          // The box is recognised by its object name, which must stay the same as in BuildDemo.
          if (Physics::Raycast(cam->ScreenPointToRay(t.position), hit) &&
              hit.collider->gameObject().name() == "Box") {
            title->text = "Box tapped";
            Debug::Log("demo: box tapped");
          }
        }
      }
      if (t.phase == TouchPhase::Ended) {
        Vector2 d = t.position - begin_[t.fingerId & 1];
        // If two touches are present when one ends, the gap between them is reported instead of a
        // drag. When both end in one frame, both passes write the same text. Adding 0.5 before the
        // cast rounds: 299.6 gives "pinch 300".
        if (Input::touchCount() == 2) {
          float dist = Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
          touches->text = "pinch " + std::to_string(static_cast<int>(dist + 0.5f));
        } else {
          // The casts cut towards zero, so a move of (-10.7, 3.9) reads "drag -10 3", and a touch
          // that did not move reads "drag 0 0".
          touches->text = "drag " + std::to_string(static_cast<int>(d.x)) + " " +
                          std::to_string(static_cast<int>(d.y));
        }
      }
    }
    if (Input::backPressed()) back->text = "back " + std::to_string(++backs_);
  }

 private:
  // Start positions of the current touches, indexed by the lowest bit of the finger id.
  Vector2 begin_[2];
  int backs_ = 0;
};

// Adds the RectTransform itself, so call it once for each new object.
RectTransform& Rt(GameObject& go, Vector2 pos, Vector2 size) {
  auto& rt = go.AddComponent<RectTransform>();
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(pos);
  return rt;
}

// The returned reference belongs to the new object; code that uses the text after the scene is
// built keeps a Ref to it instead.
Text& AddText(const std::string& name, Transform* parent, Vector2 pos, std::string text) {
  GameObject& go = GameObject::Create(name, parent);
  Rt(go, pos, {600, 80});
  auto& t = go.AddComponent<Text>();
  t.text = std::move(text);
  return t;
}

// The caption is a child object called "Label" under each button, so that name alone does not tell
// buttons apart; the button's own name does.
Button& AddButton(const std::string& name, Transform* parent, Vector2 pos,
                  const std::string& label) {
  GameObject& go = GameObject::Create(name, parent);
  Rt(go, pos, {400, 120});
  go.AddComponent<Image>();
  auto& b = go.AddComponent<Button>();
  AddText("Label", &go.transform(), {0, 0}, label);
  return b;
}

// The texts are made first because the button listeners and the System components below take Refs
// to them.
void BuildDemo() {
  GameObject& canvasGo = GameObject::Create("Canvas");
  canvasGo.AddComponent<Canvas>();
  auto& crt = canvasGo.AddComponent<RectTransform>();
  // Anchors on opposite corners with no extra size stretch the canvas over its whole area.
  crt.anchorMin = {0, 0};
  crt.anchorMax = {1, 1};
  crt.sizeDelta = {0, 0};
  Transform* canvas = &canvasGo.transform();

  GameObject& panel = GameObject::Create("Panel", canvas);
  Rt(panel, {0, 0}, {1000, 1800});
  panel.AddComponent<Image>();
  Transform* p = &panel.transform();

  Text& title = AddText("Title", p, {0, 800}, "Hello");
  // The preference is read only while the scene is built, so a later change to demo.greeting shows
  // after the next load. "nobody" is the default.
  Text& greeting =
      AddText("Greeting", p, {0, 700}, PlayerPrefs::GetString("demo.greeting", "nobody"));
  (void)greeting;
  Text& counter = AddText("Counter", p, {0, 600}, "0");
  Text& roll = AddText("Roll", p, {-250, 500}, "-");
  Text& events = AddText("Events", p, {0, -800}, "");
  Text& clock = AddText("Clock", p, {-300, -700}, "0");
  Text& waited = AddText("Waited", p, {300, -700}, "");
  Text& touches = AddText("Touches", p, {0, -600}, "");
  Text& back = AddText("Back", p, {0, -500}, "back 0");
  Text& wall = AddText("Wall", p, {0, -400}, "");

  Button& change = AddButton("ChangeButton", p, {-250, 300}, "Change");
  // Listeners run long after this function has returned, so they capture copies of Refs and none
  // of the local references.
  Ref<Text> titleRef(title);
  change.AddListener([titleRef] {
    titleRef->text = "Changed";
    Debug::Log("demo: title changed");
  });
  Button& count = AddButton("CountButton", p, {250, 300}, "Count");
  Ref<Text> counterRef(counter);
  count.AddListener([counterRef] {
    // The text itself holds the count: "7" is parsed and written back as "8". It must stay a whole
    // number, since std::stoi throws on anything else.
    counterRef->text = std::to_string(std::stoi(counterRef->text) + 1);
    Debug::Log("demo: count " + counterRef->text);
    Debug::Log("demo: counted");
  });
  Button& disabled = AddButton("DisabledButton", p, {-250, 150}, "Disabled");
  disabled.interactable = false;
  Button& rollButton = AddButton("RollButton", p, {250, 150}, "Roll");
  Ref<Text> rollRef(roll);
  rollButton.AddListener([rollRef] {
    // The integer is drawn before the float. With a fixed seed this order decides both values, so
    // swapping the draws or adding one between them changes what a script sees.
    int32_t i = Random::Range(0, 100);
    float f = Random::Range(0.0f, 1.0f);
    char buf[32];
    // Two decimals keep the text short and stable: draws of 42 and 0.4567 show as "42 0.46".
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(f));
    rollRef->text = std::to_string(i) + " " + buf;
  });

  GameObject& fieldGo = GameObject::Create("NameField", p);
  Rt(fieldGo, {-250, 0}, {400, 100});
  fieldGo.AddComponent<Image>();
  InputField& field = fieldGo.AddComponent<InputField>();
  Ref<InputField> fieldRef(field);
  Button& show = AddButton("ShowButton", p, {250, 0}, "Show");
  // The field is read at the moment of the tap, so the title shows what has been entered by then.
  show.AddListener([titleRef, fieldRef] { titleRef->text = "Name: " + fieldRef->text; });

  // A button under a cover: taps land on the cover until HideCover deactivates it.
  Button& covered = AddButton("CoveredButton", p, {-250, -200}, "Covered");
  covered.AddListener([titleRef] { titleRef->text = "Covered tapped"; });
  // Made after the button under the same parent, so it lies on top. Both are centred on one point,
  // and 500x200 over 400x120 leaves a margin of 50 at each side and 40 above and below.
  GameObject& cover = GameObject::Create("Cover", p);
  Rt(cover, {-250, -200}, {500, 200});
  cover.AddComponent<Image>();
  Ref<GameObject> coverRef(cover);
  Button& hide = AddButton("HideCover", p, {250, -200}, "Uncover");
  hide.AddListener([coverRef] { coverRef->SetActive(false); });

  Button& go = AddButton("GoButton", p, {-250, -350}, "Other scene");
  go.AddListener([] { SceneManager::LoadScene("Other"); });
  // Stands for an overlay that pauses the game and never gives it back.
  Button& pause = AddButton("PauseButton", p, {250, -650}, "Pause");
  pause.AddListener([] { Runtime::Current().SetPaused(true); });
  Button& quit = AddButton("QuitButton", p, {250, -350}, "Quit");
  quit.AddListener([] { Application::Quit(); });

  // Switching off the parent after its children are built hides the second Counter and the button
  // together.
  GameObject& secret = GameObject::Create("Secret", p);
  AddText("Counter", &secret.transform(), {0, 0},
          "Hidden");  // shares a name with the active Counter
  AddButton("SecretButton", &secret.transform(), {0, -100}, "Secret");
  secret.SetActive(false);

  GameObject& cam = GameObject::Create("Main Camera");
  // InputReporter reaches this camera through Camera::main(), and the tag is what marks it as the
  // main one.
  cam.SetTag("MainCamera");
  cam.transform().localPosition = {0, 0, -10};
  cam.AddComponent<Camera>();

  GameObject& box = GameObject::Create("Box");
  box.transform().localPosition = {-2, -3, 0};  // clear of every button
  auto& mr = box.AddComponent<MeshRenderer>();
  mr.sharedMaterial = std::make_shared<Material>();
  // The raycast in InputReporter meets colliders, so without this one the box would be drawn but
  // could not be tapped.
  box.AddComponent<Collider>();

  // The Refs are assigned after AddComponent returns, which is early enough because the components
  // first use them in later hooks such as Update.
  GameObject& sys = GameObject::Create("System");
  auto& rec = sys.AddComponent<EventRecorder>();
  rec.out = Ref<Text>(events);
  auto& timer = sys.AddComponent<Timer>();
  timer.clock = Ref<Text>(clock);
  timer.done = Ref<Text>(waited);
  timer.wall = Ref<Text>(wall);
  auto& input = sys.AddComponent<InputReporter>();
  input.touches = Ref<Text>(touches);
  // The title has four writers: the Change, Show and Covered buttons and a tap on the box. The
  // last one wins.
  input.title = titleRef;
  input.back = Ref<Text>(back);
  Debug::Log("demo: scene built");
}

// A rewarded advertisement kept loaded, as the game keeps its own: the status text follows
// its events, the reward count its rewards, and the event text the application events.
class AdWatcher : public Component {
 public:
  VZ_COMPONENT(AdWatcher)
  Ref<Text> status;
  Ref<Text> rewards;
  Ref<Text> events;
  // All subscriptions are in place before the first Reload, so no result of that load can be
  // missed. The callbacks hold a bare this and may run only while the component lives; self
  // identifies it to each subscription.
  void Start() override {
    ad_ = std::make_unique<RewardedAd>(Settings::Get(Settings::kAdsRewardedTest));
    Ref<Component> self(this);
    ad_->Subscribe(
        AdEvent::Loaded, [this](const AdSender&, const AdEventArgs&) { status->text = "loaded"; },
        self);
    ad_->Subscribe(
        AdEvent::FailedToLoad,
        [this](const AdSender&, const AdEventArgs&) { status->text = "load failed"; }, self);
    ad_->Subscribe(
        AdEvent::UserEarnedReward,
        [this](const AdSender&, const AdEventArgs& a) {
          // Each amount is cut to a whole number before it is added, so two rewards of 2.7 make 4,
          // not 5.
          earned_ += static_cast<int>(a.rewardAmount);
          rewards->text = std::to_string(earned_);
        },
        self);
    ad_->Subscribe(
        AdEvent::Closed, [this](const AdSender&, const AdEventArgs&) { Reload(); }, self);
    ad_->Subscribe(
        AdEvent::FailedToShow,
        [this](const AdSender&, const AdEventArgs&) {
          // Reload writes "loading", so the failure text has to come after it or it would be
          // overwritten at once.
          Reload();
          status->text = "show failed, loading";
        },
        self);
    Reload();
  }
  // Only shows an advertisement that is ready and never starts a load itself; loads come from
  // Start, Closed and FailedToShow. The null check covers a call before Start has created ad_.
  void Watch() {
    if (ad_ && ad_->IsLoaded())
      ad_->Show();
    else
      status->text = "not loaded";
  }
  void OnApplicationPause(bool paused) override { Add(paused ? "pause:true" : "pause:false"); }
  void OnApplicationFocus(bool focused) override { Add(focused ? "focus:true" : "focus:false"); }

 private:
  // The status is set before the request, so an event raised during LoadAd is not overwritten by
  // "loading".
  void Reload() {
    status->text = "loading";
    ad_->LoadAd(AdRequest::Builder().Build());
  }
  void Add(const std::string& e) { events->text += (events->text.empty() ? "" : " ") + e; }
  std::unique_ptr<RewardedAd> ad_;
  int earned_ = 0;
};

// Polls what the services report every frame: reachability, languages, the reminder.
class ServiceWatcher : public Component {
 public:
  VZ_COMPONENT(ServiceWatcher)
  Ref<Text> net;
  Ref<Text> lang;
  Ref<Text> reminder;
  // Zero means nothing has been scheduled, and Update then leaves the reminder text as it was
  // built.
  int reminderId = 0;
  void Update() override {
    net->text = Network::Reachable() ? "reachable" : "unreachable";
    lang->text = Localization::Language() + " " + OS::SystemLanguage();
    if (reminderId) reminder->text = Notifications::StatusName(Notifications::Status(reminderId));
  }
};

std::string Outcome(const HttpResult& r) {
  switch (r.outcome) {
    case HttpOutcome::Done: {
      // The game's version stands as <version>, so the script does not change with it.
      std::string body = r.body, v = OS::AppVersion();
      // Each pass replaces one occurrence and searches again from the front until none is left. An
      // empty version is ruled out because find would match it at position 0 every time. With
      // version 1.2, "min 1.2" becomes "min <version>".
      for (size_t at = body.find(v); !v.empty() && at != std::string::npos; at = body.find(v))
        body.replace(at, v.size(), "<version>");
      return "done " + std::to_string(r.status) + " " + body;
    }
    case HttpOutcome::ConnectionError:
      return "connection error";
    case HttpOutcome::OtherError:
      return "other error";
  }
  // Reached only by a value outside the three cases above.
  return "?";
}

void BuildServices() {
  GameObject& canvasGo = GameObject::Create("Canvas");
  canvasGo.AddComponent<Canvas>();
  canvasGo.AddComponent<RectTransform>();
  Transform* c = &canvasGo.transform();
  Text& adStatus = AddText("AdStatus", c, {0, 800}, "");
  Text& rewards = AddText("Rewards", c, {0, 700}, "0");
  Text& events = AddText("AdEvents", c, {0, 600}, "");
  Text& net = AddText("Net", c, {0, 500}, "");
  Text& lang = AddText("Lang", c, {0, 400}, "");
  Text& reminder = AddText("Reminder", c, {0, -700}, "none");
  Text& fetched = AddText("Fetched", c, {0, -800}, "");

  GameObject& sys = GameObject::Create("Services");
  // AdWatcher writes its status text as early as Start, so these Refs must be filled in while the
  // scene is still being built.
  auto& ads = sys.AddComponent<AdWatcher>();
  ads.status = Ref<Text>(adStatus);
  ads.rewards = Ref<Text>(rewards);
  ads.events = Ref<Text>(events);
  auto& watch = sys.AddComponent<ServiceWatcher>();
  watch.net = Ref<Text>(net);
  watch.lang = Ref<Text>(lang);
  watch.reminder = Ref<Text>(reminder);
  Ref<AdWatcher> adsRef(ads);
  Ref<ServiceWatcher> watchRef(watch);
  Ref<Text> fetchedRef(fetched);

  AddButton("WatchButton", c, {-250, 200}, "Watch").AddListener([adsRef] { adsRef->Watch(); });
  AddButton("StoreButton", c, {250, 200}, "Store").AddListener([] {
    OS::OpenURL(Settings::Get(Settings::kGameStorePage));
  });
  AddButton("RemindButton", c, {-250, 0}, "Remind").AddListener([watchRef] {
    // The channel is registered before the notification that names it, and both must use the id
    // "demo". Tapping again schedules another reminder, and the watcher then follows the newest
    // id.
    Notifications::RegisterChannel({"demo", "Demo", "Reminders of the demo"});
    LocalNotification n{"Come back", "Your coins wait", Clock::Now() + std::chrono::hours(1)};
    watchRef->reminderId = Notifications::Schedule(n, "demo");
  });
  // The watcher keeps its reminderId, so its text goes on showing the status of the cancelled
  // reminder.
  AddButton("ClearButton", c, {250, 0}, "Clear").AddListener([] { Notifications::CancelAll(); });
  AddButton("FetchButton", c, {-250, -200}, "Fetch").AddListener([fetchedRef] {
    Http::Send(Settings::Get(Settings::kVersionUrl), [fetchedRef](const HttpResult& r) {
      // The answer can arrive after the scene has been left, so the Ref is tested before the text
      // is touched.
      if (fetchedRef) fetchedRef->text = Outcome(r);
    });
  });
  // Writes to the same text as Fetch, so whichever answer arrives last stays visible.
  AddButton("ProbeButton", c, {250, -200}, "Probe").AddListener([fetchedRef] {
    Http::Send(Settings::Get(Settings::kProbeUrl), [fetchedRef](const HttpResult& r) {
      if (fetchedRef) fetchedRef->text = Outcome(r);
    });
  });
}

void BuildOther() {
  GameObject& canvasGo = GameObject::Create("Canvas");
  canvasGo.AddComponent<Canvas>();
  canvasGo.AddComponent<RectTransform>();
  AddText("Title", &canvasGo.transform(), {0, 0}, "Other");
  Button& back = AddButton("BackButton", &canvasGo.transform(), {0, -300}, "Back");
  // Loading by name runs BuildDemo again: the counter is back at 0 and the cover is in place.
  back.AddListener([] { SceneManager::LoadScene("Demo"); });
  AddButton("Left", &canvasGo.transform(), {-250, -500}, "Same");  // one label, two buttons
  AddButton("Right", &canvasGo.transform(), {250, -500}, "Same");
  Button& services = AddButton("ServicesButton", &canvasGo.transform(), {0, 300}, "Services");
  services.AddListener([] { SceneManager::LoadScene("Services"); });
}

}  // namespace

// These names must match the strings given to LoadScene in the listeners and the one
// FirstDemoScene returns.
void RegisterDemoScenes() {
  SceneManager::RegisterScene("Demo", BuildDemo);
  SceneManager::RegisterScene("Other", BuildOther);
  SceneManager::RegisterScene("Services", BuildServices);
}

std::string FirstDemoScene() {
  return "Demo";
}

}  // namespace vz::demo
