// A small scene set that exercises every driver command without the game: a canvas with a
// panel, buttons, a text a button changes, an input field, a covered button, a 3D box with a
// collider seen by a camera, and a recorder of time, application events, touches and keys.
#include "tests/driver/demo/demo_scenes.h"

#include <cstdio>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace vz::demo {

namespace {

// Shows the application events it received, in order, and logs each.
class EventRecorder : public Component {
 public:
  VZ_COMPONENT(EventRecorder)
  Ref<Text> out;
  void OnApplicationPause(bool paused) override { Add(paused ? "pause:true" : "pause:false"); }
  void OnApplicationFocus(bool focused) override { Add(focused ? "focus:true" : "focus:false"); }
  void OnApplicationQuit() override {
    Debug::Log("demo: quit");
    PlayerPrefs::SetInt("demo.quits", PlayerPrefs::GetInt("demo.quits") + 1);
  }

 private:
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
  void Update() override {
    clock->text = std::to_string(static_cast<int>(Time::time() + 1e-4f));
    wall->text = Clock::FormatLocal(Clock::Now());
  }

 private:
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
        begin_[t.fingerId & 1] = t.position;
        if (Camera* cam = Camera::main()) {
          RaycastHit hit;
          if (Physics::Raycast(cam->ScreenPointToRay(t.position), hit) &&
              hit.collider->gameObject().name() == "Box") {
            title->text = "Box tapped";
            Debug::Log("demo: box tapped");
          }
        }
      }
      if (t.phase == TouchPhase::Ended) {
        Vector2 d = t.position - begin_[t.fingerId & 1];
        if (Input::touchCount() == 2) {
          float dist = Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
          touches->text = "pinch " + std::to_string(static_cast<int>(dist + 0.5f));
        } else {
          touches->text = "drag " + std::to_string(static_cast<int>(d.x)) + " " +
                          std::to_string(static_cast<int>(d.y));
        }
      }
    }
    if (Input::backPressed()) back->text = "back " + std::to_string(++backs_);
  }

 private:
  Vector2 begin_[2];
  int backs_ = 0;
};

RectTransform& Rt(GameObject& go, Vector2 pos, Vector2 size) {
  auto& rt = go.AddComponent<RectTransform>();
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(pos);
  return rt;
}

Text& AddText(const std::string& name, Transform* parent, Vector2 pos, std::string text) {
  GameObject& go = GameObject::Create(name, parent);
  Rt(go, pos, {600, 80});
  auto& t = go.AddComponent<Text>();
  t.text = std::move(text);
  return t;
}

Button& AddButton(const std::string& name, Transform* parent, Vector2 pos,
                  const std::string& label) {
  GameObject& go = GameObject::Create(name, parent);
  Rt(go, pos, {400, 120});
  go.AddComponent<Image>();
  auto& b = go.AddComponent<Button>();
  AddText("Label", &go.transform(), {0, 0}, label);
  return b;
}

void BuildDemo() {
  GameObject& canvasGo = GameObject::Create("Canvas");
  canvasGo.AddComponent<Canvas>();
  auto& crt = canvasGo.AddComponent<RectTransform>();
  crt.anchorMin = {0, 0};
  crt.anchorMax = {1, 1};
  crt.sizeDelta = {0, 0};
  Transform* canvas = &canvasGo.transform();

  GameObject& panel = GameObject::Create("Panel", canvas);
  Rt(panel, {0, 0}, {1000, 1800});
  panel.AddComponent<Image>();
  Transform* p = &panel.transform();

  Text& title = AddText("Title", p, {0, 800}, "Hello");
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
  Ref<Text> titleRef(title);
  change.AddListener([titleRef] {
    titleRef->text = "Changed";
    Debug::Log("demo: title changed");
  });
  Button& count = AddButton("CountButton", p, {250, 300}, "Count");
  Ref<Text> counterRef(counter);
  count.AddListener([counterRef] {
    counterRef->text = std::to_string(std::stoi(counterRef->text) + 1);
    Debug::Log("demo: count " + counterRef->text);
    Debug::Log("demo: counted");
  });
  Button& disabled = AddButton("DisabledButton", p, {-250, 150}, "Disabled");
  disabled.interactable = false;
  Button& rollButton = AddButton("RollButton", p, {250, 150}, "Roll");
  Ref<Text> rollRef(roll);
  rollButton.AddListener([rollRef] {
    int32_t i = Random::Range(0, 100);
    float f = Random::Range(0.0f, 1.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(f));
    rollRef->text = std::to_string(i) + " " + buf;
  });

  GameObject& fieldGo = GameObject::Create("NameField", p);
  Rt(fieldGo, {-250, 0}, {400, 100});
  fieldGo.AddComponent<Image>();
  InputField& field = fieldGo.AddComponent<InputField>();
  Ref<InputField> fieldRef(field);
  Button& show = AddButton("ShowButton", p, {250, 0}, "Show");
  show.AddListener([titleRef, fieldRef] { titleRef->text = "Name: " + fieldRef->text; });

  // A button under a cover: taps land on the cover until HideCover deactivates it.
  Button& covered = AddButton("CoveredButton", p, {-250, -200}, "Covered");
  covered.AddListener([titleRef] { titleRef->text = "Covered tapped"; });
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

  GameObject& secret = GameObject::Create("Secret", p);
  AddText("Counter", &secret.transform(), {0, 0},
          "Hidden");  // shares a name with the active Counter
  AddButton("SecretButton", &secret.transform(), {0, -100}, "Secret");
  secret.SetActive(false);

  GameObject& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().localPosition = {0, 0, -10};
  cam.AddComponent<Camera>();

  GameObject& box = GameObject::Create("Box");
  box.transform().localPosition = {-2, -3, 0};  // clear of every button
  auto& mr = box.AddComponent<MeshRenderer>();
  mr.sharedMaterial = std::make_shared<Material>();
  box.AddComponent<Collider>();

  GameObject& sys = GameObject::Create("System");
  auto& rec = sys.AddComponent<EventRecorder>();
  rec.out = Ref<Text>(events);
  auto& timer = sys.AddComponent<Timer>();
  timer.clock = Ref<Text>(clock);
  timer.done = Ref<Text>(waited);
  timer.wall = Ref<Text>(wall);
  auto& input = sys.AddComponent<InputReporter>();
  input.touches = Ref<Text>(touches);
  input.title = titleRef;
  input.back = Ref<Text>(back);
  Debug::Log("demo: scene built");
}

void BuildOther() {
  GameObject& canvasGo = GameObject::Create("Canvas");
  canvasGo.AddComponent<Canvas>();
  canvasGo.AddComponent<RectTransform>();
  AddText("Title", &canvasGo.transform(), {0, 0}, "Other");
  Button& back = AddButton("BackButton", &canvasGo.transform(), {0, -300}, "Back");
  back.AddListener([] { SceneManager::LoadScene("Demo"); });
  AddButton("Left", &canvasGo.transform(), {-250, -500}, "Same");  // one label, two buttons
  AddButton("Right", &canvasGo.transform(), {250, -500}, "Same");
}

}  // namespace

void RegisterDemoScenes() {
  SceneManager::RegisterScene("Demo", BuildDemo);
  SceneManager::RegisterScene("Other", BuildOther);
}

std::string FirstDemoScene() {
  return "Demo";
}

}  // namespace vz::demo
