/*
 * Runs GET requests through the browser's fetch API and hands each result to the caller's callback
 * by way of the main thread's queue. What a request needs later travels in its userData; success
 * and error both end in Finish, which takes that back, builds the result and closes the request.
 * The set of open requests exists so that CancelFetches can drop them without their callbacks
 * being called.
 */
#include "platform/web_http.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <set>

#include "engine/runtime.h"

namespace vz::web {
namespace {

// Owned by the request through userData, and freed either by Finish or by CancelFetches.
struct Pending {
  std::function<void(HttpResult)> done;
  size_t maxBytes = 0;
  long timeoutMs = 0;
};
std::set<emscripten_fetch_t*>& inFlight() {
  static std::set<emscripten_fetch_t*> s;
  return s;
}

void Finish(emscripten_fetch_t* f, bool transportOk) {
  // Closing an unfinished request calls its onerror, so a cancelled one arrives here with its
  // Pending already freed.
  if (!f->userData) return;  // cancelled
  std::unique_ptr<Pending> p(static_cast<Pending*>(f->userData));
  inFlight().erase(f);
  HttpResult r;
  if (transportOk && f->status != 0) {
    // Checked once the whole body is in memory; a body of exactly maxBytes still passes.
    if (f->numBytes > p->maxBytes) {
      r.outcome = HttpOutcome::OtherError;
      r.error = "response body larger than " + std::to_string(p->maxBytes) + " bytes";
    } else {
      r.outcome = HttpOutcome::Done;
      r.status = f->status;
      r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    }
  } else if (f->status != 0) {  // the server answered with an error status
    // Done means only that the server answered: a 404 ends here too, so callers must look at the
    // status.
    r.outcome = HttpOutcome::Done;
    r.status = f->status;
    if (f->data) r.body.assign(f->data, static_cast<size_t>(f->numBytes));
  } else {
    r.outcome = HttpOutcome::ConnectionError;
    r.error = f->statusText[0] ? std::string("no answer (") + f->statusText + ")"
                               : "no answer (offline, refused or timed out after " +
                                     std::to_string(p->timeoutMs) + " ms)";
  }
  // Closing frees the request and its data, so the body and status text must be copied before
  // this.
  emscripten_fetch_close(f);
  Runtime::PostToMainThread([done = std::move(p->done), r = std::move(r)]() mutable {
    done(std::move(r));
  });
}

void OnSuccess(emscripten_fetch_t* f) {
  Finish(f, true);
}
void OnError(emscripten_fetch_t* f) {
  Finish(f, false);
}

// The match is case-sensitive, and an address shorter than the prefix simply fails it.
bool HttpScheme(const std::string& url) {
  auto starts = [&](const char* p) { return url.compare(0, std::strlen(p), p) == 0; };
  return starts("https://") || starts("http://");
}

}  // namespace

void Fetch(std::string url, const HttpOptions& options, std::function<void(HttpResult)> done) {
  if (!HttpScheme(url)) {
    HttpResult r;
    r.outcome = HttpOutcome::OtherError;
    r.error = "address refused (only http and https in the browser)";
    // Even a refusal is posted, so `done` is not called from inside Fetch.
    Runtime::PostToMainThread([done = std::move(done), r = std::move(r)]() mutable {
      done(std::move(r));
    });
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options.timeout.count());
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.userData = new Pending{std::move(done), options.maxBodyBytes,
                              static_cast<long>(options.timeout.count())};
  if (emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str())) inFlight().insert(f);
}

void CancelFetches() {
  // The set is emptied before any request is closed, so the loop walks a private copy.
  auto all = std::move(inFlight());
  inFlight().clear();
  for (emscripten_fetch_t* f : all) {
    delete static_cast<Pending*>(f->userData);
    // Must come before the close, whose onerror call would otherwise make Finish use the deleted
    // Pending.
    f->userData = nullptr;
    emscripten_fetch_close(f);
  }
}

// Online, or installed: a page its service worker controls has the site at hand without a
// network (the probe, a request to the site itself, then says whether it answers).
bool Online() {
  return EM_ASM_INT({
           return navigator.onLine ||
                  (navigator.serviceWorker && navigator.serviceWorker.controller) ? 1 : 0;
         }) != 0;
}

}  // namespace vz::web
