/*
 * Runs one web server and one php-fpm for the whole test program. The first get() builds both in a
 * folder named after the process id, php-fpm first because the receiver's location needs its
 * socket. The destructor stops them in reverse order, then deletes the folder.
 */
#include "support/web_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

WebServer& WebServer::get() {
  static WebServer server;  // stopped when the test program ends
  return server;
}

WebServer::WebServer() {
  dir_ = fs::temp_directory_path() / ("velmora-web-" + std::to_string(::getpid()));
  tree_ = dir_ / "tree";
  fs::remove_all(dir_);
  fs::create_directories(tree_);
  serve::ServerOptions o;
  o.tree = tree_;
  o.dir = dir_ / "server";
  // If php-fpm fails, the web server still starts, without the receiver's location.
  if (auto err = php_.start(dir_ / "php"))
    ADD_FAILURE() << "php-fpm: " << *err;
  else
    o.extraLocations =
        serve::reportReceiverLocation(php_.socket(), serve::packagedReceiver(), reportsDb());
  // ADD_FAILURE marks the current test as failed but does not throw, so get() still returns the
  // object.
  if (auto err = server_.start(o)) ADD_FAILURE() << "web server: " << *err;
}

WebServer::~WebServer() {
  server_.stop();
  php_.stop();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void WebServer::put(const std::string& relative, const std::string& bytes) const {
  const fs::path file = tree_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

eng::net::Settings WebServer::settings() const {
  eng::net::Settings s;
  s.caFile = caFile().string();
  s.connectSeconds = 3;
  s.stallSeconds = 1;
  s.totalSeconds = 10;
  s.pollWaitMs = 16;  // a simulated frame lasts about as long as a real one
  return s;
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testing_support
