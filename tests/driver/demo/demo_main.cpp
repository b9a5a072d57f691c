// `veravoz_demo script FILE [options]`: the driver's headless CLI over the demo scene set.
#include <string>
#include <vector>

#include "driver/session.h"
#include "tests/driver/demo/demo_scenes.h"

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string name = "veravoz_demo script";
  if (args.size() > 1 && std::string(args[1]) == "script") args.erase(args.begin());
  args[0] = name.data();
  return vz::driver::RunScriptCli(static_cast<int>(args.size()), args.data(),
                                  vz::demo::RegisterDemoScenes, vz::demo::FirstDemoScene());
}
