// Folders and whole-file access; the atomic write every saved file goes through.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "engine/log.h"
#include "platform/internal.h"
#include "veravoz_build_info.h"

namespace vz {
namespace {

struct Folders {
  std::string data;
  std::string shipped;
};
Folders& folders() {
  static Folders f;
  return f;
}
std::atomic<uint64_t> writeCount{0};
std::function<void(const std::string&)> folderSyncObserver;  // tests
std::function<void(const std::string&)> writeObserver;       // tests
int injectedWriteError = 0;                                  // tests

// Reads errno, so it must be called before a close or unlink that could change it.
std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool IsDirectory(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".". The root
// and "." are their own parents, which is what ends the recursion in EnsureFolder.
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Syncing a file does not cover its name in the folder; that needs a sync of the folder itself.
// The observer hears of successful syncs only.
bool FsyncFolder(const std::string& folder, std::string* error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot open folder", folder);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  if (!ok && error) *error = ErrnoText("cannot sync folder", folder);
  ::close(fd);
  if (ok && folderSyncObserver) folderSyncObserver(folder);
  return ok;
}

// The separator test keeps a sibling with the same beginning out: for folder "/a/data" the path
// "/a/data2/x" matches the first 7 characters, but the next one is '2', not '/'. The folder itself
// is not within itself, and an unset folder contains nothing.
bool WithinFolder(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() + 1 &&
         path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Turns a caller's path into an absolute path inside the data folder (or, for reads, the
// shipped folder). Refuses "..", empty names and anything outside.
std::optional<std::string> Resolve(std::string_view path, bool forWrite, std::string* error) {
  // Logs even when the caller passed no error string, so a refused path leaves a trace whichever
  // call it came through.
  auto refuse = [&](const char* why) -> std::optional<std::string> {
    std::string msg = "Files: refused path '" + std::string(path) + "': " + why;
    if (error) *error = msg;
    Debug::LogError(msg);
    return std::nullopt;
  };
  if (path.empty()) return refuse("empty name");
  if (path.find('\0') != std::string_view::npos) return refuse("contains a NUL byte");
  // Normalise: drop empty and "." components; ".." is never allowed.
  std::string normal;
  size_t i = 0;
  // Runs up to and including path.size(), so that the last component is handled like the others.
  // "sub//./x.json" becomes "/sub/x.json", and a trailing slash yields an empty part that is
  // dropped.
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view part = path.substr(i, j - i);
    if (part == "..") return refuse("'..' is not allowed");
    if (!part.empty() && part != ".") {
      normal += '/';
      normal += part;
    }
    i = j + 1;
  }
  if (normal.empty()) return refuse("no file name");
  const Folders& f = folders();
  if (path.front() != '/') {
    if (f.data.empty()) return refuse("the platform is not installed");
    return f.data + normal;
  }
  // Compared after normalising, so doubled slashes or "." parts cannot make a path inside the
  // folder look as if it were outside. The shipped folder is tried for reads alone, which keeps it
  // read-only.
  if (WithinFolder(normal, f.data)) return normal;
  if (!forWrite && WithinFolder(normal, f.shipped)) return normal;
  return refuse(forWrite ? "outside the data folder" : "outside the data folders");
}

}  // namespace

namespace platform_detail {

void SetFolderSyncObserverForTests(std::function<void(const std::string&)> observer) {
  folderSyncObserver = std::move(observer);
}

void SetWriteErrorForTests(int errorNumber) {
  injectedWriteError = errorNumber;
}

void SetWriteObserverForTests(std::function<void(const std::string&)> observer) {
  writeObserver = std::move(observer);
}

void SetFolders(std::string dataDir, std::string shippedDir) {
  while (dataDir.size() > 1 && dataDir.back() == '/') dataDir.pop_back();
  while (shippedDir.size() > 1 && shippedDir.back() == '/') shippedDir.pop_back();
  folders() = {std::move(dataDir), std::move(shippedDir)};
  injectedWriteError = 0;
}

void ClearFolders() {
  folders() = {};
}

// A writer killed between creating its temporary file and the rename leaves the file
// behind; it never replaced anything, so it can go.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    // Matches AtomicWrite's pattern: a dot, the name, then ".tmp-" and six characters, 11 in all.
    // ".x.tmp-Ab12Cd" has 13 characters and ".tmp-" at 2, which is 13 - 11. The length test comes
    // first because for a 10-character name the subtraction would wrap round to npos and equal a
    // failed search. A temporary still being written matches too, so this must not run beside a
    // writer.
    if (name.size() > 12 && name[0] == '.' && name.rfind(".tmp-") == name.size() - 11)
      ::unlink((folder + "/" + std::string(name)).c_str());
  }
  ::closedir(dir);
}

// Creates missing parents first, from the top down, each with mode 0700. If "/a" exists and
// "/a/b/c" is asked for, "/a/b" is made and "/a" synced, then "/a/b/c" is made and "/a/b" synced.
bool EnsureFolder(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "empty folder name";
    return false;
  }
  if (IsDirectory(path)) return true;
  std::string parent = ParentOf(path);
  if (parent != path && !IsDirectory(parent) && !EnsureFolder(parent, error)) return false;
  if (::mkdir(path.c_str(), 0700) != 0) {
    if (errno == EEXIST) return true;  // made by someone else meanwhile: theirs to sync
    if (error) *error = ErrnoText("cannot create folder", path);
    return false;
  }
  // The new folder's entry is on disk only once its parent is: without this a power cut could
  // lose the folder, and the first save in it, even after that save's own syncs.
  return FsyncFolder(parent, error);
}

