// PATH resolution for script commands: full path, unique suffix, bare active name, text:LABEL.
#include <algorithm>
#include <cctype>
#include <optional>

#include "driver/commands.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace vz::driver {

namespace {

struct Entry {
  GameObject* object;
  std::string path;
};

// Objects with their paths, persistent set first, then the current scene, each in hierarchy
// order; only those named `name` when it is given, so a lookup builds the paths of the objects
// that can match, not of the whole scene.
void Collect(GameObject& go, std::optional<std::string_view> name, std::vector<Entry>& out) {
  if (!name || go.name() == *name) out.push_back({&go, go.Path()});
  Transform& t = go.transform();
  for (size_t i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i).gameObject(), name, out);
}

std::vector<Entry> Objects(std::optional<std::string_view> name = std::nullopt) {
  std::vector<Entry> out;
  for (GameObject* root : SceneManager::PersistentObjects()) Collect(*root, name, out);
  for (GameObject* root : SceneManager::RootObjects()) Collect(*root, name, out);
  return out;
}

std::string Describe(const Entry& e) {
  return e.path + (e.object->activeInHierarchy() ? "" : " (inactive)");
}

std::string ListOf(const std::vector<const Entry*>& entries) {
  constexpr size_t kShown = 12;
  std::string s;
  for (size_t i = 0; i < entries.size() && i < kShown; ++i)
    s += (i ? ", " : "") + Describe(*entries[i]);
  if (entries.size() > kShown) s += ", ... (" + std::to_string(entries.size() - kShown) + " more)";
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Edit distance, capped: only "is it within a typo or two" matters.
size_t Distance(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 2) return 3;
  std::vector<size_t> row(a.size() + 1);
  for (size_t i = 0; i <= a.size(); ++i) row[i] = i;
  for (size_t j = 1; j <= b.size(); ++j) {
    size_t diagonal = row[0];
    row[0] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      size_t above = row[i];
      row[i] = std::min({row[i] + 1, row[i - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[a.size()];
}

// The texts a button shows: its own Text and its active descendants' Texts.
void ButtonTexts(const GameObject& go, bool self, std::vector<std::string>& out) {
  if (!self && !go.activeSelf()) return;
  if (const Text* t = go.GetComponent<Text>()) out.push_back(t->text);
  const Transform& tr = go.transform();
  for (size_t i = 0; i < tr.childCount(); ++i) ButtonTexts(tr.GetChild(i).gameObject(), false, out);
}

Resolved ByLabel(std::string_view label) {
  std::vector<Entry> all = Objects();
  std::vector<const Entry*> matches;
  std::vector<std::string> labels;
  for (const Entry& e : all) {
    if (!e.object->activeInHierarchy() || !e.object->GetComponent<Button>()) continue;
    std::vector<std::string> texts;
    ButtonTexts(*e.object, true, texts);
    if (std::find(texts.begin(), texts.end(), label) != texts.end()) matches.push_back(&e);
    for (auto& t : texts) labels.push_back("\"" + t + "\"");
  }
  Resolved r;
  if (matches.size() == 1) {
    r.object = matches[0]->object;
  } else if (matches.empty()) {
    std::string shown;
    for (size_t i = 0; i < labels.size() && i < 20; ++i) shown += (i ? ", " : "") + labels[i];
    r.error =
        "no active button shows \"" + std::string(label) + "\"" +
        (shown.empty() ? " (no active button shows any text)" : "; active buttons show: " + shown);
  } else {
    r.error = "\"" + std::string(label) + "\" is shown by " + std::to_string(matches.size()) +
              " active buttons: " + ListOf(matches);
  }
  return r;
}

}  // namespace

bool Interactable(const Selectable& s) {
  return s.interactable && s.enabled() && UI::GroupsAllowInteraction(s.gameObject());
}

Resolved ResolvePath(std::string_view path) {
  constexpr std::string_view kText = "text:";
  if (path.substr(0, kText.size()) == kText) return ByLabel(path.substr(kText.size()));
  Resolved r;
  if (path.empty() || path.front() == '/' || path.back() == '/') {
    r.error = "\"" + std::string(path) +
              "\" is not a PATH (names separated by '/', no leading or trailing '/')";
    return r;
  }
  // Whatever matches ends in PATH's last name.
  const size_t lastSlash = path.rfind('/');
  const std::vector<Entry> named =
      Objects(lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1));
  std::vector<const Entry*> exact, suffix;
  std::string tail = "/" + std::string(path);
  for (const Entry& e : named) {
    if (e.path == path) exact.push_back(&e);
    if (e.path == path || (e.path.size() > tail.size() &&
                           e.path.compare(e.path.size() - tail.size(), tail.size(), tail) == 0))
      suffix.push_back(&e);
  }
  const std::vector<const Entry*>& pool = exact.size() == 1 ? exact : suffix;
  if (pool.size() == 1) {
    r.object = pool[0]->object;
    return r;
  }
  if (pool.size() > 1) {
    // A bare name shared by several objects still names the only active one.
    if (path.find('/') == std::string_view::npos) {
      std::vector<const Entry*> active;
      for (const Entry* e : pool)
        if (e->object->activeInHierarchy()) active.push_back(e);
      if (active.size() == 1) {
        r.object = active[0]->object;
        return r;
      }
    }
    r.error = "\"" + std::string(path) + "\" is ambiguous: " + ListOf(pool);
    return r;
  }
  // Unknown: offer the objects whose name holds the last name of PATH or is a typo or two
  // away from it; failing those, the scene's top objects.
  const std::vector<Entry> all = Objects();
  std::string last =
      Lower(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
  std::vector<const Entry*> near;
  for (const Entry& e : all) {
    std::string name = Lower(e.object->name());
    if (name.find(last) != std::string::npos || Distance(name, last) <= 2) near.push_back(&e);
  }
  if (!near.empty()) {
    r.error = "no object at \"" + std::string(path) + "\"; similar: " + ListOf(near);
    return r;
  }
  std::vector<const Entry*> roots;
  for (const Entry& e : all)
    if (e.path.find('/') == std::string::npos) roots.push_back(&e);
  r.error = "no object at \"" + std::string(path) + "\" in scene \"" +
            SceneManager::GetActiveSceneName() + "\"" +
            (roots.empty() ? std::string(" (it is empty)") : "; its top objects: " + ListOf(roots));
  return r;
}

}  // namespace vz::driver
