// Read and write system calls of the whole process so far, from /proc/self/io (-1 when it
// cannot be read). A probe costs calls of its own: measure that once and take it off.
#pragma once

#include <fstream>
#include <string>

namespace vz::syscall_counter {

inline long long ReadWrite() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0, total = 0;
  int found = 0;
  while (io >> key >> value) {
    if (key == "syscr:" || key == "syscw:") {
      total += value;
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
