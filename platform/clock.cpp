// Local time stamps and the fake wall clock of the driver.
#include "platform/clock.h"

#include <cmath>
#include <ctime>

#include "platform/internal.h"

namespace vz {
namespace {

std::optional<Clock::time_point>& fakeNow() {
  static std::optional<Clock::time_point> t;
  return t;
}

// system_clock counts nanoseconds in 64 bits, some 292 years either side of 1970: times are
// kept to the years 1700..2239 so that no move, sum or conversion can overflow.
constexpr double kLimitSeconds = 8.5e9;

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

namespace platform_detail {
void StartFakeClock() {
  fakeNow() =
      std::chrono::time_point_cast<Clock::time_point::duration>(std::chrono::system_clock::now());
}
void StopFakeClock() {
  fakeNow().reset();
}
bool AdvanceFakeClock(double seconds) {
  if (!fakeNow()) return false;
  double now = std::chrono::duration<double>(fakeNow()->time_since_epoch()).count();
  if (!std::isfinite(seconds) || std::fabs(now + seconds) > kLimitSeconds) return false;
  *fakeNow() += std::chrono::duration_cast<Clock::time_point::duration>(
      std::chrono::duration<double>(seconds));
  return true;
}
}  // namespace platform_detail

namespace Fakes {
bool AdvanceClock(double seconds) {
  return platform_detail::AdvanceFakeClock(seconds);
}
bool SetClockLocal(std::string_view text) {
  auto t = Clock::ParseLocal(text);
  if (!t || !fakeNow()) return false;
  *fakeNow() = *t;
  return true;
}
std::chrono::system_clock::time_point ClockNow() {
  return Clock::Now();
}
}  // namespace Fakes

namespace Clock {

time_point Now() {
  return fakeNow() ? *fakeNow() : std::chrono::system_clock::now();
}

std::string FormatLocal(time_point t) {
  auto secs = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::optional<time_point> ParseLocal(std::string_view s) {
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || (s[10] != ' ' && s[10] != 'T') ||
      s[13] != ':' || s[16] != ':')
    return std::nullopt;
  int y, mo, d, h, mi, se;
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
      !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = se;
  tm.tm_isdst = -1;
  std::time_t tt = std::mktime(&tm);
  if (tt == static_cast<std::time_t>(-1) && !(y == 1969 || y == 1970)) return std::nullopt;
  // A damaged or hostile stamp ("9999-12-31 ...") must not overflow the time point.
  if (std::fabs(static_cast<double>(tt)) > kLimitSeconds) return std::nullopt;
  // mktime normalises 31 April to 1 May and skipped summer-time hours: refuse those.
  if (tm.tm_year != y - 1900 || tm.tm_mon != mo - 1 || tm.tm_mday != d || tm.tm_hour != h ||
      tm.tm_min != mi || tm.tm_sec != se)
    return std::nullopt;
  return std::chrono::system_clock::from_time_t(tt);
}

}  // namespace Clock
}  // namespace vz
