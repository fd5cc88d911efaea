// The network of this process: one asio context, run only on the main thread. The engine's
// per-frame hook polls it once a frame, so handlers of sockets run between frames like any
// other game code and game code never sees a thread.
#pragma once

#include <asio.hpp>
#include <chrono>

namespace netplay {

asio::io_context& io();
// Installs the per-frame poll (once per process). Not from inside the engine's pre-update
// hooks (the interface's handlers run there): adding a hook there breaks their loop.
void pollEveryFrame();
// The engine has dropped its hooks (a reset between tests): the poll is installed again when
// next asked for.
void forgetFramePoll();
// Runs ready handlers now.
void poll();
// Waits up to `most` for one handler to be ready and runs what is ready then; for a headless
// loop that has nothing to do but wait for another device.
void waitFor(std::chrono::milliseconds most);

}  // namespace netplay
