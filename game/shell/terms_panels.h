// The terms panel of the first screen (shown until the terms are accepted) and the
// how-to-play panel that follows it; both also reachable later from the settings.
#pragma once

#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"

namespace vz {

class TerminiEcondizioniPanel : public Component {
 public:
  VZ_COMPONENT(TerminiEcondizioniPanel)

  Ref<GameObject> termPanel;
  Ref<GameObject> comeGiocarePanel;

  void TerminiAccettati();          // "TermsAccettati" = 1, terms away, how-to-play shown
  void ApriUrlTerminiCondizioni();  // the terms page
  void ApriPrivacyPolicy();         // the privacy-policy page
};

class ComeGiocareScript : public Component {
 public:
  VZ_COMPONENT(ComeGiocareScript)

  void ApriVideoTutorial();  // the video channel page
  void FattoButton();        // "TutorialDone" = 1 and the panel closes
};

// Opens the address held by a settings key; an unset key logs an error and opens nothing.
void OpenSettingsPage(std::string_view settingsKey);

class PhraseText;

// A link that could not be opened (no browser, no mail program) is told in a small notice with
// its address, so the player can open it another way; the notice goes after a few seconds or
// at a tap.
// Project addition: Tells the player a link could not be opened.
class LinkFailedNotice : public Component {
 public:
  VZ_COMPONENT(LinkFailedNotice)
  static constexpr float kShownSeconds = 6;

  Ref<GameObject> notice;
  Ref<PhraseText> message;  // the phrase, then the address on a line of its own

  void LateUpdate() override;  // asks the system once a frame, at no cost while all is well
  void Close();

 private:
  float shownAt_ = -1;
};

}  // namespace vz
