// The one look-up of an interface text in the language in use (Balance::textGame).
#pragma once

#include <string>
#include <string_view>

namespace state {

// The text of `key`, or the key itself when the tables have none (so that a missing text
// shows where it is missing).
std::string text(std::string_view key);
// The text of `key`, or "" when the tables have none.
std::string textOrEmpty(std::string_view key);
// The text of `key`, or nullptr when the tables have none.
const std::string* findText(std::string_view key);

}  // namespace state
