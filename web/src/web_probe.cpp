// What the browser tests ask the running game, to tap its real controls with real touches
// and read what it shows: where a control is on the page, its text, the scene, a preference.
// Paths are the driver's (driver/commands.h ResolvePath).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <type_traits>
#include <variant>

#include "driver/commands.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "platform/prefs.h"

namespace {
std::string answer;

// The control's rectangle in CSS pixels of the canvas: "x y w h"; empty when it is missing
// or inactive.
std::string RectOf(const std::string& path) {
  vz::driver::Resolved r = vz::driver::ResolvePath(path);
  if (!r || !r.object->activeInHierarchy()) return {};
  const auto* rt = r.object->GetComponent<vz::RectTransform>();
  if (!rt) return {};
  const vz::Rect s = vz::UI::CanvasToScreen(rt->CanvasRect());
  const double k = emscripten_get_device_pixel_ratio();
  return std::to_string(s.x / k) + " " + std::to_string(s.y / k) + " " + std::to_string(s.w / k) +
         " " + std::to_string(s.h / k);
}

std::string TextOf(const std::string& path) {
  vz::driver::Resolved r = vz::driver::ResolvePath(path);
  if (!r) return {};
  if (const auto* t = r.object->GetComponent<vz::Text>()) return t->text;
  if (const auto* f = r.object->GetComponent<vz::InputField>()) return f->text;
  return {};
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* vz_web_query(const char* what, const char* arg) {
  const std::string w = what, a = arg;
  answer.clear();
  if (!vz::Runtime::CurrentOrNull()) return answer.c_str();
  if (w == "rect") {
    answer = RectOf(a);
  } else if (w == "text") {
    answer = TextOf(a);
  } else if (w == "active") {
    vz::driver::Resolved r = vz::driver::ResolvePath(a);
    answer = r && r.object->activeInHierarchy() ? "1" : "0";
  } else if (w == "zoom") {  // the main camera's size or angle: what a pinch changes
    if (const vz::Camera* c = vz::Camera::main())
      answer = std::to_string(c->orthographic ? c->orthographicSize : c->fieldOfView);
  } else if (w == "canvas") {  // "screen width, screen height, canvas height" in pixels/units
    const vz::Vector2 s = vz::Input::screenSize();
    answer = std::to_string(s.x) + " " + std::to_string(s.y) + " " +
             std::to_string(vz::UI::CanvasHeight());
  } else if (w == "yaw") {  // an object's turn about the vertical, in degrees
    vz::driver::Resolved r = vz::driver::ResolvePath(a);
    if (r) answer = std::to_string(r.object->transform().localEulerAngles().y);
  } else if (w == "scene") {
    answer = vz::SceneManager::GetActiveSceneName();
  } else if (w == "pref") {
    if (auto v = vz::PlayerPrefs::Raw(a))
      std::visit(
          [](const auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
              answer = x;
            else
              answer = std::to_string(x);
          },
          *v);
  }
  return answer.c_str();
}
