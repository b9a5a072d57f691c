// Boot probe, version check, network-loss watch and the room's on-demand probe.
// Requests go through the platform's asynchronous GET (done on the main thread) with a 10 s
// time-out, which reports a connection error: a hung request counts as a failed one.
#include "game/services/connectivity.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/log.h"
#include "game/state/player_data.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/os.h"
#include "platform/settings.h"

namespace vz {

namespace {

HttpOptions CheckOptions() {
  HttpOptions o;
  o.timeout = std::chrono::milliseconds(static_cast<int>(kConnectivityTimeoutSeconds * 1000));
  return o;
}

// The probe passes when the page answered without an error status.
bool ProbePassed(const HttpResult& r) {
  return r.outcome == HttpOutcome::Done && r.status >= 200 && r.status < 400;
}

// One probe request; `passed` is written when it is done.
Sequence ProbeRequest(std::shared_ptr<bool> passed) {
  auto request = Http::Send(Settings::Get(Settings::kProbeUrl), {}, CheckOptions());
  // Polled each frame rather than through WaitUntil: GCC 12 destroys a capturing
  // temporary inside a co_await operand twice.
  while (!request->isDone()) co_await NextFrame{};
  *passed = ProbePassed(request->result());
}

// The probe with the log lines that the boot and the retry both write.
Sequence LoggedProbe(std::shared_ptr<bool> passed) {
  Debug::Log("provo a connettermi...");
  co_await ProbeRequest(passed);
  Debug::Log(*passed ? "connessione riuscuta" : "connessione fallita");
}

}  // namespace

std::optional<float> ParseVersionNumber(std::string_view text) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Only digits, one point, a sign and an exponent: no "inf"/"nan", no hexadecimal.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsUpdateNeeded(float installed, float remote) {
  return installed < remote;
}

std::string InstalledVersionString() {
  return OS::AppVersion();
}

// ---- CheckInternetConnection -------------------------------------------------

namespace {
// Started with --offline or "net.requireConnection" false: the desktop game plays without
// the network (its advertisements are placeholders), so nothing may stop it for one.
bool PlayingOffline() {
  return !Network::ConnectionRequired();
}
}  // namespace

void CheckInternetConnection::Start() {
  StartCoroutine(TestConnection());
}

Sequence CheckInternetConnection::TestConnection() {
  if (PlayingOffline()) {
    Debug::Log("offline start (--offline or net.requireConnection false): no connection check");
    isConnected = false;
    CheckUpdate->SetActive(true);  // which goes straight on, see CheckUpdate::OnEnable
    co_return;
  }
  probing_ = true;
  bool ok = false;
  if (Network::Reachable()) {
    auto passed = std::make_shared<bool>(false);
    co_await LoggedProbe(passed);
    ok = *passed;
  } else {
    Debug::Log("IENUMERATOR - accendi la connessione wireless");
  }
  if (ok) {
    CheckUpdate->SetActive(true);
  } else {
    // The panel speaks to the player; the way round it is for whoever reads the log.
    Debug::Log(
        "no connection: waiting on the no-connection panel (start with --offline to "
        "play without the internet)");
    NoConnectionPanel->SetActive(true);
  }
  isConnected = ok;
  probing_ = false;
}

void CheckInternetConnection::Riprova() {
  if (probing_) return;
  NoConnectionPanel->SetActive(false);
  StartCoroutine(TestConnection());
}

// ---- CheckUpdate -------------------------------------------------------------

void CheckUpdate::OnEnable() {
  if (PlayingOffline()) {
    Debug::Log("offline start: no version check");
    ExtractJson->SetActive(true);
    return;
  }
  if (jsonDataURL.empty()) jsonDataURL = Settings::Get(Settings::kVersionUrl);
  StartCoroutine(Check());
}

CheckUpdate::Outcome CheckUpdate::Evaluate(std::string_view responseText) {
  return Evaluate(responseText, InstalledVersionString());
}

CheckUpdate::Outcome CheckUpdate::Evaluate(std::string_view responseText,
                                           const std::string& installedText) {
  GameVersion remote;
  std::string error;
  const bool parsed = ParseJsonInto(responseText, remote, &error, Json::kVersionLimits);
  if (parsed) Debug::Log("Versione trovata nel DB: " + remote.versionCode);
  const std::optional<float> remoteNumber =
      parsed ? ParseVersionNumber(remote.versionCode) : std::nullopt;
  // The remote number is kept as soon as it reads, before the game's own is parsed.
  if (remoteNumber) gameVersionFloat = *remoteNumber;
  const std::optional<float> installed = ParseVersionNumber(installedText);
  if (!remoteNumber || !installed) {
    Debug::Log("c'è un problema con il file json");
    return Outcome::BadFile;
  }
  if (IsUpdateNeeded(*installed, gameVersionFloat)) {
    Debug::Log("Devi aggiornare l'applicazione");
    Debug::Log("versione installata: " + installedText);
    return Outcome::UpdateNeeded;
  }
  Debug::Log("Stai utilizzando l'ultima versione disponibile");
  return Outcome::UpToDate;
}

Sequence CheckUpdate::Check() {
  Debug::Log("URL: " + jsonDataURL);
  auto request = Http::Send(jsonDataURL, {}, CheckOptions());
  // Polled each frame rather than through WaitUntil: GCC 12 destroys a capturing
  // temporary inside a co_await operand twice.
  while (!request->isDone()) co_await NextFrame{};
  const HttpResult& result = request->result();
  if (result.outcome == HttpOutcome::ConnectionError) {
    Debug::Log("Non riesco a connettermi al DB");
    VersionCheckFailed->SetActive(true);
    co_return;
  }
  // An error page, an oversized or refused answer: not a version file.
  switch (Evaluate(result.outcome == HttpOutcome::Done ? std::string_view(result.body)
                                                       : std::string_view())) {
    case Outcome::UpdateNeeded:
      NewUpdate->SetActive(true);
      break;
    case Outcome::UpToDate:
      ExtractJson->SetActive(true);
      break;
    case Outcome::BadFile:
      VersionCheckFailed->SetActive(true);
      break;
  }
}

void CheckUpdate::SkipCheckVersion() {
  VersionCheckFailed->SetActive(false);
  ExtractJson->SetActive(true);
}

void CheckUpdate::Riprova() {
  VersionCheckFailed->SetActive(false);
  StartCoroutine(Check());
}

void CheckUpdate::ApriStore() {
  OS::OpenURL(Settings::Get(Settings::kGameStorePage));
}

// ---- PersistentCheckConnection -----------------------------------------------

void PersistentCheckConnection::OnEnable() {
  // Offline by choice: the watch stays quiet.
  isActive = !PlayingOffline();
}

void PersistentCheckConnection::Update() {
  // Reachability is cached by the platform: no system call per frame.
  if (isActive && !Network::Reachable() && !NoInternetPanel->activeSelf())
    NoInternetPanel->SetActive(true);
}

void NoInternetPanel_Riprova::Riprova() {
  if (probing_) return;
  StartCoroutine(Probe());
}

Sequence NoInternetPanel_Riprova::Probe() {
  probing_ = true;
  bool ok = false;
  if (Network::Reachable()) {
    auto passed = std::make_shared<bool>(false);
    co_await LoggedProbe(passed);
    ok = *passed;
  }
  probing_ = false;  // first: hiding the panel may stop this sequence where it stands
  if (ok) panel->SetActive(false);
}

// ---- CheckInternet_room ------------------------------------------------------

void CheckInternet_room::CheckInternetConnection() {
  if (PlayingOffline()) return;
  if (!Network::Reachable()) {
    noInternetConnectionPanel->SetActive(true);
    return;
  }
  StartCoroutine(Probe());
}

Sequence CheckInternet_room::Probe() {
  Debug::Log("provo a connettermi...");
  auto passed = std::make_shared<bool>(false);
  co_await ProbeRequest(passed);
  if (!*passed) noInternetConnectionPanel->SetActive(true);
}

}  // namespace vz
