// The rest of the driver's control surface (the fakes live beside their services).
#include "platform/fakes.h"

#include "platform/internal.h"
#include "platform/localization.h"
#include "platform/random.h"
#include "platform/settings.h"

namespace vz::Fakes {

// Passes the script driver's commands on to the services that hold the fake state, so the fake
// network, settings, random queues and kept log can be steered from one place. Nothing is stored
// here. The work done on the way is turning address aliases into real addresses before an answer
// is filed, and searching the kept log lines.
void SetNet(NetState s) {
  platform_detail::SetFakeNet(s);
}
NetState Net() {
  return platform_detail::FakeNet();
}

// The alias is looked up at the moment of the call. An answer filed for "probe" stays under the
// address the settings held then, even if SetSetting changes that address later.
std::string ResolveUrlAlias(std::string_view url) {
  if (url == "probe") return Settings::Get(Settings::kProbeUrl);
  if (url == "version") return Settings::Get(Settings::kVersionUrl);
  return std::string(url);
}

void SetHttpAnswer(std::string_view url, int status, std::string body) {
  platform_detail::SetFakeAnswer(ResolveUrlAlias(url),
                                 std::pair<int, std::string>{status, std::move(body)});
}

void SetHttpConnectionError(std::string_view url) {
  platform_detail::SetFakeAnswer(ResolveUrlAlias(url), std::nullopt);
}

void SetHttpHangs(std::string_view url) {
  platform_detail::SetFakeHang(ResolveUrlAlias(url));
}

std::vector<std::string> HttpRequestsSent() {
  return platform_detail::FakeRequests();
}

void SetDisplayLanguage(std::string_view code) {
  Localization::SetLanguage(code);
}

void SetSetting(std::string_view key, std::string value) {
  platform_detail::OverrideSetting(key, std::move(value));
}

void QueueRandomInt(int32_t value) {
  Random::QueueInt(value);
}
void QueueRandomWalk(int32_t value) {
  Random::QueueAmbientInt(value);
}
void QueueRandomFloat(float value) {
  Random::QueueFloat(value);
}

size_t LogMark() {
  return platform_detail::KeptLogMark();
}
std::vector<std::string> LogLinesSince(size_t mark) {
  return platform_detail::KeptLogLinesSince(mark);
}
// Looks at one line at a time, so a text that spans two lines is not found. With no lines since
// the mark the answer is false.
bool LogContainsSince(size_t mark, std::string_view text) {
  for (const auto& line : platform_detail::KeptLogLinesSince(mark))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace vz::Fakes
