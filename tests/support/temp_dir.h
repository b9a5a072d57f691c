// A fresh folder of its own under the system's temporary folder. Tests run as separate
// processes side by side (ctest -j, and the plain and sanitizer suites together), so a fixed
// name would let one test wipe another's data folder mid-run.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vz::test_support {

inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a folder at " + tmpl);
  return tmpl;
}

}  // namespace vz::test_support
