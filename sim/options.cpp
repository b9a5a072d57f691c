// `veravoz simulate`'s options. Every bad value is named with what it should be.
#include <unistd.h>

#include <charconv>

#include "driver/commands.h"
#include "sim/simulator.h"

namespace vz::sim {

namespace {

// Accepts a string only if the number fills it completely. from_chars skips no leading spaces,
// takes no plus sign and reports overflow, while the end test catches trailing text: "12x" reads
// 12 but stops at the x, so it is refused. In that case `out` already holds 12, so callers must
// not use it after false.
template <class T>
bool ParseWhole(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// Walks the arguments once, left to right: a repeated option keeps its last value and the first
// bad one ends the parse. The check that play time and sessions fit together waits until after the
// loop, because the options may come in any order.
SimOptions ParseSimOptions(const std::vector<std::string>& args) {
  SimOptions o;
  o.progress = isatty(STDERR_FILENO) == 1;
  // Returns a copy of the options as filled so far, so a caller has to look at `error` before
  // using the rest.
  auto fail = [&](std::string message) {
    o.error = std::move(message);
    return o;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    // Moves `i` onto the value, so the loop's own step then passes it. Only a double dash counts
    // as a missing value: "--days -5" takes "-5" and fails the range test instead.
    auto value = [&] {
      // "--out --seed 3" is a forgotten value, not a folder named "--seed".
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
        return false;
      v = args[++i];
      return true;
    };
    auto bad = [&](const char* what) {
      return fail(a + " must be " + what + ", not \"" + v + "\"");
    };
    auto missing = [&](const char* what) { return fail(a + " needs " + what); };
    if (a == "--policy") {
      if (!value()) return missing("greedy, saver or casual");
      if (v == "greedy")
        o.policy = Policy::Greedy;
      else if (v == "saver")
        o.policy = Policy::Saver;
      else if (v == "casual")
        o.policy = Policy::Casual;
      else
        return bad("greedy, saver or casual");
    } else if (a == "--days") {
      if (!value()) return missing("a number of days");
      if (!ParseWhole(v, o.days) || o.days < 1 || o.days > 3650)
        return bad("a whole number of days from 1 to 3650");
    } else if (a == "--hours-per-day") {
      if (!value()) return missing("a number of hours");
      const std::optional<double> hours = driver::ParseNumber(v);
      // Written as a negated range so that a NaN, which fails both comparisons, would be refused
      // too.
      if (!hours || !(*hours >= 0.05 && *hours <= 20))
        return bad("a number of hours from 0.05 to 20");
      o.hoursPerDay = *hours;
    } else if (a == "--sessions-per-day") {
      if (!value()) return missing("a number of sessions");
      if (!ParseWhole(v, o.sessionsPerDay) || o.sessionsPerDay < 1 || o.sessionsPerDay > 48)
        return bad("a whole number of sessions from 1 to 48");
    } else if (a == "--ads") {
      if (!value()) return missing("yes or no");
      if (v != "yes" && v != "no") return bad("yes or no");
      o.ads = v == "yes";
    } else if (a == "--seed") {
      if (!value()) return missing("a number");
      if (!ParseWhole(v, o.seed)) return bad("a whole number from 0 to 18446744073709551615");
    } else if (a == "--until-room") {
      if (!value()) return missing("a room");
      if (!ParseWhole(v, o.untilRoom) || o.untilRoom < 2 || o.untilRoom > kRoomCount)
        return bad("a room from 2 to 8");
    } else if (a == "--out") {
      if (!value()) return missing("a folder");
      o.outDir = v;
    } else if (a == "--data-dir") {
      if (!value()) return missing("a folder");
      o.dataDir = v;
    } else if (a == "--progress") {
      o.progress = true;
    } else if (a == "--no-progress") {
      o.progress = false;
    } else if (a.rfind("-", 0) == 0) {
      // One leading dash is enough to land here, so "-x" is reported as an option and not as a
      // stray argument.
      return fail("unknown option \"" + a + "\"");
    } else {
      return fail("unexpected argument \"" + a + "\"");
    }
  }
  // Each session needs a few minutes of play and the day's sessions must fit in the day.
  if (o.hoursPerDay * 3600 / o.Sessions() < 120)
    return fail("--hours-per-day over " + std::to_string(o.Sessions()) +
                " sessions leaves under two minutes a session");
  return o;
}

}  // namespace vz::sim
