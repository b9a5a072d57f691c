// The log sink: veravoz.log in the data folder (rotated), stderr when verbose, and in
// fake mode a memory copy the driver's `expect log` reads.
#include "engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fakes.h"
#include "platform/internal.h"

namespace vz {
namespace {

constexpr size_t kKeepFiles = 3;  // veravoz.log, .1, .2
// Memory copy of recent lines, oldest dropped: the driver's `expect log` needs a whole
// script's lines; the window keeps a few for diagnostics.
constexpr size_t kMaxKeptLinesFake = 200000;
constexpr size_t kMaxKeptLinesReal = 1000;

struct LogState {
  std::mutex mutex;
  std::string path;
  int fd = -1;
  size_t size = 0;
  size_t rotateBytes = 1024 * 1024;
  bool verbose = false;
  size_t keepLines = 0;  // at most this many lines in memory
  // The kept lines, one after the other in one text with their start offsets: a line logged
  // during a steady frame (an event the game reports) allocates nothing once the room to keep
  // them is reserved.
  std::string kept;
  std::vector<size_t> keptStarts;
  size_t firstIndex = 0;  // index of the first kept line since install
  std::string line;       // the line being written, reused
  // The last time stamp formatted, and the second it shows.
  bool stampKnown = false;
  std::time_t stampTime = 0;
  char stamp[32] = {};
  size_t stampLength = 0;
  long stampZone = 0;
  int stampDaylight = 0;
  std::string stampZoneName;
  bool reportedFailure = false;
};
LogState& state() {
  static LogState s;
  return s;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void OpenFile(LogState& s) {
  // Without blocking, and only onto a regular file: a FIFO (or a device) in the log's place must
  // neither hang every command nor take the log.
  s.fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0600);
  s.size = 0;
  struct stat st;
  if (s.fd >= 0 && (::fstat(s.fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(s.fd);
    s.fd = -1;
    if (!s.reportedFailure) {
      s.reportedFailure = true;
      std::fprintf(stderr, "veravoz: the log file %s is not a regular file; not logging to it\n",
                   s.path.c_str());
    }
    return;
  }
  if (s.fd >= 0) {
    s.size = static_cast<size_t>(st.st_size);
    ::fcntl(s.fd, F_SETFL, ::fcntl(s.fd, F_GETFL) & ~O_NONBLOCK);
  }
  if (s.fd < 0 && !s.reportedFailure) {
    s.reportedFailure = true;
    std::fprintf(stderr, "veravoz: cannot open the log file %s\n", s.path.c_str());
  }
}

void Rotate(LogState& s) {
  if (s.fd >= 0) ::close(s.fd);
  for (size_t i = kKeepFiles - 1; i >= 1; --i) {
    std::string from = i == 1 ? s.path : s.path + "." + std::to_string(i - 1);
    std::string to = s.path + "." + std::to_string(i);
    ::rename(from.c_str(), to.c_str());
  }
  OpenFile(s);
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;  // a full disk must not take the game down; the line is lost
    done += static_cast<size_t>(n);
  }
}

void Sink(LogLevel level, std::string_view text) {
  std::time_t now = std::time(nullptr);

  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Lines come many a second: the time stamp is formatted once per second it shows (and again
  // when the zone was set since).
  if (!s.stampKnown || s.stampTime != now || s.stampZone != ::timezone ||
      s.stampDaylight != ::daylight || s.stampZoneName != ::tzname[0]) {
    std::tm tm{};
    localtime_r(&now, &tm);
    s.stampLength = std::strftime(s.stamp, sizeof s.stamp, "%Y-%m-%d %H:%M:%S", &tm);
    s.stampTime = now;
    s.stampZone = ::timezone;
    s.stampDaylight = ::daylight;
    s.stampZoneName = ::tzname[0];
    s.stampKnown = true;
  }
  std::string& line = s.line;
  line.assign(s.stamp, s.stampLength);
  line += " [";
  line += LevelName(level);
  line += "] ";
  // One line per message: a line break inside one (a server's answer, a player's name) would
  // start a line without time and level, or forge one.
  for (size_t from = 0; from < text.size();) {
    const size_t brk = text.find_first_of("\r\n", from);
    line.append(text.substr(from, brk == std::string_view::npos ? std::string_view::npos : brk - from));
    if (brk == std::string_view::npos) break;
    line += text[brk] == '\n' ? "\\n" : "\\r";
    from = brk + 1;
  }
  line += '\n';

  if (!s.path.empty()) {
    if (s.fd >= 0 && s.size + line.size() > s.rotateBytes && s.size > 0) Rotate(s);
    if (s.fd >= 0) {
      WriteAll(s.fd, line);
      s.size += line.size();
    }
  }
  // Without a log file, warnings and errors must still reach someone.
  if (s.verbose || (s.fd < 0 && level != LogLevel::Info))
    std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.keepLines) {
    if (s.keptStarts.size() >= s.keepLines) {
      // Drop the older half at once, in place.
      const size_t drop = s.keptStarts.size() / 2;
      const size_t cut = s.keptStarts[drop];
      s.kept.erase(0, cut);
      s.keptStarts.erase(s.keptStarts.begin(), s.keptStarts.begin() + static_cast<long>(drop));
      for (size_t& start : s.keptStarts) start -= cut;
      s.firstIndex += drop;
    }
    s.keptStarts.push_back(s.kept.size());
    s.kept += '[';
    s.kept += LevelName(level);
    s.kept += "] ";
    s.kept += text;
  }
}

std::string_view KeptLine(const LogState& s, size_t i) {
  const size_t end = i + 1 < s.keptStarts.size() ? s.keptStarts[i + 1] : s.kept.size();
  return std::string_view(s.kept).substr(s.keptStarts[i], end - s.keptStarts[i]);
}

}  // namespace

namespace platform_detail {

void InstallLog(const std::string& dataDir, bool verbose, bool fake) {
  {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.path = dataDir.empty() ? std::string() : dataDir + "/veravoz.log";
    s.verbose = verbose;
    s.keepLines = fake ? kMaxKeptLinesFake : kMaxKeptLinesReal;
    s.kept.clear();
    s.keptStarts.clear();
    s.kept.reserve(fake ? 4u << 20 : 128u << 10);
    s.keptStarts.reserve(fake ? 1u << 16 : kMaxKeptLinesReal);
    s.line.reserve(512);
    s.firstIndex = 0;
    s.reportedFailure = false;
    s.stampKnown = false;  // the zone may have been set since
    if (!s.path.empty()) OpenFile(s);
  }
  Debug::SetSink(Sink);
}

void ShutdownLog() {
  Debug::SetSink({});
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  s.path.clear();
  s.keepLines = 0;
}

std::string LogFilePath() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.path;
}

void SetLogRotateBytes(size_t bytes) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.rotateBytes = bytes;
}

size_t KeptLogMark() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.firstIndex + s.keptStarts.size();
}

std::vector<std::string> KeptLogLinesSince(size_t mark) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  size_t start = mark > s.firstIndex ? mark - s.firstIndex : 0;
  for (size_t i = start; i < s.keptStarts.size(); ++i) out.emplace_back(KeptLine(s, i));
  return out;
}

}  // namespace platform_detail
}  // namespace vz
