// HTTP in the page: the browser's fetch (asynchronous, on the page's one thread) and its
// online state, in place of libcurl, its worker thread and the network interfaces. Declared
// here for platform/http.cpp; only the web build defines it (web/src/web_http.cpp).
#pragma once

#include <functional>
#include <string>

#include "platform/http.h"

namespace vz::web {
// Starts a GET; `done` runs on the main thread through the runtime's queue, as the desktop
// worker's answers do. Only http: and https: addresses are asked.
void Fetch(std::string url, const HttpOptions& options, std::function<void(HttpResult)> done);
void CancelFetches();  // requests under way are dropped, their callbacks never run
bool Online();         // navigator.onLine, or the page is served by its service worker
}  // namespace vz::web
