/*
 * Runs a mosquitto broker as a child process that listens on the loopback address with TLS and a
 * password made anew at every start. Broker::start ends an earlier child, prepares the folder,
 * certificates, password, access rules and configuration, then launches the broker and waits until
 * its port answers. It returns nothing on success and an error text otherwise. The process id in
 * pid_ is what alive and stop work on.
 */
#include "serve/broker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "serve/child_process.h"
#include "serve/local_server.h"
#include "serve/private_folder.h"

namespace serve {

namespace fs = std::filesystem;

namespace {

// A connection shows only that some process listens on the port, so start first checks that its
// own child is still running. Any socket error counts as not listening.
bool listening(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// 24 letters and digits from the system's random source; empty when it cannot be read.
std::string newPassword() {
  // 56 symbols, without the easily confused l, o, I, O, 0 and 1. Bytes from 4 * 56 = 224 up are
  // dropped, so each symbol stands for exactly four byte values; taking them too would favour the
  // first 32 symbols.
  static const char symbols[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string out;
  while (out.size() < 24) {
    unsigned char b[32];
    // A short read counts as a failure too, so a password is never made from bytes that were not
    // filled.
    if (getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) return {};
    for (unsigned char c : b)
      if (c < 4 * (sizeof symbols - 1) && out.size() < 24) out += symbols[c % (sizeof symbols - 1)];
  }
  return out;
}

}  // namespace

// An empty user leaves the "user" line out. The paths go into the text as given, so the caller
// passes absolute ones.
std::string mosquittoConfig(int port, const fs::path& dir, const fs::path& certificates,
                            const std::string& user) {
  const std::string d = dir.string(), c = certificates.string();
  std::string out;
  if (!user.empty()) out += "user " + user + "\n";
  out +=
      "per_listener_settings false\n"
      "allow_anonymous false\n"
      "password_file " +
      d +
      "/mosquitto.passwd\n"
      "acl_file " +
      d +
      "/mosquitto.acl\n"
      "persistence false\n"
      "pid_file " +
      d +
      "/mosquitto.pid\n"
      "log_dest file " +
      d +
      "/mosquitto.log\n"
      "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n"
      "connection_messages true\n"
      // A frame of network play and its topic; nothing larger is let in.
      "max_packet_size 4096\n"
      "max_keepalive 60\n"
      "max_inflight_messages 64\n"
      "max_queued_messages 1024\n"
      "listener " +
      std::to_string(port) +
      " 127.0.0.1\n"
      "protocol mqtt\n"
      "cafile " +
      c +
      "/ca.pem\n"
      "certfile " +
      c +
      "/server.pem\n"
      "keyfile " +
      c +
      "/server.key\n"
      "tls_version tlsv1.2\n"
      "require_certificate false\n";
  return out;
}

// mosquitto replaces %c with the client identifier, + stands for one level and # for everything
// below. A client "ab" may thus write velmora/host/xy/from/ab and read velmora/host/xy/to/ab, but
// not the topics of a client "cd" there.
std::string brokerAccessRules() {
  // Patterns hold for every user (topic lines before a user line would hold for anonymous
  // clients only, and there are none).
  return "# A room's code names its host: every client may read it, a host writes its own.\n"
         "pattern readwrite velmora/room/+\n"
         "# A host: everything under its own identifier.\n"
         "pattern readwrite velmora/host/%c/#\n"
         "# A device: its own topic to a host, and what that host sends it alone.\n"
         "pattern write velmora/host/+/from/%c\n"
         "pattern read velmora/host/+/to/%c\n";
}

std::optional<std::string> Broker::start(const BrokerOptions& o) {
  // Ends a child of an earlier start before its files are replaced and pid_ is overwritten.
  stop();
  std::error_code ec;
  dir_ = fs::absolute(o.dir, ec);
  certificates_ = fs::absolute(o.certificates, ec);
  if (auto err = makePrivateFolder(dir_)) return err;
  if (auto err = makeCertificates(certificates_)) return err;

  const std::string password = newPassword();
  if (password.empty()) return "cannot read the system's random source for a password";
  const fs::path hashed = dir_ / "mosquitto.passwd";
  // The first file keeps the plain password; the second holds it as user:password only until the
  // hashing below.
  for (const auto& [file, text] : {std::pair{passwordFile(), password + "\n"},
                                   std::pair{hashed, username() + ":" + password + "\n"},
                                   std::pair{dir_ / "mosquitto.acl", brokerAccessRules()}})
    if (auto err = writePrivateFile(file, text)) return err;
  // Hashes the password file in place: the password is never on a command line.
  const fs::path log = dir_ / "mosquitto.out";
  const pid_t hasher =
      startChild({"mosquitto_passwd", "-U", hashed.string()}, log, {"/usr/bin/mosquitto_passwd"});
  // The broker reads the password file when it starts, so the hashing must have ended well first.
  // A negative pid is tested before waitpid, which would take it as a request for other children.
  int status = 0;
  if (hasher < 0 || waitpid(hasher, &status, 0) != hasher || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return "mosquitto_passwd failed: " + lastLogLine(log);

  // Started as root, mosquitto changes to an account of its own unless told otherwise, and that
  // account could not read the private folder.
  std::string user;
  if (geteuid() == 0)
    if (passwd* pw = getpwuid(geteuid())) user = pw->pw_name;
  // A given port gets one attempt. A free port may be taken by another process before mosquitto
  // opens it, so that case gets up to five, each with a new port.
  for (int attempt = 0; attempt < (o.port ? 1 : 5); ++attempt) {
    port_ = o.port ? o.port : freePort();
    const fs::path conf = dir_ / "mosquitto.conf";
    std::error_code gone;
    fs::remove(conf, gone);  // a retry writes it anew
    if (auto err = writePrivateFile(conf, mosquittoConfig(port_, dir_, certificates_, user)))
      return err;
    const pid_t pid = startChild({"mosquitto", "-c", conf.string()}, log, {"/usr/sbin/mosquitto"});
    if (pid < 0) return "cannot start mosquitto";
    pid_ = pid;
    // 500 rounds with pauses of 10 ms wait about five seconds.
    for (int i = 0; i < 500; ++i) {
      // The child has ended and is reaped here, so its id is cleared at once: the system may give
      // it to another process, which stop() must not signal. The next attempt follows, if one is
      // left.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      if (listening(port_)) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running but not answering: this is reported without another attempt.
    if (pid_ > 0) {
      stop();
      return "mosquitto did not open port " + std::to_string(port_);
    }
  }
  // A failure before mosquitto opens its log shows only in the captured output, so that is the
  // second choice.
  std::string why = lastLogLine(logFile());
  if (why.empty()) why = lastLogLine(log);
  return "mosquitto did not start: " + why;
}

bool Broker::alive() {
  return childRunning(pid_);
}

void Broker::stop() {
  stopChild(pid_, SIGTERM);
}

}  // namespace serve