std::optional<std::string> ReadWholeFile(const std::string& absolutePath, std::string* error,
                                         size_t maxBytes) {
  // Opened without blocking: a FIFO named in place of a file must not hang the open.
  int fd = ::open(absolutePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot open", absolutePath);
    return std::nullopt;
  }
  auto tooLarge = [&](uint64_t bytes) -> std::optional<std::string> {
    if (error)
      *error = absolutePath + " is " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(maxBytes) + " it may hold";
    ::close(fd);
    return std::nullopt;
  };
  std::string out;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    if (error) *error = ErrnoText("cannot read", absolutePath);
    ::close(fd);
    return std::nullopt;
  }
  // Only a regular file has an end and a size known before reading: a FIFO, a device such as
  // /dev/zero or a folder is refused before a byte is read.
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = absolutePath + " is not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  // Refused before reading: a huge file costs neither the time nor the memory.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge(st.st_size);
  out.reserve(static_cast<size_t>(st.st_size));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = ErrnoText("cannot read", absolutePath);
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > maxBytes) return tooLarge(out.size());  // grew while read, or no size
  }
  ::close(fd);
  return out;
}

// A relative XDG_DATA_HOME is ignored, since it would make the folder depend on where the game was
// started. The last resort carries the user id so that two users do not share one folder.
std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/veravoz";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/veravoz";
  return "/tmp/veravoz-" + std::to_string(::getuid());
}

