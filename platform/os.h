// The operating system: links, quitting, the system language and the version string.
// Links are opened with xdg-open as a plain argument vector (no shell); only http:,
// https: and mailto: addresses are handed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vz::OS {
bool OpenURL(
    std::string_view url);  // false (and an error log) when refused or xdg-open cannot start
// A link that could not be opened (refused, no xdg-open, or no program took it: that is known
// only later, when xdg-open ends), once; nullopt when there is none. Cheap to ask every frame.
std::optional<std::string> TakeFailedLink();
void Quit();  // asks the runtime to end (Application::Quit)
// Two-letter lower-case code from LC_ALL, LC_MESSAGES, LANG (first one set and not empty):
// "it_IT.UTF-8" -> "it"; "C", "POSIX" or nothing -> "en".
std::string SystemLanguage();
bool SystemLanguageIsItalian();  // SystemLanguage() is "it"
std::string AppVersion();        // the build's version string (VERAVOZ_VERSION)
// URL escaping in UTF-8 (RFC 3986 unreserved kept), for mail drafts.
std::string EscapeURL(std::string_view text);
}  // namespace vz::OS
