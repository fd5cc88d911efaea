// The folders the servers keep their certificates, configuration, sockets and logs in: made
// here, mode 0700, never one that was there before (another user may have made it, and
// planted links or certificates in it), and written without following links.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace serve {

// Makes `path` as a new folder of mode 0700. An error text when it exists already (whatever
// it is: a folder, a file or a link) or cannot be made.
std::optional<std::string> makePrivateFolder(const std::filesystem::path& path);

// A new folder of mode 0700 with a unique name beginning with `prefix` in `base`
// (base/prefixXXXXXX, by mkdtemp). Empty, with `error` set, when it cannot be made.
std::filesystem::path makeUniqueFolder(const std::filesystem::path& base, const std::string& prefix,
                                       std::string& error);

// Writes `text` to `path`, mode 0600, refusing a link at `path`. An error text on failure.
std::optional<std::string> writePrivateFile(const std::filesystem::path& path,
                                            const std::string& text);

}  // namespace serve