// Installed, the data sits beside the executable's folder (<prefix>/bin/veravoz, or
// /usr/games/veravoz as Debian packages games -> <prefix>/share/veravoz) wherever the prefix
// was moved or packaged to; run from the build
// tree, it is the source tree's data/. The configured install folder is the last resort.
std::string DefaultShippedDir() {
  const std::string install = VERAVOZ_INSTALL_DATA_DIR;
  const std::string source = VERAVOZ_SOURCE_DATA_DIR;
  char exe[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string bin = ParentOf(std::string(exe, static_cast<size_t>(n)));
    auto endsWith = [&](std::string_view tail) {
      return bin.size() >= tail.size() &&
             bin.compare(bin.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith("/bin") || endsWith("/games")) {
      std::string beside = ParentOf(bin) + "/share/veravoz";
      struct stat st;
      if (::stat((beside + "/settings.json").c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return beside;
    }
  }
  if (IsDirectory(source)) return source;
  return install;
}

}  // namespace platform_detail

namespace Files {

// Returns the path even when the folder could not be made; the failure is logged and shows up
// again in the file call that follows. Before SetFolders the result is empty and nothing is
// created.
std::string PersistentDataPath() {
  const std::string& d = folders().data;
  if (!d.empty() && !IsDirectory(d)) {
    std::string error;
    if (!platform_detail::EnsureFolder(d, &error)) Debug::LogError("Files: " + error);
  }
  return d;
}

std::string ShippedDataPath() {
  return folders().shipped;
}

// Joins text without checking it; the result is checked when it is passed to a file call. An empty
// folder gives the bare name.
std::string Combine(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

// True for regular files only: a folder gives false, and so does a refused path, which is also
// logged.
bool Exists(std::string_view path) {
  std::string error;
  auto abs = Resolve(path, false, &error);
  if (!abs) return false;
  struct stat st;
  return ::stat(abs->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> ReadText(std::string_view path, std::string* error, size_t maxBytes) {
  auto abs = Resolve(path, false, error);
  if (!abs) return std::nullopt;
  return platform_detail::ReadWholeFile(*abs, error, maxBytes);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::string* error,
                                           size_t maxBytes) {
  return platform_detail::ReadWholeFile(path, error, maxBytes);
}

// The path is resolved before anything is created, so a refused name leaves no folders behind.
bool WriteText(std::string_view path, std::string_view text, std::string* error) {
  auto abs = Resolve(path, true, error);
  if (!abs) return false;
  PersistentDataPath();  // created on demand
  std::string parent = ParentOf(*abs);
  if (!platform_detail::EnsureFolder(parent, error)) return false;
  return AtomicWrite(*abs, text, error);
}

// Both ends are resolved as writes, so a shipped file can be neither source nor target. An
// existing target is replaced.
bool Rename(std::string_view from, std::string_view to, std::string* error) {
  auto a = Resolve(from, true, error);
  if (!a) return false;
  auto b = Resolve(to, true, error);
  if (!b) return false;
  if (::rename(a->c_str(), b->c_str()) != 0) {
    if (error) *error = ErrnoText("cannot rename", *a);
    return false;
  }
  // The target's folder is synced first, so the new name is forced to disk before the loss of the
  // old one. Within one folder a single sync covers both. A false from here means the rename has
  // happened but may not be durable.
  return FsyncFolder(ParentOf(*b), error) &&
         (ParentOf(*a) == ParentOf(*b) || FsyncFolder(ParentOf(*a), error));
}

// A file that is not there counts as a failure, with the system's reason in the error.
bool Remove(std::string_view path, std::string* error) {
  auto abs = Resolve(path, true, error);
  if (!abs) return false;
  if (::unlink(abs->c_str()) != 0) {
    if (error) *error = ErrnoText("cannot remove", *abs);
    return false;
  }
  return FsyncFolder(ParentOf(*abs), error);
}

bool AtomicWrite(const std::string& absolutePath, std::string_view bytes, std::string* error) {
  std::string folder = ParentOf(absolutePath);
  std::string base = absolutePath.substr(absolutePath.find_last_of('/') + 1);
  std::string temp = folder + "/." + base + ".tmp-XXXXXX";
  if (injectedWriteError != 0) errno = injectedWriteError;
  int fd = injectedWriteError != 0 ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot create a temporary file in", folder);
    return false;
  }
  auto fail = [&](const char* what, const std::string& subject) {
    if (error) *error = ErrnoText(what, subject);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", temp);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot sync", temp);
  if (::close(fd) != 0) {
    if (error) *error = ErrnoText("cannot close", temp);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), absolutePath.c_str()) != 0) {
    if (error) *error = ErrnoText("cannot rename over", absolutePath);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is on disk only once the folder is.
  if (!FsyncFolder(folder, error)) return false;
  writeCount.fetch_add(1, std::memory_order_relaxed);
  if (writeObserver) writeObserver(absolutePath);
  return true;
}

uint64_t AtomicWriteCount() {
  return writeCount.load(std::memory_order_relaxed);
}

}  // namespace Files
}  // namespace vz
