// The configuration file: settings that are not part of the fixed settings record. One TOML
// file, $XDG_CONFIG_HOME/velmora/velmora.toml (or ~/.config/velmora/velmora.toml), or the
// file given with --config; environment variables override it:
//
//   [hosts]                      # host or host:port, always spoken to over https
//   check = "games.example.org"      # availability check   VELMORA_CHECK_HOST
//   servers = "games.example.org"    # server base          VELMORA_SERVER_HOST
//   bugreport = "games.example.org"  # bug-report receiver  VELMORA_BUGREPORT_HOST
//   ca_file = "/path/ca.pem"         # extra trusted CA     VELMORA_CA_FILE
//   [cipher]                     # 16 hexadecimal digits each
//   key = "..."                      # VELMORA_SETTINGS_KEY
//   iv = "..."                       # VELMORA_SETTINGS_IV
//   [net]                        # seconds
//   connect_timeout = 10
//   stall_timeout = 10
//   total_timeout = 120
//   [cache]
//   size_mb = 200
//   [analytics]
//   endpoint = ""
//   [online]                     # the MQTT broker of internet play (always TLS)
//   broker = "broker.example.org:8883"
//   ca_file = "/path/ca.pem"         # trusted besides the system's CAs
//   username = "..."
//   password_file = "/path/secret"   # the password alone; never logged
//
// Unknown keys and bad values are reported (file, line, key) and the defaults stand. No
// server host means local mode: the packaged server tree read through file:// addresses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "state/crp_data.h"

namespace config {

struct Settings {
  std::string checkHost;
  std::string serverHost;
  std::string bugReportHost;
  std::string caFile;
  std::optional<CrpData::Block> key, iv;  // absent: built-in values (never logged)
  double connectSeconds = 10;
  double stallSeconds = 10;
  double totalSeconds = 120;
  std::uint64_t cacheBytes = 200ull << 20;
  std::string analyticsEndpoint;
  std::string broker, brokerCaFile, brokerUser, brokerPasswordFile;
  std::filesystem::path file;  // where the settings were read from; empty: none
  std::filesystem::path tree;  // server tree of local mode; empty: the packaged one

  bool local() const { return serverHost.empty(); }
  // "https://HOST/Velmora/Scripts/statistic/v3_0/check.php"
  std::string checkUrl() const;
  // "https://HOST/Velmora/Servers/", or in local mode the file:// address of the packaged
  // tree's servers folder.
  std::string serverBase() const;
  // The folder serverBase() addresses in local mode.
  std::filesystem::path serverFolder() const;
  // "https://HOST/"; empty when no bug-report host is configured.
  std::string bugReportBase() const;
};

// $XDG_CONFIG_HOME/velmora/velmora.toml, or ~/.config/velmora/velmora.toml.
std::filesystem::path defaultPath();
// The packaged server tree (assets/servers).
std::filesystem::path localTree();

// The deepest nesting of a TOML text (tables, dotted keys, arrays and inline tables), read
// without parsing it, so that a file too deep for the TOML library is refused before it is
// handed over.
int tomlNesting(std::string_view text);

// Reads `file` (a missing default file is no fault; a missing named file is; anything but a
// regular file of at most 256 KB nested at most 32 deep is refused, naming the file) and the
// environment. Every problem is one line in `problems`, "FILE:LINE: KEY: what".
Settings read(const std::filesystem::path& file, bool named, std::vector<std::string>& problems);

// Reads the configuration (the named file, or the default one), logs its problems, and puts
// it to use: network limits and CA, the cipher's key and vector, local mode and the base
// address in the store. `headless`: the simulated clock waits for the network.
void startUp(const std::string& namedFile, bool headless);

// The settings in use.
const Settings& current();
// Back to the start of the process: the defaults in use, nothing applied to the network.
void resetForTests();
void setCurrent(const Settings& s, bool headless);

// The text of a configuration file for the given hosts and CA file (velmora serve), with an
// [online] table when a broker is given.
std::string configText(const std::string& host, const std::string& caFile,
                       const std::string& broker = {}, const std::string& brokerUser = {},
                       const std::string& brokerPasswordFile = {});

}  // namespace config
