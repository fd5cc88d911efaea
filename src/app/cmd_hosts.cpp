// velmora hosts: the games open on the local network, as their hosts announce them.
#include <chrono>
#include <cstdio>

#include "app/commands.h"
#include "netplay/discovery.h"
#include "netplay/network.h"

namespace velmora::cmd {

namespace {

// The starting value is the default, which stays if --seconds is not given.
double seconds = 3;

}  // namespace

void hostsOptions(CLI::App& sub) {
  sub.add_option("--seconds", seconds, "how long to listen (0.5 to 60, default 3)")
      ->type_name("S")
      ->check(CLI::Range(0.5, 60.0).description(""));
}

int hostsRun(const StartOptions&) {
  netplay::Browser browser;
  if (!browser.ok()) {
    std::fputs("velmora: cannot listen for games on the local network (multicast DNS)\n", stderr);
    return 1;
  }
  // The sum keeps fractions of a second, so 0.5 is not rounded to a whole number.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Listening goes on for the full time even when games are found early, as other hosts may answer
  // later.
  while (std::chrono::steady_clock::now() < end) {
    netplay::waitFor(std::chrono::milliseconds(50));
    browser.update();
  }
  // Finding no game prints nothing and is still a success.
  for (const auto& h : browser.games()) std::printf("%s\n", netplay::hostLine(h.game).c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace velmora::cmd
