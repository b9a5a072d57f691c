// HTTP GET through libcurl on one worker thread, the fake network of the driver, and
// reachability from the network interfaces.
#include "platform/http.h"

#ifdef __EMSCRIPTEN__
#include "platform/web_http.h"  // the browser's fetch in place of libcurl and its thread
#else
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/clock.h"
#include "platform/internal.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace vz {

// Answers HTTP GETs from a table of fakes or from libcurl, and reports whether a network interface
// is up. Send creates a shared HttpRequest, then parks it as hung, answers it from the fakes, or
// queues it for the single worker thread (the browser fetches instead). Fake and worker results
// are posted to the main thread, where the request turns done before its callback runs. Each
// asynchronous request carries the generation current when it was sent; once ForgetPendingHttp
// bumps that number, older answers are dropped and their requests never turn done. The fake state
// has no lock, while the worker's queue and stop flag are guarded by its mutex.
struct HttpAccess {
  static void Finish(HttpRequest& r, HttpResult result) {
    r.result_ = std::move(result);
    r.done_ = true;
  }
  static void SetUrl(HttpRequest& r, std::string url) { r.url_ = std::move(url); }
};

namespace {

// ---- fake network
struct FakeNetState {
  Fakes::NetState net = Fakes::NetState::Online;
  std::map<std::string, std::optional<std::pair<int, std::string>>, std::less<>>
      answers;  // nullopt: connection error
  std::vector<std::string> requests;
  std::set<std::string, std::less<>> hangs;  // addresses that never answer
  struct Hung {
    std::shared_ptr<HttpRequest> request;
    std::function<void(const HttpResult&)> onDone;
    // On the Clock::Now() time line, so moving the fake clock forward is what expires it.
    std::chrono::system_clock::time_point deadline;
    uint64_t generation;
    // Kept only for the error text; the deadline already includes it.
    std::chrono::milliseconds timeout;
  };
  std::vector<Hung> hung;
};
FakeNetState& fake() {
  static FakeNetState s;
  return s;
}

HttpResult TimedOut(std::chrono::milliseconds timeout) {
  HttpResult r;
  r.outcome = HttpOutcome::ConnectionError;
  r.error = "no answer within " + std::to_string(timeout.count()) + " ms (fake)";
  return r;
}

// Offline wins over a hang: with the network off, a hanging address fails at once as offline
// instead of waiting for its time-out.
bool FakeHangs(std::string_view url) {
  const auto& f = fake();
  return f.net != Fakes::NetState::Offline && f.hangs.find(url) != f.hangs.end();
}

// The address is recorded before any check, so refused requests show in FakeRequests too. The
// order of the checks decides: hang, offline, failing probe, an answer set for the address, then
// the built-in answers. A failing probe therefore beats an answer set for the probe address.
HttpResult FakeGet(std::string_view url, const HttpOptions& options) {
  auto& f = fake();
  f.requests.emplace_back(url);
  if (FakeHangs(url)) return TimedOut(options.timeout);  // blocking: the time-out at once
  HttpResult r;
  if (f.net == Fakes::NetState::Offline) {
    r.outcome = HttpOutcome::ConnectionError;
    r.error = "the device is offline";
    return r;
  }
  if (f.net == Fakes::NetState::ProbeFails && url == Settings::Get(Settings::kProbeUrl)) {
    r.outcome = HttpOutcome::ConnectionError;
    r.error = "the connectivity probe fails";
    return r;
  }
  std::optional<std::pair<int, std::string>> answer;
  auto it = f.answers.find(url);
  if (it != f.answers.end()) {
    answer = it->second;
  } else if (url == Settings::Get(Settings::kProbeUrl)) {
    answer = std::pair<int, std::string>{200, ""};
  } else if (url == Settings::Get(Settings::kVersionUrl)) {
    // Reports the running version as the published one: version 1.2.0 yields {"versionCode":
    // "1.2.0"}.
    answer = std::pair<int, std::string>{200, "{\"versionCode\": \"" + OS::AppVersion() + "\"}"};
  } else {
    r.outcome = HttpOutcome::ConnectionError;
    r.error = "no fake answer for " + std::string(url);
    return r;
  }
  // Only an entry stored as nullopt gets here empty; both built-in answers have a value.
  if (!answer) {
    r.outcome = HttpOutcome::ConnectionError;
    r.error = "connection error (fake)";
    return r;
  }
  // Same limit and message as CurlGet: with the default cap a body of 65536 bytes passes and one
  // of 65537 fails.
  if (answer->second.size() > options.maxBodyBytes) {
    r.outcome = HttpOutcome::OtherError;
    r.error = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    return r;
  }
  r.outcome = HttpOutcome::Done;
  r.status = answer->first;
  r.body = answer->second;
  return r;
}

// Bumped when the game quits: answers to requests of an earlier game are dropped, as they
// would be with its process gone (the driver's restart runs a new game in the same one).
std::atomic<uint64_t> generation{0};
#ifndef __EMSCRIPTEN__
// ---- libcurl
std::atomic<bool> cancelAll{false};

// Handed to OnBody through CURLOPT_WRITEDATA. The overflow flag lets CurlGet tell a body over the
// cap from any other write error.
struct Transfer {
  std::string body;
  size_t cap = 0;
  bool overflow = false;
};

// Curl calls this once per chunk. The sum is checked before appending, so the body never exceeds
// the cap: with 60000 of 65536 bytes held, a chunk of 6000 ends the transfer and none of it is
// kept.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->cap) {
    t->overflow = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// A non-zero return makes curl abort the transfer, which is how ShutdownHttp avoids waiting out a
// slow server.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return cancelAll.load() ? 1 : 0;
}

