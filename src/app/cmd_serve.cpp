// velmora serve: nginx on 127.0.0.1 serving a server tree over HTTPS (serve/local_server.h)
// until Ctrl+C or SIGTERM, with a configuration file that points Velmora at it. php-fpm runs
// beside it for the bug-report receiver (serve/php_fpm.h), which keeps the reports in the
// data folder. With --broker-port, Mosquitto runs beside them for internet play
// (serve/broker.h), TLS only, with the same CA.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "engine/core/engine.h"
#include "serve/broker.h"
#include "serve/local_server.h"
#include "serve/php_fpm.h"
#include "serve/private_folder.h"
#include "state/config.h"

namespace velmora::cmd {

namespace {

// Runs a local web server, with the bug-report receiver and an optional MQTT broker beside it,
// until a signal comes or nginx or the broker ends. serveRun makes one private folder and starts
// php-fpm, nginx and the broker in that order, each in its own subfolder. It then prints, and on
// request writes, a configuration with the ports in use. The wait loop polls the flag that onStop
// sets, and afterwards the processes are stopped before their folder is removed. With
// --print-nginx-config it prints a template and starts nothing.
int port = 0, brokerPort = -1;
std::string tree, writeConfig;
bool printNginxConfig = false;
// volatile sig_atomic_t is the type a signal handler may write while the main loop reads it.
volatile sig_atomic_t stopRequested = 0;

// Only sets the flag: stopping processes and deleting files is not allowed inside a signal
// handler, so serveRun does that after its loop.
void onStop(int) {
  stopRequested = 1;
}

// A new folder of our own (mode 0700, a unique name), in the runtime folder when there is one.
std::filesystem::path privateDir(std::string& error) {
  // A variable that is set but empty counts as missing, and the system's temporary folder is used.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path base =
      runtime && *runtime ? runtime : std::filesystem::temp_directory_path();
  return serve::makeUniqueFolder(base, "velmora-serve-", error);
}

}  // namespace

void serveOptions(CLI::App& sub) {
  sub.add_option("--port", port, "port on 127.0.0.1 (default: a free one)")
      ->type_name("PORT")
      ->check(wholeNumber(1, 65535));
  sub.add_option("--tree", tree, "server tree to serve (default: the packaged demo tree)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  // 0 is a real choice here, a free port, so -1 stands for "no broker".
  sub.add_option("--broker-port", brokerPort,
                 "also run an MQTT broker for internet play on this port of 127.0.0.1 (TLS only; "
                 "0 picks a free one)")
      ->type_name("PORT")
      ->check(wholeNumber(0, 65535));
  sub.add_option("--write-config", writeConfig, "write a configuration file pointing at it")
      ->type_name("FILE");
  sub.add_flag("--print-nginx-config", printNginxConfig,
               "print the nginx configuration it runs, as a template for a host, and exit");
}

namespace {

// The configuration serve runs, with the folders it makes for itself replaced by the usual
// places of a host; the hosting guide (docs/hosting.md) explains every part.
std::string nginxTemplate(const std::filesystem::path& served) {
  serve::NginxSite site;
  site.port = port ? port : 443;
  // nginx may run from another folder, so the path is made absolute and tidied: "./a/../tree"
  // given in /srv becomes /srv/tree.
  site.tree = std::filesystem::absolute(served).lexically_normal();
  site.dir = "/var/lib/velmora-serve";
  site.certificate = "/etc/ssl/velmora/server.pem";
  site.key = "/etc/ssl/velmora/server.key";
  site.extraLocations = serve::reportReceiverLocation(
      "/run/php/php-fpm.sock", serve::packagedReceiver(), "/var/lib/velmora/reports.sqlite");
  return "# The nginx configuration `velmora serve` runs, as a template: change the paths, the\n"
         "# address on `listen` and the certificate for those of your host. The folder of\n"
         "# pid file, logs and temporary files must be writable by nginx, the reports' folder\n"
         "# by php-fpm only.\n" +
         serve::nginxConfig(site);
}

}  // namespace

int serveRun(const StartOptions&) {
  const std::filesystem::path served =
      tree.empty() ? config::localTree() : std::filesystem::path(tree);
  // Comes before the private folder is made, so printing the template leaves nothing behind.
  if (printNginxConfig) {
    std::fputs(nginxTemplate(served).c_str(), stdout);
    return 0;
  }
  std::string folderError;
  const std::filesystem::path dir = privateDir(folderError);
  if (dir.empty()) {
    std::fprintf(stderr, "velmora: serve: %s\n", folderError.c_str());
    return 1;
  }
  serve::ServerOptions o;
  o.tree = served;
  o.port = port;
  o.dir = dir / "nginx";
  // Reports outlive the server's private folder.
  const std::filesystem::path reports = eng::platform().dataPath() / "received-reports.sqlite";
  serve::PhpFpm php;
  // start returns an error text or nothing. A failure here is only a warning: the tree is still
  // served, without the location that receives reports.
  if (auto err = php.start(dir / "php")) {
    std::fprintf(stderr, "velmora: serve: %s; bug reports are not received\n", err->c_str());
  } else {
    std::error_code ec;
    std::filesystem::create_directories(reports.parent_path(), ec);
    // Has to be in the options before server.start, which is given them.
    o.extraLocations =
        serve::reportReceiverLocation(php.socket(), serve::packagedReceiver(), reports);
  }
  serve::LocalServer server;
  if (auto err = server.start(o)) {
    std::fprintf(stderr, "velmora: serve: %s\n", err->c_str());
    php.stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 1;
  }
  serve::Broker broker;
  std::string brokerHost;
  if (brokerPort >= 0) {
    // The broker gets nginx's folder besides its own, and starts once the web server is up. If it
    // fails, what already runs is stopped and the folder removed.
    if (auto err = broker.start({brokerPort, dir / "broker", o.dir})) {
      std::fprintf(stderr, "velmora: serve: %s\n", err->c_str());
      server.stop();
      php.stop();
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
      return 1;
    }
    brokerHost = "localhost:" + std::to_string(broker.port());
  }
  // The port is asked of the running server, since the option may be 0 for a free one.
  const std::string host = "localhost:" + std::to_string(server.port());
  const std::string text =
      config::configText(host, server.caFile().string(), brokerHost, broker.username(),
                         broker.running() ? broker.passwordFile().string() : std::string());
  if (!writeConfig.empty()) {
    std::ofstream out(writeConfig, std::ios::trunc);
    out << text;
    if (!out) {
      std::fprintf(stderr, "velmora: serve: cannot write %s\n", writeConfig.c_str());
      server.stop();
      broker.stop();
      return 1;
    }
  }
  std::printf("Serving %s at https://%s/ (Ctrl+C stops)\n%s", o.tree.string().c_str(), host.c_str(),
              text.c_str());
  if (php.running()) std::printf("Bug reports are stored in %s\n", reports.string().c_str());
  if (broker.running()) std::printf("MQTT broker at %s (TLS only)\n", brokerHost.c_str());
  // Flushed by hand because the process now waits: with standard output going to a pipe or file,
  // the address would otherwise stay in the buffer.
  std::fflush(stdout);

  // A handled signal also cuts usleep short, so a stop is noticed without waiting out the rest of
  // the 100 ms.
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // Noted once before the loop, so that running without a broker is not mistaken for a broker that
  // has ended.
  const bool withBroker = broker.running();
  while (!stopRequested && server.alive() && (!withBroker || broker.alive())) usleep(100 * 1000);
  // Who ended is settled before the stop calls below, after which nothing would be alive. If no
  // stop was asked for and nginx still lives, it was the broker; only nginx's last error is read.
  const bool ended = !stopRequested;
  const bool brokerEnded = ended && server.alive();
  const std::string why = ended && !brokerEnded ? server.lastError() : "";
  broker.stop();
  server.stop();
  php.stop();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (ended) {
    std::fprintf(stderr, "velmora: serve: %s ended on its own%s%s\n",
                 brokerEnded ? "mosquitto" : "nginx", why.empty() ? "" : ": ", why.c_str());
    return 1;
  }
  std::printf("Stopped.\n");
  return 0;
}

}  // namespace velmora::cmd
