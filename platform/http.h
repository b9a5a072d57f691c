// HTTP GET through libcurl and the device's reachability.
// Rules: TLS verification on, at most 5 redirects (http/https only), 10 s time-out,
// body capped at 64 KiB (a larger body is an OtherError, never silently truncated).
// Protocols http and https; file: only for the version-file address of the settings.
// Under the driver both are answered by the fakes (fakes.h).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vz {

enum class HttpOutcome {
  Done,             // the server answered (any status, also 404 or 500)
  ConnectionError,  // no answer: unreachable, refused, name not resolved, time-out, TLS failure
  OtherError,       // answer unusable: too many redirects, body too large, protocol refused ...
};

struct HttpResult {
  HttpOutcome outcome = HttpOutcome::OtherError;
  long status = 0;    // HTTP status when Done (file: URLs report 200)
  std::string body;   // response text when Done
  std::string error;  // what went wrong otherwise
};

struct HttpOptions {
  std::chrono::milliseconds timeout{10000};
  long maxRedirects = 5;
  size_t maxBodyBytes = 64 * 1024;
};

// An asynchronous request as the game's timed sequences use it:
//   auto request = Http::Send(url);
//   auto done = [request] { return request->isDone(); };   // named: see WaitUntil
//   co_await WaitUntil{done};
// isDone() turns true on the main thread (step 9 of a frame), never in between.
class HttpRequest {
 public:
  bool isDone() const { return done_; }                 // the answer (or the failure) is in
  const HttpResult& result() const { return result_; }  // valid once done
  const std::string& url() const { return url_; }       // the address asked

 private:
  friend struct HttpAccess;
  std::string url_;
  bool done_ = false;
  HttpResult result_;
};

namespace Http {
HttpResult Get(std::string_view url, const HttpOptions& options = {});  // blocking
// Runs on the platform's worker thread; the result is handed to the main thread through
// Runtime::PostToMainThread, where the request turns done and `onDone` (optional) runs.
std::shared_ptr<const HttpRequest> Send(std::string_view url,
                                        std::function<void(const HttpResult&)> onDone = {},
                                        const HttpOptions& options = {});
}  // namespace Http

namespace Network {
// An interface up, running, not loopback, with an address (cached for a second, so the
// per-frame watch costs no system call per frame).
bool Reachable();
// Whether the game insists on a connection: false with --offline or the setting
// "net.requireConnection" false. Then the start-up checks are skipped and no panel asks
// for the network. A value other than true or false is logged once and read as true.
bool ConnectionRequired();
}  // namespace Network

}  // namespace vz
