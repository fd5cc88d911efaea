// php-fpm beside the local nginx, for the bug-report receiver of a server tree
// (Velmora/Scripts/sendreport.php). It runs as the current user in the foreground as a child
// of this process, with its configuration, socket, pid file and logs in a private folder; no
// system configuration or service is used.
//
//   serve::PhpFpm php;
//   if (auto err = php.start(privateDir)) { print(*err); return 1; }
//   serverOptions.extraLocations = serve::reportReceiverLocation(
//       php.socket(), serve::packagedReceiver(), reportsDb);
//   ... nginx passes POSTs of the receiver to it ...
//   php.stop();
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace serve {

// The php-fpm configuration text for a private folder (socket, pid file and logs in it).
std::string phpFpmConfig(const std::filesystem::path& dir, const std::string& user);

// The nginx location "/Velmora/Scripts/sendreport.php" that runs the receiver `script`
// through php-fpm at `socket`, storing the reports in `reportsDb`; bodies above 32 KiB are
// refused by nginx itself (413). The script need not lie in the served tree.
std::string reportReceiverLocation(const std::filesystem::path& socket,
                                   const std::filesystem::path& script,
                                   const std::filesystem::path& reportsDb);

// The receiver shipped with the packaged server tree.
std::filesystem::path packagedReceiver();

// The php-fpm program of this machine ("php-fpm8.2" or the like), empty when none is found.
std::string findPhpFpm();

class PhpFpm {
 public:
  PhpFpm() = default;
  PhpFpm(const PhpFpm&) = delete;
  PhpFpm& operator=(const PhpFpm&) = delete;
  ~PhpFpm() { stop(); }

  // Starts php-fpm in the new private folder `dir` (made here, mode 0700; one already there is
  // refused) and waits until its socket is there. An error text on failure.
  std::optional<std::string> start(const std::filesystem::path& dir);
  // Stops it (graceful quit, then kill after 5 s) and waits for it.
  void stop();
  bool running() const { return pid_ > 0; }
  std::filesystem::path socket() const { return dir_ / "php-fpm.sock"; }

 private:
  pid_t pid_ = -1;
  std::filesystem::path dir_;
};

}  // namespace serve
