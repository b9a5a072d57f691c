// Read and write system calls of the whole process so far, from /proc/self/io (-1 when it
// cannot be read). One open, one read and one close each time, with no buffer of the standard
// streams, so what a probe itself adds is the same at every call: measure it once and take it off.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace vz::syscall_counter {

inline long long ReadWrite() {
  const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[512];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return -1;
  buf[n] = '\0';
  long long total = 0;
  int found = 0;
  for (const char* key : {"syscr: ", "syscw: "}) {
    if (const char* at = std::strstr(buf, key)) {
      total += std::atoll(at + std::strlen(key));
      ++found;
    }
  }
  return found == 2 ? total : -1;
}

inline long long ProbeCost() {
  const long long a = ReadWrite();
  return ReadWrite() - a;
}

}  // namespace vz::syscall_counter
