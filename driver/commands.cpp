// The command registry and the value helpers every command shares.
#include "driver/commands.h"

#include <charconv>
#include <cmath>
#include <map>

namespace vz::driver {

namespace {

// Keeps the handlers that script commands run, and gives commands one way to report results,
// compare values and quote text. Handlers and the save keeper live in function-local statics,
// built on first use, so registration does not depend on static initialisation order. Lookups hand
// out pointers into those statics, which callers must not free. ValuesEqual builds on ParseNumber,
// and the failure messages build on JsonQuote.
std::map<std::string, Handler, std::less<>>& Registry() {
  static std::map<std::string, Handler, std::less<>> registry;
  return registry;
}

}  // namespace

CommandResult CommandResult::Ok(std::string output) {
  CommandResult r;
  r.output = std::move(output);
  return r;
}

CommandResult CommandResult::ExpectFailed(std::string_view expected, std::string_view found) {
  return Failed("expected " + JsonQuote(expected) + ", found " + JsonQuote(found));
}

CommandResult CommandResult::Failed(std::string message) {
  CommandResult r;
  r.kind = Kind::ExpectFailed;
  r.message = std::move(message);
  return r;
}

CommandResult CommandResult::Error(std::string reason) {
  CommandResult r;
  r.kind = Kind::Error;
  r.message = std::move(reason);
  return r;
}

CommandResult CommandResult::NotAvailable(std::string_view what) {
  return Error("not available yet: " + std::string(what));
}

void RegisterCommand(std::string name, Handler handler) {
  Registry()[std::move(name)] = std::move(handler);
}

namespace {
std::optional<SaveKeeper>& Keeper() {
  static std::optional<SaveKeeper> keeper;
  return keeper;
}
}  // namespace

void RegisterSaveKeeper(SaveKeeper keeper) {
  Keeper() = std::move(keeper);
}

const SaveKeeper* RegisteredSaveKeeper() {
  return Keeper() ? &*Keeper() : nullptr;
}

bool IsSetUpCommand(std::string_view name) {
  return name == "save" || name == "remove-save" || name == "damage-save" || name == "pref";
}

bool HasCommand(std::string_view name) {
  return Registry().find(name) != Registry().end();
}

// The pointer stays good while other commands are added, since map nodes do not move; registering
// the same name again replaces the handler behind it.
const Handler* FindRegisteredCommand(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> RegisteredCommandNames() {
  std::vector<std::string> names;
  for (const auto& [name, handler] : Registry()) names.push_back(name);
  return names;
}

std::optional<double> ParseNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string_view body = s;
  // from_chars takes no leading plus, so one is dropped here: "+5" reads as 5, while a lone "+"
  // leaves an empty body and fails below.
  if (body.front() == '+') body.remove_prefix(1);
  // Only plain decimal forms: from_chars would also take "inf", "nan" and hex digits.
  for (char c : body) {
    bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!ok) return std::nullopt;
  }
  double value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // Trailing characters and out-of-range values are refused, so "5-3" and "1e999" are left to be
  // compared as text.
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return value;
}

namespace {

bool LooksIntegral(std::string_view s) {
  return s.find_first_of(".eE") == std::string_view::npos;
}

}  // namespace

bool ValuesEqual(std::string_view expected, std::string_view found) {
  auto e = ParseNumber(expected);
  auto f = ParseNumber(found);
  if (!e || !f) return expected == found;
  if (LooksIntegral(expected) && LooksIntegral(found)) return *e == *f;
  if (*e == *f) return true;
  // The tolerance scales with the larger magnitude: 100.0 and 100.005 differ by 0.005, within
  // 0.01, and match. Near zero it shrinks too, so 0.0 does not match 0.00001.
  double scale = std::max(std::fabs(*e), std::fabs(*f));
  return std::fabs(*e - *f) <= 1e-4 * scale;
}

std::string JsonQuote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace vz::driver
