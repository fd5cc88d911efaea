#include "netplay/network.h"

#include "engine/core/engine.h"

namespace netplay {

asio::io_context& io() {
  // Never destroyed: sockets of games kept in statics may close after other statics are gone.
  static asio::io_context* context = new asio::io_context;
  return *context;
}

void poll() {
  asio::io_context& c = io();
  if (c.stopped()) c.restart();
  c.poll();
}

namespace {
// Engine::reset drops the hooks; resetForTests says so.
bool installed = false;
}  // namespace

void pollEveryFrame() {
  if (installed) return;
  installed = true;
  eng::Engine::get().addPreUpdateHook([] { poll(); });
}

void forgetFramePoll() {
  installed = false;
}

void waitFor(std::chrono::milliseconds most) {
  asio::io_context& c = io();
  if (c.stopped()) c.restart();
  c.run_one_for(most);
  c.poll();
}

}  // namespace netplay
