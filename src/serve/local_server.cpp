/*
 * Writes an nginx configuration, makes a local CA and a server certificate with the openssl
 * program, and runs nginx as a child until it accepts connections on 127.0.0.1. A start goes in a
 * fixed order: private folder, temporary folders, certificates, then for each attempt a port, a
 * configuration and a child process. The process id links the later steps: it is above 0 only
 * while a child is held, and starting, polling and stopping all go by it. When no port was asked
 * for, losing the chosen one leads to another attempt.
 */
#include "serve/local_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "serve/child_process.h"
#include "serve/private_folder.h"

namespace serve {

namespace fs = std::filesystem;

namespace {

// Runs a program with fixed arguments (no shell) and waits; output goes to `logFile`.
bool runProgram(const std::vector<std::string>& args, const fs::path& logFile) {
  // A program that cannot be executed is not seen here but below, as exit status 127, because the
  // fork itself has succeeded.
  const pid_t pid = startChild(args, logFile);
  if (pid < 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A completed TCP connection is enough; no TLS or HTTP is spoken. It cannot tell which program
// answered, so start() also looks at its own child.
bool accepts(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// Why this process cannot listen on 127.0.0.1:port, nothing when it can: asked by binding
// first, since a port taken by another program still accepts connections, which would
// look like nginx having started.
std::optional<std::string> listenFault(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return std::string("cannot open a socket: ") + std::strerror(errno);
  // Without this, connections of an earlier run still in TIME_WAIT could make bind fail. On Linux
  // a socket that is listening on the port still gives EADDRINUSE.
  const int on = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool bound = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  // Saved at once, because close may change errno.
  const int err = errno;
  close(s);
  if (bound) return std::nullopt;
  const std::string where = "port " + std::to_string(port) + " on 127.0.0.1";
  if (err == EADDRINUSE) return where + " is taken by another program";
  if (err == EACCES)
    return "no permission to listen on " + where + " (ports below 1024 need privileges)";
  return "cannot listen on " + where + ": " + std::strerror(err);
}

}  // namespace

std::string nginxConfig(const NginxSite& s) {
  const std::string d = s.dir.string();
  std::string c;
  if (!s.user.empty()) c += "user " + s.user + ";\n";
  // "daemon off" keeps nginx in the very process that startChild forked, so its id stays good for
  // waitpid and signals. The temporary paths must match the folders start() makes. extraLocations
  // stands before the .php rule because nginx takes the first regex location that matches, in the
  // order of the text.
  c += "daemon off;\n"
       "worker_processes 1;\n"
       "pid " +
       d +
       "/nginx.pid;\n"
       "error_log " +
       d +
       "/error.log warn;\n"
       "events { worker_connections 512; }\n"
       "http {\n"
       "  access_log " +
       d +
       "/access.log;\n"
       "  client_body_temp_path " +
       d +
       "/tmp/body;\n"
       "  proxy_temp_path " +
       d +
       "/tmp/proxy;\n"
       "  fastcgi_temp_path " +
       d +
       "/tmp/fastcgi;\n"
       "  uwsgi_temp_path " +
       d +
       "/tmp/uwsgi;\n"
       "  scgi_temp_path " +
       d +
       "/tmp/scgi;\n"
       "  types {\n"
       "    text/xml xml;\n"
       "    image/jpeg jpg jpeg;\n"
       "    image/png png;\n"
       "    audio/wav wav;\n"
       "    audio/ogg ogg;\n"
       "    audio/mpeg mp3;\n"
       "    text/plain txt;\n"
       "  }\n"
       "  default_type application/octet-stream;\n"
       "  keepalive_requests 10000;\n"
       "  server {\n"
       "    listen 127.0.0.1:" +
       std::to_string(s.port) +
       " ssl http2;\n"
       "    server_name localhost;\n"
       "    ssl_certificate " +
       s.certificate.string() +
       ";\n"
       "    ssl_certificate_key " +
       s.key.string() +
       ";\n"
       "    root " +
       s.tree.string() + ";\n" + s.extraLocations +
       "    location ~ \\.php$ { default_type text/plain; try_files $uri =404; }\n"
       "    location / { try_files $uri =404; }\n"
       "  }\n"
       "}\n";
  return c;
}

std::optional<std::string> makeCertificates(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path log = dir / "openssl.log";
  const std::string ca = (dir / "ca.pem").string(), caKey = (dir / "ca.key").string();
  const std::string cert = (dir / "server.pem").string(), key = (dir / "server.key").string();
  const std::string csr = (dir / "server.csr").string();
  // The CA key is not asked for, since only signing needs it. If one of the three is missing, all
  // steps run again and replace the others, which keeps the server certificate signed by the CA
  // beside it.
  if (fs::exists(ca) && fs::exists(cert) && fs::exists(key)) return std::nullopt;
  // Shared by the CA and the server key. "-nodes" leaves the keys without a passphrase, so neither
  // openssl nor nginx stops to ask for one.
  const std::vector<std::string> curve = {"-newkey", "ec", "-pkeyopt",
                                          "ec_paramgen_curve:prime256v1", "-nodes"};
  std::vector<std::string> makeCa = {"openssl", "req", "-x509"};
  makeCa.insert(makeCa.end(), curve.begin(), curve.end());
  makeCa.insert(makeCa.end(), {"-keyout", caKey, "-out", ca, "-days", "3650", "-subj",
                               "/CN=Velmora local server CA"});
  std::vector<std::string> makeReq = {"openssl", "req", "-new"};
  makeReq.insert(makeReq.end(), curve.begin(), curve.end());
  makeReq.insert(makeReq.end(), {"-keyout", key, "-out", csr, "-subj", "/CN=localhost", "-addext",
                                 "subjectAltName=DNS:localhost,IP:127.0.0.1"});
  std::vector<std::string> sign = {"openssl", "x509", "-req",   "-in", csr,
                                   "-CA",     ca,     "-CAkey", caKey, "-CAcreateserial",
                                   "-out",    cert,   "-days",  "825", "-copy_extensions",
                                   "copy"};
  // The order matters: signing needs the CA files of the first step and the request of the second.
  // Element 1 names the failed openssl command, "req" or "x509", in the message.
  for (const std::vector<std::string>* step : {&makeCa, &makeReq, &sign})
    if (!runProgram(*step, log)) return "openssl failed (" + (*step)[1] + "): " + lastLogLine(log);
  fs::permissions(caKey, fs::perms::owner_read | fs::perms::owner_write, ec);
  fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write, ec);
  return std::nullopt;
}

// Binds to port 0, which makes the kernel choose a free port, and reads the choice back with
// getsockname. Returns 0 when a call fails. The port is released again on return, so it is a
// proposal and not a reservation.
int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

std::string LocalServer::baseUrl() const {
  return "https://localhost:" + std::to_string(port_) + "/";
}

std::optional<std::string> LocalServer::start(const ServerOptions& o) {
  // Ends a server from an earlier start first, as its process id would be overwritten below.
  stop();
  std::error_code ec;
  // Made absolute because these paths go into the configuration, where nginx would take relative
  // ones from its own prefix.
  dir_ = fs::absolute(o.dir, ec);
  const fs::path tree = fs::absolute(o.tree, ec);
  if (!fs::is_directory(tree)) return "no server tree at " + o.tree.string();
  if (auto err = makePrivateFolder(dir_)) return err;
  // One for each temporary path named in nginxConfig; a new one there needs its folder here.
  for (const char* sub : {"tmp/body", "tmp/proxy", "tmp/fastcgi", "tmp/uwsgi", "tmp/scgi"})
    fs::create_directories(dir_ / sub, ec);
  if (auto err = makeCertificates(dir_)) return err;

  // A free port may be taken between asking and binding: try a few when none was given.
  for (int attempt = 0; attempt < (o.port ? 1 : 5); ++attempt) {
    port_ = o.port ? o.port : freePort();
    // A given port is the caller's choice, so its fault is reported at once. A picked one is
    // dropped and the next attempt asks for another.
    if (auto fault = listenFault(port_)) {
      if (o.port) return fault;
      continue;
    }
    NginxSite site{port_, tree, dir_, certificate(), key(), o.extraLocations, {}};
    // Only a root master can switch its workers to another user, and without a "user" line it
    // would do so. Naming root's own account lets them read the private folder.
    if (geteuid() == 0) {
      if (passwd* pw = getpwuid(geteuid())) site.user = pw->pw_name;
    }
    const fs::path conf = dir_ / "nginx.conf";
    if (auto err = writePrivateFile(conf, nginxConfig(site))) return err;
    const fs::path log = dir_ / "nginx.out";
    // "-p" sets the prefix for relative paths, "-c" the configuration, and "-e" the error log used
    // before that configuration is read, so early faults also land in the folder.
    const std::string prefix = dir_.string() + "/", confText = conf.string(),
                      err = (dir_ / "error.log").string();
    const pid_t pid =
        startChild({"nginx", "-p", prefix, "-c", confText, "-e", err}, log, {"/usr/sbin/nginx"});
    if (pid < 0) return "cannot start nginx";
    pid_ = pid;
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      // nginx has ended and is reaped here. With pid_ at -1 the check after the loop is skipped,
      // and the next attempt runs if one is left.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      // Something accepts on the port, and the result 0 says that our child has not ended, so an
      // nginx that failed beside another listener is not taken for a start.
      if (accepts(port_) && waitpid(pid_, &status, WNOHANG) == 0) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still above 0 only when the five seconds ran out with nginx alive but not accepting.
    if (pid_ > 0) {
      stop();
      return "nginx did not open port " + std::to_string(port_);
    }
  }
  // Reached when no attempt succeeded: once for a given port, after five tries for a picked one.
  return "nginx did not start: " + lastError();
}

std::string LocalServer::lastError() const {
  // The error log comes first; nginx.out holds what the child printed, which helps when it ended
  // before writing a log.
  std::string why = lastLogLine(dir_ / "error.log");
  if (why.empty()) why = lastLogLine(dir_ / "nginx.out");
  return why;
}

bool LocalServer::alive() {
  return childRunning(pid_);
}

void LocalServer::stop() {
  // Fast shutdown: a graceful one would wait for every kept-alive client connection to go.
  stopChild(pid_, SIGTERM);
}

}  // namespace serve
