#include "app/cli.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace velmora {

namespace {
const char* kUsage =
    "Usage: velmora [options]\n"
    "  --help              show this help\n"
    "  --version           print the version\n";
}

int runCli(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::puts("3.08");
      return 0;
    }
    std::fprintf(stderr, "velmora: unknown option %s\n%s", argv[i], kUsage);
    return 2;
  }
  std::fputs("velmora: nothing to run yet\n", stderr);
  return 0;
}

}  // namespace velmora
