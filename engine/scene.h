// Scenes: registered by name with a builder that creates and wires their objects.
// A load replaces the current scene, except the persistent set.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

class GameObject;

using SceneBuilder = std::function<void()>;

// Progress rises over several frames (0 when asked, then 0.25, 0.5, 0.75, 0.9 at
// step 1 of the following frames); the replacement happens at step 1 of the frame after
// that, when progress becomes 1 and isDone true. Stays valid for the runtime's life.
// The latest load request wins: a LoadScene or LoadSceneAsync asked after this one
// supersedes it, and it then never completes.
class AsyncOperation {
 public:
  float progress() const { return progress_; }             // 0 .. 1
  bool isDone() const { return done_; }                    // the scene has been replaced
  const std::string& sceneName() const { return scene_; }  // the scene asked for

 private:
  friend struct AsyncAccess;
  std::string scene_;
  float progress_ = 0;
  int frames_ = 0;
  bool done_ = false;
};

namespace SceneManager {
void RegisterScene(std::string name, SceneBuilder builder);  // the registry outlives runtimes
bool HasScene(std::string_view name);                        // a builder is registered under `name`
// Applied at the end of this frame (step 10). An unknown name logs an error.
void LoadScene(std::string_view name);
// A load over several frames (AsyncOperation above); an unknown name never completes.
AsyncOperation& LoadSceneAsync(std::string_view name);
const std::string& GetActiveSceneName();  // the scene last loaded
// Counts every scene built in this process, across runtimes: a reader that keeps pointers into
// a scene knows they went with it when the count moved.
uint64_t LoadCount();
std::vector<GameObject*> RootObjects();        // of the current scene
std::vector<GameObject*> PersistentObjects();  // the roots kept across loads
// The same without a copy, for readers that run every frame (drawing). Valid until the tree
// changes: the reader must not create, destroy or re-parent objects while it holds one.
std::span<GameObject* const> RootObjectsView();
std::span<GameObject* const> PersistentObjectsView();  // as PersistentObjects, no copy
}  // namespace SceneManager

}  // namespace vz
