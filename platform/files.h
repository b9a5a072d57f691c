// File access for the game: the private data folder (read-write) and the shipped-data
// folder (read-only). A path is a name relative to the data folder ("playerData.json",
// "sub/x.json") or an absolute path inside one of the two folders; ".." components and
// anything outside the folders are refused with an error log. Writes are atomic and
// durable: temporary file beside the target, fsync, rename, fsync of the folder, so a
// crash leaves either the old or the new file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz::Files {

std::string PersistentDataPath();  // created on demand with mode 0700
std::string
ShippedDataPath();  // source tree data/ when run from the build, else the installed data folder
std::string Combine(std::string_view folder, std::string_view name);  // folder + "/" + name

bool Exists(std::string_view path);  // a regular file is there (false for a refused path)
// What any read may hold unless its caller says less.
inline constexpr size_t kMaxReadBytes = 4u << 20;
// Only a regular file is read ("PATH is not a regular file" for a FIFO, a device or a folder,
// without blocking on it); one larger than `maxBytes` is refused with an error naming its size,
// before it is read.
std::optional<std::string> ReadText(std::string_view path, std::string* error = nullptr,
                                    size_t maxBytes = kMaxReadBytes);
// The same check and read for a file named by the user anywhere (a script, a settings file, a
// save to import): no folder rule, only the file's kind and size.
std::optional<std::string> ReadRegularFile(const std::string& path, std::string* error = nullptr,
                                           size_t maxBytes = kMaxReadBytes);
// Writes the whole file atomically, in the data folder only.
bool WriteText(std::string_view path, std::string_view text, std::string* error = nullptr);
bool Rename(std::string_view from, std::string_view to,
            std::string* error = nullptr);                         // both in the data folder
bool Remove(std::string_view path, std::string* error = nullptr);  // data folder only

// The atomic write itself, for any absolute path (used by the platform's own files too).
bool AtomicWrite(const std::string& absolutePath, std::string_view bytes,
                 std::string* error = nullptr);
uint64_t AtomicWriteCount();  // successful atomic writes since start (tests count disk writes)

}  // namespace vz::Files
