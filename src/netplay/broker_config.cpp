/*
 * Turns the [online] settings into the host, port, CA file and login of the broker. On failure
 * configuredBroker returns nullopt and puts a message for the user in error; on success error is
 * left as it was.
 */
#include "netplay/broker_config.h"

#include <filesystem>
#include <fstream>

#include "state/config.h"

namespace netplay {

std::optional<BrokerSettings> configuredBroker(std::string& error) {
  const config::Settings& c = config::current();
  if (c.broker.empty()) {
    error = "no broker for internet play: set [online] broker in the configuration file";
    return std::nullopt;
  }
  BrokerSettings b;
  if (!readBroker(c.broker, b.host, b.port)) {
    error = "[online] broker is not host:port: " + c.broker;
    return std::nullopt;
  }
  // The broker's own CA file wins; the general one fills in when none is set.
  b.caFile = c.brokerCaFile.empty() ? c.caFile : c.brokerCaFile;
  b.username = c.brokerUser;
  if (!c.brokerPasswordFile.empty()) {
    // The password alone, on its first line; a file of another kind or size is refused unread.
    std::error_code ec;
    const auto status = std::filesystem::status(c.brokerPasswordFile, ec);
    const bool regular = !ec && std::filesystem::is_regular_file(status);
    // The size is asked only of a regular file; 1024 bytes still pass, 1025 do not.
    const auto size = regular ? std::filesystem::file_size(c.brokerPasswordFile, ec) : 0;
    std::ifstream in(regular ? c.brokerPasswordFile : std::string(), std::ios::binary);
    if (!regular || ec || size > 1024 || !in) {
      error = "[online] password_file " + c.brokerPasswordFile +
              (regular && size > 1024 ? " is larger than 1 KB" : " cannot be read");
      return std::nullopt;
    }
    std::getline(in, b.password);
    // getline drops the line feed only, so a file with CRLF line ends would leave a carriage
    // return in the password.
    if (!b.password.empty() && b.password.back() == '\r') b.password.pop_back();
  }
  return b;
}

}  // namespace netplay