// Sorts curl's codes into "no answer" and the rest. TLS failures count as no answer, and so does
// an unreadable file, so a missing file: version file looks like an unreachable server. Codes not
// listed, such as too many redirects, become OtherError.
bool IsConnectionError(CURLcode c) {
  switch (c) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_FILE_COULDNT_READ_FILE:
      return true;
    default:
      return false;
  }
}

bool IsFileUrl(std::string_view url) {
  return url.size() >= 5 && (url.substr(0, 5) == "file:" || url.substr(0, 5) == "FILE:");
}

// Blocks the calling thread: the worker for Send, the caller itself for Get.
HttpResult CurlGet(std::string_view url, const HttpOptions& options) {
  static std::once_flag once;
  // The worker and a blocking Get may arrive here together; call_once lets one initialise while
  // the other waits.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  HttpResult r;
  std::string u(url);
  // file: only for the shipped version file named in the settings.
  bool allowFile = IsFileUrl(u) && Settings::Has(Settings::kVersionUrl) &&
                   u == Settings::Get(Settings::kVersionUrl);
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "cannot start an HTTP request";
    return r;
  }
  Transfer t;
  t.cap = options.maxBodyBytes;
  char errbuf[CURL_ERROR_SIZE] = {0};
  std::string agent = "VeravozIDLE/" + OS::AppVersion();
  curl_easy_setopt(curl, CURLOPT_URL, u.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, allowFile ? "file" : "http,https");
  // Set apart from the first address's list, so a redirect cannot lead to a file: address.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Limits the whole transfer, redirects included, not just the silence between bytes.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  // Keeps curl from using signals for its time-outs, which does not work reliably with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // Curl leaves progress reports off by default; without this line OnProgress would never run and
  // a shutdown could not interrupt a transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  if (code == CURLE_OK) {
    r.outcome = HttpOutcome::Done;
    // A file transfer has no HTTP status and curl reports 0, which becomes 200 here. Statuses such
    // as 404 are passed on as Done.
    r.status = allowFile && status == 0 ? 200 : status;
    r.body = std::move(t.body);
    return r;
  }
  std::string detail = errbuf[0] ? errbuf : curl_easy_strerror(code);
  // Tested before the code, because curl reports the refused chunk as a plain write error that
  // does not mention the cap.
  if (t.overflow) {
    r.outcome = HttpOutcome::OtherError;
    r.error = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
  } else if (IsConnectionError(code)) {
    r.outcome = HttpOutcome::ConnectionError;
    r.error = detail;
  } else {
    r.outcome = HttpOutcome::OtherError;
    r.error = code == CURLE_UNSUPPORTED_PROTOCOL ? "address refused (" + detail + ")" : detail;
  }
  return r;
}

// ---- worker
struct Job {
  uint64_t generation = 0;
  std::string url;
  HttpOptions options;
  std::shared_ptr<HttpRequest> request;
  std::function<void(const HttpResult&)> onDone;
};

