// Names from outside (identifiers, server folders, picture and sound file names, quiz names)
// become one segment of an address or a path only through here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// True for a non-empty name of ASCII letters, digits, '_', '-' and '.', with no ".." and not
// longer than 128 characters: it cannot leave its folder or add a query to an address.
bool safeUrlSegment(std::string_view name);
// The name percent-encoded for an address; nothing when it is not a safe segment.
std::optional<std::string> urlSegment(std::string_view name);

// The one rule for the names of authors' files (pictures, sounds, quiz documents), used by
// the checker, the publisher, both game readers and the download alike: any text, spaces and
// letters of any script included, except a name that is empty, holds "/", "\" or "..", holds
// a control character (below U+0020, or U+007F), or is longer than kMaxFileNameBytes bytes
// (so that its percent-encoded form, at most three times as long, still fits a file name of
// the download cache). Returns why a name is refused, nothing when it is fine.
inline constexpr std::size_t kMaxFileNameBytes = 80;
std::optional<std::string> fileNameFault(std::string_view name);
inline bool safeFileName(std::string_view name) {
  return !fileNameFault(name);
}
// The name percent-encoded (every byte but ASCII letters, digits and "-_.~") for one segment
// of an address or of a cache path; nothing when fileNameFault refuses it.
std::optional<std::string> fileSegment(std::string_view name);
