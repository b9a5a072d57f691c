// Local date and time (the fake clock under the driver). Time stamps are local time to
// whole seconds, "2026-12-22 20:08:11", and parse back to the same instant (except in
// the repeated hour when summer time ends, which local text cannot tell apart).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vz::Clock {
using time_point = std::chrono::system_clock::time_point;
time_point Now();                     // the wall clock (the fake one under the driver)
std::string FormatLocal(time_point);  // "YYYY-MM-DD HH:MM:SS"
// Accepts "YYYY-MM-DD HH:MM:SS" (also with 'T' between date and time); nullopt when malformed
// or not a real date, or outside the years 1700..2239.
std::optional<time_point> ParseLocal(std::string_view);
}  // namespace vz::Clock