// The mutex guards jobs and stop. The thread uses a raw pointer to this object, so it must be
// joined before the object is destroyed.
struct Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::thread thread;
  bool stop = false;

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        // The condition is checked under the lock, so a job queued before the wait starts is not
        // missed and a spurious wake-up goes back to waiting.
        wake.wait(lock, [&] { return stop || !jobs.empty(); });
        if (stop) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      // Runs without the lock, so Enqueue can add jobs during a slow transfer.
      HttpResult result = CurlGet(job.url, job.options);
      if (cancelAll.load()) return;
      Runtime::PostToMainThread([job = std::move(job), result = std::move(result)]() mutable {
        // Checked on the main thread, so even an answer already posted is dropped if the game
        // quits before it runs.
        if (job.generation != generation.load()) return;
        HttpAccess::Finish(*job.request, result);
        if (job.onDone) job.onDone(job.request->result());
      });
    }
  }
};
// Guards the worker pointer. Where both locks are held, this one is taken before the worker's own
// mutex; keep that order to avoid a deadlock.
std::mutex workerMutex;
std::unique_ptr<Worker> worker;

// Starts the worker on the first job, and again on the first one after a ShutdownHttp.
void Enqueue(Job job) {
  std::lock_guard guard(workerMutex);
  if (!worker) {
    cancelAll = false;
    worker = std::make_unique<Worker>();
    worker->thread = std::thread([w = worker.get()] { w->Run(); });
  }
  {
    std::lock_guard lock(worker->mutex);
    worker->jobs.push_back(std::move(job));
  }
  worker->wake.notify_one();
}

#endif

// ---- reachability
struct Reach {
  bool valid = false;
  bool reachable = false;
  std::chrono::steady_clock::time_point checked;
};
Reach& reach() {
  static Reach r;
  return r;
}

#ifndef __EMSCRIPTEN__
// True once one IPv4 or IPv6 address sits on an interface that is up, running and not loopback. It
// does not prove that any server can be reached; a failed system call counts as unreachable.
bool InterfacesReachable() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // An interface without an address is listed with a null pointer.
    if (!i->ifa_addr) continue;
    int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = i->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return found;
}

#endif

}  // namespace

