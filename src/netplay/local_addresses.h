// The IPv4 addresses other devices of the local network can reach this device at.
#pragma once

#include <string>
#include <vector>

namespace netplay {

// Every IPv4 address of the device's interfaces that are up, loopback left out.
std::vector<std::string> localAddresses();

}  // namespace netplay
