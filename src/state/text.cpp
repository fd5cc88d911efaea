/*
 * Looks up interface texts; the two string forms differ only in what a missing key gives.
 */
#include "state/text.h"

#include "state/balance.h"

namespace state {

const std::string* findText(std::string_view key) {
  auto it = Balance::textGame.find(std::string(key));
  // The pointer leads into the table, so clearing textGame invalidates it.
  return it == Balance::textGame.end() ? nullptr : &it->second;
}

std::string text(std::string_view key) {
  const std::string* t = findText(key);
  return t ? *t : std::string(key);
}

std::string textOrEmpty(std::string_view key) {
  const std::string* t = findText(key);
  return t ? *t : std::string();
}

}  // namespace state
