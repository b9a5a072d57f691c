// The start-up checks and the network-loss watch: a probe of a public page, then the remote
// version compared with the game's own, each stopping the boot with a panel when it fails;
// after boot a watch that shows the no-internet panel whenever the device goes offline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"

namespace vz {

// Requests made by the checks give up after this many seconds of wall time and count as failed.
inline constexpr float kConnectivityTimeoutSeconds = 10.0f;

// The remote version file.
struct GameVersion {
  std::string versionCode;
  template <class V>
  void Describe(V& v) {
    v("versionCode", versionCode);
  }
};

// Reads a version string as a decimal number with a point, whatever the device's culture
// (surrounding spaces and a leading sign allowed, an exponent too; no comma, no thousands
// separators, nothing non-finite). nullopt when it is not such a number.
std::optional<float> ParseVersionNumber(std::string_view text);
// The game needs updating when its version is numerically below the remote one.
bool IsUpdateNeeded(float installed, float remote);
// The game's own version string (the build's version).
std::string InstalledVersionString();

class CheckInternetConnection : public Component {
 public:
  VZ_COMPONENT(CheckInternetConnection)

  Ref<GameObject> CheckUpdate;        // switched on when the probe succeeds
  Ref<GameObject> NoConnectionPanel;  // switched on when it fails
  bool isConnected = false;

  void Start() override;  // starts TestConnection
  Sequence TestConnection();
  // The no-connection panel's retry button: hides the panel and probes again.
  void Riprova();

 private:
  bool probing_ = false;
};

class CheckUpdate : public Component {
 public:
  VZ_COMPONENT(CheckUpdate)

  std::string jsonDataURL;  // from the settings ("versionUrl")
  float gameVersionFloat = 0;
  Ref<GameObject> VersionCheckFailed;
  Ref<GameObject> NewUpdate;
  Ref<GameObject> ExtractJson;

  void OnEnable() override;  // runs the check on every activation
  void SkipCheckVersion();   // the failed-check panel's skip button
  // The failed-check panel's retry button: hides it and checks again.
  void Riprova();
  // The newer-version panel's button: opens the game's store page.
  void ApriStore();

  // The decision for one answer, apart from the request (also used by tests).
  enum class Outcome { UpToDate, UpdateNeeded, BadFile };
  Outcome Evaluate(std::string_view responseText);  // against InstalledVersionString()
  Outcome Evaluate(std::string_view responseText, const std::string& installedVersion);

 private:
  Sequence Check();
};

class PersistentCheckConnection : public Component {
 public:
  VZ_COMPONENT(PersistentCheckConnection)

  bool isActive = false;
  Ref<GameObject> NoInternetPanel;

  void OnEnable() override;
  void Update() override;
};

// The no-internet panel's retry button: probes again and hides the panel when the probe passes.
// Project addition: The no-connection panel's retry control.
class NoInternetPanel_Riprova : public Component {
 public:
  VZ_COMPONENT(NoInternetPanel_Riprova)
  Ref<GameObject> panel;
  void Riprova();

 private:
  Sequence Probe();
  bool probing_ = false;
};

// On-demand probe for a room: the no-internet panel when offline or when the probe fails.
class CheckInternet_room : public Component {
 public:
  VZ_COMPONENT(CheckInternet_room)
  Ref<GameObject> noInternetConnectionPanel;
  void CheckInternetConnection();

 private:
  Sequence Probe();
};

// The room asks for a real answer from the network once when it opens: the watch only sees
// whether the device has a network at all.
// Project addition: Asks the network once when the room opens.
class RoomConnectionCheck : public Component {
 public:
  VZ_COMPONENT(RoomConnectionCheck)
  Ref<CheckInternet_room> check;
  void Start() override { check->CheckInternetConnection(); }
};

}  // namespace vz
