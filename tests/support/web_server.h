// Real web servers on 127.0.0.1 for download tests: nginx over HTTPS and HTTP/2 serving a
// tree that tests write into, started once per test program on a free port with a CA made
// for the run, and stopped when the program ends. php-fpm runs beside it for the bug-report
// receiver at /Velmora/Scripts/sendreport.php, which stores into reportsDb().
#pragma once

#include <filesystem>
#include <string>

#include "engine/net/http.h"
#include "serve/local_server.h"
#include "serve/php_fpm.h"

namespace testing_support {

class WebServer {
 public:
  // The one nginx of this test program, started on first use; the test fails when it cannot.
  static WebServer& get();
  const std::filesystem::path& tree() const { return tree_; }
  // "https://localhost:PORT/"
  std::string base() const { return server_.baseUrl(); }
  std::filesystem::path caFile() const { return server_.caFile(); }
  const serve::LocalServer& server() const { return server_; }
  // The receiver's database (made by its first report).
  std::filesystem::path reportsDb() const { return dir_ / "reports.sqlite"; }
  // Writes a file into the served tree (folders made as needed).
  void put(const std::string& relative, const std::string& bytes) const;
  // Network settings that trust this server's CA, with short timeouts for tests and a
  // headless clock that waits for the network.
  eng::net::Settings settings() const;
  ~WebServer();

 private:
  WebServer();
  std::filesystem::path dir_, tree_;
  serve::PhpFpm php_;
  serve::LocalServer server_;
};

std::string readBytes(const std::filesystem::path& file);

}  // namespace testing_support
