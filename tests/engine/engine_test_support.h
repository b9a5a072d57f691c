// Shared fixtures for the engine tests: a journal of hook calls, a component that writes
// to it, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace vz::test {

using Journal = std::vector<std::string>;

// Writes "<name>.<Hook>" for every hook; optional actions run inside chosen hooks.
class Rec : public Component {
 public:
  VZ_COMPONENT(Rec)
  Rec(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override {
    Note("OnEnable");
    if (onEnable) onEnable();
  }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override {
    Note("OnDisable");
    if (onDisable) onDisable();
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy();
  }
  void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }
  std::function<void()> onAwake, onEnable, onUpdate, onDisable, onDestroy;

 private:
  void Note(const char* hook) { j_.push_back(name_ + "." + hook); }
  Journal& j_;
  std::string name_;
};

// Only Update, to check that unused hooks cost nothing and order holds.
class Ticker : public Component {
 public:
  VZ_COMPONENT(Ticker)
  void Update() override { ++ticks; }
  int ticks = 0;
};

struct LogCapture {
  std::vector<std::pair<LogLevel, std::string>> lines;
  LogCapture() {
    Debug::SetSink(
        [this](LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
  }
  ~LogCapture() { Debug::SetSink(nullptr); }
  int errors() const {
    int n = 0;
    for (auto& [l, m] : lines) n += l == LogLevel::Error;
    return n;
  }
  bool Has(std::string_view part) const {
    for (auto& [l, m] : lines)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
};

// A runtime with a log capture; frames of a fixed length.
struct EngineTest : ::testing::Test {
  LogCapture log;
  Journal j;  // before rt: teardown hooks still write to it
  Runtime rt;
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
  }
  // Journal lines since the last call.
  Journal Take() {
    Journal out = std::move(j);
    j.clear();
    return out;
  }
};

}  // namespace vz::test