namespace platform_detail {
// Hung requests are discarded with the rest of the fake state and never turn done. The generation
// and the worker are left alone.
void ResetHttp() {
  fake() = FakeNetState{};
  reach() = Reach{};
}
void ShutdownHttp() {
#ifdef __EMSCRIPTEN__
  web::CancelFetches();
#else
  // Moved out under the lock but joined after its release, so the join does not hold up other
  // users of workerMutex.
  std::unique_ptr<Worker> w;
  {
    std::lock_guard guard(workerMutex);
    w = std::move(worker);
  }
  if (!w) return;
  // This flag aborts a transfer in progress, while stop ends the wait of an idle worker; both are
  // needed for the join to return promptly.
  cancelAll = true;
  {
    std::lock_guard lock(w->mutex);
    w->stop = true;
  }
  w->wake.notify_all();
  w->thread.join();
  // Left set, it would make OnProgress abort later blocking requests.
  cancelAll = false;
#endif
}
// Queued jobs are removed, but a transfer already running continues and its answer is dropped by
// the generation check. Hung fakes go at the next HttpTick.
void ForgetPendingHttp() {
  ++generation;
#ifndef __EMSCRIPTEN__
  std::lock_guard guard(workerMutex);
  if (!worker) return;
  std::lock_guard lock(worker->mutex);
  worker->jobs.clear();
#endif
}
void SetFakeNet(Fakes::NetState s) {
  fake().net = s;
}
Fakes::NetState FakeNet() {
  return fake().net;
}
void SetFakeAnswer(const std::string& url, std::optional<std::pair<int, std::string>> answer) {
  // FakeHangs is consulted before the answers, so a leftover hang would hide the new one.
  fake().hangs.erase(url);
  fake().answers[url] = std::move(answer);
}
std::vector<std::string> FakeRequests() {
  return fake().requests;
}
void SetFakeHang(const std::string& url) {
  fake().answers.erase(url);
  fake().hangs.insert(url);
}
// The index moves on only past entries that stay, because erasing shifts the next one into the
// same place. With A expired and B waiting, A is erased at 0, B is then examined at 0 and kept.
void HttpTick() {
  auto& hung = fake().hung;
  if (hung.empty()) return;
  const auto now = Clock::Now();
  for (size_t i = 0; i < hung.size();) {
    auto& h = hung[i];
    if (h.generation != generation.load()) {  // asked by a game that has quit
      hung.erase(hung.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (now < h.deadline) {
      ++i;
      continue;
    }
    Runtime::PostToMainThread([request = std::move(h.request), onDone = std::move(h.onDone),
                               result = TimedOut(h.timeout), sent = h.generation] {
      if (sent != generation.load()) return;
      HttpAccess::Finish(*request, result);
      if (onDone) onDone(request->result());
    });
    hung.erase(hung.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
}  // namespace platform_detail

namespace Http {

HttpResult Get(std::string_view url, const HttpOptions& options) {
#ifdef __EMSCRIPTEN__
  if (!platform_detail::FakeMode()) {
    HttpResult r;
    r.error = "blocking requests are not available in the browser";
    return r;
  }
  return FakeGet(url, options);
#else
  return platform_detail::FakeMode() ? FakeGet(url, options) : CurlGet(url, options);
#endif
}

// The pending work shares ownership of the request, so the callback still gets its result if the
// caller drops the returned pointer.
std::shared_ptr<const HttpRequest> Send(std::string_view url,
                                        std::function<void(const HttpResult&)> onDone,
                                        const HttpOptions& options) {
  auto request = std::make_shared<HttpRequest>();
  HttpAccess::SetUrl(*request, std::string(url));
  if (platform_detail::FakeMode() && FakeHangs(url)) {
    // This path skips FakeGet, which otherwise records the address.
    fake().requests.emplace_back(url);
    fake().hung.push_back({request, std::move(onDone), Clock::Now() + options.timeout,
                           generation.load(), options.timeout});
  } else if (platform_detail::FakeMode()) {
    // The answer is fixed at the moment of sending; changing the fake afterwards does not affect
    // it.
    HttpResult result = FakeGet(url, options);
    Runtime::PostToMainThread([request, result = std::move(result), onDone = std::move(onDone),
                               sent = generation.load()] {
      if (sent != generation.load()) return;
      HttpAccess::Finish(*request, result);
      if (onDone) onDone(request->result());
    });
  } else {
#ifdef __EMSCRIPTEN__
    web::Fetch(std::string(url), options,
               [request, onDone = std::move(onDone), sent = generation.load()](HttpResult r) {
                 if (sent != generation.load()) return;
                 HttpAccess::Finish(*request, std::move(r));
                 if (onDone) onDone(request->result());
               });
#else
    Enqueue(Job{generation.load(), std::string(url), options, request, std::move(onDone)});
#endif
  }
  return request;
}

}  // namespace Http

namespace Network {
// The offline option wins over the setting, and a missing setting means the connection is
// required.
bool ConnectionRequired() {
  if (Platform::Installed() && Platform::Config().offline) return false;
  if (!Settings::Has(Settings::kRequireConnection)) return true;
  const std::string& value = Settings::Get(Settings::kRequireConnection);
  if (value == "false") return false;
  if (value != "true") {
    static std::string reported;  // once per odd value
    if (reported != value) {
      reported = value;
      Debug::LogError("Settings: '" + std::string(Settings::kRequireConnection) +
                      "' must be true or false, not '" + value + "'; the connection is required");
    }
  }
  return true;
}

// The fakes bypass the cache, and a failing probe still counts as reachable. Otherwise a check at
// 0.0 s serves calls up to 0.9 s and the call at 1.0 s checks again; the steady clock keeps
// wall-clock changes out of this.
bool Reachable() {
  if (platform_detail::FakeMode()) return fake().net != Fakes::NetState::Offline;
  auto& r = reach();
  auto now = std::chrono::steady_clock::now();
  if (!r.valid || now - r.checked >= std::chrono::seconds(1)) {
#ifdef __EMSCRIPTEN__
    r.reachable = web::Online();
#else
    r.reachable = InterfacesReachable();
#endif
    r.valid = true;
    r.checked = now;
  }
  return r.reachable;
}
}  // namespace Network

}  // namespace vz
