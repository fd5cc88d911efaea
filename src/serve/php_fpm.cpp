/*
 * Finds a php-fpm program, writes a configuration for it and runs it as a child that listens on a
 * Unix socket in a private folder. The nginx location built here passes one script's requests to
 * that socket, so the two servers share only the socket path and the parameters in that text.
 * Starting waits for the socket to appear, and the process id is above 0 only while a child is
 * held.
 */
#include "serve/php_fpm.h"

#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/resources.h"
#include "serve/child_process.h"
#include "serve/private_folder.h"

namespace serve {

namespace fs = std::filesystem;

std::string phpFpmConfig(const fs::path& dir, const std::string& user) {
  const std::string d = dir.string();
  std::string c =
      "[global]\n"
      "pid = " +
      d +
      "/php-fpm.pid\n"
      "error_log = " +
      d +
      "/php-fpm.log\n"
      "daemonize = no\n"
      "[receiver]\n";
  if (!user.empty()) c += "user = " + user + "\n";
  // Mode 0600 admits only the user php-fpm runs as, so nginx must run as the same one. Two fixed
  // workers handle at most two requests at a time. clear_env hides this process's environment from
  // scripts, so the receiver gets its settings through fastcgi_param. The 64K post limit lies
  // above the 32k that nginx lets through, so nginx is the one to refuse large bodies.
  c += "listen = " + d +
       "/php-fpm.sock\n"
       "listen.mode = 0600\n"
       "pm = static\n"
       "pm.max_children = 2\n"
       "clear_env = yes\n"
       "catch_workers_output = yes\n"
       "php_admin_flag[log_errors] = on\n"
       "php_admin_value[error_log] = " +
       d +
       "/php-errors.log\n"
       "php_admin_flag[display_errors] = off\n"
       "php_admin_value[post_max_size] = 64K\n"
       "php_admin_flag[file_uploads] = off\n";
  return c;
}

std::string reportReceiverLocation(const fs::path& socket, const fs::path& script,
                                   const fs::path& reportsDb) {
  // An exact "=" location wins over regex ones, so this script runs while the .php rule of
  // nginxConfig serves others as text. SCRIPT_FILENAME is given in full and not built from the
  // document root.
  return "    location = /Velmora/Scripts/sendreport.php {\n"
         "      client_max_body_size 32k;\n"
         "      fastcgi_param SCRIPT_FILENAME " +
         script.string() +
         ";\n"
         "      fastcgi_param SCRIPT_NAME $fastcgi_script_name;\n"
         "      fastcgi_param REQUEST_METHOD $request_method;\n"
         "      fastcgi_param REQUEST_URI $request_uri;\n"
         "      fastcgi_param QUERY_STRING $query_string;\n"
         "      fastcgi_param CONTENT_TYPE $content_type;\n"
         "      fastcgi_param CONTENT_LENGTH $content_length;\n"
         "      fastcgi_param SERVER_PROTOCOL $server_protocol;\n"
         "      fastcgi_param REMOTE_ADDR $remote_addr;\n"
         "      fastcgi_param HTTPS on;\n"
         "      fastcgi_param VELMORA_REPORTS_DB " +
         reportsDb.string() +
         ";\n"
         "      fastcgi_pass unix:" +
         socket.string() +
         ";\n"
         "    }\n";
}

fs::path packagedReceiver() {
  return eng::defaultAssetsDir() / "servers/Velmora/Scripts/sendreport.php";
}

std::string findPhpFpm() {
  // The name decides before the folder: /usr/local/sbin/php-fpm is preferred to
  // /usr/sbin/php-fpm8.4.
  for (const char* name : {"php-fpm", "php-fpm8.4", "php-fpm8.3", "php-fpm8.2", "php-fpm8.1"})
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/usr/local/sbin/"}) {
      const std::string p = std::string(dir) + name;
      if (access(p.c_str(), X_OK) == 0) return p;
    }
  return {};
}

std::optional<std::string> PhpFpm::start(const fs::path& dir) {
  stop();
  std::error_code ec;
  dir_ = fs::absolute(dir, ec);
  const std::string program = findPhpFpm();
  if (program.empty()) return "php-fpm is not installed";
  // Made only after the program was found, so a missing php-fpm leaves no folder behind that would
  // be refused next time.
  if (auto err = makePrivateFolder(dir_)) return err;
  // The wait below takes the socket's presence as the sign of readiness, so none may be there
  // beforehand.
  fs::remove(socket(), ec);
  // As root, php-fpm must be told so and names the pool's user; otherwise it runs as us.
  std::string user;
  const bool root = geteuid() == 0;
  if (root)
    if (passwd* pw = getpwuid(geteuid())) user = pw->pw_name;
  const fs::path conf = dir_ / "php-fpm.conf";
  if (auto err = writePrivateFile(conf, phpFpmConfig(dir_, user))) return err;
  // "--nodaemonize" keeps php-fpm in the forked process, whose id is watched below. /dev/null
  // stands in for the system's php.ini.
  std::vector<std::string> args = {program,       "--nodaemonize", "--fpm-config",
                                   conf.string(), "--php-ini",     "/dev/null"};
  if (root) args.push_back("--allow-to-run-as-root");
  const fs::path log = dir_ / "php-fpm.out";
  // No fallbacks are needed, as findPhpFpm gives a full path.
  const pid_t pid = startChild(args, log);
  if (pid < 0) return "cannot start php-fpm";
  pid_ = pid;
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    // Ended before opening its socket, for example over a bad configuration; its own log is asked
    // first, then its captured output.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      std::string why = lastLogLine(dir_ / "php-fpm.log");
      if (why.empty()) why = lastLogLine(log);
      return "php-fpm did not start: " + why;
    }
    if (fs::exists(socket(), ec)) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Five seconds passed with the child alive, so it is ended before the error is returned.
  stop();
  return "php-fpm did not open its socket";
}

void PhpFpm::stop() {
  stopChild(pid_, SIGQUIT);  // graceful: finishes running requests
}

}  // namespace serve
