// A real web server on this machine for a server tree: nginx on 127.0.0.1 over HTTPS and
// HTTP/2, with a certificate of a CA made for the purpose. `velmora serve` runs one for
// authors; the download tests run the same one on a free port.
//
//   serve::LocalServer server;
//   serve::ServerOptions o{.tree = "assets/servers", .port = 0, .dir = privateDir};
//   if (auto err = server.start(o)) { print(*err); return 1; }
//   ... https://localhost:<server.port()>/Velmora/Servers/... trusted through server.caFile()
//   server.stop();
//
// nginx runs as the current user with everything it writes (pid file, logs, temporary
// folders, the configuration) inside `dir`, a new folder of its own (serve/private_folder.h); no
// system configuration is read. It runs in the foreground as a child of this process and is told to
// stop when this process ends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace serve {

struct ServerOptions {
  std::filesystem::path tree;  // served as the document root
  int port = 0;                // 0: a free port is picked
  // Private folder for certificates, configuration and logs: made by start(), mode 0700; a
  // folder already there is refused.
  std::filesystem::path dir;
  // Further nginx location blocks inside the server block (a PHP receiver, for example).
  std::string extraLocations;
};

// The nginx configuration text for a tree. `.php` files are served as static text unless
// extraLocations handles them first (a regex location placed there is matched earlier).
struct NginxSite {
  int port = 0;
  std::filesystem::path tree, dir, certificate, key;
  std::string extraLocations;
  std::string user;  // set when running as root, so that workers keep the same user
};
std::string nginxConfig(const NginxSite& site);

// Makes dir/ca.pem (with its key) and dir/server.pem + dir/server.key for "localhost" and
// 127.0.0.1, signed by it. Existing files are kept. An error text on failure.
std::optional<std::string> makeCertificates(const std::filesystem::path& dir);

// A port on 127.0.0.1 that nothing listens on at the moment of asking.
int freePort();

class LocalServer {
 public:
  LocalServer() = default;
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  ~LocalServer() { stop(); }

  // Starts nginx and waits until it accepts connections. An error text on failure, one line
  // ("port 8443 on 127.0.0.1 is taken by another program").
  std::optional<std::string> start(const ServerOptions& o);
  // Stops nginx (fast shutdown, then kill after 5 s) and waits for it.
  void stop();
  bool running() const { return pid_ > 0; }
  // False once nginx has ended on its own (it is then reaped).
  bool alive();
  int port() const { return port_; }
  // The last line nginx wrote to its error log (why it ended), or "".
  std::string lastError() const;
  std::filesystem::path caFile() const { return dir_ / "ca.pem"; }
  std::filesystem::path certificate() const { return dir_ / "server.pem"; }
  std::filesystem::path key() const { return dir_ / "server.key"; }
  // "https://localhost:PORT/"
  std::string baseUrl() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path dir_;
};

}  // namespace serve
