// The broker of internet play as the configuration file names it ([online]: broker, ca_file,
// username, password_file).
#pragma once

#include <optional>
#include <string>

#include "netplay/mqtt_session.h"

namespace netplay {

// The broker from the configuration in use, its password read from password_file (the first
// line of a regular file of at most 1 KB); nullopt with `error` (naming the key or the file,
// never the password) when no broker is configured or the file cannot be read.
std::optional<BrokerSettings> configuredBroker(std::string& error);

}  // namespace netplay
