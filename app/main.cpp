// Command line entry point; the driver's owner replaces this placeholder.
#include <cstdio>
int main() {
  std::puts("veravoz: not built yet");
  return 2;
}
