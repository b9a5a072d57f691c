// The sound library's messages stay out of the terminal once the window has quieted it.
#include "front/sound_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace vz::front {
namespace {

// What `fn` writes to the process's standard error.
std::string StderrOf(const std::function<void()>& fn) {
  std::fflush(stderr);
  char path[] = "/tmp/vz-stderr-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(2);
  dup2(file, 2);
  fn();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  unlink(path);
  return text.str();
}

TEST(SoundLibrary, ALSAsOwnMessagesStayOutOfTheTerminal) {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (!alsa) GTEST_SKIP() << "no ALSA on this machine";
  using Open = int (*)(void**, const char*, int, int);
  using Close = int (*)(void*);
  auto open = reinterpret_cast<Open>(dlsym(alsa, "snd_pcm_open"));
  auto close = reinterpret_cast<Close>(dlsym(alsa, "snd_pcm_close"));
  ASSERT_NE(open, nullptr);
  // A device that does not exist: ALSA complains, as it does for "default" without a card.
  auto tryDevice = [&] {
    void* pcm = nullptr;
    if (open(&pcm, "veravoz_no_such_device", 0, 0) == 0 && pcm) close(pcm);
  };
  const std::string before = StderrOf(tryDevice);
  ASSERT_NE(before.find("veravoz_no_such_device"), std::string::npos)
      << "ALSA said nothing to quiet: " << before;
  QuietSoundLibrary();
  QuietSoundLibrary();  // once is enough; again changes nothing
  const int kept = QuietedSoundLibraryMessages();
  EXPECT_EQ(StderrOf(tryDevice), "");
  EXPECT_GT(QuietedSoundLibraryMessages(), kept);
}

}  // namespace
}  // namespace vz::front
