// Tips and the display language. A tip comes from the shipped tip list of the display language
// (what the player reads); the display language follows the system at first and can be chosen
// in the settings, and texts bound to a phrase key follow it at their next refresh.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

namespace vz {

class Button;
class Text;

struct JsonTipsIt {
  std::string tip;
  template <class V>
  void Describe(V& v) {
    v("tip", tip);
  }
};
struct JsonTipsItList {
  std::vector<JsonTipsIt> tipsListITA;
  template <class V>
  void Describe(V& v) {
    v("tipsListITA", tipsListITA);
  }
};
struct JsonTipsEn {
  std::string tip;
  template <class V>
  void Describe(V& v) {
    v("tip", tip);
  }
};
struct JsonTipsEnList {
  std::vector<JsonTipsEn> tipsListENG;
  template <class V>
  void Describe(V& v) {
    v("tipsListENG", tipsListENG);
  }
};

inline constexpr std::string_view kTipsItAsset = "tips_it.json";
inline constexpr std::string_view kTipsEnAsset = "tips_en.json";
// A shipped tip list's text ("" and an error logged when it cannot be read).
std::string LoadTipsAsset(std::string_view name);

class GeneraTips : public Component {
 public:
  VZ_COMPONENT(GeneraTips)

  std::string tipsJsonIt;
  std::string tipsJsonEn;
  int32_t randTip = 0;
  int32_t maxITtipsValue = 0;
  int32_t maxENtipsValue = 0;
  Ref<Text> tipsText;
  JsonTipsItList myJsonTipsItList;
  JsonTipsEnList myJsonTipsEnList;

  void OnEnable() override;    // a new tip at every activation
  void LateUpdate() override;  // a change of language shows the same tip in the other list

 private:
  void Show();
  uint64_t generation_ = 0;
};

// A diagnostic label naming the detected system language, in the display language.
class DetectLanguageScript : public Component {
 public:
  VZ_COMPONENT(DetectLanguageScript)

  Ref<Text> debugText;

  void Start() override;
};

// The settings' language choice: the current language's button is the chosen one (not
// interactable). A choice shows at once and is kept for the next runs.
// Project addition: The settings' language choice.
class LinguaImpostazioni : public Component {
 public:
  VZ_COMPONENT(LinguaImpostazioni)

  Ref<Button> italianoBtn;
  Ref<Button> ingleseBtn;

  void OnEnable() override;
  void LateUpdate() override;  // follows a change made elsewhere (one compare a frame)
  void SetItaliano();
  void SetInglese();

 private:
  void Choose(std::string_view code);
  void ShowChoice();
  uint64_t generation_ = 0;
};

// At start: the language the player chose in an earlier run, if any.
void ApplyStoredLanguage();

// Keeps `text` showing prefix + the phrase of `key` + suffix in the display language. It looks
// the phrase up again only when the language may have changed, and leaves the text alone once
// something else has written it.
// Project addition: A text that follows the display language.
class PhraseText : public Component {
 public:
  VZ_COMPONENT(PhraseText)

  Ref<Text> text;
  std::string prefix, key, suffix;
  std::vector<std::pair<std::string, std::string>> more;  // further phrase keys, each + its tail

  void OnEnable() override;
  void LateUpdate() override;
  // Binds the text to a phrase (again) and shows it now.
  void Bind(std::string prefixText, std::string phraseKey, std::string suffixText,
            std::vector<std::pair<std::string, std::string>> morePhrases = {});
  void Refresh();

 private:
  uint64_t generation_ = 0;
  bool wrote_ = false;
  std::string shown_;
};

}  // namespace vz
