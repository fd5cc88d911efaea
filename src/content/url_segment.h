// Names from outside (identifiers, server folders, picture and sound file names, quiz names)
// become one segment of an address or a path only through here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// True for a non-empty name of ASCII letters, digits, '_', '-' and '.', with no ".." and not
// longer than 128 characters: it cannot leave its folder or add a query to an address.
bool safeUrlSegment(std::string_view name);
// The name percent-encoded for an address; nothing when it is not a safe segment.
std::optional<std::string> urlSegment(std::string_view name);
