// What a run leaves for a designer: the table on stdout, the series as CSV, the plots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "platform/files.h"
#include "sim/plots.h"
#include "sim/simulator.h"

namespace vz::sim {

namespace {

// 1234567 -> "1,234,567".
std::string Grouped(int64_t n) {
  // The sign is taken off first and put back at the end, so it is never counted as a digit: -123
  // gives "-123", not "-,123".
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three. For 1234567 that is
    // at i = 1 (six left) and i = 4 (three left). The test for i > 0 keeps 123456 from starting
    // with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

// Play time as "h:mm".
std::string HoursMinutes(double seconds) {
  // Part minutes are dropped, not rounded: 3659 s is 60 minutes and prints "1:00". Hours run on
  // past a day, so 90000 s prints "25:00".
  const auto minutes = static_cast<int64_t>(std::floor(seconds / 60));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return buf;
}

// The stream's default format drops trailing zeros, so 2.0 prints as "2" and 1.5 as "1.5", where
// std::to_string would give "2.000000".
std::string Hours(double h) {
  std::ostringstream o;
  o << h;
  return o.str();
}

// Through a temporary file beside it, as the game writes its own: a reader never sees half.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
  std::error_code ec;
  // The error_code form does not throw on a filesystem error; if the path cannot be made absolute,
  // it is used as it was given.
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return Files::AtomicWrite((ec ? path : absolute).string(), text, error);
}

}  // namespace

void PrintTable(const SimOptions& o, const RunResult& r, std::ostream& out) {
  const int sessions = o.Sessions();
  out << "Veravoz IDLE simulated: " << PolicyName(o.policy) << ", " << o.days << " days, "
      << Hours(o.hoursPerDay) << " h a day in " << sessions
      << (sessions == 1 ? " session" : " sessions") << ", ads " << (o.ads ? "yes" : "no")
      << ", seed " << o.seed << "\n\n";
  out << "Room  Reached (play)  Day  Coins earned   Coins spent  Vlips  Upgrades   Ads  Stretch\n";
  RoomStats total;
  int longestRoom = 1;
  for (int room = 1; room <= kRoomCount; ++room) {
    // Rooms count from 1 and are indexed by their own number, so `rooms` must hold kRoomCount + 1
    // entries; entry 0 is not read here.
    const RoomStats& s = r.rooms[static_cast<size_t>(room)];
    out << std::setw(4) << room << "  ";
    if (s.reached)
      out << std::setw(14) << HoursMinutes(s.playSeconds) << std::setw(5) << s.day;
    else
      out << std::setw(14) << "-" << std::setw(5) << "-";
    // std::setw holds for one output only, so each column sets its own. It is a least width: a
    // longer number is printed whole and pushes the rest of the row to the right.
    out << std::setw(14) << Grouped(s.coinsEarned) << std::setw(14) << Grouped(s.coinsSpent)
        << std::setw(7) << s.vlips << std::setw(10) << s.upgrades << std::setw(6) << s.ads
        << std::setw(9) << (s.reached ? HoursMinutes(s.longestStretchSeconds) : "-") << "\n";
    total.coinsEarned += s.coinsEarned;
    total.coinsSpent += s.coinsSpent;
    total.vlips += s.vlips;
    total.upgrades += s.upgrades;
    total.ads += s.ads;
    // The total row shows the longest stretch of any room, not a sum. The strict comparison keeps
    // the earlier room on a tie, and the comma makes both assignments the body of the `if`.
    if (s.longestStretchSeconds > total.longestStretchSeconds)
      total.longestStretchSeconds = s.longestStretchSeconds, longestRoom = room;
  }
  // Play time and days come from the run itself, since the room rows hold the moment each room was
  // reached, which cannot be added up.
  out << "Total " << std::setw(14) << HoursMinutes(r.playSeconds) << std::setw(5) << r.days
      << std::setw(14) << Grouped(total.coinsEarned) << std::setw(14) << Grouped(total.coinsSpent)
      << std::setw(7) << total.vlips << std::setw(10) << total.upgrades << std::setw(6) << total.ads
      << std::setw(9) << HoursMinutes(total.longestStretchSeconds) << "\n\n";
  out << "End: room " << r.end.room << ", coins " << Grouped(r.end.coins) << " ("
      << Grouped(r.startCoins) << " at the install + " << Grouped(total.coinsEarned) << " earned - "
      << Grouped(total.coinsSpent) << " spent), play " << HoursMinutes(r.playSeconds) << ", day "
      << r.days << "\n";
  out << "Levels:";
  // Names and levels are paired by index, so both must keep the same track order.
  for (int t = 0; t < kTrackCount; ++t)
    out << (t ? ", " : " ") << kTrackNames[static_cast<size_t>(t)] << " "
        << r.end.levels[static_cast<size_t>(t)];
  out << "\n";
  // The guard avoids dividing by zero when nothing was played. As an example, 100 s of
  // advertisements in 3600 s of play is 0.0278, printed as 3 %.
  const double adShare = r.playSeconds > 0 ? r.adSeconds / r.playSeconds : 0;
  out << "Longest stretch without a purchase: " << HoursMinutes(total.longestStretchSeconds)
      << " (room " << longestRoom << "); advertisements: " << HoursMinutes(r.adSeconds)
      << " of play (" << static_cast<int>(std::lround(adShare * 100)) << " %)\n";
  if (r.coinsLost > 0)
    out << "Warning: " << Grouped(r.coinsLost) << " coins were lost across scene loads\n";
}

// Each file is built in memory and written in one go, series.csv first. If rooms.csv then fails,
// the result is false but series.csv stays in the folder.
bool WriteCsv(const RunResult& r, const std::string& dir, std::string* error) {
  std::ostringstream s;
  s << std::setprecision(10);
  s << "play_seconds,calendar_seconds,coins,income_per_hour,room";
  for (const char* name : kTrackNames) s << "," << name;
  s << "\n";
  for (const Sample& p : r.series.samples) {
    // Precision stays set on a stream, and the income column leaves it at 0, so every row must set
    // it back to 1 before the times.
    s << std::fixed << std::setprecision(1) << p.playSeconds << "," << p.calendarSeconds << ","
      << p.coins << "," << std::setprecision(0) << p.incomePerHour << "," << p.room;
    for (int32_t level : p.levels) s << "," << level;
    s << "\n";
  }
  if (!WriteFile(std::filesystem::path(dir) / "series.csv", s.str(), error)) return false;
  std::ostringstream rooms;
  rooms << "room,play_seconds,calendar_seconds,day,coins_earned,coins_spent,vlips,upgrades,ads,"
           "longest_stretch_seconds\n";
  for (int room = 1; room <= kRoomCount; ++room) {
    const RoomStats& st = r.rooms[static_cast<size_t>(room)];
    rooms << room << ",";
    // A room not reached leaves three fields empty but keeps the columns in line: room 12 starts
    // "12,,,," and its coins earned follow.
    if (st.reached)
      rooms << std::fixed << std::setprecision(1) << st.playSeconds << "," << st.calendarSeconds
            << "," << st.day;
    else
      rooms << ",,";
    rooms << "," << st.coinsEarned << "," << st.coinsSpent << "," << st.vlips << "," << st.upgrades
          << "," << st.ads << "," << std::fixed << std::setprecision(1) << st.longestStretchSeconds
          << "\n";
  }
  return WriteFile(std::filesystem::path(dir) / "rooms.csv", rooms.str(), error);
}

// Options and both folders are checked before the run, so a bad argument ends with 2 before any
// simulating. A failed run or a failed write ends with 1.
int RunSimulateCli(const std::vector<std::string>& args,
                   const std::function<void()>& registerScenes, const std::string& firstScene) {
  SimOptions o = ParseSimOptions(args);
  if (!o.error.empty()) {
    std::cerr << "veravoz simulate: " << o.error << "\n"
              << "usage: veravoz simulate [--policy greedy|saver|casual] [--days N] "
                 "[--hours-per-day H] [--sessions-per-day K] [--ads yes|no] [--seed N] "
                 "[--until-room R] [--out DIR] [--data-dir DIR]\n";
    return 2;
  }
  if (!o.dataDir.empty()) {
    std::error_code ec;
    // A folder that does not exist yet passes. If is_empty fails it returns false, so a folder
    // that cannot be read is refused like a full one.
    if (std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_empty(o.dataDir, ec)) {
      // A run plays a fresh install: it never touches a real player's save.
      std::cerr << "veravoz simulate: --data-dir \"" << o.dataDir
                << "\" is not an empty folder; the run needs a fresh install\n";
      return 2;
    }
  }
  if (!o.outDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.outDir, ec);
    // The folder is tested afterwards because create_directories also returns false when it
    // already exists.
    if (!std::filesystem::is_directory(o.outDir, ec)) {
      std::cerr << "veravoz simulate: --out \"" << o.outDir << "\" is not a folder that can be made"
                << (ec ? ": " + ec.message() : std::string()) << "\n";
      return 2;
    }
  }
  RunResult result;
  std::string error;
  if (!Simulate(o, registerScenes, firstScene, result, &error)) {
    std::cerr << "veravoz simulate: " << error << "\n";
    return 1;
  }
  PrintTable(o, result, std::cout);
  // Flushed so that the table comes before the summary on stderr when both go to the same
  // terminal.
  std::cout.flush();
  // 86400 calendar seconds simulated in 4 s gives 21600; a wall time of zero gives 0 instead of a
  // division by zero.
  const double ratio = result.wallSeconds > 0 ? result.calendarSeconds / result.wallSeconds : 0;
  // In the option's words: `--days 1` is one day, not the fraction of it the sessions reached;
  // a run that --until-room ended early covered the days up to the one it ended on.
  const int days = std::min(result.days, o.days);
  std::cerr << "veravoz simulate: " << days << (days == 1 ? " day (" : " days (") << std::fixed
            << std::setprecision(1) << result.playSeconds / 3600 << " h of play) in "
            << std::setprecision(2) << result.wallSeconds << " s, " << std::setprecision(0) << ratio
            << " times faster than the calendar\n";
  if (!o.outDir.empty()) {
    std::vector<std::string> written;
    // The plots are tried only once both CSV files are written, so `error` holds the reason of the
    // first step that failed.
    if (!WriteCsv(result, o.outDir, &error) ||
        !WritePlots(result.series, o.outDir, &written, &error)) {
      std::cerr << "veravoz simulate: " << error << "\n";
      return 1;
    }
  }
  // Lost coins make the exit code 1 even though the table, and any files asked for, have been
  // written, so a script can notice them.
  return result.coinsLost > 0 ? 1 : 0;
}

}  // namespace vz::sim
